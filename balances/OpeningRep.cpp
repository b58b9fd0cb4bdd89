#include "OpeningRep.h"

#include "BalCommon.h"
#include "LookupModel.h"
#include "MirtLibQt.h"

#include <algorithm>

namespace mirt::bal {

using namespace mirt::report;

namespace {

constexpr qreal L = 16; // one printed line

// Capital kind words of the titles and the lower-case ones of the window caption, by QuantSet.
const char *const kKindTitles[] = {"МАТЕРИАЛИТЕ", "ПРОДУКЦИЯТА", "СТОКИТЕ", "АМБАЛАЖА",
                                   "МЛАДИ ЖИВОТНИ", "ЖИВОТНИ ЗА УГОЯВАНЕ"};
const char *const kKindCaptions[] = {"материали", "продукция", "стоки", "амбалаж", "млади животни",
                                     "животни за угояване"};

QString KindTitle(int quantSet)
{
    return quantSet >= 2 && quantSet <= 7 ? QString::fromUtf8(kKindTitles[quantSet - 2]) : QString();
}

void Put(QStandardItemModel &m, int row, int col, const QVariant &v)
{
    auto *item = new QStandardItem;
    item->setData(v, Qt::EditRole);
    m.setItem(row, col, item);
}

// The row's amount as the balance prints show it: "125.00 дт" / "125.00 кт".
QString WSuma(const OpenRow &r)
{
    return AmountText(r.suma, 2, 16, true) +
           (r.vid == QStringLiteral("Dt") ? QStringLiteral(" дт") : QStringLiteral(" кт"));
}

// Analytic-row columns: the six level texts, side, WSuma, Suma, DtSuma, KtSuma.
enum { CSide = 6, CWSuma, CSuma, CDt, CKt, CRowColumns };
// Line columns: code, name, unit, quantity, rate or price, value, the four turnovers.
enum { LCode, LName, LMe, LQuant, LRate, LValue, LDtQ, LDtS, LKtQ, LKtS, LColumns };

void FillRow(QStandardItemModel &m, int i, const OpenRow &r, bool byCode)
{
    for (int l = 0; l < 6; ++l)
        Put(m, i, l, byCode ? r.codes[l] : r.names[l]);
    Put(m, i, CSide, r.vid);
    Put(m, i, CWSuma, WSuma(r));
    Put(m, i, CSuma, r.suma);
    Put(m, i, CDt, r.dtSuma);
    Put(m, i, CKt, r.ktSuma);
}

// The lines ordered by their code (VAL, MAT), as the layouts' queries order them.
void FillLines(QStandardItemModel &m, const QList<OpenLine> &lines)
{
    QList<OpenLine> sorted = lines;
    std::stable_sort(sorted.begin(), sorted.end(), [](const OpenLine &a, const OpenLine &b) {
        return lookup::CompareWin1251(a.code, b.code) < 0;
    });
    m.setColumnCount(LColumns);
    for (int i = 0; i < sorted.size(); ++i) {
        const OpenLine &l = sorted[i];
        const QVariantList v{l.code, l.name, l.me, l.quant, l.rate, l.value,
                             l.dtQuant, l.dtSuma, l.ktQuant, l.ktSuma};
        for (int c = 0; c < v.size(); ++c)
            Put(m, i, c, v[c]);
    }
}

// The analytic rows in the order of their six codes or names.
QList<const OpenRow *> Ordered(const TOpeningPrintData &d)
{
    QList<const OpenRow *> out;
    for (const OpenRow &r : d.rows)
        out << &r;
    std::stable_sort(out.begin(), out.end(), [&](const OpenRow *a, const OpenRow *b) {
        const auto &x = d.byCode ? a->codes : a->names;
        const auto &y = d.byCode ? b->codes : b->names;
        for (int l = 0; l < 6; ++l)
            if (const int c = lookup::CompareWin1251(x[l], y[l]))
                return c < 0;
        return false;
    });
    return out;
}

struct LineColumn
{
    qreal x, w;
    const char *caption;
    int column;
    int decimals; // -1: text
};

// A value of the column's largest size: ten digits of a code, a unit of ten letters, six whole
// digits of a quantity, seven of a price, nine of an amount, a rate of six decimals.
QString Sample(int column, int decimals, bool currency)
{
    auto digits = [decimals](int whole) {
        return QString(whole, QChar('9')) +
               (decimals > 0 ? '.' + QString(decimals, QChar('9')) : QString());
    };
    switch (column) {
    case LCode: return QStringLiteral("9999999999");
    case LMe: return QStringLiteral("куб.метъра");
    case LQuant:
    case LDtQ:
    case LKtQ: return digits(6);
    case LRate: return digits(currency ? 4 : 7);
    default: return digits(9);
    }
}

// The columns of the line prints: balances (currency or stock), turnovers (line layouts
// or grouped layouts, which caption them in capitals). Each column is as wide as its longest
// value (amounts in bold, as their sums print) and its caption's longest word; the name takes
// the rest of the width and wraps.
QList<LineColumn> LineColumns(const TOpeningPrintData &d, bool grouped, qreal width)
{
    const int q = d.quantDec, v = d.totalDec;
    QList<LineColumn> cols;
    if (d.Saldo())
        cols = {{0, 0, "КОД", LCode, -1},
                {0, 0, "НАИМЕНОВАНИЕ", LName, -1},
                {0, 0, "МЯРКА", LMe, -1},
                {0, 0, "КОЛИЧЕСТВО", LQuant, q},
                {0, 0, d.Currency() ? "ВАЛ. КУРС" : "ЕДИН. ЦЕНА", LRate, d.Currency() ? 6 : d.cenaDec},
                {0, 0, "СТОЙНОСТ", LValue, v}};
    else {
        // The grouped layouts caption them in capitals.
        auto cap = [grouped](const char *upper, const char *lower) { return grouped ? upper : lower; };
        cols = {{0, 0, cap("КОД", "Код"), LCode, -1},
                {0, 0, cap("НАИМЕНОВАНИЕ", "Наименование"), LName, -1},
                {0, 0, cap("МЕРНА ЕД.", "Мерна единица"), LMe, -1},
                {0, 0, cap("ДЕБИТ КОЛИЧ-ВО", "Дебит колич-во"), LDtQ, q},
                {0, 0, cap("ДЕБИТ СТОЙНОСТ", "Дебит стойност"), LDtS, v},
                {0, 0, cap("КРЕДИТ КОЛИЧ-ВО", "Кредит колич-во"), LKtQ, q},
                {0, 0, cap("КРЕДИТ СТОЙНОСТ", "Кредит стойност"), LKtS, v}};
    }
    QList<FitColumn> fit;
    for (const LineColumn &c : cols) {
        FitColumn f;
        f.wrapped = {QString::fromUtf8(c.caption)};
        if (c.column == LName) {
            f.share = 1;
        } else {
            const bool amount = c.column == LValue || c.column == LDtS || c.column == LKtS;
            f.values = {Sample(c.column, c.decimals, d.Currency())};
            f.style.Bold(amount);
        }
        fit << f;
    }
    const QList<Placed> at = FitColumns(fit, width, 2);
    for (qsizetype i = 0; i < cols.size(); ++i) {
        cols[i].x = at[i].x;
        cols[i].w = at[i].width;
    }
    return cols;
}

const LineColumn &ColumnOf(const QList<LineColumn> &cols, int column)
{
    for (const LineColumn &c : cols)
        if (c.column == column)
            return c;
    return cols.first();
}

// A value of a band that grows with its wrapped names: its first line level with the others.
Style Top(Style s = {})
{
    s.align = (s.align & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    return s;
}

void LineCaptions(Band &ch, const QList<LineColumn> &cols, qreal width)
{
    for (const LineColumn &c : cols) {
        Style s = Style().Bold().Wrap();
        if (c.decimals >= 0)
            s.Right();
        ch.Label({c.x, 0, c.w, 2 * L}, QString::fromUtf8(c.caption), s);
    }
    ch.HLine(2 * L + 1, 0, width);
}

// A zero quantity, rate or value prints nothing; a long name wraps and the band grows.
void LineCells(Band &b, const QList<LineColumn> &cols)
{
    b.grow = true;
    for (const LineColumn &c : cols) {
        if (c.decimals < 0)
            b.Field({c.x, 0, c.w, L}, c.column, Top().Wrap(c.column == LName));
        else
            b.Number({c.x, 0, c.w, L}, c.column, BlankZeroMask(c.decimals), Top(Style().Right()));
    }
}

// The analytic rows' level texts `perLine` to a line over `width`, each line a detail band of
// its own that grows for a wrapped name; a line whose first level has no text is left out.
void LevelLines(Report &rep, int perLine, qreal width, Style s, Band **first)
{
    const qreal cell = width / perLine;
    for (int line = 0; line * perLine < 6; ++line) {
        Band &b = rep.AddBand(BandKind::Detail, L);
        b.grow = true;
        const int from = line * perLine;
        if (line > 0)
            b.printWhen = [from](const Row &r) { return !r.Text(from).isEmpty(); };
        for (int l = from; l < from + perLine; ++l)
            b.Field({(l - from) * cell, 0, cell - 2, L}, l, Top(s).Wrap());
        if (line == 0)
            *first = &b;
    }
}

// The level names as captions, `perLine` to a line over `width`: each line as high as its
// longest wrapped name; the lines beyond the account's levels are left out. The height taken.
qreal LevelCaptions(Band &ch, const TOpeningPrintData &d, int perLine, qreal width)
{
    const qreal cell = width / perLine;
    const Style s = Top(Bold()).Wrap();
    qreal y = 0;
    for (int from = 0; from < std::max(d.analLevels, 1); from += perLine) {
        qreal h = L;
        for (int l = from; l < from + perLine && l < 6; ++l)
            h = std::max(h, FitHeight(s, d.levelNames[size_t(l)], cell - 2));
        for (int l = from; l < from + perLine && l < 6; ++l)
            ch.Label({(l - from) * cell, y, cell - 2, h}, d.levelNames[size_t(l)], s);
        y += h;
    }
    return y;
}

double SumRows(const QList<OpenRow> &rows, double OpenRow::*field, int dec)
{
    double s = 0;
    for (const OpenRow &r : rows)
        s = AddRound(s, r.*field, dec);
    return s;
}

} // namespace

TOpeningPrintData TOpeningPrintData::From(TOpeningDoc &doc, bool byCode, int current, bool withSheet)
{
    TOpeningPrintData d;
    d.mode = doc.mode();
    d.smetText = doc.SmetText;
    d.month = doc.monthList.value(doc.CurMesec - 1);
    d.analLevels = doc.AnalLevels;
    for (int l = 0; l < 6; ++l)
        d.levelNames[l] = l < doc.AnalLevels ? doc.levels[l].name : QString();
    d.quantSet = doc.QuantSet;
    d.totalDec = doc.params.totalDec;
    d.quantDec = doc.QuantDec;
    d.cenaDec = doc.params.cenaDec;
    d.byCode = byCode;
    d.rows = doc.rows;
    d.current = current >= 0 && current < doc.rows.size() ? current : -1;
    d.sheetTitle = doc.MonthSheetTitle();
    if (withSheet)
        d.sheet = doc.MonthSheet();
    return d;
}

std::unique_ptr<TBalLayout> OpeningLayout(const TOpeningPrintData &d, OpeningPrint what)
{
    const bool saldo = d.Saldo(), currency = d.Currency();
    switch (what) {
    case OpeningPrint::MonthSheet:
        if (saldo)
            return std::make_unique<TRepAnalSForm>(d);
        return std::make_unique<TRepAnalOForm>(d);
    case OpeningPrint::AnalRows:
        if (saldo)
            return std::make_unique<TRepAnSalForm>(d);
        return std::make_unique<TRepAnOboForm>(d);
    case OpeningPrint::Lines:
        if (saldo)
            return currency ? std::unique_ptr<TBalLayout>(std::make_unique<TRepSValForm>(d))
                            : std::make_unique<TRepSMatForm>(d);
        return currency ? std::unique_ptr<TBalLayout>(std::make_unique<TRepOValForm>(d))
                        : std::make_unique<TRepOMatForm>(d);
    case OpeningPrint::Grouped:
        break;
    }
    if (saldo)
        return currency ? std::unique_ptr<TBalLayout>(std::make_unique<TRepSalVForm>(d))
                        : std::make_unique<TRepSalMForm>(d);
    return currency ? std::unique_ptr<TBalLayout>(std::make_unique<TRepOboVForm>(d))
                    : std::make_unique<TRepOboMForm>(d);
}

// ---- Month sheet ---------------------------------------------------------------------------

TMonthSheetLayout::TMonthSheetLayout(const TOpeningPrintData &d)
{
    const bool saldo = d.Saldo();
    AddHead(d.sheetTitle).height = HeadHeight() + 4;
    const qreal w = BandWidth();
    // The amounts as wide as nine digits in bold (their sums); the account's name the rest.
    const QString dtCap = saldo ? QStringLiteral("ДТ САЛДО") : QStringLiteral("ДТ ОБОРОТ");
    const QString ktCap = saldo ? QStringLiteral("КТ САЛДО") : QStringLiteral("КТ ОБОРОТ");
    const qreal amountW = FitWidth(Bold(), {QStringLiteral("999999999.99"), dtCap, ktCap});
    const qreal ktX = w - amountW, dtX = ktX - 4 - amountW, nameW = dtX - 4 - 84;
    Band &ch = AddBand(BandKind::ColumnHeader, 20);
    ch.Label({0, 0, 80, 18}, QStringLiteral("СМЕТКА"), Bold());
    ch.Label({84, 0, nameW, 18}, QStringLiteral("НАИМЕНОВАНИЕ НА СМЕТКАТА"), Bold());
    ch.Label({dtX, 0, amountW, 18}, dtCap, Bold().Right());
    ch.Label({ktX, 0, amountW, 18}, ktCap, Bold().Right());
    ch.HLine(19, 0, w);
    Band &det = AddBand(BandKind::Detail, L);
    det.grow = true; // a long name wraps
    det.Field({0, 0, 80, L}, 0, Top());
    det.Field({84, 0, nameW, L}, 1, Top().Wrap());
    det.Number({dtX, 0, amountW, L}, 2, FixedMask(2), Top(Style().Right()));
    det.Number({ktX, 0, amountW, L}, 3, FixedMask(2), Top(Style().Right()));
    // Accounts with sub-accounts print without values and are not summed.
    double dt = 0, kt = 0;
    for (int i = 0; i < d.sheet.size(); ++i) {
        const TOpeningDoc::SheetRow &r = d.sheet[i];
        Put(mModel, i, 0, r.smetka);
        Put(mModel, i, 1, r.name);
        if (r.values) {
            Put(mModel, i, 2, r.dt);
            Put(mModel, i, 3, r.kt);
            dt = AddRound(dt, r.dt, 2);
            kt = AddRound(kt, r.kt, 2);
        }
    }
    mModel.setColumnCount(4);
    Band &s = AddBand(BandKind::Summary, 22);
    s.HLine(1, 0, w);
    s.Label({0, 3, dtX - 4, 18}, QStringLiteral("ОБЩО ЗА МЕСЕЦА"), Bold());
    s.Label({dtX, 3, amountW, 18}, AmountText(dt, 2, 16, true), Bold().Right());
    s.Label({ktX, 3, amountW, 18}, AmountText(kt, 2, 16, true), Bold().Right());
    SetModel(&mModel);
}

// ---- Analytic rows -------------------------------------------------------------------------

TAnalRowsLayout::TAnalRowsLayout(const TOpeningPrintData &d)
{
    const bool saldo = d.Saldo();
    Band &ph = AddHead(saldo ? QStringLiteral(" Аналичини салда по сметка")
                             : QStringLiteral("АНАЛИТИЧНИ ОБОРОТИ ПО СМЕТКА "));
    const qreal w = BandWidth();
    // The month as wide as it prints: the account's code and name of 70 characters take the rest.
    const QString month = QStringLiteral("Месец: ") + d.month;
    const qreal monthW = report::FitWidth(Style(), {month});
    ph.Label({0, HeadHeight(), w - monthW - 6, 18}, QStringLiteral("Сметка: ") + d.smetText);
    ph.Label({w - monthW, HeadHeight(), monthW, 18}, month, Style().Right());
    ph.height = HeadHeight() + 22;

    // Levels two to a line left of the amounts; a line whose first level has no text (the
    // third, the fifth) is left out of the captions and of the rows, a long name wraps.
    // Balances: the amount with its side; turnovers: the two turnovers, as wide as their sums.
    const qreal sumW = saldo ? FitWidth(Style(), {QStringLiteral("999999999.99 дт")})
                             : FitWidth(Bold(), {QStringLiteral("999999999.99"), QStringLiteral("ДТ ОБОРОТ")});
    const qreal ktX = w - sumW, dtX = saldo ? ktX : ktX - 4 - sumW;
    const qreal levelsW = dtX - 6;
    Band &ch = AddBand(BandKind::ColumnHeader, 0);
    const qreal captions = LevelCaptions(ch, d, 2, levelsW);
    Band *first = nullptr;
    LevelLines(*this, 2, levelsW, Style(), &first);
    if (saldo) {
        ch.Label({ktX, 0, sumW, L}, QStringLiteral("СТОЙНОСТ"), Bold().Right());
        first->Field({ktX, 0, sumW, L}, CWSuma, Top(Style().Right()));
    } else {
        ch.Label({dtX, 0, sumW, L}, QStringLiteral("ДТ ОБОРОТ"), Bold().Right());
        ch.Label({ktX, 0, sumW, L}, QStringLiteral("КТ ОБОРОТ"), Bold().Right());
        first->Number({dtX, 0, sumW, L}, CDt, FixedMask(d.totalDec), Top(Style().Right()));
        first->Number({ktX, 0, sumW, L}, CKt, FixedMask(d.totalDec), Top(Style().Right()));
        Band &s = AddBand(BandKind::Summary, 22);
        s.HLine(1, 0, w);
        s.Label({0, 3, dtX - 4, 18}, QStringLiteral("ОБЩО ЗА СМЕТКАТА:"), Bold());
        s.Label({dtX, 3, sumW, 18}, AmountText(SumRows(d.rows, &OpenRow::dtSuma, d.totalDec), d.totalDec),
                Bold().Right());
        s.Label({ktX, 3, sumW, 18}, AmountText(SumRows(d.rows, &OpenRow::ktSuma, d.totalDec), d.totalDec),
                Bold().Right());
    }
    ch.height = captions + 2;
    ch.HLine(captions + 1, 0, w);
    const QList<const OpenRow *> rows = Ordered(d);
    mModel.setColumnCount(CRowColumns);
    for (int i = 0; i < rows.size(); ++i)
        FillRow(mModel, i, *rows[i], d.byCode);
    SetModel(&mModel);
}

// ---- Lines of the current row --------------------------------------------------------------

TLinesLayout::TLinesLayout(const TOpeningPrintData &d)
{
    const bool saldo = d.Saldo(), currency = d.Currency();
    QString title;
    if (saldo)
        title = currency ? QStringLiteral("АНАЛИТИЧНА НАЧАЛНА ВЕДОМОСТ НА ВАЛУТАТА")
                         : QStringLiteral("АНАЛИТИЧНА НАЧАЛНА ВЕДОМОСТ НА ") + KindTitle(d.quantSet);
    else
        title = currency ? QStringLiteral("АНАЛИТИЧНИ ОБОРОТИ НА ВАЛУТАТА")
                         : QStringLiteral("АНАЛИТИЧНИ ОБОРОТИ НА ") + KindTitle(d.quantSet);
    Band &ph = AddHead(title);
    const qreal w = BandWidth();
    const OpenRow empty;
    const OpenRow &row = d.current >= 0 ? d.rows[d.current] : empty;
    qreal y = HeadHeight();
    // The account has the line but for the month (as wide as it prints) and the side.
    const QString month = QStringLiteral("Месец: ") + d.month;
    const qreal monthW = report::FitWidth(Style(), {month});
    ph.Label({0, y, w - 74 - monthW, L}, QStringLiteral("Сметка: ") + d.smetText);
    ph.Label({w - 70 - monthW, y, monthW, L}, month);
    if (saldo)
        ph.Label({w - 66, y, 66, L}, row.vid, Style().Right());
    y += L;
    // The row's level names, two to a line; beyond the account's levels nothing.
    for (int l = 0; l < 6; ++l)
        ph.Label({(l % 2) * 360.0, y + (l / 2) * L, 358, L}, l < d.analLevels ? row.names[l] : QString());
    const bool third = d.analLevels >= 3 && !row.names[2].isEmpty();
    const bool fifth = d.analLevels >= 5 && !row.names[4].isEmpty();
    ph.Collapse(y + L, L, [third](const Row &) { return !third; });
    ph.Collapse(y + 2 * L, L, [fifth](const Row &) { return !fifth; });
    ph.height = y + 3 * L + 4;

    const QList<LineColumn> cols = LineColumns(d, false, w);
    LineCaptions(AddBand(BandKind::ColumnHeader, 2 * L + 4), cols, w);
    LineCells(AddBand(BandKind::Detail, L), cols);
    FillLines(mModel, row.lines);
    if (saldo) {
        double total = 0;
        for (const OpenLine &l : row.lines)
            total = AddRound(total, l.value, d.totalDec);
        const LineColumn &value = ColumnOf(cols, LValue);
        Band &s = AddBand(BandKind::Summary, 22);
        s.HLine(1, 0, w);
        s.Label({0, 3, value.x - 4, 18}, QStringLiteral("ОБЩА СТОЙНОСТ"), Bold());
        s.Label({value.x, 3, value.w, 18}, AmountText(total, d.totalDec), Bold().Right());
    }
    SetModel(&mModel);
}

// ---- Every row with its lines --------------------------------------------------------------

TGroupedLayout::TGroupedLayout(const TOpeningPrintData &d)
{
    const bool saldo = d.Saldo(), currency = d.Currency();
    QString title;
    if (saldo)
        title = QStringLiteral("АНАЛИТИЧНА НАЧАЛНА ВЕДОМОСТ НА СМЕТКА ") + d.smetText;
    else if (currency)
        title = QStringLiteral("АНАЛИТИЧНА ВЕДОМОСТ ПО ОБОРОТИ НА СМЕТКА ") + d.smetText;
    else
        title = QStringLiteral("АНАЛИТИЧНИ ОБОРОТИ НА СМЕТКА") + d.smetText;
    Band &ph = AddHead(title);
    const qreal w = BandWidth();
    ph.Label({0, HeadHeight(), 400, L}, QStringLiteral("Месец: ") + d.month);
    ph.height = HeadHeight() + L + 4;
    if (saldo && !currency && d.quantSet >= 2 && d.quantSet <= 7)
        SetTitle(QStringLiteral("Аналитична начална ведомост - ") +
                 QString::fromUtf8(kKindCaptions[d.quantSet - 2]));

    const QList<LineColumn> cols = LineColumns(d, true, w);
    LineCaptions(AddBand(BandKind::ColumnHeader, 2 * L + 4), cols, w);
    // The analytic row: its level names three to a line (the second line only with a fourth
    // level) left of its side and amount (balances) or of its two turnovers under the lines'
    // values; a long name wraps.
    const LineColumn &dtS = ColumnOf(cols, LDtS), &ktS = ColumnOf(cols, LKtS);
    const qreal wsumaW = FitWidth(Bold(), {QStringLiteral("999999999.99 дт")});
    const qreal sideW = FitWidth(Bold(), {QStringLiteral("Dt")});
    const qreal levelsW = saldo ? w - wsumaW - sideW - 8 : dtS.x - 4;
    AddBand(BandKind::Detail, 2); // the space above each row
    Band *master = nullptr;
    LevelLines(*this, 3, levelsW, Bold(), &master);
    if (saldo) {
        master->Field({w - wsumaW - sideW - 4, 0, sideW, L}, CSide, Top(Bold()));
        master->Field({w - wsumaW, 0, wsumaW, L}, CWSuma, Top(Bold().Right()));
    } else {
        master->Number({dtS.x, 0, dtS.w, L}, CDt, FixedMask(d.totalDec), Top(Bold().Right()));
        master->Number({ktS.x, 0, ktS.w, L}, CKt, FixedMask(d.totalDec), Top(Bold().Right()));
    }
    const QList<const OpenRow *> rows = Ordered(d);
    mModel.setColumnCount(CRowColumns);
    for (int i = 0; i < rows.size(); ++i) {
        FillRow(mModel, i, *rows[i], false);
        auto lines = std::make_unique<QStandardItemModel>();
        FillLines(*lines, rows[i]->lines);
        mLines.push_back(std::move(lines));
    }
    SubDetail &sub = AddSubDetail([this](const Row &m) { return mLines[size_t(m.row)].get(); }, L);
    LineCells(sub.detail, cols);
    if (!saldo) {
        Band &s = AddBand(BandKind::Summary, 22);
        s.HLine(1, 0, w);
        s.Label({0, 3, dtS.x - 4, 18}, currency ? QStringLiteral("ОБЩА СТОЙНОСТ") : QStringLiteral("ОБЩA  СТОЙНОСТ"),
                Bold());
        s.Label({dtS.x, 3, dtS.w, 18}, AmountText(SumRows(d.rows, &OpenRow::dtSuma, d.totalDec), d.totalDec),
                Bold().Right());
        s.Label({ktS.x, 3, ktS.w, 18}, AmountText(SumRows(d.rows, &OpenRow::ktSuma, d.totalDec), d.totalDec),
                Bold().Right());
    }
    SetModel(&mModel);
}

} // namespace mirt::bal
