// The journal of one account over a period of accounting dates: one line per document (or per
// document and pair of debited and credited accounts when the correspondents are included) with
// its debit and credit turnover on the account and the running balance after it, in SPRANALD;
// the opening balance from the start month's balance and the movements before the start date,
// the turnovers and the closing balance beside it. Accounts with currency or stock read their
// currency or stock lines instead of the postings.
#pragma once

#include "SprAnDate.h"

#include <QSqlQuery>

namespace mirt::accounts {

struct SmetJurParams
{
    QString startText, endText; // "DD.MM.YYYY"
    QString smetka;
    OptGrid grid;
    bool smetFldsIn = true; // the correspondent accounts
    int workYear = 0;
    int decimals = 2;
};

// The six sums of a run: the start month's balance split by sign, the movements of the month
// before the start date and the period's turnovers.
struct JurSums
{
    Cents dtNac = 0, ktNac = 0, dtPred = 0, ktPred = 0, dtOb = 0, ktOb = 0;
};

// The panel above the lines: each balance with its side ("Дт" or "Кт", empty for a zero
// opening) and its amount as the account kind shows it.
struct JurPanel
{
    Cents opening = 0, closing = 0; // debit positive
    QString nacLbl, krLbl;
    Cents nacSaldo = 0, krSaldo = 0;
    Cents dtOborot = 0, ktOborot = 0;
};
JurPanel MakeTotals(const JurSums &s, int status);

// An amount of whole units of 10^-decimals as the outputs print it (the library's
// RealToStr of 20 places, trimmed).
QString AmountText(Cents c, int decimals);
// "Дт 50.00", "Кт 100.00", or empty for zero: a running balance, debit positive.
QString RunningSaldo(Cents b, int decimals);
// The panel's balance as the outputs print it: the side, a blank and the amount, or "0.00".
QString BalanceText(const QString &side, Cents amount, int decimals);

// One journal line with the running balance after it.
struct JurLine : DocLine
{
    QString saldo;
};

// The journal's query over SPRANALD: DAnal1..7, then the twelve display fields AccDate, DocType,
// DocName, DocNumb, DocDate, DocArc, DocArcN, DtSmet, KtSmet, DtSuma, KtSuma, Saldo and the
// document's key, ordered by the fields given (1..12; the table's order when empty).
QString JurDocsSql(const QList<int> &order);
// Runs that query on the work database into `q`; false with `error` ("Грешка: " and the reason)
// when the journal's table cannot be read, so an unreadable table is never shown as empty.
bool JurDocs(const QSqlDatabase &work, const QList<int> &order, QSqlQuery *q, QString *error);

// The heading texts of the level selections that the outputs print (rows with a selection
// other than "НЕ"): the level's name, ": " and its pick list, or the typed code with the
// element's name (" ?" when the nomenclature has no such element).
QStringList AnalSources(db::Database &db, const SmetStru &s, const OptGrid &grid,
                        const PickLists &lists);

class TSmetJurDat
{
public:
    TSmetJurDat(db::Database &db, const QSqlDatabase &work, const QString &workDir);
    SmetJurParams params;
    // Set by a change of the account, the period or the order of the chooser: the run then
    // reads the ledger again; otherwise it uses the rows read last (the selection, the
    // correspondents and the split at the start date are applied anew).
    bool NeedRequery = true;
    RunResult Process(const Progress &progress = {});

    const SmetStru &Stru() const { return mStru; }
    const JurSums &Sums() const { return mSums; }
    const JurPanel &Panel() const { return mPanel; }
    // The lines as the last run wrote them (the table's order), with their running balances,
    // read back from the work table; empty when it cannot be read.
    QList<JurLine> Lines() const;
    const DocLens &Lens() const { return mLens; }
    const QSqlDatabase &Work() const { return mWork; }
    db::Database &Db() { return mDb; }
    int Reads() const { return mReads; }

private:
    bool Read(Pass pass, const Progress &progress, QString *error);
    void Build(const Progress &progress);
    bool Store(QString *error);

    db::Database &mDb;
    QSqlDatabase mWork;
    QString mWorkDir;
    SmetStru mStru;
    DocLens mLens;
    QDate mFrom, mTo;
    AccountRows mRead;
    double mOborSaldo = 0; // OBOR's opening of an account without analytic levels
    bool mBalFromObor = false;
    QString mReadKey;
    JurSums mSums;
    JurPanel mPanel;
    DocLineSums mLines;
    int mReads = 0;
};

} // namespace mirt::accounts
