// The turnover sheets of the synthetic accounts: by documents for a period of accounting
// dates (SPROBOR with the documents of each account in SPROBDOC), and by month range with
// summary rows of the accounts with sub-accounts or groups by the leading characters of the
// code (MAINOBOR); "ОБЩО" carries the totals.
#pragma once

#include "SprAnDate.h"

namespace mirt::accounts {

struct OborRow
{
    QString smetka, name;
    Cents dtNac = 0, ktNac = 0, dtOb = 0, ktOb = 0, dtKr = 0, ktKr = 0;
    // The row shown by the sheet by documents: it has turnover.
    bool HasTurnover() const { return dtOb != 0 || ktOb != 0; }
    bool AllZero() const
    {
        return dtNac == 0 && ktNac == 0 && dtOb == 0 && ktOb == 0 && dtKr == 0 && ktKr == 0;
    }
};

// The account condition of the turnover sheets on one column, its values appended: one bound
// value per chosen account ("избор"), a prefix ("Шаблон"), an exact account, or no account of
// class 9. Shared with the main book, whose typed account is always a prefix.
QString AccountCondition(const QString &col, const QString &smetka, const QStringList &chosen,
                         bool prefix, QVariantList *values);

// Places the net opening by the account kind and computes the closing balance.
void CloseRow(OborRow &r, int status);

// SPROBOR and SPROBDOC; MAINOBOR (the same definition as SPROBOR) for the month range.
bool CreateSprObDoc(const QSqlDatabase &work, QString *error);
bool CreateSprObor(const QSqlDatabase &work, QString *error);
void DropMainObor(const QSqlDatabase &work);
bool StoreObor(const QSqlDatabase &work, const QString &table, const QList<OborRow> &rows,
               int decimals, QString *error);
// The shown rows of a table in index order (SPROBOR: rows with turnover; MAINOBOR: rows not
// all zero).
QString OborSql(const QString &table);
// The documents of one account (one bound value), ordered by the fields given (1..11 of
// AccDate, DocType, DocName, DocNumb, DocDate, DocArc, DocArcN, DtSmet, KtSmet, DtSuma, KtSuma).
QString ObDocsSql(const QList<int> &order);

struct SprObDateParams
{
    QString startText, endText;
    QString smetka;
    QStringList chosen;
    bool maskChk = false;
    bool smetFldsIn = false;
    int workYear = 0;
    int decimals = 2;
};

// Per account of one side (CONT_DTSMET or CONT_KTSMET) the sum of CONT_SUMA of the documents
// accounted from `from` up to `to` (included or not), under the account condition.
bool PostingSums(db::Database &db, const char *col, const QDate &from, const QDate &to,
                 bool toIncluded, const QString &smetka, const QStringList &chosen, bool prefix,
                 QHash<QString, double> *out, QString *error);

class TSprObDateDat
{
public:
    TSprObDateDat(db::Database &db, const QSqlDatabase &work);
    SprObDateParams params;
    bool NeedRequery = true;
    RunResult Process(const Progress &progress = {});
    const QList<OborRow> &Rows() const { return mRows; }
    const DocLens &Lens() const { return mLens; }
    db::Database &Db() { return mDb; }
    const QSqlDatabase &Work() const { return mWork; }
    int Reads() const { return mReads; }

private:
    bool Read(QString *error, const Progress &progress = {});
    // The document lines into SPROBDOC as the postings are read (never the period's postings
    // held at once).
    bool StoreDocs(const QSqlDatabase &work, const Progress &progress, QString *error);
    db::Database &mDb;
    QSqlDatabase mWork;
    struct Smet
    {
        QString code, name;
        int status = 0;
    };
    QList<Smet> mSmet;
    QHash<QString, double> mSal, mDtBefore, mKtBefore, mDtIn, mKtIn;
    // SPROBDOC holds the lines of the last read, with the correspondents or without.
    bool mDocsStored = false, mDocsFlds = false;
    QDate mFrom, mTo;
    DocLens mLens;
    QList<OborRow> mRows;
    int mReads = 0;
};

struct SprOborParams
{
    bool byDates = false; // the consolidated sheet for two accounting dates
    int startMes = 1, endMes = 1;
    QString startText, endText; // "DD.MM.YYYY" (byDates)
    QString smetka;
    QStringList chosen;
    bool maskChk = false;
    bool group = false;
    int brZnak = 3;
    int workYear = 0;
    int decimals = 2;
};

class TSprOborDat
{
public:
    TSprOborDat(db::Database &db, const QSqlDatabase &work);
    SprOborParams params;
    bool NeedRequery = true;
    RunResult Process(const Progress &progress = {});
    const QList<OborRow> &Rows() const { return mRows; }
    db::Database &Db() { return mDb; }
    const QSqlDatabase &Work() const { return mWork; }
    int Reads() const { return mReads; }

private:
    bool Read(const Progress &progress, QString *error);
    QString GroupName(const QString &g, const QString &own);
    db::Database &mDb;
    QSqlDatabase mWork;
    struct Smet
    {
        QString code, name;
        int status = 0, subs = 0;
    };
    QList<Smet> mSmet;
    QHash<QString, double> mSal;
    QHash<QString, std::pair<double, double>> mObor, mBefore; // debit and credit sums
    QHash<QString, QString> mGroupNames;
    QDate mFrom, mTo;
    QList<OborRow> mRows;
    int mReads = 0;
};

} // namespace mirt::accounts
