/*
 * Writes the groups held in the work tables of statement 4 or 6 as a bordered text report, as an
 * Excel sheet that also feeds the Word export, and as a printed layout. All three outputs take
 * their data from ForEach, which reads one header at a time and lets MakeSide join the rows of
 * each side to the properties of its account. Those properties, the number of analytic levels and
 * the quantity kind, decide which lines and columns a side gets. The text and the sheet are
 * written while the groups are being read; the layout first collects items for the whole statement
 * and then defines bands that pick the items they print. The text and the sheet add a document
 * block when the texts ask for it.
 */
#include "Hron4Out.h"

#include "HronFit.h"
#include "ItemReport.h"
#include "Mask.h"
#include "MirtLibQt.h"
#include "OfficeAuto.h"

#include <QDate>

namespace mirt::chrono {
namespace {

const QString kTitle1 = QStringLiteral("ХРОНОЛОГИЧНА ВЕДОМОСТ");

// Widths in characters of one paper size, with `w` the whole line including both borders. The
// fields must add up to `w` for every kind of line, or the right border breaks. The A4 header line
// is 1 + 60 + 1 + 60 + 1 + 12 + 1 + 14 + 2 = 152, and its analytic line is 1 + 10 + 1 + 3 * 41 +
// 15 + 2 = 152.
struct Widths
{
    int w, acc, date, value, perLine, slot, name, unit, quant, code, valS;
    QList<int> values; // DocS, DostS, OtsS, DDS, Akciz
    QList<int> doc;    // Tip, Nomer, Data, Arc, ArcNumb, Opis
};
// The document line has to fill the same width: its six columns take 144 on A4, each is followed
// by a blank, and the two borders bring it to 152.
const Widths kA4{152, 60, 12, 14, 3, 15, 51, 6, 10, 5, 12, {12, 12, 12, 12, 11},
                 {20, 20, 10, 20, 20, 54}};
const Widths kA3{192, 71, 30, 14, 4, 14, 62, 6, 12, 5, 17, {17, 16, 16, 16, 16},
                 {20, 20, 20, 20, 20, 84}};

QString Date(const QDate &d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

// The quantity totals of one side: Quant, ValS, DocS, DostS, OtsS, DDS, Akciz.
QList<double> SideTotals(const THron4Out::Side &s, int dec)
{
    // Seven places in the order of `v` below; the callers rely on it, taking 0 for the quantity, 1
    // for the currency value and 2 to 6 for the amounts.
    QList<double> tot(7, 0.0);
    for (const Hron4Detail &d : s.rows) {
        const double v[7] = {d.quant, d.valS, d.docS, d.dostS, d.otsS, d.dds, d.akciz};
        // Each value is rounded before it is added and the sum after it, so that a total agrees
        // with values shown at the same decimals: 1.004 three times at two decimals gives 3.00,
        // where the unrounded sum would show 3.01. Quantities use the decimals of the side, the
        // rest those passed in.
        tot[0] = RealRound(s.q, tot[0] + RealRound(s.q, v[0]));
        for (int i = 1; i < 7; ++i)
            tot[i] = RealRound(dec, tot[i] + RealRound(dec, v[i]));
    }
    return tot;
}

// Captions of the quantity columns after "Наименование" and "Мярка ", by the side's kind.
QStringList Hron4QtyCaptions(int kind)
{
    // Both kinds return eight captions, since the callers index them from 0 to 7. A currency side
    // leaves places 1 and 2 empty, because its rows print no currency code or currency value
    // there.
    if (kind == 1)
        return {"Количество",   "",       "",           "Стойност", "Доставна ст.",
                "Стойност БНБ", "В Евро", "Вал.разлика"};
    return {"Количество",   "Вал.",     "Вал.стойност", "Стойност",
            "Доставна ст.", "Отстъпка", "ДДС",          "Акциз"};
}

// In the order in which both outputs list the fields of a document; a change here needs the same
// change in the two `f` lists.
const QStringList kDocCaptions = {"Тип док.", "Номер", "Дата", "Архив", "Арх.номер", "Описание"};

} // namespace

THron4Out::THron4Out(const QSqlDatabase &work, THron2Dat &dat, Hron4OutParams params)
    : THron4Out(work, false, dat, std::move(params), Texts{})
{
}

THron4Out::THron4Out(const QSqlDatabase &work, bool six, THron2Dat &dat, Hron4OutParams params,
                     Texts texts)
    : mDat(dat), mP(std::move(params)), mT(std::move(texts)), mReader(work, six)
{
}

// An account that is not found counts as having no analytic levels and no quantities, so the text
// and the sheet print neither captions nor rows for its side.
THron4Out::Side THron4Out::MakeSide(const QString &smet, const QList<Hron4Detail> &rows) const
{
    Side s;
    s.smet = smet;
    const Hron2Smet acc = mDat.Smet(smet);
    s.n = acc.found ? acc.anals : 0;
    s.k = acc.found ? acc.quant : 0;
    // Only kinds 1 to 7 have an entry of their own in quantDec; the check keeps the index in range
    // and gives any other kind two decimals.
    s.q = s.k >= 1 && s.k <= 7 ? mP.quantDec[s.k] : 2;
    for (int i = 0; i < s.n; ++i)
        s.nomNames << acc.nomNames[i];
    s.rows = rows;
    return s;
}

// The Group is a temporary that ends with the visit, so a visitor has to copy what it wants to
// keep. Nothing is returned: a failed read leaves its text in mError, which is cleared at the
// start of every walk and therefore tells about the last one only.
void THron4Out::ForEach(const Visit &visit) const
{
    mError.clear();
    mReader.Each(
        std::max(0, mP.filterKey),
        [&](const Hron4Header &h, const QList<Hron4Detail> &dt, const QList<Hron4Detail> &kt,
            const QList<Hron6Doc> &docs) {
            visit(Group{h, MakeSide(h.dt, dt), MakeSide(h.kt, kt), docs});
        },
        &mError);
}

int THron4Out::Count() const
{
    // The same key as in ForEach, so that the count is the number of groups a full walk visits and
    // can serve as the maximum of the progress.
    return mReader.Count(std::max(0, mP.filterKey));
}

TDosReport THron4Out::Dos(bool a3, const std::function<void(int pos, int max)> &progress) const
{
    const Widths &w = a3 ? kA3 : kA4;
    const int dec = mP.decimals;
    // Statement 6 writes a longer text whole; statement 4 keeps every cell to its width.
    const bool cut = !mT.documents;
    // Pad only fills up a short text; the cut is a step of its own. A name of 65 characters in the
    // 60 of an A4 account column loses five in statement 4, while in statement 6 it stays whole
    // and moves the rest of its line to the right.
    auto cell = [cut](const QString &text, int width) {
        return cut ? Pad(text, width).left(width) : Pad(text, width);
    };
    TDosReport rep({w.w - 2});
    rep.HeadTitle(kTitle1);
    rep.HeadTitle(mT.title2);
    rep.HeadTitle(PeriodText(mP.period));
    rep.HeadCompany(mP.company);
    rep.TitleRule();
    // On A4 these captions take 136 characters. Statement 4 adds 14 for the value and 2 for the
    // end of the line; statement 6 fills up to 151 and sets the border itself, and both reach 152.
    const QString heads = "|" + Pad(QStringLiteral("ДТ СМЕТКА"), w.acc) + " " +
                          Pad(QStringLiteral("КТ СМЕТКА"), w.acc) + " " +
                          Pad(QStringLiteral("ДАТА"), w.date) + " ";
    rep.Tagged(QStringLiteral("<Title>"),
               mT.documents ? Pad(heads + Pad(QStringLiteral("СТОЙНОСТ"), 14) + " ", w.w - 1) + "|"
                            : heads + LeftPad(QStringLiteral("СТОЙНОСТ"), 14) + " |");
    rep.TitleRule();
    rep.Tagged(QStringLiteral("<EmptyLine>"), "|" + ConstStr(' ', w.w - 2) + "|");
    rep.EndLine();
    // Writes one line's worth of levels from `from` on, 40 characters and a blank each. Places
    // past the last level are filled with blanks, so the length is the same for any number of
    // levels and the value after them stays in its column.
    auto levelSlots = [&](const QStringList &names, int from, int n) {
        QString s;
        for (int j = from; j < from + w.perLine; ++j)
            s += (j < n ? cell(names.value(j), 40) : ConstStr(' ', 40)) + " ";
        return s;
    };
    // Serves captions and rows alike, which keeps the names of the levels above their values. Two
    // lines are enough for six levels, as a line holds three on A4 and four on A3. The second one
    // starts with 11 blanks, the width of the account and the blank after it, and has no value.
    auto analLines = [&](const QString &acc, const QStringList &names, int n,
                         const QString &value) {
        rep.Line("|" + cell(acc, 10) + " " + levelSlots(names, 0, n) + value + " |");
        if (n > w.perLine)
            rep.Line("|" + ConstStr(' ', 11) + levelSlots(names, w.perLine, n) +
                     ConstStr(' ', w.slot) + " |");
    };
    int done = 0;
    // Counting asks the tables once more, so it is done only when someone follows the progress.
    const int count = progress ? Count() : 0;
    if (progress)
        progress(0, count);
    ForEach([&](const Group &g) {
        if (progress)
            progress(++done, count);
        const Hron4Header &h = g.h;
        rep.Line("|" + cell(h.dt + " " + h.dtName, w.acc) + " " + cell(h.kt + " " + h.ktName, w.acc) +
                 " " + (mP.byDates ? Pad(Date(h.refDate), w.date) : ConstStr(' ', w.date)) + " " +
                 RealToStr(14, dec, true, h.suma) + " |");
        // Debit first, then credit; each side ends with a dashed line even when it has no rows.
        for (const Side *s : {&g.dt, &g.kt}) {
            if (s->n > 0)
                analLines(QStringLiteral("СМЕТКА"), s->nomNames, s->n, ConstStr(' ', w.slot));
            if (s->k != 0) {
                const QStringList caps = Hron4QtyCaptions(s->k);
                // The code caption is one narrower than its column: every caption here is followed
                // by a blank, while in the rows the code runs straight into the currency value. On
                // A4 that is 4 + 1 against 5.
                const QList<int> cw = {w.quant,     w.code - 1,  w.valS,      w.values[0],
                                       w.values[1], w.values[2], w.values[3], w.values[4]};
                QString l =
                    "|" + Pad(QStringLiteral("Наименование"), w.name) + QStringLiteral("Мярка ");
                for (int i = 0; i < 8; ++i)
                    l += LeftPad(caps[i], cw[i]) + " ";
                rep.Line(l + "|");
            }
            for (const Hron4Detail &d : s->rows) {
                // Without quantities the amount stands at the end of the analytic line. With them
                // it has a column of its own in the line below, so blanks of the same width are
                // put here.
                if (s->n > 0) {
                    QStringList names;
                    for (int i = 0; i < 6; ++i)
                        names << d.anal[i];
                    analLines(d.smet, names, s->n,
                              s->k != 0 ? ConstStr(' ', w.slot)
                                        : RealToStr(w.slot, dec, true, d.docS));
                }
                if (s->k == 0)
                    continue;
                // Kinds from 2 up show a currency code and value. A currency side puts blanks of
                // the same total width instead, 5 + 12 + 1 = 18 on A4, so the amounts after them
                // stay under their captions.
                const bool stock = s->k >= 2;
                QString l = "|" + cell(d.matName, w.name) + cell(d.me, w.unit) +
                            RealToStr(w.quant, s->q, true, d.quant) + " " +
                            (stock ? cell(d.valCode, w.code) +
                                         RealToStr(w.valS, mP.valDec, true, d.valS) + " "
                                   : ConstStr(' ', w.code + w.valS + 1));
                // The order has to match the captions, w.values and places 2 to 6 of SideTotals.
                const double v[5] = {d.docS, d.dostS, d.otsS, d.dds, d.akciz};
                for (int i = 0; i < 5; ++i)
                    l += RealToStr(w.values[i], dec, true, v[i]) + " ";
                rep.Line(l + "|");
            }
            // A single row would only be repeated by its total, so the total needs at least two.
            // The line is built from the same widths as the rows above it.
            if (s->k != 0 && s->rows.size() > 1) {
                const QList<double> tot = SideTotals(*s, dec);
                QString l = "|" + Pad(QStringLiteral("О Б Щ О"), w.name) + ConstStr(' ', w.unit) +
                            RealToStr(w.quant, s->q, true, tot[0]) + " " +
                            (s->k >= 2 ? ConstStr(' ', w.code) +
                                             RealToStr(w.valS, mP.valDec, true, tot[1]) + " "
                                       : ConstStr(' ', w.code + w.valS + 1));
                for (int i = 0; i < 5; ++i)
                    l += RealToStr(w.values[i], dec, true, tot[2 + i]) + " ";
                rep.Line(l + "|");
            }
            rep.Line(ConstStr('-', w.w));
        }
        if (mT.documents) {
            QString l = "|";
            for (int i = 0; i < 6; ++i)
                l += Pad(kDocCaptions[i], w.doc[i]) + " ";
            rep.Line(l + "|");
            // The fields are padded but not cut: a description longer than its column is printed
            // whole and pushes the border out.
            for (const Hron6Doc &d : g.docs) {
                const QStringList f = {d.tip, d.nomer, Date(d.data), d.arc, d.arcNumb, d.opis};
                l = "|";
                for (int i = 0; i < 6; ++i)
                    l += Pad(f[i], w.doc[i]) + " ";
                rep.Line(l + "|");
            }
        }
        rep.Line(ConstStr('=', w.w));
    });
    return rep;
}

bool THron4Out::PageView(const QString &workDir, bool a3,
                         const std::function<void(int pos, int max)> &progress) const
{
    return Dos(a3, progress).PageView(workDir);
}

void THron4Out::WriteSheet(office::Worksheet &sh) const
{
    const int dec = mP.decimals;
    // The longest text of each column in characters; sheet columns count from 1, so place 0 stays
    // unused.
    QList<int> longest(11, 0);
    // The first row under the three title rows. put, num and style all work on the row this
    // variable currently names, so each block has to finish its cells before it moves on.
    int row = 4;
    auto put = [&](int col, const QString &text) {
        sh.SetText(row, col, text);
        longest[col] = std::max(longest[col], int(text.size()));
    };
    // Amounts and quantities as numbers with the decimals the statement shows.
    auto num = [&](int col, double x, int d) {
        sh.SetNumber(row, col, RealRound(d, x), office::DecimalsFormat(d));
        // The width is measured on the text the cell displays, which can be asked only after the
        // number and its format are set.
        longest[col] = std::max(longest[col], int(sh.DisplayText(row, col).size()));
    };
    // Formats columns A to J of the current row; an interior of 0 leaves the background as it is.
    auto style = [&](bool bold, double size, int interior) {
        const QString range = QStringLiteral("A%1:J%1").arg(row);
        if (bold) {
            sh.SetBold(range);
            sh.SetFontColor(range, Qt::black);
        }
        sh.SetFontSize(range, size);
        if (interior > 0)
            sh.SetInterior(range, interior);
    };
    sh.SetBold(QStringLiteral("A1:J1"));
    sh.SetFontSize(QStringLiteral("A1:J1"), 10);
    sh.SetBold(QStringLiteral("A2:J3"));
    sh.SetFontSize(QStringLiteral("A2:J3"), 9);
    sh.SetText(1, 1, mP.user);
    sh.SetText(1, 3, kTitle1);
    sh.SetText(2, 3, mT.title2);
    sh.SetText(3, 3, PeriodText(mP.period));
    // Statement 6 has no date column in its sheet.
    const bool date = mP.byDates && !mT.documents;
    ForEach([&](const Group &g) {
        style(true, 9, 33);
        put(1, QStringLiteral("ДТ СМЕТКА"));
        put(2, QStringLiteral("НАИМЕНОВАНИЕ"));
        put(3, QStringLiteral("КТ СМЕТКА"));
        put(4, QStringLiteral("НАИМЕНОВАНИЕ"));
        if (!mT.documents)
            put(5, QStringLiteral("ДАТА"));
        put(10, QStringLiteral("СТОЙНОСТ"));
        ++row;
        style(true, 9, 8);
        put(1, g.h.dt);
        put(2, g.h.dtName);
        put(3, g.h.kt);
        put(4, g.h.ktName);
        if (date)
            put(5, Date(g.h.refDate));
        num(10, g.h.suma, dec);
        ++row;
        for (const Side *s : {&g.dt, &g.kt}) {
            if (s->n > 0) {
                style(true, 8, 20);
                put(1, QStringLiteral("СМЕТКА"));
                // Levels start in column 2, so six of them end in column 7 and column 10 stays
                // free for the value of a side without quantities.
                for (int i = 0; i < s->n; ++i)
                    put(i + 2, s->nomNames.value(i));
                if (s->k == 0)
                    put(10, QStringLiteral("Стойност"));
                ++row;
            }
            if (s->k != 0) {
                style(true, 8, 0);
                put(1, QStringLiteral("Наименование"));
                put(2, QStringLiteral("Мярка "));
                const QStringList caps = Hron4QtyCaptions(s->k);
                // Eight captions from column 3 fill the sheet exactly up to column 10; the rows
                // below write the quantity to 3, code and currency value to 4 and 5, and the
                // amounts to 6 to 10.
                for (int i = 0; i < 8; ++i)
                    put(i + 3, caps[i]);
                ++row;
            }
            for (const Hron4Detail &d : s->rows) {
                // A row of a side with both analytic levels and quantities takes two sheet rows,
                // the codes first and the quantities under them. A side with only one of the two
                // takes one.
                if (s->n > 0) {
                    style(false, 8, 0);
                    put(1, Trim(d.smet));
                    for (int i = 0; i < s->n; ++i)
                        put(i + 2, Trim(d.anal[i]));
                    if (s->k == 0)
                        num(10, d.docS, dec);
                    ++row;
                }
                if (s->k == 0)
                    continue;
                style(false, 8, 0);
                put(1, Trim(d.matName));
                put(2, Trim(d.me));
                num(3, d.quant, s->q);
                // On a currency side columns 4 and 5 stay empty, like their captions.
                if (s->k >= 2) {
                    put(4, Trim(d.valCode));
                    num(5, d.valS, dec);
                }
                const double v[5] = {d.docS, d.dostS, d.otsS, d.dds, d.akciz};
                for (int i = 0; i < 5; ++i)
                    num(6 + i, v[i], dec);
                ++row;
            }
            if (s->k != 0 && s->rows.size() > 1) {
                const QList<double> tot = SideTotals(*s, dec);
                style(true, 8, 0);
                put(1, QStringLiteral("ОБЩО"));
                num(3, tot[0], s->q);
                if (s->k >= 2)
                    num(5, tot[1], mP.valDec);
                for (int i = 0; i < 5; ++i)
                    num(6 + i, tot[2 + i], dec);
                ++row;
            }
        }
        if (mT.documents) {
            style(true, 8, 19);
            for (int i = 0; i < 6; ++i)
                put(i + 1, kDocCaptions[i]);
            ++row;
            for (const Hron6Doc &d : g.docs) {
                style(false, 8, 0);
                const QStringList f = {d.tip, d.nomer, Date(d.data), d.arc, d.arcNumb, d.opis};
                for (int i = 0; i < 6; ++i)
                    put(i + 1, Trim(f[i]));
                ++row;
            }
        }
        ++row; // one empty row
    });
    // Done last, when all texts have been measured. Columns are only widened, never narrowed, and
    // the titles do not count because they are written past `put`.
    for (int c = 1; c <= 10; ++c)
        if (sh.ColumnWidth(c) < longest[c])
            sh.SetColumnWidth(c, longest[c]);
}

bool THron4Out::ExportExcel(const QString &workDir, QString *savedPath) const
{
    StartExcel();
    WriteSheet(ExportSheet(mT.sheetBase));
    return FinishExcel(workDir, savedPath);
}

bool THron4Out::ExportWord(const QString &workDir, QString *savedPath) const
{
    // The Word document is made from the Excel export, which is handed over as a step for
    // ExportToWord to run.
    return ExportToWord(
        workDir, [&] { return ExportExcel(workDir); },
        QStringLiteral("Справката не може да бъде показана в Microsoft Word."), savedPath);
}

namespace {

// One band's worth of the statement 4 layout.
struct Hr4Item
{
    enum Kind
    {
        Header,
        Line,
        Footer
    };
    Kind kind = Header;
    Hron4Header h;
    bool stockCaps = false, valCaps = false; // Header: the caption rows it carries
    THron4Out::Side side;                    // Line, Footer: the side (its rows only in Footer)
    Hron4Detail d;
    // `first` marks the first row of a side; it brings in the rule above the credit rows and the
    // account line of a side without analytic levels.
    bool debit = true, first = false;
    double sum = 0;
};

// TRepHron4Form (landscape) and TRepHr4SmForm (portrait): a header row with the captions of
// its quantity columns, the debit rows and their total, the credit rows and their total.
class TRepHron4Form : public report::TItemReport<Hr4Item>
{
public:
    // Everything needed from `out` is read here and copied into items and labels, so the report
    // does not go back to it when it prints. The functions given to the bands run later, after
    // this constructor has ended, and for that reason capture their locals by value.
    TRepHron4Form(const THron4Out &out, bool landscape)
    {
        using namespace report;
        const Hron4OutParams &p = out.Params();
        SetPage(PaperSize::A4, landscape ? Orientation::Landscape : Orientation::Portrait);
        SetTitle(kTitle1 + QStringLiteral(" ПО ДАТИ И АНАЛИТИЧНИ СМЕТКИ"));
        QList<Hr4Item> items;
        double total = 0;
        out.ForEach([&](const THron4Out::Group &g) {
            Hr4Item h;
            h.h = g.h;
            // The two flags can both be set, when one side holds stock and the other currency; the
            // header then carries two caption rows.
            h.stockCaps = g.dt.k >= 2 || g.kt.k >= 2;
            h.valCaps = g.dt.k == 1 || g.kt.k == 1;
            items << h;
            // The grand total adds up the amounts of the headers, not the detail rows, and is
            // rounded at each step like the other sums.
            total = RealRound(p.decimals, total + g.h.suma);
            for (const THron4Out::Side *s : {&g.dt, &g.kt}) {
                double sum = 0;
                for (int i = 0; i < s->rows.size(); ++i) {
                    Hr4Item l;
                    l.kind = Hr4Item::Line;
                    // The side goes along for its level count and quantity kind, which the bands
                    // test. The row itself travels in `d`, so the list of rows is dropped from
                    // each item.
                    l.side = *s;
                    l.side.rows.clear();
                    l.d = s->rows[i];
                    l.debit = s == &g.dt;
                    l.first = i == 0;
                    items << l;
                    sum = RealRound(p.decimals, sum + s->rows[i].docS);
                }
                // As in the text report, a total is printed only for two or more rows. It needs
                // nothing but its side and its sum.
                if (s->rows.size() > 1) {
                    Hr4Item f;
                    f.kind = Hr4Item::Footer;
                    f.debit = s == &g.dt;
                    f.sum = sum;
                    items << f;
                }
            }
        });
        SetItems(items);
        const qreal bw = BandWidth();
        const bool pl = !landscape;

        // Portrait prints the title on two lines and so needs more height: the period starts at 52
        // and is 16 high, which with 2 to spare makes 70. In landscape it starts at 36, which
        // makes 54.
        Band &ph = AddBand(BandKind::PageHeader, pl ? 70 : 54);
        ph.Label({0, 0, bw, 14}, p.company, Style().Size(8));
        ph.Label({0, 0, bw, 14},
                 QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) +
                     QStringLiteral("   Стр. {page}"),
                 Style().Size(8).Right());
        if (pl) {
            ph.Label({0, 16, bw, 18}, kTitle1, Bold().Size(11).Centre());
            ph.Label({0, 34, bw, 18}, QStringLiteral("ПО ДАТИ И АНАЛИТИЧНИ СМЕТКИ"),
                     Bold().Size(11).Centre());
        } else {
            ph.Label({0, 16, bw, 18}, Title(), Bold().Size(11).Centre());
        }
        ph.Label({0, pl ? 52.0 : 36.0, bw, 16}, PeriodText(p.period), Style().Size(9).Centre());

        // Columns: the two accounts (their names wrapped), the date, the value at the right;
        // the date and the value as wide as their longest texts.
        const qreal valueW = FitWidth(Bold(), {kFitAmount, QStringLiteral("СТОЙНОСТ")});
        const qreal valueX = bw - valueW;
        const qreal dateW = FitWidth(Bold(), {kFitDate, QStringLiteral("ДАТА")});
        // The accounts share what the date and the value leave, so the four columns meet without
        // gaps. With a band of 1000, a value of 100 and a date of 80, each account gets 410, the
        // date starts at 820 and ends at 900, where the value begins.
        const qreal accW = (valueX - dateW) / 2, dateX = 2 * accW;
        Band &ch = AddBand(BandKind::ColumnHeader, 18);
        ch.Label({0, 0, accW, 18}, QStringLiteral("ДЕБИТ СМЕТКА"), Bold()).borders = Border::All;
        ch.Label({accW, 0, accW, 18}, QStringLiteral("КРЕДИТ СМЕТКА"), Bold()).borders =
            Border::All;
        ch.Label({dateX, 0, dateW, 18}, QStringLiteral("ДАТА"), Bold().Centre()).borders =
            Border::All;
        ch.Label({valueX, 0, valueW, 18}, QStringLiteral("СТОЙНОСТ"), Bold().Right()).borders =
            Border::All;

        // The quantity columns: MatName, ME, Quant, ValS, DostS, OtsS, DDS, Akciz; then DocS.
        // Each number column as wide as its longest value and caption, the name takes the
        // rest; portrait prints them a point smaller.
        const Style qs = Style().Size(pl ? 7 : 8), qcap = Bold().Size(7);
        // `stock`, `val` and `qtext` below run in parallel, one entry per quantity column; a
        // column added or moved in one has to be changed in all, and in the samples given to
        // FitColumns.
        const QStringList stock = {"Вид материален  запас ", " Мярка ",
                                   pl ? "Колич-во" : "Количество", " Валутна ст. ",
                                   "Отчет. ст. ", " Отстъпка ", " ДДС ", " Акциз "};
        const QStringList val = {"Валута",   " Мярка ", pl ? "Колич-во" : "Количество", "",
                                 "Отчет. ст. ", "По БНБ", "Евро",     "Вал.р-ка"};
        QList<QStringList> capSamples;
        // Both kinds share the same columns, so each has to be wide enough for either of its
        // captions.
        for (int i = 0; i < 8; ++i)
            capSamples << QStringList{stock[i], val[i]};
        const QList<qreal> qx =
            FitColumns(valueX,
                       {{}, {kFitUnit}, {kFitQuantity}, {kFitValue}, {kFitValue}, {kFitValue},
                        {kFitValue}, {kFitValue}},
                       qs, capSamples, qcap);
        // `qx` holds the edges of the columns, one more than there are columns: the last of the
        // eight ends at qx[8].
        auto qcol = [&](int i) { return QRectF(qx[i], 0, qx[i + 1] - qx[i], 15); };

        Band &head = ItemBand(16, [](const Hr4Item &it) { return it.kind == Hr4Item::Header; });
        head.grow = true;
        Text(head, {0, 0, accW, 16}, [](const Hr4Item &it) { return it.h.dt + " " + it.h.dtName; },
             Bold().Wrap());
        Text(head, {accW, 0, accW, 16},
             [](const Hr4Item &it) { return it.h.kt + " " + it.h.ktName; }, Bold().Wrap());
        Element &date = Text(
            head, {dateX, 0, dateW, 16}, [](const Hr4Item &it) { return Date(it.h.refDate); },
            Bold().Centre());
        // When the statement covers the whole period the date is only hidden; its column and
        // caption keep their place.
        date.visible = p.byDates;
        Text(
            head, {valueX, 0, valueW, 16},
            [](const Hr4Item &it) {
                return report::FormatMask(QStringLiteral("### ### ### ##0.00"), it.h.suma);
            },
            Bold().Right());
        // Caption rows: stock first, then currency; "Стойност" over the value in the first.
        Band &caps = ItemBand(32, [](const Hr4Item &it) {
            return it.kind == Hr4Item::Header && (it.stockCaps || it.valCaps);
        });
        // 16 for each caption row the group needs: 32 with both stock and currency, 16 with one of
        // them.
        ItemHeight(caps, [](const Hr4Item &it) { return 16.0 * (int(it.stockCaps) + int(it.valCaps)); });
        for (int row = 0; row < 2; ++row) {
            for (int i = 0; i < 8; ++i)
                Text(
                    caps, qcol(i).translated(0, 16 * row),
                    [row, i, stock, val](const Hr4Item &it) {
                        // The first row shows stock captions if the group has stock, else the
                        // currency ones; the second is used only when both occur. A group with
                        // currency alone therefore has its captions in the first row, and the
                        // second stays empty outside the band's height.
                        const bool s = row == 0 ? it.stockCaps : false;
                        const bool v = row == 0 ? !it.stockCaps && it.valCaps
                                                : it.stockCaps && it.valCaps;
                        return s ? stock[i] : v ? val[i] : QString();
                    },
                    Bold().Size(7).Centre());
        }
        Text(
            caps, {valueX, 0, valueW, 15},
            [](const Hr4Item &it) {
                return it.stockCaps || it.valCaps ? QStringLiteral("Стойност") : QString();
            },
            Bold().Size(7).Right());

        // A side row: its analytic lines (three or two levels a line), its quantity line
        // under them; a line the row does not need is left out, a long name wraps and its
        // line grows. The first credit row draws a rule along its top.
        const int perLine = pl ? 2 : 3, maxLines = 6 / perLine;
        const qreal accColW = std::max<qreal>(70, FitWidth(Style(), {report::kFitAccount}));
        const qreal slotW = (valueX - accColW) / perLine;
        auto analLines = [perLine](const Hr4Item &it) {
            const int n = it.side.n;
            // Rounds up: four levels at three a line give (4 + 2) / 3 = 2 lines. Without levels
            // the first row of a side still gets one line, so that its account is printed, and the
            // later rows get none.
            return n > 0 ? (n + perLine - 1) / perLine : it.first ? 1 : 0;
        };
        Band &rule = ItemBand(1, [](const Hr4Item &it) {
            return it.kind == Hr4Item::Line && !it.debit && it.first;
        });
        rule.HLine(0, 0, bw);
        for (int l = 0; l < maxLines; ++l) {
            Band &line = ItemBand(15, [l, analLines](const Hr4Item &it) {
                return it.kind == Hr4Item::Line && l < analLines(it);
            });
            line.grow = true;
            if (l == 0) {
                Text(line, {0, 0, accColW, 15}, [](const Hr4Item &it) { return it.d.smet; });
                Text(
                    line, {valueX, 0, valueW, 15},
                    [](const Hr4Item &it) {
                        // The amount stands here only for a side without quantities; otherwise the
                        // quantity line prints it, and it would appear twice.
                        return it.side.k == 0 ? report::FormatMask(QStringLiteral("0.00"), it.d.docS)
                                              : QString();
                    },
                    Style().Right());
            }
            // The level is counted through all lines and its place within the line is the
            // remainder: in landscape level 4 falls on the second line, in slot 1. The index stays
            // below 6, the size of `anal`.
            for (int lvl = l * perLine; lvl < (l + 1) * perLine; ++lvl)
                Text(line, {accColW + (lvl % perLine) * slotW, 0, slotW, 15},
                     [lvl](const Hr4Item &it) { return lvl < it.side.n ? it.d.anal[lvl] : QString(); },
                     Style().Wrap());
        }
        const QString money = QStringLiteral("0.00");
        const QList<std::function<QString(const Hron4Detail &)>> qtext = {
            [](const Hron4Detail &d) { return d.matName; },
            [](const Hron4Detail &d) { return d.me; },
            [](const Hron4Detail &d) { return report::FormatMask("##0.###", d.quant); },
            [](const Hron4Detail &d) { return report::FormatMask("0.00####", d.valS); },
            [money](const Hron4Detail &d) { return report::FormatMask(money, d.dostS); },
            [money](const Hron4Detail &d) { return report::FormatMask(money, d.otsS); },
            [money](const Hron4Detail &d) { return report::FormatMask(money, d.dds); },
            [money](const Hron4Detail &d) { return report::FormatMask(money, d.akciz); },
        };
        // Printed for rows of accounts with quantities only, below the analytic lines, and taller
        // when the name wraps.
        Band &qline = ItemBand(15, [](const Hr4Item &it) {
            return it.kind == Hr4Item::Line && it.side.k != 0;
        });
        qline.grow = true;
        for (int i = 0; i < 8; ++i)
            Text(
                qline, qcol(i), [f = qtext[i]](const Hr4Item &it) { return f(it.d); },
                i == 0 ? Style(qs).Wrap() : i == 1 ? qs : Style(qs).Right());
        Text(
            qline, {valueX, 0, valueW, 15},
            [money](const Hr4Item &it) { return report::FormatMask(money, it.d.docS); },
            Style(qs).Right());

        Band &foot = ItemBand(16, [](const Hr4Item &it) { return it.kind == Hr4Item::Footer; });
        Text(foot, {qx[0], 0, valueX, 16}, [](const Hr4Item &) { return QStringLiteral("О Б Щ О"); },
             Bold());
        Text(
            foot, {valueX, 0, valueW, 16},
            [landscape](const Hr4Item &it) {
                const bool plain = landscape && !it.debit;
                return report::FormatMask(plain ? QStringLiteral("0.00")
                                                : QStringLiteral("### ### ### ##0.00"),
                                          it.sum);
            },
            Bold().Right());

        // The total is already known, since the groups were read before the bands were built, so a
        // fixed label is enough.
        Band &sum = AddBand(BandKind::Summary, 20);
        sum.Label({0, 2, valueX, 16}, QStringLiteral("О  Б  Щ   О"), Bold());
        sum.Label({valueX, 2, valueW, 16},
                  report::FormatMask(QStringLiteral("### ### ### ##0.00"), total), Bold().Right());
        sum.HLine(0, 0, bw);
    }
};

} // namespace

std::unique_ptr<report::Report> THron4Out::Layout(bool landscape) const
{
    return std::make_unique<TRepHron4Form>(*this, landscape);
}

} // namespace mirt::chrono
