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

// The columns of the line prints: balances (currency or stock), turnovers (line layouts
// or grouped layouts, which caption them in capitals).
QList<LineColumn> LineColumns(const TOpeningPrintData &d, bool grouped)
{
    const int q = d.quantDec, v = d.totalDec;
    if (d.Saldo())
        return {{0, 78, "КОД", LCode, -1},
                {80, 250, "НАИМЕНОВАНИЕ", LName, -1},
                {332, 58, "МЯРКА", LMe, -1},
                {392, 100, "КОЛИЧЕСТВО", LQuant, q},
                {494, 110, d.Currency() ? "ВАЛ. КУРС" : "ЕДИН. ЦЕНА", LRate, d.Currency() ? 6 : d.cenaDec},
                {606, 112, "СТОЙНОСТ", LValue, v}};
    if (grouped)
        return {{0, 68, "КОД", LCode, -1},
                {70, 200, "НАИМЕНОВАНИЕ", LName, -1},
                {272, 60, "МЕРНА ЕД.", LMe, -1},
                {334, 92, "ДЕБИТ КОЛИЧ-ВО", LDtQ, q},
                {428, 94, "ДЕБИТ СТОЙНОСТ", LDtS, v},
                {524, 92, "КРЕДИТ КОЛИЧ-ВО", LKtQ, q},
                {618, 100, "КРЕДИТ СТОЙНОСТ", LKtS, v}};
    return {{0, 68, "Код", LCode, -1},
            {70, 200, "Наименование", LName, -1},
            {272, 60, "Мерна единица", LMe, -1},
            {334, 92, "Дебит колич-во", LDtQ, q},
            {428, 94, "Дебит стойност", LDtS, v},
            {524, 92, "Кредит колич-во", LKtQ, q},
            {618, 100, "Кредит стойност", LKtS, v}};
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

// A zero quantity, rate or value prints nothing.
void LineCells(Band &b, const QList<LineColumn> &cols)
{
    for (const LineColumn &c : cols) {
        if (c.decimals < 0)
            b.Field({c.x, 0, c.w, L}, c.column);
        else
            b.Number({c.x, 0, c.w, L}, c.column, BlankZeroMask(c.decimals));
    }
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
    Band &ch = AddBand(BandKind::ColumnHeader, 20);
    ch.Label({0, 0, 80, 18}, QStringLiteral("СМЕТКА"), Bold());
    ch.Label({84, 0, 370, 18}, QStringLiteral("НАИМЕНОВАНИЕ НА СМЕТКАТА"), Bold());
    ch.Label({458, 0, 128, 18}, saldo ? QStringLiteral("ДТ САЛДО") : QStringLiteral("ДТ ОБОРОТ"),
             Bold().Right());
    ch.Label({590, 0, 128, 18}, saldo ? QStringLiteral("КТ САЛДО") : QStringLiteral("КТ ОБОРОТ"),
             Bold().Right());
    ch.HLine(19, 0, BandWidth());
    Band &det = AddBand(BandKind::Detail, L);
    det.Field({0, 0, 80, L}, 0);
    det.Field({84, 0, 370, L}, 1);
    det.Number({458, 0, 128, L}, 2, FixedMask(2));
    det.Number({590, 0, 128, L}, 3, FixedMask(2));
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
    s.HLine(1, 0, BandWidth());
    s.Label({0, 3, 454, 18}, QStringLiteral("ОБЩО ЗА МЕСЕЦА"), Bold());
    s.Label({458, 3, 128, 18}, AmountText(dt, 2, 16, true), Bold().Right());
    s.Label({590, 3, 128, 18}, AmountText(kt, 2, 16, true), Bold().Right());
    SetModel(&mModel);
}

// ---- Analytic rows -------------------------------------------------------------------------

TAnalRowsLayout::TAnalRowsLayout(const TOpeningPrintData &d)
{
    const bool saldo = d.Saldo();
    Band &ph = AddHead(saldo ? QStringLiteral(" Аналичини салда по сметка")
                             : QStringLiteral("АНАЛИТИЧНИ ОБОРОТИ ПО СМЕТКА "));
    ph.Label({0, HeadHeight(), 460, 18}, QStringLiteral("Сметка: ") + d.smetText);
    ph.Label({470, HeadHeight(), 248, 18}, QStringLiteral("Месец: ") + d.month, Style().Right());
    ph.height = HeadHeight() + 22;

    // Levels two to a line; a line whose first level has no text (the third, the fifth) is
    // left out of the captions and of the rows.
    Band &ch = AddBand(BandKind::ColumnHeader, 3 * L + 2);
    Band &det = AddBand(BandKind::Detail, 3 * L);
    for (int l = 0; l < 6; ++l) {
        const QRectF at((l % 2) * 230, (l / 2) * L, 228, L);
        ch.Label(at, d.levelNames[l], Bold());
        det.Field(at, l);
    }
    const int levels = d.analLevels;
    ch.Collapse(L, L, [levels](const Row &) { return levels < 3; });
    ch.Collapse(2 * L, L, [levels](const Row &) { return levels < 5; });
    det.Collapse(L, L, [](const Row &r) { return r.Text(2).isEmpty(); });
    det.Collapse(2 * L, L, [](const Row &r) { return r.Text(4).isEmpty(); });
    if (saldo) {
        ch.Label({500, 0, 218, L}, QStringLiteral("СТОЙНОСТ"), Bold().Right());
        det.Field({500, 0, 218, L}, CWSuma, Style().Right());
    } else {
        ch.Label({470, 0, 120, L}, QStringLiteral("ДТ ОБОРОТ"), Bold().Right());
        ch.Label({598, 0, 120, L}, QStringLiteral("КТ ОБОРОТ"), Bold().Right());
        det.Number({470, 0, 120, L}, CDt, FixedMask(d.totalDec));
        det.Number({598, 0, 120, L}, CKt, FixedMask(d.totalDec));
        Band &s = AddBand(BandKind::Summary, 22);
        s.HLine(1, 0, BandWidth());
        s.Label({0, 3, 460, 18}, QStringLiteral("ОБЩО ЗА СМЕТКАТА:"), Bold());
        s.Label({470, 3, 120, 18}, AmountText(SumRows(d.rows, &OpenRow::dtSuma, d.totalDec), d.totalDec),
                Bold().Right());
        s.Label({598, 3, 120, 18}, AmountText(SumRows(d.rows, &OpenRow::ktSuma, d.totalDec), d.totalDec),
                Bold().Right());
    }
    ch.HLine(3 * L + 1, 0, BandWidth());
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
    const OpenRow empty;
    const OpenRow &row = d.current >= 0 ? d.rows[d.current] : empty;
    qreal y = HeadHeight();
    ph.Label({0, y, 400, L}, QStringLiteral("Сметка: ") + d.smetText);
    ph.Label({410, y, 200, L}, QStringLiteral("Месец: ") + d.month);
    if (saldo)
        ph.Label({618, y, 100, L}, row.vid, Style().Right());
    y += L;
    // The row's level names, two to a line; beyond the account's levels nothing.
    for (int l = 0; l < 6; ++l)
        ph.Label({(l % 2) * 360.0, y + (l / 2) * L, 358, L}, l < d.analLevels ? row.names[l] : QString());
    const bool third = d.analLevels >= 3 && !row.names[2].isEmpty();
    const bool fifth = d.analLevels >= 5 && !row.names[4].isEmpty();
    ph.Collapse(y + L, L, [third](const Row &) { return !third; });
    ph.Collapse(y + 2 * L, L, [fifth](const Row &) { return !fifth; });
    ph.height = y + 3 * L + 4;

    const QList<LineColumn> cols = LineColumns(d, false);
    LineCaptions(AddBand(BandKind::ColumnHeader, 2 * L + 4), cols, BandWidth());
    LineCells(AddBand(BandKind::Detail, L), cols);
    FillLines(mModel, row.lines);
    if (saldo) {
        double total = 0;
        for (const OpenLine &l : row.lines)
            total = AddRound(total, l.value, d.totalDec);
        Band &s = AddBand(BandKind::Summary, 22);
        s.HLine(1, 0, BandWidth());
        s.Label({0, 3, 400, 18}, QStringLiteral("ОБЩА СТОЙНОСТ"), Bold());
        s.Label({606, 3, 112, 18}, AmountText(total, d.totalDec), Bold().Right());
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
    ph.Label({0, HeadHeight(), 400, L}, QStringLiteral("Месец: ") + d.month);
    ph.height = HeadHeight() + L + 4;
    if (saldo && !currency && d.quantSet >= 2 && d.quantSet <= 7)
        SetTitle(QStringLiteral("Аналитична начална ведомост - ") +
                 QString::fromUtf8(kKindCaptions[d.quantSet - 2]));

    const QList<LineColumn> cols = LineColumns(d, true);
    LineCaptions(AddBand(BandKind::ColumnHeader, 2 * L + 4), cols, BandWidth());
    // The analytic row: its level names three to a line (the second line only with a fourth
    // level), its side and amount (balances) or its two turnovers.
    Band &master = AddBand(BandKind::Detail, 2 * L + 2);
    for (int l = 0; l < 6; ++l)
        master.Field({(l % 3) * 160.0, 2 + (l / 3) * L, 158, L}, l, Bold());
    master.Collapse(2 + L, L, [](const Row &r) { return r.Text(3).isEmpty(); });
    if (saldo) {
        master.Field({480, 2, 40, L}, CSide, Bold());
        master.Field({522, 2, 196, L}, CWSuma, Bold().Right());
    } else {
        master.Number({428, 2, 94, L}, CDt, FixedMask(d.totalDec), Bold().Right());
        master.Number({618, 2, 100, L}, CKt, FixedMask(d.totalDec), Bold().Right());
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
        s.HLine(1, 0, BandWidth());
        s.Label({0, 3, 400, 18}, currency ? QStringLiteral("ОБЩА СТОЙНОСТ") : QStringLiteral("ОБЩA  СТОЙНОСТ"),
                Bold());
        s.Label({428, 3, 94, 18}, AmountText(SumRows(d.rows, &OpenRow::dtSuma, d.totalDec), d.totalDec),
                Bold().Right());
        s.Label({618, 3, 100, 18}, AmountText(SumRows(d.rows, &OpenRow::ktSuma, d.totalDec), d.totalDec),
                Bold().Right());
    }
    SetModel(&mModel);
}

} // namespace mirt::bal
