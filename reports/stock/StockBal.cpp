// Balances: stock on hand and currency balances, stock without issues and below minimum, the
// inventory list and the revaluation of currency, with the shared fill of WNAL.
#include "StockPrep.h"

#include "Database.h"

#include <QSqlError>

namespace mirt::stock {

// Runs one statement and leaves its result in q for the caller to fetch. The text is appended to
// composed before anything can fail, so a statement that fails is recorded too. On failure the
// reason goes to mError, where Fail({}) picks it up.
bool TStockPrep::Open(const SqlText &sql, QSqlQuery *q)
{
    composed << sql;
    db::Database &d = mSel.Db();
    // A transaction that is already running is joined, so a report with two statements, such as
    // PrepareMat4, starts at most one. It stays open on return because the caller still has rows
    // to fetch.
    if (!d.IBTrans().InTransaction() && !d.IBTrans().StartTransaction()) {
        mError = d.IBTrans().lastError();
        return false;
    }
    *q = d.query();
    // Has to be set before the statement is executed. The rows can then be read once with next(),
    // without seeking back.
    q->setForwardOnly(true);
    if (!d.exec(*q, sql.text(), sql.values)) {
        mError = d.lastError();
        return false;
    }
    return true;
}

void TStockPrep::Progress(const QString &caption, int pos, int max)
{
    if (progress)
        progress(caption, pos, max);
}

// Picks the first text that isn't empty: the message given, then mError from a database step, then
// the selector's own error. Conditions that mSel refuses to build return false without setting
// mError, hence the last step.
PrepResult TStockPrep::Fail(const QString &message)
{
    PrepResult r;
    r.ok = false;
    r.message = message.isEmpty() ? mError : message;
    if (r.message.isEmpty())
        r.message = mSel.error();
    return r;
}

bool TStockPrep::StoreNal(const NalTable &t)
{
    return mSel.Dat().StoreNal(t, &mError);
}

// Adds the account restriction to a statement that already has its WHERE. With no account filter
// and no account entered, the default prefix applies: "3" also takes "302" and "3021". An entered
// account is matched exactly if dtSmetEquals is set; otherwise the condition comes from MakeWhere.
// False means that condition could not be built.
bool TStockPrep::AccountCond(SqlText *sql, const QString &column, const QString &deflt,
                             bool dtSmetEquals)
{
    const SelState &st = mSel.st;
    const QString smet = st.dtSmet.trimmed();
    if (st.filters[1].oper1 == 0 && smet.isEmpty()) {
        sql->add("AND " + column + " STARTING WITH ?", {deflt});
        return true;
    }
    if (!smet.isEmpty() && dtSmetEquals) {
        sql->add("AND " + column + " = ?", {smet});
        return true;
    }
    SqlCond c;
    if (!mSel.MakeWhere(1, column, &c))
        return false;
    // An empty condition is valid and adds nothing, so the default prefix is not applied in that
    // case.
    if (!c.isEmpty())
        sql->addCond(QStringLiteral("AND "), c);
    return true;
}

// Builds the balance statement shared by reports 1, 4, 5 and 8. The placeholders are positional,
// so each clause is added together with its values and the clauses must keep their order. False
// comes from a condition the selector could not build; the statement is then incomplete and must
// not be run.
bool TStockPrep::PrepareQry1(int code, SqlText *sql)
{
    *sql = {};
    const bool cur = mSel.currency();
    const SelState &st = mSel.st;
    // Reports 4 and 5 list plain items, so the chosen grouping is ignored for them. Their callers
    // match this by using level 0 when building keys.
    const bool grouped = mSel.HasGrouping() && code != 4 && code != 5;
    const QString iCode = cur ? QStringLiteral("VAL_CODE") : QStringLiteral("MAT_CODE");
    const QString iName = cur ? QStringLiteral("VAL_NAME") : QStringLiteral("MAT_NAME");
    QStringList sel = mSel.GroupSelect(grouped, iCode, iName);
    QStringList extra;
    extra << (cur ? QStringLiteral("VAL_ME AS IME") : QStringLiteral("MAT_ME AS IME"));
    if (code == 5)
        extra << (cur ? QStringLiteral("VAL_MINZAPAS AS MINZAP") : QStringLiteral("MAT_MINZAPAS AS MINZAP"));
    // The rate stored with the currency itself, which SetViewMat1 hands to RateOn as the fallback
    // when VKURS has no rate for the date.
    if (code == 8 && cur)
        extra << QStringLiteral("VAL_BNB AS BNB");
    const QString t = cur ? QStringLiteral("VNAL_") : QStringLiteral("MNAL_");
    // Closing quantity as opening plus receipts minus issues: 10 + 5 - 3 gives 12. The expression
    // is kept in a string because HAVING repeats it.
    const QString endq = "SUM(" + t + "SALQ + " + t + "PRIHQ - " + t + "RAZHQ)";
    const QString ends = "SUM(" + t + "SALS + " + t + "PRIHS - " + t + "RAZHS)";
    sql->add("SELECT " + (sel + extra).join(", ") + ", " + endq + " AS ENDQ, " + ends + " AS ENDS");
    sql->add(BalanceFrom(cur));
    // The balance at the date of the report: the closing of its month in the working year.
    const QDate at = cur && code == 8 ? st.toDate
                                      : QDate::fromString(mSel.BalanceDateText, QStringLiteral("dd.MM.yyyy"));
    // QUANTSET is 1 for currency and the stock kind plus one for materials, so kind 2 reads set 3.
    // If BalanceDateText doesn't parse as a date, the month of toDate is used instead; the year is
    // WYear in either case.
    sql->add("WHERE LINK.QUANTSET = ? AND " + t + "YEAR = ? AND " + t + "MESEC = ?",
             {cur ? 1 : st.stockKind + 1, mSel.WYear, at.isValid() ? at.month() : st.toDate.month()});
    // The first character of a material code is its stock kind. The item conditions below
    // therefore compare SUBSTRING(MNAL_MAT FROM 2), the code without that character.
    if (!cur)
        sql->add(QStringLiteral("AND MNAL_MAT STARTING WITH ?"), {QString::number(st.stockKind)});
    const QString deflt = cur ? QStringLiteral("50") : QStringLiteral("3");
    if (code == 4 || code == 5) {
        sql->add(QStringLiteral("AND LINK.SMETKA STARTING WITH ?"), {deflt});
    } else if (!AccountCond(sql, QStringLiteral("LINK.SMETKA"), deflt, code == 1 || code == 8)) {
        return false;
    }
    if (!AddObjectItemConds(
            mSel, cur ? QStringLiteral("VAL_CODE") : QStringLiteral("SUBSTRING(MNAL_MAT FROM 2)"), sql))
        return false;
    // The extra conditions belong to the entered account, so they are added only when there is
    // one. Reports 4 and 5 use the fixed account prefix and skip them.
    if (!st.dtSmet.trimmed().isEmpty() && code != 4 && code != 5 &&
        !mSel.MakeExtWhere(QuantColumn::Balance, sql))
        return false;
    // SQL requires the selected columns outside the sums to appear in GROUP BY. Both lists come
    // from sel + extra, so a column added there reaches both places.
    sql->add("GROUP BY " + SelectExprs(sel + extra).join(", "));
    // Drops materials whose quantity and value are both zero; an item with no quantity but some
    // value left stays. Currency rows get no such test here, which is why PrepareMat4 checks for
    // zero again.
    if (!cur)
        sql->add("HAVING " + endq + " <> 0 OR " + ends + " <> 0");
    sql->add("ORDER BY " + mSel.GroupOrder(grouped, iCode, iName).join(", "));
    return true;
}

// Sets up the columns of the result for one report. The field list belongs to the shared TMatDat
// and keeps what the previous report left in it, so flags and labels are set both ways and not
// just switched on.
void TStockPrep::SetNalVisibility(int code, int g)
{
    const bool cur = mSel.currency();
    FieldList &f = mSel.Dat().NalFields;
    auto vis = [&](const char *n, bool v) { TMatDat::Field(f, n)->visible = v; };
    const char *turn[] = {"SALQ", "SALS", "PRIHQ", "PRIHS", "RAZHQ", "RAZHS"};
    if (code == 1 || code == 5 || code == 8) {
        for (const char *n : turn)
            vis(n, false);
        vis("LASTDAY", false);
        vis("SrCena", true);
        vis("MINZAP", code == 5 || (cur && code == 8));
        // Restores the label, because the currency revaluation reuses this column for the exchange
        // rate and renames it further down.
        TMatDat::Field(f, "MINZAP")->label = QStringLiteral("Мин.запас");
    } else {
        for (const char *n : turn)
            vis(n, true);
        for (const char *n : {"SrCena", "LASTDAY", "MINZAP", "Razl", "Fixing", "ValRazl"})
            vis(n, false);
    }
    vis("Razl", code == 5);
    if (!cur) {
        if (code == 8)
            vis("SrCena", false);
        vis("Fixing", false);
        vis("ValRazl", false);
    } else if (code == 8) {
        TMatDat::Field(f, "MINZAP")->label = QStringLiteral("Курс БНБ");
        vis("Fixing", true);
        vis("ValRazl", true);
    } else {
        vis("Fixing", false);
        vis("ValRazl", false);
    }
    mSel.LabelKeyFields(f, mSel.HasGrouping() && code != 5);
    const bool plain = code == 1 || (!cur && code == 8);
    TMatDat::Field(f, "ENDQ")->label = plain ? QStringLiteral("Количество") : QStringLiteral("Край кол-во");
    TMatDat::Field(f, "ENDS")->label = plain ? QStringLiteral("Стойност") : QStringLiteral("Край стойност");
    // Widths restart from the label lengths, so this must come after the labels are final and
    // before SetViewMat1 widens the columns for the rows.
    for (FieldDef &d : f)
        d.width = int(d.label.size());
    // The first five fields are the key columns. Without grouping two of them show (g = 0), and
    // with g = 3 all five do.
    for (int i = 0; i < 5; ++i)
        f[i].visible = i < g + 2;
}

// Looks up the rate of one currency for exactly that date, not the nearest earlier one. A missing
// rate and a failed query both return deflt, so the caller can't tell them apart.
Dec TStockPrep::RateOn(const QString &val, const QDate &date, Dec deflt)
{
    db::Database &d = mSel.Db();
    QSqlQuery q = d.query();
    if (d.exec(q, QStringLiteral("SELECT VALK_BNBKURS FROM VKURS WHERE VALK_DATA = ? AND VALK_VAL = ?"),
               {date, val}) &&
        q.next())
        return Dec::FromVariant(q.value(0));
    return deflt;
}

// Fetches the rows of q and adds them to t, the member row and the group rows of g alike. Mode 'A'
// takes closing balances, 'S' opening balances with turnover, and other modes add turnover alone.
// t is cleared only for 'A' and 'S', so a later pass can add to the rows of an earlier one.
bool TStockPrep::SetViewMat1(int code, int g, char mode, QSqlQuery &q, NalTable &t)
{
    if (mode == 'A' || mode == 'S')
        t.clear();
    // A pass with 'O' leaves the columns and widths as the earlier pass set them.
    if (mode != 'O')
        SetNalVisibility(code, g);
    Progress(QStringLiteral("Подготовка на справката..."));
    const bool cur = mSel.currency();
    FieldList &fields = mSel.Dat().NalFields;
    const QSqlRecord rec = q.record();
    const int qdec = mSel.run.kindQuantDec;
    while (q.next()) {
        const SrcRow src = mSel.ReadSrc(rec, q);
        // Amounts are rounded before they are added, so a group total equals the sum of its
        // rounded members. With two decimals, 1.004 + 1.004 gives 2.00 and not 2.01.
        const Dec endq = mSel.RoundQ(ColumnDec(rec, q, "ENDQ")), ends = mSel.RoundV(ColumnDec(rec, q, "ENDS"));
        const Dec salq = mSel.RoundQ(ColumnDec(rec, q, "SALQ")), sals = mSel.RoundV(ColumnDec(rec, q, "SALS"));
        const Dec prihq = mSel.RoundQ(ColumnDec(rec, q, "PRIHQ")), prihs = mSel.RoundV(ColumnDec(rec, q, "PRIHS"));
        const Dec razhq = mSel.RoundQ(ColumnDec(rec, q, "RAZHQ")), razhs = mSel.RoundV(ColumnDec(rec, q, "RAZHS"));
        const Dec minzap = ColumnDec(rec, q, "MINZAP");
        // One source row can feed several result rows, its own and those of the groups above it,
        // each with its own key.
        for (const TStockSel::Add &a : mSel.LevelAdds(g)) {
            const Key5 key = mSel.BuildKeys(a.levels, src, true);
            const bool group = a.rowKind != Member;
            // Keeps items strictly below their minimum: with a minimum of 10, a stock of 10 is
            // skipped and 9.99 stays. The quantity is compared unrounded, so rounding can't lift
            // an item up to its minimum. The test comes before Locate so that a skipped item
            // leaves no empty row.
            if (!group && mode == 'A' && code == 5 && !(minzap > ColumnDec(rec, q, "ENDQ")))
                continue;
            bool inserted = false;
            NalRow &r = t.Locate(key, src.me, &inserted);
            if (inserted)
                r.rowKind = a.rowKind;
            if (mode == 'A') {
                // Rows of one key add up (two items without a code both key as "Непознат").
                r.endq += endq;
                r.ends += ends;
                // The minimum belongs to the item and is not an amount to total, so it is assigned
                // and not added, and group rows don't get one.
                if (!group && code == 5)
                    r.minzap = minzap.Round(cur ? 6 : qdec);
                // For the revaluation the minzap field carries the exchange rate, matching the
                // label set in SetNalVisibility. This runs a separate query for the member row
                // while q is still being read.
                if (!group && cur && code == 8)
                    r.minzap = RateOn(src.iCode, mSel.st.toDate, ColumnDec(rec, q, "BNB"));
            } else {
                if (mode == 'S') {
                    r.salq += salq;
                    r.sals += sals;
                }
                r.prihq += prihq;
                r.prihs += prihs;
                r.razhq += razhq;
                r.razhs += razhs;
                // Recomputed from the running totals and not accumulated, so it stays right over
                // several passes. An opening of 10 gives 10, and a later pass with receipts 5 and
                // issues 3 gives 12.
                r.endq = r.salq + r.prihq - r.razhq;
                r.ends = r.sals + r.prihs - r.razhs;
            }
            for (int i = 0; i < 5; ++i)
                WidenField(fields, i, r.fld[i], 4);
            WidenField(fields, 5, r.me, 4);
        }
    }
    // next() returns false at the end of the data and also on a fetch error. Without this check a
    // broken read would pass for a shorter report.
    if (q.lastError().isValid()) {
        mError = db::errorMessage(q.lastError());
        return false;
    }
    return true;
}

LayoutSpec TStockPrep::Spec(int code) const
{
    LayoutSpec l;
    l.code = code;
    l.sortOrder = mSel.SortOrder;
    l.kindLabel = mSel.currency() ? QStringLiteral("ВАЛУТА") : mSel.KindUpper();
    return l;
}

// Title and period for the balance reports. The dates must agree with the data: report 4 shows its
// period, the currency revaluation shows toDate, whose month PrepareQry1 reads, and the rest show
// BalanceDateText. For materials the last branch serves report 5; their inventory list gets its
// layout in PrepareMat8.
LayoutSpec TStockPrep::BalanceLayout(int code) const
{
    LayoutSpec l = Spec(code);
    const SelState &st = mSel.st;
    const QString kind = mSel.KindUpper();
    const QString start = TStockSel::DateText(st.startDate), end = TStockSel::DateText(st.endDate);
    if (mSel.currency()) {
        switch (code) {
        case 1: l.title = QStringLiteral("СПРАВКА ЗА НАЛИЧНОСТИТЕ ОТ ВАЛУТА"); break;
        case 4: l.title = QStringLiteral("СПРАВКА ЗА ВАЛУТАТА БЕЗ РАЗХОД"); break;
        case 5: l.title = QStringLiteral("СПРАВКА ЗА ВАЛУТАТА ПОД МИНИМАЛНИ ЗАПАСИ"); break;
        default: l.title = QStringLiteral("ПРЕОЦЕНКА НА ВАЛУТАТА ПО ФИКСИНГА НА БНБ"); break;
        }
        l.period = code == 4 ? "ЗА ПЕРИОДА ОТ " + start + " ДО " + end + " Г."
                   : code == 8 ? "КЪМ " + TStockSel::DateText(st.toDate)
                               : "КЪМ " + mSel.BalanceDateText;
        return l;
    }
    if (code == 1) {
        l.title = "СПРАВКА ЗА НАЛИЧНОСТИТЕ ОТ " + kind;
        l.period = "КЪМ " + mSel.BalanceDateText;
    } else if (code == 4) {
        l.title = "СПРАВКА ЗА " + kind + " БЕЗ РАЗХОД";
        l.period = "ЗА ПЕРИОДА ОТ " + start + " ДО " + end + " Г.";
    } else {
        l.title = "СПРАВКА ЗА " + kind + " ПОД МИНИМАЛНИ ЗАПАСИ";
        l.period = "КЪМ " + mSel.BalanceDateText;
    }
    return l;
}

// Stock on hand, and the pattern for the other balance reports: build the statement, open it, fill
// the table, store it, then set layout and caption.
PrepResult TStockPrep::PrepareMat1()
{
    composed.clear();
    const int g = mSel.SubtotalMode();
    mSel.Sorting();
    PrepResult res;
    res.viewKind = 1;
    res.view = {g, 1, mSel.st.stockKind, TStockSel::DateText(mSel.st.fromDate),
                TStockSel::DateText(mSel.st.toDate), {}};
    Progress(mSel.currency() ? QStringLiteral("Подготовка на данните...")
                             : QStringLiteral("Подготовка на наличностите..."));
    SqlText sql;
    if (!PrepareQry1(1, &sql))
        return Fail({});
    Progress(QStringLiteral("Избор на данни..."));
    QSqlQuery q;
    NalTable t;
    // The steps depend on each other and stop at the first failure, so nothing is stored from a
    // partly read result.
    if (!Open(sql, &q) || !SetViewMat1(1, g, 'A', q, t) || !StoreNal(t))
        return Fail({});
    res.layout = BalanceLayout(1);
    res.ok = true;
    // An empty result is not a failure: ok stays true, and message explains why there is nothing
    // to show.
    res.hasRows = !t.isEmpty();
    const QString what = mSel.currency() ? QStringLiteral("ВАЛУТА") : mSel.KindUpper();
    if (res.hasRows)
        res.view.caption = mSel.currency()
                               ? QStringLiteral("НАЛИЧНОСТ ОТ ВАЛУТ") + "A" + " КЪМ " + mSel.BalanceDateText
                               : "НАЛИЧНОСТ ОТ " + what + " КЪМ " + mSel.BalanceDateText;
    else
        res.message = "НЕ СА НАМЕРЕНИ ДАННИ ЗА НАЛИЧНОСТИ ОТ " + what + " КЪМ " + mSel.BalanceDateText;
    return res;
}

// Items below their minimum. The statement is the plain balance; the comparison with the minimum
// is made row by row in SetViewMat1. The level is fixed at 0 because PrepareQry1 doesn't group
// this report.
PrepResult TStockPrep::PrepareMat5()
{
    composed.clear();
    mSel.Sorting();
    PrepResult res;
    res.viewKind = 1;
    res.view = {0, 5, mSel.st.stockKind, TStockSel::DateText(mSel.st.fromDate),
                TStockSel::DateText(mSel.st.toDate), {}};
    Progress(QStringLiteral("Подготовка на данните..."));
    SqlText sql;
    QSqlQuery q;
    NalTable t;
    if (!PrepareQry1(5, &sql) || !Open(sql, &q) || !SetViewMat1(5, 0, 'A', q, t) || !StoreNal(t))
        return Fail({});
    res.layout = BalanceLayout(5);
    res.ok = true;
    res.hasRows = !t.isEmpty();
    if (res.hasRows)
        res.view.caption = (mSel.currency() ? QStringLiteral("ВАЛУТА") : mSel.KindUpper()) +
                           " ПОД МИНИМАЛНИ ЗАПАСИ КЪМ " + mSel.BalanceDateText;
    else
        res.message = QStringLiteral("НЕ СА НАМЕРЕНИ ДАННИ ЗА ИЗБРАНИЯ ПЕРИОД.");
    return res;
}

// Joins two results in memory: the last issue of each item, read first into a hash, and the
// balances, which are then filtered against it. It fills its own table and columns and doesn't go
// through SetViewMat1.
PrepResult TStockPrep::PrepareMat4()
{
    composed.clear();
    const SelState &st = mSel.st;
    const bool cur = mSel.currency();
    // Equal dates pass and mean a period of one day, since BETWEEN includes both ends.
    if (st.startDate > st.endDate)
        return Fail(QStringLiteral("ВНИМАНИЕ! Началната дата не може да бъде по-голяма от "
                                   "крайната. Моля коригирайте."));
    mSel.Sorting();
    PrepResult res;
    res.viewKind = 1;
    res.view = {0, 4, st.stockKind, TStockSel::DateText(st.fromDate), TStockSel::DateText(st.toDate), {}};
    Progress(QStringLiteral("Подготовка на данните..."));
    SqlText sql;
    if (!PrepareQry1(4, &sql))
        return Fail({});
    // The last issue of every item, and whether it had one in the period: an item issued in
    // the period is left out even when it was issued again after it.
    SqlText last;
    const QString t = cur ? QStringLiteral("VDOC_") : QStringLiteral("MDOC_");
    const QString item = cur ? QStringLiteral("VDOC_VAL") : QStringLiteral("MDOC_MAT");
    // The two dates go in first because their placeholders stand in the SELECT list, ahead of
    // those in WHERE. For a period of 01.03 to 31.03 and issues on 10.03 and 15.04, LASTRAZH is
    // 15.04 but INPERIOD is 1, so the item is left out.
    last.add("SELECT " + item + " AS ITEM, MAX(DOC_ACCDATE) AS LASTRAZH, "
                 "SUM(CASE WHEN DOC_ACCDATE BETWEEN ? AND ? THEN 1 ELSE 0 END) AS INPERIOD",
             {st.startDate, st.endDate});
    // The table name is the column prefix without its underscore: "MDOC_" gives MDOC.
    last.add("FROM " + t.left(4) + " JOIN DOC ON " + t + "DOCKEY = DOC_KEY JOIN LINK ON " + t +
             "ANALKEY = LINK.ANAL_KEY");
    last.add("WHERE " + t + "TIPKONT = 2 AND LINK.QUANTSET = ?", {cur ? 1 : st.stockKind + 1});
    if (!AccountCond(&last, QStringLiteral("LINK.SMETKA"), cur ? QStringLiteral("50") : QStringLiteral("3"), true))
        return Fail({});
    last.add("GROUP BY " + item);
    QSqlQuery lq;
    if (!Open(last, &lq))
        return Fail({});
    struct Last
    {
        QDate date;
        bool inPeriod = false;
    };
    QHash<QString, Last> issues;
    while (lq.next())
        issues.insert(lq.value(0).toString().trimmed(), {lq.value(1).toDate(), lq.value(2).toInt() > 0});
    QSqlQuery q;
    if (!Open(sql, &q))
        return Fail({});
    FieldList &f = mSel.Dat().NalFields;
    // Everything is switched on first to undo what an earlier report hid in the shared list. This
    // also brings up LASTDAY, which SetNalVisibility hides.
    for (FieldDef &d : f)
        d.visible = true;
    for (const char *n : {"SALQ", "SALS", "PRIHQ", "PRIHS", "RAZHQ", "RAZHS", "MINZAP", "Razl", "Fixing", "ValRazl"})
        TMatDat::Field(f, n)->visible = false;
    f[0].label = cur ? QStringLiteral("Валута") : KindShortName(st.stockKind);
    f[1].label = QStringLiteral("Наименование");
    TMatDat::Field(f, "ENDQ")->label = QStringLiteral("Количество");
    TMatDat::Field(f, "ENDS")->label = QStringLiteral("Стойност");
    for (FieldDef &d : f)
        d.width = int(d.label.size());
    for (int i = 2; i < 5; ++i)
        f[i].visible = false;
    NalTable table;
    const QSqlRecord rec = q.record();
    while (q.next()) {
        const SrcRow src = mSel.ReadSrc(rec, q);
        const Dec endq = ColumnDec(rec, q, "ENDQ"), ends = ColumnDec(rec, q, "ENDS");
        const int qdec = cur ? mSel.SysValDec : mSel.run.kindQuantDec;
        // Skips rows that would show as zero in both columns. It catches currency rows, which have
        // no HAVING, and small remainders that the statement still counts as different from zero.
        if (endq.Round(qdec).isZero() && ends.Round(mSel.SysTotalDec).isZero())
            continue;
        // The issues are keyed by the full material code, while the balance row has it without the
        // leading stock kind. For kind 1, code "0205" is looked up as "10205". Currency codes
        // match as they are.
        const QString itemKey = cur ? src.iCode : QString::number(st.stockKind) + src.iCode;
        const auto it = issues.constFind(itemKey);
        if (it != issues.constEnd() && it->inPeriod)
            continue;
        NalRow &r = table.Locate(mSel.BuildKeys(0, src, true), src.me);
        r.me = src.me;
        r.endq = cur ? endq : endq.Round(qdec);
        r.ends = mSel.RoundV(ends);
        // An item with no issue at all gets a null date. A date after the period is possible,
        // because only issues within it exclude the item.
        r.lastDay = it != issues.constEnd() ? it->date : QDate();
        for (int i = 0; i < 2; ++i)
            WidenField(f, i, r.fld[i], 4);
    }
    if (!StoreNal(table))
        return Fail({});
    res.layout = BalanceLayout(4);
    res.ok = true;
    res.hasRows = !table.isEmpty();
    if (res.hasRows)
        res.view.caption = cur ? "ВАЛУТА БЕЗ РАЗХОД ЗА ПЕРИОДА ОТ " + TStockSel::DateText(st.startDate) +
                                     " ДО " + TStockSel::DateText(st.endDate) + " Г."
                               : mSel.KindUpper() + " БЕЗ РАЗХОД ЗА ПЕРИОДА" + " ОТ " +
                                     TStockSel::DateText(st.startDate) + " ДО " +
                                     TStockSel::DateText(st.endDate) + " Г.";
    else
        res.message = QStringLiteral("НЕ СА НАМЕРЕНИ ДАННИ ЗА ИЗБРАНИЯ ПЕРИОД.");
    return res;
}

// One report number with two results: for currency a revaluation shown in the balance view, for
// materials an inventory list with its own view and layout.
PrepResult TStockPrep::PrepareMat8()
{
    composed.clear();
    const int g = mSel.SubtotalMode();
    mSel.Sorting();
    const bool cur = mSel.currency();
    PrepResult res;
    res.viewKind = cur ? 1 : 8;
    res.view = {g, 8, mSel.st.stockKind, TStockSel::DateText(mSel.st.fromDate),
                TStockSel::DateText(mSel.st.toDate), {}};
    Progress(cur ? QStringLiteral("Подготовка за преоценка...") : QStringLiteral("Инвентаризационен опис..."));
    SqlText sql;
    QSqlQuery q;
    NalTable t;
    if (!PrepareQry1(8, &sql) || !Open(sql, &q) || !SetViewMat1(8, g, 'A', q, t) || !StoreNal(t))
        return Fail({});
    if (cur) {
        res.layout = BalanceLayout(8);
    } else {
        res.layout = Spec(8);
        res.layout.title = QStringLiteral("ИНВЕНТАРИЗАЦИОНЕН ОПИС");
        res.layout.period = "КЪМ " + mSel.BalanceDateText;
        res.layout.kindLabel = KindShortName(mSel.st.stockKind);
    }
    res.ok = true;
    res.hasRows = !t.isEmpty();
    if (!res.hasRows)
        res.message = QStringLiteral("НЕ СА НАМЕРЕНИ ДАННИ ЗА ИЗБРАНИЯ ПЕРИОД.");
    else if (cur)
        res.view.caption = QStringLiteral("ПРЕОЦЕНКА НА ВАЛУТ") + "A" + "ТА ПО ФИКСИНГА НА БНБ КЪМ " +
                           TStockSel::DateText(mSel.st.toDate);
    else
        res.view.caption = "ИНВЕНТАРИЗАЦИОНЕН ОПИС НА " + mSel.KindUpper() + " КЪМ " + mSel.BalanceDateText;
    return res;
}

// Entry point that maps the row chosen in the report list to its preparation. The first five rows
// are common to both families; after that the currency list is shorter, so the same row can mean
// different reports.
PrepResult TStockPrep::Run()
{
    // The guard is a local object, so it lasts until the chosen preparation has returned and
    // covers all the statements that preparation runs.
    db::StatementRead read(mSel.Db());
    if (!read.ok()) {
        PrepResult failed;
        failed.message = QStringLiteral("Грешка: ") + read.lastError();
        return failed;
    }
    const int r = mSel.st.report;
    const bool cur = mSel.currency();
    // Decides between the two preparations of reports 1 and 2: PrepareMat2 for whole months,
    // PrepareMat21 otherwise.
    const bool whole = mSel.run.wholeMonths;
    switch (r) {
    case 0: return PrepareMat1();
    case 1: return whole ? PrepareMat2(false) : PrepareMat21(false);
    case 2: return whole ? PrepareMat2(true) : PrepareMat21(true);
    case 3: return PrepareMat4();
    case 4: return PrepareMat5();
    default: break;
    }
    // The number passed on is the report code, one more than the row. The 8 given to PrepareMat6
    // is not the code 8 used inside PrepareMat8, which is reached from row 9 here and from row 13
    // for materials.
    if (cur) {
        switch (r) {
        case 5: return PrepareMat6(6);
        case 6: return PrepareMat7(7);
        case 7: return PrepareMat6(8);
        case 8: return PrepareMat7(9);
        case 9: return PrepareMat8();
        default: return Fail(QStringLiteral("Неизвестна справка"));
        }
    }
    switch (r) {
    case 5: case 7: case 9: case 11: return PrepareMat6(r + 1);
    case 6: case 8: case 10: case 12: return PrepareMat7(r + 1);
    case 13: return PrepareMat8();
    default: return Fail(QStringLiteral("Неизвестна справка"));
    }
}

} // namespace mirt::stock
