// Several workplaces on one company: 1, 2, 4 and 8 processes saving documents at once through
// the entry form's save into the same accounts of one database on a private server on
// 127.0.0.1. Prints, side by side, the documents per second of all workplaces together, the
// refused saves and whether the ledger check is clean afterwards. The workplaces keep their
// work databases in memory (/dev/shm) when it exists: on one machine their flushes would
// otherwise queue at the one disk, which separate workplaces never share; the company's
// database stays on disk.
//   concurrent_save_bench [documents per workplace] [pause in ms before each save]
//                         [workplace counts, default 1,2,4,8]
#include "Database.h"
#include "FbFixture.h"
#include "FbServer.h"
#include "LedgerCheck.h"
#include "Workplaces.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

using namespace mirt;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int count = argc > 1 ? QString(argv[1]).toInt() : 50;
    const int pause = argc > 2 ? QString(argv[2]).toInt() : 0;
    QList<int> counts{1, 2, 4, 8};
    if (argc > 3) {
        counts.clear();
        for (const QString &c : QString(argv[3]).split(','))
            counts << c.toInt();
    }
    const QString loop = QStringLiteral(MIRT_SAVE_LOOP);
    if (!QFileInfo::exists(test::FbServer::kBinary)) {
        out << "no Firebird server installed\n";
        return 1;
    }
    QTemporaryDir keep;
    const QString company = keep.filePath("company.fdb");
    {
        test::FbDatabase fb;
        QString error;
        if (!fb.ok() || !fb.loadSmallChart(&error)) {
            out << "database: " << fb.error() << error << "\n";
            return 1;
        }
        fb.close();
        QFile::copy(fb.path(), company);
    }
    test::FbServer srv;
    QString error;
    if (!srv.Start("bench-pw", &error)) {
        out << "server: " << error << "\n";
        return 1;
    }
    out << "workplaces  documents  seconds  documents/s  refused  ledger  save ms: median  "
           "slowest\n";
    for (int n : counts) {
        static int run = 0;
        const QString path = keep.filePath(QStringLiteral("run%1.fdb").arg(++run));
        QFile::copy(company, path);
        const QString target = srv.Host() + ":" + path;
        const test::WorkplacesResult r = test::RunWorkplaces(
            loop, target, "bench-pw", n, count, pause,
            QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                 : QString());
        if (!r.error.isEmpty()) {
            out << n << ": " << r.error << "\n";
            return 1;
        }
        db::Database d;
        QString ledger = "?";
        if (d.open(target, "bench-pw"))
            ledger = db::ledgerProblems(d, 2024, true).isEmpty() ? "clean" : "PROBLEMS";
        d.close();
        QList<int> ms = r.saveMs;
        std::sort(ms.begin(), ms.end());
        out << QString("%1  %2  %3  %4  %5  %6  %7  %8\n")
                   .arg(n, 10)
                   .arg(r.saved + r.refused, 9)
                   .arg(r.seconds, 7, 'f', 2)
                   .arg(r.saved / r.seconds, 11, 'f', 1)
                   .arg(r.refused, 7)
                   .arg(ledger, 6)
                   .arg(ms.isEmpty() ? 0 : ms.at(ms.size() / 2), 15)
                   .arg(ms.isEmpty() ? 0 : ms.last(), 7);
        out.flush();
        if (!r.refusals.isEmpty())
            out << "    first refusal: " << r.refusals.first() << "\n";
    }
    return 0;
}
