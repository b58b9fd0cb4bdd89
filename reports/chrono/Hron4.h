// Statement 4, analytic correspondences by dates: the postings the selector admits, grouped
// by debit account, credit account and document date (or over the whole period), each group
// with the grouped analytic, currency or stock rows of its debit and of its credit side
// (HR6SMET, HR4DTAN, HR4KTAN).
#pragma once

#include "Hron2.h"

#include <QSqlQuery>

#include <functional>

namespace mirt::local {
class BulkInsert;
}

namespace mirt::chrono {

struct Hron4Posting
{
    QString dt, kt;
    QDate date;
    double suma = 0;
    int key = 0;
    int docKey = 0; // read when the query has a sixth column
};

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
bool LoadHron4Postings(db::Database &db, const SqlText &q, QList<Hron4Posting> *rows,
                       QString *error);

// A group's header row: its key, the posting's accounts with their names, and `date`.
Hron4Header NewHron4Header(THron2Dat &dat, int key, const Hron4Posting &p, const QDate &date);
// The fill: groups, the detail rows of each posting under the selector's analytic conditions,
// their grouping and the groups' values.
bool FillHron4(db::Database &db, THron2Dat &dat, const QString &workDir, const HronState &st,
               const QList<Hron4Posting> &postings, bool byDates, Hron4Result *out, QString *error,
               const Progress &progress = {});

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

// Names of currencies and materials, each read once.
class Hron4Names
{
public:
    explicit Hron4Names(db::Database &db) : mDb(db) {}
    QString Val(const QString &code);
    std::pair<QString, QString> Mat(const QString &key); // name, unit of measure

private:
    db::Database &mDb;
    QHash<QString, QString> mVal;
    QHash<QString, std::pair<QString, QString>> mMat;
};

// The kind of an account as the detail rows part it: 0 none, 1 currency, 2 stock.
int Hron4Kind(THron2Dat &dat, const QString &smet);

// The units the side rows are grouped by (CONT_KEY for a posting; CONT_DOCKEY, CONT_DTSMET,
// CONT_KTSMET for a document's pair of accounts): CONT columns, read as the first columns of
// every row.
struct Hron4Units
{
    QStringList columns;
};
using Hron4SideRow = std::function<void(const QSqlQuery &q, Hron4Detail &&d)>;
// The grouped rows of one side of every unit of the postings `fromWhere` selects, whose side
// account is of `kind`, under the selector's analytic conditions: one query, whatever the
// number of units. `row` gets each (smetKey unset) with the query on it for the unit columns.
bool ScanHron4Side(db::Database &db, THron2Dat &dat, Hron4Names &names,
                   const Hron4AnalCond &cond, const SqlText &fromWhere, const Hron4Units &units,
                   bool debit, int kind, const Hron4SideRow &row, QString *error);

// Both sides' rows of the postings `fromWhere` selects whose side account has no quantities,
// when the selector names no stock or currency item: each posting's own analytics and amount
// under the analytic conditions, from one read of the postings (`joined`: the query joins
// stock or currency lines, which repeat a posting).
using Hron4PlainRow = std::function<void(int contKey, bool debit, Hron4Detail &&d)>;
bool ScanHron4Plain(db::Database &db, THron2Dat &dat, const Hron4AnalCond &cond,
                    const SqlText &fromWhere, bool joined, const Hron4PlainRow &row,
                    QString *error);

// The insert into HR4DTAN (side "DtSmet") or HR4KTAN ("KtSmet"), and the rows through it,
// keyed 1.. in their order.
QString Hron4DetailInsert(const QString &table, const QString &side);
bool InsertHron4Details(local::BulkInsert &ins, const QList<Hron4Detail> &rows, QString *error);

bool CreateHron4Tables(const QSqlDatabase &work, QString *failed, QString *error);
bool StoreHron4(const QSqlDatabase &work, const Hron4Result &r, QString *error);

} // namespace mirt::chrono
