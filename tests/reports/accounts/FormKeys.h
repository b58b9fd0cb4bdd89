// Key strokes into the statement forms, as a user types them: every character as its own key
// event (Cyrillic too), a field's text replaced after selecting all of it, a function key
// pressed in a widget (a key it does not take goes on to the form).
#pragma once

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

} // namespace mirt::test
