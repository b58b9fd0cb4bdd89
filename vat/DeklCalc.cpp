#include "DeklCalc.h"

#include "Prompt.h"

namespace mirt::vat {

namespace {

const Money kOne = Money::Units(1);

QString DateText(const QDate &d) { return d.isValid() ? d.toString("dd.MM.yyyy") : QString(); }

// Classifies and adds one amount; false when the processing has to stop.
enum class Step { Added, Skipped, Stop };
Step AddOne(DeklJournalTotals *out, const DeklOperLookup &oper, int code, Money base, Money vat,
            const DeklJournalRow &row)
{
    int pos = 0;
    if (!oper(code, &pos)) {
        prompt().message(PromptIcon::Error, {},
                         QStringLiteral("Недефинирана ДДС операция: ") + QString::number(code) +
                             "\n" + QStringLiteral("             Тип документ: ") + row.docType +
                             "\n" + QStringLiteral("                    Номер: ") + row.docNumb +
                             "\n" + QStringLiteral("                     Дата: ") +
                             DateText(row.docDate) + "\n" +
                             QStringLiteral("Обработката се прекъсва."));
        return Step::Stop;
    }
    const int cell = DeklCellFor(code, pos);
    if (cell < 0) {
        prompt().message(PromptIcon::Warning, {},
                         QStringLiteral("Недефинирана позиция в дневмика по ДДС:") +
                             QString::number(pos) + "\n" + QStringLiteral("за ДДС операция: ") +
                             QString::number(code) + "\n" +
                             QStringLiteral("   Тип документ: ") + row.docType + "\n" +
                             QStringLiteral("          Номер: ") + row.docNumb + "\n" +
                             QStringLiteral("           Дата: ") + DateText(row.docDate) + "\n" +
                             QStringLiteral("Документът се пропуска."));
        return Step::Skipped;
    }
    if (cell > 0) {
        DeklAccumulate(out->cells, cell, base, vat);
        if (cell == 43)
            out->journal43 += vat;
    }
    return Step::Added;
}

void Count(DeklJournalTotals *out, int code)
{
    if (IsPurchaseOper(code))
        ++out->pokDocs;
    else
        ++out->prodDocs;
}

} // namespace

Money DeklCells::Sum(int from, int to) const
{
    Money s;
    for (int c = from; c <= to; ++c)
        s += v[size_t(c)];
    return s;
}

const QList<int> &DeklCellNumbers()
{
    static const QList<int> cells = {1,  11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                                     30, 31, 32, 33, 41, 42, 43, 40, 50, 60, 70, 71, 80, 81, 82};
    return cells;
}

bool IsPurchaseOper(int oper) { return (oper >= 100 && oper <= 199) || (oper >= 300 && oper <= 399); }

int DeklCellFor(int oper, int dnevPos)
{
    if (IsPurchaseOper(oper)) {
        switch (dnevPos) {
        case 9: return 30;
        case 10: return 31;
        case 12: return 32;
        case 14: return 43;
        case 15: return 0;
        default: return -1;
        }
    }
    switch (dnevPos) {
    case 11: return 11;
    case 13: return 12;
    case 14: return 12;
    case 16: return 23;
    case 17: return 13;
    case 19: return 14;
    case 20: return 15;
    case 21: return 16;
    case 22: return 17;
    case 23: return 18;
    case 24: return 19;
    case 25: return 0;
    default: return -1;
    }
}

void DeklAccumulate(DeklCells &cells, int cell, Money base, Money vat)
{
    cells[cell] += (cell == 23 || cell == 43) ? vat : base;
    switch (cell) {
    case 11: cells[21] += vat; break;
    case 12: cells[22] += vat; break;
    case 13: cells[24] += vat; break;
    case 31: cells[41] += vat; break;
    case 32: cells[42] += vat; break;
    default: break;
    }
}

bool DeklSumJournal(const QList<DeklJournalRow> &rows, const DeklOperLookup &oper, int decimals,
                    DeklJournalTotals *out)
{
    *out = DeklJournalTotals{};
    for (const DeklJournalRow &row : rows) {
        if (row.sdelka == 0) {
            ++out->prodDocs;
        } else if (row.sdelka == 99) {
            int last = 0;
            for (const DeklDealLine &l : row.lines) {
                last = l.sdelka;
                if (l.sdelka == 0)
                    continue;
                if (AddOne(out, oper, l.sdelka, l.suma.round(decimals), l.dds.round(decimals), row) ==
                    Step::Stop)
                    return false;
            }
            Count(out, last);
        } else {
            Count(out, row.sdelka);
            if (AddOne(out, oper, row.sdelka, row.suma.round(decimals), row.dds.round(decimals),
                       row) == Step::Stop)
                return false;
        }
    }
    return true;
}

Money DeklCoefficient(Money n, Money d)
{
    if (d <= Money() || (n + d).isZero())
        return kOne;
    return Money::DivRound(n, n + d, 2);
}

Money DeklAnnualCorrection(Money s42, Money coefficient)
{
    if (coefficient == kOne)
        return {};
    return Money::MulRound(s42, coefficient, 2);
}

bool DeklOver30(Money taxable, Money zeroRate)
{
    if (taxable.isZero())
        return false;
    return Money::DivRound(Money::MulRound(zeroRate, Money::Units(100), 6), taxable, 2) >
           Money::Units(30);
}

void DeklTotals(DeklCells &c, int decimals)
{
    c[1] = c.Sum(11, 16);
    c[20] = c.Sum(21, 24).round(2);
    c[40] = Money::MulAddRound(c[42], c[33], c[43], 2) + c[41];
    if (c[20] > c[40]) {
        c[50] = (c[20] - c[40]).round(decimals);
        c[60] = Money();
    } else {
        c[50] = Money();
        c[60] = (c[40] - c[20]).round(decimals);
    }
}

void DeklRefundCells(DeklCells &c, bool dds166)
{
    c[80] = Money();
    c[81] = Money();
    c[82] = dds166 && c[60] > Money() ? c[60] : Money();
}

DeklCarry DeklShift(const DeklCarry &prev, const QString &period, int decimals)
{
    DeklCarry s = prev;
    s.ktSuma = prev.ktSuma.round(decimals);
    for (int i = 0; i < 3; ++i)
        s.queue[size_t(i)] = prev.queue[size_t(i + 1)];
    s.queue[3] = DeklSlot{period, {}, {}, {}};
    return s;
}

namespace {

// Everything open counts as refunded: the queue keeps what arose, with nothing open.
void RefundAll(DeklCarry &c)
{
    for (DeklSlot &s : c.queue) {
        s.rest = s.vnos;
        s.ost = Money();
    }
    c.ktData.clear();
    c.ktSuma = Money();
    c.ost70 = Money();
}

// Deducts x from the open amounts, oldest slot first.
void Deduct(DeklCarry &c, Money x, int decimals)
{
    for (DeklSlot &s : c.queue) {
        if (x <= Money())
            break;
        if (s.ost <= Money())
            continue;
        const Money take = Min(x, s.ost);
        s.ost = (s.ost - take).round(decimals);
        s.rest = (s.rest + take).round(decimals);
        x = (x - take).round(decimals);
    }
}

void Arise(DeklCarry &c, Money amount)
{
    DeklSlot &s = c.queue[3];
    s.vnos = amount;
    s.rest = Money();
    s.ost = amount;
}

} // namespace

DeklCarry DeklCarryForward(const DeklCarry &shifted, const QString &period, bool dds166,
                           bool over30, DeklCells &cells, int decimals)
{
    DeklCarry c = shifted;
    for (int k : {70, 71, 80, 81, 82})
        cells[k] = Money();
    const Money c50 = cells[50], c60 = cells[60];
    Money open;
    for (const DeklSlot &s : c.queue)
        open += s.ost;

    if (c60 > Money() && (dds166 || over30)) {
        // Refunded at once (art. 92(3) within 30 days, or art. 92(4)): nothing stays open.
        cells[dds166 ? 82 : 81] = c.ost70 + c60;
        Arise(c, c60);
        RefundAll(c);
    } else if (c.ktSuma > Money() && open > Money()) {
        if (open <= c50) {
            cells[70] = open;
            cells[71] = (c50 - open).round(decimals);
            Deduct(c, open, decimals);
            c.ktData.clear();
            c.ktSuma = Money();
            c.ost70 = Money();
        } else {
            c.ost70 = Max(Money(), (c.ost70 - c50 + c60).round(decimals));
            cells[70] = c50;
            Deduct(c, c50, decimals);
            if (c60 > Money())
                Arise(c, c60);
            c.ktData.clear();
            c.ktSuma = Money();
            for (const DeklSlot &s : c.queue) {
                if (s.ost > Money()) {
                    c.ktData = s.data;
                    c.ktSuma = s.ost;
                    break;
                }
            }
            // A credit not deducted within the two following months is refunded (45 days).
            if (!c.ktData.isEmpty() && DeklMonthsBetween(c.ktData, period) > 2) {
                cells[80] = c.ost70;
                RefundAll(c);
            }
        }
    } else if (c60 > Money()) {
        Arise(c, c60);
        c.ktData = period;
        c.ktSuma = c60;
        c.ost70 = c60;
    } else {
        cells[71] = c50;
        for (DeklSlot &s : c.queue)
            s.ost = Money();
        c.ktData.clear();
        c.ktSuma = Money();
        c.ost70 = Money();
    }
    return c;
}

QString DeklPeriod(int year, int month)
{
    return QString::number(year).rightJustified(4, '0') + QString::number(month).rightJustified(2, '0');
}

QString DeklPrevPeriod(const QString &period)
{
    const int y = period.left(4).toInt(), m = period.mid(4, 2).toInt();
    return m <= 1 ? DeklPeriod(y - 1, 12) : DeklPeriod(y, m - 1);
}

int DeklMonthsBetween(const QString &from, const QString &to)
{
    bool ok1 = false, ok2 = false, ok3 = false, ok4 = false;
    const int y1 = from.left(4).toInt(&ok1), m1 = from.mid(4, 2).toInt(&ok2);
    const int y2 = to.left(4).toInt(&ok3), m2 = to.mid(4, 2).toInt(&ok4);
    if (from.size() != 6 || to.size() != 6 || !ok1 || !ok2 || !ok3 || !ok4)
        return 0;
    return (y2 * 12 + m2) - (y1 * 12 + m1);
}

} // namespace mirt::vat
