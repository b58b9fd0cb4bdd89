// Statement 7, the cross statement of debit and credit turnovers: the postings of the period
// grouped by account pair, turned into one row per account with its turnovers and, under it,
// the pairs it takes part in (HR7SMET).
#pragma once

#include "Hron1.h"

#include <QList>
#include <QSqlDatabase>

namespace mirt::chrono {

struct Hron7Row
{
    QString smet, smetName, dtSmet, ktSmet;
    double dtSuma = 0, ktSuma = 0;
    bool IsAccount() const { return dtSmet.isEmpty() && ktSmet.isEmpty(); }
};

// "SELECT CONT_DTSMET, CONT_KTSMET, SUM(CONT_SUMA) ..." with the period and the filter block.
bool ComposeHron7(const HronState &st, TCondBuilder &cond, SqlText *out, QString *error);

// The number of account pairs the query returns.
bool CountHron7(db::Database &db, const SqlText &q, int *count, QString *error);

// Runs the query and builds the rows in the order of the table's key (account, then its pairs
// by debit and credit account); amounts rounded to `decimals`.
bool RunHron7(db::Database &db, const SqlText &q, int decimals, QList<Hron7Row> *rows,
              QString *error, const Progress &progress = {});

bool CreateTblHron7(const QSqlDatabase &work, QString *error);
bool StoreHron7(const QSqlDatabase &work, const QList<Hron7Row> &rows, QString *error);
// The table in key order for the grid: Smet, SmetName, DtSmet, KtSmet, DtSuma, KtSuma.
QString Hron7TableSql();

// "Кръстосана ведомост" wording of the period ("осчетоводена").
QString Hron7PeriodText(const HronPeriod &p);

} // namespace mirt::chrono
