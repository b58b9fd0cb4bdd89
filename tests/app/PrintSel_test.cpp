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
    static int argc = 1;
    static char name[] = "PrintSel_test";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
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
