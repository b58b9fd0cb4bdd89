// One workplace saving documents through the entry form's own save, for the tests and the
// benchmark of several workplaces on one company. Each document has two postings on the
// accounts of the small chart, a stock line on 302, and every second one lists its postings
// in the other order, so that two workplaces meet the same balance rows from both ends.
// Before each save the form's lookups run, then the user pauses for `pause` milliseconds.
// Prints "ready" once the form is open and starts when a line arrives on standard input (so
// that several workplaces start together), then one line per document: "saved <number>" or
// "refused <number>: <messages>" ("saved" with the milliseconds it took), and "done" at the end.
// A negative pause saves one document per line that arrives, and a refused document stays as
// it was typed for the next line's save (a user trying again).
//   mirt_save_loop <database> <password> <workplace> <count> [pause]
//   mirt_save_loop --create <file>     a company with the small chart, for runs by hand
#include "DBUnit.h"
#include "DDS.h"
#include "Database.h"
#include "DocSave.h"
#include "EntrySession.h"
#include "FbFixture.h"
#include "LocalDb.h"
#include "MainDat.h"
#include "Prompt.h"
#include "SysPar.h"
#include "WorkDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

using namespace mirt;
using namespace mirt::entry;

namespace {

// Keeps what the save says; answers No.
class Collector : public Prompter
{
public:
    QStringList texts;
    void message(PromptIcon, const QString &, const QString &text) override { texts << text; }
    bool ask(PromptIcon, const QString &, const QString &text, bool) override
    {
        texts << text;
        return false;
    }
};

bool Fill(TEntryDoc &doc, const QSqlDatabase &wdb, int number, bool reversed)
{
    WorkHeader &h = doc.header;
    h.month = MonthName(3);
    doc.DocMonth = 3;
    h.tip = QStringLiteral("ПКО");
    h.numb = QString::number(number);
    h.docDate = h.accDate = QStringLiteral("15.03.2024");
    h.arc = QStringLiteral("1");
    h.arcN = QString::number(number);
    h.opis = QStringLiteral("Доставка");
    doc.ESmetDelAll();
    PostingGrid &g = doc.grid();
    const int stock = reversed ? 3 : 1, cash = reversed ? 1 : 3;
    const QString contractor = QString::number(1 + number % 2);
    g.setRowCells(stock, {"302", "1", "", "", "", "", "", "100", "Матер."});
    g.setRowCells(stock + 1, {"401", contractor, "", "", "", "", "", "100", ""});
    g.setRowCells(cash, {"702", "", "", "", "", "", "", "", ""});
    g.setRowCells(cash + 1, {"501", "", "", "", "", "", "", QString::number(10 + number % 7), ""});
    QSqlQuery q(wdb);
    if (!q.exec("DELETE FROM " + doc.work().tables().mat))
        return false;
    q.prepare("INSERT INTO " + doc.work().tables().mat +
              " (AnalKey, Mat, MatName, Quant, LevaSt, Discount, DDS, Akciz) "
              "VALUES (?, '125', 'Брашно', 2, 100, 0, 0, 0)");
    q.addBindValue(stock);
    return q.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    test::prepareFirebird();
    if (argc == 3 && QByteArray(argv[1]) == "--create") {
        test::FbDatabase fb;
        QString error;
        if (!fb.ok() || !fb.loadSmallChart(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(fb.error() + error));
            return 2;
        }
        fb.close();
        return QFile::copy(fb.path(), QString::fromLocal8Bit(argv[2])) ? 0 : 2;
    }
    if (argc < 5)
        return 2;
    test::SetEntrySession();
    const QString target = QString::fromLocal8Bit(argv[1]);
    const int workplace = QByteArray(argv[3]).toInt();
    const int count = QByteArray(argv[4]).toInt();
    const int pause = argc > 5 ? QByteArray(argv[5]).toInt() : 0;
    Collector said;
    SetPrompter(&said);
    db::Database d;
    if (!d.open(target, QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "%s\n", qPrintable(d.lastError()));
        return 2;
    }
    QTemporaryDir work;
    QString error;
    if (!seed::SeedWorkDatabase(work.path(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    WorkDir = work.path();
    {
        QSqlDatabase wdb = local::Open(QDir(work.path()).filePath(local::kWorkFile), "loop", false);
        TEntryDoc doc(d, wdb);
        if (!doc.FormActivate(QDate(2024, 3, 10)))
            return 2;
        TDBProc proc(d, false);
        TDDSData dds(d);
        TDocSave save(doc, proc, dds);
        std::printf("ready\n");
        std::fflush(stdout);
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            return 2;
        bool filled = false;
        for (int i = 1; i <= count;) {
            const int number = workplace * 10000 + i;
            if (pause < 0 && !std::fgets(line, sizeof line, stdin))
                return 2;
            if (!filled && !Fill(doc, wdb, number, i % 2 == 0))
                return 2;
            filled = true;
            // The form's lookups, then the user looks at the screen before saving.
            doc.db().Smet(QStringLiteral("302"));
            doc.db().Smet(QStringLiteral("401"));
            if (pause > 0)
                QThread::msleep(ulong(pause));
            said.texts.clear();
            QElapsedTimer t;
            t.start();
            const bool saved = save.BtnSaveDocClick();
            if (saved)
                std::printf("saved %d in %lld ms\n", number, t.elapsed());
            else
                std::printf("refused %d: %s\n", number,
                            qPrintable(said.texts.join(QStringLiteral(" | ")).replace('\r', ' ')));
            std::fflush(stdout);
            if (saved || pause >= 0) {
                ++i;
                filled = false;
            }
        }
    }
    std::printf("done\n");
    std::fflush(stdout);
    local::Close("loop");
    return 0;
}
