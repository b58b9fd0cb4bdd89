// Save of one full document from the entry form: 600 grid rows (300 postings), a third of them
// with five stock lines each, through the whole save sequence (check, analytic control, links,
// postings, stock lines, one commit). Timed on the embedded engine and through a private
// server on 127.0.0.1.
//   docsave_bench [runs]
#include "DBUnit.h"
#include "DDS.h"
#include "Database.h"
#include "DocSave.h"
#include "EntrySession.h"
#include "FbFixture.h"
#include "FbServer.h"
#include "LocalDb.h"
#include "MainDat.h"
#include "SysPar.h"
#include "WorkDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

using namespace mirt;
using namespace mirt::entry;

namespace {

QTextStream out(stdout);

// One save of the full document; milliseconds, or -1 on failure.
double SaveOnce(db::Database &d, int number)
{
    QTemporaryDir work;
    QString error;
    if (!seed::SeedWorkDatabase(work.path(), &error)) {
        out << "work database: " << error << "\n";
        return -1;
    }
    const QString conn = QStringLiteral("bench%1").arg(number);
    double ms = -1;
    {
        QSqlDatabase wdb = local::Open(QDir(work.path()).filePath(local::kWorkFile), conn, false);
        WorkDir = work.path();
        TEntryDoc doc(d, wdb);
        if (!doc.FormActivate(QDate(2024, 3, 10)))
            return -1;
        TDBProc proc(d, false);
        TDDSData dds(d);
        TDocSave save(doc, proc, dds);
        WorkHeader &h = doc.header;
        h.month = MonthName(3);
        doc.DocMonth = 3;
        h.tip = "ПКО";
        h.numb = QString::number(number);
        h.docDate = h.accDate = "15.03.2024";
        h.arc = "1";
        h.arcN = QString::number(number);
        h.opis = "Тест";
        PostingGrid &g = doc.grid();
        QSqlQuery q(wdb);
        q.exec("BEGIN");
        q.prepare("INSERT INTO " + doc.work().tables().mat +
                  " (AnalKey, Mat, MatName, Quant, LevaSt, Discount, DDS, Akciz) "
                  "VALUES (?, ?, 'Материал', 2, 20, 0, 0, 0)");
        for (int p = 0; p < 300; ++p) {
            const int r = 2 * p + 1;
            if (p % 3 == 0) {
                g.setRowCells(r, {"302", "1", "", "", "", "", "", "100", "Матер."});
                g.setRowCells(r + 1, {"401", QString::number(1 + p % 2), "", "", "", "", "", "100", ""});
                for (int l = 0; l < 5; ++l) {
                    q.addBindValue(r);
                    q.addBindValue(l % 2 ? "125" : "126");
                    q.exec();
                }
            } else {
                g.setRowCells(r, {"501", "", "", "", "", "", "", "", ""});
                g.setRowCells(r + 1, {"702", "", "", "", "", "", "", QString::number(10 + p), ""});
            }
        }
        QSqlQuery(wdb).exec("COMMIT");
        QElapsedTimer t;
        if (qEnvironmentVariableIsSet("DOCSAVE_CHECK")) {
            t.start();
            save.CheckDoc(nullptr);
            out << "  check " << t.nsecsElapsed() / 1e6 << " ms\n";
        }
        t.start();
        const bool ok = save.BtnSaveDocClick();
        ms = t.nsecsElapsed() / 1e6;
        if (!ok)
            ms = -1;
    }
    local::Close(conn);
    return ms;
}

void Report(const QString &label, db::Database &d, int runs, int firstNumber)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i)
        times << SaveOnce(d, firstNumber + i);
    if (times.contains(-1)) {
        out << label << ": a save failed\n";
        return;
    }
    std::sort(times.begin(), times.end());
    out << label << ": median " << QString::number(times[times.size() / 2], 'f', 1) << " ms, best "
        << QString::number(times.first(), 'f', 1) << " ms, worst "
        << QString::number(times.last(), 'f', 1) << " ms over " << runs << " saves\n";
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? QString(argv[1]).toInt() : 5;
    test::SetEntrySession();
    QString path;
    QTemporaryDir keep;
    {
        test::FbDatabase fb;
        QString error;
        if (!fb.ok() || !fb.loadSmallChart(&error)) {
            out << "database: " << fb.error() << error << "\n";
            return 1;
        }
        Report("embedded", fb.db(), runs, 1);
        if (!fb.problems(2024).isEmpty())
            out << "embedded: the ledger check found problems\n";
        fb.close();
        path = keep.filePath("MIRTUZA.FDB");
        QFile::copy(fb.path(), path);
    }
    if (!QFileInfo::exists(test::FbServer::kBinary)) {
        out << "server: no Firebird server installed\n";
        return 0;
    }
    test::FbServer srv;
    QString error;
    if (!srv.Start("bench-pw", &error)) {
        out << "server: " << error << "\n";
        return 1;
    }
    db::Database d;
    if (!d.open(srv.Host() + ":" + path, "bench-pw")) {
        out << "server: " << d.lastError() << "\n";
        return 1;
    }
    Report("loopback server", d, runs, 1000);
    d.close();
    return 0;
}
