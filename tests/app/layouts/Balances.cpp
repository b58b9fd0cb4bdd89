// The layouts' text-fit cases of the opening balances and turnovers: the month's sheet, the
// analytic rows, the currency or stock lines of a row and every row with its lines.
#include "LayoutCase.h"

#include "OpeningRep.h"

namespace mirt::test::layouts {

namespace {

using bal::OpeningMode;
using bal::OpeningPrint;

// An account's name holds 60 letters, a nomenclature's 40.
const QString kAccountName = QStringLiteral("Разчети с доставчици и клиенти по доставки на стоки и услуги");
// kLongName is an inline variable that the header defines earlier in this translation unit, so it
// is already initialized when this constant is cut from it.
const QString kLevelName = kLongName.left(40);

// An analytic row of six levels with three lines; the rows' and the lines' sums are the largest
// amount.
bal::OpenRow LongestRow(double amount, double lineAmount, bool currency)
{
    bal::OpenRow r;
    r.vid = QStringLiteral("Dt");
    for (int l = 0; l < 6; ++l) {
        r.codes[size_t(l)] = kAnal;
        r.names[size_t(l)] = kLongName;
    }
    // The balance and both turnover fields get the same amount because the row isn't told the
    // mode; it serves Saldo and Oborot data alike.
    r.suma = r.dtSuma = r.ktSuma = amount;
    // The first line takes the remainder, so the three add up to lineAmount: 999999999.97 + 0.01 +
    // 0.01 = 999999999.99 for kAmount, and 0.01 three times for 0.03.
    for (double v : {lineAmount - 0.02, 0.01, 0.01}) {
        bal::OpenLine l;
        l.code = currency ? QStringLiteral("EURO") : kAnal;
        l.name = kLongName.left(40);
        l.me = currency ? QStringLiteral("1000") : QStringLiteral("куб.метъра");
        l.quant = l.dtQuant = l.ktQuant = 999999.999;
        // The rate is not tied to the quantity and the value: each field is as wide as its column
        // needs, and the product is not meant to match.
        l.rate = currency ? 1.955830 : 9999999.99;
        l.value = l.dtSuma = l.ktSuma = v;
        r.lines << l;
    }
    return r;
}

// Builds one data set that serves every OpeningPrint choice: the rows with their lines and the
// month's sheet are both filled, whichever of them the layout then prints.
bal::TOpeningPrintData Data(OpeningMode mode, int quantSet, bool byCode = false)
{
    bal::TOpeningPrintData d;
    d.mode = mode;
    d.smetText = kAccount + ' ' + kAccountName;
    d.month = QStringLiteral("септември");
    d.analLevels = 6;
    for (int l = 0; l < 6; ++l)
        d.levelNames[size_t(l)] = kLevelName;
    d.quantSet = quantSet;
    d.totalDec = 2;
    d.quantDec = 3;
    d.cenaDec = 2;
    d.byCode = byCode;
    // Only 1 means currency here; 0 and 7 both give the rows stock lines.
    const bool currency = quantSet == 1;
    // The rows' own amounts add up to 999999999.97 + 0.01 + 0.01 = 999999999.99. The first row's
    // lines reach that amount by themselves, while the lines of each other row come to 0.03.
    d.rows = {LongestRow(kAmount - 0.02, kAmount, currency), LongestRow(0.01, 0.03, currency),
              LongestRow(0.01, 0.03, currency)};
    // The current row is the first one, whose lines have the largest total.
    d.current = 0;
    d.sheetTitle = (mode == OpeningMode::Saldo ? QStringLiteral("НАЧАЛНИ САЛДА ЗА МЕСЕЦ ")
                                               : QStringLiteral("НАЧАЛНИ ОБОРОТИ ЗА МЕСЕЦ ")) +
                   QStringLiteral("СЕПТЕМВРИ");
    for (double a : {kAmount - 0.02, 0.01, 0.01})
        d.sheet << bal::TOpeningDoc::SheetRow{kAccount, kAccountName, a, a, true};
    // The closing row has zero amounts and the flag off, so the sheet's two columns still add up
    // to kAmount.
    d.sheet << bal::TOpeningDoc::SheetRow{kAccount, kAccountName, 0, 0, false};
    return d;
}

LayoutCase Opening(const char *name, OpeningMode mode, int quantSet, OpeningPrint what,
                   bool byCode = false)
{
    // The lambda copies its arguments and builds the data only when the case is run. Built's data
    // stays null, and the orientation is ignored.
    return {name, [=](Orientation) {
                auto rep = bal::OpeningLayout(Data(mode, quantSet, byCode), what);
                rep->SysName = kLongName;
                // A fixed date keeps the printed text the same on every run, with two digits for
                // both day and month.
                rep->PrintDate = QDate(2024, 12, 31);
                return Built{nullptr, std::move(rep)};
            }};
}

} // namespace

std::vector<LayoutCase> BalanceLayouts()
{
    const OpeningMode saldo = OpeningMode::Saldo, obor = OpeningMode::Oborot;
    const int stock = 7; // "ЖИВОТНИ ЗА УГОЯВАНЕ", the longest kind word
    // Must stay 1, the value Data() tests for when it chooses between currency and stock lines.
    const int currency = 1;
    return {
        Opening("начални салда за месеца", saldo, 0, OpeningPrint::MonthSheet),
        Opening("начални обороти за месеца", obor, 0, OpeningPrint::MonthSheet),
        Opening("аналитични салда по сметка", saldo, 0, OpeningPrint::AnalRows),
        Opening("аналитични салда по сметка с кодове", saldo, 0, OpeningPrint::AnalRows, true),
        Opening("аналитични обороти по сметка", obor, 0, OpeningPrint::AnalRows),
        Opening("начални салда на натурите за аналитична сметка", saldo, stock,
                OpeningPrint::Lines),
        Opening("валутни салда за аналитична сметка", saldo, currency, OpeningPrint::Lines),
        Opening("обороти в натура за аналитична сметка", obor, stock, OpeningPrint::Lines),
        Opening("валутни обороти за аналитична сметка", obor, currency, OpeningPrint::Lines),
        Opening("аналитична начална ведомост на материали", saldo, stock, OpeningPrint::Grouped),
        Opening("аналитична начална ведомост на валута", saldo, currency, OpeningPrint::Grouped),
        Opening("аналитични обороти на материали", obor, stock, OpeningPrint::Grouped),
        Opening("аналитична ведомост по обороти на валута", obor, currency,
                OpeningPrint::Grouped),
    };
}

} // namespace mirt::test::layouts
