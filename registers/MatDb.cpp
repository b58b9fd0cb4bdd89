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
        return EnterCode(
            text, codeRight,
            QStringLiteral("Невалидни данни! Кодът трябва да е цифров.\rМоля коригирайте."), value,
            message);
    } else if (field == QLatin1String("MAT_NAME")) {
        v = Trim(text);
    }
    *value = v;
    return true;
}

Outcome MatDb::Save(int kind, Row row, const QString &oldCode)
{
    NomAlign align;
    const Outcome checked =
        CheckCodeAndName(mDb, NomCode(kind), row, "MAT_CODE",
                         QStringLiteral("ВНИМАНИЕ! Поле \"Номер\" не е попълнено.\r"
                                        "Записът на данните се отхвърля!"),
                         "MAT_NAME",
                         QStringLiteral("ВНИМАНИЕ! Поле \"Наименование\" не е попълнено.\r"
                                        "Записът на данните се отхвърля!"),
                         &EnterField, MatColumns(), &align);
    if (!checked.ok)
        return checked;
    const QString code = row.value("MAT_CODE").toString();
    const QString name = row.value("MAT_NAME").toString();
    const QString key = MatKey(kind, code);
    row["MAT_VID"] = kind;
    row["MAT_KEY"] = key;
    row["MAT_METOD"] = QStringLiteral("Средна");
    row["MAT_INDEX"] = qlonglong(MatIndex(key));
    row["MATNAME"] = UpCaseStr(name);

    return SaveNomRow(mDb, "MAT", Columns(), row, {"MAT_VID", "MAT_CODE"},
                      oldCode.isEmpty() ? QVariantList() : QVariantList{kind, oldCode},
                      NomCode(kind), int(key.size()), align.maxLen, DuplicateSaveTail());
}

Outcome MatDb::Delete(int kind, const QString &code)
{
    return DeleteRow(mDb, "MAT", {"MAT_VID", "MAT_CODE"}, {kind, code},
                     QStringLiteral("при опит за изтриване на материален запас."));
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
