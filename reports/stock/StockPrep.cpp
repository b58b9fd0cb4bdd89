/*
 * Small helpers for composing and reading the report statements: they turn select items into GROUP
 * BY expressions, read amounts by column name, grow column widths and add the joins and filters.
 */
#include "StockPrep.h"

namespace mirt::stock {

QString SelectExpr(const QString &selectItem)
{
    // Cuts at the first " AS ", so "MAT_ME AS IME" gives "MAT_ME"; an expression must not hold "
    // AS " itself.
    const int as = selectItem.indexOf(QLatin1String(" AS "));
    return as < 0 ? selectItem : selectItem.left(as);
}

QStringList SelectExprs(const QStringList &items)
{
    QStringList out;
    for (const QString &s : items)
        out << SelectExpr(s);
    return out;
}

Dec ColumnDec(const QSqlRecord &rec, const QSqlQuery &q, const char *name)
{
    const int i = rec.indexOf(QLatin1String(name));
    return i < 0 ? Dec() : Dec::FromVariant(q.value(i));
}

void WidenField(FieldList &f, int index, const QString &text, int extra)
{
    // Widths only grow, and hidden or out-of-range fields are skipped, so visibility has to be set
    // first. A 10-character text with extra 3 needs 13.
    if (index >= 0 && index < f.size() && f[index].visible && f[index].width < text.size() + extra)
        f[index].width = int(text.size()) + extra;
}

QString BalanceFrom(bool currency)
{
    return currency ? QStringLiteral("FROM VNAL JOIN LINK ON VNAL_ANALKEY = LINK.ANAL_KEY "
                                     "JOIN VAL ON VNAL_VAL = VAL_CODE")
                    : QStringLiteral("FROM LINK JOIN MNAL ON LINK.ANAL_KEY = MNAL_ANALKEY "
                                     "JOIN MAT ON MNAL_MAT = MAT_KEY");
}

bool AddObjectItemConds(TStockSel &sel, const QString &itemColumn, SqlText *sql)
{
    const std::pair<int, QString> filters[] = {{2, QStringLiteral("LINK.OBEKTCODE")},
                                               {3, itemColumn}};
    for (const auto &[param, column] : filters) {
        // An operator of 0 means the filter is not set. A false return tells the caller to drop
        // the half-built statement.
        if (sel.st.filters[param].oper1 == 0)
            continue;
        SqlCond c;
        if (!sel.MakeWhere(param, column, &c))
            return false;
        if (!c.isEmpty())
            sql->addCond(QStringLiteral("AND "), c);
    }
    return true;
}

} // namespace mirt::stock
