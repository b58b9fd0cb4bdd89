#include "ValDb.h"

#include "MirtLibQt.h"
#include "RegRules.h"

namespace mirt::reg {

const QStringList &ValDb::Columns()
{
    static const QStringList cols{"VAL_CODE",     "VAL_NAME", "VAL_METOD", "VAL_ME",
                                  "VAL_MINZAPAS", "VAL_MAXZAPAS", "VAL_SROK", "VAL_BNB",
                                  "VAL_INDEX",    "VALNAME"};
    return cols;
}

Row ValDb::NewRow(bool codeRight, int sysValMetod)
{
    Row r{{"VAL_NAME", QString()},
          {"VAL_METOD", sysValMetod == 1 ? QStringLiteral("Средна") : QStringLiteral("Фиксинг")},
          {"VAL_ME", 1}};
    r["VAL_CODE"] = codeRight ? NextIndexCode(MaxOf(mDb, "SELECT MAX(VAL_INDEX) FROM VAL"))
                              : QString();
    return r;
}

bool ValDb::EnterField(const QString &field, const QString &text, bool codeRight, QString *value,
                       QString *message)
{
    QString v = text;
    if (field == QLatin1String("VAL_CODE")) {
        v = CleanCode(text);
        if (codeRight && !NumericCodeOk(v)) {
            *message = QStringLiteral("Невалидни данни! Кодът трябва да е цифров.\rМоля коригирайте.");
            return false;
        }
    } else if (field == QLatin1String("VAL_NAME")) {
        v = Trim(text);
    }
    *value = v;
    return true;
}

Outcome ValDb::Save(Row row, const QString &oldCode)
{
    const QString code = row.value("VAL_CODE").toString();
    const QString name = row.value("VAL_NAME").toString();
    if (code.isEmpty())
        return Outcome::Warning(QStringLiteral("ВНИМАНИЕ! Поле \"Вид\" не е попълвано. Записът на "
                                               "данните се отхвърля!"),
                                "VAL_CODE");
    if (name.isEmpty())
        return Outcome::Warning(QStringLiteral("ВНИМАНИЕ! Поле \"Наименование\" не е попълвано. "
                                               "Записът на данните се отхвърля!"),
                                "VAL_NAME");
    const NomAlign align = Align();
    QString entered, message;
    if (!EnterField("VAL_CODE", code, align.right, &entered, &message))
        return Outcome::Warning(message, "VAL_CODE");
    const QString tooLong = CheckWidths(ValColumns(), row);
    if (!tooLong.isEmpty())
        return Outcome::Warning(tooLong);
    row["VALNAME"] = UpCaseStr(name);
    // Kept on every save so that the numeric order of right-aligned codes holds.
    row["VAL_INDEX"] = qlonglong(CodeIndex(code));

    const QString tail = QStringLiteral(" <<- при запис на валута в базата данни! ");
    db::WriteGuard guard(mDb.IBTrans());
    QString error;
    if (!guard.ok())
        return Outcome::Error(SaveFailure(guard.lastError(), tail));
    if (!WriteRow(mDb, "VAL", Columns(), row, {"VAL_CODE"},
                  oldCode.isEmpty() ? QVariantList() : QVariantList{oldCode}, &error))
        return Outcome::Error(SaveFailure(error, tail));
    if (code.size() > align.maxLen && !RaiseMaxLen(mDb, NomCode, int(code.size()), &error))
        return Outcome::Error(SaveFailure(error, tail));
    if (!guard.commit())
        return Outcome::Error(SaveFailure(guard.lastError(), tail));
    return Outcome::Done();
}

Outcome ValDb::Delete(const QString &code)
{
    db::WriteGuard guard(mDb.IBTrans());
    QSqlQuery q = mDb.query();
    QString error;
    if (!guard.ok())
        error = guard.lastError();
    else if (!mDb.exec(q, "DELETE FROM VAL WHERE VAL_CODE = ?", {code}))
        error = mDb.lastError();
    else if (!guard.commit())
        error = guard.lastError();
    if (error.isEmpty())
        return Outcome::Done();
    return Outcome::Warning(QStringLiteral("Грешка: ") + error + "\r" +
                            QStringLiteral("при опит за изтриване на валута.") + "\r" +
                            QStringLiteral("Избраният за изтриване код се използва се базата "
                                           "данни."));
}

bool ValDb::Rate(const QString &code, double *bnb, int *me)
{
    if (!EnsureRead(mDb))
        return false;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, "SELECT VAL_BNB, VAL_ME FROM VAL WHERE VAL_CODE = ?", {code}) || !q.next())
        return false;
    if (bnb)
        *bnb = q.value(0).toDouble();
    if (me)
        *me = q.value(1).toInt();
    return true;
}

QList<Row> ValDb::PrintRows(const QString &sortField, QString *error)
{
    static const QStringList orders{"VAL_CODE", "VAL_INDEX", "VALNAME"};
    const QString order = orders.contains(sortField) ? sortField : QStringLiteral("VAL_CODE");
    return ReadRows(mDb, "SELECT * FROM VAL ORDER BY " + order + ", VAL_CODE", {}, error);
}

} // namespace mirt::reg
