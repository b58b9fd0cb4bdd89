/*
 * Produces the journal of one account in three forms: a DOS text report, an Excel sheet and a
 * landscape print layout. Each form calls ReadJurRows, which queries the work database in the
 * order given by the output settings and turns the result into rows of twelve text fields plus raw
 * amounts. Field numbers 0 to 11 are the common language of the code: labels, widths, model
 * columns and cell choices are all looked up by them. The opening and closing balances are taken
 * from the panel in the settings and are not recalculated from the rows. Totals of the amounts are
 * summed from the rows in the DOS report and the layout, while the Excel sheet takes them from the
 * panel.
 */
#include "RptJur.h"

#include "DocOut.h"
#include "Mask.h"
#include "MirtLibQt.h"
#include "Office.h"
#include "OfficeAuto.h"

#include <QDate>
#include <QSet>
#include <QSqlQuery>

namespace mirt::accounts {

namespace {

// The display labels of the twelve fields and the DOS report's headings.
const char *const kLabels[] = {"Осчетоводен", "Тип док.",  "Описание",  "Номер",
                               "Дата",        "Архив",     "Арх. No",   "Дт сметка",
                               "Кт сметка",   "Дт сума",   "Кт сума",   "Остатък"};
// Indexed by field number like kLabels, so both tables must keep the same order; the archive
// number's heading is one character shorter here.
const char *const kDosHeads[] = {"Осчетоводен", "Тип док.",  "Описание",  "Номер",
                                 "Дата",        "Архив",     "Арх.No",    "Дт сметка",
                                 "Кт сметка",   "Дт сума",   "Кт сума",   "Остатък"};
// These are positions in JurRow::fields and also column numbers of the print model, so moving a
// field means changing the query, both label tables and these together.
constexpr int kDesc = 2, kDt = 9, kKt = 10, kSaldo = 11;

// The fields an output includes: the correspondent accounts only when the journal shows them.
QList<int> Included(bool smetFldsIn)
{
    // Without the accounts the list is 0 to 6, 9, 10, 11, ten entries, so a position in it is not
    // a field number. Callers go back through cols[i]; position 7, for instance, then holds field
    // 9.
    QList<int> cols;
    for (int f = 0; f < 12; ++f)
        if (smetFldsIn || (f != 7 && f != 8))
            cols << f;
    return cols;
}

// The padding to the given width is trimmed off again, so callers get the bare text and align it
// themselves with LeftPad or measure its length.
QString AmountText(double v, int width, int dec)
{
    return Trim(RealToStr(width, dec, true, v));
}

// Cutting before padding keeps a long text from pushing the columns to its right out of line.
QString Fit(const QString &text, int w)
{
    return Pad(text.left(w), w);
}

// A row of cells each followed by a blank, closed by "|".
QString Closed(QString line)
{
    // The last blank is replaced, not followed, by the border, so "|ab cd " becomes "|ab cd|" and
    // the line keeps its length. The check keeps an empty line from being indexed at -1.
    if (!line.isEmpty())
        line[line.size() - 1] = QChar('|');
    return line;
}

QString OpeningText(const JurOutput &out)
{
    return BalanceText(out.panel.nacLbl, out.panel.nacSaldo, out.decimals);
}

QString ClosingText(const JurOutput &out)
{
    return BalanceText(out.panel.krLbl, out.panel.krSaldo, out.decimals);
}

} // namespace

// A failed query returns an empty list, which callers cannot tell from an account without
// documents.
QList<JurRow> ReadJurRows(const JurOutput &out)
{
    QList<JurRow> rows;
    QSqlQuery q(out.work);
    if (!q.exec(JurDocsSql(out.order)))
        return rows;
    while (q.next()) {
        JurRow r;
        for (int f = 0; f < 12; ++f) {
            // The twelve fields stand in result columns 7 to 18. Fields 0 and 4 are dates and are
            // formatted as such; the two amounts get fixed decimals, and the balance is kept as
            // the text the query gives.
            const QVariant v = q.value(7 + f);
            if (f == 0 || f == 4)
                r.fields << DocDateText(v.toString());
            else if (f == kDt || f == kKt)
                r.fields << QString::number(v.toDouble(), 'f', out.decimals);
            else
                r.fields << v.toString();
        }
        // Columns 16 and 17 are fields 9 and 10 again (7 + 9 and 7 + 10), kept as numbers so that
        // sums and cell formats do not depend on the rounded text.
        r.dt = q.value(16).toDouble();
        r.kt = q.value(17).toDouble();
        r.docKey = q.value(19).toLongLong();
        rows << r;
    }
    return rows;
}

// Counts distinct documents, not rows: rows with keys 5, 5 and 8 give 2. Rows without a key are
// told apart by five of their fields, joined with a zero character so that "1", "23" and "12", "3"
// stay different. That separator also keeps such a name from matching a key, which is digits
// alone.
int JurDocumentCount(const QList<JurRow> &rows)
{
    QSet<QString> docs;
    for (const JurRow &r : rows) {
        if (r.docKey > 0)
            docs.insert(QString::number(r.docKey));
        else // no key: the document's type, number, date and archive name it
            docs.insert(QStringList{r.fields[1], r.fields[3], r.fields[4], r.fields[5], r.fields[6]}
                            .join(QChar(0)));
    }
    return int(docs.size());
}

// Gives widths in characters for all twelve fields, including the accounts an output may leave
// out; callers pick those they print.
QList<int> JurWidths(const JurOutput &out, const QList<JurRow> &rows)
{
    const int dec = out.decimals;
    QList<int> w(12, 1);
    for (const JurRow &r : rows)
        for (int f = 0; f < 12; ++f)
            w[f] = qMax(w[f], int(Trim(r.fields[f]).size()) + (f == kSaldo ? 0 : 1));
    // Measures a panel amount, held in Cents, as it will read at the chosen number of decimals.
    auto len = [dec](Cents c) { return int(AmountText(FromCents(c, dec), 20, dec).size()); };
    w[kDt] = qMax(w[kDt], len(out.panel.dtOborot) + 3);
    w[kKt] = qMax(w[kKt], len(out.panel.ktOborot) + 3);
    // The panel balances are measured without their side label, so the added characters are the
    // room for it. With a longest line balance of 15 and panel amounts of 12 the column is max(15,
    // 12 + 3) + 3 = 18.
    w[kSaldo] = std::max({w[kSaldo], len(out.panel.opening) + 3, len(out.panel.closing) + 3}) + 3;
    // Converting first makes size() count characters; the Cyrillic letters take two bytes each in
    // UTF-8, so a byte length would nearly double the minimum.
    for (int f = 0; f < 12; ++f)
        w[f] = qMax(w[f], int(QString::fromUtf8(kLabels[f]).size()));
    return w;
}

TDosReport JurDos(const JurOutput &out)
{
    const QList<JurRow> rows = ReadJurRows(out);
    const int dec = out.decimals;
    const QList<int> cols = Included(out.smetFldsIn);
    QList<int> all = JurWidths(out, rows);
    // The description is held to 30 characters here; the remainder goes to a second line under the
    // row.
    all[kDesc] = qMin(all[kDesc], 30);
    QList<int> widths;
    for (int f : cols)
        widths << qMax(all[f], int(QString::fromUtf8(kDosHeads[f]).size()));
    TDosReport rep(widths);
    // The widths are read back from the report and stored by field number. Fields left out stay at
    // 0 and are never used, since the loops run over cols.
    QList<int> w(12, 0);
    for (int i = 0; i < cols.size(); ++i)
        w[cols[i]] = rep.Widths()[i];
    const int W = rep.Width();
    const QString dashes = ConstStr('-', W);
    // Both start at 1 for the left border, and a column adds its width and one blank. The balance
    // lines and the totals line are built from these spans, so they end at the same position as
    // the document lines.
    int before = 1, textSpan = 1; // up to the balance column; the text columns
    for (int f : cols) {
        if (f != kSaldo)
            before += w[f] + 1;
        if (f < kDt)
            textSpan += w[f] + 1;
    }

    rep.HeadTitle(QStringLiteral("ЖУРНАЛ НА СМЕТКА"));
    rep.HeadTitle(PeriodText(out.start, out.end));
    rep.HeadCompany(out.company);
    rep.Head(QStringLiteral("Сметка: ") + out.smetka);
    for (const QString &s : out.sources)
        rep.Line((QStringLiteral("<Head>") + s).left(W));
    // The three lines grow column by column in step, one blank after each column, and Closed turns
    // the last blank into the right border. Amounts and balance have right-aligned headings to
    // match their figures.
    QString filler = QStringLiteral("|"), heads = filler, rule = filler;
    for (int f : cols) {
        filler += QString(w[f] + 1, ' ');
        const QString h = QString::fromUtf8(kDosHeads[f]);
        heads += (f >= kDt ? LeftPad(h, w[f]) : Pad(h, w[f])) + ' ';
        rule += QString(w[f], '-') + ' ';
    }
    rep.Tagged(QStringLiteral("<EmptyLine>"), Closed(filler));
    rep.EndLine();
    rep.Line(dashes);
    rep.Line(Pad(QStringLiteral("| САЛДО В НАЧАЛОТО НА ПЕРИОДА"), before) +
             LeftPad(OpeningText(out), w[kSaldo]) + '|');
    rep.Line(dashes);
    rep.Line(Closed(heads));
    rep.Line(Closed(rule));
    double dt = 0, kt = 0;
    // Amounts are printed from the raw numbers. Their columns fit because JurWidths measured the
    // same digits and added one.
    for (const JurRow &r : rows) {
        QString line = QStringLiteral("|");
        const QString desc = r.fields[kDesc];
        for (int f : cols) {
            if (f == kSaldo)
                line += LeftPad(r.fields[f], w[f]) + '|';
            else if (f == kDt || f == kKt)
                line += QString::asprintf("%*.*f", w[f], dec, f == kDt ? r.dt : r.kt).right(w[f]) +
                        ' ';
            else
                line += Fit(f == kDesc ? desc.left(30) : Trim(r.fields[f]), w[f]) + ' ';
        }
        rep.Line(line);
        // A description of 45 characters prints 30 on the row and 15 here. There is one
        // continuation line at most, and Fit cuts what passes the column width.
        if (desc.size() > 30) {
            QString more = QStringLiteral("|");
            for (int f : cols)
                more += (f == kDesc ? Fit(desc.mid(30), w[f]) : QString(w[f], ' ')) + ' ';
            rep.Line(Closed(more));
        }
        // Rounding after every addition keeps binary residue from building up over many rows: 0.1
        // + 0.2 is stored as 0.30000000000000004 and becomes 0.30 at two decimals.
        dt = RealRound(dec, dt + r.dt);
        kt = RealRound(dec, kt + r.kt);
    }
    // With no rows the caption stands without a number instead of showing 0.
    rep.Line(Pad(QStringLiteral("| БРОЙ ДОКУМЕНТИ = ") +
                     (rows.isEmpty() ? QString() : QString::number(JurDocumentCount(rows))),
                 textSpan) +
             LeftPad(AmountText(dt, w[kDt], dec), w[kDt]) + ' ' +
             LeftPad(AmountText(kt, w[kKt], dec), w[kKt]) + ' ' + QString(w[kSaldo], ' ') + '|');
    rep.Line(dashes);
    rep.Line(Pad(QStringLiteral("| САЛДО В КРАЯ НА ПЕРИОДА"), before) +
             LeftPad(ClosingText(out), w[kSaldo]) + '|');
    return rep;
}

void JurWriteSheet(const JurOutput &out, office::Worksheet &sh)
{
    const QList<JurRow> rows = ReadJurRows(out);
    const QList<int> cols = Included(out.smetFldsIn);
    const int last = int(cols.size());
    // The letter of the last column: L for twelve columns, J for ten. The formula holds for up to
    // 26 columns.
    const QString E = QChar('A' + last - 1);
    const QString format = SheetAmountFormat(out.decimals);
    // Indexed by sheet column, which counts from 1, so entry 0 stays unused.
    QList<int> widths(last + 1, 0);
    // Columns only ever widen, to the longest text written so far. Headings count as well, so a
    // long source line widens column A.
    auto widen = [&](int col, int len) {
        if (col <= last && len > widths[col]) {
            widths[col] = len;
            sh.SetColumnWidth(col, len);
        }
    };
    auto text = [&](int row, int col, const QString &t) {
        sh.SetText(row, col, t);
        widen(col, int(t.size()));
    };
    auto number = [&](int row, int col, double v) {
        sh.SetNumber(row, col, v, format);
        widen(col, int(QString::number(v, 'f', out.decimals).size()));
    };
    // Row 5 of a twelve-column sheet gives "A5:L5".
    auto rowRange = [&](int row) {
        return QStringLiteral("A%1:%2%1").arg(QString::number(row), E);
    };
    // A colour of 0 leaves the row without a fill.
    auto style = [&](int row, int size, int colour) {
        const QString range = rowRange(row);
        sh.SetBold(range);
        sh.SetFontSize(range, size);
        if (colour)
            sh.SetInterior(range, colour);
    };
    style(1, 9, 0);
    style(2, 9, 0);
    style(3, 8, 0);
    text(1, 1, out.user);
    text(1, 4, QStringLiteral("ЖУРНАЛ НА СМЕТКА"));
    text(2, 4, PeriodText(out.start, out.end));
    text(3, 1, QStringLiteral("Сметка: ") + out.smetka);
    int row = 3;
    for (const QString &s : out.sources)
        text(++row, 1, s);
    // Leaves one empty row after the sources. With three of them in rows 4 to 6, the opening
    // balance is in row 8, the captions in row 9 and the first document in row 10.
    row += 2;
    style(row, 9, 20);
    text(row, 1, QStringLiteral("САЛДО В НАЧАЛОТО НА ПЕРИОДА"));
    text(row, last, OpeningText(out));
    ++row;
    style(row, 9, 19);
    for (int i = 0; i < last; ++i)
        text(row, i + 1, QString::fromUtf8(kLabels[cols[i]]));
    for (const JurRow &r : rows) {
        ++row;
        sh.SetFontSize(rowRange(row), 8);
        for (int i = 0; i < last; ++i) {
            const int f = cols[i];
            if (f == kDt || f == kKt)
                number(row, i + 1, f == kDt ? r.dt : r.kt);
            else
                text(row, i + 1, r.fields[f]);
        }
    }
    ++row;
    style(row, 8, 20);
    text(row, 1, QStringLiteral("ОБОРОТИ"));
    text(row, 3,
         QStringLiteral("ДОКУМЕНТИ: ") +
             (rows.isEmpty() ? QString() : QString::number(JurDocumentCount(rows))));
    // The balance is the last column, so the amounts are the two before it: columns 10 and 11 with
    // the accounts, 8 and 9 without. Changing the order of the fields would break this.
    number(row, last - 2, FromCents(out.panel.dtOborot, out.decimals));
    number(row, last - 1, FromCents(out.panel.ktOborot, out.decimals));
    ++row;
    style(row, 9, 20);
    text(row, 1, QStringLiteral("САЛДО В КРАЯ НА ПЕРИОДА"));
    text(row, last, ClosingText(out));
}

// Excel must be started before the sheet is requested and finished after it is filled. The result
// is that of FinishExcel alone.
bool JurExcel(const JurOutput &out, const QString &workDir)
{
    StartExcel(true);
    JurWriteSheet(out, ExportSheet(QStringLiteral("Журнал-сметка")));
    return FinishExcel(workDir);
}

TRepJurForm::TRepJurForm(const JurOutput &out)
{
    using namespace report;
    SetPage(PaperSize::A4, Orientation::Landscape);
    // Converts millimetres to layout units at 96 to the inch, so 10 mm is about 37.8 units.
    const qreal mm = 96.0 / 25.4;
    // Side margins of 10 mm leave the description room beside the grouped amounts.
    SetMargins(QMarginsF(10 * mm, 10 * mm, 10 * mm, 15 * mm));
    SetTitle(QStringLiteral("Журнал на сметка"));
    const QList<JurRow> rows = ReadJurRows(out);
    const int documents = JurDocumentCount(rows);
    // The model gets all twelve columns whether or not the accounts are shown, so model columns
    // equal field numbers. Amounts are stored as numbers for the masks and sums; the rest is text.
    for (const JurRow &r : rows) {
        QList<QStandardItem *> items;
        for (int f = 0; f < 12; ++f) {
            auto *it = new QStandardItem;
            if (f == kDt || f == kKt)
                it->setData(f == kDt ? r.dt : r.kt, Qt::DisplayRole);
            else
                it->setText(r.fields[f]);
            items << it;
        }
        // The model takes ownership of the items. It is a member because the report keeps using it
        // after the constructor returns.
        mModel.appendRow(items);
    }
    SetModel(&mModel);
    const qreal W = BandWidth();
    // Column edges of the lines: date, type, text, number and date, archive, the two accounts,
    // the two amounts and the balance.
    // Room for a ten-digit number with its date, an archive with its number, two accounts of
    // ten characters, a balance of nine digits with its side; a long description wraps and
    // gives the type, the archive and the accounts their room.
    const qreal type = report::FitWidth(Style(), {report::kLongestDocType});
    const qreal arc = std::max<qreal>(
        126, report::FitWidth(Style(), {report::kLongestArchive + '/' + report::kLongestArcNumb}));
    const qreal accW = std::max<qreal>(60, FitWidth(Style(), {kFitAccount}));
    const qreal numb = std::max(
        report::FitWidth(Style(), {QStringLiteral("0000000001 / 31.12.24")}),
        report::FitWords(Bold(), QStringLiteral("Номер и дата на документа")));
    // The columns from the balance leftwards, each as wide as it needs; the description the
    // rest.
    const QString mask = QStringLiteral("### ### ### ### ##0.00");
    const QString largest = report::FormatMask(mask, 999999999.99);
    // The balances: a line's with its side, the opening and closing ones in bold.
    const qreal bal = std::max(report::FitWidth(Style(), {QStringLiteral("Кт 999 999 999.99")}),
                               report::FitWidth(Bold(), {"Кт " + largest}));
    const qreal sumW = std::max<qreal>(
        report::FitWidth(Bold(), {largest}),
        report::FitWidth(Bold(), {QStringLiteral("Дт сума"), QStringLiteral("Кт сума")}));
    const qreal date = std::max(report::FitWidth(Style(), {QStringLiteral("31.12.2024")}),
                                report::FitWords(Bold(), QStringLiteral("Осчетоводен")));
    // Worked from the right edge: with W = 1000, bal = 120, sumW = 100 and accW = 60, x9 is 880,
    // x7 is 680 and x5 is 560. The account columns keep their width even when they are not
    // printed.
    const qreal x9 = W - bal, x7 = x9 - 2 * sumW, x5 = x7 - 2 * accW;
    const qreal x[] = {0,  date, date + type, x5 - arc - numb, x5 - arc, x5, x5 + accW, x7,
                       x7 + sumW, x9, W};
    // Cell numbers are not field numbers: cell 3 joins fields 3 and 4, cell 4 joins 5 and 6, and
    // cells 5 to 9 show fields 7 to 11. Eleven edges give ten cells.
    auto cell = [&](int i) { return QRectF(x[i], 0, x[i + 1] - x[i], 15); };

    // The header loses a line for every level without a printed selection.
    const int printed = int(qMin<qsizetype>(out.sources.size(), 7));
    // Three sources give 152 - 60 = 92, exactly where the third line ends (47 + 3 * 15). At most
    // seven are printed here, while the DOS report and the sheet write all of them.
    const qreal height = 152 - 15 * (7 - printed);
    auto &ph = AddBand(BandKind::PageHeader, height);
    ph.Label({0, 0, W / 3, 14}, out.company);
    ph.Label({0, 0, W, 20}, QStringLiteral("ЖУРНАЛ НА СМЕТКА"), Style().Size(14).Bold().Centre());
    ph.Label({W - 100, 0, 100, 14}, QStringLiteral("Стр. {page}"), Style().Right());
    ph.Label({0, 20, W / 4, 14}, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    ph.Label({0, 20, W, 14}, PeriodText(out.start, out.end), Style().Size(10).Centre());
    ph.Label({0, 34, W, 13}, QStringLiteral("Сметка: ") + out.smetka, Style().Size(9).Bold());
    for (int i = 0; i < printed; ++i)
        ph.Label({0, 47.0 + 15 * i, W, 15}, out.sources[i]);
    ph.HLine(height - 1, 0, W);

    auto &ch = AddBand(BandKind::ColumnHeader, 32);
    ch.Label({x[7], 0, x[9] - x[7], 16}, QStringLiteral("О Б О Р О Т И"), Bold().Centre());
    ch.Label(QRectF(x[7], 16, x[8] - x[7], 16), QStringLiteral("Дебит"), Bold().Right());
    ch.Label(QRectF(x[8], 16, x[9] - x[8], 16), QStringLiteral("Кредит"), Bold().Right());
    ch.Label(QRectF(x[9], 16, x[10] - x[9], 16), QStringLiteral("САЛДО"), Bold().Right());

    // The key is the same for every row, so the whole list is one group: its header carries the
    // opening balance and the captions, its footer the totals.
    Group &list = AddGroup([](const Row &) { return QVariant(1); }, 54, 20);
    list.header.Label({0, 2, x[9], 16}, QStringLiteral("САЛДО В НАЧАЛОТО НА ПЕРИОДА"), Bold());
    list.header.Label({x[9], 2, x[10] - x[9], 16}, OpeningText(out), Bold().Right());
    const char *heads[] = {"Осчетоводен",  "Тип док.", "Описание на документа",
                           "Номер и дата на документа", "Архив и арх. No"};
    // The captions in two lines where their columns are narrow, in three where the description
    // leaves its caption less.
    qreal capH = 30;
    for (int i = 0; i < 5; ++i)
        capH = std::max(capH, report::FitHeight(Bold().Wrap(), QString::fromUtf8(heads[i]),
                                                x[i + 1] - x[i]));
    // Captions start at 20 and the rule lies 2 below them, with 2 more to the band's end. A capH
    // of 30 gives the 54 set above; 45 gives 69.
    list.header.height = capH + 24;
    auto caption = [&](int i) { return QRectF(x[i], 20, x[i + 1] - x[i], capH); };
    for (int i = 0; i < 5; ++i)
        list.header.Label(caption(i), QString::fromUtf8(heads[i]), Bold().Wrap());
    // The same flag guards the account cells in the detail band; the two conditions must stay
    // alike, or captions and values part.
    if (out.smetFldsIn) {
        list.header.Label(caption(5), QStringLiteral("Дт сметка"), Bold().Wrap());
        list.header.Label(caption(6), QStringLiteral("Кт сметка"), Bold().Wrap());
    }
    list.header.Label(caption(7), QStringLiteral("Дт сума"), Bold().Right());
    list.header.Label(caption(8), QStringLiteral("Кт сума"), Bold().Right());
    list.header.Label(caption(9), QStringLiteral("Остатък"), Bold().Right());
    list.header.HLine(capH + 22, 0, W);

    auto &d = AddBand(BandKind::Detail, 15);
    d.grow = true;
    d.Field(cell(0), 0);
    d.Field(cell(1), 1);
    d.Field(cell(2), 2, Style().Wrap());
    // Shortens the year to fit the measured column: "01.02.2024" gives "01.02." and "24". This
    // relies on a date text of ten characters with the year last.
    d.Expr(cell(3), [](const Row &r) {
        const QString date = r.Text(4);
        return RemoveSpace(r.Text(3)) + QStringLiteral(" / ") + date.left(6) + date.mid(8, 2);
    });
    d.Expr(cell(4), [](const Row &r) {
        return RemoveSpace(r.Text(5)) + '/' + RemoveSpace(r.Text(6));
    });
    if (out.smetFldsIn) {
        d.Field(cell(5), 7);
        d.Field(cell(6), 8);
    }
    d.Number(cell(7), kDt, mask);
    d.Number(cell(8), kKt, mask);
    d.Field(cell(9), kSaldo, Style().Right());

    list.footer.HLine(1, 0, W);
    list.footer.Label({0, 3, x[2], 16}, QStringLiteral("ОБЩО"), Bold());
    list.footer.Label({x[2], 3, 120, 16}, QStringLiteral("Брой документи:"), Bold());
    // The count is captured by value because the function runs when the report is rendered, after
    // the constructor's locals are gone.
    list.footer.Expr({x[2] + 120, 3, 80, 16},
                     [documents](const Row &) { return QString::number(documents); }, Bold());
    // Shifted down by 3 to stand level with the footer's labels, while keeping the column edges of
    // the detail cells.
    list.footer.Sum(cell(7).translated(0, 3), kDt, mask, Bold().Right());
    list.footer.Sum(cell(8).translated(0, 3), kKt, mask, Bold().Right());

    auto &sum = AddBand(BandKind::Summary, 22);
    sum.Label({0, 4, x[9], 16}, QStringLiteral("САЛДО В КРАЯ НА ПЕРИОДА"), Bold());
    sum.Label({x[9], 4, x[10] - x[9], 16}, ClosingText(out), Bold().Right());
}

} // namespace mirt::accounts
