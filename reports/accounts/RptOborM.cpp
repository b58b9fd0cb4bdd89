/*
 * Builds the turnover sheet by months from one query as a text report, an Excel sheet and a
 * landscape print layout. Each output reads the rows afresh through ReadOborMRows and shares
 * nothing with the others but the OborMOutput passed in. A row is three texts followed by six
 * amounts, and every output takes its columns from that order. The text report measures all its
 * rows before it creates TDosReport, while the sheet and the layout start from widths set in the
 * code.
 */
#include "RptOborM.h"

#include "Mask.h"
#include "MirtLibQt.h"
#include "ObOut.h"
#include "Office.h"
#include "OfficeAuto.h"
#include "SprOborM.h"

#include <QDate>
#include <QSqlQuery>

namespace mirt::accounts {

namespace {

// The nine columns' three caption rows.
const char *const kCaps[3][9] = {
    {"Сметка", "Наименование", "Месец", "Дебит", "Кредит", "Дебит", "Кредит", "Дебит", "Кредит"},
    {"", "", "", "начално", "начално", "оборот", "оборот", "крайно", "крайно"},
    {"", "", "", "салдо", "салдо", "", "", "салдо", "салдо"},
};
const char *const kGridCaps[] = {"Сметка",    "Наименование", "Месец",   "Дт начало", "Кт начало",
                                 "Дт оборот", "Кт оборот",    "Дт край", "Кт край"};
// The grid's column widths in pixels (the sheet's widths are a sixth of them).
const int kGridWidths[] = {48, 200, 40, 80, 80, 80, 80, 80, 80};

// Trimmed, so that the size of the result counts only the characters the amount itself needs;
// OborMDos relies on this to measure its columns.
QString Amount(double v, int width, int dec)
{
    return Trim(RealToStr(width, dec, true, v));
}

// The three texts stand for columns 0 to 2 in every output, and the amounts follow from column 3.
// A text added here would shift the loops that stop at 3.
QStringList Cells(const OborMRow &r)
{
    return {r.smetka, r.name, r.mesec};
}

} // namespace

// A failed query gives an empty list, just as an empty table does, so the callers then write their
// headings without rows.
QList<OborMRow> ReadOborMRows(const QSqlDatabase &work)
{
    QList<OborMRow> rows;
    QSqlQuery q(work);
    if (!q.exec(MemOborSql()))
        return rows;
    while (q.next()) {
        OborMRow r;
        // The values are taken by position: column 0 is passed over, 1 to 3 are the texts and 4 to
        // 9 the amounts. A change to the select list of MemOborSql has to be followed here.
        r.smetka = q.value(1).toString();
        r.name = q.value(2).toString();
        r.mesec = q.value(3).toString();
        // Each row gets exactly six amounts, a NULL one as 0; the loops of the outputs index 0 to
        // 5 without checking the size.
        for (int i = 4; i < 10; ++i)
            r.amounts << q.value(i).toDouble();
        rows << r;
    }
    return rows;
}

// Works in two passes over the rows: the first finds the column widths, the second prints with
// them.
TDosReport OborMDos(const OborMOutput &out)
{
    const QList<OborMRow> rows = ReadOborMRows(out.work);
    const int dec = out.decimals;
    // Every row counts, the blocks' totals too, so that no total outgrows its column.
    QList<int> w(9, 0);
    for (const OborMRow &r : rows) {
        const QStringList cells = Cells(r);
        for (int c = 0; c < 3; ++c)
            w[c] = qMax(w[c], int(cells[c].size()));
        for (int a = 0; a < 6; ++a)
            w[3 + a] = qMax(w[3 + a], int(Amount(r.amounts[a], 16, dec).size()));
    }
    QList<QStringList> caps(3);
    // The captions set a minimum width: "Наименование" keeps column 1 at 12 characters or more
    // even when every name is empty.
    for (int c = 0; c < 9; ++c)
        for (int l = 0; l < 3; ++l) {
            caps[l] << QString::fromUtf8(kCaps[l][c]);
            w[c] = qMax(w[c], int(caps[l].last().size()));
        }
    // The widths go in here, so all measuring has to be finished before this line.
    TDosReport rep(w);
    const int W = rep.Width();
    rep.HeadTitle(QStringLiteral("ОБОРОТНА ВЕДОМОСТ ПО МЕСЕЦИ"));
    rep.HeadTitle(out.period.dos);
    rep.HeadCompany(out.company);
    const QString heading = AccountsHeading(out.smetka, out.chosen);
    if (!heading.isEmpty())
        rep.Head(heading);
    rep.Captions(caps, CaptionAlign::Left);
    // An empty framed line: two bars and W - 2 blanks between them, so a width of 80 takes 78
    // blanks.
    rep.Tagged(QStringLiteral("<EmptyLine>"), '|' + QString(qMax(0, W - 2), ' ') + '|');
    rep.EndLine();
    for (const OborMRow &r : rows) {
        const QStringList cells = Cells(r);
        QString line = QStringLiteral("|");
        // A single blank, not a bar, parts the columns; the only bar added here is the one that
        // opens the line.
        for (int c = 0; c < 3; ++c)
            line += rep.Text(c, cells[c]) + ' ';
        for (int a = 0; a < 6; ++a)
            line += rep.Number(3 + a, r.amounts[a], dec) + ' ';
        rep.Line(line);
    }
    rep.Rule();
    return rep;
}

// Rows 1 and 2 hold the user, title and period, row 3 the column titles, and the data starts at
// row 4.
void OborMWriteSheet(const OborMOutput &out, office::Worksheet &sh)
{
    const QList<OborMRow> rows = ReadOborMRows(out.work);
    for (const char *r : {"A1:I1", "A2:I2"}) {
        sh.SetBold(QString::fromLatin1(r));
        sh.SetFontSize(QString::fromLatin1(r), 9);
    }
    sh.SetBold(QStringLiteral("A3:I3"));
    sh.SetFontSize(QStringLiteral("A3:I3"), 8);
    sh.SetInterior(QStringLiteral("A3:I3"), 20);
    sh.SetText(1, 1, out.user);
    sh.SetText(1, 4, QStringLiteral("ОБОРОТНА ВЕДОМОСТ ПО МЕСЕЦИ"));
    sh.SetText(2, 4, out.period.excel);
    for (int c = 0; c < 9; ++c) {
        sh.SetText(3, c + 1, QString::fromUtf8(kGridCaps[c]));
        // Whole-number division plus one: 48 pixels give 9, 200 give 34 and 80 give 14.
        sh.SetColumnWidth(c + 1, kGridWidths[c] / 6 + 1);
    }
    const QString format = SheetAmountFormat(out.decimals);
    // Starts on the title row, since the loop steps forward before it writes.
    int row = 3;
    for (const OborMRow &r : rows) {
        ++row;
        const QString range = QStringLiteral("A%1:I%1").arg(row);
        sh.SetFontSize(range, 8);
        // The name is tested first, so a row with a name is bold and coloured whatever its account
        // text; a total without a name is only bold.
        if (!r.name.isEmpty()) {
            sh.SetBold(range);
            sh.SetInterior(range, 19);
        } else if (r.IsTotal()) {
            sh.SetBold(range);
        }
        const QStringList cells = Cells(r);
        for (int c = 0; c < 3; ++c)
            sh.SetText(row, c + 1, cells[c]);
        for (int a = 0; a < 6; ++a)
            sh.SetNumber(row, 4 + a, r.amounts[a], format);
    }
}

// Excel is started before the sheet is asked for and finished after it is filled; the result is
// that of FinishExcel alone.
bool OborMExcel(const OborMOutput &out, const QString &workDir)
{
    StartExcel();
    OborMWriteSheet(out, ExportSheet(QStringLiteral("Об.ведомост-месеци")));
    return FinishExcel(workDir);
}

namespace {

// Millimetres to layout units at 96 to the inch: 25.4 mm give 96.
qreal Mm(qreal mm)
{
    return mm * 96.0 / 25.4;
}

// The amount columns' left edges (the last one moved left to end within the band).
const qreal kAmountLeft[] = {83.87, 112.98, 142.08, 171.19, 200.29, 230.5};

} // namespace

// Copies the rows into the model first, then lays out the bands over its columns: 0 to 2 the
// texts, 3 to 8 the amounts.
TRepOborMForm::TRepOborMForm(const OborMOutput &out)
{
    using namespace report;
    SetPage(PaperSize::A4, Orientation::Landscape);
    SetMargins(QMarginsF(Mm(20), Mm(20), Mm(20), Mm(15)));
    SetTitle(QStringLiteral("Оборотна ведомост по месеци"));
    for (const OborMRow &r : ReadOborMRows(out.work)) {
        QList<QStandardItem *> items;
        for (const QString &c : Cells(r))
            items << new QStandardItem(c);
        for (double v : r.amounts) {
            auto *it = new QStandardItem;
            // Stored as a double and not as text, so that the number fields below can format it
            // with their mask.
            it->setData(v, Qt::DisplayRole);
            items << it;
        }
        mModel.appendRow(items);
    }
    SetModel(&mModel);
    const qreal W = BandWidth();

    auto &ph = AddBand(BandKind::PageHeader, Mm(19.05));
    ph.Label({0, 0, W / 3, 14}, out.company);
    ph.Label({0, 0, W, 24}, QStringLiteral("ОБОРОТНА ВЕДОМОСТ ПО МЕСЕЦИ"),
             Style().Size(14).Bold().Centre());
    ph.Label({W - 100, 0, 100, 14}, QStringLiteral("Стр. {page}"), Style().Right());
    ph.Label({0, 24, W / 3, 14}, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    ph.Label({0, 38, W, 18}, out.period.print, Style().Size(12).Centre());
    ph.Label({0, Mm(19.05) - 16, W, 16},
             out.smetka.isEmpty() ? QString() : QStringLiteral("Сметка: ") + out.smetka,
             Style().Size(10));

    auto &ch = AddBand(BandKind::ColumnHeader, Mm(10.05));
    const Style head = Style().Size(9).Bold();
    const qreal half = Mm(10.05) / 2;
    ch.frame = Border::Top | Border::Left | Border::Right;
    // The account, its name (long names wrap) and the month "СЕПТЕМВРИ" take the room before
    // the amounts; a ten-character account takes its room from the name.
    const qreal accW = std::max(Mm(16.67), FitWidth(Style(), {kFitAccount}));
    // The name takes what the account leaves up to 63 mm. With the account at 16.67 mm the name
    // starts at 18 mm and is 45 mm wide; a wider account narrows it by the same amount.
    const qreal nameX = Mm(0.83) + accW + Mm(0.5), nameW = Mm(63) - nameX;
    ch.Label({Mm(0.83), 0, accW, 2 * half}, QStringLiteral("СМЕТКА"), head);
    ch.Label({nameX, 0, nameW, half}, QStringLiteral("НАИМЕНОВАНИЕ НА"), Style(head).Centre());
    ch.Label({nameX, half, nameW, half}, QStringLiteral("СМЕТКАТА"), Style(head).Centre());
    ch.Label({Mm(63.5), 0, Mm(20.1), 2 * half}, QStringLiteral("МЕСЕЦ"), head);
    const char *groups[] = {"НАЧАЛНО САЛДО", "О Б О Р О Т И", "КРАЙНО САЛДО"};
    // Group g stands over amount columns 2g and 2g + 1: the middle one starts at 142.08 mm with
    // its debit column, and its credit column starts at 171.19 mm.
    for (int g = 0; g < 3; ++g) {
        const qreal x = Mm(kAmountLeft[2 * g]);
        ch.Label({x, 0, 2 * Mm(26.46), half}, QString::fromUtf8(groups[g]), Style(head).Centre());
        ch.HLine(half, x, x + 2 * Mm(26.46));
        for (int s = 0; s < 2; ++s)
            ch.Label({Mm(kAmountLeft[2 * g + s]), half, Mm(26.46), half},
                     s == 0 ? QStringLiteral("Дебит  ") : QStringLiteral("Кредит  "),
                     Style(head).Right());
    }

    // A rule above every block's first row; the rows framed left and right, totals in bold.
    auto &rule = AddBand(BandKind::Detail, 1);
    // Column 1 holds the name, which marks a block's first row; on the other rows this band is
    // left out and only the next one prints.
    rule.printWhen = [](const Row &r) { return !r.Text(1).isEmpty(); };
    rule.HLine(0, 0, W);
    auto &d = AddBand(BandKind::Detail, Mm(4.23));
    d.frame = Border::Left | Border::Right;
    // The same text as in OborMRow::IsTotal, repeated because the band sees model columns and not
    // an OborMRow. The two have to change together.
    d.rowBold = [](const Row &r) { return r.Text(0) == QStringLiteral("ОБЩО"); };
    // Lets the row become higher than 4.23 mm when a long name wraps.
    d.grow = true;
    d.Field({Mm(0.83), 0, accW, Mm(4.23)}, 0);
    d.Field({nameX, 0, nameW, Mm(4.23)}, 1, Style().Wrap());
    d.Field({Mm(63.5), 0, Mm(20.1), Mm(4.23)}, 2);
    const QString mask = QStringLiteral("### ### ### ### ##0.00");
    for (int a = 0; a < 6; ++a)
        d.Number({Mm(kAmountLeft[a]), 0, Mm(26.46), Mm(4.23)}, 3 + a, mask);
    AddBand(BandKind::Summary, Mm(10.58));
}

} // namespace mirt::accounts
