#include "ScaleLedger.h"

#include "DBUnit.h"
#include "Database.h"
#include "EntryDb.h"
#include "PostingWrite.h"

#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QVariant>

namespace mirt::bench {

namespace {

constexpr int kContractors = 500;
constexpr int kObjects = 20;

QString Contractor(int i) { return QString::number(1 + (i * 7919) % kContractors); }
QString Object(int i) { return QString::number(1 + (i * 31) % kObjects); }
// Amounts in cents that vary the way invoices do.
double Amount(int i, int scale) { return ((i * 7907LL) % 100000 + 100) * scale / 100.0; }

bool Exec(db::Database &db, const QString &sql, const QVariantList &v, QString *error)
{
    QSqlQuery q = db.query();
    if (db.exec(q, sql, v))
        return true;
    *error = db.lastError() + " (" + sql + ")";
    return false;
}

} // namespace

QList<ScalePosting> ScaleDocument(int year, int i, QString *type)
{
    const int k = i + year; // the pattern turns over the years, the amounts stay comparable
    const QString c = Contractor(i), o = Object(i);
    const double a = Amount(i, 1);
    switch (k % 6) {
    case 0:
        *type = QStringLiteral("ФАКТУРА");
        return {{"302", o, "401", c, a}, {"4531", "", "401", c, Amount(i, 1) / 5}};
    case 1:
        *type = QStringLiteral("ФАКТУРА");
        return {{"411", c, "702", o, a}, {"411", c, "4532", "", Amount(i, 1) / 5}};
    case 2:
        *type = QStringLiteral("РКО");
        return {{"401", c, "501", "", a}};
    case 3:
        *type = QStringLiteral("БАНКА");
        return {{"503", "", "411", c, a}};
    case 4:
        *type = QStringLiteral("ПРОТОКОЛ");
        return {{"601", o, "302", o, a}, {"602", o, "401", c, a / 2}, {"4531", "", "401", c, a / 10}};
    default:
        *type = QStringLiteral("ВЕДОМОСТ");
        return {{"604", "", "421", "", a},
                {"609", "", "454", "", a / 4},
                {"421", "", "503", "", a},
                {"454", "", "503", "", a / 4}};
    }
}

bool LoadScaleChart(db::Database &db, int workYear, QString *error)
{
    db::WriteGuard g(db.IBTrans());
    struct Acc
    {
        const char *code, *name;
        int status, anal1;
    };
    const Acc chart[] = {
        {"302", "Материали", 1, 3},         {"401", "Доставчици", 2, 8},
        {"411", "Клиенти", 1, 8},           {"421", "Персонал", 2, 0},
        {"454", "Осигуровки", 2, 0},        {"4531", "ДДС покупки", 0, 0},
        {"4532", "ДДС продажби", 0, 0},     {"501", "Каса", 1, 0},
        {"503", "Разплащателна сметка", 1, 0}, {"601", "Разходи за материали", 1, 3},
        {"602", "Външни услуги", 1, 3},     {"604", "Заплати", 1, 0},
        {"609", "Други разходи", 1, 0},     {"702", "Приходи от услуги", 2, 3},
        {"703", "Други приходи", 2, 3},
    };
    for (const Acc &a : chart)
        if (!Exec(db,
                  "INSERT INTO SMETDEF (SDEF_SMETKA, SDEF_NAME, SDEF_STATUS, SDEF_ANALS, "
                  "SDEF_ANAL1) VALUES (?, ?, ?, ?, ?)",
                  {a.code, QString::fromUtf8(a.name), a.status, a.anal1 ? 1 : 0, a.anal1},
                  error))
            return false;
    for (const char *t : {"ФАКТУРА", "РКО", "БАНКА", "ПРОТОКОЛ", "ВЕДОМОСТ"}) {
        const QString n = QString::fromUtf8(t);
        if (!Exec(db, "INSERT INTO NOM VALUES (2, ?, ?, 0, ?)", {n, n, n}, error))
            return false;
    }
    for (int o = 1; o <= kObjects; ++o)
        if (!Exec(db, "INSERT INTO NOM VALUES (3, ?, ?, 0, ?)",
                  {QString::number(o), QStringLiteral("Обект %1").arg(o),
                   QStringLiteral("ОБЕКТ %1").arg(o)},
                  error))
            return false;
    for (int c = 1; c <= kContractors; ++c)
        if (!Exec(db,
                  "INSERT INTO KONTR (KONT_CODE, KONT_NAME, KONTNAME, KONT_INDEX, KONT_BULSTAT) "
                  "VALUES (?, ?, ?, ?, ?)",
                  {QString::number(c), QStringLiteral("Фирма %1 ООД").arg(c),
                   QStringLiteral("ФИРМА %1 ООД").arg(c), c, QString::number(100000000 + c)},
                  error))
            return false;
    if (!Exec(db,
              "INSERT INTO SYSPAR (SYS_DANNOMER, SYS_NAME, SYS_TEKGOD, SYS_TEKMES) VALUES "
              "('1', 'Фирма ООД', ?, 12)",
              {workYear}, error))
        return false;
    if (!g.commit()) {
        *error = g.lastError();
        return false;
    }
    return true;
}

bool WriteScaleYear(db::Database &db, int year, qint64 postings, QString *error,
                    const std::function<void(qint64)> &progress)
{
    entry::TDBProc proc(db, false);
    entry::EntryDb edb(db);
    entry::TPostingWriter writer(edb, QSqlDatabase(), QString(), QString());
    // Documents spread evenly over the year's days.
    const double perPosting = 2.1667; // postings per document of the six patterns
    const qint64 docsEstimate = qMax<qint64>(1, qint64(postings / perPosting));
    const QDate first(year, 1, 1);
    const int days = first.daysInYear();
    qint64 written = 0;
    QHash<QString, int> numbers;
    for (int i = 0; written < postings;) {
        db::WriteGuard g(db.IBTrans());
        for (int d = 0; d < 100 && written < postings; ++d, ++i) {
            QString type;
            const QList<ScalePosting> ps = ScaleDocument(year, i, &type);
            const QDate date = first.addDays(qMin<qint64>(days - 1, i * days / docsEstimate));
            const QString text = date.toString(QStringLiteral("dd.MM.yyyy"));
            proc.DocType = type;
            proc.DocNumb = QString::number(++numbers[type]);
            proc.DocDate = proc.AccDate = text;
            proc.DocArc = QStringLiteral("1");
            proc.DocArcN = QString::number(i + 1);
            proc.DocText = type + ' ' + proc.DocNumb;
            double sum = 0;
            for (const ScalePosting &p : ps)
                sum += p.amount;
            proc.DocSuma = sum;
            proc.DocDDS = 0;
            int key = 0;
            bool ok = false;
            proc.ProcessDoc(year, date.month(), key, 0, ok);
            if (!ok) {
                *error = QStringLiteral("UPDATE_DOC failed");
                return false;
            }
            entry::PostingHeader h{year, date.month(), type, proc.DocNumb, text, proc.DocArc,
                                   proc.DocArcN, text};
            int statia = 1;
            for (const ScalePosting &p : ps) {
                entry::PostingSide dt{p.dt, {p.dtAnal}, QString(), 0};
                entry::PostingSide kt{p.kt, {p.ktAnal}, QString(), 0};
                if (!writer.WritePair(h, key, statia, dt, kt, p.amount)) {
                    *error = writer.error;
                    return false;
                }
                statia += 2;
                ++written;
            }
        }
        if (!g.commit()) {
            *error = g.lastError();
            return false;
        }
        if (progress)
            progress(written);
    }
    return true;
}

} // namespace mirt::bench
