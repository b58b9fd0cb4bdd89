// The turnover sheet by accounts and months: for a range of months of the working year, one row
// per account (or group of accounts) and month with the month's opening balance, turnovers and
// closing balance from OBOR, each account's rows closed by a row "ОБЩО" for the whole range
// when it has more than one month (MEMOBOR, in the order written).
#pragma once

#include "SprAnDate.h"

namespace mirt::accounts {

struct MonthRow
{
    QString smetka, mesec, name;
    Cents dtNac = 0, ktNac = 0, dtOb = 0, ktOb = 0, dtKr = 0, ktKr = 0;
    bool IsTotal() const { return smetka == QStringLiteral("ОБЩО"); }
    // The first row of a block carries the account's name.
    bool IsFirst() const { return !name.isEmpty(); }
};

// One row: the opening B and the closing B + D - K placed by the account kind.
MonthRow MonthSheetRow(int status, const QString &code, const QString &name, int month, Cents b,
                       Cents d, Cents k);

bool CreateMemObor(const QSqlDatabase &work, QString *error);
void DropMemObor(const QSqlDatabase &work);
// The rows of MEMOBOR in the order written: OborKey, Smetka, SmetName, Mesec, DtNac .. KtKr.
QString MemOborSql();

struct SprOborMParams
{
    int startMes = 1, endMes = 1;
    QString smetka;
    QStringList chosen;
    bool maskChk = false;
    bool group = false;
    int brZnak = 3;
    int workYear = 0;
    int decimals = 2;
};

// What a row of the sheet leads to: its block's account and the months of the row (the whole
// range for a block's total row).
struct MonthTarget
{
    QString smetka;
    int from = 0, to = 0;
};

class TSprOborMDat
{
public:
    TSprOborMDat(db::Database &db, const QSqlDatabase &work);
    SprOborMParams params;
    // Set by every change of the parameters; a run without a change does nothing.
    bool NeedRequery = true;
    RunResult Process(const Progress &progress = {});
    const QList<MonthRow> &Rows() const { return mRows; }
    // False for a row outside the sheet.
    bool Target(int row, MonthTarget *out) const;
    db::Database &Db() { return mDb; }
    const QSqlDatabase &Work() const { return mWork; }

private:
    struct Balance
    {
        QString key, name;
        int status = 0, month = 0;
        Cents saldo = 0, dt = 0, kt = 0;
    };
    bool Read(QList<Balance> *out, QString *error);
    void Fill(const QList<Balance> &balances, const Progress &progress);
    db::Database &mDb;
    QSqlDatabase mWork;
    QList<MonthRow> mRows;
};

} // namespace mirt::accounts
