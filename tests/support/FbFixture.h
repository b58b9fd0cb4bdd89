// The shared database fixture: a fresh main database (created by the seeding library, exactly as
// MIRTDB makes it) in a temporary directory, opened through the embedded engine, with a small
// chart of accounts and a helper that posts documents through the stored procedures the way the
// save sequence does.
//
//   mirt::test::FbDatabase fb;                    // ASSERT_TRUE(fb.ok()) << fb.error()
//   fb.loadSmallChart();                          // accounts, registers (committed)
//   mirt::db::WriteGuard g(fb.db().IBTrans());
//   int key = mirt::test::postDocument(fb.db(), mirt::test::sampleDocument(), &err);
//   g.commit();
//   EXPECT_TRUE(fb.problems(2024).isEmpty());     // the ledger consistency check
//
// Creating a database costs about half a second: share one per test suite where tests do not
// interfere (SetUpTestSuite).
#pragma once

#include "Database.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// For gtest tests: the ledger check finds nothing, else its texts are the failure message.
#define MIRT_EXPECT_CONSISTENT(problems)                                                      \
    do {                                                                                      \
        const QStringList mirtProblems_ = (problems);                                         \
        EXPECT_TRUE(mirtProblems_.isEmpty()) << mirtProblems_.join('\n').toStdString();       \
    } while (0)

namespace mirt::test {

// A QCoreApplication for the process (Qt Sql plugins) and FIREBIRD_LOCK in a temporary
// directory, before the client library is used. Called by FbDatabase; harmless when repeated.
void prepareFirebird();

class FbDatabase
{
public:
    FbDatabase();
    ~FbDatabase();

    bool ok() const { return mOk; }
    QString error() const { return mError; }
    QString dir() const { return mDir->path(); }
    QString path() const { return mPath; }
    mirt::db::Database &db() { return *mDb; }

    void close();
    bool reopen();

    // The small chart: 302 (stock, object level), 401 (contractors), 501, 503 (currency), 702,
    // 4531, 4532; objects 1, 2; contractors 1, 2; currencies EURO, USD; materials 1125, 1126;
    // the special accounts. Committed.
    bool loadSmallChart(QString *error = nullptr);

    // mirt::db::ledgerProblems of the year.
    QStringList problems(int year, bool openingsFromPostings = true);

private:
    std::unique_ptr<QTemporaryDir> mDir;
    QString mPath;
    std::unique_ptr<mirt::db::Database> mDb;
    bool mOk = false;
    QString mError;
};

// A currency line (code = VAL_CODE) or stock line (code = MAT_KEY) of one posting side.
struct QtyLine
{
    bool currency = false;
    QString code;
    double quant = 0;
    double value = 0;
    double rate = 0;
};

struct Side
{
    QString smet;
    QStringList anal; // codes of levels 1..6
    QList<QtyLine> lines;
};

struct Posting
{
    Side dt, kt;
    double suma = 0;
};

struct DocSpec
{
    int year = 2024;
    int month = 3;
    int docStatus = 0;
    int docKey = 0; // DOCKEY of UPDATE_DOC
    QString type = QStringLiteral("ФАКТУРА");
    QString numb = QStringLiteral("0000000001");
    QDate date = QDate(2024, 3, 15);
    QDate accDate; // the accounting date; none: the document date
    QString arc = QStringLiteral("1");
    QString arcn = QStringLiteral("1");
    QString text = QStringLiteral("Доставка");
    QList<Posting> postings;
};

// Debit 302 (object 1) / credit 401 (contractor 1) 100.00 with 10 units of material 1125, and
// debit 503 / credit 501 195.58 with 100 EURO.
DocSpec sampleDocument();

// Writes the document through UPDATE_DOC, NEWLINK, UPDATE_CONT, UPDATE_VDOC, UPDATE_MDOC in the
// open transaction (no commit). DOC_SUMA = the sum of the postings. Returns DOC_KEY, 0 on failure.
int postDocument(mirt::db::Database &db, const DocSpec &doc, QString *error);

// DELETE_DOC in the open transaction.
bool deleteDocument(mirt::db::Database &db, int docKey, bool eraseDoc, bool eraseDds,
                    QString *error);

// The write transactions the connection still has open in the engine (-1 on failure).
int openWriteTransactions(mirt::db::Database &db);

// The rows of a table as text lines (ordered by all columns), to compare whole tables.
QStringList tableRows(mirt::db::Database &db, const QString &table);
// The rows of a query as "a|b|c" lines in the query's order (read in the open transaction, or
// one started for it); a failure is the one line "error: " + its text.
QStringList queryRows(mirt::db::Database &db, const QString &sql, const QVariantList &values = {});

} // namespace mirt::test
