// The main window's actions of opening balances, settlements and revaluation: each creates its
// form set, shows the form modally and frees the set.
#include "Salda.h"

#include "Database.h"
#include "Features.h"
#include "MainDat.h"
#include "PromptBoxes.h"
#include "ShellUi.h"

#include <QApplication>

namespace mirt::bal {

void InstallPrints(TOpeningForm &form);

namespace {
template <class Form>
void RunOpening()
{
    UsePromptBoxes();
    std::unique_ptr<Form> form;
    {
        shell::BusyScope busy;
        form = std::make_unique<Form>(MirtDat->MirtDBDir(), MirtDat->MirtDir,
                                      QApplication::activeWindow());
        InstallPrints(*form);
    }
    form->ShowModal();
}
} // namespace

void RegisterFeatures()
{
    shell::RegisterFeature(QStringLiteral("OpSalda"), &RunOpening<TSaldaForm>);
    shell::RegisterFeature(QStringLiteral("OpObor"), &RunOpening<TNacOborForm>);
}

} // namespace mirt::bal
