// The main window's actions of the account statements: each creates the entry form set and its
// statement's forms, shows the statement modally and frees the set when it closes.
#include "SprAnDateForm.h"
#include "SprAnalForm.h"
#include "SprGlavForm.h"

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

// The entry form set and the sheet by documents, which every sheet's set holds; `Top` is the
// form the action shows (the sheet by documents itself when null).
template <class Top> void RunSheetSet()
{
    std::unique_ptr<entry::EntryFormSet> set;
    std::unique_ptr<TSprAnDateForm> docForm;
    std::unique_ptr<Top> top;
    {
        shell::BusyScope busy;
        QWidget *parent = QApplication::activeWindow();
        set = entry::CreateEntryForms(parent);
        InstallEntryHooks();
        docForm = std::make_unique<TSprAnDateForm>(MirtDat->MirtDBDir(), MirtDat->MirtDir, WorkDir,
                                                   parent);
        if constexpr (!std::is_same_v<Top, TSprAnDateForm>) {
            top = std::make_unique<Top>(MirtDat->MirtDBDir(), MirtDat->MirtDir, WorkDir, parent);
            top->DocForm = docForm.get();
        }
    }
    if constexpr (std::is_same_v<Top, TSprAnDateForm>)
        docForm->ShowModal();
    else
        top->ShowModal();
    top.reset();
    docForm.reset();
    SprAnDateHooks().edit = {};
    entry::FreeEntryForms(set);
}

void RunSprGlav()
{
    std::unique_ptr<TSprGlavForm> form;
    {
        shell::BusyScope busy;
        form = std::make_unique<TSprGlavForm>(MirtDat->MirtDBDir(), MirtDat->MirtDir,
                                              QApplication::activeWindow());
    }
    form->ShowModal();
}

} // namespace

void RegisterFeatures()
{
    shell::RegisterFeature(QStringLiteral("SprAnalDoc"), &RunSheetSet<TSprAnDateForm>);
    shell::RegisterFeature(QStringLiteral("SprAnal"), &RunSheetSet<TSprAnalForm>);
    shell::RegisterFeature(QStringLiteral("SprAnalD"), &RunSheetSet<TSprAnalDForm>);
    shell::RegisterFeature(QStringLiteral("SprGlav"), &RunSprGlav);
}

} // namespace mirt::accounts
