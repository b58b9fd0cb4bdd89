// Scale benchmark of the statements: a one-year database of N postings and a ten-year one (nine
// years of history before the same working year), then every statement engine run for June and
// for the whole working year on both: median time over the runs, peak resident memory of the
// run, and whether the figures of the two databases agree (they must: the working year is the
// same). The working year is written through the program's writers with forced writes off; the
// ten-year database is a copy of the one-year one with the history years inserted directly and
// their month balances written once (bench/ScaleLedger.h), so it takes minutes, not hours.
// Beside each run: the statements it executed (counted by the driver) and its floor, the
// period's postings (of the statement's account; with the documents' texts where its lines show
// them) read in one query plus as many work-table lines as its digest holds written in one
// transaction, with the ratio to it. With `ledger`
// installed (an optional tool of this benchmark only), the turnover sheets and the analytic
// sheets of 401 are checked against ledger's balances of the same postings, to the cent.
// --one-only runs the one-year database alone (its digests printed instead of the comparison);
// --ledger runs the ledger check also with --only. MIRT_PLAN_LOG=FILE logs the plan of every
// statement prepared.
//   scale_bench N DIR [--history P] [--years Y] [--runs R] [--year-runs R]
//               [--build-only one|ten|both] [--only NAME] [--dump] [--one-only] [--ledger]
// DIR keeps the databases (one-N.fdb, ten-N.fdb) for later runs; delete it when done.
#include "ScaleLedger.h"

#include "Database.h"
#include "FbDriver.h"
#include "IndexStats.h"
#include "LocalDb.h"
#include "MainDat.h"
#include "MainDbCreator.h"
#include "MirtLibQt.h"
#include "SysPar.h"

#include "SmetJur.h"
#include "SprAnDate.h"
#include "SprAnal.h"
#include "SprGlav.h"
#include "SprObor.h"
#include "SprOborM.h"
#include "SprRef.h"

#include "Hron1.h"
#include "Hron2.h"
#include "Hron3.h"
#include "Hron4.h"
#include "Hron5.h"
#include "Hron6.h"
#include "Hron7.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <map>
#include <set>
#include <malloc.h>
#include <functional>

using namespace mirt;

namespace {

QTextStream out(stdout);
constexpr int kWorkYear = 2024;
// With --dump: the lines each digest is made of, for a look at differing figures.
QTextStream *dump = nullptr;
// The lines the digests of the run were made of: the work-table lines of its floor.
qint64 digestLines = 0;

struct Options
{
    qint64 n = 100000, history = -1;
    int years = 10, runs = 3, yearRuns = -1;
    QString dir, buildOnly, only;
    bool dump = false, sql = false, oneOnly = false, ledger = false;
};

// ---- memory: the peak resident size since the last reset
void ResetPeak()
{
    // The heap freed by the statements before goes back first, so that the peak is this run's.
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

double PeakMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// ---- building
// The working year is written through the program's writers; the years of history before it
// are inserted directly (bench::WriteScaleHistoryYear). With `base`, a built one-year database,
// the working year is taken from a copy of it and only the history is written.
bool Build(const QString &path, int firstYear, int years, qint64 n, qint64 history,
           const QString &base = {})
{
    if (QFileInfo::exists(path + ".done"))
        return true;
    QFile::remove(path);
    const bool copied = !base.isEmpty() && QFileInfo::exists(base + ".done") &&
                        QFile::copy(base, path);
    if (!copied) {
        const auto r = seed::createMainDatabase(path);
        if (r.status != seed::CreateStatus::Created) {
            out << r.message << Qt::endl;
            return false;
        }
    }
    QProcess::execute(QStringLiteral("gfix"),
                      {"-write", "async", "-user", "SYSDBA", path});
    db::Database d;
    QString err;
    if (!d.open(path, QString()) || (!copied && !bench::LoadScaleChart(d, kWorkYear, &err))) {
        out << path << ": " << d.lastError() << err << Qt::endl;
        return false;
    }
    QElapsedTimer t;
    t.start();
    qint64 total = 0;
    for (int y = firstYear; y < firstYear + years; ++y) {
        const qint64 count = y == kWorkYear ? n : history;
        if (y == kWorkYear && copied)
            continue;
        qint64 last = 0;
        const auto write = y == kWorkYear ? bench::WriteScaleYear : bench::WriteScaleHistoryYear;
        if (!write(d, y, count, &err, [&](qint64 w) {
                if (w - last >= count / 10 || w >= count) {
                    last = w;
                    out << QFileInfo(path).fileName() << ": " << y << " " << w << " postings, "
                        << QString::number(t.elapsed() / 1000.0, 'f', 0) << " s" << Qt::endl;
                }
            })) {
            out << path << ": " << err << Qt::endl;
            return false;
        }
        total += count;
    }
    out << QFileInfo(path).fileName() << ": " << total << " postings written in "
        << QString::number(t.elapsed() / 1000.0, 'f', 1) << " s ("
        << QString::number(total / (t.elapsed() / 1000.0), 'f', 0) << " postings/s)" << Qt::endl;
    d.close();
    QFile done(path + ".done");
    return done.open(QIODevice::WriteOnly);
}

// ---- the figures a run leaves, as one digest (keys of documents differ between databases,
// and the order of the rows is the reading queries' concern, not the tables')
QByteArray LinesDigest(QStringList lines)
{
    lines.sort();
    digestLines += lines.size();
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const QString &l : std::as_const(lines)) {
        h.addData(l.toUtf8() + '\n');
        if (dump)
            *dump << l << '\n';
    }
    return h.result().toHex().left(12);
}

QByteArray TableDigest(const QSqlDatabase &work, const QString &table)
{
    QStringList lines;
    QSqlQuery q(work);
    q.setForwardOnly(true);
    if (!q.exec("SELECT * FROM " + table + " ORDER BY rowid"))
        return "no " + table.toLatin1();
    const QSqlRecord rec = q.record();
    QList<int> cols;
    for (int i = 0; i < rec.count(); ++i)
        if (!rec.fieldName(i).contains(QStringLiteral("key"), Qt::CaseInsensitive))
            cols << i;
    while (q.next()) {
        QStringList line;
        for (int i : cols)
            line << q.value(i).toString();
        lines << line.join('|');
    }
    return LinesDigest(lines);
}

template <class T, class F> QByteArray ListDigest(const QList<T> &rows, F cells)
{
    QStringList lines;
    for (const T &r : rows)
        lines << cells(r).join('|');
    return LinesDigest(lines);
}

QString C(accounts::Cents c) { return QString::number(c); }
QString D(double v) { return QString::number(RealRound(2, v), 'f', 2); }

struct Period
{
    QString label;
    int from, to;
    QString startText, endText;
    bool byDates = false; // the chronological statements by accounting dates
};

struct Ctx
{
    db::Database &db;
    QSqlDatabase work;
    QString workDir;
    // The run's time ends when the engine is done, before its figures are read for the digest.
    QElapsedTimer timer;
    double secs = -1, mb = 0;
    qint64 queries = 0; // the driver's count when the run ended
    void Done()
    {
        if (secs >= 0)
            return;
        secs = timer.nsecsElapsed() / 1e9;
        mb = PeakMb();
        queries = db::executedStatements();
    }
};

using Engine = std::function<bool(Ctx &, const Period &, QByteArray *digest, QString *error)>;

struct Statement
{
    QString name;
    Engine run;
    // The account the statement reads (its floor reads that account's postings only).
    QString account = {};
    // Its lines show each document's description, archive and accounting date, which its
    // floor then reads too.
    bool docTexts = false;
};

bool Fail(const accounts::RunResult &r, QString *error)
{
    if (r.ok)
        return true;
    *error = r.message;
    return false;
}

chrono::HronState Hron(const Period &p)
{
    chrono::HronState st;
    const QString f = QStringLiteral("dd.MM.yyyy");
    st.period = {!p.byDates, kWorkYear, p.from, p.to, QDate::fromString(p.startText, f),
                 QDate::fromString(p.endText, f)};
    return st;
}

// Runs an account statement: its period, the account with its default level grid, the year.
template <class Dat>
bool RunSheet(Dat &x, Ctx &c, const Period &p, const char *smetka, QString *e)
{
    using namespace accounts;
    auto &pr = x.params;
    if constexpr (requires { pr.startMes; }) {
        pr.startMes = p.from;
        pr.endMes = p.to;
    }
    if constexpr (requires { pr.startText; }) {
        pr.startText = p.startText;
        pr.endText = p.endText;
    }
    if constexpr (requires { pr.workYear; })
        pr.workYear = kWorkYear;
    if constexpr (requires { pr.grid; }) {
        pr.smetka = QString::fromLatin1(smetka);
        SmetStru st;
        if constexpr (std::is_same_v<Dat, TSprRefDat>)
            GetRefStru(c.db, pr.smetka, &st);
        else
            GetSmetStru(c.db, pr.smetka, &st);
        pr.grid = DefaultGrid(st);
    }
    return Fail(x.Process(), e);
}

QList<Statement> Statements()
{
    using namespace accounts;
    using namespace chrono;
    QList<Statement> s;
    auto sheet = [](const QList<SheetRow> &rows) {
        return ListDigest(rows, [](const SheetRow &r) {
            QStringList l(r.anal.begin(), r.anal.end());
            l << C(r.dtNac) << C(r.ktNac) << C(r.dtOb) << C(r.ktOb) << C(r.dtKr) << C(r.ktKr);
            return l;
        });
    };
    for (bool byDates : {false, true})
        s << Statement{byDates ? "Оборотна ведомост по дати" : "Оборотна ведомост по месеци",
                       [byDates](Ctx &c, const Period &p, QByteArray *d, QString *e) {
                           TSprOborDat x(c.db, c.work);
                           x.params.byDates = byDates;
                           if (!RunSheet(x, c, p, nullptr, e))
                               return false;
                           c.Done();
                           *d = TableDigest(c.work, "MAINOBOR");
                           return true;
                       }};
    s << Statement{"Оборотна ведомост по документи",
                   [](Ctx &c, const Period &p, QByteArray *d, QString *e) {
                       TSprObDateDat x(c.db, c.work);
                       if (!RunSheet(x, c, p, nullptr, e))
                           return false;
                       c.Done();
                       *d = TableDigest(c.work, "SPROBOR") + TableDigest(c.work, "SPROBDOC");
                       return true;
                   }};
    s << Statement{"Оборотна ведомост по сметки и месеци",
                   [](Ctx &c, const Period &p, QByteArray *d, QString *e) {
                       TSprOborMDat x(c.db, c.work);
                       if (!RunSheet(x, c, p, nullptr, e))
                           return false;
                       c.Done();
                       *d = TableDigest(c.work, "MEMOBOR");
                       return true;
                   }};
    for (bool byDates : {false, true})
        s << Statement{byDates ? "Аналитична ведомост 401 по дати"
                               : "Аналитична ведомост 401 по месеци",
                       [=](Ctx &c, const Period &p, QByteArray *d, QString *e) {
                           TSprAnalDat x(c.db, c.work, c.workDir);
                           x.params.byDates = byDates;
                           if (!RunSheet(x, c, p, "401", e))
                               return false;
                           c.Done();
                           *d = sheet(x.Sheet());
                           return true;
                       }, "401"};
    s << Statement{"Аналитична ведомост 401 по документи",
                   [=](Ctx &c, const Period &p, QByteArray *d, QString *e) {
                       TSprAnDateDat x(c.db, c.work, c.workDir);
                       if (!RunSheet(x, c, p, "401", e))
                           return false;
                       c.Done();
                       *d = sheet(x.Sheet()) + TableDigest(c.work, "SPRANALD");
                       return true;
                   }, "401"};
    s << Statement{"Дневник на сметка 503", [](Ctx &c, const Period &p, QByteArray *d,
                                              QString *e) {
        TSmetJurDat x(c.db, c.work, c.workDir);
        if (!RunSheet(x, c, p, "503", e))
            return false;
        c.Done();
        *d = TableDigest(c.work, "SPRANALD");
        return true;
    }, "503"};
    s << Statement{"Аналитични кореспонденции 401 Дт", [](Ctx &c, const Period &p,
                                                         QByteArray *d, QString *e) {
        TSprRefDat x(c.db, c.work, c.workDir);
        x.params.side = RefSide::Debit;
        if (!RunSheet(x, c, p, "401", e))
            return false;
        c.Done();
        *d = TableDigest(c.work, "SPRANAL");
        return true;
    }, "401"};
    s << Statement{"Главна книга", [](Ctx &c, const Period &p, QByteArray *d, QString *e) {
        TSprGlavDat x(c.db, c.work);
        if (!RunSheet(x, c, p, nullptr, e))
            return false;
        c.Done();
        *d = TableDigest(c.work, "SPRGLAV");
        return true;
    }};
    s << Statement{"Справка 1 по синтетични сметки", [](Ctx &c, const Period &p, QByteArray *d,
                                                       QString *e) {
        TCondBuilder cond(c.workDir);
        Hron1Sql q;
        if (!ComposeHron1(Hron(p), CheckNumSort(c.db), cond, &q, e) ||
            !CreateTblHron1(c.work, e))
            return false;
        Hron1Result r;
        int steps = 0;
        if (!RunHron1Into(c.db, q, 2, c.work, &r, e, [&steps](int, int) { ++steps; }))
            return false;
        c.Done();
        *d = TableDigest(c.work, "HR1DOC");
        return true;
    }};
    s << Statement{"Справка 2 по аналитични сметки", [](Ctx &c, const Period &p, QByteArray *d,
                                                       QString *e) {
        TCondBuilder cond(c.workDir);
        SqlText q;
        int count = 0;
        if (!ComposeHron2(Hron(p), CheckNumSort(c.db), cond, &q, e) ||
            !LoadHron2DocsInto(c.db, q, c.work, &count, e))
            return false;
        c.Done();
        QList<Hron2Doc> docs;
        ReadHron2Docs(c.work, 0, [&docs](const Hron2Doc &x) {
            docs << x;
            return true;
        });
        *d = ListDigest(docs, [](const Hron2Doc &x) {
            return QStringList{x.type, x.numb, x.date.toString(), x.arc, x.arcn, D(x.suma)};
        });
        return true;
    }};
    s << Statement{"Справка 3 синтетични кореспонденции", [](Ctx &c, const Period &p,
                                                            QByteArray *d, QString *e) {
        TCondBuilder cond(c.workDir);
        SqlText q;
        QList<Hron3Row> rows;
        if (!ComposeHron3(Hron(p), cond, &q, e) || !RunHron3(c.db, q, 2, &rows, e))
            return false;
        c.Done();
        *d = ListDigest(rows, [](const Hron3Row &x) { return QStringList{D(x.suma)}; });
        return true;
    }};
    auto hron4 = [](Ctx &c, const Period &p, bool six, QByteArray *d, QString *e) {
        const HronState st = Hron(p);
        THron2Dat dat(c.db);
        dat.euroRate = 1.95583;
        dat.euroUnits = 1;
        // As the form runs it: with its progress callback.
        int steps = 0;
        const chrono::Progress progress = [&steps](int, int) { ++steps; };
        if (six) {
            if (!CreateHron6Tables(c.work, nullptr, e) ||
                !RunHron6(c.db, dat, c.workDir, st, c.work, e, progress))
                return false;
        } else {
            if (!CreateHron4Tables(c.work, nullptr, e) ||
                !RunHron4(c.db, dat, c.workDir, st, true, c.work, e, progress))
                return false;
        }
        c.Done();
        *d = TableDigest(c.work, six ? "HR4SMET" : "HR6SMET") + TableDigest(c.work, "HR4DTAN") +
             TableDigest(c.work, "HR4KTAN") + (six ? TableDigest(c.work, "HR6DTDOC") : "");
        return true;
    };
    s << Statement{"Справка 4 аналитични кореспонденции", [=](Ctx &c, const Period &p,
                                                             QByteArray *d, QString *e) {
        return hron4(c, p, false, d, e);
    }};
    s << Statement{"Справка 5 сметки и документи", [](Ctx &c, const Period &p, QByteArray *d,
                                                     QString *e) {
        TCondBuilder cond(c.workDir);
        SqlText pairs, docs;
        QList<Hron5Pair> pr;
        if (!ComposeHron5(Hron(p), CheckNumSort(c.db), cond, &pairs, &docs, e) ||
            !RunHron5Into(c.db, pairs, docs, 2, c.work, &pr, e))
            return false;
        c.Done();
        QStringList dr;
        ReadHron5Docs(c.work, -1, [&dr](const Hron5Doc &x) { dr << D(x.suma); });
        *d = ListDigest(pr, [](const Hron5Pair &x) { return QStringList{D(x.suma)}; }) +
             LinesDigest(dr);
        return true;
    }};
    s << Statement{"Справка 6 аналитични сметки и документи", [=](Ctx &c, const Period &p,
                                                                 QByteArray *d, QString *e) {
        return hron4(c, p, true, d, e);
    }};
    s << Statement{"Справка 7 кръстосана", [](Ctx &c, const Period &p, QByteArray *d,
                                             QString *e) {
        TCondBuilder cond(c.workDir);
        SqlText q;
        QList<Hron7Row> rows;
        int steps = 0;
        if (!ComposeHron7(Hron(p), cond, &q, e) ||
            !RunHron7(c.db, q, 2, &rows, e, [&steps](int, int) { ++steps; }) ||
            !CreateTblHron7(c.work, e) ||
            !StoreHron7(c.work, rows, e))
            return false;
        c.Done();
        *d = TableDigest(c.work, "HR7SMET");
        return true;
    }};
    for (Statement &x : s)
        x.docTexts = x.name.startsWith(QStringLiteral("Дневник")) ||
                     x.name.contains(QStringLiteral("документи")) ||
                     x.name.startsWith(QStringLiteral("Справка 1")) ||
                     x.name.startsWith(QStringLiteral("Справка 2"));
    return s;
}

// The chronological statements' main queries for June with their values written in, for a
// look at their plans (isql's SET PLANONLY).
void PrintChronoSql(db::Database &d, const QString &workDir)
{
    using namespace chrono;
    const Period june{"юни", 6, 6, "01.06.2024", "30.06.2024"};
    const HronState st = Hron(june);
    auto print = [](const char *name, const SqlText &q) {
        QString text = q.text();
        for (const QVariant &v : q.values) {
            const int at = text.indexOf('?');
            if (at < 0)
                break;
            const QString lit = v.metaType().id() == QMetaType::QDate
                                    ? "'" + v.toDate().toString(Qt::ISODate) + "'"
                                    : v.metaType().id() == QMetaType::QString
                                          ? "'" + v.toString() + "'"
                                          : v.toString();
            text.replace(at, 1, lit);
        }
        out << "-- " << name << "\n" << text << ";\n";
    };
    const NumSort ns = CheckNumSort(d);
    TCondBuilder cond(workDir);
    Hron1Sql h1;
    SqlText q, q2;
    if (ComposeHron1(st, ns, cond, &h1, nullptr))
        print("1", h1.sql);
    if (ComposeHron2(st, ns, cond, &q, nullptr))
        print("2", q);
    if (ComposeHron3(st, cond, &q, nullptr))
        print("3", q);
    if (ComposeHron4(st, cond, &q, nullptr))
        print("4", q);
    if (ComposeHron5(st, ns, cond, &q, &q2, nullptr)) {
        print("5 pairs", q);
        print("5 documents", q2);
    }
    if (ComposeHron6(st, cond, &q, nullptr))
        print("6", q);
    if (ComposeHron7(st, cond, &q, nullptr))
        print("7", q);
    out.flush();
}

// Records read by this connection so far: of CONT and DOC without an index (natural) and of
// CONT through one.
struct Reads
{
    qint64 contNat = 0, contIdx = 0, docNat = 0;
    Reads operator-(const Reads &o) const
    {
        return {contNat - o.contNat, contIdx - o.contIdx, docNat - o.docNat};
    }
};

struct Figure
{
    double secs = -1, mb = 0;
    QByteArray digest;
    QString error;
    Reads reads;          // of one run
    qint64 queries = 0;   // statements executed by one run
    qint64 lines = 0;     // work-table lines of one run's digest
};

Reads TableReads(db::Database &d)
{
    Reads r;
    if (d.IBTrans().InTransaction())
        d.IBTrans().Commit();
    if (!d.IBTrans().StartTransaction())
        return r;
    QSqlQuery q = d.query();
    if (q.exec(QStringLiteral(
            "SELECT TRIM(T.MON$TABLE_NAME), R.MON$RECORD_SEQ_READS, R.MON$RECORD_IDX_READS FROM "
            "MON$TABLE_STATS T JOIN "
            "MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$RECORD_STAT_ID JOIN MON$ATTACHMENTS A ON "
            "A.MON$STAT_ID = T.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION AND "
            "T.MON$TABLE_NAME IN ('CONT', 'DOC')")))
        while (q.next()) {
            if (q.value(0).toString() == QStringLiteral("CONT")) {
                r.contNat = q.value(1).toLongLong();
                r.contIdx = q.value(2).toLongLong();
            } else {
                r.docNat = q.value(1).toLongLong();
            }
        }
    q.finish();
    d.IBTrans().Commit();
    return r;
}

struct Db
{
    QString label, path;
    std::unique_ptr<db::Database> db;
    std::unique_ptr<QTemporaryDir> workDir;
    QSqlDatabase work;
    QString conn;
};

bool Open(Db &d)
{
    d.db = std::make_unique<db::Database>();
    if (!d.db->open(d.path, QString())) {
        out << d.path << ": " << d.db->lastError() << Qt::endl;
        return false;
    }
    db::setWorkYear(*d.db, kWorkYear);
    d.workDir = std::make_unique<QTemporaryDir>();
    d.conn = "scale-" + d.label;
    QString err;
    d.work = local::Open(QDir(d.workDir->path()).filePath(local::kWorkFile), d.conn, true, &err);
    if (!d.work.isValid()) {
        out << "work database: " << err << Qt::endl;
        return false;
    }
    return true;
}

// The index statistics: the rule on connecting (as the program does), then the cost of a
// measure of every index, the median of `runs`.
void Statistics(Db &d, int runs)
{
    QElapsedTimer t;
    t.start();
    bool refreshed = false;
    QString err;
    if (!db::refreshIndexStatisticsIfStale(*d.db, &err, &refreshed))
        out << d.label << ": " << err << Qt::endl;
    const double first = t.nsecsElapsed() / 1e9;
    QList<double> times;
    int count = 0;
    for (int i = 0; i < runs; ++i) {
        t.restart();
        db::refreshIndexStatistics(*d.db, &err, &count);
        times << t.nsecsElapsed() / 1e9;
    }
    std::sort(times.begin(), times.end());
    out << d.label << ": on connecting the rule " << (refreshed ? "measured" : "kept")
        << " the statistics (" << QString::number(first, 'f', 2) << " s); a measure of all "
        << count << " indexes takes " << QString::number(times.value(times.size() / 2), 'f', 2)
        << " s (median of " << runs << ")" << Qt::endl;
}

Figure Time(Db &d, const Statement &s, const Period &p, int runs)
{
    Figure f;
    QList<double> times;
    Ctx c{*d.db, d.work, d.workDir->path(), QElapsedTimer(), -1, 0};
    for (int i = 0; i < runs; ++i) {
        const Reads before = TableReads(*d.db);
        ResetPeak();
        c.secs = -1;
        digestLines = 0;
        const qint64 executed = db::executedStatements();
        c.timer.start();
        QByteArray digest;
        QString err;
        if (!s.run(c, p, &digest, &err)) {
            f.error = err.isEmpty() ? QStringLiteral("failed") : err;
            return f;
        }
        c.Done();
        f.queries = c.queries - executed;
        f.lines = digestLines;
        times << c.secs;
        f.mb = std::max(f.mb, c.mb);
        f.digest = digest;
        f.reads = TableReads(*d.db) - before;
    }
    std::sort(times.begin(), times.end());
    f.secs = times[times.size() / 2];
    return f;
}

QString Secs(double s)
{
    return s < 0 ? QStringLiteral("-") : QString::number(s, 'f', s < 10 ? 3 : 1);
}

// ---- the floor: the cheapest read of the rows a statement reads, the period's postings (of
// its account when it has one) with their documents in one query fetched whole, and as many
// work-table lines as the statement wrote, in one transaction
double FloorSecs(Db &d, const Period &p, const QString &account, qint64 lines, bool docTexts)
{
    QElapsedTimer t;
    t.start();
    db::Database &db = *d.db;
    if (!db.IBTrans().InTransaction() && !db.IBTrans().StartTransaction())
        return -1;
    QString sql = QStringLiteral(
        "SELECT D.DOC_KEY, D.DOC_TYPE, D.DOC_NUMB, D.DOC_DATE, C.CONT_KEY, C.CONT_DTSMET, "
        "C.CONT_DTANAL1, C.CONT_KTSMET, C.CONT_KTANAL1, C.CONT_SUMA");
    const int columns = docTexts ? 14 : 10;
    if (docTexts)
        sql += QStringLiteral(", D.DOC_TEXT, D.DOC_ARC, D.DOC_ARCN, C.CONT_DOCACC");
    sql += QStringLiteral(" FROM CONT C JOIN DOC D ON D.DOC_KEY = C.CONT_DOCKEY WHERE ");
    QVariantList v;
    if (account.isEmpty()) {
        sql += QStringLiteral("C.CONT_DOCACC BETWEEN ? AND ?");
        v << QDate(kWorkYear, p.from, 1) << QDate(kWorkYear, p.to, 1).addMonths(1).addDays(-1);
    } else {
        sql += QStringLiteral("(C.CONT_DTSMET = ? OR C.CONT_KTSMET = ?) AND C.CONT_YEAR = ? AND "
                              "C.CONT_MESEC BETWEEN ? AND ?");
        v << account << account << kWorkYear << p.from << p.to;
    }
    QSqlQuery q = db.query();
    q.setForwardOnly(true);
    if (!db.exec(q, sql, v))
        return -1;
    qint64 rows = 0;
    while (q.next()) {
        for (int i = 0; i < columns; ++i)
            q.value(i);
        ++rows;
    }
    q.finish();
    db.IBTrans().Commit();
    QSqlDatabase w = d.work;
    QSqlQuery ins(w);
    ins.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS FLOORLINES (A, B, C, D, E, F, G, H)"));
    ins.exec(QStringLiteral("DELETE FROM FLOORLINES"));
    w.transaction();
    {
        // The statements write through the same prepared insert, bound through SQLite itself.
        local::BulkInsert put(w, QStringLiteral("INSERT INTO FLOORLINES VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        const QString acc = QStringLiteral("401"), name = QStringLiteral("Доставчик"),
                      date = QStringLiteral("2024-06-30");
        for (qint64 i = 0; i < lines && put.isValid(); ++i) {
            put.bind(0, int(i));
            put.bind(1, acc);
            put.bind(2, QString::number(i % 500));
            put.bind(3, name);
            put.bind(4, double(i) / 100);
            put.bind(5, double(i) / 50);
            put.bind(6, date);
            put.bind(7, 0.0);
            if (!put.exec())
                break;
        }
    }
    w.commit();
    ins.exec(QStringLiteral("DELETE FROM FLOORLINES"));
    return t.nsecsElapsed() / 1e9;
}

// ---- ledger over the same postings: the turnover and the analytic sheets against its balances.
// Each side of a posting goes to its account (with its analytic code) followed by ":D" or ":K",
// so that ledger's balance of a period gives every account's debit and credit turnover apart;
// the amounts are written exactly, with the four decimals the database keeps.
using LedgerSums = std::map<QString, qint64>; // ledger account -> ten-thousandths

QString Units4(double v)
{
    const qint64 u = std::llround(v * 10000);
    const qint64 a = u < 0 ? -u : u;
    return QStringLiteral("%1%2.%3")
        .arg(u < 0 ? "-" : "")
        .arg(a / 10000)
        .arg(a % 10000, 4, 10, QChar('0'));
}

bool WriteLedgerFile(db::Database &d, const QString &file)
{
    if (QFileInfo::exists(file))
        return true;
    QFile f(file + ".part");
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QTextStream w(&f);
    if (!d.IBTrans().InTransaction() && !d.IBTrans().StartTransaction())
        return false;
    QSqlQuery q = d.query();
    q.setForwardOnly(true);
    if (!d.exec(q, QStringLiteral("SELECT D.DOC_ACCDATE, D.DOC_KEY, C.CONT_DTSMET, C.CONT_DTANAL1, "
                                  "C.CONT_KTSMET, C.CONT_KTANAL1, C.CONT_SUMA FROM DOC D JOIN CONT "
                                  "C ON C.CONT_DOCKEY = D.DOC_KEY WHERE D.DOC_ACCDATE BETWEEN ? "
                                  "AND ?"),
                {QDate(kWorkYear, 1, 1), QDate(kWorkYear, 12, 31)}))
        return false;
    auto account = [&](int smet, int anal) {
        const QString a = q.value(anal).toString();
        return q.value(smet).toString() + (a.isEmpty() ? QString() : ':' + a);
    };
    while (q.next()) {
        const QString amount = Units4(q.value(6).toDouble());
        w << q.value(0).toDate().toString(QStringLiteral("yyyy/MM/dd")) << " doc "
          << q.value(1).toInt() << "\n    " << account(2, 3) << ":D  " << amount << "\n    "
          << account(4, 5) << ":K  -" << (amount.startsWith('-') ? amount.mid(1) : amount)
          << "\n\n";
    }
    const bool ok = !q.lastError().isValid();
    q.finish();
    d.IBTrans().Commit();
    w.flush();
    f.close();
    return ok && QFile::rename(file + ".part", file);
}

// An amount as ledger prints it, in ten-thousandths; false when it has more decimals.
bool ParseUnits(QString s, qint64 *u)
{
    s.remove(',');
    const bool neg = s.startsWith('-');
    if (neg)
        s = s.mid(1);
    const int dot = s.indexOf('.');
    const QString whole = dot < 0 ? s : s.left(dot), frac = dot < 0 ? QString() : s.mid(dot + 1);
    bool ok1 = false, ok2 = true;
    const qint64 w = whole.toLongLong(&ok1);
    if (frac.size() > 4)
        return false;
    const qint64 f = frac.isEmpty() ? 0 : (frac + QString(4 - frac.size(), '0')).toLongLong(&ok2);
    *u = (w * 10000 + f) * (neg ? -1 : 1);
    return ok1 && ok2;
}

// Runs ledger with `args`: its output's non-empty lines and the seconds it took.
bool RunLedger(const QString &ledger, const QStringList &args, QList<QByteArray> *lines,
               double *secs, QString *error)
{
    QElapsedTimer t;
    t.start();
    QProcess pr;
    pr.start(ledger, args);
    if (!pr.waitForFinished(-1) || pr.exitCode() != 0) {
        *error = QString::fromLocal8Bit(pr.readAllStandardError()).trimmed();
        return false;
    }
    *secs = t.nsecsElapsed() / 1e9;
    lines->clear();
    for (const QByteArray &line : pr.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            *lines << line;
    return true;
}


// `ledger balance` of the accounts over [from, to) (no `from`: from the beginning).
bool LedgerBalance(const QString &ledger, const QString &file, const QDate &from, const QDate &to,
                   LedgerSums *out, double *secs, QString *error)
{
    QStringList args = {"-f", file};
    if (from.isValid())
        args << "-b" << from.toString("yyyy/MM/dd");
    args << "-e" << to.toString("yyyy/MM/dd") << "balance" << "--flat" << "--no-total"
         << "--format" << "%(account)|%(quantity(scrub(display_total)))\n";
    QList<QByteArray> lines;
    if (!RunLedger(ledger, args, &lines, secs, error))
        return false;
    out->clear();
    for (const QByteArray &line : std::as_const(lines)) {
        const QString l = QString::fromUtf8(line);
        const int bar = l.lastIndexOf('|');
        qint64 u = 0;
        if (bar < 0 || !ParseUnits(l.mid(bar + 1).trimmed(), &u)) {
            *error = QStringLiteral("ledger line not understood: ") + l;
            return false;
        }
        (*out)[l.left(bar)] += u;
    }
    return true;
}

// `ledger register --monthly` over [from, to): every account's sum of each month, by (account,
// "YYYY-MM").
bool LedgerMonths(const QString &ledger, const QString &file, const QDate &from, const QDate &to,
                  std::map<std::pair<QString, QString>, qint64> *out, double *secs,
                  QString *error)
{
    const QStringList args = {"-f", file, "-b", from.toString("yyyy/MM/dd"), "-e",
                              to.toString("yyyy/MM/dd"), "register", "--monthly", "--format",
                              "%(account)|%(format_date(date, \"%Y-%m\"))|"
                              "%(quantity(scrub(display_amount)))\n"};
    QList<QByteArray> lines;
    if (!RunLedger(ledger, args, &lines, secs, error))
        return false;
    out->clear();
    for (const QByteArray &line : std::as_const(lines)) {
        const QStringList f = QString::fromUtf8(line).split('|');
        qint64 u = 0;
        if (f.size() != 3 || !ParseUnits(f[2].trimmed(), &u)) {
            *error = QStringLiteral("ledger line not understood: ") + QString::fromUtf8(line);
            return false;
        }
        (*out)[{f[0], f[1]}] += u;
    }
    return true;
}

// The net opening, the debit and the credit turnover and the net closing of an account, in
// cents; ledger's rounded as the statements round (each sum once, halves away from zero).
struct CheckFig
{
    accounts::Cents open = 0, dt = 0, kt = 0, close = 0;
    bool operator==(const CheckFig &) const = default;
    bool Zero() const { return open == 0 && dt == 0 && kt == 0 && close == 0; }
    QString Text() const
    {
        return QStringLiteral("%1 %2 %3 %4").arg(C(open), C(dt), C(kt), C(close));
    }
};

accounts::Cents CentsOf(qint64 u)
{
    return u >= 0 ? (u + 50) / 100 : -((-u + 50) / 100);
}

// Ledger's figures by synthetic account or (analytic) by account and analytic code. The
// turnovers are rounded as the sheet rounds them: the period's sum once, or (roundMonths) each
// month's sum, then added, as the analytic sheets add the rounded turnovers of the months.
std::map<QString, CheckFig> LedgerFigures(const LedgerSums &before,
                                          const std::map<std::pair<QString, QString>, qint64> &in,
                                          bool analytic, bool roundMonths)
{
    auto key = [analytic](const QString &acc) {
        const QString a = acc.left(acc.size() - 2); // without ":D" / ":K"
        return analytic ? a : a.section(':', 0, 0);
    };
    std::map<QString, qint64> open;
    for (const auto &[acc, v] : before)
        open[key(acc)] += v;
    // Per account and month (one bucket for the period unless roundMonths), each side.
    std::map<std::pair<QString, QString>, std::pair<qint64, qint64>> turns;
    for (const auto &[am, v] : in) {
        const bool debit = am.first.endsWith(QStringLiteral(":D"));
        auto &t = turns[{key(am.first), roundMonths ? am.second : QString()}];
        (debit ? t.first : t.second) += debit ? v : -v;
    }
    std::map<QString, CheckFig> out;
    for (const auto &[k, v] : open)
        out[k].open = CentsOf(v);
    for (const auto &[km, t] : turns) {
        CheckFig &f = out[km.first];
        f.dt += CentsOf(t.first);
        f.kt += CentsOf(t.second);
    }
    for (auto it = out.begin(); it != out.end();) {
        it->second.close = it->second.open + it->second.dt - it->second.kt;
        it = it->second.Zero() ? out.erase(it) : std::next(it);
    }
    return out;
}

QString CompareFigures(const std::map<QString, CheckFig> &sheet,
                       const std::map<QString, CheckFig> &ledger)
{
    QStringList diff;
    std::set<QString> keys;
    for (const auto &[k, f] : sheet)
        keys.insert(k);
    for (const auto &[k, f] : ledger)
        keys.insert(k);
    for (const QString &k : keys) {
        const auto a = sheet.find(k), b = ledger.find(k);
        const CheckFig fa = a == sheet.end() ? CheckFig{} : a->second;
        const CheckFig fb = b == ledger.end() ? CheckFig{} : b->second;
        if (!(fa == fb))
            diff << k + ": " + fa.Text() + " / ledger " + fb.Text();
    }
    if (diff.isEmpty())
        return QStringLiteral("agree to the cent on %1 accounts").arg(keys.size());
    return QStringLiteral("DIFFER on %1 of %2: ").arg(diff.size()).arg(keys.size()) +
           diff.mid(0, 5).join("; ");
}

// The turnover sheets (by months, by dates) and the analytic sheets of 401 (by months, by
// dates) of the one-year database against ledger, for each period.
void LedgerCheck(Db &d, const QString &file, const QList<Period> &periods)
{
    using namespace accounts;
    const QString ledger = QStandardPaths::findExecutable(QStringLiteral("ledger"));
    if (ledger.isEmpty()) {
        out << "ledger: not installed (apt-get install ledger), no cross-check" << Qt::endl;
        return;
    }
    if (!WriteLedgerFile(*d.db, file)) {
        out << "ledger: " << file << " could not be written" << Qt::endl;
        return;
    }
    for (const Period &p : periods) {
        const QDate from(kWorkYear, p.from, 1), to = QDate(kWorkYear, p.to, 1).addMonths(1);
        LedgerSums before;
        std::map<std::pair<QString, QString>, qint64> in;
        double secs = 0, unused = 0;
        QString err;
        if ((p.from > 1 && !LedgerBalance(ledger, file, QDate(), from, &before, &unused, &err)) ||
            !LedgerMonths(ledger, file, from, to, &in, &secs, &err)) {
            out << "ledger: " << err << Qt::endl;
            return;
        }
        out << "ledger register --monthly, " << p.label << ": " << Secs(secs) << " s"
            << Qt::endl;
        Ctx c{*d.db, d.work, d.workDir->path(), QElapsedTimer(), -1, 0};
        for (bool byDates : {false, true}) {
            TSprOborDat x(c.db, c.work);
            x.params.byDates = byDates;
            std::map<QString, CheckFig> sheet;
            if (RunSheet(x, c, p, nullptr, &err))
                for (const OborRow &r : x.Rows()) {
                    if (r.smetka.contains('*') || r.smetka == QStringLiteral("ОБЩО"))
                        continue;
                    const CheckFig f{r.dtNac - r.ktNac, r.dtOb, r.ktOb, r.dtKr - r.ktKr};
                    if (!f.Zero())
                        sheet[r.smetka] = f;
                }
            out << "ledger: turnover sheet by " << (byDates ? "dates" : "months") << ", "
                << p.label << ": "
                << (err.isEmpty() ? CompareFigures(sheet, LedgerFigures(before, in, false, false)) : err)
                << Qt::endl;
        }
        for (bool byDates : {false, true}) {
            TSprAnalDat x(c.db, c.work, c.workDir);
            x.params.byDates = byDates;
            std::map<QString, CheckFig> sheet;
            if (RunSheet(x, c, p, "401", &err))
                for (const SheetRow &r : x.Sheet()) {
                    const QString code = r.code[0].trimmed();
                    if (code.isEmpty() || r.anal[0].startsWith(QStringLiteral("яя")) ||
                        code.startsWith(QStringLiteral("яя")))
                        continue;
                    const CheckFig f{r.dtNac - r.ktNac, r.dtOb, r.ktOb, r.dtKr - r.ktKr};
                    if (!f.Zero())
                        sheet["401:" + code] = f;
                }
            std::map<QString, CheckFig> l = LedgerFigures(before, in, true, true);
            std::erase_if(l, [](const auto &x) { return !x.first.startsWith("401:"); });
            out << "ledger: analytic sheet 401 by " << (byDates ? "dates" : "months") << ", "
                << p.label << ": " << (err.isEmpty() ? CompareFigures(sheet, l) : err)
                << Qt::endl;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    db::prepareEmbeddedEnvironment();
    Options o;
    const QStringList args = app.arguments();
    QStringList pos;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--history" && i + 1 < args.size())
            o.history = args[++i].toLongLong();
        else if (args[i] == "--years" && i + 1 < args.size())
            o.years = args[++i].toInt();
        else if (args[i] == "--runs" && i + 1 < args.size())
            o.runs = args[++i].toInt();
        else if (args[i] == "--year-runs" && i + 1 < args.size())
            o.yearRuns = args[++i].toInt();
        else if (args[i] == "--build-only" && i + 1 < args.size())
            o.buildOnly = args[++i];
        else if (args[i] == "--only" && i + 1 < args.size())
            o.only = args[++i];
        else if (args[i] == "--dump")
            o.dump = true;
        else if (args[i] == "--sql")
            o.sql = true;
        else if (args[i] == "--one-only")
            o.oneOnly = true;
        else if (args[i] == "--ledger")
            o.ledger = true;
        else
            pos << args[i];
    }
    if (pos.size() < 2) {
        out << "scale_bench N DIR [--history P] [--years Y] [--runs R] [--year-runs R] "
               "[--build-only one|ten|both] [--only NAME] [--dump] [--one-only] [--ledger]"
            << Qt::endl;
        return 2;
    }
    o.n = pos[0].toLongLong();
    o.dir = pos[1];
    if (o.history < 0)
        o.history = o.n;
    if (o.yearRuns < 0)
        o.yearRuns = o.runs;
    QDir().mkpath(o.dir);
    mirt::WorkYear = kWorkYear;
    mirt::SysTotalDec = 2;
    mirt::CurPerson = QStringLiteral("Оператор");

    Db one{"1 година", QDir(o.dir).filePath(QStringLiteral("one-%1.fdb").arg(o.n)), {}, {}, {}, {}};
    Db ten{QStringLiteral("%1 години").arg(o.years),
           QDir(o.dir).filePath(QStringLiteral("ten-%1-%2x%3.fdb").arg(o.n).arg(o.years).arg(o.history)),
           {}, {}, {}, {}};
    const bool buildOne = o.buildOnly.isEmpty() || o.buildOnly == "one" || o.buildOnly == "both";
    const bool buildTen = (o.buildOnly.isEmpty() && !o.oneOnly) || o.buildOnly == "ten" ||
                          o.buildOnly == "both";
    if (buildOne && !Build(one.path, kWorkYear, 1, o.n, o.history))
        return 1;
    if (buildTen && !Build(ten.path, kWorkYear - o.years + 1, o.years, o.n, o.history, one.path))
        return 1;
    if (!o.buildOnly.isEmpty())
        return 0;
    if (!Open(one) || (!o.oneOnly && !Open(ten)))
        return 1;
    if (o.sql) {
        PrintChronoSql(*one.db, one.workDir->path());
        return 0;
    }
    out << "Working year " << kWorkYear << ": " << o.n << " postings; history " << o.years - 1
        << " years of " << o.history << " postings before it. Median of " << o.runs
        << " runs (the whole year: " << o.yearRuns << "); memory = the process's peak resident "
           "size during the run; queries = statements executed by one run on the one-year "
           "database; floor = its postings (of the statement's account, with the documents' "
           "texts where its lines show them) read in one query and "
           "its work-table lines written in one transaction."
        << Qt::endl;
    Statistics(one, o.runs);
    if (!o.oneOnly)
        Statistics(ten, o.runs);

    const QList<Period> periods = {{"юни", 6, 6, "01.06.2024", "30.06.2024"},
                                   {"година", 1, 12, "01.01.2024", "31.12.2024"}};
    out << "Без индекс: records of CONT / DOC read without an index by one run; CONT през "
           "индекс: records of CONT read through an index on the ten-year database."
        << Qt::endl;
    const QString row =
        QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 | %10 | %11 | %12 | %13 | %14");
    out << row.arg("справка", -42)
               .arg("период", -7)
               .arg("1 г., s", 9)
               .arg("MB", 6)
               .arg("заявки", 8)
               .arg("под, s", 8)
               .arg("x под", 6)
               .arg("без индекс", 13)
               .arg(ten.label + ", s", 12)
               .arg("MB", 6)
               .arg("без индекс", 13)
               .arg("CONT през индекс", 16)
               .arg("10/1", 5)
               .arg("цифрите")
        << Qt::endl;
    for (const Statement &s : Statements()) {
        if (!o.only.isEmpty() && !s.name.contains(o.only))
            continue;
        for (const Period &p : periods) {
            auto timed = [&](Db &d) {
                QFile f(QDir(o.dir).filePath("dump-" + d.label + "-" + p.label + ".txt"));
                QTextStream ts(&f);
                if (o.dump && f.open(QIODevice::WriteOnly))
                    dump = &ts;
                const int runs = p.to - p.from == 11 ? o.yearRuns : o.runs;
                const Figure fig = Time(d, s, p, runs);
                dump = nullptr;
                return fig;
            };
            const Figure a = timed(one);
            const Figure b = o.oneOnly ? Figure{} : timed(ten);
            const double floor = a.error.isEmpty() ? FloorSecs(one, p, s.account, a.lines, s.docTexts) : -1;
            QString same = o.oneOnly ? QString::fromLatin1(a.digest)
                           : a.digest == b.digest ? QStringLiteral("еднакви")
                                                  : QStringLiteral("РАЗЛИЧНИ");
            if (!a.error.isEmpty() || !b.error.isEmpty())
                same = a.error + " " + b.error;
            auto nat = [](const Figure &f) {
                return QStringLiteral("%1 / %2").arg(f.reads.contNat).arg(f.reads.docNat);
            };
            out << row.arg(s.name, -42)
                       .arg(p.label, -7)
                       .arg(Secs(a.secs), 9)
                       .arg(QString::number(a.mb, 'f', 0), 6)
                       .arg(a.queries, 8)
                       .arg(Secs(floor), 8)
                       .arg(floor > 0 && a.secs > 0 ? QString::number(a.secs / floor, 'f', 1)
                                                    : "-",
                            6)
                       .arg(nat(a), 13)
                       .arg(Secs(b.secs), 12)
                       .arg(QString::number(b.mb, 'f', 0), 6)
                       .arg(nat(b), 13)
                       .arg(b.reads.contIdx, 16)
                       .arg(a.secs > 0 && b.secs > 0 ? QString::number(b.secs / a.secs, 'f', 2)
                                                     : "-",
                            5)
                       .arg(same)
                << Qt::endl;
        }
    }
    if (o.only.isEmpty() || o.ledger)
        LedgerCheck(one, QDir(o.dir).filePath(QStringLiteral("one-%1.ledger").arg(o.n)), periods);
    for (Db *d : {&one, &ten}) {
        if (!d->db)
            continue;
        d->work = {};
        local::Close(d->conn);
        d->db->close();
    }
    return 0;
}
