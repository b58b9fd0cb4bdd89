// The parameters dialog as the shell opens it: from "&Настройка на средата" (with the default
// VAT operations dialog) and from the first set-up of LoadSysParams (without it).
#include "Features.h"
#include "MainDat.h"
#include "SysPar.h"
#include "SysParEx.h"
#include "SysParForm.h"

namespace mirt {

void CreateSysParForm()
{
    if (!SysParForm)
        SysParForm = new TSysParForm;
}

void FreeSysParForm()
{
    delete SysParForm;
    SysParForm = nullptr;
}

void RegisterSysParDialog()
{
    shell::SetSysParDialog([]() -> int {
        CreateSysParForm(); // made at start-up; lives for the whole run
        TSysparExForm *ex = SysParEmpty ? nullptr : new TSysparExForm;
        SysparExForm = ex;
        SysParSession &s = SysParForm->Session;
        s.db = &MirtDat->MirtDBDir();
        MirtDat->Config();
        s.configConnection = QStringLiteral("MirtCfg");
        s.curUserID = CurUserID.toInt();
        s.curHost = CurHost;
        s.dataDir = DataDir;
        s.sysParEmpty = SysParEmpty;
        s.exForm = ex;
        SysParForm->ShowModal();
        delete ex;
        SysparExForm = nullptr;
        return SysParForm->NewTekMes;
    });
}

} // namespace mirt
