/*
 * Renders one set of columns, headings and model rows as a DOS text report, a print layout or an
 * Excel sheet; Word output goes by way of the Excel export. The DOS and sheet writers walk the
 * model themselves and take their sums from Total, while the layout binds bands to model columns
 * and leaves rows and sums to the report object. Nothing is cached, so a later call sees the model
 * as it is then. With a null model the DOS file and the sheet still get headings and captions, but
 * no rows.
 */
#include "TableReport.h"

#include "MirtLibQt.h"
#include "OfficeAuto.h"


namespace mirt {
namespace {

// The sections are positive, negative and an empty one for zero: 2 decimals give
// "#,##0.00;-#,##0.00;" and 0 decimals give "#,##0;-#,##0;".
QString MoneyMask(int decimals)
{
    QString m = "#,##0";
    // Without this test a column of whole numbers would end its mask in a bare point.
    if (decimals > 0)
        m += "." + QString(decimals, '0');
    return m + ";-" + m + ";";
}

QString ExcelFormat(int decimals) { return office::DecimalsFormat(decimals); }

// Layout units for a character of the 8-point font.
constexpr qreal CharWidth = 6.5;

} // namespace

bool TTableReport::HasTotals() const
{
    for (const TOutColumn &c : columns)
        if (c.total)
            return true;
    return false;
}

// Sums the raw values and rounds once at the end, so the total can differ from the sum of the
// rounded rows: three rows of 0.004 at 2 decimals total 0.01, though one such row alone rounds to
// 0. A null model gives zero.
double TTableReport::Total(int col) const
{
    const TOutColumn &c = columns.at(col);
    double sum = 0;
    for (int r = 0; model && r < model->rowCount(); ++r)
        sum += model->data(model->index(r, c.modelColumn), Qt::EditRole).toDouble();
    return RealRound(c.decimals, sum);
}

// Numbers are formatted from the edit role at the column's own decimals, other cells take the
// model's display text. The model is used unchecked, so callers must have one; both callers here
// are inside loops that test it.
QString TTableReport::CellText(int row, int col) const
{
    const TOutColumn &c = columns.at(col);
    QVariant v = model->data(model->index(row, c.modelColumn), Qt::EditRole);
    if (c.kind == TOutColumn::Number)
        return Trim(RealToStr(c.width, c.decimals, true, v.toDouble()));
    return model->data(model->index(row, c.modelColumn), Qt::DisplayRole).toString();
}

// The calls follow the order of the report from top to bottom: titles, period, company, further
// headings, captions, rows, totals.
TDosReport TTableReport::Dos() const
{
    QList<int> widths;
    for (const TOutColumn &c : columns)
        widths << c.width;
    TDosReport rep(widths);
    for (const QString &t : titles)
        rep.HeadTitle(t);
    if (!period.isEmpty())
        rep.HeadTitle(period);
    rep.HeadCompany(company);
    for (const QString &h : heads)
        rep.Head(h);
    // The column with the most caption lines sets the number of caption rows; it starts at 1 so
    // that empty captions still take a row.
    int captionRows = 1;
    for (const TOutColumn &c : columns)
        captionRows = std::max(captionRows, int(c.caption.split('\n').size()));
    QList<QStringList> rows(captionRows);
    for (const TOutColumn &c : columns) {
        QStringList parts = c.caption.split('\n');
        // A shorter caption is padded with empty strings, since value() returns one past the end
        // of the list. "A\nB" beside "C" gives the rows "A", "C" and "B", "".
        for (int r = 0; r < captionRows; ++r)
            rows[r] << parts.value(r);
    }
    rep.Captions(rows, captionAlign);
    rep.EmptyLine();
    rep.EndLine();
    for (int r = 0; model && r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < columns.size(); ++c) {
            const TOutColumn &col = columns[c];
            if (col.kind == TOutColumn::Number)
                cells << rep.Number(c, model->data(model->index(r, col.modelColumn), Qt::EditRole).toDouble(),
                                    col.decimals);
            else
                cells << rep.Text(c, CellText(r, c));
        }
        rep.Row(cells);
    }
    rep.Rule();
    if (HasTotals()) {
        QStringList cells;
        // Columns without a total get a blank cell, which keeps the list at one entry per column
        // and the sums under their own captions.
        for (int c = 0; c < columns.size(); ++c)
            cells << (columns[c].total ? rep.Number(c, Total(c), columns[c].decimals) : rep.Blank(c));
        rep.Row(cells);
        rep.Rule();
    }
    return rep;
}

bool TTableReport::PageView(const QString &workDir, const QString &programDir, bool stockHint) const
{
    return Dos().PageView(workDir, programDir, stockHint);
}

// Works in two passes: first the column widths are settled against the paper, then the bands are
// filled from left to right with those widths. The caller owns the returned report.
std::unique_ptr<report::Report> TTableReport::Layout(report::Orientation o, report::PaperSize paper) const
{
    using namespace report;
    auto rep = std::make_unique<Report>();
    rep->SetPage(paper, o);
    rep->SetModel(model);
    rep->SetTitle(titles.join(' '));
    const qreal bandWidth = rep->BandWidth();
    QList<qreal> widths;
    qreal sum = 0;
    for (const TOutColumn &c : columns) {
        // A set printWidth is taken as it is. Otherwise 35 characters become 35 * 6.5 = 227.5
        // units, widened if the bold caption needs more.
        qreal w = c.printWidth > 0 ? c.printWidth : c.width * CharWidth;
        if (c.printWidth <= 0)
            w = std::max(w, FitWidth(Bold(), c.caption.split('\n')));
        widths << w;
        sum += w;
    }
    // Columns wider than the paper: the wrapping ones give up their room first (down to a
    // third of their width), then all shrink in proportion.
    if (sum > bandWidth) {
        // Example: a sum of 800 on a band of 700 with wrapping columns of 300 and 150. They can
        // spare 200 and 100, 100 is needed, so they lose 66.7 and 33.3. On a band of 400 they
        // would give all 300, and the remaining 500 would then be scaled by 0.8.
        qreal spare = 0;
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].wrap)
                spare += widths[i] * 2 / 3;
        const qreal give = std::min(spare, sum - bandWidth);
        // The test on spare keeps the division below from running with zero when no column wraps.
        for (int i = 0; i < columns.size() && spare > 0; ++i)
            if (columns[i].wrap) {
                const qreal cut = give * (widths[i] * 2 / 3) / spare;
                widths[i] -= cut;
                sum -= cut;
            }
    }
    if (sum > bandWidth)
        for (qreal &w : widths)
            w *= bandWidth / sum;

    qreal y = 0;
    // The band starts with height 0 because the number of titles and headings varies; y collects
    // the height as labels are placed. Two titles, a period, the company and one heading make 40 +
    // 18 + 16 + 16 = 90, and 6 units of space follow.
    Band &head = rep->AddBand(BandKind::PageHeader, 0);
    for (const QString &t : titles) {
        head.Label({0, y, bandWidth, 20}, t, Bold().Size(11).Centre());
        y += 20;
    }
    if (!period.isEmpty()) {
        head.Label({0, y, bandWidth, 18}, period, Style().Size(9).Centre());
        y += 18;
    }
    head.Label({0, y, bandWidth, 16}, company, Style().Size(8));
    y += 16;
    for (const QString &h : heads) {
        head.Label({0, y, bandWidth, 16}, h, Style().Size(8));
        y += 16;
    }
    head.height = y + 6;

    int captionRows = 1;
    for (const TOutColumn &c : columns)
        captionRows = std::max(captionRows, int(c.caption.split('\n').size()));
    const qreal capH = 14.0 * captionRows + 4;
    // These references and the summary pointer are used after further bands are added, so AddBand
    // must not move the bands it has already returned.
    Band &caps = rep->AddBand(BandKind::ColumnHeader, capH);
    Band &detail = rep->AddBand(BandKind::Detail, 16);
    Band *summary = HasTotals() ? &rep->AddBand(BandKind::Summary, 18) : nullptr;
    qreal x = 0;
    for (int i = 0; i < columns.size(); ++i) {
        const TOutColumn &c = columns[i];
        const QRectF cell(x, 0, widths[i], 16);
        Style capStyle = Bold().Centre().Wrap();
        caps.Label({x, 0, widths[i], capH}, c.caption, capStyle).borders = Border::All;
        if (c.kind == TOutColumn::Number) {
            detail.Number(cell, c.modelColumn, MoneyMask(c.decimals)).borders = Border::Left | Border::Right;
        } else {
            detail.Field(cell, c.modelColumn, Style().Wrap(c.wrap)).borders = Border::Left | Border::Right;
            // One wrapping text column is enough to make the whole row grow, and later columns
            // must not reset it.
            detail.grow = detail.grow || c.wrap;
        }
        if (summary && c.total)
            summary->Sum({x, 0, widths[i], 18}, c.modelColumn, MoneyMask(c.decimals), Bold().Right())
                .borders = Border::All;
        x += widths[i];
    }
    if (summary) {
        // The caption of the total spans the columns before the first sum.
        qreal captionEnd = 0;
        // Stops at the first totalled column. If that is the very first column, captionEnd stays 0
        // and no caption is printed.
        for (int i = 0; i < columns.size() && !columns[i].total; ++i)
            captionEnd += widths[i];
        if (captionEnd > 0)
            summary->Label({0, 0, captionEnd, 18}, totalCaption, Bold()).borders = Border::All;
        // By now x is the right edge of the last column, so the box frames the full row, including
        // columns without a sum.
        summary->Box({0, 0, x, 18});
    }
    // A row that grows draws its rule at its own foot.
    if (detail.grow)
        detail.frame |= Border::Bottom;
    else
        detail.HLine(16, 0, x, 0.5);
    rep->AddBand(BandKind::PageFooter, 16).Label({0, 0, bandWidth, 16}, "Стр. {page}", Style().Right());
    return rep;
}

// Row 1 is shared: the user name in A1 and the first title in C1. Two titles and a period fill C1
// to C3, the captions go to row 4 and the data starts in row 5, which is the value returned.
int TTableReport::WriteSheet(office::Worksheet &sh) const
{
    // At least three columns are formatted, because the titles stand in column C even when the
    // table is narrower.
    const int last = std::max(3, int(columns.size()));
    const QString lastCol = office::ColumnName(last);
    sh.SetText(1, 1, userName);
    int row = 1;
    for (const QString &t : titles)
        sh.SetText(row++, 3, t);
    if (!period.isEmpty())
        sh.SetText(row++, 3, period);
    sh.SetBold("A1:" + lastCol + "1");
    sh.SetFontSize("A1:" + lastCol + "1", 10);
    // With at most one title line there is nothing between row 1 and the captions, and the range
    // would run backwards from row 2 to row 1.
    if (row > 2) {
        sh.SetBold(QString("A2:%1%2").arg(lastCol).arg(row - 1));
        sh.SetFontSize(QString("A2:%1%2").arg(lastCol).arg(row - 1), 9);
    }
    // With neither titles nor a period, row is still 1; the captions must go to row 2 or they
    // would overwrite the user name.
    const int capRow = std::max(row, 2);
    for (int c = 0; c < columns.size(); ++c) {
        sh.SetText(capRow, c + 1, QString(columns[c].caption).replace('\n', ' '));
        sh.SetColumnWidth(c + 1, columns[c].excelWidth > 0 ? columns[c].excelWidth : columns[c].width);
    }
    const QString capRange = QString("A%1:%2%1").arg(capRow).arg(office::ColumnName(int(columns.size())));
    sh.SetBold(capRange);
    sh.SetFontSize(capRange, 10);
    sh.SetInterior(capRange, 37);
    sh.SetBorders(capRange);
    // r lives outside the loop so that it points at the row after the data when the totals are
    // written.
    int r = capRow + 1;
    for (int m = 0; model && m < model->rowCount(); ++m, ++r) {
        for (int c = 0; c < columns.size(); ++c) {
            const TOutColumn &col = columns[c];
            // Plain number columns are stored as rounded numbers with a format, excelText columns
            // go through SetAmountText with the formatted text, and the rest are text.
            if (col.kind == TOutColumn::Number && !col.excelText)
                sh.SetNumber(r, c + 1,
                             RealRound(col.decimals, model->data(model->index(m, col.modelColumn), Qt::EditRole).toDouble()),
                             ExcelFormat(col.decimals));
            else if (col.kind == TOutColumn::Number)
                sh.SetAmountText(r, c + 1, CellText(m, c));
            else
                sh.SetText(r, c + 1, CellText(m, c));
            sh.Format(r, c + 1).font.size = 8;
        }
    }
    if (HasTotals()) {
        sh.SetText(r, 1, totalCaption);
        for (int c = 0; c < columns.size(); ++c)
            if (columns[c].total)
                sh.SetNumber(r, c + 1, Total(c), ExcelFormat(columns[c].decimals));
        sh.SetBold(QString("A%1:%2%1").arg(r).arg(office::ColumnName(int(columns.size()))));
    }
    return capRow + 1;
}

// The three steps depend on their order: Excel is started, the sheet is filled, and only then is
// the export finished and its result returned.
bool TTableReport::ExportExcel(const QString &workDir, QString *savedPath) const
{
    StartExcel();
    WriteSheet(ExportSheet(sheetBase));
    return FinishExcel(workDir, savedPath);
}

bool TTableReport::ExportWord(const QString &workDir, QString *savedPath) const
{
    // The inner Excel export gets no savedPath; the caller's pointer goes to ExportToWord only.
    return ExportToWord(workDir, [&] { return ExportExcel(workDir); },
                        "Справката не може да бъде показана в Microsoft Word.", savedPath);
}

} // namespace mirt
