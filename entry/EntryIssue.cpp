#include "EntryIssue.h"

#include "DataPacket.h"
#include "EntryWork.h"
#include "MirtLibQt.h"
#include "PostingGrid.h"

#include <QDir>
#include <QFileInfo>

#include <iterator>

namespace mirt::entry {

namespace {

const char *const kOptionFields[] = {"AutoNumb", "KodSort", "AnalCheck", "SortDocDef",
                                     "AutoArcNumb"};

QString OptionsPath(const QString &workDir) { return QDir(workDir).filePath(QStringLiteral("DSPar.XML")); }

bool In(const QString &t, std::initializer_list<const char *> list)
{
    for (const char *s : list)
        if (t == QString::fromUtf8(s))
            return true;
    return false;
}

} // namespace

EntryOptions LoadOptions(const QString &workDir, int sysNom)
{
    const QString path = OptionsPath(workDir);
    datapacket::DataPacket p;
    if (!QFileInfo::exists(path) || !datapacket::Load(path, &p) || p.rows.isEmpty())
        return EntryOptions::Defaults(sysNom);
    // By position, as the file was written; what it lacks is false.
    const QVariantList &r = p.rows.first();
    auto at = [&](int i) {
        return i < r.size() && i < p.fields.size() &&
               p.fields[i].type == datapacket::FieldType::Boolean && r[i].toBool();
    };
    EntryOptions o;
    o.autoNumb = at(0);
    o.kodSort = at(1);
    o.analCheck = at(2);
    o.sortDocDef = at(3);
    o.autoArcNumb = at(4);
    return o;
}

bool SaveOptions(const QString &workDir, const EntryOptions &o)
{
    QList<datapacket::Field> fields;
    for (const char *f : kOptionFields)
        fields << datapacket::Field{QString::fromLatin1(f), datapacket::FieldType::Boolean, 0};
    datapacket::DataPacket p(QStringLiteral("DSPAR"), fields);
    p.rows << QVariantList{o.autoNumb, o.kodSort, o.analCheck, o.sortDocDef, o.autoArcNumb};
    return datapacket::Save(OptionsPath(workDir), p);
}

namespace {
// The button's captions: idle, then by what a type issues.
const char *const kIssueCaptions[] = {"Фактура", "Издаване &фактура", "Издаване п&ротокол",
                                      "Издаване из&вестие", "Издаване о&рдер"};
QString Caption(int i) { return QString::fromUtf8(kIssueCaptions[i]); }
} // namespace

QString IdleIssueCaption() { return Caption(0); }

QStringList IssueCaptions()
{
    QStringList l;
    for (int i = 0; i < int(std::size(kIssueCaptions)); ++i)
        l << Caption(i);
    return l;
}

IssueButton IssueButtonFor(const QString &type, int loadDocKey)
{
    if (loadDocKey != 0)
        return {};
    const QString up = mirt::UpCaseStr(type);
    if (In(up, {"ДДС-ДФ", "ДДС-ДИ", "ДДС-КИ", "ДДС-ПР", "ФАКТУРА", "ДИ", "КИ", "ПРОТ"})) {
        if (In(type, {"ДДС-ДФ", "ФАКТУРА"}))
            return {true, Caption(1)};
        if (In(type, {"ДДС-ПР", "ПРОТ"}))
            return {true, Caption(2)};
        return {true, Caption(3)};
    }
    if (In(type, {"ПКО", "РКО"}))
        return {true, Caption(4)};
    return {};
}

IssueKind IssueKindOf(const QString &type)
{
    if (In(type, {"ПКО", "РКО"}))
        return IssueKind::Order;
    return In(type, {"ДДС-ПР", "ПРОТ"}) ? IssueKind::Protocol : IssueKind::Invoice;
}

QString IssueRefusal(const QString &type, bool ddsReg, int ddsVidReg)
{
    const QString up = mirt::UpCaseStr(type);
    const bool vatType = up.left(3) == QStringLiteral("ДДС");
    // "ПРОТ" opens the protocol as "ДДС-ПР" does: it is a type to issue, not a wrong one.
    if (!vatType && !In(up, {"ФАКТУРА", "ДИ", "КИ", "ПРОТ"}))
        return QStringLiteral(
            "Недопустим тип документ за операция \"Фактуриране\".\nМоля използвайте ДДС-ДФ, "
            "ДДС-ДИ и ДДС-КИ за лица регистрирани по ДДС и ФАКТУРА, ДИ (дебитно известие) или КИ "
            "(кредитно известие) за лица нерегистрирани по ДДС.");
    if (!VatJournals(ddsReg, ddsVidReg) && vatType)
        return QStringLiteral("Недопустим тип документ за лица, които не са регистрирани по ДДС "
                              "или са регистрирани за вътреобщностно придобиване!");
    return RegisteredTypeRefusal(type, ddsReg, ddsVidReg);
}

void TEntryDoc::ESmetDelAll()
{
    mWork->EmptyTables({mWork->tables().mat, mWork->tables().val});
    mGrid.clearAll();
    curRow = 1;
    curCol = 1;
    header.total = QStringLiteral("0.00");
    SaveMain(MainField::Total);
}

double CashAmount(const PostingGrid &grid, bool payment, int totalDec)
{
    double sum = 0;
    for (int credit = 2; credit <= kGridRows; credit += 2) {
        const QString account = grid.cell(payment ? credit : credit - 1, 1).trimmed();
        if (account.startsWith(QStringLiteral("50")))
            sum += mirt::StrToReal(grid.cell(credit, kAmountCol));
    }
    return mirt::RealRound(totalDec, sum);
}

} // namespace mirt::entry
