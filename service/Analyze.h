// The engine of the database analysis dialog TAnalyzeForm: one month of the working year is
// checked and what disagrees is written into the work tables AnalDoc (postings against their
// stock and currency lines) and AnalSmet / AnalDB (each account in OBOR, ANAL, CONT and the
// stock and currency balances), and the repairs put the month's figures back in agreement
// through the database's procedures.
//
// The analysis only reads the main database. Each repair is one write sequence: it commits at
// its end or, on any failure, rolls back and leaves the database as it was. Progress and the
// labels of long work go to the message form through shell::Ui().
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace mirt::db {
class Database;
}

namespace mirt::service {

// The figures of one account as the last database analysis found them (a row of AnalSmet).
struct SmetSums
{
    QString smetka;
    double obSal = 0, obDt = 0, obKt = 0;
    double anSal = 0, anDt = 0, anKt = 0;
    double contDt = 0, contKt = 0;
    double natSal = 0, natDt = 0, natKt = 0;
    int quant = 0, subSmets = 0;

    // The tests of the analysis: balances, then (only when they agree) the debit and then the
    // credit turnovers; accounts with sub-accounts always agree.
    bool Agrees() const;
    // A side (debit, or credit) the account correction rebuilds.
    bool DebitDiffers() const;
    bool CreditDiffers() const;
};

class TAnalyzeDat
{
public:
    TAnalyzeDat(db::Database &db, QSqlDatabase work);

    int WorkYear = 0;
    int AnalMonth = 1;
    int TotalDec = 2;

    // ProcessAnalDoc: AnalDoc emptied and refilled; the number of postings found, -1 on failure.
    int ProcessAnalDoc(QString *error);
    // ProcessAnalDB: AnalSmet and AnalDB emptied and refilled; the number of accounts that
    // disagree, -1 on failure.
    int ProcessAnalDB(QString *error);

    // The month of the last database analysis (0: none yet); the account correction works on
    // it only.
    int AnalyzedMonth() const { return mAnalyzedMonth; }

    // HasMonthDocs: the month has documents; false with `error` set when it cannot be read.
    bool HasMonthDocs(bool *has, QString *error);

    // "Корекция на докум.": the stock and currency lines' analytic accounts and the postings
    // realigned (RECOVERNATURI, RECOVERCONT).
    bool RecoverDocuments(QString *error);
    // "Корекция на сметки" (RebuildDB): the differing turnover sides of the accounts of the
    // last database analysis zeroed and rebuilt from the postings, then RECOVERCONT.
    bool RebuildDB(QString *error);
    // "Ремонт обороти": lines, postings, stock and currency balances, turnovers, later months.
    bool FullRepair(QString *error);
    // "Равнение на суми" (RecoverDocSuma): the month's document totals from their postings.
    bool RecoverDocSuma(QString *error);
    // "Равнение на начални салда": the openings after January cleared, January rebuilt
    // (ClearAllSalda, SetJanSalda) and carried through the year (SetAllSalda).
    bool RebuildSalda(QString *error);

    // The rows of AnalSmet, in account order.
    bool ReadAnalSmet(QList<SmetSums> *rows, QString *error);

private:
    double R(double v) const;
    bool Step(const QString &label, const QString &proc, QString *error);
    bool ClearSelected(const QList<SmetSums> &rows, QString *error);
    bool ClearAllSalda(QString *error);
    bool SetJanSalda(QString *error);
    bool PutOborSaldo(const QString &mode, int month, const QString &smetka, double amount,
                      QString *error);
    bool PutAnalSaldo(const QString &mode, int month, int key, double amount, QString *error);

    db::Database &mDb;
    QSqlDatabase mWork;
    int mAnalyzedMonth = 0;
};

// The twelve month names of the month box, "януари" .. "декември".
const QStringList &AnalMonthNames();

} // namespace mirt::service
