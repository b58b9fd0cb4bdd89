// The chronological selector's state and rules without the screen: the filter operators and
// patterns of the eight fields with what each operator enables, the analytic rows of the debit
// and credit account, the pick-list files they own, the date check before a run and the state
// a statement builder reads. The state outlives the form (one instance for the run).
#pragma once

#include "Hron1.h"
#include "HronCond.h"

#include <QStringList>

#include <array>

namespace mirt::db {
class Database;
}

namespace mirt::chrono {

// The analytic rows of one account: its levels, then the quantity row when it has one.
struct AnalRows
{
    int count = 0;
    std::array<int, 8> code{};   // index 1..7: nomenclature code (quantity row: kind + 8)
    std::array<QString, 8> name; // index 1..7: level name
    int quant = 0;               // SDEF_QUANT
};

// The name of a quantity kind's row ("Валута", "Материали", ...); empty outside 1..7.
QString QuantRowName(int quant);

// Reads the account's levels from SMETDEF and NOMDEF; false when the account is not there
// (`rows` stays cleared). A database error also gives false, with `error` set.
bool GetSmetStru(db::Database &db, const QString &smet, AnalRows *rows, QString *error = nullptr);

// What the filter inputs show after an operator was applied to the current field.
struct OperView
{
    int oper1 = 0, oper2 = 0; // the items the two lists mark
    QString mask1, mask2;
    bool mask1Enabled = false, mask2Enabled = false;
    bool oper2Active = false; // window colour (else silver)
    bool parListEnabled = false;
    bool loadParList = false; // "избор": the memo shows PARLIST<field>.TXT
};

// The selector's unit-level state.
class TSprHronDat
{
public:
    int CurField = 0;
    Filters filters; // FieldOper1/2, FieldMask1/2 by field 1..8
    AnalRows dt, kt;
    NumSort numSort;
    bool Hron4Change = true, Hron6Change = true;

    // Every operator "не" and every pattern empty.
    void ClearFilters();

    // A click on the row of `field`: the field's operators applied again.
    OperView SelectField(int field);
    // The user picked an item of the first / second operator list for the current field.
    OperView ChooseOper1(int index);
    OperView ChooseOper2(int index);
    void SetMask1(const QString &text);
    void SetMask2(const QString &text);

    // A changed debit (credit) account: the side's rows from the chart; when the account is
    // there the side's seven pick lists are rewritten empty. False when it is not there.
    bool ChangeAccount(db::Database &db, const QString &workDir, bool debit, const QString &smet,
                       QString *error = nullptr);
    const AnalRows &Side(bool debit) const { return debit ? dt : kt; }

    // The message when a document-date pattern is not a date; empty when both are.
    QString CheckDates() const;

private:
    OperView SetOper1(int index);
    OperView SetOper2(OperView v, int index);
};

// The stems of the pick-list files of the two analytic sides.
inline QString AnalListStem(bool debit)
{
    return debit ? QStringLiteral("DTLIST") : QStringLiteral("KTLIST");
}
// Lines of a pick-list file for its memo; a file that cannot be read is created empty.
QStringList LoadListLines(const QString &path);

// The line of a chosen item in a pick list: its columns joined by single blanks.
QString ListLine(const QStringList &columns);

// The message for a document-date pattern that is not a date.
QString BadDateMessage();
// The message of statement 2 when the five document fields are not the first five rows.
QString DocOrderMessage();

// The part of the selector that the builders read.
struct SelectorInput
{
    int periodGroup = 0; // 0 months, 1 accounting dates
    int year = 0, startMes = 1, endMes = 1;
    QDate startDate, endDate;
    std::array<int, FieldCount> order{1, 2, 3, 4, 5, 6, 7, 8};
    std::array<bool, FieldCount> marked{true, true, true, true, true, true, true, true};
    int logGroup = 0;
    QString dtSmet, ktSmet;
    std::array<QString, 8> dtCells, ktCells; // column 1 of analytic row 1..7
};

HronState MakeHronState(const TSprHronDat &dat, const SelectorInput &in);

// The working month's first and last day.
QDate FirstDay(int year, int month);
QDate LastDay(int year, int month);

} // namespace mirt::chrono

// The one selector state of the run.
mirt::chrono::TSprHronDat &SprHronDat();
