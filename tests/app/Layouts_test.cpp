// Every print layout of the program filled with the longest values its columns hold: each
// caption and value must print whole in its box, in every orientation the layout offers, and
// previewing it must leave the program's own fonts as they were. Printed captions were cut in
// most layouts ("ТИП ДОКУМЕ", "НАЧАЛНО САЛ", "BG20123456", "10/12/202"), and after the
// preview of a ledger or of the settlements list every menu drew its items as dashes until
// the program was restarted: the page's 9-point font reached the menus' font engine.
//
// A new layout joins by a line in Layouts(): its name, how it is built and what it is filled
// with.
#include "PrintedOverlap.h"
#include "layouts/LayoutCase.h"

#include "DnevRep.h"
#include "DocButtons.h"
#include "DocPrint.h"
#include "KursRazlRep.h"
#include "RazcPrint.h"
#include "RegPrint.h"
#include "RepDekl.h"
#include "RptDocA.h"
#include "RptJur.h"
#include "RptKasa.h"
#include "RptMat6.h"
#include "RptOborM.h"
#include "RptPKO.h"
#include "RptRef.h"
#include "SysPar.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QSqlDatabase>
#include <QStandardItemModel>
#include <QTimer>

#include <functional>
#include <memory>

using namespace mirt;
using namespace mirt::test::layouts;

namespace {

// The session's parameters the ledgers print, as they were before a test.
struct KeepParams
{
    // The copies are taken by the member initialisers, so the object has to be declared before the
    // first layout is built. The destructor writes them back on leaving the scope, which also
    // covers a test that an ASSERT ends early.
    QString nomer = DDSNomer, dluznost = DDSDluznost, mol = SysMol;
    ~KeepParams()
    {
        DDSNomer = nomer;
        DDSDluznost = dluznost;
        SysMol = mol;
    }
};

// The row number also picks the amounts. Row 1 holds the largest amount less 0.02 and the other
// rows 0.01, so the three rows of Ledger() add up to 9999999.99 for purchases (9999999.97 + 0.01 +
// 0.01) and to 99999.99 for sales. With another number of rows the total would miss that limit.
vat::LedgerRow LongestLedgerRow(vat::Ledger l, int red)
{
    vat::LedgerRow r;
    r.DanPeriod = "202412";
    r.RedNumb = red;
    r.Klon = 9999;
    r.Vid = "01";
    r.DocNumb = kDocNumb;
    r.Data = "31/12/2024";
    r.KontrIN = kVatNumber;
    r.KontrIme = kLongName.left(50);
    r.Stoka = "Стоки и услуги за препродажба";
    // Three rows whose total is the largest amount: the total must fit as well.
    const double largest = l == vat::Ledger::Sales ? 99999.99 : 9999999.99;
    // The count of amounts comes from the ledger's own layout, so a column added there is filled
    // here without a change.
    for (int i = 0; i < vat::Layout(l).amounts; ++i)
        r.kol << (red == 1 ? largest - 0.02 : 0.01);
    return r;
}

// Writes three session parameters that outlive the call, so the calling test must hold a
// KeepParams.
Built Ledger(vat::Ledger l)
{
    QList<vat::LedgerRow> rows;
    for (int i = 1; i <= 3; ++i)
        rows << LongestLedgerRow(l, i);
    DDSNomer = kVatNumber;
    DDSDluznost = "УПРАВИТЕЛ";
    SysMol = "Иван Иванов";
    // The report is handed a bare pointer to the model, while the shared pointer goes back to the
    // caller beside the report. That keeps the rows alive for as long as the report may read them.
    auto model = std::make_shared<vat::LedgerRowsModel>(l, rows);
    // The pointer is of the purchases type because the sales form derives from it; the calls below
    // then serve both ledgers.
    std::unique_ptr<vat::TRepPokForm> rep;
    if (l == vat::Ledger::Purchases)
        rep = std::make_unique<vat::TRepPokForm>();
    else
        rep = std::make_unique<vat::TRepProForm>();
    rep->SetLabels("202412");
    rep->SetModel(model.get());
    return {model, std::move(rep)};
}

// The one builder here that uses the orientation, by passing it to the table that makes the
// report. The list object is returned with the report because the layout comes from its table. The
// amounts add up to kAmount: kAmount - 0.02, then 0.01 twice, so the widest figure falls in the
// total and not in a row.
Built SettlementsList(bool currency, Orientation o)
{
    QList<bal::RazcPrintRow> rows;
    for (double a : {kAmount - 0.02, 0.01, 0.01})
        rows << bal::RazcPrintRow{kAnal, "EUR", "Доставчик ООД", a, a};
    auto list = std::make_shared<bal::TRazcListPrint>(currency, "РАЗЧЕТИ С КОНТРАГЕНТИ В ЛЕВА",
                                                      rows, QDate(2024, 12, 31), "Фирма ООД", 2);
    auto rep = list->table.Layout(o);
    return {list, std::move(rep)};
}

// The balances, both turnovers and the rows carry the same largest amount. They do not add up as a
// real book would, because what is tested is the room in the boxes and not the arithmetic.
Built CashBook()
{
    auto rep = std::make_unique<docs::TRepKasaForm>();
    docs::CashBookResult r;
    r.sDate = kDate;
    r.eDate = kDate;
    // The half is added before the conversion to whole cents, so that a product lying a hair below
    // a whole number is not cut to the cent below it.
    const docs::Cents big = docs::Cents(kAmount * 100 + 0.5);
    r.nacSaldo = r.dtOborot = r.ktOborot = r.krSaldo = big;
    for (int i = 0; i < 3; ++i) {
        docs::CashRow row;
        row.date = QDate(2024, 12, 31);
        row.numb = kDocNumb;
        row.person = kLongName;
        row.povod = kLongName;
        row.prihod = row.razhod = row.saldo = big;
        r.rows << row;
    }
    rep->Fill(r, "Фирма ООД");
    return {nullptr, std::move(rep)};
}

// Six levels of analytics are filled, each with a title in levelTitles and a text in slots 0 to 5
// of the line. Slot 6 is set apart from the loop, with a text joined by slashes.
Built References()
{
    accounts::RefOutput out;
    out.start = kDate;
    out.end = kDate;
    out.smetka = kAccount;
    out.smetName = "Доставчици";
    out.debit = false;
    out.levelTitles = {"Контрагенти", "Фактури", "Обекти", "Договори", "Служители", "Проекти"};
    out.company = "Фирма ООД";
    QList<accounts::RefLine> lines;
    accounts::RefLine l;
    for (int i = 0; i < 6; ++i)
        l.anal[size_t(i)] = kAnal + " Доставчик";
    l.anal[6] = "9999/9/9/9/9/9/9";
    l.suma = kAmount;
    // The list stores copies, so the total made from the same line below does not change the two
    // ordinary lines already in it.
    lines << l << l;
    accounts::RefLine total = l;
    total.total = true;
    lines << total;
    return {nullptr, std::make_unique<accounts::TRepRefForm>(out, lines)};
}

// The three rows repeat the full figure and are not trimmed to a limit as in the ledgers: a sum
// over one column is 2999999997 units, a digit longer than the 999999999 of a row.
Built Vies()
{
    auto rep = std::make_unique<vat::TRepVIESForm>();
    vat::DeklHeader h;
    h.D0001 = kVatNumber;
    h.D0002 = "Фирма ООД";
    h.D0003 = "202412";
    h.Address = "ул. Първа 1";
    h.City = "София";
    QList<vat::ViesRow> rows;
    for (int i = 0; i < 3; ++i)
        rows << vat::ViesRow{kVatNumber, vat::Money::Units(999999999), vat::Money::Units(999999999),
                             vat::Money::Units(999999999), "12/2024"};
    rep->Fill(h, rows, QDate(2024, 12, 31));
    return {nullptr, std::move(rep)};
}

// A register printed from rows of the given values, each column by its field.
template <class Layout> Built Register(const reg::Row &row)
{
    // The shared pointer adopts the model that RowsModel() returns bare, and frees it together
    // with the Built. ModelColumns() is called on the type, before a layout exists, so the model's
    // columns are the ones that layout declares.
    auto model = std::shared_ptr<QStandardItemModel>(
        reg::RowsModel({row, row, row}, Layout::ModelColumns()));
    auto rep = std::make_unique<Layout>();
    rep->SysName = "Фирма ООД";
    rep->SetModel(model.get());
    return {model, std::move(rep)};
}

// The field names are what ties a value to its column, so they must be spelled as in the layout's
// ModelColumns(); the order of the pairs follows no column order.
const reg::Row kContractor = {{"KONT_BULSTAT", "9999999999999"},
                              {"KONT_DAN", kVatNumber},
                              {"KONT_CODE", kAnal},
                              {"KONT_NAME", "Доставчик ООД"},
                              {"KONT_CITY", "София"},
                              {"KONT_ADRES", "ул. Първа 1"},
                              {"KONT_MOL", "Иван Иванов"},
                              {"KONT_BANKSMET", "BG80BNBG96611020345678"},
                              {"KONT_BANKA", "Банка АД"},
                              {"KONT_BANKCODE", "BNBGBGSDXXX"}};
// Amounts and day counts are given as numbers and not as ready text, so the width tested is that
// of the number as the layout formats it.
const reg::Row kMaterial = {
    {"MAT_CODE", kAnal},      {"MAT_NAME", kLongName},      {"MAT_METOD", "СРЕДНА"},
    {"MAT_ME", "килограм"},   {"MAT_MINZAPAS", 9999999.99}, {"MAT_MAXZAPAS", 9999999.99},
    {"MAT_GODNOST", 9999},    {"MAT_SROK", 9999},           {"MAT_VAL", "EUR"},
    {"MAT_CENA", 9999999.99}, {"MAT_DDSPROC", 20.0},        {"MAT_AKCIZSUMA", 9999999.99}};
const reg::Row kCurrency = {{"VAL_CODE", "EUR"},  {"VAL_NAME", "Евро"},         {"VAL_ME", 1000},
                            {"VAL_BNB", 1.95583}, {"VAL_MINZAPAS", 9999999.99}, {"VAL_SROK", 9999}};
// A row of rates mixes fields of two prefixes, VALK_ for the rate and VAL_ for its currency. The
// date is a QDate, so its printed form is left to the layout.
const reg::Row kRate = {{"VALK_DATA", QDate(2024, 12, 31)},
                        {"VALK_VAL", "EUR"},
                        {"VAL_NAME", "Евро"},
                        {"VAL_ME", 1000},
                        {"VALK_BNBKURS", 1.95583}};

// September is used for the month because its name is the longest of the twelve in Bulgarian. The
// total is an ordinary row of the model, with "ОБЩО" in the account's place and the next two
// columns empty.
Built TurnoverByMonths()
{
    accounts::OborMOutput out;
    out.work = NoWork();
    out.period = accounts::MonthPeriodTexts(9, 12, 2024);
    out.smetka = kAccount;
    out.company = "Фирма ООД";
    auto rep = std::make_unique<accounts::TRepOborMForm>(out);
    auto rows = Rows(
        {{kAccount, kLongName, "СЕПТЕМВРИ", kAmount, kAmount, kAmount, kAmount, kAmount, kAmount},
         {"ОБЩО", QString(), QString(), kAmount, kAmount, kAmount, kAmount, kAmount, kAmount}});
    rep->SetModel(rows.get());
    return {rows, std::move(rep)};
}

// A line has twelve values, taken by position, and its two amount columns add up to kAmount over
// the three lines. The last value is ready text, so its spaces between thousands count towards the
// width.
Built AccountJournal()
{
    accounts::JurOutput out;
    out.work = NoWork();
    out.start = "01.01.2024";
    out.end = kDate;
    out.smetka = kAccount;
    out.company = "Фирма ООД";
    out.sources = {"Контрагенти: " + kAnal + " Доставчик ООД"};
    out.panel.nacLbl = out.panel.krLbl = "Кт";
    out.panel.nacSaldo = out.panel.krSaldo = accounts::Cents(kAmount * 100 + 0.5);
    // The form receives the heading data through its constructor, so out has to be complete before
    // this line.
    auto rep = std::make_unique<accounts::TRepJurForm>(out);
    QList<QVariantList> lines;
    for (double a : {kAmount - 0.02, 0.01, 0.01})
        lines << QVariantList{kDate,    "ФАКТУРА",  kLongName, kDocNumb,
                              kDate,    "ПРОДАЖБИ", "9999999", kAccount,
                              kAccount, a,          a,         "Кт 999 999 999.99"};
    auto rows = Rows(lines);
    rep->SetModel(rows.get());
    return {rows, std::move(rep)};
}

// The number of levels in anals has to agree with the loop that fills names.
Built Revaluation()
{
    bal::KursAccount a;
    a.smetka = kAccount;
    a.smetName = kLongName;
    a.anals = 6;
    for (int i = 0; i < 6; ++i)
        a.names[size_t(i)] = kAnal + " Банка АД";
    // The quantities add up to 9999999.99, and the last two amounts, a third of 999999999.99 each,
    // add up to that figure over the three lines. The fifth value follows from the quantity, the
    // rate and the unit of 1000: 9999999.97 * 1.95583 / 1000 * 5 is about 97791.50.
    for (double q : {9999999.99 - 0.02, 0.01, 0.01})
        a.lines << bal::KursLine{
            "EUR",           "Евро", 1000, q, q * 1.95583 / 1000 * 5, 1.95583, 999999999.99 / 3,
            999999999.99 / 3};
    auto rep = std::make_unique<bal::TRepKursRForm>(QList<bal::KursAccount>{a},
                                                    bal::KursSheet::Bank, kDate, 2, 2);
    rep->SysName = "Фирма ООД";
    return {nullptr, std::move(rep)};
}

// Two lines are printed, the first a debit and the second a credit.
Built DocumentPrint()
{
    auto rep = std::make_unique<entry::TRptEDocForm>();
    rep->labels.Set(
        entry::HeadingOf("ФАКТУРА", kDocNumb, kDate, kDate, "ПРОДАЖБИ", "9999999", kLongName));
    QList<QVariantList> lines;
    for (int k = 1; k <= 2; ++k) {
        // A row is 23 values by position: three here, six analytics, six of mixed kinds and eight
        // amounts. A value put in the middle moves those after it to other columns.
        QVariantList row{k, k == 1 ? "Дт" : "Кт", kAccount};
        for (int l = 0; l < 6; ++l)
            row << kAnal;
        row << kAmount << kAnal << kLongName << "килограм" << 999999.999 << "EUR";
        for (int i = 0; i < 8; ++i)
            row << 9999999.99;
        lines << row;
    }
    auto rows = Rows(lines);
    rep->SetModel(rows.get());
    return {rows, std::move(rep)};
}

// Two items share one document: the first has the flag false and an empty line, the second has the
// flag true and the posting line. Both forms of item are thus printed in one run.
Built BatchPrint()
{
    auto rep = std::make_unique<documents::TRepDocAForm>();
    documents::BatchDoc d;
    d.Status = documents::StNew;
    d.OldMesec = 12;
    d.NewMesec = 12;
    d.DocType = "ФАКТУРА";
    d.DocNumb = kDocNumb;
    d.DocDate = d.AccDate = QDate(2024, 12, 31);
    d.DocArc = "ПРОДАЖБИ";
    d.DocArcN = "9999999";
    d.DocText = kLongName;
    d.DocSuma = kAmount;
    documents::BatchLine l;
    l.Statia = 999;
    l.Dt = "Дт";
    l.Smetka = kAccount;
    for (int i = 0; i < 6; ++i)
        l.AnalName[size_t(i)] = kAnal + " Доставчик";
    l.Suma = kAmount;
    rep->Fill({documents::DocAItem{false, d, {}}, documents::DocAItem{true, d, l}});
    return {nullptr, std::move(rep)};
}

// An item of stock with its document lines, as the movement views give them.
stock::LayoutInput StockMovement(bool currency, double amount = 9999999.99)
{
    // One number serves as the code in the specification and as the report's number, so the two
    // cannot differ.
    const int code = 6;
    using stock::Dec;
    stock::LayoutInput in;
    in.spec.code = code;
    in.spec.title = "ДЕТАЙЛНИ ОБОРОТИ НА МАТЕРИАЛНИТЕ ЗАПАСИ";
    in.spec.period = "ЗА ПЕРИОДА ОТ 01.01.2024 ДО 31.12.2024 ГОД.";
    in.spec.kindLabel = currency ? "ВАЛУТИ" : "МАТЕРИАЛИ";
    in.spec.sortOrder = "3";
    in.spec.documents = true;
    in.reportNo = code;
    in.valView = currency;
    in.company = "Фирма ООД";
    stock::OutRow row;
    row.key = {kAnal, "Материал", QString(), QString(), QString()};
    // All 24 cells get a number first, and the texts are laid over some of them afterwards. Cell 7
    // is the exception among the numbers, a quantity with three decimals.
    for (int i = 0; i < 24; ++i)
        row.cells << stock::OutCell{QString(), Dec::FromDouble(i == 7 ? 999999.999 : amount)};
    row.cells[5].text = "EUR";
    row.cells[6].text = "килограм";
    // The document row starts as a copy, so it inherits the key and the texts of cells 5 and 6.
    // Its cells 7 to 11 then describe the document, which moves the quantity from cell 7 to cell
    // 12.
    stock::OutRow doc = row;
    doc.cells[5].text = "EUR";
    doc.cells[7].text = "ФАКТУРА";
    doc.cells[8].text = kDocNumb;
    doc.cells[9].text = kDate;
    doc.cells[10].text = "ПОКУПКИ";
    doc.cells[11].text = "9999999";
    doc.cells[12].value = Dec::FromDouble(999999.999);
    in.rows = {row};
    // docs runs parallel to rows: one list of documents for each item, here two documents for the
    // single item.
    in.docs = {{doc, doc}};
    return in;
}

// A status other than kReceipt gets the payment form. The same status is also stored in the order,
// so the form and its data agree.
Built CashOrder(int status)
{
    std::unique_ptr<docs::TOrderLayout> rep;
    if (status == docs::kReceipt)
        rep = std::make_unique<docs::TRepPKOForm>();
    else
        rep = std::make_unique<docs::TRepRKOForm>();
    docs::KasaOrder o;
    o.status = status;
    o.number = kDocNumb;
    o.date = QDate(2024, 12, 31);
    o.person = "Иван Петров Иванов";
    o.address = "ул. Първа 1, София";
    o.cardNumb = "9999999999";
    o.cardDate = QDate(2024, 12, 31);
    o.firma = "Фирма ООД";
    o.povod = "Внос на пари";
    o.suma = kAmount;
    rep->Fill(o, "Фирма ООД", "9999999999999");
    return {nullptr, std::move(rep)};
}

// The two account numbers of a row differ in the last digit alone, so they are equally wide but
// can be told apart on paper.
Built BankAccounts()
{
    QList<bal::RazcBankRow> rows;
    for (double a : {kAmount - 0.02, 0.01, 0.01})
        rows << bal::RazcBankRow{kVatNumber, "9999999999999", "Доставчик ООД",
                                 "Банка АД", "BNBGBGSDXXX",   "BG80BNBG96611020345678",
                                 "Банка АД", "BNBGBGSDXXX",   "BG80BNBG96611020345679",
                                 a};
    auto rep = std::make_unique<bal::TRepRazcDForm>(rows, 2);
    rep->SysName = "Фирма ООД";
    return {nullptr, std::move(rep)};
}

// The amounts add up to kAmount over the three lines, so the total is as wide as the largest
// figure.
Built DocumentCorrespondences()
{
    auto rep = std::make_unique<entry::TRepEContForm>();
    rep->labels.Set(
        entry::HeadingOf("ФАКТУРА", kDocNumb, kDate, kDate, "ПРОДАЖБИ", "9999999", "Продажба"));
    QList<QVariantList> lines;
    for (double a : {kAmount - 0.02, 0.01, 0.01})
        lines << QVariantList{kAccount, "Доставчици", kAccount, "Каса в лева", a};
    auto rows = Rows(lines);
    rep->SetModel(rows.get());
    return {rows, std::move(rep)};
}

const std::vector<LayoutCase> &Layouts()
{
    // The list is made on the first call and kept, so both tests walk the same cases. A case holds
    // a function and not a report, and a call of make builds a new one.
    static const std::vector<LayoutCase> all = [] {
        // A closing true sets bothOrientations, which makes the fit test ask for landscape too.
        // The lambdas that leave their orientation unnamed build the same report whatever is
        // asked.
        std::vector<LayoutCase> all = {
            {"дневник на покупките", [](Orientation) { return Ledger(vat::Ledger::Purchases); }},
            {"дневник на продажбите", [](Orientation) { return Ledger(vat::Ledger::Sales); }},
            {"разчети с контрагенти", [](Orientation o) { return SettlementsList(false, o); },
             true},
            {"разчети във валута", [](Orientation o) { return SettlementsList(true, o); }, true},
            {"касова книга", [](Orientation) { return CashBook(); }},
            {"аналитични кореспонденции", [](Orientation) { return References(); }},
            {"VIES декларация", [](Orientation) { return Vies(); }},
            {"оборотна ведомост по месеци", [](Orientation) { return TurnoverByMonths(); }},
            {"журнал на сметка", [](Orientation) { return AccountJournal(); }},
            {"работна партида от документи", [](Orientation) { return BatchPrint(); }},
            {"хронологична ведомост за документ", [](Orientation) { return DocumentPrint(); }},
            {"детайлни обороти на материали",
             [](Orientation) {
                 return Built{nullptr, std::make_unique<stock::TRepMat6Form>(StockMovement(false))};
             }},
            {"детайлни обороти в стойност",
             [](Orientation) {
                 return Built{nullptr,
                              std::make_unique<stock::TRepMat6VForm>(StockMovement(false))};
             }},
            {"детайлни обороти със себестойност",
             [](Orientation) {
                 // This layout is filled with amounts one digit shorter than the other stock
                 // movements, 999999.99 in place of 9999999.99.
                 return Built{nullptr, std::make_unique<stock::TRepMat6SForm>(
                                           StockMovement(false, 999999.99))};
             }},
            {"детайлни обороти на валути",
             [](Orientation) {
                 return Built{nullptr, std::make_unique<stock::TRepVal6Form>(StockMovement(true))};
             }},
            {"приходен касов ордер", [](Orientation) { return CashOrder(docs::kReceipt); }},
            {"разходен касов ордер", [](Orientation) { return CashOrder(docs::kPayment); }},
            {"банкови сметки на доставчиците", [](Orientation) { return BankAccounts(); }},
            {"кореспонденции в документа", [](Orientation) { return DocumentCorrespondences(); }},
            {"валутни разлики", [](Orientation) { return Revaluation(); }},
            {"контрагенти", [](Orientation) { return Register<reg::TRepKontrForm>(kContractor); }},
            {"материали", [](Orientation) { return Register<reg::TRepMatForm>(kMaterial); }},
            {"валути", [](Orientation) { return Register<reg::TRepValForm>(kCurrency); }},
            {"курсове на валутите",
             [](Orientation) { return Register<reg::TRepVKursForm>(kRate); }},
        };
        // The braces deduce one type for more, so a new group of layouts needs a function with the
        // same signature as these. The cases are moved out of the returned lists and not copied.
        for (auto more : {StatementLayouts, AccountLayouts, StockLayouts, BalanceLayouts,
                          DocumentLayouts, VatLayouts, RegisterLayouts})
            for (LayoutCase &c : more())
                all.push_back(std::move(c));
        return all;
    }();
    return all;
}

// A menu as the program draws it: its font and its rendered items.
struct ScreenFonts
{
    // Equal QFont values do not prove equal drawing, since a font can keep its description while
    // its engine draws something else. That is why a rendered menu is kept beside the two fonts.
    QFont app, menuFont;
    QImage menu;
    static ScreenFonts Now()
    {
        QMenu m;
        m.addAction(QStringLiteral("Справки по сметки"));
        m.addAction(QStringLiteral("Дневници по ДДС"));
        // The menu is never shown, so it is given its size by hand before it is grabbed.
        m.resize(m.sizeHint());
        return {QApplication::font(), QApplication::font("QMenu"), m.grab().toImage()};
    }
    bool operator==(const ScreenFonts &o) const
    {
        // The images are compared pixel by pixel, which is sound because both are drawn in the
        // same process from the same items.
        return app == o.app && menuFont == o.menuFont && menu == o.menu;
    }
};

// Opens the layout's preview, lets it draw its pages and closes it.
void PreviewAndClose(report::Report &rep)
{
    // Preview() holds the caller until its dialog closes, so what is done to the dialog has to be
    // queued beforehand. The timer fires once the dialog's event loop runs. If there is no modal
    // window, the ASSERT leaves the lambda with shown still false, and the check at the end fails
    // as well.
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        QWidget *w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        // Grabbing the view makes it paint its pages even if the screen has not yet done so;
        // without it the dialog could close before a page font was used.
        if (auto *view = w->findChild<QPrintPreviewWidget *>())
            view->grab();
        shown = true;
        // Rejecting the dialog is what lets Preview() return; the cast relies on the modal window
        // being a QDialog.
        static_cast<QDialog *>(w)->reject();
    });
    rep.Preview();
    EXPECT_TRUE(shown);
}

TEST(Layouts, EveryCaptionAndValueFitsItsBoxInEveryOrientation)
{
    const KeepParams keep;
    for (const LayoutCase &c : Layouts()) {
        for (Orientation o : {Orientation::Portrait, Orientation::Landscape}) {
            if (o == Orientation::Landscape && !c.bothOrientations)
                continue;
            SCOPED_TRACE(std::string(c.name) + (o == Orientation::Landscape ? " (пейзаж)" : ""));
            Built b = c.make(o);
            // A report without pages would have no clashes and would pass unseen, so it stops the
            // test here. A clash is only an EXPECT, so the remaining layouts are still checked.
            ASSERT_GT(b.rep->PageCount(), 0);
            const auto clashes = test::AllClashes(*b.rep);
            EXPECT_TRUE(clashes.empty()) << test::Describe(clashes);
        }
    }
}

TEST(Layouts, APreviewLeavesTheProgramsFontsAsTheyWere)
{
    const KeepParams keep;
    // Taken once, before the first preview. Fonts spoilt by one layout stay spoilt for those after
    // it, so the first name in the failures is the one to look at.
    const ScreenFonts before = ScreenFonts::Now();
    for (const LayoutCase &c : Layouts()) {
        SCOPED_TRACE(c.name);
        Built b = c.make(Orientation::Portrait);
        PreviewAndClose(*b.rep);
        EXPECT_TRUE(ScreenFonts::Now() == before) << "the menus draw otherwise after the preview";
    }
}

} // namespace
