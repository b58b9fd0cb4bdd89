// The main window's "&Дневници по ДДС" and "&Анализ на дневниците по ДДС": each creates its
// form set (no Qt parent: the set is the forms' one owner), shows the first form modally and
// frees the set when it closes.
#include "AnalDDSForm.h"
#include "DnevForm.h"

#include "Features.h"
#include "Kontr.h"
#include "MainDat.h"
#include "PromptBoxes.h"
#include "ShellUi.h"


namespace mirt::vat {

namespace {

void DDSDnevnikExecute()
{
    std::unique_ptr<TDDSDat> dat;
    std::unique_ptr<TDnevForm> form;
    {
        shell::BusyScope busy;
        UsePromptBoxes();
        InstallTextFileViewer();
        dat = std::make_unique<TDDSDat>(MirtDat->MirtDBDir(), MirtDat->MirtDir);
        form = std::make_unique<TDnevForm>(*dat);
        form->ChooseKontr = [](int mode, const QString &search) -> std::optional<KontrChoice> {
            if (!KontrForm)
                return std::nullopt;
            KontrSortMode = mode;
            KontrSearchText = search;
            if (KontrForm->ShowModal() != QDialog::Accepted)
                return std::nullopt;
            return KontrChoice{KontrForm->GetDanNomer(), KontrForm->GetBulstat(), KontrForm->GetName()};
        };
    }
    form->exec();
}

void DDSAnalExecute()
{
    std::unique_ptr<TAnalDDSForm> form;
    {
        shell::BusyScope busy;
        UsePromptBoxes();
        form = std::make_unique<TAnalDDSForm>(MirtDat->MirtDBDir(), MirtDat->MirtDir);
    }
    form->exec();
}

} // namespace

void RegisterLedgerFeatures()
{
    shell::RegisterFeature(QStringLiteral("DDSDnevnik"), &DDSDnevnikExecute);
    shell::RegisterFeature(QStringLiteral("DDSAnal"), &DDSAnalExecute);
}

} // namespace mirt::vat
