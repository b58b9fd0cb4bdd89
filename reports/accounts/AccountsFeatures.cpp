// The main window's actions of the account statements: each creates the entry form set and its
// statement's forms, shows the statement modally and frees the set when it closes.
#include "SprAnDateForm.h"
#include "SprAnalForm.h"
#include "SprGlavForm.h"
#include "SprOborForm.h"

#include "DBUnit.h"
#include "DDSForm.h"
#include "DocSave.h"
#include "Entry.h"
#include "EntrySl.h"
#include "Features.h"
#include "Hron2.h"
#include "MainDat.h"
#include "ShellUi.h"
#include "SprHron2.h"


namespace mirt::accounts {

namespace {

// The chronological statements' document view of the set, shown for one document with the
// caller's own period.
std::unique_ptr<chrono::TSprHron2Form> CreateDocView()
{
    auto view = std::make_unique<chrono::TSprHron2Form>(MirtDat->MirtDBDir(), MirtDat->MirtDir,
                                                        WorkDir);
    chrono::TSprHron2Form *v = view.get();
    SprAnDateHooks().view = [v](int key, const QString &start, const QString &end) {
        chrono::HronPeriod p;
        p.byMonths = false;
        p.year = WorkYear;
        p.startDate = QDate::fromString(start, QStringLiteral("dd.MM.yyyy"));
        p.endDate = QDate::fromString(end, QStringLiteral("dd.MM.yyyy"));
        p.startMes = p.startDate.month();
        p.endMes = p.endDate.month();
        v->SetPeriod(p);
        v->QryDoc = chrono::Hron2DocQuery(key);
        v->DocCount = 1;
        v->Tag = 0;
        v->ShowModal();
    };
    return view;
}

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
// form the action shows (the sheet by documents itself when null). The set's forms have no Qt
// parent: each is owned by its pointer here alone.
template <class Top> void RunSheetSet()
{
    std::unique_ptr<entry::EntryFormSet> set;
    std::unique_ptr<chrono::TSprHron2Form> view;
    std::unique_ptr<TSprAnDateForm> docForm;
    std::unique_ptr<Top> top;
    {
        shell::BusyScope busy;
        set = entry::CreateEntryForms();
        InstallEntryHooks();
        view = CreateDocView();
        docForm = std::make_unique<TSprAnDateForm>(MirtDat->MirtDBDir(), MirtDat->MirtDir, WorkDir);
        if constexpr (!std::is_same_v<Top, TSprAnDateForm>) {
            top = std::make_unique<Top>(MirtDat->MirtDBDir(), MirtDat->MirtDir, WorkDir);
            top->DocForm = docForm.get();
        }
    }
    if constexpr (std::is_same_v<Top, TSprAnDateForm>)
        docForm->ShowModal();
    else
        top->ShowModal();
    top.reset();
    docForm.reset();
    SprAnDateHooks() = {};
    view.reset();
    entry::FreeEntryForms(set);
}

void RunSprGlav()
{
    std::unique_ptr<TSprGlavForm> form;
    {
        shell::BusyScope busy;
        form = std::make_unique<TSprGlavForm>(MirtDat->MirtDBDir(), MirtDat->MirtDir);
    }
    form->ShowModal();
}

// The turnover sheets' sets: the sheet by documents alone, or the month range with the sheet by
// documents, the month-range analytical sheet and the sheet by documents of the analytics.
template <bool ByMonths, bool ByDates = false> void RunOborSet()
{
    std::unique_ptr<entry::EntryFormSet> set;
    std::unique_ptr<chrono::TSprHron2Form> view;
    std::unique_ptr<TSprAnDateForm> anDate;
    std::unique_ptr<TSprAnalForm> anal;
    std::unique_ptr<TSprObDateForm> obDate;
    std::unique_ptr<TSprOborForm> obor;
    {
        shell::BusyScope busy;
        set = entry::CreateEntryForms();
        InstallEntryHooks();
        view = CreateDocView();
        db::Database &db = MirtDat->MirtDBDir();
        obDate = std::make_unique<TSprObDateForm>(db, MirtDat->MirtDir);
        if (ByMonths) {
            anDate = std::make_unique<TSprAnDateForm>(db, MirtDat->MirtDir, WorkDir);
            if (ByDates)
                anal = std::make_unique<TSprAnalDForm>(db, MirtDat->MirtDir, WorkDir);
            else
                anal = std::make_unique<TSprAnalForm>(db, MirtDat->MirtDir, WorkDir);
            anal->DocForm = anDate.get();
            if (ByDates)
                obor = std::make_unique<TSprOborDForm>(db, MirtDat->MirtDir);
            else
                obor = std::make_unique<TSprOborForm>(db, MirtDat->MirtDir);
            obor->ObDateForm = obDate.get();
            obor->AnalForm = anal.get();
        }
    }
    if (ByMonths)
        obor->ShowModal();
    else
        obDate->ShowModal();
    obor.reset();
    anal.reset();
    anDate.reset();
    obDate.reset();
    SprAnDateHooks() = {};
    view.reset();
    entry::FreeEntryForms(set);
}

} // namespace

void RegisterFeatures()
{
    shell::RegisterFeature(QStringLiteral("SprAnalDoc"), &RunSheetSet<TSprAnDateForm>);
    shell::RegisterFeature(QStringLiteral("SprAnal"), &RunSheetSet<TSprAnalForm>);
    shell::RegisterFeature(QStringLiteral("SprAnalD"), &RunSheetSet<TSprAnalDForm>);
    shell::RegisterFeature(QStringLiteral("SprGlav"), &RunSprGlav);
    shell::RegisterFeature(QStringLiteral("OtcOborDoc"), &RunOborSet<false>);
    shell::RegisterFeature(QStringLiteral("OtcObor"), &RunOborSet<true>);
    shell::RegisterFeature(QStringLiteral("OtcOborD"), &RunOborSet<true, true>);
}

} // namespace mirt::accounts
