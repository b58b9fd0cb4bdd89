// The twelve print layouts of the opening balances (TSaldaForm) and turnovers (TNacOborForm):
// the month's sheet of all accounts from OBOR, the account's analytic rows, the currency or
// stock lines of the current analytic row, and every analytic row with its lines under it.
// They print what the form's work rows hold, handed over in TOpeningPrintData.
#pragma once

#include "BalPrint.h"
#include "Opening.h"

#include <QStandardItemModel>

#include <array>
#include <memory>
#include <vector>

namespace mirt::bal {

// What the layouts read of the form: its account, month, the account's structure, the work
// rows in entry order, the current row and the month's sheet.
struct TOpeningPrintData
{
    OpeningMode mode = OpeningMode::Saldo;
    QString smetText, month;
    int analLevels = 0;
    std::array<QString, 6> levelNames;
    int quantSet = 0;
    int totalDec = 2, quantDec = 2, cenaDec = 2;
    bool byCode = false;            // the grid shows codes
    QList<OpenRow> rows;
    int current = -1;               // the analytic row of the line layouts
    QList<TOpeningDoc::SheetRow> sheet;
    QString sheetTitle;

    bool Saldo() const { return mode == OpeningMode::Saldo; }
    bool Currency() const { return quantSet == 1; }
    // The form's state; the month's sheet is read from the database only when asked.
    static TOpeningPrintData From(TOpeningDoc &doc, bool byCode, int current, bool withSheet);
};

// Which layout a print handler opens.
enum class OpeningPrint { MonthSheet, AnalRows, Lines, Grouped };

// The member of the family for the form's mode and account (TRepAnalSForm ... TRepOboVForm).
std::unique_ptr<TBalLayout> OpeningLayout(const TOpeningPrintData &d, OpeningPrint what);

// Month sheet: TRepAnalSForm (balances), TRepAnalOForm (turnovers).
class TMonthSheetLayout : public TBalLayout
{
public:
    explicit TMonthSheetLayout(const TOpeningPrintData &d);

private:
    QStandardItemModel mModel;
};

// Analytic rows: TRepAnSalForm, TRepAnOboForm.
class TAnalRowsLayout : public TBalLayout
{
public:
    explicit TAnalRowsLayout(const TOpeningPrintData &d);

private:
    QStandardItemModel mModel;
};

// Lines of the current row: TRepSMatForm, TRepSValForm, TRepOMatForm, TRepOValForm.
class TLinesLayout : public TBalLayout
{
public:
    explicit TLinesLayout(const TOpeningPrintData &d);

private:
    QStandardItemModel mModel;
};

// Every row with its lines: TRepSalMForm, TRepSalVForm, TRepOboMForm, TRepOboVForm.
class TGroupedLayout : public TBalLayout
{
public:
    explicit TGroupedLayout(const TOpeningPrintData &d);

private:
    QStandardItemModel mModel;
    std::vector<std::unique_ptr<QStandardItemModel>> mLines;
};

#define MIRT_OPENING_LAYOUT(Name, Base)                                                           \
    class Name : public Base                                                                      \
    {                                                                                             \
    public:                                                                                       \
        explicit Name(const TOpeningPrintData &d) : Base(d) {}                                    \
    };
MIRT_OPENING_LAYOUT(TRepAnalSForm, TMonthSheetLayout)
MIRT_OPENING_LAYOUT(TRepAnalOForm, TMonthSheetLayout)
MIRT_OPENING_LAYOUT(TRepAnSalForm, TAnalRowsLayout)
MIRT_OPENING_LAYOUT(TRepAnOboForm, TAnalRowsLayout)
MIRT_OPENING_LAYOUT(TRepSMatForm, TLinesLayout)
MIRT_OPENING_LAYOUT(TRepSValForm, TLinesLayout)
MIRT_OPENING_LAYOUT(TRepOMatForm, TLinesLayout)
MIRT_OPENING_LAYOUT(TRepOValForm, TLinesLayout)
MIRT_OPENING_LAYOUT(TRepSalMForm, TGroupedLayout)
MIRT_OPENING_LAYOUT(TRepSalVForm, TGroupedLayout)
MIRT_OPENING_LAYOUT(TRepOboMForm, TGroupedLayout)
MIRT_OPENING_LAYOUT(TRepOboVForm, TGroupedLayout)
#undef MIRT_OPENING_LAYOUT

} // namespace mirt::bal
