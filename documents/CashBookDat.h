// The cash book without its screen: the receipt and payment orders of KASABOOK for a period,
// the opening balance before it, the period's receipts and payments, the closing balance and
// the running balance after each order, kept in the work table KASABOOK of the work database.
#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <functional>

namespace mirt::db {
class Database;
}

namespace mirt::docs {

// Amounts in stotinki: KASABOOK holds two decimals, so every sum is exact.
using Cents = qint64;

// RealRound of an amount in stotinki to `decimals` (halves away from zero).
Cents RoundCents(Cents c, int decimals);
// The amount text of the cash book: RealToStr(16, decimals) without blanks.
QString CashAmountText(Cents c, int decimals);

// One order of the period as the work table holds it.
struct CashRow
{
    QDate date;
    int status = 0; // 1 receipt, 2 payment
    QString numb;
    QString person, povod;
    Cents prihod = 0, razhod = 0, saldo = 0;
    bool operator==(const CashRow &) const = default;
};

// The fields of the work table in their order; STATUS is not shown.
enum CashField
{
    FldDate,
    FldStatus,
    FldNumb,
    FldPerson,
    FldPovod,
    FldPrihod,
    FldRazhod,
    FldSaldo,
    FldCount
};
QString CashCaption(int field);
bool CashFieldShown(int field);
bool CashFieldRight(int field);

struct CashBookResult
{
    QString sDate, eDate; // as typed, "dd.mm.yyyy"
    int decimals = 2;
    Cents nacSaldo = 0, dtOborot = 0, ktOborot = 0, krSaldo = 0;
    QList<CashRow> rows;
    // Display width per field: the longest text of the field, its caption included.
    std::array<int, FldCount> widths{};

    // What a field of a row shows.
    QString Text(const CashRow &r, int field) const;
};

// "за <date> год." for one day, else "от <start> до <end> год.".
QString CashPeriodText(const QString &sDate, const QString &eDate);
// The first and last day of a month as "dd.mm.yyyy".
QString MonthStartText(int month, int year);
QString MonthEndText(int month, int year);

class TCashBookDat
{
public:
    TCashBookDat(db::Database &db, const QSqlDatabase &work);

    // The work table, and the orders' table of the main database when it is missing. False
    // when the cash book cannot run; then `error` (the work table) or `warning` (the database
    // table) holds the message to show.
    bool CreateCashBookTable(QString *error, QString *warning);

    enum class Focus
    {
        None,
        SDate,
        EDate
    };
    using Progress = std::function<void(int pos, int max)>;
    // The processing of the period. False with the message (and the field to focus, for a
    // missing date) when it did not run.
    bool Process(const QString &sDate, const QString &eDate, int decimals, CashBookResult *out,
                 QString *message, Focus *focus = nullptr, const Progress &progress = {});

    db::Database &Db() { return mDb; }
    const QSqlDatabase &Work() const { return mWork; }

private:
    bool Sums(const QString &where, const QVariantList &args, Cents *in, Cents *out,
              QString *error);

    db::Database &mDb;
    QSqlDatabase mWork;
};

} // namespace mirt::docs
