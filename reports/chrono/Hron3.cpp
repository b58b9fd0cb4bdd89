#include "Hron3.h"

#include "Database.h"
#include "HronQuery.h"
#include "MirtLibQt.h"

#include <QSqlError>
#include <QSqlQuery>

namespace mirt::chrono {

bool ComposeHron3(const HronState &st, TCondBuilder &cond, SqlText *out, QString *error)
{
    *out = {};
    for (const char *l :
         {"SELECT CONT_DTSMET,", "CONT_KTSMET,", "DOC_DATE,", "SUM(CONT_SUMA) AS SUMA",
          "FROM DOC INNER JOIN CONT ON DOC_KEY=CONT_DOCKEY"})
        out->add(QString::fromLatin1(l));
    if (!AddStatementWhere(st, cond, false, out, error))
        return false;
    out->add(QStringLiteral("GROUP BY  CONT_DTSMET,CONT_KTSMET, DOC_DATE"));
    out->add(QStringLiteral("ORDER BY  CONT_DTSMET,CONT_KTSMET, DOC_DATE"));
    return true;
}

bool RunHron3(db::Database &db, const SqlText &q, int decimals, QList<Hron3Row> *rows,
              QString *error)
{
    db::StatementRead read(db);
    if (!read.ok())
        return Fail(error, read.lastError());
    rows->clear();
    auto fail = [error](const QString &e) {
        if (error)
            *error = e;
        return false;
    };
    if (!db.IBTrans().InTransaction() && !db.IBTrans().StartTransaction())
        return fail(db.IBTrans().lastError());
    QHash<QString, QString> names;
    QSqlQuery n = db.query();
    if (!db.exec(n, QStringLiteral("SELECT SDEF_SMETKA, SDEF_NAME FROM SMETDEF")))
        return fail(db.lastError());
    while (n.next())
        names.insert(n.value(0).toString(), n.value(1).toString());
    QSqlQuery r = db.query();
    r.setForwardOnly(true);
    if (!db.exec(r, q.text(), q.values))
        return fail(db.lastError());
    while (r.next()) {
        Hron3Row row;
        row.dt = r.value(0).toString();
        row.kt = r.value(1).toString();
        row.dtName = names.value(row.dt);
        row.ktName = names.value(row.kt);
        const QVariant d = r.value(2);
        row.date = d.metaType().id() == QMetaType::QDateTime ? d.toDateTime().date() : d.toDate();
        row.suma = RealRound(decimals, r.value(3).toDouble());
        rows->append(row);
    }
    if (r.lastError().isValid())
        return fail(db::errorMessage(r.lastError()));
    return true;
}

} // namespace mirt::chrono
