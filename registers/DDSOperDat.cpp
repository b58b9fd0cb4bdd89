#include "DDSOperDat.h"
#include "Database.h"

#include "DataPacket.h"

#include <QSet>

namespace mirt {

const QStringList &DDSPurchasePositions()
{
    static const QStringList list = {
        QStringLiteral("09 Доставки без право на ДК или без данък"),
        QStringLiteral("10 Доставки с право на пълен ДК"),
        QStringLiteral("12 Доставки с право на частичен ДК"),
        QStringLiteral("14 Годишна корекция"),
        QStringLiteral("15 Посредник в тристранна операция"),
    };
    return list;
}

const QStringList &DDSSalesPositions()
{
    static const QStringList list = {
        QStringLiteral("11 Облагаеми и дистанционни продажби - 20 %"),
        QStringLiteral("13 ДО на ВОП - 20 %"),
        QStringLiteral("14 Доставки по чл.82,ал2-4 - 20 %"),
        QStringLiteral("16 Начислен ДДС в други случай - 20 %"),
        QStringLiteral("17 Облагаеми доставки - 7 %"),
        QStringLiteral("19 Доставки по глава трета ЗДДС - 0 %"),
        QStringLiteral("20 ВОД - 0 %"),
        QStringLiteral("21 По чл.140,146 и чл.173,ал.1,4 - 0%"),
        QStringLiteral("22 Услуги по чл.21-24 - 0 %"),
        QStringLiteral("23 По чл.69,ал.2 и дистанционни продажби - 0 %"),
        QStringLiteral("24 Освободени доставки и освободени ВОП"),
        QStringLiteral("25 Посредник в тристранни операции"),
    };
    return list;
}

const QStringList &DDSPercItems()
{
    static const QStringList list = {"20", "7", "0", QStringLiteral("освоб.")};
    return list;
}

const QStringList &DDSDanKreditItems()
{
    static const QStringList list = {QStringLiteral("НЕ"), QStringLiteral("ДА")};
    return list;
}

const QStringList &DDSKoefKtItems()
{
    static const QStringList list = {
        QStringLiteral("стандартно"),
        QStringLiteral("добави в числителя"),
        QStringLiteral("добави в знаменателя"),
        QStringLiteral("добави в числ. и знам."),
        QStringLiteral("извади от числителя"),
        QStringLiteral("извади от знаменателя"),
        QStringLiteral("извади от числ. и знам."),
    };
    return list;
}

const QStringList &DnevPosList(int oper)
{
    return oper >= 200 ? DDSSalesPositions() : DDSPurchasePositions();
}

int DeklPosFor(int oper, int dnevPos)
{
    const bool purchase = (oper >= 100 && oper <= 199) || (oper >= 300 && oper <= 399);
    if (purchase) {
        switch (dnevPos) {
        case 9:
            return 30;
        case 10:
            return 31;
        case 12:
            return 32;
        case 14:
            return 43;
        case 15:
            return 0;
        default:
            return -1;
        }
    }
    switch (dnevPos) {
    case 11:
        return 11;
    case 13:
    case 14:
        return 12;
    case 16:
        return 23;
    case 17:
        return 13;
    case 19:
        return 14;
    case 20:
        return 15;
    case 21:
        return 16;
    case 22:
        return 17;
    case 23:
        return 18;
    case 24:
        return 19;
    case 25:
        return 0;
    default:
        return -1;
    }
}

namespace {

// The first two characters of a journal-position entry as a number, 0 when not numeric.
int PositionNumber(const QString &entry)
{
    bool ok = false;
    int n = entry.left(2).toInt(&ok);
    return ok ? n : 0;
}

} // namespace

DDSOperBufRow DDSOperToBuffer(const DDSOperRow &row)
{
    DDSOperBufRow b;
    b.oper = row.oper;
    b.name = row.name;
    b.percDDS = row.percDDS == -1 ? QStringLiteral("освоб.") : QString::number(row.percDDS);
    b.danKredit = DDSDanKreditItems().value(row.danKredit);
    for (const QString &entry : DnevPosList(row.oper)) {
        if (PositionNumber(entry) == row.dnevPos) {
            b.dnevPos = entry;
            break;
        }
    }
    b.koefKt = DDSKoefKtItems().value(row.koefKt);
    return b;
}

bool DDSOperFromBuffer(const DDSOperBufRow &row, DDSOperRow *out)
{
    if (!CheckDDSOperRow(row).isEmpty())
        return false;
    DDSOperRow r;
    r.oper = row.oper;
    r.name = row.name;
    r.percDDS = row.percDDS == QStringLiteral("освоб.") ? -1 : row.percDDS.toInt();
    r.danKredit = int(DDSDanKreditItems().indexOf(row.danKredit));
    r.dnevPos = PositionNumber(row.dnevPos);
    r.deklPos = DeklPosFor(row.oper, r.dnevPos);
    r.koefKt = int(DDSKoefKtItems().indexOf(row.koefKt));
    r.defOper = 0;
    *out = r;
    return true;
}

QString CheckDDSOperCode(int oper)
{
    // Below 101 the field's own range refuses as well (101..909).
    if (oper < 101 || oper >= 300)
        return QStringLiteral("Моля въведете код от 100 до 199 за покупки\n"
                              "или код от 200 до 299 за продажби");
    return {};
}

QString CheckDDSOperPick(DDSOperColumn column, const QString &text, int oper)
{
    const QStringList *list = nullptr;
    switch (column) {
    case DDSOperColumn::PercDDS:
        list = &DDSPercItems();
        break;
    case DDSOperColumn::DanKredit:
        list = &DDSDanKreditItems();
        break;
    case DDSOperColumn::DnevPos:
        list = &DnevPosList(oper);
        break;
    case DDSOperColumn::KoefKt:
        list = &DDSKoefKtItems();
        break;
    default:
        return {};
    }
    if (!list->contains(text))
        return QStringLiteral("Моля изберете валидна стойност от списъка");
    return {};
}

namespace {

QString CheckRow(const DDSOperBufRow &row, bool complete)
{
    if (complete && (row.oper == 0 || row.name.trimmed().isEmpty() || row.percDDS.isEmpty() ||
                     row.danKredit.isEmpty() || row.dnevPos.isEmpty() || row.koefKt.isEmpty()))
        return QStringLiteral("Моля попълненте всички данни за операцията.");
    QString m = CheckDDSOperCode(row.oper);
    if (!m.isEmpty())
        return m;
    if (row.name.size() > 60)
        return QStringLiteral("Описанието е по-дълго от 60 знака.");
    const struct
    {
        DDSOperColumn column;
        const QString &text;
    } picks[] = {{DDSOperColumn::PercDDS, row.percDDS},
                 {DDSOperColumn::DanKredit, row.danKredit},
                 {DDSOperColumn::DnevPos, row.dnevPos},
                 {DDSOperColumn::KoefKt, row.koefKt}};
    for (const auto &p : picks) {
        if (!complete && p.text.isEmpty())
            continue;
        m = CheckDDSOperPick(p.column, p.text, row.oper);
        if (!m.isEmpty())
            return m;
    }
    return {};
}

} // namespace

QString CheckDDSOperRow(const DDSOperBufRow &row)
{
    return CheckRow(row, true);
}

QStringList CheckDDSOperRows(const QList<DDSOperBufRow> &rows, bool complete)
{
    QStringList out;
    QSet<int> seen;
    for (int i = 0; i < rows.size(); ++i) {
        const DDSOperBufRow &row = rows[i];
        const QString head = QStringLiteral("Ред %1 (операция %2): ").arg(i + 1).arg(row.oper);
        QString m = CheckRow(row, complete);
        if (m.isEmpty() && seen.contains(row.oper))
            m = QStringLiteral("кодът се повтаря.");
        if (m.isEmpty()) {
            if (const DDSOperRow *seed = DDSOperSeedRow(row.oper);
                seed && !(DDSOperToBuffer(*seed) == row))
                m = QStringLiteral("операцията е служебно дефинирана и не може да бъде "
                                   "променяна.");
        }
        seen.insert(row.oper);
        if (!m.isEmpty())
            out << head + QString(m).replace('\n', ' ');
    }
    return out;
}

namespace {

datapacket::DataPacket Packet()
{
    using datapacket::FieldType;
    // The code's own field range; the rows' checks narrow it to the register's codes.
    return datapacket::DataPacket("DDSOPER", {{"Oper", FieldType::Integer, 0, 101, 909},
                                              {"Name", FieldType::String, 60},
                                              {"PercDDS", FieldType::String, 20},
                                              {"DanKredit", FieldType::String, 2},
                                              {"DnevPos", FieldType::String, 60},
                                              {"KoefKt", FieldType::String, 20}});
}

} // namespace

bool SaveDDSOperFile(const QString &path, const QList<DDSOperBufRow> &rows, QString *error)
{
    datapacket::DataPacket p = Packet();
    for (const DDSOperBufRow &r : rows)
        p.rows.append({qlonglong(r.oper), r.name, r.percDDS, r.danKredit, r.dnevPos, r.koefKt});
    return datapacket::Save(path, p, error);
}

bool LoadDDSOperFile(const QString &path, QList<DDSOperBufRow> *rows, bool complete,
                     QString *error)
{
    const datapacket::DataPacket expected = Packet();
    datapacket::DataPacket p;
    if (!datapacket::Load(path, &p, error, &expected))
        return false;
    QList<DDSOperBufRow> in;
    for (const QVariantList &v : p.rows) {
        DDSOperBufRow r;
        r.oper = int(v[0].toLongLong());
        r.name = v[1].toString();
        r.percDDS = v[2].toString();
        r.danKredit = v[3].toString();
        r.dnevPos = v[4].toString();
        r.koefKt = v[5].toString();
        in.append(r);
    }
    QStringList bad = CheckDDSOperRows(in, complete);
    if (!bad.isEmpty()) {
        if (error)
            *error = QStringLiteral("Файлът %1 съдържа невалидни редове:\n").arg(path) +
                     bad.join('\n');
        return false;
    }
    std::sort(in.begin(), in.end(),
              [](const DDSOperBufRow &a, const DDSOperBufRow &b) { return a.oper < b.oper; });
    *rows = in;
    return true;
}

QString DDSOperBuiltInDeleteText(int oper, const QString &name)
{
    return QStringLiteral("ДДС-операция: ") + QString::number(oper) + " " + name +
           QStringLiteral(" е служебно дефинирана и не може да бъде изтрита!");
}

QString DDSOperUsedText(int oper, const QString &name)
{
    return QStringLiteral("ДДС-операция: ") + QString::number(oper) + " " + name +
           QStringLiteral(" се използва в дневниците по ДДС.") + "\n" +
           QStringLiteral("Операцията не може да бъде изтрита.");
}

QString DDSOperDeleteQuestion(int oper, const QString &name)
{
    return QStringLiteral("Моля подтвърдете, че желаете да изтриете операция:\n") +
           QString::number(oper) + " " + name + "?";
}

QString DDSOperSaveErrorText(const QString &error)
{
    return mirt::db::errorMessage(error) + "\n" +
           QStringLiteral("При запис на промените в базата данни.") + "\n" +
           QStringLiteral("Моля стартирайте отново \"Операции по ДДС\" и опитайте отново.");
}

} // namespace mirt
