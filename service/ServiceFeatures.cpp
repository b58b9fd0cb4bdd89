// The main window's service commands of the database: analysis and repairs, archive, restore,
// integrity check. Each creates its dialogs (owned by the command alone, no Qt parent), shows
// the first modally and frees them when it closes; the administrator right is checked when the
// command starts.
#include "AnalyzeForm.h"
#include "ArcListForm.h"
#include "ArcLoadForm.h"
#include "ArcSaveForm.h"
#include "CheckDbForm.h"
#include "ReorgNomForm.h"

#include "Features.h"
#include "MainDat.h"
#include "Rights.h"
#include "Session.h"
#include "ShellUi.h"


#include <memory>

namespace mirt::service {

namespace {

bool AdminOnly()
{
    if (!CfgAdmin) {
        shell::Ui().Message(shell::Icon::Error, reg::NoRightText());
        return false;
    }
    return shell::CheckAdminPassword();
}

void ArcExecute(bool restore)
{
    if (!AdminOnly())
        return;
    std::unique_ptr<TArcListForm> list;
    std::unique_ptr<TArcSaveForm> save;
    std::unique_ptr<TArcLoadForm> load;
    {
        shell::BusyScope busy;
        list = std::make_unique<TArcListForm>();
        save = std::make_unique<TArcSaveForm>(list.get());
        load = std::make_unique<TArcLoadForm>(list.get());
    }
    if (restore)
        load->ShowModal();
    else
        save->ShowModal();
    load.reset();
    save.reset();
    list.reset();
}

// A dialog that is the whole form set.
template <class Form>
void DialogExecute()
{
    if (!AdminOnly())
        return;
    std::unique_ptr<Form> form;
    {
        shell::BusyScope busy;
        form = std::make_unique<Form>();
    }
    form->ShowModal();
}

} // namespace

void RegisterFeatures()
{
    shell::RegisterFeature(QStringLiteral("SrvAnalyze"), &DialogExecute<TAnalyzeForm>);
    shell::RegisterFeature(QStringLiteral("SrvDBCheck"), &DialogExecute<TCheckDBForm>);
    shell::RegisterFeature(QStringLiteral("SrvReorgNom"), &DialogExecute<TReorgNomForm>);
    shell::RegisterFeature(QStringLiteral("SrvArc"), [] { ArcExecute(false); });
    shell::RegisterFeature(QStringLiteral("SrvUnArc"), [] { ArcExecute(true); });
}

} // namespace mirt::service
