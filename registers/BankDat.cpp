#include "BankDat.h"

#include "DataPacket.h"
#include "MirtLibQt.h"

namespace mirt {

bool BankRowBlank(const BankRow &row)
{
    return row.banka.trimmed().isEmpty() && row.bankCode.trimmed().isEmpty() &&
           row.smetka.trimmed().isEmpty() && row.ddsSmet.trimmed().isEmpty();
}

bool BankRowComplete(const BankRow &row)
{
    return row.nomer != 0 && !row.banka.trimmed().isEmpty() &&
           !row.bankCode.trimmed().isEmpty() &&
           (!row.smetka.trimmed().isEmpty() || !row.ddsSmet.trimmed().isEmpty());
}

QString NormalizeBankAccount(const QString &text)
{
    return UpCaseStr(RemoveSpace(text));
}

QString CheckBankNewRow(int rowCount)
{
    return rowCount >= kMaxBankRows ? BankLimitText() : QString();
}

int FirstBadBankRow(const QList<BankRow> &rows)
{
    for (int i = 0; i < rows.size(); ++i) {
        const BankRow &r = rows[i];
        if (BankRowBlank(r))
            continue;
        if (!BankRowComplete(r) || StrToInt(QString::number(r.nomer)) <= 0)
            return i;
    }
    return -1;
}

namespace {

datapacket::DataPacket Packet()
{
    using datapacket::FieldType;
    return datapacket::DataPacket("BANKSMET", {{"Nomer", FieldType::Integer, 0, -32768, 32767},
                                               {"Banka", FieldType::String, 40},
                                               {"BankCode", FieldType::String, 30},
                                               {"Smetka", FieldType::String, 30},
                                               {"DDSSmet", FieldType::String, 30}});
}

} // namespace

bool SaveBankBuffer(const QString &path, const QList<BankRow> &rows, QString *error)
{
    datapacket::DataPacket p = Packet();
    for (const BankRow &r : rows)
        p.rows.append({r.nomer == 0 ? QVariant() : QVariant(qlonglong(r.nomer)), r.banka,
                       r.bankCode, r.smetka, r.ddsSmet});
    return datapacket::Save(path, p, error);
}

bool LoadBankBuffer(const QString &path, QList<BankRow> *rows, QString *error)
{
    const datapacket::DataPacket expected = Packet();
    datapacket::DataPacket p;
    if (!datapacket::Load(path, &p, error, &expected))
        return false;
    if (p.rows.size() > kMaxBankRows) {
        if (error)
            *error = path + ": " + BankLimitText();
        return false;
    }
    QList<BankRow> in;
    for (const QVariantList &v : p.rows) {
        in.append({int(v[0].toLongLong()), v[1].toString(), v[2].toString(), NormalizeBankAccount(v[3].toString()),
                   NormalizeBankAccount(v[4].toString())});
    }
    std::stable_sort(in.begin(), in.end(),
                     [](const BankRow &a, const BankRow &b) { return a.nomer < b.nomer; });
    *rows = in;
    return true;
}

QString BankLimitText()
{
    return QStringLiteral("ВНИМАНИЕ!\nМаксимално допустимия брой банкови сметки е 250.\n"
                          "Моля използвайте празен ред или замяна на банкова сметка.");
}

QString BankIncompleteText()
{
    return QStringLiteral(
        "ВНИМАНИЕ!\nВ таблицата с банковите сметки са открити непопълнени полета или полето "
        "за пореден номер съдържа нецифрови данни. Тези редове са маркирани в червено. Моля "
        "коригирайте.\nЗаписът на данните се отхвърля.");
}

QString BankCreateErrorText(const QString &error)
{
    return QStringLiteral("В базата данни не може да бъде създадена таблицата с банковите "
                          "сметки.\nГрешка: ") +
           error;
}

} // namespace mirt
