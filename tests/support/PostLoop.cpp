// Posts documents into an existing database in a loop, one transaction and commit per document
// as the program does, printing the number of each committed document. Every third document
// replaces the one before it (DELETE_DOC keeping the header, then the rewrite), so a kill can
// also land in the middle of a reversal. Used by the crash test, which kills it at random.
//   mirt_post_loop <database> <count> <seed>
#include "FbFixture.h"

#include <QCoreApplication>

#include <cstdio>
#include <random>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    mirt::test::prepareFirebird();
    mirt::db::Database db;
    if (!db.open(QString::fromLocal8Bit(argv[1]), QString())) {
        std::fprintf(stderr, "%s\n", qPrintable(db.lastError()));
        return 2;
    }
    const int count = QByteArray(argv[2]).toInt();
    std::mt19937 rnd(QByteArray(argv[3]).toUInt());
    int lastKey = 0;
    mirt::test::DocSpec last;
    for (int i = 1; i <= count; ++i) {
        mirt::db::WriteGuard g(db.IBTrans());
        QString err;
        int key = 0;
        if (i % 3 == 0 && lastKey) {
            if (!mirt::test::deleteDocument(db, lastKey, false, true, &err))
                break;
            last.postings[0].suma += 1;
            last.postings[0].dt.lines[0].value += 1;
            key = mirt::test::postDocument(db, last, &err);
        } else {
            mirt::test::DocSpec d = mirt::test::sampleDocument();
            d.month = 1 + int(rnd() % 12);
            d.date = QDate(2024, d.month, 1 + int(rnd() % 28));
            d.numb = QString::number(i);
            d.postings[0].suma = 1 + int(rnd() % 100000) / 100.0;
            d.postings[0].dt.lines[0].value = d.postings[0].suma;
            d.postings[0].dt.lines[0].quant = 1 + int(rnd() % 50);
            d.postings[0].kt.anal = QStringList{QString::number(1 + i % 2)};
            key = mirt::test::postDocument(db, d, &err);
            last = d;
        }
        if (!key || !g.commit()) {
            std::fprintf(stderr, "%s\n", qPrintable(err + g.lastError()));
            return 1;
        }
        lastKey = key;
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
    return 0;
}
