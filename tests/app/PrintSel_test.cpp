#include "support/TestApp.h"
#include "OutputHooksGuard.h"
#include "PrintSel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

QApplication &App()
{
    return mirt::test::testApp("PrintSel_test");
}

QStringList Items(const mirt::TPrintChoiceForm &f)
{
    QStringList r;
    for (auto *b : f.PrintGroup->findChildren<QRadioButton *>())
        r << b->text();
    return r;
}

// Runs the dialog, lets the "user" pick an item, then presses the given button.
int Choose(mirt::TPrintChoiceForm *f, int item, QPushButton *button)
{
    QTimer::singleShot(0, f, [=] {
        f->PrintGroup->findChildren<QRadioButton *>().at(item)->click();
        button->click();
    });
    return f->ShowModal();
}

} // namespace

TEST(PrintSel, ChoosersHaveTheirCaptionsAndItems)
{
    App();
    mirt::CreatePrintForms();
    EXPECT_EQ(PrintSelForm->windowTitle(), "В и д   п е ч а т");
    EXPECT_EQ(PrintSelForm->PrintGroup->title(), "  Печат под  ");
    EXPECT_EQ(Items(*PrintSelForm), (QStringList{"Windows", "DOS"}));
    EXPECT_EQ(Items(*PrintExtForm), (QStringList{"Windows (портрет)", "Windows (пейзаж)",
                                                 "MS-DOS (\u0410" "4)", "MS-DOS (A3)"}));
    EXPECT_EQ(PrintSelForm->OkBtn->text(), "&ДА (Enter)");
    EXPECT_EQ(PrintSelForm->CancelBtn->text(), "Отказ (Esc)");
    EXPECT_EQ(PrintSelForm->PrintGroup->ItemIndex(), 0);
    EXPECT_EQ(PrintExtForm->PrintGroup->ItemIndex(), 0);
    mirt::FreePrintForms();
}

TEST(PrintSel, PresetFromSysPrintChoosesTheSameKindInBoth)
{
    App();
    struct Case
    {
        int sysPrint, sel, ext;
    };
    for (Case c : {Case{1, 1, 2}, Case{0, 0, 0}}) {
        mirt::PresetPrintForms(c.sysPrint);
        EXPECT_EQ(PrintSelForm->PrintGroup->ItemIndex(), c.sel);
        EXPECT_EQ(PrintExtForm->PrintGroup->ItemIndex(), c.ext);
    }
    mirt::FreePrintForms();
}

TEST(PrintSel, TheChoicePersistsAndCancelKeepsWhatTheUserSet)
{
    App();
    mirt::CreatePrintForms();
    EXPECT_EQ(Choose(PrintExtForm, 3, PrintExtForm->OkBtn), QDialog::Accepted);
    EXPECT_EQ(PrintExtForm->PrintGroup->ItemIndex(), 3);
    EXPECT_EQ(Choose(PrintExtForm, 1, PrintExtForm->CancelBtn), QDialog::Rejected);
    EXPECT_EQ(PrintExtForm->PrintGroup->ItemIndex(), 1);
    mirt::FreePrintForms();
}

TEST(PrintSel, TheDispatchRunsTheChosenOutputOnly)
{
    App();
    mirt::CreatePrintForms();
    struct Case
    {
        int item;
        bool ok;
        const char *ran;
    };
    for (Case c : {Case{0, true, "windows"}, Case{1, true, "dos"}, Case{-1, false, ""}}) {
        QString ran;
        PrintSelForm->PrintGroup->SetItemIndex(c.item);
        QTimer::singleShot(0, PrintSelForm, [] { PrintSelForm->OkBtn->click(); });
        EXPECT_EQ(mirt::PrintSelected([&] { ran = "windows"; }, [&] { ran = "dos"; }), c.ok);
        EXPECT_EQ(ran, c.ran) << c.item;
    }
    QString ran;
    QTimer::singleShot(0, PrintSelForm, [] { PrintSelForm->CancelBtn->click(); });
    EXPECT_FALSE(mirt::PrintSelected([&] { ran = "windows"; }, [&] { ran = "dos"; }));
    EXPECT_TRUE(ran.isEmpty()) << "cancel runs nothing";

    for (int item = 0; item < 4; ++item) {
        QStringList ran;
        auto wide = [&](bool ready) {
            PrintExtForm->PrintGroup->SetItemIndex(item);
            QTimer::singleShot(0, PrintExtForm, [] { PrintExtForm->OkBtn->click(); });
            return mirt::PrintWideSelected(
                [&](bool landscape) { ran << (landscape ? "landscape" : "portrait"); },
                [&](bool a3) { ran << (a3 ? "A3" : "A4"); },
                [&] {
                    ran << "ready";
                    return ready;
                });
        };
        EXPECT_FALSE(wide(false));
        EXPECT_TRUE(wide(true));
        const char *const outputs[] = {"portrait", "landscape", "A4", "A3"};
        EXPECT_EQ(ran, (QStringList{"ready", "ready", outputs[item]})) << item;
    }
    mirt::FreePrintForms();
}
