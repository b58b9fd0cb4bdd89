// What the tests of the statement forms share: key strokes as a user types them (every
// character its own key event, Cyrillic too; a field's text replaced after selecting all of it;
// a function key pressed in a widget, which goes on to the form when the widget does not take
// it), and a ledger suite whose messages are recorded, in the working year 2024 with its work
// directory.
#pragma once

#include "AccountsLedger.h"
#include "MainDat.h"
#include "app/ShellFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <ostream>

// gtest prints a failing QString as its text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace mirt::test {

inline void TypeKeys(QWidget *w, const QString &text)
{
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

inline void ReplaceKeys(QWidget *w, const QString &text)
{
    w->setFocus();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(w, Qt::Key_Delete);
    TypeKeys(w, text);
}

inline void PressKey(QWidget *w, Qt::Key key)
{
    QTest::keyClick(w, key);
}

template <class Suite> class AccountsFormSuite : public AccountsLedger<Suite>
{
protected:
    void SetUp() override
    {
        AccountsLedger<Suite>::SetUp();
        mPrevUi = shell::SetUi(&mUi);
        WorkYear = 2024;
        WorkDir = this->mDir.path();
    }
    void TearDown() override
    {
        shell::SetUi(mPrevUi);
        AccountsLedger<Suite>::TearDown();
    }

    RecordingUi mUi;
    shell::ShellUi *mPrevUi = nullptr;
};

} // namespace mirt::test
