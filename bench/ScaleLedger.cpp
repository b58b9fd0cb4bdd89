#include "ScaleLedger.h"

#include "DBUnit.h"
#include "Database.h"
#include "EntryDb.h"
#include "PostingWrite.h"
#include "MainDat.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QList>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>
#include <map>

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

// The balance triggers off for the rest of the write transaction (an executed statement, so
// that it runs in that transaction and not in the connection's read one).
constexpr char kBalancesOff[] =
    "EXECUTE BLOCK AS BEGIN RDB$SET_CONTEXT('USER_TRANSACTION', 'MIRT_BAL_OFF', '1'); END";

bool WriteScaleHistoryYear(db::Database &db, int year, qint64 postings, QString *error,
                           const std::function<void(qint64)> &progress)
{
    entry::EntryDb edb(db);
    entry::TPostingWriter writer(edb, QSqlDatabase(), QString(), QString());
    QHash<QString, int> links;
    auto link = [&](const QString &smetka, const QString &anal, int *key) {
        const QString k = smetka + QChar(0x1f) + anal;
        if (auto it = links.constFind(k); it != links.constEnd()) {
            *key = *it;
            return true;
        }
        bool ok = false;
        *key = writer.NewLink(smetka, {anal}, &ok);
        if (!ok)
            *error = writer.error;
        links.insert(k, *key);
        return ok;
    };
    const double perPosting = 2.1667;
    const qint64 docsEstimate = qMax<qint64>(1, qint64(postings / perPosting));
    const QDate first(year, 1, 1);
    const int days = first.daysInYear();
    const QDateTime modified = QDateTime::currentDateTime();
    // The month's turnovers per account and per analytic account, in ten-thousandths.
    using Turn = std::pair<qint64, qint64>;
    std::map<std::pair<QString, int>, Turn> obor;
    std::map<std::pair<int, int>, Turn> anal;
    QHash<QString, int> numbers;
    qint64 written = 0;
    auto fail = [&](const QSqlQuery &q) {
        *error = db::errorText(q.lastError());
        return false;
    };
    for (int i = 0; written < postings;) {
        db::WriteGuard g(db.IBTrans());
        QSqlQuery off = db.query();
        if (!off.exec(QString::fromLatin1(kBalancesOff)))
            return fail(off);
        QSqlQuery doc = db.query(), cont = db.query();
        if (!doc.prepare(QStringLiteral(
                "INSERT INTO DOC (DOC_KEY, DOC_YEAR, DOC_MESEC, DOC_STATUS, DOC_TYPE, DOC_NUMB, "
                "DOC_DATE, DOC_ARC, DOC_ARCN, DOC_TEXT, DOC_SUMA, DOC_DDS, DOC_OPERATOR, "
                "DOC_LASTMODI, DOC_ACCDATE) VALUES (0, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?) "
                "RETURNING DOC_KEY")) ||
            !cont.prepare(QStringLiteral(
                "INSERT INTO CONT (CONT_KEY, CONT_YEAR, CONT_MESEC, CONT_DOCKEY, CONT_STATIA, "
                "CONT_DTKEY, CONT_KTKEY, CONT_DOCSTATUS, CONT_DOCTYPE, CONT_DOCNUMB, "
                "CONT_DOCDATE, CONT_DOCARC, CONT_DOCARCN, CONT_DTSMET, CONT_DTANAL1, "
                "CONT_DTANAL2, CONT_DTANAL3, CONT_DTANAL4, CONT_DTANAL5, CONT_DTANAL6, "
                "CONT_KTSMET, CONT_KTANAL1, CONT_KTANAL2, CONT_KTANAL3, CONT_KTANAL4, "
                "CONT_KTANAL5, CONT_KTANAL6, CONT_SUMA, CONT_DDS, CONT_DOCACC) VALUES (0, ?, ?, "
                "?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, '', '', '', '', '', ?, ?, '', '', '', '', '', "
                "?, 0, ?)")))
            return fail(doc.lastError().isValid() ? doc : cont);
        for (int d = 0; d < 5000 && written < postings; ++d, ++i) {
            QString type;
            const QList<ScalePosting> ps = ScaleDocument(year, i, &type);
            const QDate date = first.addDays(qMin<qint64>(days - 1, i * days / docsEstimate));
            const int month = date.month();
            const QString numb = QString::number(++numbers[type]);
            const QString arcN = QString::number(i + 1);
            double sum = 0;
            for (const ScalePosting &p : ps)
                sum += p.amount;
            const QVariantList dv = {year, month, type, numb, date, QStringLiteral("1"), arcN,
                                     type + ' ' + numb, sum, mirt::CurPerson, modified, date};
            for (int k = 0; k < dv.size(); ++k)
                doc.bindValue(k, dv[k]);
            if (!doc.exec() || !doc.next())
                return fail(doc);
            const int key = doc.value(0).toInt();
            doc.finish();
            int statia = 1;
            for (const ScalePosting &p : ps) {
                int dtKey = 0, ktKey = 0;
                if (!link(p.dt, p.dtAnal, &dtKey) || !link(p.kt, p.ktAnal, &ktKey))
                    return false;
                const QVariantList cv = {year, month, key, statia, dtKey, ktKey, type, numb, date,
                                         QStringLiteral("1"), arcN, p.dt, p.dtAnal, p.kt,
                                         p.ktAnal, p.amount, date};
                for (int k = 0; k < cv.size(); ++k)
                    cont.bindValue(k, cv[k]);
                if (!cont.exec())
                    return fail(cont);
                const qint64 u = std::llround(p.amount * 10000);
                obor[{p.dt, month}].first += u;
                obor[{p.kt, month}].second += u;
                anal[{dtKey, month}].first += u;
                anal[{ktKey, month}].second += u;
                statia += 2;
                ++written;
            }
        }
        doc.finish();
        cont.finish();
        if (!g.commit()) {
            *error = g.lastError();
            return false;
        }
        if (progress)
            progress(written);
    }
    // The month balances: the opening of a month is the net of the months before it.
    db::WriteGuard g(db.IBTrans());
    QSqlQuery q = db.query();
    if (!q.exec(QString::fromLatin1(kBalancesOff)))
        return fail(q);
    auto store = [&](const auto &turns, const QString &sql) {
        QSqlQuery ins = db.query();
        if (!ins.prepare(sql))
            return fail(ins);
        for (auto it = turns.begin(); it != turns.end();) {
            const auto key = it->first.first;
            qint64 open = 0;
            for (int m = it->first.second; m <= 12; ++m) {
                Turn t{0, 0};
                if (it != turns.end() && it->first.first == key && it->first.second == m) {
                    t = it->second;
                    ++it;
                }
                const QVariantList v = {QVariant::fromValue(key), year, m, double(open) / 10000,
                                        double(t.first) / 10000, double(t.second) / 10000};
                for (int k = 0; k < v.size(); ++k)
                    ins.bindValue(k, v[k]);
                if (!ins.exec())
                    return fail(ins);
                open += t.first - t.second;
            }
        }
        return true;
    };
    if (!store(obor, QStringLiteral("INSERT INTO OBOR (OBOR_SMETKA, OBOR_YEAR, OBOR_MESEC, "
                                    "OBOR_SALDO, OBOR_DTOBOROT, OBOR_KTOBOROT) VALUES (?, ?, ?, ?, "
                                    "?, ?)")) ||
        !store(anal, QStringLiteral("INSERT INTO ANAL (ANAL_KEY, ANAL_YEAR, ANAL_MESEC, "
                                    "ANAL_SALDO, ANAL_DTOBOROT, ANAL_KTOBOROT) VALUES (?, ?, ?, ?, "
                                    "?, ?)")))
        return false;
    if (!g.commit()) {
        *error = g.lastError();
        return false;
    }
    return true;
}

} // namespace mirt::bench
