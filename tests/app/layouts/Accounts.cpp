// The layouts' text-fit cases of the account statements: the turnover sheets, the main book
// and the analytic sheets.
#include "LayoutCase.h"

#include "AnDocOut.h"
#include "AnalOut.h"
#include "ObOut.h"
#include "SprAnal.h"
#include "SprGlavOut.h"

namespace mirt::test::layouts {

namespace {

using namespace accounts;

// An analytic element as the sheets show it: its code and name, cut to the field's 61.
const QString kElement = (kAnal + ' ' + kLongName).left(61);
// The longest titles of the levels: nomenclature names of 40 characters.
const QStringList kLevelTitles = {
    "Контрагенти - доставчици и клиенти в ЕС", "Обекти и места на дейност на фирмата",
    "Договори за доставка на стоки и услуги",  "Служители и работници по трудов договор",
    "Проекти, финансирани от европейски фонд", "Разходни центрове и звена на фирмата",
    "Материални запаси и стоки за продажба"};

// Three rows whose amounts add up to the largest: the total must fit as well.
const QList<double> kParts = {kAmount - 0.02, 0.01, 0.01};
// A balance on the other side of an account that keeps it on one side prints negative.
const QList<double> kNegativeBalances = {-kAmount, 0, kAmount, kAmount, -kAmount, 0};

QList<double> Six(double v)
{
    return QList<double>(6, v);
}

ObDocLine LongestDocument(double amount)
{
    ObDocLine l;
    l.fields = {kDate,
                "ФАКТУРА",
                kLongName,
                kDocNumb,
                kDate,
                "ПРОДАЖБИ",
                "9999999",
                kAccount,
                kAccount,
                QString::number(amount, 'f', 2),
                QString::number(amount, 'f', 2)};
    l.dt = l.kt = amount;
    return l;
}

ObOutput TurnoverOutput(const QString &period)
{
    ObOutput o;
    o.work = NoWork();
    o.period = o.excelPeriod = o.layoutPeriod = period;
    o.smetka = kAccount;
    o.company = QStringLiteral("Фирма ООД");
    o.smetFldsIn = true;
    return o;
}

// Rows of the turnover sheets: a summary row of sub-accounts when asked, three accounts with
// the given documents each, and the total row.
QList<ObAccount> TurnoverRows(bool summary, const QList<ObDocLine> &docs)
{
    auto account = [](const QString &code, const QList<double> &amounts) {
        ObAccount a;
        a.cells = {code, kLongName};
        a.amounts = amounts;
        return a;
    };
    QList<ObAccount> rows;
    if (summary)
        rows << account(kAccount + '*', kNegativeBalances);
    for (double a : kParts) {
        rows << account(kAccount, Six(a));
        rows.last().docs = docs;
    }
    ObAccount total = account(QStringLiteral("ОБЩО"), Six(kAmount));
    total.cells[1].clear();
    total.total = true;
    return rows << total;
}

Built TurnoverByDocuments()
{
    QList<ObDocLine> docs;
    for (double d : kParts)
        docs << LongestDocument(d);
    return {nullptr, ObDocLayout(TurnoverOutput(QStringLiteral(
                                     "периода от 01.01.2024 до 31.12.2024 год.")),
                                 TurnoverRows(false, docs))};
}

// The month-range and the consolidated sheet share the layout and differ in the period.
Built Turnover(const QString &period)
{
    return {nullptr, OborLayout(TurnoverOutput(period), TurnoverRows(true, {}))};
}

Built MainBook()
{
    GlavOutput o;
    o.period = GlavPeriodText(9, 12, 2024);
    o.smetka = kAccount;
    o.company = QStringLiteral("Фирма ООД");
    const Cents big = Cents(kAmount * 100 + 0.5);
    // The row texts as stored: cut to the field's 71 characters.
    auto text = [](const QString &t) { return t.left(71); };
    const QString account = kAccount + ' ' + kLongName;
    o.rows << GlavRow{1, text(account), 0, 0, kAccount}
           << GlavRow{2, QStringLiteral("Салдо в началото на периода"), big, big, kAccount};
    for (double a : kParts) {
        const Cents c = Cents(a * 100 + 0.5);
        o.rows << GlavRow{3, text("Кт " + account), c, 0, kAccount};
    }
    o.rows << GlavRow{3, text("Дт " + account), 0, big, kAccount}
           << GlavRow{4, QStringLiteral("Обороти"), big, big, kAccount}
           << GlavRow{5, QStringLiteral("Салдо в края на периода"), -big, 0, kAccount}
           << GlavRow{6, QStringLiteral("ОБОРОТИ ЗА ПЕРИОДА"), big, big, QString()};
    return {nullptr, GlavLayout(o)};
}

// The sheet rows of `levels` shown levels: detail rows, a subtotal of the first level, the
// total and the balance.
QList<AnalLine> AnalLines(int levels)
{
    QList<AnalLine> lines;
    for (double a : kParts) {
        AnalLine l;
        for (int i = 0; i < MaxLevels; ++i)
            l.anal << (i < levels ? kElement : QString());
        l.amounts = Six(a);
        lines << l;
    }
    if (levels > 1) {
        AnalLine sub;
        for (int i = 0; i < MaxLevels; ++i)
            sub.anal << (i == 0 ? kElement : SubtotalMark());
        sub.amounts = Six(kAmount);
        sub.subtotal = true;
        lines << sub;
    }
    AnalLine total;
    total.anal = QStringList(MaxLevels, QString());
    total.anal[0] = TotalKey();
    total.amounts = Six(kAmount);
    total.total = true;
    AnalLine saldo = total;
    saldo.anal[0] = SaldoKey();
    saldo.total = false;
    saldo.saldo = true;
    saldo.amounts = kNegativeBalances;
    lines << total << saldo;
    return lines;
}

Built AnalyticSheet(int levels, const QString &period)
{
    AnalOutput o;
    o.work = NoWork();
    o.period = period;
    o.smetka = kAccount;
    o.smetName = kLongName;
    o.company = QStringLiteral("Фирма ООД");
    o.levelTitles = kLevelTitles.mid(0, levels);
    return {nullptr, AnalLayout(o, AnalLines(levels))};
}

Built AnalyticSheetByDocuments(int levels)
{
    AnDocOutput o;
    o.work = NoWork();
    o.start = QStringLiteral("01.01.2024");
    o.end = kDate;
    o.smetka = kAccount;
    o.smetName = kLongName;
    o.company = QStringLiteral("Фирма ООД");
    o.levelTitles = kLevelTitles.mid(0, levels);
    o.smetFldsIn = true;
    QList<AnDocBlock> blocks;
    for (double a : kParts) {
        AnDocBlock b;
        for (int i = 0; i < MaxLevels; ++i)
            b.anal << (i < levels ? kElement : QString());
        b.amounts = Six(a);
        for (double d : kParts) {
            const ObDocLine l = LongestDocument(d);
            b.docs << l.fields;
            b.docSums << std::make_pair(d, d);
        }
        blocks << b;
    }
    for (const QString &key : {TotalKey(), SaldoKey()}) {
        AnDocBlock t;
        t.anal = QStringList(MaxLevels, QString());
        t.anal[0] = key;
        t.amounts = key == TotalKey() ? Six(kAmount) : kNegativeBalances;
        t.total = true;
        blocks << t;
    }
    return {nullptr, AnDocLayout(o, blocks)};
}

} // namespace

std::vector<LayoutCase> AccountLayouts()
{
    const QString months = MonthPeriodText(9, 12, 2024);
    const QString dates = QStringLiteral("периода от 01.01.2024 до 31.12.2024 год.");
    return {
        {"оборотна ведомост по документи", [](Orientation) { return TurnoverByDocuments(); }},
        {"оборотна ведомост",
         [](Orientation) { return Turnover(MonthPeriodTexts(9, 12, 2024).print); }},
        {"сборна оборотна ведомост",
         [](Orientation) {
             return Turnover(QStringLiteral("за периода от 01.01.2024 до 31.12.2024 год."));
         }},
        {"главна книга", [](Orientation) { return MainBook(); }},
        {"аналитична ведомост с едно ниво",
         [months](Orientation) { return AnalyticSheet(1, months); }},
        {"аналитична ведомост с две нива",
         [months](Orientation) { return AnalyticSheet(2, months); }},
        {"аналитична ведомост със седем нива",
         [dates](Orientation) { return AnalyticSheet(7, dates); }},
        {"аналитична ведомост по документи с две нива",
         [](Orientation) { return AnalyticSheetByDocuments(2); }},
        {"аналитична ведомост по документи с четири нива",
         [](Orientation) { return AnalyticSheetByDocuments(4); }},
        {"аналитична ведомост по документи със седем нива",
         [](Orientation) { return AnalyticSheetByDocuments(7); }},
    };
}

} // namespace mirt::test::layouts
