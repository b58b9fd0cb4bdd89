// The main book: for a range of months of the working year and an account prefix, a chosen set
// of accounts or every account not beginning with "9", each leaf account with its opening
// balance, its turnovers by corresponding account, its total turnovers and its closing
// balance, and the turnovers of the period; written into SPRGLAV in that order.
#pragma once

#include "AnalFrame.h"
#include "SprAnDate.h"

namespace mirt::accounts {

struct GlavRow
{
    int tipZap = 0;
    QString smetka; // the row's text
    Cents dt = 0, kt = 0;
    QString chkSmet; // the account the row belongs to; empty for the period's total
};

struct SprGlavParams
{
    int startMes = 1, endMes = 1;
    QString smetka;        // a prefix, "избор" or empty
    QStringList chosen;    // the accounts checked in the chooser (with "избор")
    bool maxFilter = true; // only accounts with turnovers
    int workYear = 0;
    int decimals = 2;
};

// Drops every block of an account whose rows are all zero, and with maxFilter every account
// without correspondent rows; the period's total stays.
void FilteredSpravka(QList<GlavRow> &rows, bool maxFilter);

// "за месец март 2024 год." or "за периода от месец януари до месец март 2024 год."
QString GlavPeriodText(int from, int to, int year);

bool CreateSprGlav(const QSqlDatabase &work, QString *error);

class TSprGlavDat
{
public:
    TSprGlavDat(db::Database &db, const QSqlDatabase &work);

    SprGlavParams params;
    bool NeedRequery = true;

    RunResult Process(const Progress &progress = {});
    const QList<GlavRow> &Rows() const { return mRows; }
    const QSqlDatabase &Work() const { return mWork; }
    db::Database &Db() { return mDb; }
    int Reads() const { return mReads; }

private:
    bool Read(QString *error, const Progress &progress = {});

    db::Database &mDb;
    QSqlDatabase mWork;
    struct Smet
    {
        QString code, name;
        int status = 0, subs = 0;
    };
    QList<Smet> mSmet;
    QHash<QString, QString> mNames; // the whole chart, for the correspondents
    QHash<QString, double> mSal;
    struct Ref
    {
        QString corr;
        double oborot = 0;
    };
    QHash<QString, QList<Ref>> mKtRef, mDtRef; // by the listed account
    QList<GlavRow> mRows;
    int mReads = 0;
};

} // namespace mirt::accounts
