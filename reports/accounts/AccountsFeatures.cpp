// The main window's actions of the account statements: each creates the entry form set and its
// statement's forms, shows the statement modally and frees the set when it closes.
#include "HelpAnal.h"
#include "SmetJurForm.h"
#include "SprAnDateForm.h"
#include "SprAnalForm.h"
#include "SprGlavForm.h"
#include "SprOborForm.h"
#include "SprOborMForm.h"

#include "DBUnit.h"
#include "DDSForm.h"
#include "DocSave.h"
#include "Entry.h"
#include "EntrySl.h"
#include "Features.h"
#include "Hron2.h"
#include "HronFeatures.h"
#include "MainDat.h"
#include "ShellUi.h"
#include "SprHron.h"
#include "SprHron2.h"
#include "SprRefForm.h"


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
// form the action shows (the sheet by documents itself when null). The statements' forms are
// owned by the set alone (no parent).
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
            if constexpr (requires { top->DocForm; })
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

// The turnover sheets' sets: the sheet by documents alone (Obor void), or the sheet Obor with
// the sheet by documents, the analytical sheet Anal and the sheet by documents of the analytics.
template <class Obor, class Anal> void RunOborSet()
{
    std::unique_ptr<entry::EntryFormSet> set;
    std::unique_ptr<chrono::TSprHron2Form> view;
    std::unique_ptr<TSprAnDateForm> anDate;
    std::unique_ptr<TSprAnalForm> anal;
    std::unique_ptr<TSprObDateForm> obDate;
    std::unique_ptr<TOborSheetForm> obor;
    {
        shell::BusyScope busy;
        set = entry::CreateEntryForms();
        InstallEntryHooks();
        view = CreateDocView();
        db::Database &db = MirtDat->MirtDBDir();
        obDate = std::make_unique<TSprObDateForm>(db, MirtDat->MirtDir);
        if constexpr (!std::is_void_v<Obor>) {
            anDate = std::make_unique<TSprAnDateForm>(db, MirtDat->MirtDir, WorkDir);
            anal = std::make_unique<Anal>(db, MirtDat->MirtDir, WorkDir);
            anal->DocForm = anDate.get();
            obor = std::make_unique<Obor>(db, MirtDat->MirtDir);
            obor->ObDateForm = obDate.get();
            obor->AnalForm = anal.get();
        }
    }
    if (obor)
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

// The analytic correspondences with the analytic-account chooser and the chronological
// selector, whose statement 6 the drill-down presets.
void RunSprRef()
{
    std::unique_ptr<TSprRefForm> form;
    std::unique_ptr<THelpAnalForm> chooser;
    std::unique_ptr<chrono::HronFormSet> hron;
    {
        shell::BusyScope busy;
        db::Database &db = MirtDat->MirtDBDir();
        form = std::make_unique<TSprRefForm>(db, MirtDat->MirtDir, WorkDir);
        chooser = std::make_unique<THelpAnalForm>();
        HelpAnalForm = chooser.get();
        hron = chrono::CreateHronForms(db, MirtDat->MirtDir, WorkDir);
        form->HronForm = hron->selector.get();
    }
    form->ShowModal();
    hron.reset();
    HelpAnalForm = nullptr;
    chooser.reset();
    form.reset();
}

} // namespace

void RegisterFeatures()
{
    shell::RegisterFeature(QStringLiteral("SprAnalDoc"), &RunSheetSet<TSprAnDateForm>);
    shell::RegisterFeature(QStringLiteral("SprAnal"), &RunSheetSet<TSprAnalForm>);
    shell::RegisterFeature(QStringLiteral("SprAnalD"), &RunSheetSet<TSprAnalDForm>);
    shell::RegisterFeature(QStringLiteral("SprGlav"), &RunSprGlav);
    shell::RegisterFeature(QStringLiteral("OtcOborDoc"), &RunOborSet<void, void>);
    shell::RegisterFeature(QStringLiteral("OtcObor"), &RunOborSet<TSprOborForm, TSprAnalForm>);
    shell::RegisterFeature(QStringLiteral("OtcOborD"), &RunOborSet<TSprOborDForm, TSprAnalDForm>);
    shell::RegisterFeature(QStringLiteral("OtcOborM"), &RunOborSet<TSprOborMForm, TSprAnalForm>);
    shell::RegisterFeature(QStringLiteral("SprJur"), &RunSheetSet<TSmetJurForm>);
    shell::RegisterFeature(QStringLiteral("SprRef"), &RunSprRef);
}

} // namespace mirt::accounts
