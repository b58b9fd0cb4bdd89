/*
 * Reads the work tables HR2DOCS, HR2SMET, HR2DTAN and HR2KTAN once, in the constructor, into one
 * flat list of typed items, and renders that list as a fixed-width text report, an Excel sheet
 * (also the source for Word) or a printed layout. Item order is the document structure: a
 * document, its pairs, then for each pair the debit side and the credit side. The list carries two
 * forms of the analytic lines: grouped rows with headings and subtotals for text and Excel, and
 * raw Line items for the printed layouts. Each renderer skips the kinds it does not use, so a new
 * kind has to be considered in all of them.
 */
#include "Hron2Out.h"

#include "HronFit.h"
#include "ItemReport.h"
#include "Mask.h"
#include "MirtLibQt.h"
#include "OfficeAuto.h"

#include <QSqlError>
#include <QSqlQuery>

namespace mirt::chrono {
namespace {

const QString kTitle1 = QStringLiteral("ХРОНОЛОГИЧНА ВЕДОМОСТ");
const QString kTitle2 = QStringLiteral("ПО ДОКУМЕНТИ И АНАЛИТИЧНИ СМЕТКИ");

// The widths of one paper size.
struct Widths
{
    // The full row width with both border characters; the other widths have to add up to it. An A4
    // document row is 1 + (130 + 6 spaces) + 14 for the amount + 2 = 153, and a pair row is 1 + 68
    // + 68 + 14 + 2 = 153.
    int w;
    QList<int> doc;  // Tip, Name, Nomer, Data, Arc, ArcNumb
    int pair;        // each side's text
    // Each name takes 40 characters and a space, so an A4 analytic row is 12 + 3 * 41 + 16 + 2 =
    // 153. Changing this count means changing `value` as well.
    int namesPerRow; // analytic names on one row
    int value;       // analytic value column
    // These widths and `values` make up the quantity row, with a space after each column: on A4 1
    // + 52 + 6 + 11 + 5 + 77 + 1 = 153.
    int name, unit, quant, code;
    QList<int> values; // ValS, DocS, DostS, OtsS, DDS, Akciz
};

const Widths kA4{153, {20, 60, 20, 10, 10, 10}, 67, 3, 16, 51, 5, 10, 4, {12, 12, 12, 12, 12, 11}};
// An item that carries nothing but its kind, for the separators PairRule and DocEnd.
Hron2Item Rule(Hron2Item::Kind kind)
{
    Hron2Item r;
    r.kind = kind;
    return r;
}

const Widths kA3{193, {20, 70, 20, 20, 20, 20}, 87, 4, 15, 61, 8, 12, 10, {15, 15, 15, 15, 15, 15}};

} // namespace

// The captions of the eight columns from quantity to excise; callers index 0 to 7, so each variant
// must keep eight entries. Kind 1 leaves the two currency captions blank and words the last three
// columns differently. The narrow wording fits the A4 widths: "Стойност БНБ" fills its 12
// characters exactly.
QStringList Hron2QtyTitles(int kind, bool a3)
{
    // Quant, ValCode, ValS, DocS, DostS, OtsS, DDS, Akciz
    if (kind == 1)
        return a3 ? QStringList{"Количество",
                                "",
                                "",
                                "Стойност",
                                "Отчетна ст.",
                                "Стойност БНБ",
                                "Стойност в Евро",
                                "Вал.разлика"}
                  : QStringList{"Количество",   "",       "",           "Стойност", "Доставна ст.",
                                "Стойност БНБ", "В Евро", "Вал.разлика"};
    return a3 ? QStringList{"Количество",  "Валута",   "Вал. стойност", "Стойност",
                            "Отчетна ст.", "Отстъпка", "ДДС",           "Акциз"}
              : QStringList{"Количество",   "Вал.",     "Вал.стойност", "Стойност",
                            "Доставна ст.", "Отстъпка", "ДДС",          "Акциз"};
}

// `work` and `dat` are used only during construction and not kept. mP has to be set before Read
// runs, because Read takes the document scope and the decimals from it.
THron2Out::THron2Out(const QSqlDatabase &work, THron2Dat &dat, Hron2OutParams params)
    : mP(std::move(params))
{
    Read(work, dat);
}

// Three nested queries, each with its own QSqlQuery, so that the outer result stays open while the
// inner ones run. A failed query stores its text in mError and returns at once; the items appended
// up to then stay in the list.
void THron2Out::Read(const QSqlDatabase &work, THron2Dat &dat)
{
    QSqlQuery docs(work), pairs(work), lines(work);
    QString sql =
        QStringLiteral("SELECT DocKey, Tip, Name, Nomer, Data, Arc, ArcNumb, Suma FROM HR2DOCS");
    // A positive key limits the list to one document. The placeholder and the bound value depend
    // on the same condition and must change together.
    if (mP.scopeDocKey > 0)
        sql += QStringLiteral(" WHERE DocKey = ?");
    docs.prepare(sql + QStringLiteral(" ORDER BY DocKey"));
    if (mP.scopeDocKey > 0)
        docs.bindValue(0, mP.scopeDocKey);
    if (!docs.exec()) {
        mError = docs.lastError().text();
        return;
    }
    auto round = [](double x, int dec) { return RealRound(dec, x); };
    while (docs.next()) {
        const int key = docs.value(0).toInt();
        Hron2Item d;
        d.kind = Hron2Item::Doc;
        // Columns 1 to 6 become texts[0] to texts[5] in the order of Widths::doc, and the
        // document's amount becomes values[0].
        for (int i = 1; i <= 6; ++i)
            d.texts << docs.value(i).toString();
        d.values << docs.value(7).toDouble();
        mItems << d;
        // Both conditions get the document's key, so only rows whose ContKey equals their DocKey
        // are taken; the queries for the analytic lines do the same.
        pairs.prepare(QStringLiteral(
            "SELECT DtSmet, DtName, KtSmet, KtName, Suma FROM HR2SMET WHERE DocKey = ? "
            "AND ContKey = ? ORDER BY DtSmet, KtSmet"));
        pairs.bindValue(0, key);
        pairs.bindValue(1, key);
        if (!pairs.exec()) {
            mError = pairs.lastError().text();
            return;
        }
        bool first = true;
        while (pairs.next()) {
            // The rule goes between pairs, never before the first one: three pairs give two rules.
            if (!first)
                mItems << Rule(Hron2Item::PairRule);
            first = false;
            const QString dt = pairs.value(0).toString(), kt = pairs.value(2).toString();
            Hron2Item p;
            p.kind = Hron2Item::Pair;
            p.texts = {dt, pairs.value(1).toString(), kt, pairs.value(3).toString()};
            p.values << pairs.value(4).toDouble();
            // The account kinds travel with the pair because the printed layout chooses its
            // caption rows from them. An account that is not found counts as kind 0, without
            // quantities.
            p.dtKind = dat.Smet(dt).found ? dat.Smet(dt).quant : 0;
            p.ktKind = dat.Smet(kt).found ? dat.Smet(kt).quant : 0;
            mItems << p;
            // The debit side comes first, and each side is read with its own account, its own
            // table and its own running sums.
            for (bool debit : {true, false}) {
                const QString own = debit ? dt : kt;
                const Hron2Smet acc = dat.Smet(own);
                const int kind = acc.found ? acc.quant : 0;
                const int anals = acc.found ? acc.anals : 0;
                // An account with neither quantities nor analytics adds nothing below its pair
                // row. Past this point at least one of `kind` and `anals` is non-zero, which the
                // heading choice below relies on.
                if (kind == 0 && anals == 0)
                    continue;
                // quantDec is indexed only with kinds 1 to 7; other kinds fall back to two
                // decimals.
                const int qdec = kind >= 1 && kind <= 7 ? mP.quantDec[kind] : 2;
                // The table and column names are fixed literals put in by arg, while the values
                // are bound. For the credit side %2 is KtSmet and %3 is DtSmet, so the third bound
                // value is always the side's own account and the fourth the opposite one.
                lines.prepare(
                    QStringLiteral(
                        "SELECT Anal1, Anal2, Anal3, Anal4, Anal5, Anal6, MatName, ME, Quant, "
                        "ValCode, ValS, DocS, DostS, OtsS, DDS, Akciz, ValSuma FROM %1 WHERE DocKey = ? "
                        "AND ContKey = ? AND %2 = ? AND %3 = ? ORDER BY SysKey")
                        .arg(debit ? "HR2DTAN" : "HR2KTAN", debit ? "DtSmet" : "KtSmet",
                             debit ? "KtSmet" : "DtSmet"));
                lines.bindValue(0, key);
                lines.bindValue(1, key);
                lines.bindValue(2, own);
                lines.bindValue(3, debit ? kt : dt);
                if (!lines.exec()) {
                    mError = lines.lastError().text();
                    return;
                }
                auto qtyHead = [&] {
                    Hron2Item h;
                    h.kind = Hron2Item::QtyHead;
                    h.quantKind = kind;
                    mItems << h;
                };
                // With analytics, the quantity heading is repeated under every group row, so only
                // the analytic heading is added here. Without them the whole side is one group and
                // gets its single quantity heading now.
                if (anals > 0) {
                    Hron2Item h;
                    h.kind = Hron2Item::AnalHead;
                    h.levels = anals;
                    h.texts << own;
                    // Padded to six names after the account, so that renderers find name i at
                    // texts[i + 1] whatever the number of levels.
                    for (int i = 0; i < 6; ++i)
                        h.texts << (i < anals ? acc.nomNames[i] : QString());
                    mItems << h;
                } else {
                    qtyHead();
                }
                // An empty list never equals the seven-element `names`, so on a side with
                // analytics the first line opens a group.
                QStringList prev;
                int since = 0;
                // Parallel to the values of a quantity row: quantity, ValS, DocS, DostS, OtsS,
                // DDS, Akciz.
                QList<double> sums(7, 0.0);
                // Closes the current group. `since` counts the quantity rows added after the last
                // subtotal; at zero nothing is written, which covers the first group, an empty
                // side and a side without quantities.
                auto subTotal = [&] {
                    if (since == 0)
                        return;
                    Hron2Item s;
                    s.kind = Hron2Item::SubTotal;
                    s.quantKind = kind;
                    s.quantDec = qdec;
                    s.values = sums;
                    mItems << s;
                    since = 0;
                };
                while (lines.next()) {
                    QStringList names{own};
                    for (int i = 0; i < 6; ++i)
                        names << lines.value(i).toString();
                    // The raw line for the printed layouts, added for every record regardless of
                    // grouping. Its final texts are the account, MatName, ME, ValCode, ValSuma and
                    // then names 1 to 6, so name i is at index 4 + i; the layout code depends on
                    // these positions.
                    Hron2Item raw;
                    raw.kind = Hron2Item::Line;
                    raw.quantKind = kind;
                    raw.quantDec = qdec;
                    raw.levels = anals;
                    raw.texts = QStringList{lines.value(6).toString(), lines.value(7).toString(),
                                            lines.value(9).toString(), lines.value(16).toString()} +
                                names.mid(1);
                    // Column 9 is skipped because it holds the currency code, a text. The result
                    // is values[0] quantity, [1] ValS, [2] DocS, [3] DostS, [4] OtsS, [5] DDS, [6]
                    // Akciz.
                    for (int c : {8, 10, 11, 12, 13, 14, 15})
                        raw.values << lines.value(c).toDouble();
                    raw.texts.prepend(own);
                    mItems << raw;
                    // A group is a run of consecutive lines with equal names in SysKey order, so
                    // names that return after other names open a new group. For quantity lines
                    // with names A, A, B the subtotal of A is written before the row of B.
                    // subTotal must run before the sums are cleared, since it copies them.
                    if (anals > 0 && names != prev) {
                        subTotal();
                        Hron2Item a;
                        a.kind = Hron2Item::AnalRow;
                        a.levels = anals;
                        a.texts = names;
                        // The group row shows an amount only when there are no quantities;
                        // otherwise DocS is shown in the quantity rows below it.
                        a.showValue = kind == 0;
                        a.values << lines.value(11).toDouble();
                        mItems << a;
                        prev = names;
                        sums = QList<double>(7, 0.0);
                        if (kind > 0)
                            qtyHead();
                    }
                    if (kind > 0) {
                        Hron2Item q;
                        q.kind = Hron2Item::QtyRow;
                        q.quantKind = kind;
                        q.quantDec = qdec;
                        q.texts = {lines.value(6).toString(), lines.value(7).toString(),
                                   lines.value(9).toString()};
                        q.values = {lines.value(8).toDouble(),  lines.value(10).toDouble(),
                                    lines.value(11).toDouble(), lines.value(12).toDouble(),
                                    lines.value(13).toDouble(), lines.value(14).toDouble(),
                                    lines.value(15).toDouble()};
                        // Rounded after each addition, the quantity to its own decimals and the
                        // amounts to the report's, so that binary fractions do not build up: 0.1 +
                        // 0.2 is stored as the rounded 0.3 before the next line is added.
                        sums[0] = round(sums[0] + q.values[0], qdec);
                        for (int i = 1; i < 7; ++i)
                            sums[i] = round(sums[i] + q.values[i], mP.decimals);
                        mItems << q;
                        ++since;
                    }
                }
                // The loop closes a group only when the next one starts, so the last group, or the
                // single group of a side without analytics, is closed here.
                subTotal();
            }
        }
        mItems << Rule(Hron2Item::DocEnd);
    }
}

// Pads to `width`, so callers that need the bare number trim the result.
QString THron2Out::Amount(double x, int width, int dec) const
{
    return RealToStr(width, dec, true, x);
}

// Renders the list as text rows of exactly the chosen paper's width. The item order already gives
// the structure, so each kind is drawn without looking at its neighbours.
TDosReport THron2Out::Dos(bool a3, const std::function<void(int pos, int max)> &progress) const
{
    const Widths &w = a3 ? kA3 : kA4;
    const int dec = mP.decimals;
    TDosReport rep({w.w - 2});
    rep.HeadTitle(kTitle1);
    rep.HeadTitle(kTitle2);
    rep.HeadTitle(PeriodText(mP.period));
    rep.HeadCompany(mP.company);
    rep.TitleRule();
    const QStringList heads = {"ТИП ДОКУМЕНТ", "ОПИСАНИЕ", "НОМЕР", "ДАТА", "АРХИВ", "АРХ. НОМЕР"};
    // Built from the same widths as the document rows below, with 14 characters for the amount, so
    // the captions stand over their columns.
    QString t = "|";
    for (int i = 0; i < 6; ++i)
        t += Pad(heads[i], w.doc[i]) + " ";
    rep.Tagged(QStringLiteral("<Title>"), t + LeftPad(QStringLiteral("СТОЙНОСТ"), 14) + " |");
    rep.TitleRule();
    rep.Tagged(QStringLiteral("<EmptyLine>"), "|" + ConstStr(' ', w.w - 2) + "|");
    rep.EndLine();
    const QString dashes = ConstStr('-', w.w);
    // Always returns `namesPerRow` cells, blank for missing levels, so the value column stays in
    // place. The limit of 6 matters for the second A3 row, which starts at 4 and runs to 7: cells
    // 6 and 7 have no name and stay blank. The index is j + 1 because texts[0] is the account.
    auto names = [&](const Hron2Item &it, int from, bool head) {
        QString s;
        for (int j = from; j < from + w.namesPerRow; ++j)
            s +=
                (j < it.levels && j < 6 ? Pad(it.texts.value(j + 1), 40) : ConstStr(' ', 40)) + " ";
        (void)head;
        return s;
    };
    const QList<int> &vw = w.values;
    int docs = 0, done = 0;
    for (const Hron2Item &it : mItems)
        docs += it.kind == Hron2Item::Doc;
    // The total is announced first, then each document before it is drawn: two documents give (0,
    // 2), (1, 2), (2, 2).
    if (progress)
        progress(0, docs);
    for (const Hron2Item &it : mItems) {
        if (progress && it.kind == Hron2Item::Doc)
            progress(++done, docs);
        switch (it.kind) {
        case Hron2Item::Doc: {
            QString l = "|";
            for (int i = 0; i < 6; ++i)
                l += Pad(it.texts[i], w.doc[i]) + " ";
            rep.Line(l + Amount(it.values[0], 14, dec) + " |");
            rep.Line(dashes);
            break;
        }
        case Hron2Item::DocEnd:
            rep.Line(ConstStr('=', w.w));
            break;
        case Hron2Item::Line:
            break; // the layouts' own rows
        case Hron2Item::PairRule:
            rep.Line(dashes);
            break;
        case Hron2Item::Pair:
            // Account and name share one column and are cut to it before padding, so a long name
            // cannot push the amount to the right.
            rep.Line("|" + Pad((it.texts[0] + " " + it.texts[1]).left(w.pair), w.pair) + " " +
                     Pad((it.texts[2] + " " + it.texts[3]).left(w.pair), w.pair) + " " +
                     Amount(it.values[0], 14, dec) + " |");
            break;
        case Hron2Item::AnalHead:
        case Hron2Item::AnalRow: {
            const bool head = it.kind == Hron2Item::AnalHead;
            const QString acc = head ? QStringLiteral("СМЕТКА") : it.texts[0];
            const QString value = !head && it.showValue ? Amount(it.values.value(0), w.value, dec)
                                                        : ConstStr(' ', w.value);
            rep.Line("|" + Pad(acc, 10) + " " + names(it, 0, head) + value + " |");
            // One continuation row is enough for six names: A4 needs it from four levels up, A3
            // from five. The indent of 11 replaces the account column and its space.
            if (it.levels > w.namesPerRow)
                rep.Line("|" + ConstStr(' ', 11) + names(it, w.namesPerRow, head) +
                         ConstStr(' ', w.value) + " |");
            break;
        }
        case Hron2Item::QtyHead: {
            const QStringList titles = Hron2QtyTitles(it.quantKind, a3);
            QString l = "|" + Pad(QStringLiteral("Наименование"), w.name) + " " +
                        (a3 ? Pad(QStringLiteral("Мярка"), 9) : QStringLiteral("Мярка "));
            // In the order of Hron2QtyTitles. The unit column is not among them; its caption is
            // written above, with the trailing space already counted.
            const QList<int> cols = {w.quant, w.code, vw[0], vw[1], vw[2], vw[3], vw[4], vw[5]};
            for (int i = 0; i < 8; ++i)
                l += LeftPad(titles[i], cols[i]) + " ";
            rep.Line(l + "|");
            break;
        }
        case Hron2Item::QtyRow:
        case Hron2Item::SubTotal: {
            const bool row = it.kind == Hron2Item::QtyRow;
            // A detail row and a subtotal share one layout; the subtotal leaves the unit and the
            // currency code blank at full width, so its sums stand under the columns they add up.
            QString l = "|" +
                        (row ? Pad(it.texts[0].left(w.name), w.name)
                             : Pad(QStringLiteral("ОБЩО"), w.name)) +
                        " " + (row ? Pad(it.texts[1], w.unit) : ConstStr(' ', w.unit)) + " " +
                        Amount(it.values[0], w.quant, it.quantDec) + " " +
                        (row ? Pad(it.texts[2], w.code) : ConstStr(' ', w.code)) + " ";
            for (int i = 0; i < 6; ++i)
                l += Amount(it.values[i + 1], vw[i], dec) + " ";
            rep.Line(l + "|");
            break;
        }
        }
    }
    return rep;
}

bool THron2Out::PageView(const QString &workDir, bool a3,
                         const std::function<void(int pos, int max)> &progress) const
{
    return Dos(a3, progress).PageView(workDir);
}

// Writes the list from row 5 down, using columns A to J. Documents, pairs and group rows have
// their amount in column J, where quantity rows have their last value.
void THron2Out::WriteSheet(office::Worksheet &sh) const
{
    const int dec = mP.decimals;
    // Indexed by column number, so entry 0 is unused. Column 10 is not measured and its width is
    // not set here.
    QList<int> longest(11, 0);
    auto put = [&](int row, int col, const QString &text) {
        sh.SetText(row, col, text);
        if (col <= 9)
            longest[col] = std::max(longest[col], int(Trim(text).size()));
    };
    // Amounts and quantities are number cells, so that the sheet sums them.
    auto amount = [&](int row, int col, const QString &text) {
        // put records the text length for the column width and SetAmountText then writes the same
        // cell as a number, so both calls are needed.
        put(row, col, text);
        sh.SetAmountText(row, col, text);
    };
    sh.SetBold(QStringLiteral("A1:J1"));
    sh.SetFontSize(QStringLiteral("A1:J1"), 10);
    sh.SetBold(QStringLiteral("A2:J3"));
    sh.SetFontSize(QStringLiteral("A2:J3"), 9);
    sh.SetFontColor(QStringLiteral("A4:J4"), Qt::white);
    sh.SetBold(QStringLiteral("A4:J4"));
    sh.SetFontSize(QStringLiteral("A4:J4"), 10);
    sh.SetInterior(QStringLiteral("A4:J4"), 14);
    // The user, titles and period are written directly and not through put, so their length does
    // not widen the columns below.
    sh.SetText(1, 1, mP.user);
    sh.SetText(1, 3, kTitle1);
    sh.SetText(2, 3, kTitle2);
    sh.SetText(3, 3, PeriodText(mP.period));
    const QStringList heads = {"ТИП ДОКУМЕНТ", "ОПИСАНИЕ", "НОМЕР", "ДАТА", "АРХИВ", "АРХ. НОМЕР"};
    for (int i = 0; i < 6; ++i)
        put(4, i + 1, heads[i]);
    put(4, 10, QStringLiteral("СТОЙНОСТ"));
    int row = 5;
    // Formats the row that `row` points to at the time of the call, because it is captured by
    // reference; call it before `row` advances. An interior of 0 leaves the fill untouched.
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
    auto text = [&](double x, int width, int d) { return Trim(Amount(x, width, d)); };
    for (const Hron2Item &it : mItems) {
        switch (it.kind) {
        case Hron2Item::Doc:
            style(true, 9, 35);
            for (int i = 0; i < 6; ++i)
                put(row, i + 1, it.texts[i]);
            amount(row, 10, text(it.values[0], 20, dec));
            break;
        case Hron2Item::Pair:
            style(true, 8, 37);
            for (int i = 0; i < 4; ++i)
                put(row, i + 1, it.texts[i]);
            amount(row, 10, text(it.values[0], 14, dec));
            break;
        case Hron2Item::AnalHead:
            style(true, 8, 20);
            put(row, 1, QStringLiteral("Сметка"));
            for (int i = 0; i < it.levels; ++i)
                put(row, i + 2, it.texts.value(i + 1));
            put(row, 10, QStringLiteral("Стойност"));
            break;
        case Hron2Item::AnalRow:
            style(false, 8, 0);
            put(row, 1, it.texts[0]);
            for (int i = 0; i < it.levels; ++i)
                put(row, i + 2, it.texts.value(i + 1));
            if (it.showValue)
                amount(row, 10, text(it.values.value(0), 20, dec));
            break;
        case Hron2Item::QtyHead: {
            style(true, 8, 19);
            put(row, 1, QStringLiteral("Наименование"));
            put(row, 2, QStringLiteral("Мярка"));
            // The sheet always uses the wide A3 wording, since its columns are fitted to the text
            // afterwards.
            const QStringList titles = Hron2QtyTitles(it.quantKind, true);
            for (int i = 0; i < 8; ++i)
                put(row, i + 3, titles[i]);
            break;
        }
        case Hron2Item::QtyRow:
        case Hron2Item::SubTotal: {
            const bool line = it.kind == Hron2Item::QtyRow;
            if (line) {
                style(false, 8, 0);
                put(row, 1, it.texts[0]);
                put(row, 2, it.texts[1]);
                put(row, 4, it.texts[2]);
            } else {
                style(true, 8, 19);
                put(row, 1, QStringLiteral("ОБЩО"));
            }
            // Quantity rows use columns A to J as name, unit, quantity, currency code and six
            // amounts, so values[1] to values[6] go to columns 5 to 10, matching the headings put
            // from column 3.
            amount(row, 3, text(it.values[0], 12, it.quantDec));
            for (int i = 0; i < 6; ++i)
                amount(row, i + 5, text(it.values[i + 1], 15, dec));
            break;
        }
        case Hron2Item::DocEnd:
        case Hron2Item::PairRule:
        case Hron2Item::Line:
            // Continues the outer loop and so skips ++row; a break here would leave an empty row
            // for each of these items.
            continue; // rules belong to the DOS file, raw lines to the layouts
        }
        ++row;
    }
    // Done last, when all rows have been measured; a column without text keeps its width.
    for (int c = 1; c <= 9; ++c)
        if (longest[c] > 0)
            sh.SetColumnWidth(c, longest[c]);
}

// The workbook is started, filled and only then finished; the result and the saved path come from
// the last step.
bool THron2Out::ExportExcel(const QString &workDir, QString *savedPath) const
{
    StartExcel();
    WriteSheet(ExportSheet(QStringLiteral("Анал.хрон.вед")));
    return FinishExcel(workDir, savedPath);
}

// The Word document is made by way of the Excel export, handed over as a callback. The inner
// export is given no path pointer; the caller's goes to ExportToWord.
bool THron2Out::ExportWord(const QString &workDir, QString *savedPath) const
{
    return ExportToWord(
        workDir, [&] { return ExportExcel(workDir); },
        QStringLiteral("Справката не може да бъде показана в Microsoft Word."), savedPath);
}

namespace {

// TRepHron2Form (landscape) and TRepHr2SmForm (portrait): a band per document, per pair with
// the captions of the quantity columns its accounts need, and per analytic line of each side
// with its names and, for a side with quantities, its quantity row.
class TRepHron2Form : public report::TItemReport<Hron2Item>
{
public:
    // Filters the items, measures the columns and then declares the bands. Each item band has a
    // condition on the item, so one item can print several bands, in the order they are added
    // here.
    TRepHron2Form(const QList<Hron2Item> &all, const HronPeriod &period, const QString &company,
                  int dec, bool landscape)
    {
        using namespace report;
        SetPage(PaperSize::A4, landscape ? Orientation::Landscape : Orientation::Portrait);
        // Converts millimetres to units of 1/96 inch: 20 mm is about 75.6.
        const qreal mm = 96 / 25.4;
        SetMargins(landscape ? QMarginsF(20 * mm, 15 * mm, 20 * mm, 15 * mm)
                             : QMarginsF(15 * mm, 15 * mm, 15 * mm, 15 * mm));
        SetTitle(kTitle1 + " " + kTitle2);
        QList<Hron2Item> items;
        double total = 0;
        // Only documents, pairs and raw lines are kept; the group rows, headings and subtotals
        // made for text and Excel would repeat the same figures.
        for (const Hron2Item &it : all) {
            if (it.kind == Hron2Item::Doc || it.kind == Hron2Item::Pair ||
                (it.kind == Hron2Item::Line && it.levels + it.quantKind > 0))
                items << it;
            // The grand total adds up the pair amounts, not the document amounts, and is rounded
            // at each step.
            if (it.kind == Hron2Item::Pair)
                total = RealRound(dec, total + it.values.value(0));
        }
        SetItems(items);
        const qreal bw = BandWidth();

        // The portrait title takes two lines, which moves the period down by 18: it ends at 54 +
        // 16 = 70 within 72, against 36 + 16 = 52 within 54 in landscape.
        Band &ph = AddBand(BandKind::PageHeader, landscape ? 54 : 72);
        ph.Label({0, 0, bw, 14}, company, Style().Size(8));
        ph.Label({0, 0, bw, 14},
                 QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) +
                     QStringLiteral("   Стр. {page}"),
                 Style().Size(8).Right());
        if (landscape) {
            ph.Label({0, 16, bw, 18}, Title(), Bold().Size(11).Centre());
        } else {
            ph.Label({0, 16, bw, 18}, kTitle1, Bold().Size(11).Centre());
            ph.Label({0, 34, bw, 18}, kTitle2, Bold().Size(11).Centre());
        }
        QString periodText = PeriodText(period);
        // The landscape layout words one accounting date as it always has.
        if (landscape && !period.byMonths && period.startDate == period.endDate)
            periodText = "осчетоводоени на " +
                         period.startDate.toString(QStringLiteral("dd.MM.yyyy")) + " год.";
        ph.Label({0, landscape ? 36.0 : 54.0, bw, 16}, periodText, Style().Size(9).Centre());

        // Columns: type and name, number and date, archive, value at the right; the number,
        // the archive and the value as wide as their longest texts, the names wrapped in the
        // rest. The captions take two lines where their words need it.
        const qreal valueW = FitWidth(Bold(), {kFitAmount, QStringLiteral("СТОЙНОСТ")});
        const qreal valueX = bw - valueW;
        const qreal numW = FitWidth(Bold(), {kFitDocNumber, QStringLiteral("НОМЕР И ДАТА НА")});
        const qreal arcW = FitWidth(Bold(), {kFitArchive, QStringLiteral("АРХИВ И АРХИВЕН No")});
        const qreal typeW = landscape ? 90 : 70;
        // The left edges of type, name, number, archive and value. The name runs from typeW to
        // cx[2], so it absorbs whatever the measured columns leave.
        const QList<qreal> cx = {0, typeW, valueX - arcW - numW, valueX - arcW, valueX};
        const QStringList caps = {"ТИП ДОКУМЕНТ", "НОМЕР И ДАТА НА ДОКУМЕНТА", "АРХИВ И АРХИВЕН No"};
        const qreal capH = 30;
        Band &ch = AddBand(BandKind::ColumnHeader, capH);
        // This caption spans the type and name columns together, which is why three captions cover
        // four columns.
        ch.Label({cx[0], 0, cx[2] - cx[0], capH}, caps[0], Bold().Wrap()).borders = Border::All;
        ch.Label({cx[2], 0, cx[3] - cx[2], capH}, caps[1], Bold().Wrap()).borders = Border::All;
        ch.Label({cx[3], 0, cx[4] - cx[3], capH}, caps[2], Bold().Wrap()).borders = Border::All;
        ch.Label({valueX, 0, valueW, capH}, QStringLiteral("СТОЙНОСТ"), Bold().Right()).borders =
            Border::All;

        Band &doc = ItemBand(18, [](const Hron2Item &it) { return it.kind == Hron2Item::Doc; });
        doc.grow = true;
        doc.HLine(0, 0, bw);
        Text(doc, {cx[0], 2, cx[1] - cx[0], 16}, [](const Hron2Item &it) { return it.texts[0]; },
             Bold().Wrap());
        Text(doc, {cx[1], 2, cx[2] - cx[1], 16}, [](const Hron2Item &it) { return it.texts[1]; },
             Bold().Wrap());
        Text(
            doc, {cx[2], 2, cx[3] - cx[2], 15},
            [](const Hron2Item &it) {
                // Shortens the year by position, assuming a dd.MM.yyyy text: "05.03.2024" gives
                // "05.03." and "24", so "05.03.24".
                return RemoveSpace(it.texts[2]) + " / " + it.texts[3].left(6) + it.texts[3].mid(8, 2);
            },
            Bold());
        Text(
            doc, {cx[3], 2, cx[4] - cx[3], 15},
            [](const Hron2Item &it) { return RemoveSpace(it.texts[4]) + " / " + RemoveSpace(it.texts[5]); },
            Bold());
        Text(
            doc, {valueX, 2, valueW, 15},
            [](const Hron2Item &it) { return FormatMask(QStringLiteral("### ##0.00"), it.values.value(0)); },
            Bold().Right());

        // The quantity columns: name, unit, quantity, currency value, acquisition value,
        // discount or central-bank value, VAT or euro, excise or difference; the value at the
        // right under "Стойност". Each number column is as wide as its longest value and
        // caption, the name takes the rest; portrait prints them a point smaller.
        const qreal qpt = landscape ? 8 : 7;
        const Style qs = Style().Size(qpt), qcap = Bold().Size(7);
        const QString qty = landscape ? QStringLiteral("Количество") : QStringLiteral("Колич-во");
        const QStringList stockCaps = {"Вид материален  запас ", " Мярка ", qty, " Валутна ст. ",
                                       "Отчет. ст. ", " Отстъпка ", " ДДС ", " Акциз "};
        const QStringList curCaps = {"Валута", " Мярка ", qty, "", "Отчет. ст. ", "По БНБ", "Евро",
                                     "Вал.р-ка"};
        // One entry per quantity column. The first is empty because the name takes the remaining
        // width; the fourth allows for a currency code in front of the value.
        const QList<QStringList> samples = {{},         {kFitUnit},  {kFitQuantity},
                                            {"EUR " + kFitValue}, {kFitValue}, {kFitValue},
                                            {kFitValue}, {kFitValue}};
        // Both wordings are measured for each column, because stock and currency captions can
        // appear one under the other in the same columns.
        QList<QStringList> capSamples;
        for (int i = 0; i < 8; ++i)
            capSamples << QStringList{stockCaps[i], curCaps[i]};
        const QList<qreal> qx = FitColumns(valueX, samples, qs, capSamples, qcap);
        // Column i reaches to edge i + 1, so qx has to hold nine edges for the eight columns.
        auto qcol = [&](int i, qreal y, qreal h = 15) { return QRectF(qx[i], y, qx[i + 1] - qx[i], h); };

        // A pair: its two accounts (their names wrapped), then the stock and the currency
        // caption rows it needs.
        auto stock = [](const Hron2Item &it) { return it.dtKind >= 2 || it.ktKind >= 2; };
        auto cur = [](const Hron2Item &it) { return it.dtKind == 1 || it.ktKind == 1; };
        Band &pair = ItemBand(16, [](const Hron2Item &it) { return it.kind == Hron2Item::Pair; });
        pair.grow = true;
        const qreal half = valueX / 2;
        Text(pair, {0, 0, half, 16}, [](const Hron2Item &it) { return it.texts[0] + " " + it.texts[1]; },
             Bold().Wrap());
        Text(pair, {half, 0, half, 16},
             [](const Hron2Item &it) { return it.texts[2] + " " + it.texts[3]; }, Bold().Wrap());
        Text(
            pair, {valueX, 0, valueW, 15},
            [](const Hron2Item &it) {
                return FormatMask(QStringLiteral("### ### ### ##0.00"), it.values.value(0));
            },
            Bold().Right());
        // Kept apart from the pair band, so that wrapped account names can grow that band without
        // running into the captions.
        Band &pairCaps = ItemBand(30, [stock, cur](const Hron2Item &it) {
            return it.kind == Hron2Item::Pair && (stock(it) || cur(it));
        });
        // One caption row takes 15 and two take 30, so a pair that needs only one leaves no gap
        // below it.
        ItemHeight(pairCaps, [stock, cur](const Hron2Item &it) {
            return 15.0 * (int(stock(it)) + int(cur(it)));
        });
        for (int row = 0; row < 2; ++row) {
            for (int i = 0; i < 8; ++i)
                Text(
                    pairCaps, qcol(i, 15 * row),
                    [=](const Hron2Item &it) {
                        const bool s = stock(it), c = cur(it);
                        // The first row shows the stock captions when there are any, otherwise the
                        // currency ones; the second is used only when both are needed. Kinds 1 and
                        // 2 give stock above currency, kinds 1 and 0 give currency alone in the
                        // first row.
                        const QStringList *caps = row == 0 ? (s ? &stockCaps : c ? &curCaps : nullptr)
                                                           : (s && c ? &curCaps : nullptr);
                        return caps ? caps->at(i) : QString();
                    },
                    qcap);
            Text(
                pairCaps, {valueX, 15.0 * row, valueW, 15},
                [=](const Hron2Item &it) {
                    return row == 0 && (stock(it) || cur(it)) ? QStringLiteral("Стойност") : QString();
                },
                Bold().Size(7).Right());
        }

        // An analytic line: the account and the names (three a row in landscape, two in
        // portrait), the value on the first row for a side without quantities, the quantity
        // row under the names for a side with them. A row of names the line does not need is
        // left out; a long name wraps and its row grows.
        const int perRow = landscape ? 3 : 2;
        const qreal accW = std::max<qreal>(70, FitWidth(Style(), {report::kFitAccount}));
        const qreal nameW = (valueX - accW) / perRow;
        auto nameRows = [perRow](const Hron2Item &it) {
            // texts: account, MatName, ME, ValCode, ValSuma, names 1..6
            auto filled = [&](int from) {
                for (int j = from; j < 6; ++j)
                    if (!it.texts.value(5 + j).isEmpty())
                        return true;
                return false;
            };
            // A line with quantities and no first name prints no name rows, only its quantity row.
            if (it.quantKind != 0 && it.texts.value(5).isEmpty())
                return 0;
            int rows = 1;
            // `filled` looks at all names from a position onwards, so a row is kept if it or a
            // later one has text. With four names, portrait tests positions 2 and 4 and gives two
            // rows; landscape tests position 3 and also gives two.
            for (int r = 1; r * perRow < 6; ++r)
                if (filled(r * perRow))
                    rows = r + 1;
            return rows;
        };
        const int maxRows = 6 / perRow;
        // A separate band for each row of names, two in landscape and three in portrait, so that
        // each grows with its own wrapped text and an unneeded one takes no space. `r` is captured
        // by value because the conditions run after this loop has ended.
        for (int r = 0; r < maxRows; ++r) {
            Band &names = ItemBand(15, [r, nameRows](const Hron2Item &it) {
                return it.kind == Hron2Item::Line && r < nameRows(it);
            });
            names.grow = true;
            if (r == 0) {
                Text(names, {0, 0, accW, 15}, [](const Hron2Item &it) { return it.texts[0]; });
                Text(
                    names, {valueX, 0, valueW, 15},
                    [](const Hron2Item &it) {
                        return it.quantKind == 0 ? FormatMask(QStringLiteral("0.00"), it.values.value(2))
                                                 : QString();
                    },
                    Style().Right());
            }
            // `j` numbers the names across all rows and j % perRow gives the column: in portrait
            // the second row holds names 2 and 3 in columns 0 and 1. Names beyond the account's
            // levels stay blank.
            for (int j = r * perRow; j < (r + 1) * perRow; ++j)
                Text(names, {accW + (j % perRow) * nameW, 0, nameW, 15},
                     [j](const Hron2Item &it) { return j < it.levels ? it.texts.value(5 + j) : QString(); },
                     Style().Wrap());
        }
        const QString money = QStringLiteral("0.00");
        // Nine texts for eight quantity columns and the value column. DocS, values[2], is printed
        // last at the right edge, so columns 4 to 7 take values[3] to values[6]; keep this order
        // in step with the captions.
        const QList<std::function<QString(const Hron2Item &)>> qtext = {
            [](const Hron2Item &it) { return it.texts.value(1); },
            [](const Hron2Item &it) { return it.texts.value(2); },
            [](const Hron2Item &it) { return FormatMask(QStringLiteral("##0.###"), it.values.value(0)); },
            [landscape](const Hron2Item &it) {
                // The landscape layout writes the currency and its value afresh.
                return landscape ? it.texts.value(3) + " " +
                                       FormatMask(QStringLiteral("0.00####"), it.values.value(1))
                                 : it.texts.value(4);
            },
            [money](const Hron2Item &it) { return FormatMask(money, it.values.value(3)); },
            [money](const Hron2Item &it) { return FormatMask(money, it.values.value(4)); },
            [money](const Hron2Item &it) { return FormatMask(money, it.values.value(5)); },
            [money](const Hron2Item &it) { return FormatMask(money, it.values.value(6)); },
            [money](const Hron2Item &it) { return FormatMask(money, it.values.value(2)); }};
        Band &qrow = ItemBand(15, [](const Hron2Item &it) {
            return it.kind == Hron2Item::Line && it.quantKind != 0;
        });
        qrow.grow = true;
        // The ninth text has no quantity column and goes to the value column. The name wraps and
        // can grow the row, the unit is left-aligned and the numbers are right-aligned.
        for (int i = 0; i < qtext.size(); ++i)
            Text(qrow, i < 8 ? qcol(i, 0) : QRectF(valueX, 0, valueW, 15), qtext[i],
                 i == 0 ? Style(qs).Wrap() : i == 1 ? qs : Style(qs).Right());

        Band &sum = AddBand(BandKind::Summary, 20);
        sum.HLine(0, 0, bw);
        sum.Label({0, 2, valueX, 16}, QStringLiteral("О  Б  Щ   О"), Bold());
        sum.Label({valueX, 2, valueW, 16}, FormatMask(QStringLiteral("### ### ### ##0.00"), total),
                  Bold().Right());
    }

private:
    // Static, so that the lambdas above can call it without capturing `this`.
    static QString FormatMask(const QString &mask, double v) { return report::FormatMask(mask, v); }
};

} // namespace

// Each call builds a new report from the items already read, without another query, and passes its
// ownership to the caller.
std::unique_ptr<report::Report> THron2Out::Layout(bool landscape) const
{
    return std::make_unique<TRepHron2Form>(mItems, mP.period, mP.company, mP.decimals, landscape);
}

} // namespace mirt::chrono
