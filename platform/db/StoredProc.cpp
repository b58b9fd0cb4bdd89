#include "StoredProc.h"

#include <QDate>
#include <QDateTime>
#include <QSqlRecord>
#include <QStringList>

namespace mirt::db {

namespace {

QVariant convertFor(const Database::Param &p, const QVariant &v)
{
    if (v.typeId() != QMetaType::QString)
        return v;
    const QString s = v.toString().trimmed();
    if (p.fieldType == 12) { // DATE
        QDate d = QDate::fromString(s, QStringLiteral("dd.MM.yyyy"));
        return d.isValid() ? QVariant(d) : v;
    }
    if (p.fieldType == 35) { // TIMESTAMP
        QDateTime t = QDateTime::fromString(s, QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        if (!t.isValid())
            t = QDateTime(QDate::fromString(s, QStringLiteral("dd.MM.yyyy")), QTime(0, 0));
        return t.isValid() ? QVariant(t) : v;
    }
    return v;
}

} // namespace

StoredProc::StoredProc(Database &db, const QString &name) : mDb(db), mName(name.trimmed().toUpper())
{
}

void StoredProc::setParam(const QString &name, const QVariant &value)
{
    mInputs.insert(name.trimmed().toUpper(), value);
}

void StoredProc::clear()
{
    mInputs.clear();
    mOutputs.clear();
}

QVariant StoredProc::param(const QString &name) const
{
    const QString key = name.trimmed().toUpper();
    auto it = mOutputs.constFind(key);
    if (it != mOutputs.constEnd())
        return it.value();
    return mInputs.value(key);
}

bool StoredProc::prepare(QSqlQuery &q, const QString &head, const Database::ProcInfo **infoOut)
{
    mError.clear();
    if (!mDb.IBTrans().InTransaction()) {
        mError = QStringLiteral("Няма активна транзакция.");
        return false;
    }
    const Database::ProcInfo *info = mDb.procInfo(mName, &mError);
    if (!info)
        return false;
    for (auto it = mInputs.constBegin(); it != mInputs.constEnd(); ++it) {
        bool known = false;
        for (const auto &p : info->inputs)
            known = known || p.name == it.key();
        if (!known) {
            mError = QStringLiteral("Процедура %1 няма параметър %2.").arg(mName, it.key());
            return false;
        }
    }
    QStringList marks;
    for (int i = 0; i < info->inputs.size(); ++i)
        marks << QStringLiteral("?");
    QString text = head + mName;
    if (!marks.isEmpty())
        text += QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    if (!q.prepare(text)) {
        mError = errorText(q.lastError());
        return false;
    }
    for (int i = 0; i < info->inputs.size(); ++i) {
        const auto &p = info->inputs.at(i);
        q.bindValue(i, convertFor(p, mInputs.value(p.name)));
    }
    *infoOut = info;
    return true;
}

bool StoredProc::ExecProc()
{
    mOutputs.clear();
    QSqlQuery q(mDb.sql());
    const Database::ProcInfo *info = nullptr;
    if (!prepare(q, QStringLiteral("EXECUTE PROCEDURE "), &info))
        return false;
    if (!q.exec()) {
        mError = errorText(q.lastError());
        return false;
    }
    if (!info->outputs.isEmpty() && q.next()) {
        const QSqlRecord r = q.record();
        for (const auto &p : info->outputs)
            mOutputs.insert(p.name, r.value(p.name));
    }
    return true;
}

QSqlQuery StoredProc::open()
{
    mOutputs.clear();
    QSqlQuery q(mDb.sql());
    q.setForwardOnly(true);
    const Database::ProcInfo *info = nullptr;
    if (!prepare(q, QStringLiteral("SELECT * FROM "), &info))
        return QSqlQuery(mDb.sql());
    if (!q.exec()) {
        mError = errorText(q.lastError());
        return QSqlQuery(mDb.sql());
    }
    return q;
}

} // namespace mirt::db
