/*
 * Turns the rows of MAINANAL into a DOS text report, an Excel sheet and a printed layout. All
 * three work on the lines of ReadAnalLines, which marks each row as subtotal, total, balance or
 * plain element; the writers branch on those marks. The DOS report adds its total up again from
 * the element rows, while the Excel sheet writes the stored total and balance rows in their place.
 * The layout takes both out of its rows and carries the balance amounts into its summary. The
 * chosen level titles stand for the first text columns of a row, so their order must match that of
 * the stored elements.
 */
#include "AnalOut.h"

#include "Mask.h"
#include "MirtLibQt.h"
#include "Office.h"
#include "OfficeAuto.h"
#include "ItemReport.h"
#include "SprAnDate.h"

#include <QDate>
#include <QSqlQuery>

#include <numeric>

namespace mirt::accounts {

namespace {

const QString kMask = QStringLiteral("### ### ##0.00");
const char *const kAmountCaps[] = {"Дт начало", "Кт начало", "Дт оборот",
                                   "Кт оборот", "Дт край",   "Кт край"};

// Trimmed, so that the size of the result is the width the figure really needs; the column widths
// below are measured from it.
QString Amount(double v, int dec)
{
    return Trim(RealToStr(16, dec, true, v));
}

// The mark that sorts a subtotal after its elements is for ordering only, so it is blanked
// wherever a row is shown.
QString Shown(const QString &anal)
{
    return anal == SubtotalMark() ? QString() : anal;
}

} // namespace

// A query that fails gives an empty list, the same as a sheet without rows; the outputs then have
// their headings and no element rows.
QList<AnalLine> ReadAnalLines(const AnalOutput &out)
{
    QList<AnalLine> lines;
    QSqlQuery q(out.work);
    if (!q.exec(SheetSql(QStringLiteral("MAINANAL"), out.saldaOnly)))
        return lines;
    while (q.next()) {
        AnalLine l;
        // The query must deliver the seven texts in columns 0 to 6 and the six amounts in columns
        // 7 to 12, since both are read by position.
        for (int i = 0; i < MaxLevels; ++i)
            l.anal << q.value(i).toString();
        for (int i = 0; i < 6; ++i)
            l.amounts << q.value(7 + i).toDouble();
        // The total and balance rows are known by their key in the first text, a subtotal by the
        // mark in the seventh, however few levels are chosen. The tests need the texts as stored,
        // before Shown blanks them.
        l.total = l.anal[0] == TotalKey();
        l.saldo = l.anal[0] == SaldoKey();
        l.subtotal = l.anal[6] == SubtotalMark();
        lines << l;
    }
    return lines;
}

// Works in two passes over the lines: the first finds the sums and the column widths, the second
// prints. The widths must be final before the first heading, because every line is built from
// them.
TDosReport AnalDos(const AnalOutput &out)
{
    const QList<AnalLine> lines = ReadAnalLines(out);
    const int k = int(out.levelTitles.size());
    const int dec = out.decimals;
    QStringList titles = out.levelTitles;
    for (const char *c : kAmountCaps)
        titles << QString::fromUtf8(c);
    // The widths start from the titles: the k levels first, then the six amounts, so amount a is
    // always column k + a.
    QList<int> w;
    for (const QString &t : titles)
        w << int(t.size());
    QList<double> sums(6, 0.0), saldo(6, 0.0);
    for (const AnalLine &l : lines) {
        // Balance rows are only added up here; their widths are taken after the loop, when the
        // sums are complete.
        if (l.saldo)
            for (int a = 0; a < 6; ++a)
                saldo[a] = RealRound(dec, saldo[a] + RealRound(dec, l.amounts[a]));
        if (l.total || l.saldo)
            continue;
        for (int n = 0; n < k; ++n)
            w[n] = qMax(w[n], int(l.anal[n].size()));
        for (int a = 0; a < 6; ++a) {
            // A subtotal repeats amounts of its elements, so it counts for the width but not for
            // the sum. Each amount is rounded before it is added, so the total agrees with the
            // printed figures: with two decimals 10.004 twice gives 20.00, not 20.01.
            if (!l.subtotal)
                sums[a] = RealRound(dec, sums[a] + RealRound(dec, l.amounts[a]));
            // A single value wider than every running sum keeps the column aligned too.
            w[k + a] = std::max({w[k + a], int(Amount(sums[a], dec).size()),
                                 int(Amount(l.amounts[a], dec).size())});
        }
    }
    for (int a = 0; a < 6; ++a)
        w[k + a] = qMax(w[k + a], int(Amount(saldo[a], dec).size()));
    FitDosWidths(w);
    // One bar at the left and one separator after each column: widths 10 and 8 give 1 + 11 + 9 =
    // 21. It must follow FitDosWidths, as the dashes and centred titles use the fitted widths.
    int W = 1;
    for (int x : w)
        W += x + 1;

    TDosReport rep(w);
    rep.Head(PrnTitle(W, QStringLiteral("АНАЛИТИЧНА ВЕДОМОСТ"), ' '));
    rep.Head(PrnTitle(W, out.period, ' '));
    rep.Head(Pad(out.company, 60));
    rep.Head(QStringLiteral("Сметка: ") + out.smetka);
    const QString dashes = ConstStr('-', W);
    rep.Tagged(QStringLiteral("<Title>"), dashes);
    QString line = QStringLiteral("|");
    for (int n = 0; n < titles.size(); ++n)
        line += Pad(titles[n].left(w[n]), w[n]) + '|';
    rep.Tagged(QStringLiteral("<Title>"), line);
    rep.Tagged(QStringLiteral("<Title>"), dashes);
    line = QStringLiteral("|");
    for (int x : w)
        line += QString(x + 1, QChar(' '));
    // The loop leaves a blank after the last column; the closing bar replaces it, so the line
    // stays W long.
    line[line.size() - 1] = QChar('|');
    rep.Tagged(QStringLiteral("<EmptyLine>"), line);
    rep.Tagged(QStringLiteral("<EndLine>"), dashes);

    // A figure wider than its column loses its left end, keeping the decimals in line; level texts
    // are cut at the right instead.
    auto amounts = [&](const QList<double> &v) {
        QString s;
        for (int a = 0; a < 6; ++a)
            s += LeftPad(Amount(v[a], dec).right(w[k + a]), w[k + a]) + ' ';
        return s;
    };
    for (const AnalLine &l : lines) {
        if (l.total || l.saldo)
            continue;
        line = QStringLiteral("|");
        for (int n = 0; n < k; ++n)
            line += Pad(Shown(l.anal[n]).left(w[n]), w[n]) + ' ';
        rep.Line(line + amounts(l.amounts));
        if (l.subtotal)
            rep.Line(dashes);
    }
    rep.Line(ConstStr('=', W));
    auto totalLine = [&](const QString &caption, const QList<double> &v) {
        QString s = QStringLiteral("|");
        for (int n = 0; n < k; ++n)
            s += Pad(n == 0 ? caption : QString(), w[n]) + ' ';
        return s + amounts(v);
    };
    rep.Line(totalLine(QStringLiteral("ОБЩО"), sums));
    rep.Line(totalLine(QStringLiteral("САЛДО"), saldo));
    rep.Line(dashes);
    return rep;
}

void AnalWriteSheet(const AnalOutput &out, office::Worksheet &sh)
{
    const QList<AnalLine> lines = ReadAnalLines(out);
    sh.SetBold(QStringLiteral("A1:M2"));
    sh.SetFontSize(QStringLiteral("A1:M2"), 9);
    sh.SetBold(QStringLiteral("A3:M3"));
    sh.SetFontSize(QStringLiteral("A3:M3"), 8);
    sh.SetInterior(QStringLiteral("A3:M3"), 20);
    sh.SetText(1, 1, out.user);
    sh.SetText(1, 3, QStringLiteral("АНАЛИТИЧНА ВЕДОМОСТ"));
    sh.SetText(2, 3, out.period);
    // Columns are numbered from 1 to 13, so entry 0 stays unused.
    QList<int> widths(14, 0);
    // Widens a column only when a longer text arrives, so it ends as wide as its longest cell, the
    // title included.
    auto put = [&](int row, int col, const QString &text) {
        sh.SetText(row, col, text);
        if (text.size() > widths[col]) {
            widths[col] = int(text.size());
            sh.SetColumnWidth(col, widths[col]);
        }
    };
    // All thirteen columns get a title: levels that are not chosen a blank, and the amounts always
    // start at column 8.
    for (int i = 0; i < 13; ++i)
        put(3, i + 1,
            i < MaxLevels ? (i < out.levelTitles.size() ? out.levelTitles[i] : QStringLiteral(" "))
                          : QString::fromUtf8(kAmountCaps[i - MaxLevels]));
    int row = 3;
    for (const AnalLine &l : lines) {
        ++row;
        const QString range = QStringLiteral("A%1:M%1").arg(row);
        sh.SetFontSize(range, 8);
        // Seven texts and six amounts make the thirteen cells of A to M; the amounts are appended
        // in order, so cell i belongs to column i + 1.
        QStringList cells = l.anal;
        for (double a : l.amounts)
            cells << QString::number(a, 'f', out.decimals);
        if (l.total || l.saldo) {
            sh.SetBold(range);
            sh.SetInterior(range, 20);
            cells[0] = l.total ? QStringLiteral("О Б Щ О") : QStringLiteral("С А Л Д О");
        } else if (l.subtotal) {
            sh.SetBold(range);
            sh.SetInterior(range, 19);
            for (QString &c : cells)
                c = Shown(c);
        }
        for (int i = 0; i < 13; ++i) {
            put(row, i + 1, cells[i]);
            // put has already set the width from the text; this call then writes the same cell as
            // an amount.
            if (i >= MaxLevels)
                sh.SetAmountText(row, i + 1, cells[i]);
        }
    }
}

bool AnalExcel(const AnalOutput &out, const QString &workDir)
{
    StartExcel();
    AnalWriteSheet(out, ExportSheet(out.sheetBase));
    return FinishExcel(workDir);
}

namespace {

// TRepAnalForm: the sheet rows with their chosen levels (up to three a row, the first two
// columns as wide as the level count allows), subtotal rows bold on their colour, the total
// and balance in the summary.
class TRepAnalForm : public report::TItemReport<AnalLine>
{
public:
    // Everything taken from `out` is used up in here; the row callbacks capture only a level or
    // amount number, so they do not depend on `out` afterwards.
    TRepAnalForm(const AnalOutput &out, const QList<AnalLine> &lines)
    {
        using namespace report;
        SetPage(PaperSize::A4, Orientation::Landscape);
        SetTitle(QStringLiteral("А н а л и т и ч н а   в е д о м о с т   п о   д о к у м е н т и"));
        QList<double> saldo(6, 0.0);
        QList<AnalLine> rows;
        for (const AnalLine &l : lines) {
            if (l.saldo)
                saldo = l.amounts;
            if (!l.total && !l.saldo)
                rows << l; // the totals print in the summary
        }
        SetItems(rows);
        const qreal W = BandWidth();
        const char *groups[] = {"Н А Ч А Л Н О     С А Л Д О", "О   Б   О   Р   О   Т   И",
                                "К Р А Й Н О    С А Л Д О"};
        // Each amount as wide as the largest of nine digits with its sign: in the rows' mask
        // (bold on a subtotal) and as the totals' plain figures in bold.
        qreal amountW = FitWidth(Bold(), {report::FormatMask(kMask, -999999999.99),
                                          Amount(-999999999.99, out.decimals),
                                          QStringLiteral("Кредит")});
        // A group caption spans a debit and a credit column, so each needs only half of its width.
        for (const char *g : groups)
            amountW = std::max(amountW, FitWidth(Bold().Size(7), {QString::fromUtf8(g)}) / 2);
        const qreal left = W - 6 * amountW;
        const int k = int(std::min<qsizetype>(out.levelTitles.size(), MaxLevels));
        auto &ph = AddBand(BandKind::PageHeader, 76);
        ph.Label({0, 0, W, 16}, QDate::currentDate().toString("dd.MM.yyyy"));
        ph.Label({W - 120, 0, 120, 16}, QStringLiteral("Стр. {page}"), Style().Right());
        ph.Label({0, 0, W, 16}, out.company, Style().Centre());
        ph.Label({0, 18, W, 20}, QStringLiteral("АНАЛИТИЧНА ВЕДОМОСТ"),
                 Style().Size(11).Bold().Centre());
        ph.Label({0, 40, W, 16},
                 QStringLiteral("Сметка: ") + out.smetka + QStringLiteral("  ") + out.smetName,
                 Bold());
        ph.Label({0, 58, W, 16}, out.period, Style().Centre());

        // The levels three to a row (one or two across the room before the amounts when fewer
        // are chosen), 7 apart; a long title or element wraps.
        const int perRow = std::clamp(k, 1, 3);
        const int levelRows = std::max(1, (k + perRow - 1) / perRow);
        // A gap follows each level, the last one too, which keeps it off the amounts: with 321 for
        // three levels each is 100 wide, at 0, 107 and 214, and the last ends at 314.
        const qreal gap = 7, levelW = (left - gap * perRow) / perRow;
        auto levelRect = [&](int i, qreal top, qreal h) {
            return QRectF((i % perRow) * (levelW + gap), top, levelW, h);
        };
        // Each row of titles as tall as its tallest title; the rows stand at the foot of the
        // amounts' two caption rows when they need less room.
        QList<qreal> titleH(levelRows, levelRows > 2 ? 16 : 17);
        for (int i = 0; i < k; ++i)
            titleH[i / perRow] =
                std::max(titleH[i / perRow], FitHeight(Bold(), out.levelTitles[i], levelW));
        const qreal titlesH = std::accumulate(titleH.begin(), titleH.end(), 0.0);
        auto &ch = AddBand(BandKind::ColumnHeader, std::max<qreal>(k == 7 ? 50 : 34, titlesH));
        for (int g = 0; g < 3; ++g) {
            ch.Label({left + g * 2 * amountW, 0, 2 * amountW, 17}, QString::fromUtf8(groups[g]),
                     Bold().Centre().Size(7))
                .borders = Border::All;
            for (int sd = 0; sd < 2; ++sd)
                ch.Label({left + (g * 2 + sd) * amountW, 17, amountW, 17},
                         sd == 0 ? QStringLiteral("Дебит") : QStringLiteral("Кредит"),
                         Bold().Centre())
                    .borders = Border::All;
        }
        // A single row of titles 17 high starts at 17, beside the debit and credit captions; two
        // such rows fill the 34 and start at 0.
        qreal y = std::max<qreal>(0, 34 - titlesH);
        for (int r = 0; r < levelRows; ++r) {
            for (int i = r * perRow; i < std::min(k, (r + 1) * perRow); ++i)
                ch.Label(levelRect(i, y, titleH[r]), out.levelTitles[i], Bold().Wrap());
            y += titleH[r];
        }

        // A band 15 high for each row of levels, the amounts in the first; a band grows with
        // the elements of its row that wrap, and a row's bands stay on one page.
        for (int r = 0; r < levelRows; ++r) {
            auto &d = ItemBand(15, [](const AnalLine &) { return true; });
            d.grow = true;
            d.keepWithNext = r < levelRows - 1;
            ItemFill(d, [](const AnalLine &l) {
                return l.subtotal ? QColor(0xD7, 0xEC, 0xEC) : QColor(Qt::white);
            });
            ItemBold(d, [](const AnalLine &l) { return l.subtotal; });
            // i is captured by value, so each cell keeps its own level after the loop has moved
            // on.
            for (int i = r * perRow; i < std::min(k, (r + 1) * perRow); ++i)
                Text(
                    d, levelRect(i, 0, 15), [i](const AnalLine &l) { return Shown(l.anal.value(i)); },
                    Style().Top().Wrap());
            if (r > 0)
                continue;
            for (int a = 0; a < 6; ++a)
                Text(
                    d, {left + a * amountW, 0, amountW, 15},
                    [a](const AnalLine &l) { return report::FormatMask(kMask, l.amounts.value(a)); },
                    Style().Right().Top());
        }

        auto &sum = AddBand(BandKind::Summary, 20);
        sum.HLine(0, 0, W);
        sum.Label({0, 2, left, 16}, QStringLiteral("О Б Щ О"), Bold());
        // The balance row's non-zero sides, "0.00" elsewhere.
        QStringList labels(6, QStringLiteral("0.00"));
        auto text = [&](double v) { return Amount(v, out.decimals); };
        // The opening and closing balances show one side only, the debit first; the turnovers
        // between them are independent and may show both.
        if (saldo[0] != 0)
            labels[0] = text(saldo[0]);
        else if (saldo[1] != 0)
            labels[1] = text(saldo[1]);
        if (saldo[2] != 0)
            labels[2] = text(saldo[2]);
        if (saldo[3] != 0)
            labels[3] = text(saldo[3]);
        if (saldo[4] != 0)
            labels[4] = text(saldo[4]);
        else if (saldo[5] != 0)
            labels[5] = text(saldo[5]);
        for (int a = 0; a < 6; ++a)
            sum.Label({left + a * amountW, 2, amountW, 16}, labels[a], Bold().Right());
    }
};

} // namespace

std::unique_ptr<report::Report> AnalLayout(const AnalOutput &out, const QList<AnalLine> &lines)
{
    return std::make_unique<TRepAnalForm>(out, lines);
}

std::unique_ptr<report::Report> AnalLayout(const AnalOutput &out)
{
    return AnalLayout(out, ReadAnalLines(out));
}

// The report exists only until Preview returns, as nothing else holds the pointer.
void AnalPreview(const AnalOutput &out, QWidget *parent)
{
    AnalLayout(out)->Preview(parent);
}

} // namespace mirt::accounts
