// The program's side of these registers: the session copied from the shell's globals, the
// main menu's actions, and the global forms of start-up.
#include "RegForms.h"
#include "RegSession.h"

#include "Features.h"
#include "MainDat.h"
#include "SysPar.h"

namespace mirt::reg {

namespace {
void CopySession()
{
    RegSession &s = Session();
    if (MirtDat) {
        s.db = &MirtDat->MirtDBDir();
        LoadSysParams();
    }
    s.WorkYear = WorkYear;
    s.WorkDir = WorkDir;
    s.SysName = SysName;
    s.SysDDSPerc = SysDDSPerc;
    s.SysValMetod = SysValMetod;
    s.SysValDec = SysValDec;
    const int kinds[6] = {SysMatDec, SysProdDec, SysStokiDec, SysAmbalDec, SysMladiDec, SysUgoDec};
    for (int i = 0; i < 6; ++i)
        s.Decimals.kind[i] = kinds[i];
    s.Decimals.total = SysTotalDec;
}
} // namespace

void RegisterFeatures()
{
    SetSessionRefresh(&CopySession);
    shell::RegisterFeature("BazKontr", &BazKontrExecute);
    shell::RegisterFeature("BazVal", &BazValExecute);
    shell::RegisterFeature("BazMat", &BazMatExecute);
    shell::RegisterFeature("BazValKurs", &BazValKursExecute);
}

} // namespace mirt::reg
