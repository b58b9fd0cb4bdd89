// The layouts' text-fit cases of the stock balances, turnovers and inventory, and of the prints
// of a posting row's quantity lines. Every layout is grouped by account, object and item, so
// that each group's header and footer print too; the names are the longest a register holds.
#include "LayoutCase.h"

#include "QuantPrint.h"
#include "RptMat1.h"
#include "RptMat3.h"
#include "RptMat8.h"
#include "SysPar.h"

namespace mirt::test::layouts {

namespace {

using stock::Dec;

// The longest kind labels: the column heading of the stock layouts and the kind in their titles.
const QString kKindUpper = QStringLiteral("ЖИВОТНИ ЗА УГ.");
const QString kKindShort = QStringLiteral("Животни за уг.");
const QString kUnit = QStringLiteral("килограм");
const QString kPeriod = QStringLiteral("ЗА ПЕРИОДА ОТ 01.01.2024 ДО 31.12.2024 ГОД.");
const double kQuantity = 999999.999; // the largest quantity of a stock column
const double kValue = 9999999.99;    // the largest value of a stock column

using namespace stock::nal;

// Rows of stock on hand or turnover under one account, object and item group: the two rows'
// quantities and values add up to the largest of their columns, and the second row's price is
// the largest too (a hundred units of the largest value).
stock::LayoutInput Balance(int code, bool currency, const QString &title, bool documents = false)
{
    stock::LayoutInput in;
    in.spec.code = code;
    in.spec.title = title;
    in.spec.period = kPeriod;
    in.spec.kindLabel = currency ? QStringLiteral("ВАЛУТА") : kKindUpper;
    in.spec.sortOrder = QStringLiteral("123");
    in.spec.documents = documents;
    in.subtotalMode = 1;
    in.reportNo = code;
    in.valView = currency;
    in.company = QStringLiteral("Фирма ООД");
    in.quantDec = currency ? 2 : 3;
    in.accountName = [](const QString &) { return kLongName; };
    const double quantity = currency ? 999999.99 : kQuantity;
    for (const double share : {0.0, 1.0}) {
        stock::OutRow row;
        row.key = {kAccount, kAnal, kLongName, currency ? QStringLiteral("EURO") : kAnal,
                   kLongName};
        for (int i = 0; i < 24; ++i) {
            const bool q = i == SALQ || i == PRIHQ || i == RAZHQ || i == ENDQ || i == MINZAP ||
                           i == RAZL;
            const double v = q ? (share > 0 ? 100 : quantity - 100) : (share > 0 ? kValue - 0.01 : 0.01);
            row.cells << stock::OutCell{QString(), Dec::FromDouble(v)};
        }
        row.cells[5].text = currency ? QStringLiteral("1000") : kUnit;
        row.cells[LASTDAY].text = kDate;
        if (currency && code == 8) {
            row.cells[MINZAP].value = Dec::FromDouble(99999.999999); // the central bank's rate
            row.cells[FIXING].value = Dec::FromDouble(share > 0 ? kValue - 0.01 : 0.01);
            row.cells[VALRAZL].value = Dec::FromDouble(share > 0 ? -(kValue - 0.01) : -0.01);
        }
        in.rows << row;
        if (documents) {
            stock::OutRow doc = row;
            const QStringList texts = {
                QStringLiteral("МЕМОРИАЛ"), kDocNumb, kDate,   QStringLiteral("ПРОДАЖБИ"),
                QStringLiteral("9999999"),  kAccount, kAccount};
            for (int i = 0; i < 7; ++i)
                doc.cells[6 + i] = {texts[i], Dec()};
            doc.cells[13].value = Dec::FromDouble(share > 0 ? 100 : quantity - 100);
            doc.cells[14].value = Dec::FromDouble(share > 0 ? kValue - 0.01 : 0.01);
            doc.cells[15] = doc.cells[13];
            doc.cells[16] = doc.cells[14];
            in.docs << QList<stock::OutRow>{doc, doc};
        }
    }
    return in;
}

// The company's name the quantity prints head their page with, as it was before the case.
struct Company
{
    QString was = SysName;
    Company() { SysName = QStringLiteral("Фирма ООД"); }
    ~Company() { SysName = was; }
};

// A posting row's stock lines whose values add up to the largest amount; the first line's
// quantity and price are the largest of their columns.
Built StockLines()
{
    auto rep = std::make_unique<entry::TRepEMatForm>();
    rep->SetHeading("ПРИЕМО-ПРЕДАВАТЕЛЕН ПРОТОКОЛ ЗА МАТЕРИАЛИ No " + kDocNumb + " / " + kDate,
                    kAnal + " " + kLongName, kAnal + " " + kLongName, kLongName);
    QList<entry::MatLine> lines;
    for (const double share : {kValue - 0.02, 0.01, 0.01}) {
        entry::MatLine l;
        l.mat = kAnal;
        l.matName = kLongName;
        l.matME = kUnit;
        l.quant = share > 1 ? kQuantity : 0.001;
        l.cena = share > 1 ? 999999.9999 : 0.01;
        l.levaSt = l.discount = l.dds = share;
        lines << l;
    }
    rep->SetLines(lines, 2, 3);
    return {std::make_shared<Company>(), std::move(rep)};
}

// A posting row's currency lines: the first with the largest quantity and value, the second
// with the largest rates and a difference at the central bank's rate as large as the value.
Built CurrencyLines()
{
    auto rep = std::make_unique<entry::TRepEValForm>();
    rep->SetHeading("ПРИЕМО-ПРЕДАВАТЕЛЕН ПРОТОКОЛ ЗА ВАЛУТАТА No " + kDocNumb + "/" + kDate,
                    kAnal + " " + kLongName, kAnal + " " + kLongName, kLongName);
    entry::ValLine big;
    big.val = QStringLiteral("EURO");
    big.valName = kLongName;
    big.valME = 1;
    big.quant = 999999999.99;
    big.kurs = big.bnbKurs = 1;
    big.suma = kAmount - 0.01;
    entry::ValLine rates = big;
    rates.valME = 1000;
    rates.quant = 99999999.99;
    rates.kurs = 9999.999999;
    rates.bnbKurs = 9999.9999;
    rates.suma = 0.01;
    rep->SetLines({big, rates}, 2);
    return {std::make_shared<Company>(), std::move(rep)};
}

} // namespace

std::vector<LayoutCase> StockLayouts()
{
    return {
        {"наличности на материали",
         [](Orientation) {
             return Built{nullptr, std::make_unique<stock::TRepMat1Form>(Balance(
                                       1, false, "СПРАВКА ЗА НАЛИЧНОСТИТЕ ОТ " + kKindUpper))};
         }},
        {"наличности без разход",
         [](Orientation) {
             return Built{nullptr, std::make_unique<stock::TRepMat1Form>(
                                       Balance(4, false, "СПРАВКА ЗА " + kKindUpper + " БЕЗ РАЗХОД"))};
         }},
        {"наличности под минимални запаси",
         [](Orientation) {
             return Built{nullptr,
                          std::make_unique<stock::TRepMat1Form>(Balance(
                              5, false, "СПРАВКА ЗА " + kKindUpper + " ПОД МИНИМАЛНИ ЗАПАСИ"))};
         }},
        {"наличности на валути",
         [](Orientation) {
             return Built{nullptr, std::make_unique<stock::TRepVal1Form>(
                                       Balance(1, true, "СПРАВКА ЗА НАЛИЧНОСТИТЕ ОТ ВАЛУТА"))};
         }},
        {"валути без разход",
         [](Orientation) {
             return Built{nullptr, std::make_unique<stock::TRepVal1Form>(
                                       Balance(4, true, "СПРАВКА ЗА ВАЛУТАТА БЕЗ РАЗХОД"))};
         }},
        {"валути под минимални запаси",
         [](Orientation) {
             return Built{nullptr, std::make_unique<stock::TRepVal1Form>(Balance(
                                       5, true, "СПРАВКА ЗА ВАЛУТАТА ПОД МИНИМАЛНИ ЗАПАСИ"))};
         }},
        {"преоценка на валутата",
         [](Orientation) {
             return Built{nullptr, std::make_unique<stock::TRepVal1Form>(Balance(
                                       8, true, "ПРЕОЦЕНКА НА ВАЛУТАТА ПО ФИКСИНГА НА БНБ"))};
         }},
        {"оборотна ведомост на материали",
         [](Orientation) {
             return Built{nullptr,
                          std::make_unique<stock::TRepMat3Form>(Balance(
                              2, false, "ОБОРОТНА ВЕДОМОСТ НА " + kKindUpper + " (СУМАРНА)"))};
         }},
        {"подробна оборотна ведомост на материали",
         [](Orientation) {
             return Built{nullptr,
                          std::make_unique<stock::TRepMat3Form>(Balance(
                              3, false, "ОБОРОТНА ВЕДОМОСТ НА " + kKindUpper + " (ПОДРОБНА)", true))};
         }},
        {"оборотна ведомост на валути",
         [](Orientation) {
             return Built{nullptr, std::make_unique<stock::TRepVal3Form>(Balance(
                                       2, true, "ОБОРОТНА ВЕДОМОСТ НА ВАЛУТАТА (СУМАРНА)"))};
         }},
        {"подробна оборотна ведомост на валути",
         [](Orientation) {
             return Built{nullptr, std::make_unique<stock::TRepVal3Form>(Balance(
                                       3, true, "ОБОРОТНА ВЕДОМОСТ НА ВАЛУТАТА (ПОДРОБНА)", true))};
         }},
        {"инвентаризационен опис",
         [](Orientation) {
             stock::LayoutInput in = Balance(8, false, "ИНВЕНТАРИЗАЦИОНЕН ОПИС");
             in.spec.kindLabel = kKindShort;
             in.spec.period = "КЪМ " + kDate;
             return Built{nullptr, std::make_unique<stock::TRepMat8Form>(in)};
         }},
        {"количества на материали в документ", [](Orientation) { return StockLines(); }},
        {"количества на валути в документ", [](Orientation) { return CurrencyLines(); }},
    };
}

} // namespace mirt::test::layouts
