// The main window's "В&ъвеждане и корекции на партиди от документи": the batch editor's form
// set is created, the editor shown modally and the set freed when it closes.
#include "EntrViewForm.h"

#include "Entry.h"
#include "Features.h"
#include "MainDat.h"
#include "ShellUi.h"
#include "SysPar.h"

namespace mirt::docs {

void RegisterBatchFeatures()
{
    shell::RegisterFeature(QStringLiteral("OpEntryView"), [] {
        std::unique_ptr<documents::EntryViewFormSet> set;
        {
            shell::BusyScope busy;
            db::Database &db = MirtDat->MirtDBDir();
            set = documents::CreateEntryViewForms(db, MirtDat->MirtDir, entry::RegisterChoosers());
            set->form->engine().reloadParams = [&db] { LoadSysParams(db); };
        }
        set->form->ShowModal();
    });
}

} // namespace mirt::docs
