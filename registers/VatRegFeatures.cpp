// The main menu's actions of the posting schemes, bank accounts, EU VAT rates and VAT
// operation codes: each creates its forms, shows the first modally and frees them.
#include "AnalChooser.h"
#include "Bank.h"
#include "DDSOper.h"
#include "DDSStav.h"
#include "Oper.h"

#include "Features.h"
#include "MainDat.h"
#include "SysParEx.h"

namespace mirt::reg {

namespace {

void DDSOperExecute()
{
    auto *form = new vatregs::TDDSOperForm(MirtDat->MirtDBDir(), WorkDir, CfgDDS);
    SysparExForm = new TSysparExForm;
    form->SysparExForm = SysparExForm;
    form->DialogDir = PrivDir;
    form->ShowModal();
    delete SysparExForm;
    SysparExForm = nullptr;
    delete form;
}

void BazBankExecute()
{
    vatregs::TBankForm form(MirtDat->MirtDBDir(), WorkDir, CfgNom);
    form.ShowModal();
}

void BazDDSExecute()
{
    vatregs::TDDSStavForm form(DataDir, CfgDDS);
    form.DialogDir = PrivDir;
    form.ShowModal();
}

void BazOperExecute()
{
    vatregs::TOperForm form(MirtDat->MirtDBDir(), CfgAutoCont);
    form.ChooseAnal = &ChooseAnalInto;
    form.ShowModal();
}

} // namespace

void RegisterVatRegFeatures()
{
    shell::RegisterFeature("BazOper", &BazOperExecute);
    shell::RegisterFeature("BazBank", &BazBankExecute);
    shell::RegisterFeature("BazDDS", &BazDDSExecute);
    shell::RegisterFeature("DDSOper", &DDSOperExecute);
}

} // namespace mirt::reg
