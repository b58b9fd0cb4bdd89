// The analytical sheet of one account over a range of months of the working year, and its twin
// for any two dates: the monthly analytic balances (and for a period that is not whole months
// the postings of the start month before the start date and of the period) summed into
// MAINANAL by the chosen levels, balanced by the account kind, with subtotal rows of the leading
// levels and the two total rows.
#pragma once

#include <functional>

#include "SprAnDate.h"

namespace mirt::accounts {

struct SprAnalParams
{
    bool byDates = false; // the date-period sheet
    int startMes = 1, endMes = 1;
    QString startText, endText; // "DD.MM.YYYY" (byDates)
    QString smetka;
    OptGrid grid;
    bool byCode = false;
    bool saldaOnly = false;
    bool kontByCode = false;
    int sumLevel = 0; // deepest level with subtotal rows (0: none)
    int workYear = 0;
    int decimals = 2;
};

// Subtotal rows of the levels 1..min(k - 1, sumLevel) for groups of at least two rows, the
// deepest first; "яяя" after the group's level.
// level(r) is told before the subtotals of level r are built.
void MakeSubTotals(QList<SheetRow> &rows, int shown, int sumLevel, bool saldaOnly,
                   const std::function<void(int r)> &level = {});

// "ЗА МЕСЕЦ МАРТ 2024 ГОД." or "ОТ МЕСЕЦ ЯНУАРИ ДО МЕСЕЦ МАРТ 2024 ГОД."
QString MonthPeriodText(int from, int to, int year);

// MAINANAL: created when missing; dropped when the sheet closes.
bool CreateMainAnal(const QSqlDatabase &work, QString *error);
void DropMainAnal(const QSqlDatabase &work);

class TSprAnalDat
{
public:
    TSprAnalDat(db::Database &db, const QSqlDatabase &work, const QString &workDir);

    SprAnalParams params;
    bool NeedRequery = true;

    RunResult Process(const Progress &progress = {});

    const SmetStru &Stru() const { return mStru; }
    const ShownLevels &Shown() const { return mShown; }
    const QList<SheetRow> &Sheet() const { return mSheet.Rows(); }
    // The balance row of the last run (the layout's summary).
    SheetRow Saldo() const;
    int MesFrom() const { return mMesFrom; }
    int MesTo() const { return mMesTo; }
    bool WholeMonths() const { return mWhole; }
    db::Database &Db() { return mDb; }
    const QSqlDatabase &Work() const { return mWork; }
    int Reads() const { return mReads; }

private:
    bool Read(Pass pass, const Progress &progress, QString *error);

    db::Database &mDb;
    QSqlDatabase mWork;
    QString mWorkDir;
    SmetStru mStru;
    ShownLevels mShown;
    ElementNames mNames;
    QList<PostRow> mMonthly, mDt, mKt;
    QString mReadKey;
    SheetRows mSheet;
    int mMesFrom = 1, mMesTo = 1;
    QDate mFrom, mTo;
    bool mWhole = true;
    int mReads = 0;
};

} // namespace mirt::accounts
