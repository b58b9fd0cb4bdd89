// The main window's actions of the account statements: each creates the entry form set and its
// statement's forms, shows the statement modally and frees the set when it closes.
#include "SprAnDateForm.h"

#include "DBUnit.h"
#include "DDSForm.h"
#include "DocSave.h"
#include "Entry.h"
#include "EntrySl.h"
#include "Features.h"
#include "MainDat.h"
#include "ShellUi.h"

#include <QApplication>

namespace mirt::accounts {

namespace {

// Routes the sheets' document edit to the entry form of the set.
void InstallEntryHooks()
{
    SprAnDateHooks().edit = [](int year, int month, int key) {
        if (!EntryForm)
            return false;
        return entry::EditStoredDocument(EntryForm->engine(), year, month, key,
                                         [] { EntryForm->ShowModal(); });
    };
}

void RunSprAnalDoc()
{
    std::unique_ptr<entry::EntryFormSet> set;
    std::unique_ptr<TSprAnDateForm> form;
    {
        shell::BusyScope busy;
        QWidget *parent = QApplication::activeWindow();
        set = entry::CreateEntryForms(parent);
        InstallEntryHooks();
        form = std::make_unique<TSprAnDateForm>(MirtDat->MirtDBDir(), MirtDat->MirtDir, WorkDir,
                                                parent);
    }
    form->ShowModal();
    form.reset();
    SprAnDateHooks().edit = {};
    entry::FreeEntryForms(set);
}

} // namespace

void RegisterFeatures()
{
    shell::RegisterFeature(QStringLiteral("SprAnalDoc"), &RunSprAnalDoc);
}

} // namespace mirt::accounts
