// The calculator: its arithmetic by the keys typed, and the dialog closed by Enter with the
// result or by Esc without one.
#include "support/TestApp.h"
#include "Calculator.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using mirt::widgets::CalcEngine;
using mirt::widgets::TCalculator;

namespace {

QApplication &App()
{
    return mirt::test::testApp("calculator_test");
}

TEST(Calculator, KeysGiveTheResult)
{
    struct Case
    {
        const char *what, *keys, *display;
    };
    const Case cases[] = {
        {"operators apply in the order typed", "2+3*4=", "20"},
        {"a comma is the decimal point", "12,5*2=", "25"},
        {"sums of tenths show no binary noise", "0.1+0.2=", "0.3"},
        {"an operator typed twice takes the last", "8*-2=", "6"},
        {"the sign and the last digit off", "123\bS=", "-12"},
        {"clear starts again", "9+9C4=", "4"},
        {"division by zero is an error", "5/0=", "Грешка"},
        {"keys after an error wait for clear", "5/0=7+1=", "Грешка"},
        {"a new number after the result", "2+2=7", "7"},
    };
    for (const Case &c : cases) {
        CalcEngine e;
        for (const char *k = c.keys; *k; ++k)
            e.Key(QChar::fromLatin1(*k));
        EXPECT_EQ(e.Display().toStdString(), c.display) << c.what;
    }
}

TEST(Calculator, EnterClosesWithTheResultAndEscWithout)
{
    App();
    auto answer = [](const char *keys, int closeKey) {
        QTimer::singleShot(0, qApp, [keys, closeKey] {
            auto *c = dynamic_cast<TCalculator *>(QApplication::activeModalWidget());
            ASSERT_NE(c, nullptr);
            QTest::keyClicks(c, keys);
            EXPECT_FALSE(c->Display->text().isEmpty());
            QTest::keyClick(c, Qt::Key(closeKey));
        });
        return TCalculator::Ask(nullptr);
    };
    const std::optional<double> v = answer("12.5*4", Qt::Key_Return);
    ASSERT_TRUE(v.has_value());
    EXPECT_DOUBLE_EQ(*v, 50);
    EXPECT_FALSE(answer("7", Qt::Key_Escape).has_value());
}

} // namespace
