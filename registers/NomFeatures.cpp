// The main menu's actions of the analytic nomenclatures and of the document numbering table.
#include "AutoNumbForm.h"
#include "NomForm.h"

#include "Features.h"
#include "MainDat.h"
#include "PromptBoxes.h"
#include "SysPar.h"

namespace mirt::nom {

namespace {

// "&Номенклатури": the editor with its print layout, shown modally and freed.
void BazNomsExecute()
{
    if (!MirtDat)
        return;
    mirt::UsePromptBoxes();
    TNomDM dm(MirtDat->MirtDBDir());
    TNomForm form(dm, CfgNom);
    form.SysName = SysName;
    form.WorkDir = WorkDir;
    form.ShowModal();
}

// "&Автоматично номериране на документи".
void BazDocNExecute()
{
    if (!MirtDat)
        return;
    mirt::UsePromptBoxes();
    mirt::autonumb::TAutoNumbForm form(MirtDat->MirtDBDir(), MirtDat->MirtDir);
    form.ShowModal();
}

} // namespace

void RegisterFeatures()
{
    shell::RegisterFeature(QStringLiteral("BazNoms"), &BazNomsExecute);
    shell::RegisterFeature(QStringLiteral("BazDocN"), &BazDocNExecute);
}

} // namespace mirt::nom
