// The main window's actions of opening balances, settlements and revaluation: each creates its
// form set (the settlement and revaluation forms with the entry form set they hand their
// documents to), shows the form modally and frees the set. The forms have no Qt parent: the
// set's pointers are their one owner.
#include "KursRazl.h"
#include "Razceti.h"
#include "Salda.h"

#include "BalCommon.h"
#include "Database.h"
#include "Entry.h"
#include "Features.h"
#include "MainDat.h"
#include "PromptBoxes.h"
#include "ShellUi.h"
#include "SprAnDateForm.h"
#include "SysPar.h"
#include "VKurs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace mirt::bal {

namespace {

template <class Form>
void RunOpening()
{
    UsePromptBoxes();
    std::unique_ptr<Form> form;
    {
        shell::BusyScope busy;
        form = std::make_unique<Form>(MirtDat->MirtDBDir(), MirtDat->MirtDir);
    }
    form->ShowModal();
}

// Shows the entry form of the set on the prepared document (Tag 2, PreparedDoc).
ShowEntryFn PreparedEntry(entry::EntryFormSet &set)
{
    return [&set] {
        entry::TEntryForm &f = *set.form;
        const QList<QWidget *> off{f.BtnSelect, f.BtnDocPaste, f.BtnNew, f.BtnDelDoc,
                                   f.LblTipOper, f.CBoxOper, f.BtnAutoKont, f.BtnSlStatia};
        for (QWidget *w : off)
            if (w)
                w->setEnabled(false);
        f.engine().PreparedDoc = true;
        f.engine().Tag = 2;
        f.ShowModal();
        f.engine().Tag = 0;
    };
}

template <class Form>
void RunSettlements()
{
    UsePromptBoxes();
    std::unique_ptr<entry::EntryFormSet> set;
    std::unique_ptr<accounts::TSprAnDateForm> sheet;
    std::unique_ptr<Form> form;
    {
        shell::BusyScope busy;
        // The smart pointers own these forms; no QObject parent deletes them a second time.
        set = entry::CreateEntryForms();
        sheet = std::make_unique<accounts::TSprAnDateForm>(MirtDat->MirtDBDir(), MirtDat->MirtDir,
                                                           WorkDir);
        form = std::make_unique<Form>(MirtDat->MirtDBDir(), MirtDat->MirtDir);
        form->showEntry = PreparedEntry(*set);
        accounts::TSprAnDateForm *s = sheet.get();
        form->showDocuments = [s](const RazcRow &r) {
            s->Tag = 2;
            s->StartDate->setText(QStringLiteral("01.01.") + QString::number(WorkYear));
            s->EndDate->setText(bal::LastDayText(WorkYear, SysTekMes));
            s->Smetka->setText(r.smetka);
            s->SmetkaChange();
            for (int a = 1; a <= r.lastAnal && a <= s->GridOpt->rowCount(); ++a)
                if (QTableWidgetItem *item = s->GridOpt->item(a - 1, 1))
                    item->setText(r.codes[a - 1]);
            s->ShowModal();
        };
    }
    form->ShowModal();
    form.reset();
    sheet.reset();
    entry::FreeEntryForms(set);
}

void RunRevaluation()
{
    UsePromptBoxes();
    std::unique_ptr<entry::EntryFormSet> set;
    std::unique_ptr<TKursRazlForm> form;
    {
        shell::BusyScope busy;
        set = entry::CreateEntryForms();
        form = std::make_unique<TKursRazlForm>(MirtDat->MirtDBDir(), MirtDat->MirtDir);
        form->showEntry = PreparedEntry(*set);
        form->showRates = [](const QString &date) {
            if (VKursForm)
                VKursForm->ShowForDate(date);
        };
    }
    form->ShowModal();
    form.reset();
    entry::FreeEntryForms(set);
}

} // namespace

void RegisterFeatures()
{
    shell::RegisterFeature(QStringLiteral("OpSalda"), &RunOpening<TSaldaForm>);
    shell::RegisterFeature(QStringLiteral("OpObor"), &RunOpening<TNacOborForm>);
    shell::RegisterFeature(QStringLiteral("OpRazcLeva"), &RunSettlements<TRazcetiForm>);
    shell::RegisterFeature(QStringLiteral("OpRazcVal"), &RunSettlements<TRazcValForm>);
    shell::RegisterFeature(QStringLiteral("OpRazcRav"), &RunSettlements<TRazcRavnForm>);
    shell::RegisterFeature(QStringLiteral("OpKursR"), &RunRevaluation);
}

} // namespace mirt::bal
