// Turnover sheets: whole months from the monthly balances, other periods corrected by the
// document lines, and the document lines behind the rows of the detailed sheet.
//
// Moves between two stock (currency) accounts are counted as a receipt of one and an issue of
// the other on every path, as the monthly balances count them, so that a sheet for whole
// months and one for the same days agree and the document lines add up to their rows.
#include "StockPrep.h"

#include "Database.h"
#include "MirtLibQt.h"

#include <QSqlError>

namespace mirt::stock {

namespace {
// Gives an empty string when the query has no column of that name, since indexOf then returns -1.
QString Str(const QSqlRecord &rec, const QSqlQuery &q, const char *name)
{
    const int i = rec.indexOf(QLatin1String(name));
    return i < 0 ? QString() : q.value(i).toString();
}
} // namespace

// Builds the query that sums the monthly balances of months m1 to m2 of mSel.WYear per item and
// grouping level. On false *sql is left half built and must not be opened; PrepareMat21 stops
// there.
bool TStockPrep::MakeObor(int m1, int m2, SqlText *sql)
{
    *sql = {};
    const bool cur = mSel.currency();
    const SelState &st = mSel.st;
    const QString iCode = cur ? QStringLiteral("VAL_CODE") : QStringLiteral("MAT_CODE");
    const QString iName = cur ? QStringLiteral("VAL_NAME") : QStringLiteral("MAT_NAME");
    const QString t = cur ? QStringLiteral("VNAL_") : QStringLiteral("MNAL_");
    QStringList sel = mSel.GroupSelect(true, iCode, iName);
    sel << (cur ? QStringLiteral("VAL_ME AS IME") : QStringLiteral("MAT_ME AS IME"));
    // GROUP BY repeats the expressions of the select list, as SQL demands for what is selected
    // beside the sums. A column added to sel therefore joins the grouping by itself.
    QStringList groupBy;
    for (const QString &s : sel)
        groupBy << SelectExpr(s);
    QStringList sums, nonZero;
    // The table prefix goes into the sum but not into the alias: MNAL_SALQ and VNAL_SALQ both come
    // out as SALQ, so goods and currency deliver the same column names.
    for (const char *c : {"SALQ", "SALS", "PRIHQ", "PRIHS", "RAZHQ", "RAZHS"}) {
        sums << "SUM(" + t + c + ") AS " + c;
        nonZero << "SUM(" + t + c + ") <> 0";
    }
    sql->add("SELECT " + sel.join(", ") + ", " + sums.join(", "));
    sql->add(BalanceFrom(cur));
    // Currency uses set 1 and goods the stock kind plus one, so kind 2 looks for LINK.QUANTSET 3.
    // QryDocLines has to keep the same rule, or balances and lines would be picked through
    // different LINK rows.
    sql->add("WHERE LINK.QUANTSET = ? AND " + t + "YEAR = ?", {cur ? 1 : st.stockKind + 1, mSel.WYear});
    if (m1 == m2)
        sql->add("AND " + t + "MESEC = ?", {m1});
    else
        sql->add("AND " + t + "MESEC BETWEEN ? AND ?", {m1, m2});
    // The first character of MNAL_MAT is the stock kind, which is why the item conditions below
    // compare from the second character on.
    if (!cur)
        sql->add(QStringLiteral("AND MNAL_MAT STARTING WITH ?"), {QString::number(st.stockKind)});
    if (!AccountCond(sql, QStringLiteral("LINK.SMETKA"), cur ? QStringLiteral("50") : QStringLiteral("3"), true))
        return false;
    if (!AddObjectItemConds(mSel, cur ? QStringLiteral("VAL_CODE") : QStringLiteral("SUBSTRING(MNAL_MAT FROM 2)"), sql))
        return false;
    if (!st.dtSmet.trimmed().isEmpty() && !mSel.MakeExtWhere(QuantColumn::Balance, sql))
        return false;
    sql->add("GROUP BY " + groupBy.join(", "));
    // Goods rows whose six sums are all zero are dropped. The sums are tested one by one, so a
    // receipt of 5 and an issue of 5 keep the row although they cancel out. Currency rows stay
    // even when all six are zero.
    if (!cur)
        sql->add("HAVING " + nonZero.join(" OR "));
    sql->add("ORDER BY " + mSel.GroupOrder(true, iCode, iName).join(", "));
    return true;
}

// Builds the query for the document lines of one side, 1 or 2, matched against the TIPKONT column.
// Grouping columns and conditions follow MakeObor so that lines and balances cover the same
// selection, but nothing is summed: the lines come back one by one.
bool TStockPrep::QryDocLines(int side, bool before, SqlText *sql)
{
    *sql = {};
    const bool cur = mSel.currency();
    const SelState &st = mSel.st;
    const QString iCode = cur ? QStringLiteral("VAL_CODE") : QStringLiteral("MAT_CODE");
    const QString iName = cur ? QStringLiteral("VAL_NAME") : QStringLiteral("MAT_NAME");
    const QString t = cur ? QStringLiteral("VDOC_") : QStringLiteral("MDOC_");
    QStringList sel = mSel.GroupSelect(true, iCode, iName);
    sel << (cur ? QStringLiteral("VAL_ME AS IME") : QStringLiteral("MAT_ME AS IME"));
    sql->add("SELECT " + sel.join(", ") +
             ", DOC_TYPE, DOC_NUMB, DOC_DATE, DOC_ARC, DOC_ARCN, CONT_DTSMET, CONT_KTSMET, " + t +
             "QUANT AS QUANT, " + t + "DOCST AS DOCST, " + t + "TIPKONT AS TIPKONT");
    sql->add("FROM " + t.left(4) + " JOIN CONT ON " + t + "CONTKEY = CONT_KEY JOIN DOC ON " + t +
             "DOCKEY = DOC_KEY JOIN LINK ON " + t + "ANALKEY = LINK.ANAL_KEY" +
             (cur ? QStringLiteral(" JOIN VAL ON VDOC_VAL = VAL_CODE")
                  : QStringLiteral(" JOIN MAT ON MDOC_MAT = MAT_KEY")));
    // Before the period means from the first of the starting month up to the day ahead of
    // fromDate: for 15 March that is 1 to 14 March. When fromDate is the first of a month the
    // range is empty and the opening balance stays as it was.
    if (before)
        sql->add(QStringLiteral("WHERE DOC_ACCDATE >= ? AND DOC_ACCDATE < ?"),
                 {QDate(st.fromDate.year(), st.fromDate.month(), 1), st.fromDate});
    else
        sql->add(QStringLiteral("WHERE DOC_ACCDATE BETWEEN ? AND ?"), {st.fromDate, st.toDate});
    sql->add("AND " + t + "TIPKONT = ? AND LINK.QUANTSET = ?", {side, cur ? 1 : st.stockKind + 1});
    if (!AccountCond(sql, QStringLiteral("LINK.SMETKA"), cur ? QStringLiteral("50") : QStringLiteral("3"), true))
        return false;
    if (!AddObjectItemConds(mSel, cur ? QStringLiteral("VAL_CODE") : QStringLiteral("SUBSTRING(MDOC_MAT FROM 2)"), sql))
        return false;
    if (!st.dtSmet.trimmed().isEmpty() && !mSel.MakeExtWhere(QuantColumn::DocLine, sql))
        return false;
    // The grouping order comes first and the document columns after it, so the lines of one row
    // arrive together and in document order.
    sql->add("ORDER BY " + (mSel.GroupOrder(true, iCode, iName) +
                            QStringList{"DOC_TYPE", "DOC_NUMB", "DOC_DATE", "DOC_ARC", "DOC_ARCN",
                                        "CONT_DTSMET", "CONT_KTSMET"})
                               .join(", "));
    return true;
}

// Sets the pad widths that SetViewExt hands to DocPad, so it has to run before document lines are
// read. A failing query ends in a default width, which is why the result is true on every path.
bool TStockPrep::DocWidths()
{
    TMatDat &dat = mSel.Dat();
    db::Database &d = mSel.Db();
    auto width = [&](const char *column, int deflt) {
        QSqlQuery q = d.query();
        // A value that is not a whole number makes the cast fail: the default width then.
        if (!d.exec(q, QStringLiteral("SELECT MAX(CAST(%1 AS BIGINT)) FROM DOC WHERE DOC_ACCDATE BETWEEN ? AND ?")
                           .arg(QLatin1String(column)),
                    {mSel.st.fromDate, mSel.st.toDate}) ||
            !q.next() || q.value(0).isNull())
            return deflt;
        const qint64 v = q.value(0).toLongLong();
        // The width is the number of digits without the sign: 1234 gives 4 and -57 gives 2. A
        // largest value of 0 takes the default.
        return v == 0 ? deflt : int(QString::number(v < 0 ? -v : v).size());
    };
    dat.DocNumbWidth = width("DOC_NUMB", 10);
    dat.DocArcWidth = width("DOC_ARC", 6);
    dat.DocArcNWidth = width("DOC_ARCN", 6);
    return true;
}

// Right alignment lets numbers kept as text sort by value: in width 4 the 9 gets three blanks and
// comes before 10 with two, while unpadded 10 would come first. Text longer than w is kept whole.
QString TStockPrep::DocPad(const QString &s, int w) const
{
    return Trim(s).rightJustified(w, ' ');
}

// Reads document lines in one of two ways. Without docs it adds them to the rows of t, as
// movements or, ahead of the period, into the opening balance. With docs it leaves t alone and
// appends one NalDocLine per line read. The query is used up by this, so doing both takes two
// openings.
bool TStockPrep::SetViewExt(bool inPeriod, int g, QSqlQuery &q, NalTable &t,
                            QList<NalDocLine> *docs, int side)
{
    Progress(docs ? QStringLiteral("Документи за справката...") : QStringLiteral("Обработка за периода..."));
    FieldList &fields = mSel.Dat().NalFields;
    FieldList &docFields = mSel.Dat().NalDocFields;
    const QSqlRecord rec = q.record();
    const TMatDat &dat = mSel.Dat();
    while (q.next()) {
        const SrcRow src = mSel.ReadSrc(rec, q);
        const Dec quant = mSel.RoundQ(ColumnDec(rec, q, "QUANT")), value = mSel.RoundV(ColumnDec(rec, q, "DOCST"));
        if (!docs) {
            // A line is added once for each entry of LevelAdds, so rows of several levels gather
            // their amounts in the same pass. The row kind is set at insertion; rows already
            // filled from the balances keep theirs.
            for (const TStockSel::Add &a : mSel.LevelAdds(g)) {
                bool inserted = false;
                NalRow *r = &t.Locate(mSel.BuildKeys(a.levels, src, true), src.me, &inserted);
                if (inserted)
                    r->rowKind = a.rowKind;
                if (inPeriod) {
                    (side == 1 ? r->prihq : r->razhq) += quant;
                    (side == 1 ? r->prihs : r->razhs) += value;
                } else if (side == 1) {
                    // Lines ahead of the period move the opening balance: 100 at the start of the
                    // month, 30 on side 1 and 20 on side 2 give an opening of 110.
                    r->salq += quant;
                    r->sals += value;
                } else {
                    r->salq -= quant;
                    r->sals -= value;
                }
                for (int i = 0; i < 5; ++i)
                    WidenField(fields, i, r->fld[i], 4);
            }
        }
        if (docs && inPeriod) {
            NalDocLine l;
            l.fld = mSel.BuildKeys(TStockSel::MemberLevels(g), src, true);
            l.tip = Str(rec, q, "DOC_TYPE");
            l.nomer = DocPad(Str(rec, q, "DOC_NUMB"), dat.DocNumbWidth);
            l.data = q.value(rec.indexOf(QLatin1String("DOC_DATE"))).toDate();
            l.arc = DocPad(Str(rec, q, "DOC_ARC"), dat.DocArcWidth);
            l.arcNumb = DocPad(Str(rec, q, "DOC_ARCN"), dat.DocArcNWidth);
            l.dtSmet = Str(rec, q, "CONT_DTSMET").trimmed();
            l.ktSmet = Str(rec, q, "CONT_KTSMET").trimmed();
            if (ColumnDec(rec, q, "TIPKONT") == Dec::Int(1)) {
                l.dtQuant = quant;
                l.dtSuma = value;
            } else {
                l.ktQuant = quant;
                l.ktSuma = value;
            }
            // The order has to be that of document fields 6 to 12, because the position in this
            // array picks the field to widen.
            const QString texts[] = {l.tip, l.nomer, TStockSel::DateText(l.data), l.arc, l.arcNumb, l.dtSmet, l.ktSmet};
            for (int i = 0; i < 7; ++i)
                WidenField(docFields, 6 + i, texts[i], 4);
            *docs << l;
        }
    }
    // next() returns false at the end and on an error alike. Without this check a broken read
    // would pass for a complete, shorter sheet.
    if (q.lastError().isValid()) {
        mError = db::errorMessage(q.lastError());
        return false;
    }
    return true;
}

// Two steps around the document pass: flag 0 empties the movements and keeps the opening balance,
// any other flag works out the closing one. Opening 110, receipts 40 and issues 25 close at 125.
void TStockPrep::ClrAndCalc(NalTable &t, int flag)
{
    for (auto &p : t.map()) {
        NalRow &r = p.second;
        if (flag == 0) {
            r.prihq = r.prihs = r.razhq = r.razhs = Dec();
        } else {
            r.endq = r.salq + r.prihq - r.razhq;
            r.ends = r.sals + r.prihs - r.razhs;
        }
    }
}

LayoutSpec TStockPrep::TurnoverLayout(int report) const
{
    LayoutSpec l = Spec(report);
    const QString kind = mSel.currency() ? QStringLiteral("ВАЛУТАТА") : mSel.KindUpper();
    l.title = "ОБОРОТНА ВЕДОМОСТ НА " + kind + (report == 2 ? " (СУМАРНА)" : " (ПОДРОБНА)");
    const QString from = TStockSel::DateText(mSel.st.fromDate), to = TStockSel::DateText(mSel.st.toDate);
    l.period = from != to ? "ЗА ПЕРИОДА ОТ " + from + " ДО " + to + " ГОД." : "КЪМ " + from + " ГОД.";
    l.documents = report == 3;
    return l;
}

namespace {
// The view's caption of the turnover sheets; the article endings are Latin letters.
QString TurnoverCaption(bool currency, int kind, bool detailed, const QString &from, const QString &to)
{
    static const char *const words[] = {"МАТЕРИАЛИTE", "ПРОДУКЦИЯTA", "СТОКИTE", "АМБАЛАЖA",
                                        "МЛАДИTE ЖИВОТНИ", "ЖИВОТНИTE ЗА УГОЯВАНЕ"};
    // Kinds outside 1 to 6 are clamped, so 0 takes the first word and 9 the last instead of
    // indexing past the array.
    const QString word = currency ? QStringLiteral("ВАЛУТАТА") : QString::fromUtf8(words[std::clamp(kind, 1, 6) - 1]);
    const QString kindText = detailed ? QStringLiteral(" (ПОДРОБНА)") : QStringLiteral(" (СУМАРНА)");
    if (from != to)
        return "ОБОРОТНА ВЕДОМОСТ НА " + word + kindText + " ОТ " + from + " ДО " + to + " ГОД.";
    return "ОБОРОТНА ВЕДОМОСТ НА " + word + kindText + " КЪМ " + from + " ГОД.";
}
} // namespace

PrepResult TStockPrep::PrepareMat2(bool detailed)
{
    return PrepareMat21(detailed);
}

// Works in this order: monthly balances, correction by document lines, closing balances, storing.
// For whole months the balances give the figures and lines are read just for the detailed sheet;
// otherwise the lines supply the movements. A step that fails ends the run through Fail.
PrepResult TStockPrep::PrepareMat21(bool detailed)
{
    composed.clear();
    const int g = mSel.SubtotalMode();
    mSel.Sorting();
    const SelState &st = mSel.st;
    const RunValues &run = mSel.run;
    const bool cur = mSel.currency();
    const bool whole = run.wholeMonths;
    const int code = detailed ? 3 : 2;
    PrepResult res;
    res.viewKind = detailed ? 3 : 2;
    res.view = {g, code, st.stockKind, TStockSel::DateText(st.fromDate), TStockSel::DateText(st.toDate), {}};
    res.view.caption = TurnoverCaption(cur, st.stockKind, detailed, res.view.dateFrom, res.view.dateTo);

    NalTable t;
    QList<NalDocLine> docs;
    SqlText sql;
    QSqlQuery q;
    // The starting month is read on its own because a SUM over several months would also add up
    // their opening balances.
    Progress("Подготовка на месец " + MonthString(run.startMonth) + "...");
    if (!MakeObor(run.startMonth, run.startMonth, &sql) || !Open(sql, &q) ||
        !SetViewMat1(code, g, 'S', q, t))
        return Fail({});
    if (run.endMonth > run.startMonth) {
        Progress(QString(whole || cur ? "Период от " : "Периода от ") + MonthString(run.startMonth + 1) +
                 " д" + "o " + MonthString(run.endMonth) + "...");
        if (!MakeObor(run.startMonth + 1, run.endMonth, &sql) || !Open(sql, &q) ||
            !SetViewMat1(code, g, 'O', q, t))
            return Fail({});
    }
    // Widths restart from the labels here, ahead of SetViewExt, which fits them to the texts it
    // meets. Doing this later would throw those widths away.
    if (detailed) {
        FieldList &f = mSel.Dat().NalDocFields;
        for (int i = 0; i < 6; ++i)
            f[i].visible = false;
        for (FieldDef &d : f)
            d.width = int(d.label.size());
    }
    // The movements read so far are those of full months and do not fit a partial period. For 10
    // February to 20 March the balance of 1 February stays, the lines of 1 to 9 February correct
    // it, and the lines from 10 February on become the movements.
    if (!whole)
        ClrAndCalc(t, 0);
    if (!DocWidths())
        return Fail({});
    for (int side = 1; side <= 2; ++side) {
        const QString from = TStockSel::DateText(st.fromDate), to = TStockSel::DateText(st.toDate);
        if (!whole) {
            Progress((side == 1 ? "Дебит преди " : "Кредит преди ") + from + "...");
            if (!QryDocLines(side, true, &sql) || !Open(sql, &q) || !SetViewExt(false, g, q, t, nullptr, side))
                return Fail({});
        }
        if (!whole || detailed) {
            Progress((side == 1 ? "Дебит от " : "Кредит от ") + from + " до " + to + "...");
            if (!QryDocLines(side, false, &sql) || !Open(sql, &q))
                return Fail({});
            if (!whole && !SetViewExt(true, g, q, t, nullptr, side))
                return Fail({});
            // For a partial period the pass above has read the query to its end, so it is opened
            // again. For whole months that pass did not take place and the query just opened is
            // used as it is.
            if (detailed) {
                // The same lines again for the document table.
                if (!whole && !Open(sql, &q))
                    return Fail({});
                if (!SetViewExt(true, g, q, t, &docs, side))
                    return Fail({});
            }
        }
    }
    // Closing balances need both sides, so this waits until the loop over side is done.
    if (!whole)
        ClrAndCalc(t, 1);
    if (!StoreNal(t) || (detailed && !mSel.Dat().StoreNalDoc(docs, false, &mError)))
        return Fail({});
    res.layout = TurnoverLayout(code);
    res.ok = true;
    res.hasRows = !t.isEmpty();
    // An empty sheet still counts as a success: ok stays true and the message says that no data
    // was found.
    if (!res.hasRows)
        res.message = detailed ? QStringLiteral("НЕ СА НАМЕРЕНИ ДАННИ ЗА ИЗБРАНИЯ ПЕРИОД.")
                               : QStringLiteral("НЕ СА НАМЕРЕНИ ДАННИ ЗА ОБОРОТНАТА ВЕДОМОСТ");
    return res;
}

} // namespace mirt::stock
