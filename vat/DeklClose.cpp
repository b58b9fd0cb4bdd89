#include "DeklClose.h"

#include "ShellUi.h"

#include "DataPacket.h"
#include "Database.h"
#include "DeklCalc.h"
#include "MainDat.h"
#include "MirtLibQt.h"
#include "Prompt.h"
#include "SysPar.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QFileInfo>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace mirt::vat {

namespace {

using datapacket::DataPacket;
using datapacket::Field;
using datapacket::FieldType;

bool EnsureRead(db::Database &db, QString *error)
{
    if (db.IBTrans().InTransaction() || db.IBTrans().StartTransaction())
        return true;
    if (error)
        *error = db.IBTrans().lastError();
    return false;
}

// The tables of an export, with the key columns that identify a row.
struct Table
{
    const char *name;
    QStringList key;
};
const QList<Table> &Tables()
{
    static const QList<Table> t = {{"DDS2007", {"GODMES"}},
                                   {"DDSREG", {"GODMES"}},
                                   {"VIESDEKL", {"GODMES", "VIN"}}};
    return t;
}

// The table's columns as packet fields, in the table's order.
bool TableShape(db::Database &db, const QString &table, DataPacket *shape, QString *error)
{
    QSqlQuery q = db.query();
    if (!db.exec(q, "SELECT * FROM " + table + " WHERE 1 = 0")) {
        *error = db.lastError();
        return false;
    }
    const QSqlRecord r = q.record();
    *shape = DataPacket(table, {});
    for (int i = 0; i < r.count(); ++i) {
        const QSqlField f = r.field(i);
        FieldType type = FieldType::String;
        switch (f.metaType().id()) {
        case QMetaType::Double:
        case QMetaType::Float: type = FieldType::Float; break;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::LongLong: type = FieldType::Integer; break;
        case QMetaType::QDate: type = FieldType::Date; break;
        default: break;
        }
        shape->fields.append({f.name().toUpper(), type, 0});
    }
    return true;
}

QVariant PacketValue(const QVariant &v, FieldType type)
{
    if (v.isNull())
        return {};
    switch (type) {
    case FieldType::Float: return v.toDouble();
    case FieldType::Integer: return v.toLongLong();
    case FieldType::Date: return v.toDate();
    default: return v.toString().trimmed();
    }
}

// A period of the stored returns: six characters, a year after 2006 and a month 1..12.
bool ValidPeriod(const QString &p)
{
    bool ok1 = false, ok2 = false;
    const int y = p.left(4).toInt(&ok1), m = p.mid(4, 2).toInt(&ok2);
    return p.size() == 6 && ok1 && ok2 && y > 2006 && m >= 1 && m <= 12;
}

QString MonthName(int m) { return mirt::MonthString(m); }

// A period column of a return other than its key (the open credit, the queue): empty or YYYYMM.
bool ValidPeriodOrEmpty(const QString &p)
{
    if (p.isEmpty())
        return true;
    bool ok = false;
    const int m = p.mid(4, 2).toInt(&ok);
    return p.size() == 6 && ok && m >= 1 && m <= 12 &&
           std::all_of(p.begin(), p.end(), [](QChar c) { return c.isDigit(); });
}

// What DECIMAL(18,6) holds.
constexpr double kMaxAmount = 1e12;

// The months of the return the database holds, with their lock, as the import goes on.
using Locks = QHash<QString, QString>;

// Months close in order: a month may come in closed only when every earlier month of its year
// is closed too, or holds start turnovers only (no lock), in the database or earlier in the file.
QString ClosedOutOfOrder(const QString &period, const Locks &locks)
{
    const int year = period.left(4).toInt(), month = period.mid(4, 2).toInt();
    for (int m = 1; m < month; ++m) {
        const QString p = DeklPeriod(year, m);
        const auto it = locks.constFind(p);
        if (it == locks.constEnd() || it.value() == QLatin1String("0"))
            return QStringLiteral("месецът е приключен, а месец %1 преди него не е.")
                .arg(MonthName(m));
    }
    return {};
}

// Why a row of the file may not be inserted; empty when it may. Periods, flags and amounts
// are checked here; texts too long for their columns the database refuses itself.
QString RowProblem(const QString &table, const DataPacket &shape, const QVariantList &row,
                   const Locks &locks, const QSet<QString> &closedBefore)
{
    auto text = [&](const char *col) {
        const int i = shape.fieldIndex(QString::fromLatin1(col));
        return i < 0 ? QString() : row.value(i).toString().trimmed();
    };
    const QString godMes = text("GODMES");
    const bool defaultRow = table == QLatin1String("DDSREG") && godMes == QLatin1String("0");
    if (!ValidPeriod(godMes) && !defaultRow)
        return QStringLiteral("периодът \"%1\" не е месец след 2006 г.").arg(godMes);
    for (int i = 0; i < shape.fields.size(); ++i) {
        const Field &f = shape.fields[i];
        const QVariant &v = row.value(i);
        if (f.type == FieldType::Float && !v.isNull() &&
            !(std::isfinite(v.toDouble()) && std::fabs(v.toDouble()) < kMaxAmount))
            return QStringLiteral("%1 не е сума.").arg(f.name);
    }
    if (table == QLatin1String("DDS2007")) {
        const QString lock = text("LOCKMES");
        if (!lock.isEmpty() && lock != QLatin1String("0") && lock != QLatin1String("1"))
            return QStringLiteral("LOCKMES е \"%1\" (приключен месец е 1, отворен 0).").arg(lock);
        for (const char *col : {"KTDATA", "DATA1", "DATA2", "DATA3", "DATA4"})
            if (!ValidPeriodOrEmpty(text(col)))
                return QStringLiteral("%1 \"%2\" не е период.").arg(QLatin1String(col), text(col));
        for (const char *col : {"PRODDOCS", "POKDOCS"})
            if (text(col).toLongLong() < 0)
                return QStringLiteral("%1 е отрицателен брой документи.").arg(QLatin1String(col));
        const QString dds166 = text("DDS166");
        if (!dds166.isEmpty() && dds166 != QLatin1String("0") && dds166 != QLatin1String("1"))
            return QStringLiteral("DDS166 е %1 (допустими са 0 и 1).").arg(dds166);
        if (lock == QLatin1String("1"))
            return ClosedOutOfOrder(godMes, locks);
        return {};
    }
    if (table == QLatin1String("DDSREG")) {
        const QString vid = text("VIDLICE");
        if (!vid.isEmpty() && vid != QLatin1String("R") && vid != QLatin1String("A"))
            return QStringLiteral("VIDLICE е \"%1\" (допустими са R и A).").arg(vid);
    } else if (text("VIN").isEmpty()) {
        return QStringLiteral("липсва VIN.");
    }
    // The declarant and VIES rows of a month closed before the import are that month's data.
    if (closedBefore.contains(godMes))
        return QStringLiteral("месец %1 е приключен.").arg(godMes);
    return {};
}

} // namespace

QString DeklSidePath(const QString &path, const QString &table)
{
    const QFileInfo fi(path);
    const QString suffix = fi.suffix().isEmpty() ? QString() : "." + fi.suffix();
    return fi.dir().filePath(fi.completeBaseName() + "_" + table + suffix);
}

bool CloseDeklMonth(db::Database &db)
{
    QString error;
    int month = 0;
    if (!EnsureRead(db, &error)) {
        prompt().message(PromptIcon::Error, {}, QStringLiteral("Грешка: ") + error);
        return false;
    }
    for (int m = 1; m <= SysTekMes; ++m) {
        QSqlQuery q = db.query();
        if (!db.exec(q, "SELECT LOCKMES FROM DDS2007 WHERE GODMES = ?", {DeklPeriod(WorkYear, m)})) {
            prompt().message(PromptIcon::Error, {}, QStringLiteral("Грешка: ") + db.lastError());
            return false;
        }
        if (!q.next()) {
            prompt().message(PromptIcon::Warning, {},
                             QStringLiteral("ВНИМАНИЕ! За месец ") + MonthName(m) +
                                 QStringLiteral("не са подготвени данни по ДДС! Месецът не може "
                                                "да бъде приключен."));
            return false;
        }
        const QString lock = q.value(0).toString().trimmed();
        // A row of start turnovers only (no lock at all) holds no return: passed over.
        if (lock == QLatin1String("1") || lock.isEmpty())
            continue;
        month = m;
        break;
    }
    if (month == 0) {
        prompt().message(PromptIcon::Information, {},
                         QStringLiteral("ВНИМАНИЕ! Всички справки до текущия месец ") +
                             MonthName(SysTekMes) + QStringLiteral(" по ДДС са приключени."));
        return false;
    }
    const QString head = QStringLiteral("ВНИМАНИЕ! След приключването на месеца по ДДС няма да "
                                        "можете правите корекции на документите по ДДС за месец ") +
                         MonthName(month);
    if (!prompt().ask(PromptIcon::Question, {}, head + QStringLiteral(". Ще продължите ли ?"), true) ||
        !prompt().ask(PromptIcon::Question, {},
                      head + QStringLiteral(". Моля подтвърдете приключването на месеца."), true))
        return false;
    {
        shell::BusyScope busy;
        db::WriteGuard g(db.IBTrans());
        QSqlQuery q = db.query();
        if (!g.ok() || !db.exec(q, "UPDATE DDS2007 SET LOCKMES = '1' WHERE GODMES = ?",
                                {DeklPeriod(WorkYear, month)}) ||
            !g.commit()) {
            prompt().message(PromptIcon::Error, {},
                             QStringLiteral("Грешка: ") +
                                 (g.lastError().isEmpty() ? db.lastError() : g.lastError()));
            return false;
        }
    }
    shell::Ui().Message(shell::Icon::Information,
                        QStringLiteral("Месец ") + MonthName(month) + ' ' + QString::number(WorkYear) +
                            QStringLiteral(" е приключен по ДДС."));
    return true;
}

bool ExportDekl(db::Database &db, const QString &path)
{
    QString error;
    bool ok = EnsureRead(db, &error);
    for (const Table &t : Tables()) {
        if (!ok)
            break;
        DataPacket p;
        ok = TableShape(db, t.name, &p, &error);
        if (!ok)
            break;
        QSqlQuery q = db.query();
        ok = db.exec(q, QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                            .arg(QString::fromLatin1(t.name), t.key.join(", ")));
        if (!ok) {
            error = db.lastError();
            break;
        }
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < p.fields.size(); ++i)
                row << PacketValue(q.value(i), p.fields[i].type);
            p.rows << row;
        }
        const QString file = t.name == QLatin1String("DDS2007") ? path : DeklSidePath(path, t.name);
        ok = datapacket::Save(file, p, &error);
    }
    if (!ok) {
        prompt().message(PromptIcon::Error, {},
                         QStringLiteral("Грешка: ") + error + "\n" +
                             QStringLiteral("при експорт на данни от декларациите по ДДС."));
        return false;
    }
    prompt().message(PromptIcon::Information, {},
                     QStringLiteral("Данните от справките-декларации по ДДС са експортирани "
                                    "успешно във файл: ") +
                         path);
    return true;
}

bool ImportDekl(db::Database &db, const QString &path)
{
    QString error;
    QStringList skipped;
    bool ok = true;
    {
        db::WriteGuard g(db.IBTrans());
        ok = g.ok();
        if (!ok)
            error = g.lastError();
        Locks locks;
        QSet<QString> closedBefore;
        if (ok) {
            QSqlQuery q = db.query();
            ok = db.exec(q, "SELECT GODMES, LOCKMES FROM DDS2007");
            while (ok && q.next()) {
                const QString p = q.value(0).toString().trimmed(),
                              lock = q.value(1).toString().trimmed();
                locks.insert(p, lock);
                if (lock == QLatin1String("1"))
                    closedBefore.insert(p);
            }
            if (!ok)
                error = db.lastError();
        }
        for (const Table &t : Tables()) {
            if (!ok)
                break;
            const bool main = t.name == QLatin1String("DDS2007");
            const QString file = main ? path : DeklSidePath(path, t.name);
            if (!main && !QFileInfo::exists(file))
                continue;
            DataPacket shape, in;
            ok = TableShape(db, t.name, &shape, &error) &&
                 datapacket::Load(file, &in, &error, &shape);
            if (!ok)
                break;
            QStringList marks(shape.fields.size(), QStringLiteral("?")), names;
            for (const Field &f : shape.fields)
                names << f.name;
            QStringList keyTest;
            QList<int> keyIdx;
            for (const QString &k : t.key) {
                keyTest << k + " = ?";
                keyIdx << shape.fieldIndex(k);
            }
            // Months in order, so that a year closed month by month comes in closed.
            QList<int> order(in.rows.size());
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                return in.rows[a].value(keyIdx[0]).toString() < in.rows[b].value(keyIdx[0]).toString();
            });
            QSqlQuery q = db.query();
            for (int r : order) {
                const QVariantList &row = in.rows[r];
                const QString godMes = row.value(keyIdx[0]).toString().trimmed();
                auto skip = [&](const QString &why) {
                    skipped << QStringLiteral("%1, ред %2: ").arg(QLatin1String(t.name)).arg(r + 1) +
                                   why;
                };
                QVariantList key;
                for (int i : keyIdx)
                    key << row.value(i);
                if (!db.exec(q, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                                    .arg(QString::fromLatin1(t.name), keyTest.join(" AND ")),
                             key)) {
                    ok = false;
                    error = db.lastError();
                    break;
                }
                if (q.next() && q.value(0).toInt() > 0)
                    continue;
                const QString why = RowProblem(t.name, shape, row, locks, closedBefore);
                if (!why.isEmpty()) {
                    skip(why);
                    continue;
                }
                // A row the database refuses undoes only itself.
                db::WriteGuard one(db.IBTrans());
                if (!one.ok() ||
                    !db.exec(q, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(QString::fromLatin1(t.name), names.join(", "),
                                         marks.join(", ")),
                             row) ||
                    !one.commit()) {
                    skip(one.ok() ? db.lastError() : one.lastError());
                    continue;
                }
                if (main)
                    locks.insert(godMes, row.value(shape.fieldIndex("LOCKMES")).toString().trimmed());
            }
        }
        if (ok && !g.commit()) {
            ok = false;
            error = g.lastError();
        }
    }
    if (!ok) {
        prompt().message(PromptIcon::Error, {},
                         QStringLiteral("Грешка: ") + error +
                             QStringLiteral("при импорт на данни за декларациите по ДДС."));
        return false;
    }
    QString text = QStringLiteral("Данните от справките-декларации по ДДС са импортирани успешно "
                                  "от файл: ") +
                   path + "\n" + QStringLiteral("Добавени са само липсващи месечни данни.");
    if (!skipped.isEmpty()) {
        constexpr int listed = 20;
        text += "\n" + QStringLiteral("Пропуснати редове: ") + QString::number(skipped.size());
        for (int i = 0; i < skipped.size() && i < listed; ++i)
            text += "\n" + skipped[i];
        if (skipped.size() > listed)
            text += "\n" + QStringLiteral("... и още %1 реда").arg(skipped.size() - listed);
    }
    prompt().message(PromptIcon::Information, {}, text);
    return true;
}

} // namespace mirt::vat
