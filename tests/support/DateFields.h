// What every date field of the program must be, for the tests of the forms that hold one:
// the program's own field (dd.mm.yyyy typed over the mask) with its Bulgarian calendar (the
// month's Bulgarian name, the buttons to the previous and next year and month with their
// hints), never Qt's English date editor.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace mirt::test {

// No Qt date editor anywhere in the form.
inline void ExpectNoQtDateEdit(const QWidget *form, const char *name)
{
    EXPECT_TRUE(form->findChildren<QDateEdit *>().isEmpty()) << name;
}

// Types the date's digits over the field and opens its calendar with Alt+Down: the field shows
// the typed date, the calendar its month in Bulgarian with the four hints, and Enter takes the
// day back into the field.
inline void ExpectProgramDateField(QLineEdit *field, const char *name)
{
    SCOPED_TRACE(name);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->inputMask(), QStringLiteral("##.##.####"));
    field->setFocus();
    field->selectAll();
    for (QChar ch : QStringLiteral("02112026"))
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    EXPECT_EQ(field->displayText().toStdString(), "02.11.2026");
    QString month;
    QStringList hints;
    bool shown = false;
    QTimer::singleShot(0, qApp, [&] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!d)
            return;
        shown = true;
        for (QLabel *l : d->findChildren<QLabel *>())
            if (!l->text().isEmpty())
                month = l->text();
        for (QToolButton *b : d->findChildren<QToolButton *>())
            if (!b->toolTip().isEmpty())
                hints << b->toolTip();
        // The next day by the keys of the month page, taken with Enter.
        if (QCalendarWidget *cal = d->findChild<QCalendarWidget *>()) {
            QWidget *page = cal->findChild<QAbstractItemView *>();
            QTest::keyClick(page ? page : static_cast<QWidget *>(cal), Qt::Key_Right);
            QTest::keyClick(page ? page : static_cast<QWidget *>(cal), Qt::Key_Return);
        }
        if (d->isVisible())
            d->reject();
    });
    QTest::keyClick(field, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(shown) << "no calendar";
    EXPECT_EQ(month, QLocale(QLocale::Bulgarian).standaloneMonthName(11) + " 2026");
    EXPECT_EQ(hints, (QStringList{"Предходна година", "Предходен месец", "Следващ месец",
                                  "Следваща година"}));
    EXPECT_EQ(field->displayText().toStdString(), "03.11.2026");
}

} // namespace mirt::test
