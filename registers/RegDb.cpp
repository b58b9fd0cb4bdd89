#include "RegDb.h"
#include "Database.h"

#include "MirtLibQt.h"
#include "StoredProc.h"

#include <QSqlRecord>

namespace mirt::reg {

NomAlign ReadNomAlign(db::Database &db, int ndefCode)
{
    NomAlign a;
    if (!db::ensureRead(db))
        return a;
    QSqlQuery q = db.query();
    if (db.exec(q, "SELECT NDEF_ALIGN, NDEF_MAXLEN FROM NOMDEF WHERE NDEF_CODE = ?", {ndefCode}) &&
        q.next()) {
        a.right = q.value(0).toString().trimmed() == QLatin1String("R");
        a.maxLen = q.value(1).toInt();
    }
    return a;
}

std::optional<int64_t> MaxOf(db::Database &db, const QString &sql, const QVariantList &values)
{
    if (!db::ensureRead(db))
        return std::nullopt;
    QSqlQuery q = db.query();
    if (!db.exec(q, sql, values) || !q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toLongLong();
}

bool RaiseMaxLen(db::Database &db, int ndefCode, int len, QString *error)
{
    QSqlQuery q = db.query();
    if (!db.exec(q, "UPDATE NOMDEF SET NDEF_MAXLEN = ? WHERE NDEF_CODE = ? AND NDEF_MAXLEN < ?",
                 {len, ndefCode, len})) {
        if (error)
            *error = db.lastError();
        return false;
    }
    return true;
}

bool WriteRow(db::Database &db, const QString &table, const QStringList &columns, const Row &row,
              const QStringList &keyColumns, const QVariantList &oldKey, QString *error)
{
    // Table and column names come from the engines' fixed lists, never from the user.
    QStringList present;
    QVariantList values;
    for (const QString &c : columns)
        if (row.contains(c)) {
            present << c;
            values << row.value(c);
        }
    QString sql;
    if (oldKey.isEmpty()) {
        sql = "INSERT INTO " + table + " (" + present.join(", ") + ") VALUES (" +
              QStringList(present.size(), "?").join(", ") + ")";
    } else {
        QStringList sets, where;
        for (const QString &c : present)
            sets << c + " = ?";
        for (const QString &k : keyColumns)
            where << k + " = ?";
        sql = "UPDATE " + table + " SET " + sets.join(", ") + " WHERE " + where.join(" AND ");
        values << oldKey;
    }
    QSqlQuery q = db.query();
    if (!db.exec(q, sql, values)) {
        if (error)
            *error = db.lastError();
        return false;
    }
    if (!oldKey.isEmpty() && q.numRowsAffected() == 0) {
        if (error)
            *error = QStringLiteral("Записът вече не съществува.");
        return false;
    }
    return true;
}

QString SaveFailure(const QString &error, const QString &tail)
{
    return QStringLiteral("ВНИМАНИЕ! Грешka ->> ") + error.toUpper() + tail;
}

QString DuplicateSaveTail()
{
    return QStringLiteral(" <<- при запис в базата данни! ") +
           QStringLiteral("Вероятна причина дублиране на запис.");
}

bool EnterCode(const QString &text, bool codeRight, const QString &notNumeric, QString *value,
               QString *message)
{
    const QString v = CleanCode(text);
    if (codeRight && !NumericCodeOk(v)) {
        *message = notNumeric;
        return false;
    }
    *value = v;
    return true;
}

Outcome CheckCodeAndName(db::Database &db, int ndefCode, const Row &row, const QString &codeField,
                         const QString &codeMissing, const QString &nameField,
                         const QString &nameMissing, EnterFieldFn enter,
                         const QList<TextColumn> &widths, NomAlign *align)
{
    const QString code = row.value(codeField).toString();
    if (code.isEmpty())
        return Outcome::Warning(codeMissing, codeField);
    if (row.value(nameField).toString().isEmpty())
        return Outcome::Warning(nameMissing, nameField);
    *align = ReadNomAlign(db, ndefCode);
    QString entered, message;
    if (!enter(codeField, code, align->right, &entered, &message))
        return Outcome::Warning(message, codeField);
    const QString tooLong = CheckWidths(widths, row);
    if (!tooLong.isEmpty())
        return Outcome::Warning(tooLong);
    return Outcome::Done();
}

Outcome SaveAsOne(db::Database &db, const QString &tail,
                  const std::function<bool(QString *error)> &write)
{
    db::WriteGuard guard(db.IBTrans());
    QString error;
    if (!guard.ok())
        return Outcome::Error(SaveFailure(guard.lastError(), tail));
    if (!write(&error))
        return Outcome::Error(SaveFailure(error, tail));
    if (!guard.commit())
        return Outcome::Error(SaveFailure(guard.lastError(), tail));
    return Outcome::Done();
}

Outcome SaveNomRow(db::Database &db, const QString &table, const QStringList &columns,
                   const Row &row, const QStringList &keyColumns, const QVariantList &oldKey,
                   int ndefCode, int codeLen, int maxLen, const QString &tail)
{
    return SaveAsOne(db, tail, [&](QString *error) {
        return WriteRow(db, table, columns, row, keyColumns, oldKey, error) &&
               (codeLen <= maxLen || RaiseMaxLen(db, ndefCode, codeLen, error));
    });
}

Outcome DeleteRow(db::Database &db, const QString &table, const QStringList &keyColumns,
                  const QVariantList &key, const QString &what)
{
    // Table and key names come from the engines' fixed lists, never from the user.
    QStringList where;
    for (const QString &k : keyColumns)
        where << k + " = ?";
    db::WriteGuard guard(db.IBTrans());
    QSqlQuery q = db.query();
    QString error;
    if (!guard.ok())
        error = guard.lastError();
    else if (!db.exec(q, "DELETE FROM " + table + " WHERE " + where.join(" AND "), key))
        error = db.lastError();
    else if (!guard.commit())
        error = guard.lastError();
    if (error.isEmpty())
        return Outcome::Done();
    return Outcome::Warning(db::errorMessage(error) + "\r" + what + "\r" +
                            QStringLiteral("Избраният за изтриване код се използва се базата "
                                           "данни."));
}

QList<Row> ReadRows(db::Database &db, const QString &sql, const QVariantList &values,
                    QString *error)
{
    QList<Row> out;
    if (!db::ensureRead(db)) {
        if (error)
            *error = db.IBTrans().lastError();
        return out;
    }
    QSqlQuery q = db.query();
    q.setForwardOnly(true);
    if (!db.exec(q, sql, values)) {
        if (error)
            *error = db.lastError();
        return out;
    }
    while (q.next()) {
        Row r;
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            r.insert(rec.fieldName(i).toUpper(), q.value(i));
        out.append(r);
    }
    return out;
}

bool PassesFilter(const QString &value, const QString &filterText, QChar mode)
{
    if (filterText.isEmpty())
        return true;
    const QString v = UpCaseStr(value), t = UpCaseStr(filterText);
    return mode == QChar('S') ? v.startsWith(t) : v.contains(t);
}

QList<Holding> ReadHoldings(db::Database &db, bool currency, int year, int month,
                            const QString &key, bool *ok, QString *error)
{
    QList<Holding> out;
    bool good = db::ensureRead(db);
    if (good) {
        db::StoredProc sp(db, currency ? "GET_VALINFO" : "GET_MATINFO");
        sp.setParam("WYEAR", year);
        sp.setParam("WMES", month);
        sp.setParam(currency ? "WVAL" : "WMAT", key);
        QSqlQuery q = sp.open();
        good = q.isActive();
        if (!good && error)
            *error = sp.lastError();
        const char *qn = currency ? "VNALQ" : "QUANT";
        const char *pn = currency ? "SRKURS" : "SRCENA";
        const char *vn = currency ? "VNALS" : "SUMA";
        while (good && q.next()) {
            Holding h;
            const QSqlRecord rec = q.record();
            h.smetka = q.value(rec.indexOf("SMETKA")).toString();
            for (int i = 0; i < 6; ++i)
                h.anal[i] = q.value(rec.indexOf(QString("ANAL%1").arg(i + 1))).toString();
            h.quant = q.value(rec.indexOf(qn)).toDouble();
            h.price = q.value(rec.indexOf(pn)).toDouble();
            h.value = q.value(rec.indexOf(vn)).toDouble();
            h.maxAnals = q.value(rec.indexOf("MAXANALS")).toInt();
            out.append(h);
        }
    }
    // The order the holdings form shows: by account and analytics.
    std::stable_sort(out.begin(), out.end(), [](const Holding &a, const Holding &b) {
        if (a.smetka != b.smetka)
            return a.smetka < b.smetka;
        for (int i = 0; i < 6; ++i)
            if (a.anal[i] != b.anal[i])
                return a.anal[i] < b.anal[i];
        return false;
    });
    if (ok)
        *ok = good;
    return out;
}

} // namespace mirt::reg
