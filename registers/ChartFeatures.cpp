// The program's side of the chart of accounts: the session copied from the shell's globals
// before every feature of the chart runs, and the main menu's actions.
#include "ChartForms.h"
#include "ChartSession.h"

#include "Features.h"
#include "MainDat.h"
#include "SysPar.h"

namespace mirt::reg {

namespace {

void CopySession()
{
    ChartSession &s = ChartSess();
    if (MirtDat) {
        s.db = &MirtDat->MirtDBDir();
        s.workDb = MirtDat->MirtDir;
        LoadSysParams();
    }
    s.WorkYear = WorkYear;
    s.SysTotalDec = SysTotalDec;
    s.SysName = SysName;
    s.CfgSmetPlan = CfgSmetPlan;
}

template <void (*Run)()> void WithSession()
{
    CopySession();
    Run();
}

} // namespace

void RegisterChartFeatures()
{
    CopySession();
    shell::RegisterFeature("BazSmet", &WithSession<&BazSmetExecute>);
    shell::RegisterFeature("SpecSmet", &WithSession<&SpecSmetExecute>);
    shell::RegisterFeature("SmetGr", &WithSession<&SmetGrExecute>);
}

} // namespace mirt::reg
