#include "KeyTableDat.h"

#include "Database.h"
#include "MirtLibQt.h"

#include <QSqlQuery>

namespace mirt::reg {

TKeyTableDat::TKeyTableDat(mirt::db::Database &db, QString table, QList<Field> fields)
    : mDb(db), mTable(std::move(table)), mFields(std::move(fields))
{
}

bool TKeyTableDat::Load(QList<QVariantList> *rows)
{
    rows->clear();
    if (!db::ensureRead(mDb, &mError))
        return false;
    QStringList names;
    for (const Field &f : mFields)
        names << f.name;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, QStringLiteral("SELECT ") + names.join(QStringLiteral(", "))
                         + QStringLiteral(" FROM ") + mTable)) {
        mError = mDb.lastError();
        return false;
    }
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i < mFields.size(); ++i)
            r << q.value(i).toString().trimmed();
        *rows << r;
    }
    return true;
}

QString TKeyTableDat::Check(const QVariantMap &rec, QString *field) const
{
    for (const Field &f : mFields)
        if (f.required && rec.value(f.name).toString().trimmed().isEmpty()) {
            *field = f.name;
            return QStringLiteral("ВНИМАНИЕ! Поле \"") + f.title
                   + QStringLiteral("\" не е попълвано.\rЗаписът на данните се отхвърля!");
        }
    return {};
}

QString TKeyTableDat::failText(const QString &dbError) const
{
    return QStringLiteral("ВНИМАНИЕ! Грешka ->> ") + mirt::UpCaseStr(dbError)
           + QStringLiteral(" <<- при запис в БД - ") + QStringLiteral("таблица ") + mTable
           + QStringLiteral("! ") + QLatin1Char('\r')
           + QStringLiteral("Вероятна причина дублиране на запис.");
}

bool TKeyTableDat::Save(const QVariantMap &rec, const QString &oldKey)
{
    QVariantList v;
    QStringList names, sets;
    for (const Field &f : mFields) {
        names << f.name;
        sets << f.name + QStringLiteral(" = ?");
        v << rec.value(f.name).toString().trimmed();
    }
    mirt::db::WriteGuard g(mDb.IBTrans());
    if (!g.ok()) {
        mError = failText(g.lastError());
        return false;
    }
    QSqlQuery q = mDb.query();
    bool ok;
    if (oldKey.isEmpty()) {
        ok = mDb.exec(q, QStringLiteral("INSERT INTO ") + mTable + QStringLiteral(" (")
                             + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                             + QStringList(QList<QString>(names.size(), QStringLiteral("?"))).join(QStringLiteral(", "))
                             + QStringLiteral(")"),
                      v);
    } else {
        v << oldKey;
        ok = mDb.exec(q, QStringLiteral("UPDATE ") + mTable + QStringLiteral(" SET ")
                             + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ")
                             + mFields.first().name + QStringLiteral(" = ?"),
                      v);
    }
    if (!ok) {
        mError = failText(mDb.lastError());
        return false;
    }
    if (!g.commit()) {
        mError = failText(g.lastError());
        return false;
    }
    return true;
}

bool TKeyTableDat::Delete(const QString &key)
{
    mirt::db::WriteGuard g(mDb.IBTrans());
    QSqlQuery q = mDb.query();
    if (!g.ok() || !mDb.exec(q, QStringLiteral("DELETE FROM ") + mTable + QStringLiteral(" WHERE ")
                                    + mFields.first().name + QStringLiteral(" = ?"),
                             {key})
        || !g.commit()) {
        mError = db::errorMessage(g.lastError().isEmpty() ? mDb.lastError() : g.lastError());
        return false;
    }
    return true;
}

} // namespace mirt::reg
