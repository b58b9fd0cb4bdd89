/*
 * Writes the analytic correspondences of an account as a text report, an Excel sheet and a
 * portrait print layout. RefColumns picks the columns for the first two, while the layout has
 * fixed places but uses the same field numbers, 0 to 6 for texts and 7 for the sum. The text
 * report skips the stored total line and adds up the detail lines itself; the sheet and the layout
 * show the stored line. RefDos and RefWriteSheet read the lines on their own, but TRepRefForm gets
 * them from its caller.
 */
#include "RptRef.h"

#include "Mask.h"
#include "MirtLibQt.h"
#include "Office.h"
#include "OfficeAuto.h"

#include <QDate>

namespace mirt::accounts {

namespace {

// The caption of the total in the text report and the sheet. Its blanks count, so the first column
// of the text report needs at least 7 characters.
const QString kTotalRow = QStringLiteral("О Б Щ О");

// The width is only the field that RealToStr fills; the trim leaves the amount's own characters,
// which the callers count for their column widths.
QString Amount(double v, int dec, int width = 16)
{
    return Trim(RealToStr(width, dec, true, v));
}

// 2 decimals give "0.00"; zero or fewer give "0" without a point.
QString NumberFormat(int dec)
{
    return dec > 0 ? QStringLiteral("0.") + QString(dec, QChar('0')) : QStringLiteral("0");
}

constexpr qreal Mm(qreal mm)
{
    return mm * 96.0 / 25.4;
}

} // namespace

QString RefPeriodText(const RefOutput &out)
{
    return PeriodText(out.start, out.end);
}

// The dates are compared as texts, so one day is recognised only when both are written alike.
QString RefLayoutPeriod(const RefOutput &out)
{
    if (out.start == out.end)
        return QStringLiteral("за ") + out.start + QStringLiteral(" год.");
    return QStringLiteral("периода от ") + out.start + QStringLiteral(" до ") + out.end +
           QStringLiteral(" год.");
}

// Field 7 has to be handled before the last line, because anal is indexed with the text fields 0
// to 6 only. A zero sum gives an empty text, and the total line's own first text is replaced by
// the caption.
QString RefCellText(const RefLine &l, int field, int decimals)
{
    if (field == 7)
        return l.suma != 0 ? Amount(l.suma, decimals, 12) : QString();
    if (field == 0 && l.total)
        return QStringLiteral("ОБЩО");
    return l.anal[field];
}

// Each column carries its field number because position and field differ: with two levels shown,
// columns 0 to 3 are fields 0, 1, 6 and 7. Callers have to look at field, not at the index.
QList<RefColumn> RefColumns(const RefOutput &out, const QList<RefLine> &lines)
{
    QList<RefColumn> cols;
    for (int i = 0; i < out.levelTitles.size() && i < 6; ++i)
        cols << RefColumn{i, out.levelTitles[i], 30};
    // The correspondent account is on the opposite side, so a debit account gets the credit title.
    cols << RefColumn{6, out.debit ? QStringLiteral("Кт сметка") : QStringLiteral("Дт сметка"), 70};
    cols << RefColumn{7, QStringLiteral("Сума"), 100};
    // "Кт сметка" has 9 characters and needs 63 pixels, so its column stays at 70.
    for (RefColumn &c : cols)
        c.width = qMax(c.width, 7 * int(c.title.size()));
    for (const RefLine &l : lines)
        for (RefColumn &c : cols) {
            // The sum is measured even when it is zero and its cell would be empty. An amount of
            // 15 characters needs 7 * 15 + 4 = 109 pixels and widens the column from 100.
            const QString t = c.field == 7 ? Amount(l.suma, out.decimals, 20)
                                           : RefCellText(l, c.field, out.decimals);
            c.width = qMax(c.width, 7 * int(t.size()) + 4);
        }
    return cols;
}

// The first pass over the lines finds the widths and the total, the second prints. Both have to
// skip the same lines, or the widths would not fit what is printed.
TDosReport RefDos(const RefOutput &out)
{
    const QList<RefLine> lines = ReadRefLines(out.work);
    const QList<RefColumn> cols = RefColumns(out, lines);
    const int dec = out.decimals;
    QList<int> w;
    QStringList titles;
    for (const RefColumn &c : cols) {
        w << int(c.title.size());
        titles << c.title;
    }
    // The first column also holds the caption of the total row.
    w[0] = qMax(w[0], int(kTotalRow.size()));
    double total = 0;
    for (const RefLine &l : lines) {
        // The stored total is left out here and below; the last row prints the total added up in
        // this loop.
        if (l.total)
            continue;
        for (int i = 0; i < cols.size(); ++i) {
            if (cols[i].field < 7) {
                w[i] = qMax(w[i], int(l.anal[cols[i].field].size()));
                continue;
            }
            // Only detail lines are added, since a subtotal repeats amounts of its details. Each
            // sum is rounded first, so the total agrees with the printed figures: at 2 decimals
            // 1.004 and 1.004 give 2.00, not 2.01. RefColumns makes a single column with field 7,
            // so a line is added once.
            if (l.Detail())
                total = RealRound(dec, total + RealRound(dec, l.suma));
            // A line's own sum may be wider than every running total.
            w[i] = std::max({w[i], int(Amount(total, dec).size()),
                             l.suma != 0 ? int(Amount(l.suma, dec).size()) : 0});
        }
    }
    TDosReport rep(w);
    const int W = rep.Width();
    rep.HeadTitle(QStringLiteral("АНАЛИТИЧНИ КОРЕСПОНДЕНЦИИ НА СМЕТКА"));
    rep.HeadTitle(RefPeriodText(out));
    rep.HeadCompany(out.company);
    rep.Head(QStringLiteral("Сметка: ") + (out.debit ? QStringLiteral("Дт ") : QStringLiteral("Кт ")) +
             out.smetka);
    rep.Captions({titles}, CaptionAlign::Left);
    rep.Tagged(QStringLiteral("<EmptyLine>"),
               QStringLiteral("|") + QString(qMax(0, W - 2), QChar(' ')) + QStringLiteral("|"));
    rep.EndLine();
    bool first = true;
    for (const RefLine &l : lines) {
        if (l.total)
            continue;
        // A subtotal line opens its group, so the rule goes above it; the first printed line needs
        // none, as it follows the heading.
        if (l.subtotal && !first)
            rep.Rule();
        first = false;
        QStringList cells;
        for (int i = 0; i < cols.size(); ++i) {
            // A zero sum prints as a blank cell, which still fills its place in the row.
            if (cols[i].field < 7)
                cells << rep.Text(i, l.anal[cols[i].field]);
            else
                cells << (l.suma != 0 ? rep.Number(i, l.suma, dec) : rep.Blank(i));
        }
        rep.Row(cells);
    }
    rep.Rule();
    QStringList cells{rep.Text(0, kTotalRow)};
    // Starts at 1 because column 0 holds the caption. The total is printed even when it is zero.
    for (int i = 1; i < cols.size(); ++i)
        cells << (cols[i].field == 7 ? rep.Number(i, total, dec) : rep.Blank(i));
    rep.Row(cells);
    rep.Rule();
    return rep;
}

void RefWriteSheet(const RefOutput &out, office::Worksheet &sh)
{
    const QList<RefLine> lines = ReadRefLines(out.work);
    const QList<RefColumn> cols = RefColumns(out, lines);
    // The last column depends on the shown levels: two levels make four columns, so the title
    // row's range is "A3:D3".
    const QString last = office::ColumnName(int(cols.size()));
    auto range = [&](int row) {
        const QString n = QString::number(row);
        return QStringLiteral("A") + n + ':' + last + n;
    };
    sh.SetBold(range(1));
    sh.SetFontSize(range(1), 9);
    sh.SetBold(range(2));
    sh.SetFontSize(range(2), 9);
    sh.SetBold(range(3));
    sh.SetFontSize(range(3), 8);
    sh.SetInterior(range(3), 20);
    sh.SetText(1, 1, out.user);
    sh.SetText(1, 2, QStringLiteral("АНАЛИТИЧНИ КОРЕСПОНДЕНЦИИ"));
    sh.SetText(2, 2, RefPeriodText(out));
    QList<double> widths;
    for (int i = 0; i < cols.size(); ++i) {
        sh.SetText(3, i + 1, cols[i].title);
        // From pixels to characters by whole-number division: 70 give 11 and 100 give 15.
        widths << cols[i].width / 7 + 1;
        sh.SetColumnWidth(i + 1, widths[i]);
    }
    // Only ever widens a column. The column number counts from 1 as in the sheet, while the list
    // of widths counts from 0.
    auto widen = [&](int col, const QString &text) {
        if (text.size() > widths[col - 1]) {
            widths[col - 1] = text.size();
            sh.SetColumnWidth(col, widths[col - 1]);
        }
    };
    const QString format = NumberFormat(out.decimals);
    int row = 3;
    for (const RefLine &l : lines) {
        ++row;
        sh.SetFontSize(range(row), 8);
        // Subtotals keep this colour; on the total line the colour set below replaces it.
        if (!l.Detail())
            sh.SetInterior(range(row), 19);
        if (l.total) {
            sh.SetBold(range(row));
            sh.SetInterior(range(row), 20);
            sh.SetText(row, 1, kTotalRow);
        }
        for (int i = 0; i < cols.size(); ++i) {
            const int col = i + 1;
            if (cols[i].field == 7) {
                // The sum as a number with the shown decimals, so that the sheet can add it.
                sh.SetNumber(row, col, RealRound(out.decimals, l.suma), format);
                // Measured by the text the cell displays, since the number format decides how many
                // characters the sum takes.
                widen(col, sh.DisplayText(row, col));
            } else if (!(l.total && cols[i].field == 0)) {
                // The total line's first cell is passed over, or its stored text would overwrite
                // the caption written above.
                sh.SetText(row, col, l.anal[cols[i].field]);
                widen(col, l.anal[cols[i].field]);
            }
        }
    }
}

bool RefExcel(const RefOutput &out, const QString &workDir)
{
    StartExcel(true);
    RefWriteSheet(out, ExportSheet(QStringLiteral("Ан.коресп.")));
    return FinishExcel(workDir);
}

// The model has to be filled in the order of its columns, because the bands below address them by
// number.
TRepRefForm::TRepRefForm(const RefOutput &out, const QList<RefLine> &lines)
{
    using namespace report;
    SetPage(PaperSize::A4, Orientation::Portrait);
    SetMargins(QMarginsF(Mm(15), Mm(15), Mm(15), Mm(15)));
    SetTitle(QStringLiteral("Аналитични кореспонденции на сметка"));
    // Columns: 0..6 the line's texts, 7 the sum, 8 the kind ("D" detail, "S" subtotal, "T").
    mModel.setColumnCount(9);
    for (const RefLine &l : lines) {
        QList<QStandardItem *> r;
        // The sum lands in column 7 and the kind in column 8 only because this loop adds seven
        // texts before them.
        for (int i = 0; i < MaxLevels; ++i)
            r << new QStandardItem(RefCellText(l, i, out.decimals));
        auto *sum = new QStandardItem;
        sum->setData(l.suma, Qt::DisplayRole);
        // The total is tested first, so a line marked both as total and as subtotal becomes "T".
        r << sum << new QStandardItem(l.total ? "T" : l.subtotal ? "S" : "D");
        mModel.appendRow(r);
    }
    SetModel(&mModel);
    const qreal W = BandWidth();
    const int shown = int(qMin<qsizetype>(out.levelTitles.size(), 6));

    Band &ph = AddBand(BandKind::PageHeader, Mm(15.6));
    ph.frame = Border::All;
    // The members point at elements that belong to their bands, so they are valid only while the
    // report exists and are not to be deleted.
    FirmaLbl = &ph.Label({Mm(1.3), Mm(0.8), Mm(43), Mm(4.5)}, out.company, Style().Size(8));
    ph.Label({Mm(44.5), Mm(0.8), Mm(135.8 - 44.5), Mm(5)},
             QStringLiteral("АНАЛИТИЧНИ КОРЕСПОНДЕНЦИИ ПО СМЕТКА"), Style().Size(10).Centre());
    // The places of the classic layout, widened where this font needs more room.
    ph.Label({Mm(160), Mm(0.8), Mm(19.5), Mm(4.5)},
             QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), Style().Size(8).Right());
    ph.Label({Mm(1.3), Mm(6.3), Mm(16), Mm(4.5)}, QStringLiteral("Сметка: "), Style().Size(9));
    SmetLbl = &ph.Label({Mm(17.3), Mm(6.3), Mm(27), Mm(4.5)},
                        (out.debit ? QStringLiteral("Дт ") : QStringLiteral("Кт ")) + out.smetka,
                        Style().Size(9));
    LblPeriod = &ph.Label({Mm(44.9), Mm(6.3), Mm(90), Mm(4.5)}, RefLayoutPeriod(out),
                          Style().Size(10).Centre());
    LblSmetName = &ph.Label({Mm(16.3), Mm(11.1), Mm(140), Mm(4.5)}, out.smetName, Style().Size(9));
    ph.Label({Mm(160), Mm(11.1), Mm(10.4), Mm(4.5)}, QStringLiteral("Стр."), Style().Size(8).Right());
    ph.Label({Mm(170.4), Mm(11.1), Mm(9.1), Mm(4.5)}, QStringLiteral("{page}"), Style().Size(8));

    // The levels two to a text row: 1 and 2, 3 and 4, 5 and 6.
    auto levelRect = [](int i, const std::array<qreal, 3> &tops, qreal height) {
        // Even indexes go left and odd ones right, two to a row: index 3 is at 60.6 mm in the
        // second row. The left box ends at 59.8 mm, just before the right one.
        return QRectF(Mm(i % 2 == 0 ? 1.3 : 60.6), Mm(tops[size_t(i / 2)]), Mm(58.5), Mm(height));
    };
    // The third row of titles ends at 12.7 mm, which is 48 units, so five or more levels need 50.
    // Otherwise the lowest labels end at 10.8 mm, about 40.8 units, and 41 are enough.
    QRColBand = &AddBand(BandKind::ColumnHeader, shown >= 5 ? 50 : 41);
    QRColBand->frame = Border::Bottom | Border::Left | Border::Right;
    for (int i = 0; i < 6; ++i) {
        // All six labels are made even when fewer levels are shown, so no entry of LblAnal stays
        // null; the spare ones are empty and hidden.
        LblAnal[i] = &QRColBand->Label(levelRect(i, {0.3, 4.5, 8.7}, 4),
                                       i < shown ? out.levelTitles[i] : QString(), Style().Size(9));
        LblAnal[i]->visible = i < shown;
    }
    // The correspondent account takes six analytic levels ("9999/9/9/9/9/9/9").
    QRColBand->Label({Mm(119.5), Mm(0.3), Mm(57), Mm(4.5)}, QStringLiteral("КОРЕСПОНДЕНЦИЯ"),
                     Style().Size(9).Centre());
    QRColBand->HLine(Mm(4.8), Mm(119.5), Mm(176.5));
    QRColBand->Label({Mm(119.5), Mm(6.3), Mm(29), Mm(4.5)}, QStringLiteral("Сметка"),
                     Style().Size(9));
    QRColBand->Label({Mm(148.5), Mm(6.3), Mm(176.5 - 148.5), Mm(4.5)}, QStringLiteral("Сума"),
                     Style().Size(9).Right());

    const QString mask = QStringLiteral("#,##0") +
                         (out.decimals > 0 ? QStringLiteral(".") + QString(out.decimals, QChar('0'))
                                           : QString());
    QRDetBand = &AddBand(BandKind::Detail, Mm(12));
    QRDetBand->frame = Border::Left | Border::Right;
    auto kind = [](const Row &r) { return r.Text(8); };
    // One, two or three text rows, as the deepest level of the line needs.
    QRDetBand->rowHeight = [](const Row &r) {
        // Each unused lower text row takes off 4 mm: texts in levels 1 to 3 give 8 mm, level 1
        // alone gives 4 mm, and a text in levels 3 and 5 keeps the full 12 mm.
        return Mm(12) - (r.Text(4).isEmpty() ? Mm(4) : 0) - (r.Text(2).isEmpty() ? Mm(4) : 0);
    };
    QRDetBand->rowBold = [kind](const Row &r) { return kind(r) != QStringLiteral("D"); };
    QRDetBand->rowFill = [kind](const Row &r) {
        return kind(r) != QStringLiteral("D") ? QColor(0xff, 0xff, 0xe1) : QColor();
    };
    for (int i = 0; i < 6; ++i) {
        // The tops are 4 mm apart, the same step by which rowHeight shortens the line; change both
        // together.
        QRDBAnal[i] = &QRDetBand->Field(levelRect(i, {0, 4.0, 8.0}, 3.7), i, Style().Size(8));
        QRDBAnal[i]->visible = i < shown;
    }
    QRDetBand->Field({Mm(119.5), 0, Mm(29), Mm(3.7)}, 6, Style().Size(8));
    QRDetBand->Expr(
        {Mm(148.5), 0, Mm(176.5 - 148.5), Mm(3.7)},
        [mask](const Row &r) {
            // The model holds the sum as a double, so zero can be tested here and left empty as in
            // the other outputs' text cells.
            const double v = r.Value(7).toDouble();
            return v != 0 ? FormatMask(mask, v) : QString();
        },
        Style().Size(8).Right());

    // The line closes the frame at the bottom, since the detail band draws only its left and right
    // sides.
    AddBand(BandKind::Summary, Mm(4.5)).HLine(0, 0, W);
}

void RefPreview(const RefOutput &out, QWidget *parent)
{
    // The report is a local object and ends with this call, so the preview can use it only until
    // Preview returns.
    TRepRefForm rep(out, ReadRefLines(out.work));
    rep.Preview(parent);
}

} // namespace mirt::accounts
