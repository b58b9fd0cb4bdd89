// TSmetDM: the rules for changing an account's structure once data exist, and the
// restructuring of its analytic accounts (LINK rows) when the structure changes.
//
// Every write runs inside one write guard on the connection's transaction: a caller that holds
// its own guard (the chart editors, which then write the account's new definition) makes the
// restructuring and the new definition one unit: either all of it is committed, or nothing.
#pragma once

#include "Rights.h"

#include "SmetStru.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace mirt::db {
class Database;
}

namespace mirt::reg {

// One SMETDEF row.
struct SmetRow
{
    QString smetka, name;
    int status = 0, godEnd = 0, subSmets = 0;
    AccountStru stru;
    bool exists() const { return !name.isEmpty(); }
};

class TSmetDM
{
public:
    // totalDec: SysTotalDec; workYear: WorkYear; mayChange: CfgSmetPlan of the session.
    TSmetDM(mirt::db::Database &db, int totalDec, int workYear, bool mayChange);

    // The stored row of an account (an account that does not exist reads with an empty name).
    // False on a database error (then `error` holds the database's text).
    bool ReadSmet(const QString &smetka, SmetRow *row, QString *error = nullptr);

    // True when the account has data: a non-zero OBOR sum (rounded to SysTotalDec), or any
    // analytic account (LINK row), which postings, openings and quantity lines all create.
    bool DataPerSmet(const QString &smetka);

    // The decision before an editor writes the account (messages and questions through the
    // prompter); True = the new structure may be written (restructuring done, uncommitted when
    // the caller holds a guard).
    bool SmetStruOk(const QString &smetka, int newAnals, const Levels &newAnal, int newQuant);
    bool Restructure(const QString &smetka, int newAnals, const Levels &newAnal, int newQuant);
    bool ChangeTables(const QString &smetka, qint64 oldKey, qint64 newKey, const Codes &codes);

    // Working state of the last restructuring (lines of 7 fields of 20 characters; new keys).
    const QStringList &Lines() const { return mLines; }
    const QList<qint64> &NewKeys() const { return mNewKeys; }
    QString lastError() const { return mError; }

private:
    bool findLink(const QString &smetka, const Codes &codes, qint64 *key);

    mirt::db::Database &mDb;
    int mTotalDec;
    int mWorkYear;
    bool mMayChange;
    QStringList mLines;
    QList<qint64> mNewKeys;
    QString mError;
};

// The text shown when the session's person may not change the chart of accounts.

} // namespace mirt::reg
