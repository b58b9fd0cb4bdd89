/*
 * Composes a statement's WHERE from the selector's state and passes a builder's refusal on through
 * Fail.
 */
#include "HronQuery.h"
#include "LocalDb.h"

namespace mirt::chrono {

bool Fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

QDate DateOf(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}


bool AddStatementWhere(const HronState &st, TCondBuilder &cond, bool accounts, SqlText *out,
                       QString *error)
{
    out->addCond(QStringLiteral("WHERE "), PeriodCond(st.period));
    if (!cond.FilterBlock(st.filters, st.logGroup, out))
        return Fail(error, cond.error());
    // One side's account is enough to call MakeExtWhere; with both empty it is skipped, and no
    // account condition is added.
    if (accounts && (!st.dt.smet.isEmpty() || !st.kt.smet.isEmpty()) &&
        !cond.MakeExtWhere(st.dt, st.kt, st.logGroup, out))
        return Fail(error, cond.error());
    return true;
}

} // namespace mirt::chrono
