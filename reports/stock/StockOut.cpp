/*
 * Turns stock rows and their document lines into printable text reports and Excel sheets, and
 * translates the user's sort choice for document lines into an ORDER BY list. The OutFields
 * functions pick the visible columns and their decimals, the OutRow functions put values into
 * cells, and the report and sheet builders join the two: a column finds its cell through
 * OutField::index. The order in which a row function appends cells is therefore a contract with
 * the field numbers used throughout. Totals come from member rows alone. In the detailed forms
 * docs[r] holds the lines of rows[r].
 */
#include "StockOut.h"

#include "MirtLibQt.h"

#include <QColor>

namespace mirt::stock {

namespace {

const QString kTotal = QStringLiteral("ОБЩО");
const QString kExcelTotal = QStringLiteral("О Б Щ О");

// The result has exactly w characters, which keeps the columns of the text reports in line; longer
// text keeps its first w characters.
QString Fit(const QString &s, int w, bool right)
{
    if (s.size() >= w)
        return s.left(w);
    return right ? s.rightJustified(w, ' ') : s.leftJustified(w, ' ');
}

// Puts a bar in front and one after each column, so widths 5 and 3 give a line of 11. cells and
// right may be shorter than cols, as value() then gives an empty text or false.
QString Join(const QList<OutField> &cols, const QStringList &cells, const QList<bool> &right)
{
    QString line(QLatin1Char('|'));
    for (int i = 0; i < cols.size(); ++i)
        line += Fit(cells.value(i), cols[i].width, right.value(i)) + '|';
    return line;
}

QList<int> Widths(const QList<OutField> &cols)
{
    QList<int> w;
    for (const OutField &c : cols)
        w << c.width;
    return w;
}

// index stays the position in the full field list, not among the visible columns, because the
// cells of a row are looked up by it.
OutField Make(const FieldDef &f, int index, bool numeric, int decimals)
{
    OutField o;
    o.index = index;
    o.name = f.name;
    o.label = f.label;
    o.width = f.width;
    o.numeric = numeric;
    o.decimals = decimals;
    return o;
}

OutCell Txt(const QString &s)
{
    OutCell c;
    c.text = s;
    return c;
}

// empty marks a number to be left blank instead of shown as zero. The value is still held in the
// cell and still enters Totals.
OutCell Num(Dec d, bool empty = false)
{
    OutCell c;
    c.value = d;
    c.empty = empty;
    return c;
}

// Totals of the numeric columns over the member rows.
QList<Dec> Totals(const QList<OutField> &cols, const QList<OutRow> &rows)
{
    QList<Dec> t(cols.size());
    for (const OutRow &r : rows) {
        // Subtotal rows hold amounts already counted in their members: rows of 10 and 5 with a
        // subtotal of 15 must total 15, not 30.
        if (!r.detail)
            continue;
        // Totals are placed by position among cols, cells by field index, so a caller has to print
        // the totals with the same cols it passed here.
        for (int i = 0; i < cols.size(); ++i)
            if (cols[i].numeric)
                t[i] += r.cells.value(cols[i].index).value;
    }
    return t;
}

// "A<row>:<last><row>".
QString RowRange(int row, const QString &last)
{
    const QString r = QString::number(row);
    return "A" + r + ":" + last + r;
}

// A text cell, or a number cell with the column's decimals (none for a field left empty).
void PutCell(office::Worksheet &sh, int row, int col, const OutField &f, const OutCell &c, const QString &format)
{
    if (!f.numeric)
        sh.SetText(row, col, c.text.trimmed()); // codes are padded only to sort
    else if (!c.empty)
        sh.SetNumber(row, col, c.value.toDouble(), format);
}

// Row 1: the user in A1, the caption in upper case in column captionCol, bold, size 10.
void SheetTitle(office::Worksheet &sh, const QString &user, int captionCol, const QString &caption,
                const QString &last)
{
    sh.SetText(1, 1, user);
    sh.SetText(1, captionCol, caption.toUpper());
    sh.SetBold("A1:" + last + "1");
    sh.SetFontSize("A1:" + last + "1", 10);
}

void HeadingStyle(office::Worksheet &sh, const QString &range)
{
    sh.SetBold(range);
    sh.SetFontSize(range, 9);
    sh.SetFontColor(range, QColor(Qt::white));
    sh.SetInterior(range, 5);
}

} // namespace

// Makes room for the label and one more character: a label of 8 in a width of 8 gets 9. Wider
// fields stay as they are.
void WidenToLabels(FieldList &fields)
{
    for (FieldDef &f : fields)
        if (f.width < f.label.size() + 1)
            f.width = int(f.label.size()) + 1;
}

// The field numbers are those of the cells NalOutRow appends: keys in 0 to 4, r.me in 5, figures
// from 6 on. Hidden fields are skipped but keep their numbers, so the cases below do not shift
// when a column is hidden.
QList<OutField> NalOutFields(const FieldList &fields, bool currency, const OutDecimals &d)
{
    QList<OutField> out;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef &f = fields[i];
        if (!f.visible)
            continue;
        // Field 15 is the date lastDay written as text, the one text column among the figures.
        const bool numeric = i >= 6 && i != 15;
        int dec = d.total;
        switch (i) {
        // The even fields 6 to 12 are the quantities salq, prihq, razhq and endq; the amounts
        // between them keep d.total.
        case 6: case 8: case 10: case 12: dec = d.quant; break;
        case 13: dec = currency ? 6 : 4; break;
        case 16: dec = currency ? 6 : d.quant; break;
        case 17: dec = currency ? d.val : d.quant; break;
        case 18: case 19: dec = currency ? d.total : d.quant; break;
        default: break;
        }
        OutField o = Make(f, i, numeric, dec);
        // A sum of unit prices means nothing, so field 13, srCena, is marked blank for the totals.
        // The Excel mark also covers 15 and 16, while the text mark covers 16 for currency alone.
        o.blankTotal = i == 13 || (currency && i == 16);
        o.blankExcel = i == 13 || i == 15 || i == 16;
        out << o;
    }
    return out;
}

// Figures start at 7, one place later than in NalOutFields, because RazhOutRow puts valKey ahead
// of the me text.
QList<OutField> RazhOutFields(const FieldList &fields, bool, const OutDecimals &d)
{
    QList<OutField> out;
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].visible)
            out << Make(fields[i], i, i >= 7, i == 7 ? d.quant : d.total);
    return out;
}

// Fields 13 to 16 are debit quantity and amount, then credit quantity and amount, as NalDocOutRow
// appends them.
QList<OutField> NalDocOutFields(const FieldList &fields, const OutDecimals &d)
{
    QList<OutField> out;
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].visible)
            out << Make(fields[i], i, i >= 13, (i == 13 || i == 15) ? d.quant : d.total);
    return out;
}

// Field 12 is the quantity; 13, 15 and 17 are the prices valCena, edCena and otcCena and get four
// decimals.
QList<OutField> RazhDocOutFields(const FieldList &fields, const OutDecimals &d)
{
    QList<OutField> out;
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].visible)
            out << Make(fields[i], i, i >= 12, i == 12 ? d.quant : (i == 13 || i == 15 || i == 17) ? 4 : d.total);
    return out;
}

OutRow RazhDocOutRow(const RazhDocLine &l)
{
    OutRow o;
    o.key = l.fld;
    o.valKey = l.val;
    for (const QString &k : l.fld)
        o.cells << Txt(k);
    // The empty text fills place 6, the field DocKey of kRazhSort, so that l.tip lands at 7.
    // Dropping it would move the later cells one column to the left.
    o.cells << Txt(l.val) << Txt(QString()) << Txt(l.tip) << Txt(l.nomer) << Txt(l.data) << Txt(l.arc)
            << Txt(l.arcN);
    const RazhCalc c = CalcRazhDoc(l);
    o.cells << Num(l.qu) << Num(c.valCena) << Num(l.valS) << Num(c.edCena) << Num(l.docS)
            << Num(c.otcCena) << Num(l.dostS) << Num(l.otsS) << Num(l.dds) << Num(l.akc);
    return o;
}

// Rows of another kind than Member are still printed, but detail keeps them out of the totals.
// valueDec is handed to CalcNal, which works out srCena, razl, fixing and valRazl.
OutRow NalOutRow(const NalRow &r, int valueDec)
{
    OutRow o;
    o.key = r.fld;
    o.rowKind = r.rowKind;
    o.detail = r.rowKind == Member;
    for (const QString &k : r.fld)
        o.cells << Txt(k);
    o.cells << Txt(r.me);
    const NalCalc c = CalcNal(r, valueDec);
    // The order is fixed by the numbers in NalOutFields: salq is cell 6, srCena 13, the date 15
    // and valRazl 19. Inserting a value here means changing the numbers there, in DetailDos and in
    // DetailSheet too.
    o.cells << Num(r.salq) << Num(r.sals) << Num(r.prihq) << Num(r.prihs) << Num(r.razhq)
            << Num(r.razhs) << Num(r.endq) << Num(c.srCena) << Num(r.ends)
            << Txt(r.lastDay.isValid() ? r.lastDay.toString(QStringLiteral("dd.MM.yyyy")) : QString())
            << Num(r.minzap) << Num(c.razl) << Num(c.fixing, !c.hasFixing) << Num(c.valRazl, !c.hasValRazl);
    return o;
}

// Same scheme as NalOutRow with valKey in cell 5, so r.me is cell 6, quant cell 7 and profit cell
// 18.
OutRow RazhOutRow(const RazhRow &r, int valueDec)
{
    OutRow o;
    o.key = r.fld;
    o.valKey = r.valKey;
    o.rowKind = r.rowKind;
    o.detail = r.rowKind == Member;
    for (const QString &k : r.fld)
        o.cells << Txt(k);
    o.cells << Txt(r.valKey) << Txt(r.me);
    const RazhCalc c = CalcRazh(r, valueDec);
    o.cells << Num(r.quant) << Num(c.valCena) << Num(r.valst) << Num(c.edCena) << Num(r.docst)
            << Num(r.otcquant) << Num(c.otcCena) << Num(r.dostst) << Num(r.otssuma) << Num(r.ddssuma)
            << Num(r.akciz) << Num(c.profit);
    return o;
}

// The empty text keeps place 5 for DOCKEY, so l.tip is cell 6 and the four figures are cells 13 to
// 16. An invalid date prints as blank.
OutRow NalDocOutRow(const NalDocLine &l)
{
    OutRow o;
    o.key = l.fld;
    for (const QString &k : l.fld)
        o.cells << Txt(k);
    o.cells << Txt(QString()) << Txt(l.tip) << Txt(l.nomer)
            << Txt(l.data.isValid() ? l.data.toString(QStringLiteral("dd.MM.yyyy")) : QString())
            << Txt(l.arc) << Txt(l.arcNumb) << Txt(l.dtSmet) << Txt(l.ktSmet) << Num(l.dtQuant)
            << Num(l.dtSuma) << Num(l.ktQuant) << Num(l.ktSuma);
    return o;
}

// A number flagged empty prints as nothing, so a value that does not apply can be told from a real
// zero.
QString CellText(const OutField &f, const OutCell &c)
{
    if (!f.numeric)
        return c.text;
    return c.empty ? QString() : c.value.Format(f.decimals);
}

TDosReport FamilyDos(const QString &caption, const QString &company, const QList<OutField> &cols,
                     const QList<OutRow> &rows)
{
    TDosReport rep(Widths(cols));
    QList<OutField> fitted = cols;
    // The widths are read back from the report, so the lines joined here agree with the widths it
    // holds.
    for (int i = 0; i < fitted.size(); ++i)
        fitted[i].width = rep.Widths().value(i);
    QList<bool> right;
    QStringList labels;
    for (const OutField &c : fitted) {
        right << c.numeric;
        labels << c.label;
    }
    rep.HeadTitle(caption.toUpper());
    rep.HeadCompany(company);
    rep.TitleRule();
    rep.Tagged(QStringLiteral("<Title>"), Join(fitted, labels, right));
    rep.TitleRule();
    rep.EmptyLine();
    rep.EndLine();
    for (const OutRow &r : rows) {
        QStringList cells;
        for (const OutField &c : fitted)
            cells << CellText(c, r.cells.value(c.index));
        rep.Line(Join(fitted, cells, right));
    }
    rep.Rule();
    const QList<Dec> totals = Totals(fitted, rows);
    QStringList cells;
    for (int i = 0; i < fitted.size(); ++i) {
        const OutField &c = fitted[i];
        // The label takes the first column when that is text. A numeric first column shows its
        // total, unless blankTotal is set, and the line goes without a label.
        if (i == 0 && !c.numeric)
            cells << kTotal;
        else if (!c.numeric || c.blankTotal)
            cells << QString();
        else
            cells << totals[i].Format(c.decimals);
    }
    rep.Line(Join(fitted, cells, right));
    rep.Rule();
    return rep;
}

// Prints each row followed by its document lines in one frame without inner bars. Both share a
// layout: identification on the left in a common width, figures on the right, so that debit and
// credit stand below receipt and issue.
TDosReport DetailDos(const QString &caption, const QString &company, const QList<OutField> &cols,
                     const QList<OutField> &docCols, const QList<OutRow> &rows,
                     const QList<QList<OutRow>> &docs)
{
    int a = 0, numSum = 0;
    QList<OutField> keys, nums;
    for (const OutField &c : cols) {
        // The one added to each width is the blank that keyPart and numPart put after a column.
        // Without it the frame would come out too narrow.
        if (c.index <= 5) {
            keys << c;
            a += c.width + 1;
        } else {
            nums << c;
            numSum += c.width + 1;
        }
    }
    // Document columns: identification under the keys, accounts under the opening columns,
    // debit and credit under the receipt and issue columns.
    QList<OutField> ident, moves;
    int b = 0;
    // Takes the width of the row's column with that field number, or the document column's own
    // width when the row does not show it.
    auto balanceWidth = [&](int index, int deflt) {
        for (const OutField &c : cols)
            if (c.index == index)
                return c.width;
        return deflt;
    };
    for (const OutField &d : docCols) {
        if (d.index >= 6 && d.index <= 10) {
            ident << d;
            b += d.width + 1;
        } else if (d.index >= 11 && d.index <= 16) {
            // Document fields 11 to 16 sit under row fields 6 to 11, five places lower: account 11
            // under salq 6, debit quantity 13 under prihq 8, credit amount 16 under razhs 11.
            OutField m = d;
            m.width = balanceWidth(d.index - 5, d.width);
            moves << m;
        }
    }
    // The left part takes the wider of the two. Keys of 30 and identification of 36 give 36, and
    // with figures of 80 the line is 36 + 80 + 2 bars = 118.
    const int l = std::max(a, b);
    const int w = l + numSum + 2;
    TDosReport rep({std::max(1, w - 2)});
    auto keyPart = [&](const QList<OutField> &fs, const QStringList &texts, int fill) {
        QString s;
        for (int i = 0; i < fs.size(); ++i)
            s += Fit(texts.value(i), fs[i].width, false) + ' ';
        return Fit(s, fill, false);
    };
    auto numPart = [&](const QList<OutField> &fs, const QStringList &texts) {
        QString s;
        for (int i = 0; i < fs.size(); ++i)
            s += Fit(texts.value(i), fs[i].width, fs[i].numeric) + ' ';
        return s;
    };
    auto labels = [](const QList<OutField> &fs) {
        QStringList out;
        for (const OutField &f : fs)
            out << f.label;
        return out;
    };
    rep.HeadTitle(caption.toUpper());
    rep.HeadCompany(company);
    rep.TitleRule();
    rep.Tagged(QStringLiteral("<Title>"), '|' + keyPart(keys, labels(keys), l) + numPart(nums, labels(nums)) + '|');
    QList<OutField> moveLabels = moves;
    for (OutField &m : moveLabels)
        m.numeric = false; // the second title row aligns its labels left
    // The document columns end at the issue amount while the row's figures may go on, so Fit fills
    // the line up to the right bar.
    rep.Tagged(QStringLiteral("<Title>"),
               '|' + Fit(keyPart(ident, labels(ident), l + 1) + numPart(moveLabels, labels(moves)), w - 2, false) + '|');
    rep.TitleRule();
    rep.EmptyLine();
    rep.EndLine();
    QList<Dec> totals(nums.size());
    for (int r = 0; r < rows.size(); ++r) {
        const OutRow &row = rows[r];
        QStringList kt, nt;
        for (const OutField &k : keys)
            kt << CellText(k, row.cells.value(k.index));
        for (int i = 0; i < nums.size(); ++i) {
            nt << CellText(nums[i], row.cells.value(nums[i].index));
            if (row.detail)
                totals[i] += row.cells.value(nums[i].index).value;
        }
        rep.Line('|' + keyPart(keys, kt, l) + numPart(nums, nt) + '|');
        // docs.value(r) gives an empty list past the end, so docs may be shorter than rows. The
        // two lists must be in the same order.
        for (const OutRow &d : docs.value(r)) {
            QStringList it, mt;
            for (const OutField &f : ident)
                it << CellText(f, d.cells.value(f.index));
            for (const OutField &f : moves)
                mt << CellText(f, d.cells.value(f.index));
            rep.Line('|' + Fit(keyPart(ident, it, l) + numPart(moves, mt), w - 2, false) + '|');
        }
        // The last row gets no rule because the line of equals signs closes it.
        if (r + 1 < rows.size())
            rep.Rule();
    }
    rep.Line(QString(w, '='));
    QStringList tt;
    for (int i = 0; i < nums.size(); ++i)
        tt << totals[i].Format(nums[i].decimals);
    rep.Line('|' + Fit(kExcelTotal, l, false) + numPart(nums, tt) + '|');
    rep.Line(QString(w, '='));
    return rep;
}

// cols and docCols come by value because their widths are changed here before drawing. Report 11
// takes the second heading line from the item's figures, other reports from the document's.
TDosReport RazhDetailDos(const QString &caption, const QString &company, QList<OutField> cols,
                         QList<OutField> docCols, const QList<OutRow> &rows,
                         const QList<QList<OutRow>> &docs, int reportNo)
{
    // The numeric columns of both levels are equally wide: document Qu..DocS under QUANT..DOCST,
    // OtcCena..Akc under OtcCena..AKCIZ (OTCQUANT has no document column).
    auto find = [](QList<OutField> &fs, int index) -> OutField * {
        for (OutField &f : fs)
            if (f.index == index)
                return &f;
        return nullptr;
    };
    for (OutField &d : docCols) {
        if (d.index < 12)
            continue;
        // Document fields 12 to 16 pair with item fields 7 to 11, and 17 to 21 with 13 to 17; the
        // step changes at 17 because item field 12 has no partner. Both take the larger width, so
        // 9 and 12 become 12 and 12.
        if (OutField *item = find(cols, d.index < 17 ? d.index - 5 : d.index - 4)) {
            const int w = std::max(item->width, d.width);
            item->width = d.width = w;
        }
    }
    QList<OutField> keys, nums, docText, docNums;
    int a = 0, b = 0;
    for (const OutField &c : cols)
        (c.index <= 6 ? keys : nums) << c;
    for (const OutField &c : keys)
        a += c.width + 1;
    for (const OutField &d : docCols) {
        if (d.index >= 7 && d.index <= 11) {
            docText << d;
            b += d.width + 1;
        } else if (d.index >= 12) {
            docNums << d;
        }
    }
    const int t = std::max(a, b);
    int n = 0;
    // The frame is sized by the figures that the second heading line shows; line() then cuts or
    // fills the other lines to the same width.
    for (const OutField &f : (reportNo == 11 ? nums : docNums))
        n += f.width + 1;
    const int w = t + n + 2;
    TDosReport rep({std::max(1, w - 2)});
    // A fill of 0 leaves the text at its own length. A positive fill sets the place where the
    // figures after it begin.
    auto text = [](const QList<OutField> &fs, const QStringList &v, int fill) {
        QString s;
        for (int i = 0; i < fs.size(); ++i)
            s += Fit(v.value(i), fs[i].width, false) + ' ';
        return fill > 0 ? Fit(s, fill, false) : s;
    };
    auto numbers = [](const QList<OutField> &fs, const QStringList &v) {
        QString s;
        for (int i = 0; i < fs.size(); ++i)
            s += Fit(v.value(i), fs[i].width, true) + ' ';
        return s;
    };
    auto line = [&](const QString &content) { return '|' + Fit(content, w - 2, false) + '|'; };
    auto labels = [](const QList<OutField> &fs) {
        QStringList out;
        for (const OutField &f : fs)
            out << f.label;
        return out;
    };
    rep.HeadTitle(caption.toUpper());
    rep.HeadCompany(company);
    rep.TitleRule();
    rep.Tagged(QStringLiteral("<Title>"), line(text(keys, labels(keys), 0)));
    rep.Tagged(QStringLiteral("<Title>"),
               line(text(docText, labels(docText), t) + numbers(reportNo == 11 ? nums : docNums,
                                                                labels(reportNo == 11 ? nums : docNums))));
    rep.TitleRule();
    rep.EmptyLine();
    rep.Tagged(QStringLiteral("<EndLine>"), '|' + QString(w - 2, '-') + '|');
    QList<Dec> totals(nums.size());
    for (int r = 0; r < rows.size(); ++r) {
        const OutRow &row = rows[r];
        QStringList kt, nt;
        for (const OutField &k : keys)
            kt << CellText(k, row.cells.value(k.index));
        for (int i = 0; i < nums.size(); ++i) {
            nt << CellText(nums[i], row.cells.value(nums[i].index));
            if (row.detail)
                totals[i] += row.cells.value(nums[i].index).value;
        }
        rep.Line(line(text(keys, kt, t) + numbers(nums, nt)));
        for (const OutRow &d : docs.value(r)) {
            QStringList dt, dn;
            for (const OutField &f : docText)
                dt << CellText(f, d.cells.value(f.index));
            QString num;
            for (const OutField &f : docNums) {
                // Item field 12 stands between the columns of DocS and OtcCena with nothing from
                // the document below it. Blanks of its width plus the separator keep the later
                // figures under their columns; when field 12 is not shown, no gap is made.
                if (reportNo == 11 && f.index == 17)
                    if (const OutField *oq = find(cols, 12))
                        num += QString(oq->width, ' ') + ' ';
                num += Fit(CellText(f, d.cells.value(f.index)), f.width, true) + ' ';
            }
            rep.Line(line(text(docText, dt, t) + num));
        }
        if (r + 1 < rows.size())
            rep.Rule();
    }
    rep.Line(QString(w, '='));
    QStringList tt;
    for (int i = 0; i < nums.size(); ++i)
        tt << totals[i].Format(nums[i].decimals);
    rep.Line(line(Fit(kTotal, t, false) + numbers(nums, tt)));
    rep.Line(QString(w, '='));
    return rep;
}

// Prints the book figures and leaves four columns of 10 blank to be filled in by hand. The
// headings match the lines when cols holds its text columns first and then ENDQ and ENDS as the
// numeric ones.
TDosReport InventoryDos(const QString &caption, const QString &company, const QList<OutField> &cols,
                        const QList<OutRow> &rows)
{
    QList<int> widths = Widths(cols);
    widths << 10 << 10 << 10 << 10;
    TDosReport rep(widths);
    const int w = rep.Width();
    int wq = 0, ws = 0;
    QString textLabels, textBlanks;
    for (const OutField &c : cols) {
        if (c.name == QLatin1String("ENDQ"))
            wq = c.width;
        else if (c.name == QLatin1String("ENDS"))
            ws = c.width;
        if (!c.numeric) {
            textLabels += Fit(c.label, c.width, false) + '|';
            textBlanks += QString(c.width, ' ') + '|';
        }
    }
    const QString blanks10 = QString(10, ' ');
    const QString handFill = blanks10 + '|' + blanks10 + '|' + blanks10 + '|' + blanks10 + '|';
    rep.HeadTitle(caption.toUpper());
    rep.HeadCompany(company);
    rep.TitleRule();
    // A group heading spans two columns and the bar between them: wq + ws + 1 for the book
    // figures, and 10 + 1 + 10 = 21 for each pair left blank.
    rep.Tagged(QStringLiteral("<Title>"), '|' + textLabels + PrnTitle(wq + ws + 1, QStringLiteral("ПО СЧЕТОВОДНИ ДАННИ"), ' ') + '|' +
                                              PrnTitle(21, QStringLiteral("УСТАНОВЕНА НАЛИЧНОСТ"), ' ') + '|' +
                                              PrnTitle(21, QStringLiteral("УСТАНОВЕНА РАЗЛИКА"), ' ') + '|');
    const QString qs = PrnTitle(10, QStringLiteral("КОЛИЧЕСТВО"), ' ') + '|' + PrnTitle(10, QStringLiteral("СТОЙНОСТ"), ' ') + '|';
    rep.Tagged(QStringLiteral("<Title>"), '|' + textBlanks + PrnTitle(wq, QStringLiteral("КОЛИЧЕСТВО"), ' ') + '|' +
                                              PrnTitle(ws, QStringLiteral("СТОЙНОСТ"), ' ') + '|' + qs + qs);
    rep.TitleRule();
    QString empty(QLatin1Char('|'));
    for (const OutField &c : cols)
        empty += QString(c.width, ' ') + '|';
    rep.Tagged(QStringLiteral("<EmptyLine>"), empty + QString(21, ' ') + '|' + QString(21, ' ') + '|');
    rep.EndLine();
    QList<bool> right;
    for (const OutField &c : cols)
        right << c.numeric;
    for (int r = 0; r < rows.size(); ++r) {
        QStringList cells;
        for (const OutField &c : cols)
            cells << CellText(c, rows[r].cells.value(c.index));
        // Join ends with a bar, so handFill follows directly without one of its own in front.
        rep.Line(Join(cols, cells, right) + handFill);
        if (r + 1 < rows.size())
            rep.Rule();
    }
    rep.Line(QString(w, '='));
    const QList<Dec> totals = Totals(cols, rows);
    QStringList cells;
    // The first column carries the label whatever its kind, so a numeric first column would show
    // no total.
    for (int i = 0; i < cols.size(); ++i)
        cells << (i == 0 ? kTotal : cols[i].numeric ? totals[i].Format(cols[i].decimals) : QString());
    rep.Line(Join(cols, cells, right) + handFill);
    rep.Line(QString(w, '='));
    return rep;
}

// Two decimals give "#,##0.00"; zero or a negative number gives the form without a decimal point.
QString ExcelNumberFormat(int decimals)
{
    return decimals > 0 ? "#,##0." + QString(decimals, '0') : QStringLiteral("#,##0");
}

// The title is row 1, the headings row 2, the data starts at row 3 and the row of the totals is
// returned: ten rows fill 3 to 12 and the result is 13. numberDecimals of 0 or more replaces the
// decimals of the columns; a negative one leaves them their own.
int FamilySheet(office::Worksheet &sh, const QString &user, const QString &caption,
                const QList<OutField> &cols, const QList<OutRow> &rows, int numberDecimals)
{
    const QString last = office::ColumnName(std::max<int>(1, cols.size()));
    SheetTitle(sh, user, 2, caption, last);
    for (int i = 0; i < cols.size(); ++i)
        sh.SetText(2, i + 1, cols[i].label);
    HeadingStyle(sh, "A2:" + last + "2");
    auto format = [&](const OutField &c) { return ExcelNumberFormat(numberDecimals >= 0 ? numberDecimals : c.decimals); };
    int row = 3;
    for (const OutRow &r : rows) {
        for (int i = 0; i < cols.size(); ++i)
            PutCell(sh, row, i + 1, cols[i], r.cells.value(cols[i].index), format(cols[i]));
        ++row;
    }
    const QList<Dec> totals = Totals(cols, rows);
    sh.SetText(row, 1, kExcelTotal);
    // The first column is passed over because its cell already holds the total label.
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].numeric && !cols[i].blankExcel && i > 0)
            sh.SetNumber(row, i + 1, totals[i].toDouble(), format(cols[i]));
    // Columns are widened but not narrowed, so a larger width already set in the sheet stays.
    for (int i = 0; i < cols.size(); ++i)
        if (sh.ColumnWidth(i + 1) < cols[i].width)
            sh.SetColumnWidth(i + 1, cols[i].width);
    return row;
}

// Uses two heading rows, with data from row 4, and returns the row of the totals. Text labels are
// counted one after the other while data goes by position in cols, so the text columns have to
// come first for both to meet.
int InventorySheet(office::Worksheet &sh, const QString &user, const QString &caption,
                   const QList<OutField> &cols, const QList<OutRow> &rows)
{
    int n = 0;
    for (const OutField &c : cols)
        if (!c.numeric)
            ++n;
    // The six columns after the texts are three pairs of quantity and amount. The rows fill as
    // many of them as cols has numeric fields; the rest stay blank.
    const QString last = office::ColumnName(n + 6);
    SheetTitle(sh, user, 2, caption, last);
    HeadingStyle(sh, "A2:" + last + "3");
    int col = 1;
    for (const OutField &c : cols)
        if (!c.numeric)
            sh.SetText(2, col++, c.label);
    const char *const row2[] = {"СЧЕТОВОДНА", "НАЛИЧНОСТ", "УСТАНОВЕНА", "НАЛИЧНОСТ", "УСТАНОВЕНА", "РАЗЛИКА"};
    for (int i = 0; i < 6; ++i) {
        sh.SetText(2, n + 1 + i, QString::fromUtf8(row2[i]));
        sh.SetText(3, n + 1 + i, i % 2 ? QStringLiteral("СТОЙНОСТ") : QStringLiteral("КОЛИЧЕСТВО"));
    }
    int row = 4;
    for (const OutRow &r : rows) {
        for (int i = 0; i < cols.size(); ++i) {
            const OutCell &c = r.cells.value(cols[i].index);
            PutCell(sh, row, i + 1, cols[i], c, ExcelNumberFormat(cols[i].decimals));
        }
        ++row;
    }
    const QList<Dec> totals = Totals(cols, rows);
    sh.SetText(row, 1, kExcelTotal);
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].numeric)
            sh.SetNumber(row, i + 1, totals[i].toDouble(), ExcelNumberFormat(cols[i].decimals));
    for (int i = 0; i < cols.size() && i < 8; ++i)
        if (!cols[i].numeric && sh.ColumnWidth(i + 1) < cols[i].width)
            sh.SetColumnWidth(i + 1, cols[i].width);
    return row;
}

// Document lines go below their row from column 1 on, in their own column order, so unlike in
// RazhDetailSheet their figures do not stand under those of the row. Returns the row of the
// totals.
int DetailSheet(office::Worksheet &sh, const QString &user, const QString &caption,
                const QList<OutField> &cols, const QList<OutField> &docCols, const QList<OutRow> &rows,
                const QList<QList<OutRow>> &docs)
{
    // The document fields in index order, the two accounts last.
    QList<OutField> docOrder, accounts;
    for (const OutField &d : docCols)
        (d.name == QLatin1String("DtSmet") || d.name == QLatin1String("KtSmet") ? accounts : docOrder) << d;
    docOrder << accounts;
    // The larger column set decides how far the styles of title, headings and rows reach. The 1
    // keeps the column name valid when both sets are empty.
    const int width = std::max<int>({1, int(cols.size()), int(docOrder.size())});
    const QString last = office::ColumnName(width);
    SheetTitle(sh, user, 2, caption, last);
    for (int i = 0; i < cols.size(); ++i)
        sh.SetText(2, i + 1, cols[i].label);
    for (int i = 0; i < docOrder.size(); ++i)
        sh.SetText(3, i + 1, docOrder[i].label);
    HeadingStyle(sh, "A2:" + last + "3");
    int row = 4;
    for (int r = 0; r < rows.size(); ++r) {
        for (int i = 0; i < cols.size(); ++i)
            PutCell(sh, row, i + 1, cols[i], rows[r].cells.value(cols[i].index), ExcelNumberFormat(cols[i].decimals));
        const QString line = RowRange(row, last);
        sh.SetBold(line);
        sh.SetFontSize(line, 8);
        ++row;
        for (const OutRow &d : docs.value(r)) {
            for (int i = 0; i < docOrder.size(); ++i)
                PutCell(sh, row, i + 1, docOrder[i], d.cells.value(docOrder[i].index),
                        ExcelNumberFormat(docOrder[i].decimals));
            sh.SetFontSize(RowRange(row, last), 8);
            ++row;
        }
    }
    const QList<Dec> totals = Totals(cols, rows);
    sh.SetText(row, 1, kExcelTotal);
    // Column 1 holds the label, so sums start at the second column. Fields numbered above 15 get
    // no total.
    for (int i = 1; i < cols.size(); ++i)
        if (cols[i].numeric && cols[i].index <= 15)
            sh.SetNumber(row, i + 1, totals[i].toDouble(), ExcelNumberFormat(cols[i].decimals));
    for (int i = 0; i < cols.size(); ++i)
        if (sh.ColumnWidth(i + 1) < cols[i].width)
            sh.SetColumnWidth(i + 1, cols[i].width);
    return row;
}

int RazhDetailSheet(office::Worksheet &sh, const QString &user, const QString &caption,
                    const QList<OutField> &cols, const QList<OutField> &docCols, const QList<OutRow> &rows,
                    const QList<QList<OutRow>> &docs, int reportNo)
{
    QList<OutField> texts, nums, docTexts, docNums;
    for (const OutField &c : cols)
        (c.index <= 6 ? texts : nums) << c;
    for (const OutField &d : docCols) {
        if (d.index >= 7 && d.index <= 11)
            docTexts << d;
        else if (d.index >= 12)
            docNums << d;
    }
    // The numbers start in column G; a document's number stands under the item field it pairs
    // with (Qu..DocS under QUANT..DOCST, OtcCena..Akc under OtcCena..AKCIZ), so the sales
    // report leaves the report-quantity column of its documents empty.
    const int first = std::max<int>(7, int(texts.size()) + 1);
    // first is 7 for up to six text columns, which keeps the figures clear of the five document
    // texts in columns 2 to 6; seven texts push it to 8. The result is -1 when the item does not
    // show the field.
    auto itemColumn = [&](int itemIndex) {
        for (int i = 0; i < nums.size(); ++i)
            if (nums[i].index == itemIndex)
                return first + i;
        return -1;
    };
    QList<int> docAt;
    int spare = first + int(nums.size());
    for (const OutField &d : docNums) {
        // Same pairing as in RazhDetailDos. A figure whose item field is not shown goes to the
        // next free column right of the item's figures, so it does not overwrite a paired one.
        const int at = itemColumn(d.index < 17 ? d.index - 5 : d.index - 4);
        docAt << (at > 0 ? at : spare++);
    }
    // docAt is searched as well because spare columns lie beyond the item's figures, and title and
    // heading styles have to reach them.
    int lastCol = std::max<int>({int(texts.size()), 1 + int(docTexts.size()), first - 1 + int(nums.size())});
    for (int c : docAt)
        lastCol = std::max(lastCol, c);
    const QString last = office::ColumnName(lastCol);
    SheetTitle(sh, user, 3, caption, last);
    HeadingStyle(sh, "A2:" + last + "3");
    for (int i = 0; i < texts.size(); ++i)
        sh.SetText(2, i + 1, texts[i].label);
    for (int i = 0; i < docTexts.size(); ++i)
        sh.SetText(3, 2 + i, docTexts[i].label);
    // Row 3 has room for one set of figure labels: the item's for report 11, otherwise the
    // document's, in the columns docAt gives them.
    if (reportNo == 11) {
        for (int i = 0; i < nums.size(); ++i)
            sh.SetText(3, first + i, nums[i].label);
    } else {
        for (int i = 0; i < docNums.size(); ++i)
            sh.SetText(3, docAt[i], docNums[i].label);
    }
    int row = 4;
    for (int r = 0; r < rows.size(); ++r) {
        const OutRow &item = rows[r];
        for (int i = 0; i < texts.size(); ++i)
            PutCell(sh, row, i + 1, texts[i], item.cells.value(texts[i].index), {});
        for (int i = 0; i < nums.size(); ++i)
            PutCell(sh, row, first + i, nums[i], item.cells.value(nums[i].index), ExcelNumberFormat(nums[i].decimals));
        ++row;
        for (const OutRow &d : docs.value(r)) {
            for (int i = 0; i < docTexts.size(); ++i)
                PutCell(sh, row, 2 + i, docTexts[i], d.cells.value(docTexts[i].index), {});
            for (int i = 0; i < docNums.size(); ++i)
                PutCell(sh, row, docAt[i], docNums[i], d.cells.value(docNums[i].index),
                        ExcelNumberFormat(docNums[i].decimals));
            ++row;
        }
    }
    // Totals gets nums and not cols, so its position i is the same i as in the sheet column first
    // + i.
    const QList<Dec> totals = Totals(nums, rows);
    sh.SetText(row, 1, kExcelTotal);
    for (int i = 0; i < nums.size(); ++i)
        sh.SetNumber(row, first + i, totals[i].toDouble(), ExcelNumberFormat(nums[i].decimals));
    for (int i = 0; i < docTexts.size(); ++i)
        if (sh.ColumnWidth(2 + i) < docTexts[i].width)
            sh.SetColumnWidth(2 + i, docTexts[i].width);
    for (int i = 0; i < docNums.size(); ++i)
        if (sh.ColumnWidth(docAt[i]) < docNums[i].width)
            sh.SetColumnWidth(docAt[i], docNums[i].width);
    return row;
}

namespace {
// index is the number of a document field as the DocOutRow functions place it. column is the SQL
// expression to sort by, which may be more than a column name.
struct SortField
{
    int index;
    const char *column;
};
const SortField kNalSort[] = {{5, "DOCKEY"},   {6, "Tip"},     {7, "Nomer"},    {8, "SortDate"},
                              {9, "Arc"},      {10, "ArcNumb"}, {11, "DtSmet"},  {12, "KtSmet"},
                              {13, "DtQuant"}, {14, "DtSuma"},  {15, "KtQuant"}, {16, "KtSuma"}};
// Data of WRAZHDOC is the text dd.mm.yyyy: its order is that of the date it holds.
const SortField kRazhSort[] = {{6, "DocKey"},
                               {7, "Tip"},
                               {8, "Nomer"},
                               {9, "substr(Data, 7, 4) || substr(Data, 4, 2) || substr(Data, 1, 2)"},
                               {10, "Arc"},
                               {11, "ArcN"},
                               {12, "Qu"},
                               {14, "ValS"},
                               {16, "DocS"},
                               {18, "DostS"},
                               {19, "OtsS"},
                               {20, "Dds"},
                               {21, "Akc"}};
} // namespace

// Gives an empty text for a field the table does not list, such as the worked-out prices 13, 15
// and 17 of kRazhSort; OrderBy leaves those out.
QString DocSort::Column(int fieldIndex) const
{
    auto find = [fieldIndex](const auto &list) {
        for (const SortField &f : list)
            if (f.index == fieldIndex)
                return QString::fromLatin1(f.column);
        return QString();
    };
    return razh ? find(kRazhSort) : find(kNalSort);
}

// The first two characters of an entry are its number, counting from 1 at field Hidden(). With
// Hidden() at 6, entry 3 is field 8, SortDate. A blank entry reads as 0 and lands one below the
// first field offered, in this case 5, DOCKEY. A column met twice keeps its first place.
QString DocSort::OrderBy(const QStringList &entries) const
{
    QStringList columns;
    for (const QString &e : entries) {
        const int n = e.left(2).trimmed().toInt();
        const QString c = Column(n + Hidden() - 1);
        if (!c.isEmpty() && !columns.contains(c))
            columns << c;
    }
    return columns.join(QStringLiteral(", "));
}

// OrderBy reads just the leading number; the words are for the user. Blanks bring the list to
// seven entries for razh and eight otherwise, and as they lead to the same column the repeats add
// nothing to the order.
QStringList DocSort::Initial() const
{
    QStringList out = {"1 Тип", "2 Номер", "3 Дата", "4 Архив", "5 Архивен No"};
    if (razh)
        return out << QStringLiteral(" ") << QStringLiteral(" ");
    return out << QStringLiteral("6 Дт сметка") << QStringLiteral("7 Кт сметка") << QStringLiteral(" ");
}

// Reverses the numbering OrderBy reads: with Hidden() at 6, field 8 becomes entry 3. The two
// formulas have to change together.
QString DocSort::Entry(const FieldList &fields, int fieldIndex) const
{
    return QString::number(fieldIndex - Hidden() + 1) + ' ' + fields.value(fieldIndex).label;
}

QStringList DocSort::Entries(const FieldList &fields) const
{
    QStringList out;
    // The upper limits are the last text fields, arcN at 11 and ktSmet at 12, so the figures are
    // not offered for sorting although the tables list columns for them.
    for (int i = Hidden(); i <= (razh ? 11 : 12); ++i)
        out << Entry(fields, i);
    return out;
}

} // namespace mirt::stock
