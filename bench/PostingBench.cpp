// Posting benchmark: N documents of two postings each, one transaction and commit per
// document as the save sequence does, in three runs on fresh databases:
//   - through UPDATE_DOC / NEWLINK / UPDATE_CONT with the balance triggers (the real path);
//   - the same calls with the balance triggers switched off;
//   - the bare rows: one INSERT for the header and one per posting, no balance triggers.
// The balance upkeep costs the first run less the second; compare it with the third, the cost
// of the rows themselves.
//   posting_bench [N]
#include "Database.h"
#include "MainDbCreator.h"
#include "StoredProc.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QTextStream out(stdout);

bool chart(mirt::db::Database &db)
{
    mirt::db::WriteGuard g(db.IBTrans());
    QSqlQuery q = db.query();
    const QList<QVariantList> acc = {
        {"302", 1, 1, 3}, {"401", 2, 1, 8}, {"4531", 0, 0, 0}, {"501", 1, 0, 0}};
    for (const auto &a : acc)
        if (!db.exec(q, "INSERT INTO SMETDEF (SDEF_SMETKA, SDEF_NAME, SDEF_STATUS, SDEF_ANALS, "
                        "SDEF_ANAL1) VALUES (?, 'Сметка', ?, ?, ?)",
                     a))
            return false;
    return g.commit();
}

bool balanceTriggers(mirt::db::Database &db, bool on)
{
    for (const char *t : {"CONT_BAL", "VDOC_BAL", "MDOC_BAL"}) {
        mirt::db::WriteGuard g(db.IBTrans());
        QSqlQuery q = db.query();
        if (!q.exec(QStringLiteral("ALTER TRIGGER %1 %2").arg(t, on ? "ACTIVE" : "INACTIVE")) ||
            !g.commit())
            return false;
    }
    return true;
}

struct Pair
{
    const char *dt, *kt;
};

// Month, amounts and analytic codes vary the way a year of invoices does.
int month(int i) { return 1 + i % 12; }
QString contractor(int i) { return QString::number(1 + i % 50); }
double amount(int i) { return 10 + (i * 37 % 10000) / 100.0; }

int link(mirt::db::StoredProc &nl, const QString &smet, const QString &a1)
{
    nl.clear();
    nl.setParam("WSMETKA", smet);
    nl.setParam("WANAL1", a1);
    nl.setParam("WOBEKTANAL", a1.isEmpty() ? 0 : 1);
    nl.setParam("OLDLINKKEY", 0);
    return nl.ExecProc() ? nl.param("LINK_KEY").toInt() : 0;
}

bool viaProcedures(mirt::db::Database &db, int from, int to)
{
    mirt::db::StoredProc ud(db, "UPDATE_DOC"), uc(db, "UPDATE_CONT"), nl(db, "NEWLINK");
    for (int i = from; i < to; ++i) {
        mirt::db::WriteGuard g(db.IBTrans());
        const int m = month(i);
        const QDate date(2024, m, 1 + i % 28);
        ud.clear();
        ud.setParam("FLOWGOD", 2024);
        ud.setParam("FLOWMES", m);
        ud.setParam("DOCTYPE", "ФАКТУРА");
        ud.setParam("DOCNUMB", QString::number(i + 1));
        ud.setParam("DOCDATE", date);
        ud.setParam("ACCDATE", date);
        ud.setParam("DOCSUMA", amount(i) * 1.2);
        ud.setParam("DOCKEY", 0);
        ud.setParam("OLDDOCKEY", 0);
        if (!ud.ExecProc()) {
            out << ud.errorMessage() << Qt::endl;
            return false;
        }
        const int doc = ud.param("RDOCKEY").toInt();
        const Pair pairs[] = {{"302", "401"}, {"4531", "401"}};
        int statia = 1;
        for (const Pair &p : pairs) {
            const QString dta = QString::fromLatin1(p.dt) == "302" ? "1" : "";
            const int dk = link(nl, p.dt, dta), kk = link(nl, p.kt, contractor(i));
            uc.clear();
            uc.setParam("WYEAR", 2024);
            uc.setParam("WMESEC", m);
            uc.setParam("DOCKEY", doc);
            uc.setParam("STATIA", statia);
            uc.setParam("DTKEY", dk);
            uc.setParam("KTKEY", kk);
            uc.setParam("DTSMET", p.dt);
            uc.setParam("DTANAL1", dta);
            uc.setParam("KTSMET", p.kt);
            uc.setParam("KTANAL1", contractor(i));
            uc.setParam("SUMA", statia == 1 ? amount(i) : amount(i) * 0.2);
            uc.setParam("DOCACC", date);
            if (!dk || !kk || !uc.ExecProc()) {
                out << uc.errorMessage() << nl.errorMessage() << Qt::endl;
                return false;
            }
            statia += 2;
        }
        if (!g.commit())
            return false;
    }
    return true;
}

// With from = to = 0: creates the analytic accounts the bare postings refer to (beforehand,
// as they mostly exist already).
bool bareRows(mirt::db::Database &db, int from, int to)
{
    static QHash<QString, int> keys;
    if (from == 0 && to == 0) {
        mirt::db::WriteGuard g(db.IBTrans());
        mirt::db::StoredProc nl(db, "NEWLINK");
        keys["302"] = link(nl, "302", "1");
        keys["4531"] = link(nl, "4531", "");
        for (int c = 0; c < 50; ++c)
            keys["401/" + contractor(c)] = link(nl, "401", contractor(c));
        return g.commit();
    }
    for (int i = from; i < to; ++i) {
        mirt::db::WriteGuard g(db.IBTrans());
        const int m = month(i);
        const QDate date(2024, m, 1 + i % 28);
        QSqlQuery d = db.query();
        if (!db.exec(d, "INSERT INTO DOC (DOC_YEAR, DOC_MESEC, DOC_TYPE, DOC_NUMB, DOC_DATE, "
                        "DOC_SUMA, DOC_ACCDATE) VALUES (2024, ?, 'ФАКТУРА', ?, ?, ?, ?) "
                        "RETURNING DOC_KEY",
                     {m, QString::number(i + 1), date, amount(i) * 1.2, date}) ||
            !d.next())
            return false;
        const int doc = d.value(0).toInt();
        const Pair pairs[] = {{"302", "401"}, {"4531", "401"}};
        int statia = 1;
        for (const Pair &p : pairs) {
            QSqlQuery c = db.query();
            const QString dt = QString::fromLatin1(p.dt);
            if (!db.exec(c, "INSERT INTO CONT (CONT_YEAR, CONT_MESEC, CONT_DOCKEY, CONT_STATIA, "
                            "CONT_DTKEY, CONT_KTKEY, CONT_DTSMET, CONT_DTANAL1, CONT_KTSMET, "
                            "CONT_KTANAL1, CONT_SUMA, CONT_DOCACC) "
                            "VALUES (2024, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                         {m, doc, statia, keys[dt], keys["401/" + contractor(i)], dt,
                          dt == "302" ? "1" : "", p.kt, contractor(i),
                          statia == 1 ? amount(i) : amount(i) * 0.2, date}))
                return false;
            statia += 2;
        }
        if (!g.commit())
            return false;
    }
    return true;
}

// One mode of the benchmark on its own fresh database.
struct Mode
{
    const char *title;
    bool triggers, procedures;
    QTemporaryDir dir;
    mirt::db::Database db;
    double secs = 0;
    qint64 writesBefore = 0, writes = 0;
    bool ok = true;
};

qint64 pageWrites(mirt::db::Database &db)
{
    qint64 writes = 0;
    if (db.IBTrans().StartTransaction()) {
        QSqlQuery w = db.query();
        if (w.exec("SELECT I.MON$PAGE_WRITES FROM MON$IO_STATS I JOIN MON$ATTACHMENTS A ON "
                   "A.MON$STAT_ID = I.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = "
                   "CURRENT_CONNECTION") &&
            w.next())
            writes = w.value(0).toLongLong();
        w.finish();
        db.IBTrans().Rollback();
    }
    return writes;
}

bool setUp(Mode &m)
{
    const QString path = m.dir.filePath("MIRTUZA.FDB");
    const auto r = mirt::seed::createMainDatabase(path);
    if (r.status != mirt::seed::CreateStatus::Created) {
        out << r.message << Qt::endl;
        return false;
    }
    if (qEnvironmentVariableIsSet("MIRT_BENCH_ASYNC"))
        QProcess::execute("gfix", {"-write", "async", "-user", "SYSDBA", path});
    if (!m.db.open(path, QString()) || !chart(m.db) ||
        (!m.triggers && !balanceTriggers(m.db, false))) {
        out << "set-up failed: " << m.db.lastError() << Qt::endl;
        return false;
    }
    if (!m.procedures && !bareRows(m.db, 0, 0))
        return false;
    m.writesBefore = pageWrites(m.db);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    mirt::db::prepareEmbeddedEnvironment();
    const int n = argc > 1 ? QByteArray(argv[1]).toInt() : 2000;
    out << "Posting " << n << " documents of two postings, one commit per document, forced "
        << "writes " << (qEnvironmentVariableIsSet("MIRT_BENCH_ASYNC") ? "off" : "on")
        << "; the three runs take turns in batches of 50 so that they share the machine's load"
        << Qt::endl;
    Mode modes[3] = {{"procedures + balance triggers", true, true, {}, {}},
                     {"procedures, balance triggers off", false, true, {}, {}},
                     {"bare rows (INSERT), balance triggers off", false, false, {}, {}}};
    for (Mode &m : modes)
        if (!setUp(m))
            return 1;
    const int batch = 50;
    for (int from = 0; from < n; from += batch) {
        const int to = qMin(n, from + batch);
        for (Mode &m : modes) {
            QElapsedTimer t;
            t.start();
            m.ok = m.ok && (m.procedures ? viaProcedures(m.db, from, to) : bareRows(m.db, from, to));
            m.secs += t.nsecsElapsed() / 1e9;
        }
    }
    for (Mode &m : modes) {
        if (!m.ok) {
            out << m.title << ": failed " << m.db.lastError() << Qt::endl;
            return 1;
        }
        m.writes = pageWrites(m.db) - m.writesBefore;
        out << QString("%1: %2 s, %3 documents/s, %4 page writes per document")
                   .arg(QString::fromUtf8(m.title), -42)
                   .arg(m.secs, 0, 'f', 2)
                   .arg(n / m.secs, 0, 'f', 0)
                   .arg(double(m.writes) / n, 0, 'f', 1)
            << Qt::endl;
    }
    out << QString("balance upkeep: %1 ms per document; bare rows: %2 ms per document")
               .arg((modes[0].secs - modes[1].secs) * 1000 / n, 0, 'f', 3)
               .arg(modes[2].secs * 1000 / n, 0, 'f', 3)
        << Qt::endl;
    return 0;
}
