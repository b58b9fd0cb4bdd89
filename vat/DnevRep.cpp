#include "DnevRep.h"

#include "MirtLibQt.h"
#include "Office.h"
#include "SysPar.h"

#include <algorithm>
#include <cmath>

namespace mirt::vat {

namespace {

const QString kTen0 = QStringLiteral("0000000000");

// Column captions of the print, after the tax authority's form, one stack per column.
QList<QStringList> PrintCaptions(Ledger ledger)
{
    QList<QStringList> c = {{"Клон"}, {"Пор.", "No"}, {"Вид", "док."}, {"Номер на", "документа"},
                            {"Дата на", "документа"}, {"Идентиф.No", "на", "контрагента"},
                            {"Име на", "контрагента"}, {"Вид на", "стоката", "/услугата/"}};
    if (ledger == Ledger::Purchases)
        c << QStringList{"ДО и данък", "без право", "на ДК"} << QStringList{"ДО с право", "на пълен ДК"}
          << QStringList{"ДДС с право", "на пълен ДК"} << QStringList{"ДО с право", "на частичен", "ДК"}
          << QStringList{"ДДС с право", "на частичен", "ДК"} << QStringList{"Годишна", "корекция"}
          << QStringList{"ДО при", "придобиване", "от посредник"};
    else
        c << QStringList{"Общ размер", "на ДО"} << QStringList{"Всичко", "начислен", "ДДС"}
          << QStringList{"ДО 20%"} << QStringList{"ДДС 20%"} << QStringList{"ДО на ВОП"}
          << QStringList{"ДО чл.82", "ал.2-5"} << QStringList{"ДДС ВОП", "и чл.82"}
          << QStringList{"ДДС 20%", "лични", "нужди"} << QStringList{"ДО 7%"} << QStringList{"ДДС 7%"}
          << QStringList{"ДО 0%", "глава III"} << QStringList{"ВОД 0%"}
          << QStringList{"ДО 0%", "чл.140,", "146,173"} << QStringList{"ДО услуги", "чл.21", "ал.2"}
          << QStringList{"ДО 0%", "чл.69 ал.2"} << QStringList{"Освобо-", "дени"}
          << QStringList{"ДО като", "посред-", "ник"};
    return c;
}

int Amounts(Ledger l) { return Layout(l).amounts; }

} // namespace

LedgerRowsModel::LedgerRowsModel(Ledger ledger, QList<LedgerRow> rows, QObject *parent)
    : QAbstractTableModel(parent), mLedger(ledger), mRows(std::move(rows))
{
}

int LedgerRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(mRows.size());
}

int LedgerRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 8 + Amounts(mLedger);
}

QVariant LedgerRowsModel::data(const QModelIndex &index, int role) const
{
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !index.isValid() ||
        index.row() >= mRows.size())
        return {};
    const LedgerRow &r = mRows[index.row()];
    switch (index.column()) {
    case 0: return r.Klon;
    case 1: return r.RedNumb;
    case 2: return r.Vid;
    case 3: return printNumbers ? PrintDocNumb(r.DocNumb) : r.DocNumb;
    case 4: return r.Data;
    case 5: return r.KontrIN;
    case 6: return r.KontrIme;
    case 7: return r.Stoka;
    default: return r.kol.value(index.column() - 8).toDouble();
    }
}

QVariant LedgerRowsModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    // Klon and RedNumb are fields 4 and 3, the rest follow the table from Vid (field 5).
    static const int fields[] = {4, 3, 5, 6, 7, 8, 9, 10};
    return LedgerFieldLabel(mLedger, section < 8 ? fields[section] : section + 3);
}

QList<LedgerRow> CurrentViewCopy(Ledger ledger, const QList<LedgerRow> &gridRows)
{
    QList<LedgerRow> out = gridRows;
    for (LedgerRow &r : out)
        if (ledger == Ledger::Sales && r.KontrIN == kTen0)
            r.KontrIN.clear();
    return out;
}

QString PrintDocNumb(const QString &numb)
{
    return numb.size() <= 10 ? numb : numb.left(10) + ' ' + numb.mid(10);
}

QString PeriodText(const QString &period) { return period.mid(4, 2) + "/" + period.left(4); }

TRepPokForm::TRepPokForm(Ledger ledger)
{
    using namespace report;
    const bool pok = ledger == Ledger::Purchases;
    SetPage(PaperSize::A4, Orientation::Landscape);
    SetTitle(pok ? QStringLiteral("Дневник на покупките") : QStringLiteral("Дневник на продажбите"));
    const qreal bw = BandWidth();
    const QList<QStringList> caps = PrintCaptions(ledger);
    // The sales ledger's seventeen amounts print smaller than its texts to keep to the page.
    const qreal pt = pok ? 6.5 : 5.5, apt = pok ? 6.5 : 5;
    // Text columns as wide as their longest values (a 15-character VAT number, the date, ten
    // digits of the document number) and their captions; the amounts share what is left.
    const QList<qreal> designed = pok ? QList<qreal>{22, 28, 22, 62, 52, 62, 110, 90}
                                      : QList<qreal>{20, 24, 20, 54, 46, 56, 52, 56};
    const QStringList longest = {"9999", "99999", "99", "0000000000", "31/12/2024", "BG9999999999999"};
    QList<FitColumn> cols;
    for (int c = 0; c < designed.size(); ++c) {
        FitColumn f;
        f.min = designed[c];
        f.style = f.captionStyle = Style().Size(pt);
        if (c < longest.size()) {
            f.values = {longest[c]};
            f.captions = caps.value(c);
        }
        cols << f;
    }
    for (int i = 0; i < Amounts(ledger); ++i) {
        FitColumn f;
        f.share = 1;
        cols << f;
    }
    QList<qreal> widths;
    for (const Placed &p : FitColumns(cols, bw))
        widths << p.width;

    auto &ph = AddBand(BandKind::PageHeader, 22);
    ph.Label({0, 0, bw, 20},
             pok ? QStringLiteral("Д Н Е В Н И К   Н А   П О К У П К И Т Е")
                 : QStringLiteral("Д Н Е В Н И К   Н А   П Р О Д А Ж Б И Т Е"),
             Bold().Size(11).Centre());
    ph.Label({bw - 80, 0, 80, 20}, QStringLiteral("Стр. {page}"), Style().Size(8).Right());

    int lines = 1;
    for (const QStringList &c : caps)
        lines = std::max(lines, int(c.size()));
    const qreal capH = 11.0 * lines + 4;
    auto &title = AddBand(BandKind::Title, 36 + capH + 14);
    DanNLbl = &title.Label({0, 0, bw / 2, 16}, QString(), Style().Size(9).Bold());
    PeriodLbl = &title.Label({0, 16, bw / 2, 16}, QString(), Style().Size(9).Bold());
    qreal x = 0;
    for (int c = 0; c < widths.size(); ++c) {
        title.Label({x, 36, widths[c], capH}, caps.value(c).join('\n'),
                    Style().Size(c < 8 ? pt : apt).Centre().Wrap())
            .borders = Border::All;
        // The ledger form's column numbers: Klon and RedNumb are its columns 2 and 1.
        const int number = c == 0 ? 2 : c == 1 ? 1 : c + 1;
        title.Label({x, 36 + capH, widths[c], 14}, QStringLiteral("-%1-").arg(number),
                    Style().Size(pt).Centre())
            .borders = Border::All;
        x += widths[c];
    }

    // The partner's name (50 letters) and the goods (30) wrap; their row grows.
    auto &d = AddBand(BandKind::Detail, 13);
    d.grow = true;
    x = 0;
    for (int c = 0; c < widths.size(); ++c) {
        Element &e = c < 8 ? d.Field({x, 0, widths[c], 13}, c, Style().Size(pt).Wrap(c >= 6))
                           : d.Number({x, 0, widths[c], 13}, c, QStringLiteral("0.00"),
                                      Style().Size(apt).Right());
        e.borders = Border::Left | Border::Right | Border::Bottom;
        x += widths[c];
    }

    auto &sum = AddBand(BandKind::Summary, 70);
    x = 0;
    qreal textW = 0;
    for (int c = 0; c < 8; ++c)
        textW += widths[c];
    sum.Label({0, 0, textW, 14}, QStringLiteral("О Б Щ О"), Bold().Size(pt + 1).Centre()).borders =
        Border::All;
    x = textW;
    for (int c = 8; c < widths.size(); ++c) {
        sum.Sum({x, 0, widths[c], 14}, c, QStringLiteral("0.00"), Style().Size(apt).Bold(pok).Right())
            .borders = Border::All;
        x += widths[c];
    }
    DluzLbl = &sum.Label({40, 30, 120, 16}, QStringLiteral("УПРАВИТЕЛ: "), Style().Size(9));
    UprLbl = &sum.Label({160, 30, 240, 16}, QString(), Style().Size(9));
    sum.Label({420, 30, 120, 16}, QStringLiteral("Подпис:"), Style().Size(9));
    sum.Label({640, 30, 120, 16}, QStringLiteral("Печат"), Style().Size(9));
}

void TRepPokForm::SetLabels(const QString &period)
{
    DanNLbl->text = QStringLiteral("ИН по ЗДДС: ") + mirt::DDSNomer;
    PeriodLbl->text = QStringLiteral("ДАНЪЧЕН ПЕРИОД: ") + PeriodText(period);
    DluzLbl->text = mirt::DDSDluznost;
    UprLbl->text = mirt::SysMol;
}

QList<QStringList> LedgerSheetHeadings(Ledger ledger)
{
    QList<QStringList> h = {{"Поре- ", "ден", "номер"},
                            {"Клон"},
                            {"Вид на", "доку-", "мента"},
                            {"Номер на ", "документа"},
                            {"Дата на  ", "документа"},
                            {ledger == Ledger::Purchases ? "Идентификац.No" : "Идентификац. No",
                             "на контрагента"},
                            {"Име на контрагента"},
                            {"Вид на стоката", "/услугата/"}};
    if (ledger == Ledger::Purchases)
        h << QStringList{"ДО и данък", "на получени", "доставки без", "право на ДК"}
          << QStringList{"ДО и данък", "с право на", "пълен ДК"}
          << QStringList{"ДДС с право", "на пълен ДК"}
          << QStringList{"ДО и данък", "с право на", "частичен ДК"}
          << QStringList{"ДДС с право", "на частичен", "ДК"}
          << QStringList{"Годишна ", "корекция", "по чл.73, ал.8"}
          << QStringList{"ДО при     ", "придобиване", "от посредник"};
    else
        h << QStringList{"Общ размер", "на ДО за", "облагане"}
          << QStringList{"Всичко   ", "начислен", "ДДС"}
          << QStringList{"ДО на      ", "облагаемите", "доставки 20%"}
          << QStringList{"Начислен", "ДДС 20%"}
          << QStringList{"ДО на ВОП", "20%"}
          << QStringList{"ДО на    ", "доставки по", "чл.82, ал.2-5"}
          << QStringList{"Начислен  ", "ДДС за ВОП", "и чл.82"}
          << QStringList{"ДДС 20% ", "за лични", "нужди"}
          << QStringList{"ДО на", "облагаемите", "доставки 7%"}
          << QStringList{"Начислен", "ДДС 7%"}
          << QStringList{"ДО на", "доставки", "по глава III"}
          << QStringList{"ДО на", "ВОД 0%"}
          << QStringList{"ДО на", "доставки", "по чл.140,", "146, 173"}
          << QStringList{"ДО на", "доставки", "на услуги", "чл.21, ал.2"}
          << QStringList{"ДО по", "чл.69,ал2"}
          << QStringList{"Освобод.", "доставки"}
          << QStringList{"До на    ", "доставки", "като", "посредник"};
    return h;
}

int WriteLedgerSheet(Ledger ledger, const QList<LedgerRow> &rows, const QString &period,
                     office::Worksheet &sheet)
{
    const bool pok = ledger == Ledger::Purchases;
    const int n = Amounts(ledger);
    QMap<int, int> longest;
    auto text = [&](int row, int col, const QString &t) {
        sheet.SetText(row, col, t);
        longest[col] = std::max(longest.value(col), int(t.size()));
    };
    auto cell = [](int row, int col) { return office::Range{row, col, row, col}.ToString(); };

    sheet.SetText(1, 9, pok ? QStringLiteral("ДНЕВНИК НА ПОКУПКИТЕ") : QStringLiteral("ДНЕВНИК НА ПРОДАЖБИТЕ"));
    sheet.SetText(2, 1, (pok ? QStringLiteral("ИН ПО ЗДДС: ") : QStringLiteral("ИН по ЗДДС: ")) + mirt::DDSNomer);
    sheet.SetText(3, 1, QStringLiteral("ОТЧЕТЕН ПЕРИОД: ") + PeriodText(period));
    for (const QString &r : {cell(1, 9), cell(2, 1), cell(3, 1)}) {
        sheet.SetBold(r);
        sheet.SetFontSize(r, 10);
    }

    const int headRow = 5;
    const QList<QStringList> heads = LedgerSheetHeadings(ledger);
    int depth = 0;
    for (int c = 0; c < heads.size(); ++c) {
        for (int i = 0; i < heads[c].size(); ++i)
            text(headRow + i, c + 1, heads[c][i]);
        depth = std::max(depth, int(heads[c].size()));
    }
    const int lastCol = 8 + n;
    sheet.SetFontSize(office::Range{headRow, 1, headRow + depth - 1, lastCol}.ToString(), 8);

    int row = headRow + depth;
    QList<double> totals(n, 0.0);
    for (const LedgerRow &r : rows) {
        const QStringList texts = {QString::number(r.RedNumb), QString::number(r.Klon), r.Vid,
                                   r.DocNumb, r.Data, r.KontrIN, r.KontrIme, r.Stoka};
        for (int c = 0; c < texts.size(); ++c)
            text(row, c + 1, texts[c]);
        for (int a = 0; a < n; ++a) {
            const double v = r.kol.value(a).toDouble();
            sheet.SetNumber(row, 9 + a, v, QStringLiteral("0.00"));
            totals[a] += v;
            longest[9 + a] = std::max(longest.value(9 + a), int(QString::number(v, 'f', 2).size()));
        }
        ++row;
    }
    const int totalRow = row;
    text(totalRow, 1, QStringLiteral(" ОБЩО "));
    for (int a = 0; a < n; ++a)
        sheet.SetNumber(totalRow, 9 + a, mirt::RealRound(2, totals[a]), QStringLiteral("0.00"));
    sheet.SetBold(office::Range{totalRow, 1, totalRow, lastCol}.ToString());
    sheet.SetText(totalRow + 2, 9, mirt::DDSDluznost + ": " + mirt::SysMol);
    sheet.SetText(totalRow + 4, 9, QStringLiteral("ПОДПИС: "));
    for (auto it = longest.begin(); it != longest.end(); ++it)
        sheet.SetColumnWidth(it.key(), std::max(4, it.value() + 1));
    return totalRow;
}

} // namespace mirt::vat
