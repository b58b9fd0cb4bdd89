// The state and shared operations of the stock and currency report selectors (TSprMatForm,
// TSprValForm) without a screen: the choices the dialog collects, the checks before a run, the
// run values every preparation reads, the condition builders over whitelisted columns with
// every value bound, the pick-list files, the account structure, the grouping order and the
// group keys of the work tables.
#pragma once

#include "HronCond.h"
#include "MatData.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <array>

namespace mirt::stock {

using chrono::SqlCond;
using chrono::SqlText;

enum class Family { Stock, Currency };

// One filter parameter (1 account, 2 object or bank, 3 item or currency).
struct FilterParam
{
    int oper1 = 0; // "не", "=", ">", ">=", "<", "<=", "<>", "от", "започва с", "съдържа", "избор"
    int oper2 = 0; // "не", "<", "<=", "до"
    QString mask1, mask2;
};

// What the selector's controls hold.
struct SelState
{
    int stockKind = 1;     // 1..6 (stock family)
    int report = 0;        // item of "И&збор на справка"
    QDate fromDate, toDate, startDate, endDate;
    std::array<FilterParam, 4> filters; // 1..3
    QString dtSmet;
    std::array<QString, 8> dtAnal;      // column 1 of analytic rows 1..7
    bool byAccounts = false, byObjects = false;
    QStringList sortGrid;  // the grouping rows in their order ("Сметка", "Обект"/"Банка", item)
    bool nameBox = true;   // " Сор&тиране по код "
};

// The account in DtSmet as the analytic grid shows it.
struct SmetStru
{
    int analCount = 0;
    std::array<int, 8> nomCode{};
    std::array<QString, 8> nomName;
    int accQuantKind = 0;
    int anals = 0; // SDEF_ANALS
};

// Which column stands for the quantity level in MakeExtWhere.
enum class QuantColumn { Balance = 'N', DocLine = 'D', ItemRegister = 'M' };

// Where an account's filter parameter 1 compares (the movement reports change it).
struct RunValues
{
    int kindQuantDec = 3;
    int startMonth = 1, endMonth = 1;
    bool wholeMonths = false;
    bool noFilter = true;
    QString filterField1 = QStringLiteral("SMETKA");
};

// A source row of the report queries, read by column name.
struct SrcRow
{
    QString smetka, obCode, obNom, iCode, iName, me;
    bool hasMinzap = false;
};

class TStockSel
{
public:
    TStockSel(Family family, TMatDat &dat, QString workDir);

    Family family() const { return mFamily; }
    bool currency() const { return mFamily == Family::Currency; }
    TMatDat &Dat() { return mDat; }
    db::Database &Db() { return mDat.Db(); }
    QString WorkDir() const { return mWorkDir; }

    SelState st;
    RunValues run;
    SmetStru stru;
    QString SortOrder = QStringLiteral("300");
    int WYear = 0;
    QString BalanceDateText;
    // System parameters the reports read (copied at activation).
    int SysTotalDec = 2, SysValDec = 2;
    std::array<int, 7> KindDec{0, 3, 3, 3, 3, 0, 0};

    // The first activation: the period of the working month, kind 1, filters and the ten
    // pick-list files emptied. False with `error` when a file cannot be written.
    bool FirstActivation(int year, int tekMes, int totalDec, int valDec,
                         const std::array<int, 7> &kindDec, QString *error);
    // The three filter parameters' names ("Сметка", "Обект (склад, магазин)", kind name).
    QStringList ParamNames() const;
    // CBoxVidChange: the kind and the stock-item filter reset (PARLIST3.TXT emptied).
    void SetKind(int kind);
    // ParBoxClick: the grouping rows from the two check boxes.
    void RebuildSortGrid();
    QString ItemLevelName() const;
    // Sorting.
    void Sorting();
    // 3 both groupings, 1 accounts, 2 objects (banks), 0 none.
    int SubtotalMode() const;
    bool HasGrouping() const { return !st.sortGrid.isEmpty(); }

    // SetOper1 / SetOper2 rules on the stored filter: "от" forces "до"; other first operators
    // reset "до"; "не" and "избор" clear the masks.
    void SetOper1(int param, int oper1);
    void SetOper2(int param, int oper2);

    // GetSmetStru: false when the account is not in the chart.
    bool GetSmetStru(const QString &account, SmetStru *out);
    // The nomenclature of the object filter's chooser (3, banks 5) and the chooser's caption:
    // the nomenclature's name, or "Структура на фирмата" ("Банки и валутни каси") when it is
    // not defined.
    int ObjectNom() const { return currency() ? 5 : 3; }
    QString ObjectChooserCaption();
    // GetNomName (both values bound); cached per run.
    QString GetNomName(int nomCode, const QString &code);

    // Pick lists: PARLIST<n>.TXT and DTLIST<n>.TXT in the work directory.
    QString ParListPath(int n) const;
    QString DtListPath(int n) const;
    bool WriteList(const QString &path, const QStringList &memoLines, QString *error);
    bool EmptyList(const QString &path, QString *error) { return WriteList(path, {}, error); }

    // The checks of SprBtnClick. `warnings` get the messages that let the run go on (the object
    // grouping switched off); false with `error` (the message that stops it).
    bool CheckRun(QStringList *warnings, QString *error);
    // Run values from the state.
    void ComputeRunValues();

    // The condition of filter parameter 1..3 on `column` (a fixed column expression), or an
    // empty one. False with error() when a pick list cannot be read.
    bool MakeWhere(int param, const QString &column, SqlCond *out);
    // One AND line per restricted analytic level of DtSmet. False with error() on an unreadable
    // list or an "&" condition whose operator is not one of the allowed ones.
    bool MakeExtWhere(QuantColumn qc, SqlText *sql);
    // The codes of a pick-list file, each prefixed.
    bool MakeAnalList(const QString &path, const QString &prefix, QStringList *codes);
    QString error() const { return mError; }

    // Grouping columns in grid order for the select list (SMETKA; OBEKTCODE, OBEKTNOM; the
    // item pair) or the item pair alone, and the ORDER BY list of the same levels.
    QStringList GroupSelect(bool withGrouping, const QString &itemCode, const QString &itemName) const;
    QStringList GroupOrder(bool withGrouping, const QString &itemCode, const QString &itemName) const;

    // Reads the grouping columns of a query row.
    SrcRow ReadSrc(const QSqlRecord &rec, const QSqlQuery &q) const;
    // BuildGroupKeys: the first `levels` grouping levels of SortOrder (levels 0: the item
    // pair alone). padSwap: item codes padded to MatCodeWidth and swapped with the name when
    // NameBox is unchecked (balance reports; never in the currency family).
    Key5 BuildKeys(int levels, const SrcRow &src, bool padSwap);
    // What one source row adds to the balance table: the levels it counts in and whether it is
    // a group row.
    struct Add
    {
        int levels;
        int rowKind;
    };
    QList<Add> LevelAdds(int g) const;
    // Levels of the member key for document lines (n = 2 for g 1, 2; 3 for g 3; 0 for g 0).
    static int MemberLevels(int g) { return g == 0 ? 0 : (g == 3 ? 3 : 2); }

    // The labels of the key fields, as the balance view and the movement views show them.
    void LabelKeyFields(FieldList &fields, bool groupLabels, bool razh = false) const;

    // Quantities of the kind, values.
    Dec RoundQ(Dec q) const { return currency() ? q : q.Round(run.kindQuantDec); }
    Dec RoundV(Dec v) const { return currency() ? v : v.Round(SysTotalDec); }

    // "МАТЕРИАЛИ" etc.: the kind's short name in capitals.
    QString KindUpper() const;
    static QString DateText(const QDate &d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

private:
    Family mFamily;
    TMatDat &mDat;
    QString mWorkDir;
    QString mError;
    QHash<QString, QString> mNomCache;
};

// The "&" condition of an analytic cell: the operator (from a fixed list) and its operand.
// False when the text does not start with one of =, <>, <, <=, >, >=, LIKE, STARTING WITH.
bool ParseUserCond(const QString &cell, QString *op, QString *operand);

// The messages of the checks.
QString UnknownAccountMessage(const QString &account);
QString NoObjectLevelsMessage(const QString &account);
QString DatesMessage();

} // namespace mirt::stock
