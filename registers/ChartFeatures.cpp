// The program's side of the chart of accounts: the session copied from the shell's globals
// before every feature of the chart runs, and the main menu's actions.
#include "ChartForms.h"
#include "ChartSession.h"

#include "BarForm.h"
#include "Database.h"
#include "Features.h"
#include "MainDat.h"
#include "PromptBoxes.h"
#include "SysPar.h"

#include <QLabel>
#include <QProgressBar>

namespace mirt::reg {

namespace {

void CopySession()
{
    ChartSession &s = ChartSess();
    if (MirtDat) {
        s.db = &MirtDat->MirtDBDir();
        s.workDb = MirtDat->MirtDir;
        // At registration the program is not connected yet.
        if (s.db->isOpen())
            LoadSysParams();
    }
    s.WorkYear = WorkYear;
    s.SysTotalDec = SysTotalDec;
    s.SysName = SysName;
    s.CfgSmetPlan = CfgSmetPlan;
}

// Messages and questions in message boxes; progress in the program's own windows: the
// restructuring gauge TOtcBarForm (second bar hidden) and the message window TMessForm.
class ShellPrompter : public Prompter
{
public:
    void message(PromptIcon i, const QString &c, const QString &t) override { PromptBoxes().message(i, c, t); }
    bool ask(PromptIcon i, const QString &c, const QString &t, bool d) override { return PromptBoxes().ask(i, c, t, d); }
    bool input(const QString &c, const QString &p, QString *t) override { return PromptBoxes().input(c, p, t); }
    void beep() override { PromptBoxes().beep(); }
    void progressStart(const QString &caption, const QString &text, int maximum) override
    {
        mForm = nullptr;
        if (maximum > 0 && OtcBarForm) {
            OtcBarForm->setWindowTitle(caption);
            OtcBarForm->BarLbl->setText(text);
            OtcBarForm->BarFld->setRange(0, maximum);
            OtcBarForm->BarFld->setValue(0);
            OtcBarForm->ProgressBar->hide();
            mForm = OtcBarForm;
        } else if (MessForm) {
            MessForm->setWindowTitle(caption);
            MessForm->MessLbl->setText(text);
            MessForm->BarFld->hide();
            mForm = MessForm;
        }
        if (mForm)
            mForm->Show();
        else
            PromptBoxes().progressStart(caption, text, maximum);
    }
    void progressStep() override
    {
        if (mForm == OtcBarForm && mForm) {
            OtcBarForm->BarFld->setValue(OtcBarForm->BarFld->value() + 1);
            OtcBarForm->Refresh();
        } else if (!mForm) {
            PromptBoxes().progressStep();
        }
    }
    void progressEnd() override
    {
        if (mForm)
            mForm->close();
        else
            PromptBoxes().progressEnd();
        mForm = nullptr;
    }

private:
    TBarForm *mForm = nullptr;
};

ShellPrompter gPrompter;

template <void (*Run)()> void WithSession()
{
    CopySession();
    Run();
    // The work database is the session's only while a feature runs: it closes at the end.
    ChartSess().workDb = QSqlDatabase();
}

// The chart's feature set also holds the restructuring progress window.
void BazSmetSet()
{
    OtcBarForm = new TOtcBarForm;
    BazSmetExecute();
    delete OtcBarForm;
    OtcBarForm = nullptr;
}

} // namespace

void RegisterChartFeatures()
{
    CopySession();
    SetPrompter(&gPrompter);
    shell::RegisterFeature("BazSmet", &WithSession<&BazSmetSet>);
    shell::RegisterFeature("SpecSmet", &WithSession<&SpecSmetExecute>);
    shell::RegisterFeature("SmetGr", &WithSession<&SmetGrExecute>);
}

} // namespace mirt::reg
