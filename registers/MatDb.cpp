#include "MatDb.h"

#include "MirtLibQt.h"
#include "RegRules.h"

namespace mirt::reg {

int QuantDecimals(const QString &matKey, const StockDecimals &d)
{
    const int kind = matKey.isEmpty() ? 0 : matKey[0].digitValue();
    return kind >= 1 && kind <= 6 ? d.kind[kind - 1] : d.kind[0];
}

QString DisplayMask(int decimals)
{
    return QStringLiteral("### ### ##0.") + QString(qMax(0, decimals), QChar('0'));
}

const QStringList &MatDb::Columns()
{
    static const QStringList cols{"MAT_VID",      "MAT_CODE",     "MAT_NAME",    "MAT_METOD",
                                  "MAT_ME",       "MAT_MINZAPAS", "MAT_MAXZAPAS", "MAT_GODNOST",
                                  "MAT_SROK",     "MAT_VAL",      "MAT_CENA",    "MAT_DDSPROC",
                                  "MAT_AKCIZSUMA", "MAT_KEY",     "MAT_INDEX",   "MATNAME"};
    return cols;
}

Row MatDb::NewRow(int kind, bool codeRight, double ddsPerc)
{
    Row r{{"MAT_VID", kind},
          {"MAT_METOD", QStringLiteral("Средна")},
          {"MAT_ME", QStringLiteral("Бр.")},
          {"MAT_DDSPROC", ddsPerc}};
    r["MAT_CODE"] =
        codeRight
            ? NextMatCode(MaxOf(mDb, "SELECT MAX(MAT_INDEX) FROM MAT WHERE MAT_VID = ?", {kind}))
            : QString();
    return r;
}

bool MatDb::EnterField(const QString &field, const QString &text, bool codeRight, QString *value,
                       QString *message)
{
    QString v = text;
    if (field == QLatin1String("MAT_CODE")) {
        v = CleanCode(text);
        if (codeRight && !NumericCodeOk(v)) {
            *message = QStringLiteral("Невалидни данни! Кодът трябва да е цифров.\rМоля коригирайте.");
            return false;
        }
    } else if (field == QLatin1String("MAT_NAME")) {
        v = Trim(text);
    }
    *value = v;
    return true;
}

Outcome MatDb::Save(int kind, Row row, const QString &oldCode)
{
    const QString code = row.value("MAT_CODE").toString();
    const QString name = row.value("MAT_NAME").toString();
    if (code.isEmpty())
        return Outcome::Warning(QStringLiteral("ВНИМАНИЕ! Поле \"Номер\" не е попълнено.\r"
                                               "Записът на данните се отхвърля!"),
                                "MAT_CODE");
    if (name.isEmpty())
        return Outcome::Warning(QStringLiteral("ВНИМАНИЕ! Поле \"Наименование\" не е попълнено.\r"
                                               "Записът на данните се отхвърля!"),
                                "MAT_NAME");
    const NomAlign align = Align(kind);
    QString entered, message;
    if (!EnterField("MAT_CODE", code, align.right, &entered, &message))
        return Outcome::Warning(message, "MAT_CODE");
    const QString tooLong = CheckWidths(MatColumns(), row);
    if (!tooLong.isEmpty())
        return Outcome::Warning(tooLong);
    const QString key = MatKey(kind, code);
    row["MAT_VID"] = kind;
    row["MAT_KEY"] = key;
    row["MAT_METOD"] = QStringLiteral("Средна");
    row["MAT_INDEX"] = qlonglong(MatIndex(key));
    row["MATNAME"] = UpCaseStr(name);

    const QString tail = QStringLiteral(" <<- при запис в базата данни! ") +
                         QStringLiteral("Вероятна причина дублиране на запис.");
    db::WriteGuard guard(mDb.IBTrans());
    QString error;
    if (!guard.ok())
        return Outcome::Error(SaveFailure(guard.lastError(), tail));
    if (!WriteRow(mDb, "MAT", Columns(), row, {"MAT_VID", "MAT_CODE"},
                  oldCode.isEmpty() ? QVariantList() : QVariantList{kind, oldCode}, &error))
        return Outcome::Error(SaveFailure(error, tail));
    if (key.size() > align.maxLen && !RaiseMaxLen(mDb, NomCode(kind), int(key.size()), &error))
        return Outcome::Error(SaveFailure(error, tail));
    if (!guard.commit())
        return Outcome::Error(SaveFailure(guard.lastError(), tail));
    return Outcome::Done();
}

Outcome MatDb::Delete(int kind, const QString &code)
{
    db::WriteGuard guard(mDb.IBTrans());
    QSqlQuery q = mDb.query();
    QString error;
    if (!guard.ok())
        error = guard.lastError();
    else if (!mDb.exec(q, "DELETE FROM MAT WHERE MAT_VID = ? AND MAT_CODE = ?", {kind, code}))
        error = mDb.lastError();
    else if (!guard.commit())
        error = guard.lastError();
    if (error.isEmpty())
        return Outcome::Done();
    return Outcome::Warning(QStringLiteral("Грешка: ") + error + "\r" +
                            QStringLiteral("при опит за изтриване на материален запас.") + "\r" +
                            QStringLiteral("Избраният за изтриване код се използва се базата "
                                           "данни."));
}

QList<Row> MatDb::PrintRows(int kind, const QString &sortField, const QString &filterText,
                            QChar filterMode, QString *error)
{
    static const QStringList orders{"MAT_CODE", "MAT_INDEX", "MATNAME"};
    const QString order = orders.contains(sortField) ? sortField : QStringLiteral("MAT_CODE");
    // The kind is a bound value, never part of the text.
    QList<Row> rows = ReadRows(
        mDb, "SELECT * FROM MAT WHERE MAT_VID = ? ORDER BY " + order + ", MAT_CODE", {kind}, error);
    if (!filterText.isEmpty()) {
        const QString col = order == QLatin1String("MAT_INDEX") ? "MAT_CODE" : order;
        rows.removeIf([&](const Row &r) {
            return !PassesFilter(r.value(col).toString(), filterText, filterMode);
        });
    }
    return rows;
}

} // namespace mirt::reg
