// The main window's "&Въвеждане и корекции на единични документи": the entry form set is
// created, the form shown modally and the set freed when it closes.
#include "Entry.h"

#include "DBUnit.h"
#include "DDSForm.h"
#include "DocSave.h"
#include "EntrySl.h"

#include "Features.h"
#include "ShellUi.h"


namespace mirt::entry {

void RegisterFeatures()
{
    shell::RegisterFeature(QStringLiteral("OpEntry"), [] {
        std::unique_ptr<EntryFormSet> set;
        {
            shell::BusyScope busy;
            set = CreateEntryForms();
        }
        set->form->ShowModal();
        FreeEntryForms(set);
    });
}

} // namespace mirt::entry
