#include "KontrDb.h"

#include "MirtLibQt.h"
#include "RegRules.h"
#include "StoredProc.h"

namespace mirt::reg {

const QStringList &KontrDb::Columns()
{
    static const QStringList cols{
        "KONT_CODE",     "KONT_DAN",      "KONT_BULSTAT", "KONT_NAME",      "KONT_CITY",
        "KONT_ADRES",    "KONT_BANKA",    "KONT_BANKSMET", "KONT_BANKCODE", "KONT_MOL",
        "KONT_OBEKT",    "KONT_OBEKTCITY", "KONT_OBEKTADR", "KONT_KATEG",   "KONT_ZONA",
        "KONT_RAYON",    "KONT_AGENT",    "KONT_TIPCENI", "KONT_CENLIST",   "KONT_INDEX",
        "KONTNAME"};
    return cols;
}

std::optional<int64_t> KontrDb::MaxIndex()
{
    return MaxOf(mDb, "SELECT MAX(KONT_INDEX) FROM KONTR");
}

bool KontrDb::Exists(const QString &code)
{
    return MaxOf(mDb, "SELECT COUNT(*) FROM KONTR WHERE KONT_CODE = ?", {code}).value_or(0) > 0;
}

Row KontrDb::NewRow(bool codeRight)
{
    Row r{{"KONT_DAN", QString()}, {"KONT_BULSTAT", QString()}, {"KONT_NAME", QString()}};
    r["KONT_CODE"] = codeRight ? NextIndexCode(MaxIndex()) : QString();
    return r;
}

Row KontrDb::PrefilledRow(const QString &bulstat, const QString &danNomer)
{
    Row r = NewRow(false);
    const bool empty = MaxOf(mDb, "SELECT COUNT(*) FROM KONTR").value_or(0) == 0;
    r["KONT_CODE"] =
        NextKontrCode(MaxIndex(), empty, [this](const QString &c) { return Exists(c); });
    r["KONT_DAN"] = danNomer;
    r["KONT_BULSTAT"] = bulstat;
    return r;
}

bool KontrDb::EnterField(const QString &field, const QString &text, bool codeRight,
                         QString *value, QString *message)
{
    QString v = text;
    if (field == QLatin1String("KONT_CODE")) {
        return EnterCode(text, codeRight,
                         QStringLiteral("Невалидни данни! Кодът на контрагента трябва да е "
                                        "цифров.\rМоля коригирайте."),
                         value, message);
    } else if (field == QLatin1String("KONT_BULSTAT")) {
        v = RemoveSpace(text);
    } else if (field == QLatin1String("KONT_NAME")) {
        v = Trim(text).left(40);
    } else if (field == QLatin1String("KONT_BANKSMET") || field == QLatin1String("KONT_BANKCODE") ||
               field == QLatin1String("KONT_OBEKT") || field == QLatin1String("KONT_OBEKTCITY")) {
        v = UpCaseStr(RemoveSpace(text));
    }
    *value = v;
    return true;
}

Outcome KontrDb::Save(Row row, const QString &oldCode)
{
    NomAlign align;
    const Outcome checked =
        CheckCodeAndName(mDb, NomCode, row, "KONT_CODE",
                         QStringLiteral("ВНИМАНИЕ! Поле \"Фирмен код\" не е попълвано.\r"
                                        "Записът на данните се отхвърля!"),
                         "KONT_NAME",
                         QStringLiteral("ВНИМАНИЕ! Поле \"Наименование\" не е попълвано.\r"
                                        "Записът на данните се отхвърля!"),
                         &EnterField, KontrColumns(), &align);
    if (!checked.ok)
        return checked;
    const QString code = row.value("KONT_CODE").toString();
    const QString name = row.value("KONT_NAME").toString();
    // The index column is 64-bit: long numeric codes keep their order.
    row["KONT_INDEX"] = qlonglong(CodeIndex(code));
    row["KONTNAME"] = UpCaseStr(name);

    return SaveNomRow(mDb, "KONTR", Columns(), row, {"KONT_CODE"},
                      oldCode.isEmpty() ? QVariantList() : QVariantList{oldCode}, NomCode,
                      int(code.size()), align.maxLen, DuplicateSaveTail());
}

Outcome KontrDb::CheckDelete(const QString &code, const QString &name)
{
    if (!db::ensureRead(mDb))
        return Outcome::Error(mDb.IBTrans().lastError());
    db::StoredProc chk(mDb, "CHK_USEDNOM");
    chk.setParam("NDEF", NomCode);
    chk.setParam("WNOM", code);
    QSqlQuery q = chk.open();
    if (!q.isActive())
        return Outcome::Error(chk.errorMessage());
    if (q.next() && q.value(0).toLongLong() > 0)
        return Outcome::Warning(QStringLiteral("Код: ") + code + "-" + name +
                                QStringLiteral(" от номенклатура: 8-Контрагенти") +
                                QStringLiteral(" се използва в аналитични сметки.") + "\r" +
                                QStringLiteral("Изтриването се отхвърля."));
    return Outcome::Done();
}

Outcome KontrDb::Delete(const QString &code)
{
    return DeleteRow(mDb, "KONTR", {"KONT_CODE"}, {code},
                     QStringLiteral("при опит за изтриване на контрагент."));
}

QList<Row> KontrDb::PrintRows(const QString &sortField, const QString &filterText,
                              QChar filterMode, QString *error)
{
    // Only the register's own order columns reach the SQL text.
    static const QStringList orders{"KONT_CODE", "KONT_INDEX", "KONT_BULSTAT", "KONT_DAN",
                                    "KONTNAME"};
    const QString order = orders.contains(sortField) ? sortField : QStringLiteral("KONT_BULSTAT");
    QList<Row> rows = ReadRows(mDb, "SELECT * FROM KONTR ORDER BY " + order + ", KONT_CODE", {},
                               error);
    if (!filterText.isEmpty()) {
        const QString col = order == QLatin1String("KONT_INDEX") ? "KONT_CODE" : order;
        rows.removeIf([&](const Row &r) {
            return !PassesFilter(r.value(col).toString(), filterText, filterMode);
        });
    }
    return rows;
}

} // namespace mirt::reg
