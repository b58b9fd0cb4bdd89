// The program's lists of what the subsystems add to the shell, in subsystem order. Each
// subsystem adds its own lines here (and links its library into MIRTUZA5 from its own
// CMakeLists.txt; see Features.h).
#include "BarForm.h"
#include "ChartForms.h"
#include "DDSTables.h"
#include "FeatureList.h"
#include "Features.h"
#include "MainDat.h"
#include "PrintSel.h"
#include "RegForms.h"
#include "ShellUi.h"

namespace mirt {

void RegisterSysParDialog();
void CreateSysParForm();
void FreeSysParForm();
namespace nom {
void RegisterFeatures();
}
namespace reg {
void RegisterVatRegFeatures();
}
namespace entry {
void RegisterFeatures();
}
namespace bal {
void RegisterFeatures();
}
namespace docs {
void RegisterCashFeatures();
void RegisterBatchFeatures();
}
namespace vat {
void RegisterLedgerFeatures();
void RegisterDeklFeatures();
}
namespace chrono {
void RegisterFeatures();
}
namespace accounts {
void RegisterFeatures();
}
namespace stock {
void RegisterFeatures();
}
namespace service {
void RegisterFeatures();
}

// The dispatch table: one registration function per subsystem.
void RegisterAllFeatures()
{
    // syspar: the VAT tables' check that a first parameters setting runs.
    shell::SetCheckDDSOper([] {
        QStringList warnings;
        CheckDDSOper(MirtDat->MirtDBDir(), &warnings);
        for (const QString &w : warnings)
            shell::Ui().Message(shell::Icon::Warning, w);
    });
    // syspar: the parameters dialog of "&Настройка на средата" and of the first set-up.
    RegisterSysParDialog();
    // registers: mirt::registers::RegisterFeatures();
    reg::RegisterChartFeatures(); // chart of accounts, special accounts, account groups
    reg::RegisterFeatures(); // contractors, stock, currencies, exchange rates
    nom::RegisterFeatures(); // analytic nomenclatures, document numbering
    reg::RegisterVatRegFeatures(); // posting schemes, bank accounts, EU and VAT codes
    entry::RegisterFeatures(); // entry and correction of single documents
    bal::RegisterFeatures(); // opening balances, settlements, revaluation
    docs::RegisterCashFeatures(); // cash book, issued invoices
    docs::RegisterBatchFeatures(); // entry and correction of document batches
    vat::RegisterLedgerFeatures(); // VAT journals and their analysis
    vat::RegisterDeklFeatures(); // the VAT return, its start data, month closing and export
    chrono::RegisterFeatures(); // the chronological statements
    accounts::RegisterFeatures(); // analytical and turnover sheets, main book
    stock::RegisterFeatures(); // stock and currency reports
    service::RegisterFeatures(); // database archive, restore and integrity check
    // entry, documents, balances, vat, reports, service: one line each as they land.
}

// The global forms that live for the whole run, created in this order at start-up.
void CreateGlobalForms()
{
    BarForm = new TBarForm;
    CreateSysParForm();
    CreatePrintForms();
    MessForm = new TMessForm;
    // The lookup forms, created here as their issues land, in this order:
    //   TSelSmetForm, THelpSmetForm, THelpNomForm, THelpForm, TValForm, TRepValForm, TMatForm,
    //   TRepMatForm, TVKursForm, TRepVKursForm, TMatInfoForm, TValInfoForm, TKontrForm,
    //   TRepKontrForm.
    // TSelSmetForm, THelpSmetForm, THelpNomForm, THelpForm:
    reg::CreateChartForms(nullptr);
    // TValForm, TMatForm, TVKursForm, TMatInfoForm, TValInfoForm, TKontrForm (their print
    // layouts are made when they print):
    reg::CreateRegisterForms(nullptr);
}

// The 14 lookup forms, freed when a session closes (same list as above).
void FreeLookupForms()
{
    reg::FreeRegisterForms();
    reg::FreeChartForms();
}

// The other global forms, freed when the program ends (the lookup forms went with the session).
void FreeGlobalForms()
{
    FreeSysParForm();
    FreePrintForms();
    FreeBarForms();
}

} // namespace mirt
