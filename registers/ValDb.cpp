/*
 * Keeps the currencies in VAL: proposes new rows, checks and saves edited ones, deletes, and
 * supplies rates and print rows. Save passes EnterField to the shared code-and-name check, then
 * derives the two sort fields, VALNAME and VAL_INDEX, before writing.
 */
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
    // With right-aligned codes the next code is worked out from the highest VAL_INDEX, so that
    // index must be kept correct by Save.
    r["VAL_CODE"] = codeRight ? NextIndexCode(MaxOf(mDb, "SELECT MAX(VAL_INDEX) FROM VAL"))
                              : QString();
    return r;
}

// Only the code can be refused here. A name is trimmed, and other fields pass unchanged.
bool ValDb::EnterField(const QString &field, const QString &text, bool codeRight, QString *value,
                       QString *message)
{
    QString v = text;
    if (field == QLatin1String("VAL_CODE")) {
        return EnterCode(
            text, codeRight,
            QStringLiteral("Невалидни данни! Кодът трябва да е цифров.\rМоля коригирайте."), value,
            message);
    } else if (field == QLatin1String("VAL_NAME")) {
        v = Trim(text);
    }
    *value = v;
    return true;
}

Outcome ValDb::Save(Row row, const QString &oldCode)
{
    NomAlign align;
    const Outcome checked =
        CheckCodeAndName(mDb, NomCode, row, "VAL_CODE",
                         QStringLiteral("ВНИМАНИЕ! Поле \"Вид\" не е попълвано. Записът на "
                                        "данните се отхвърля!"),
                         "VAL_NAME",
                         QStringLiteral("ВНИМАНИЕ! Поле \"Наименование\" не е попълвано. "
                                        "Записът на данните се отхвърля!"),
                         &EnterField, ValColumns(), &align);
    if (!checked.ok)
        return checked;
    const QString code = row.value("VAL_CODE").toString();
    const QString name = row.value("VAL_NAME").toString();
    // The name in capitals is stored as its own column, so that PrintRows can sort by it.
    row["VALNAME"] = UpCaseStr(name);
    // Kept on every save so that the numeric order of right-aligned codes holds.
    row["VAL_INDEX"] = qlonglong(CodeIndex(code));

    // An empty oldCode means a new row. Otherwise the old code finds the record even when the code
    // itself was changed.
    return SaveNomRow(mDb, "VAL", Columns(), row, {"VAL_CODE"},
                      oldCode.isEmpty() ? QVariantList() : QVariantList{oldCode}, NomCode,
                      int(code.size()), align.maxLen,
                      QStringLiteral(" <<- при запис на валута в базата данни! "));
}

Outcome ValDb::Delete(const QString &code)
{
    return DeleteRow(mDb, "VAL", {"VAL_CODE"}, {code},
                     QStringLiteral("при опит за изтриване на валута."));
}

// On failure the outputs keep the caller's values, so callers set defaults first. Either pointer
// may be null when that value is not needed.
bool ValDb::Rate(const QString &code, double *bnb, int *me)
{
    if (!db::ensureRead(mDb))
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
    // A column name cannot be bound as a parameter and is joined into the SQL text, so only these
    // names are accepted. Others fall back to VAL_CODE.
    static const QStringList orders{"VAL_CODE", "VAL_INDEX", "VALNAME"};
    const QString order = orders.contains(sortField) ? sortField : QStringLiteral("VAL_CODE");
    return ReadRows(mDb, "SELECT * FROM VAL ORDER BY " + order + ", VAL_CODE", {}, error);
}

} // namespace mirt::reg
