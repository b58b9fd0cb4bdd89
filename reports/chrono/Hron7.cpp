#include "Hron7.h"
#include "LocalDb.h"

#include "Database.h"
#include "HronQuery.h"
#include "HronWork.h"
#include "MirtLibQt.h"

#include <QSqlError>
#include <QSqlQuery>

#include <map>
#include <tuple>

namespace mirt::chrono {

bool ComposeHron7(const HronState &st, TCondBuilder &cond, SqlText *out, QString *error)
{
    *out = {};
    out->add(QStringLiteral("SELECT CONT_DTSMET,"));
    out->add(QStringLiteral("CONT_KTSMET,"));
    out->add(QStringLiteral("SUM(CONT_SUMA) AS SUMA"));
    out->add(QStringLiteral("FROM DOC INNER JOIN CONT ON DOC_KEY=CONT_DOCKEY"));
    if (!AddStatementWhere(st, cond, false, out, error))
        return false;
    out->add(QStringLiteral("GROUP BY  CONT_DTSMET,CONT_KTSMET"));
    out->add(QStringLiteral("ORDER BY  CONT_DTSMET,CONT_KTSMET"));
    return true;
}

namespace {

// The query without its ORDER BY line, for the count.
QString WithoutOrder(const SqlText &q)
{
    QStringList lines = q.lines;
    if (!lines.isEmpty() && lines.last().startsWith(QStringLiteral("ORDER BY")))
        lines.removeLast();
    return lines.join('\n');
}

bool Begin(db::Database &db, QString *error)
{
    if (db::ensureRead(db))
        return true;
    if (error)
        *error = db.IBTrans().lastError();
    return false;
}

} // namespace

bool CountHron7(db::Database &db, const SqlText &q, int *count, QString *error)
{
    *count = 0;
    if (!Begin(db, error))
        return false;
    QSqlQuery c = db.query();
    if (!db.exec(c, "SELECT COUNT(*) FROM (" + WithoutOrder(q) + ")", q.values)) {
        if (error)
            *error = db.lastError();
        return false;
    }
    if (c.next())
        *count = c.value(0).toInt();
    return true;
}

bool RunHron7(db::Database &db, const SqlText &q, int decimals, QList<Hron7Row> *rows,
              QString *error, const Progress &progress)
{
    db::StatementRead read(db);
    if (!read.ok())
        return Fail(error, read.lastError());
    rows->clear();
    if (!Begin(db, error))
        return false;
    QHash<QString, QString> names;
    QSqlQuery n = db.query();
    if (!db.exec(n, QStringLiteral("SELECT SDEF_SMETKA, SDEF_NAME FROM SMETDEF"))) {
        if (error)
            *error = db.lastError();
        return false;
    }
    while (n.next())
        names.insert(n.value(0).toString(), n.value(1).toString());
    // The rows are counted while they are read: the bar learns its end at the end.
    if (progress)
        progress(0, 0);

    QSqlQuery qry = db.query();
    qry.setForwardOnly(true);
    if (!db.exec(qry, q.text(), q.values)) {
        if (error)
            *error = db.lastError();
        return false;
    }
    // The table's key: account, its name, debit and credit account of the pair.
    using Key = std::tuple<QString, QString, QString, QString>;
    std::map<Key, Hron7Row> table;
    auto row = [&](const QString &smet, const QString &dt, const QString &kt) -> Hron7Row & {
        const QString name = names.value(smet);
        auto [it, fresh] = table.try_emplace(Key{smet, name, dt, kt});
        if (fresh) {
            it->second.smet = smet;
            it->second.smetName = name;
            it->second.dtSmet = dt;
            it->second.ktSmet = kt;
        }
        return it->second;
    };
    auto add = [decimals](double &to, double x) { to = RealRound(decimals, to + x); };
    int pos = 0;
    while (qry.next()) {
        const QString d = qry.value(0).toString();
        const QString k = qry.value(1).toString();
        const double s = RealRound(decimals, qry.value(2).toDouble());
        add(row(d, {}, {}).dtSuma, s);
        add(row(k, {}, {}).ktSuma, s);
        add(row(d, d, k).dtSuma, s);
        // A posting of an account against itself carries the amount on both sides.
        add(row(k, d, k).ktSuma, s);
        ++pos;
        if (progress && pos % 1024 == 0)
            progress(pos, 0);
    }
    if (qry.lastError().isValid()) {
        if (error)
            *error = db::errorMessage(qry.lastError());
        return false;
    }
    for (auto &kv : table)
        rows->append(kv.second);
    if (progress)
        progress(pos, pos);
    return true;
}

bool CreateTblHron7(const QSqlDatabase &work, QString *error)
{
    return CreateWorkTable(work, QStringLiteral("HR7SMET"), error);
}

bool StoreHron7(const QSqlDatabase &work, const QList<Hron7Row> &rows, QString *error)
{
    QSqlDatabase db = work;
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    bool ok = q.exec(QStringLiteral("DELETE FROM HR7SMET"));
    ok = ok && q.prepare(QStringLiteral("INSERT INTO HR7SMET (Smet, SmetName, DtSmet, KtSmet, "
                                        "DtSuma, KtSuma) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const Hron7Row &r : rows) {
        if (!ok)
            break;
        // The key's empty texts are stored as texts, not as nulls.
        const auto text = &local::NotNull;
        q.bindValue(0, text(r.smet));
        q.bindValue(1, text(r.smetName));
        q.bindValue(2, text(r.dtSmet));
        q.bindValue(3, text(r.ktSmet));
        q.bindValue(4, r.dtSuma);
        q.bindValue(5, r.ktSuma);
        ok = q.exec();
    }
    if (!ok) {
        if (error)
            *error = q.lastError().text();
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    return true;
}

QString Hron7TableSql()
{
    return QStringLiteral("SELECT Smet, SmetName, DtSmet, KtSmet, DtSuma, KtSuma FROM HR7SMET "
                          "ORDER BY Smet, SmetName, DtSmet, KtSmet");
}

QString Hron7PeriodText(const HronPeriod &p)
{
    return PeriodText(p, QStringLiteral("осчетоводена"));
}

} // namespace mirt::chrono
