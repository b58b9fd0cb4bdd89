// Statement 4, analytic correspondences by dates: the postings the selector admits, grouped
// by debit account, credit account and document date (or over the whole period), each group
// with the grouped analytic, currency or stock rows of its debit and of its credit side
// (HR6SMET, HR4DTAN, HR4KTAN).
#pragma once

#include "Hron2.h"
#include "HronWork.h"
#include "ItemNames.h"

#include <QSqlQuery>

#include <functional>
#include <memory>
#include <variant>

namespace mirt::local {
class BulkInsert;
}

namespace mirt::chrono {

struct Hron4Header
{
    int key = 0; // Hr4Key: in the order the groups are first met
    QString dt, dtName, kt, ktName;
    QDate refDate;
    double suma = 0;
};

struct Hron4Detail
{
    int smetKey = 0;
    QString smet;
    std::array<QString, 6> anal;
    QString matName, me;
    double quant = 0;
    QString valCode;
    double valS = 0, docS = 0, dostS = 0, otsS = 0, dds = 0, akciz = 0;
};

// The document of a statement 6 header.
struct Hron6Doc
{
    int smet = 0; // Hr4Key of the header
    QString tip, name, nomer;
    QDate data;
    QString arc, arcNumb, opis;
    double docS = 0, dds = 0;
};

struct Hron4Result
{
    QList<Hron4Header> headers; // by debit account, credit account and date
    QList<Hron4Detail> dt, kt;  // grouped, by header key and the side's values
};

// The date of every group when the statement does not part by dates.
inline QDate Hron4NoDate()
{
    return QDate(2000, 1, 1);
}

bool ComposeHron4(const HronState &st, TCondBuilder &cond, SqlText *out, QString *error);
// The postings query of statements 4 and 6: each posting once, its accounts, date and amount
// with the select line `keys` after them, joined to the currency and stock lines the
// selector's accounts need, in the order line `order`.
bool ComposeHron4Postings(const HronState &st, TCondBuilder &cond, const QString &keys,
                          const QString &order, SqlText *out, QString *error);

// The fill: reads the postings the selector admits, groups them (by dates or over the whole
// period), reads the detail rows of each group under the selector's analytic conditions, and
// writes each group to HR6SMET, HR4DTAN and HR4KTAN as soon as it ends. A fixed number of
// queries, and only the group being built held, whatever the number of postings. progress
// (rows read, 0) while reading, (groups, groups) at the end.
bool RunHron4(db::Database &db, THron2Dat &dat, const QString &workDir, const HronState &st,
              bool byDates, const QSqlDatabase &work, QString *error,
              const Progress &progress = {});
// The work tables read back: headers in the tables' order (accounts, date), the sides' rows by
// header and key.
bool ReadHron4(const QSqlDatabase &work, Hron4Result *out, QString *error);

// The selector's analytic and stock or currency conditions for the detail rows, without the
// accounts themselves.
struct Hron4AnalCond
{
    QString text;
    QVariantList values;
    bool namesMat = false, namesVal = false;
};
bool MakeHron4AnalCond(const HronState &st, const QString &workDir, Hron4AnalCond *out,
                       QString *error);
// The FROM and WHERE of the postings query of statements 4 and 6.
bool ComposeHron4FromWhere(const HronState &st, TCondBuilder &cond, SqlText *out,
                           QString *error);

// The kind of an account as the detail rows part it: 0 none, 1 currency, 2 stock.
int Hron4Kind(THron2Dat &dat, const QString &smet);

// Texts in the order the database sorts them (Windows-1251 bytes, trailing blanks ignored).
int CompareAsServer(const QString &a, const QString &b);

// An item's name by the last code asked of one analytic level (neighbouring rows mostly
// share their codes), else through the statement's cache.
struct Hron4NameMemo
{
    int nom = -1;
    QString code, name;
    const QString &Get(db::AnalItemNames &names, int n, const QString &c)
    {
        if (n != nom || c != code) {
            nom = n;
            code = c;
            name = names.Item(n, c);
        }
        return name;
    }
};

// The key of a group in the postings' order: accounts, date and (statement 6) document.
struct Hron4GroupKey
{
    QString dt, kt;
    QDate date;
    int doc = 0;
};

// The detail rows of the groups, read in the groups' own order and handed over group by group:
// one query per side and account kind, opened when a group first needs it (the rows of the
// groups before it are passed over), and, for the sides of accounts without quantities when
// the selector names no stock or currency item, one read of the postings with their analytics.
// The units the rows are summed by are the postings (statement 4) or a document's pair of
// accounts (statement 6, whatever the date of its postings).
class THron4Sides
{
public:
    THron4Sides(db::Database &db, THron2Dat &dat, db::AnalItemNames &names,
                const Hron4AnalCond &cond, const SqlText &fromWhere, bool joined, bool six,
                bool byDates, int levels);
    ~THron4Sides();
    THron4Sides(const THron4Sides &) = delete;
    THron4Sides &operator=(const THron4Sides &) = delete;

    int Compare(const Hron4GroupKey &a, const Hron4GroupKey &b) const;
    using Row = std::function<void(Hron4Detail &&d)>;
    // The rows of side `debit` of group `key`, whose account is of `kind`, each as the unit's own
    // grouped query gives them.
    bool Pull(const Hron4GroupKey &key, bool debit, int kind, const Row &row, QString *error);
    using PlainRow = std::function<void(bool debit, const QString &smet,
                                        const std::array<QString, 6> &codes, double suma)>;
    // The postings of group `key`, for each of its sides whose account has no quantities.
    bool PullPlain(const Hron4GroupKey &key, const PlainRow &row, QString *error);

private:
    struct Source;
    // The side query `sql` over the postings query's values and the conditions', on its first
    // row.
    bool Open(std::unique_ptr<Source> &src, const QString &sql, QString *error);
    bool Seek(Source &s, const Hron4GroupKey &key, const std::function<void()> &at,
              QString *error);
    db::Database &mDb;
    THron2Dat &mDat;
    db::AnalItemNames &mNames;
    const Hron4AnalCond &mCond;
    const SqlText &mFromWhere;
    bool mJoined, mSix, mByDates;
    int mLevels; // the analytic codes read of each side
    std::unique_ptr<Source> mSrc[7]; // side * 3 + kind; 6: the plain read
    Hron4NameMemo mMemo[2][6];
};

// The writes of statements 4 and 6 into their work tables, in one transaction: the tables
// emptied, then header rows, the sides' rows (keyed 1.. per side in their order) and the
// documents as they come, written by a thread of their own while the caller reads on (the
// work connection is the writer's until Commit); nothing kept on a failure, which shows at the
// next write or at Commit.
class THron4Writer
{
public:
    // six: statement 6's HR4SMET and HR6DTDOC, else statement 4's HR6SMET.
    THron4Writer(const QSqlDatabase &work, bool six);
    ~THron4Writer();
    THron4Writer(const THron4Writer &) = delete;
    THron4Writer &operator=(const THron4Writer &) = delete;

    bool Begin(QString *error);
    bool Header(const Hron4Header &h);
    bool Detail(bool debit, const Hron4Detail &d);
    bool Doc(const Hron6Doc &d);
    bool Commit(QString *error);
    QString lastError() const { return mError; }

private:
    // A line of one of the tables, with its key.
    struct Line
    {
        std::variant<Hron4Header, Hron4Detail, Hron6Doc> row;
        bool debit = false;
        int key = 0;
    };
    bool Add(Line line);
    bool Write(const Line &line, QString *error);
    bool Failed(const QString &e);
    QSqlDatabase mDb;
    bool mSix, mOpen = false;
    std::unique_ptr<local::BulkInsert> mHead, mSide[2], mDoc;
    std::unique_ptr<TLineWriter<Line>> mLines;
    int mKeys[3] = {};
    QString mError;
};

// The most analytic levels any account has (-1 on a failure): the postings' codes beyond them
// are never shown, and only so many are read; the analytic columns of both sides up to them.
int Hron4Levels(db::Database &db, QString *error);
QString Hron4AnalColumns(int levels);
// The fill of statements 4 and 6: the postings read once in the groups' order, a group begun
// at every change of its accounts, date (`byDates`) and document (`six`) and ended at the next,
// its side rows handed over from the postings themselves (`plain`: an account without
// quantities, its posting's analytic codes) or from the side queries (`row`); `end` writes it.
struct Hron4FillSteps
{
    bool six = false, byDates = true;
    // Read after CONT_SUMA,CONT_KEY,CONT_DOCKEY (columns 3 to 5), from column 6: ",A,B".
    QString columns;
    std::function<bool(QString *error)> prepare;                   // before the postings
    std::function<void(Hron4Header &h, const QSqlQuery &q)> begin; // on a group's first row
    THron4Sides::PlainRow plain;
    std::function<void(bool debit, Hron4Detail &&d)> row;
    std::function<bool(Hron4Header &h, THron4Writer &w, QString *error)> end;
};
bool RunHron4Fill(db::Database &db, THron2Dat &dat, db::AnalItemNames &names,
                  const QString &workDir, const HronState &st, const QSqlDatabase &work,
                  const Hron4FillSteps &steps, QString *error, const Progress &progress);

// Whether the postings query of the fill carries the plain sides (no stock or currency lines
// joined, no analytic conditions): then it reads every posting of every group once.
bool Hron4ReadsPlainWithPostings(const HronState &st, const Hron4AnalCond &cond);
// A whole result into the tables (statement 6's with `docs`), and back.
bool StoreHron4Result(const QSqlDatabase &work, const Hron4Result &r, const QList<Hron6Doc> *docs,
                      QString *error);
bool ReadHron4Result(const QSqlDatabase &work, bool six, Hron4Result *out,
                     QList<Hron6Doc> *docs, QString *error);

// The work tables of statement 4 (or 6) read back one header row at a time with its sides'
// rows and its documents, for the grids and the outputs.
class THron4Reader
{
public:
    THron4Reader(const QSqlDatabase &work, bool six);
    using Visit = std::function<void(const Hron4Header &h, const QList<Hron4Detail> &dt,
                                     const QList<Hron4Detail> &kt, const QList<Hron6Doc> &docs)>;
    // Every header row in the tables' order (statement 4: accounts and date; statement 6: the
    // key), or only the one keyed `key` when it is not 0.
    bool Each(int key, const Visit &visit, QString *error) const;
    // The number of header rows Each walks.
    int Count(int key) const;

private:
    QSqlDatabase mDb;
    bool mSix;
};

bool CreateHron4Tables(const QSqlDatabase &work, QString *failed, QString *error);
bool StoreHron4(const QSqlDatabase &work, const Hron4Result &r, QString *error);

} // namespace mirt::chrono
