// The preparations of the stock and currency reports: each composes its statements from the
// selector's state (every value bound), reads the main database, computes the rows of the
// work tables exactly (quantities with the kind's decimals, values with the value decimals)
// and stores them, and returns what the result view and its layout are given.
#pragma once

#include "StockSel.h"

#include <functional>

namespace mirt::stock {

// The public fields of the result view.
struct ViewParams
{
    int subtotalMode = 0;
    int reportNo = 0;   // 1 balance .. 8; movements 6..13
    int stockKind = 1;
    QString dateFrom, dateTo;
    QString caption;    // set by the preparation for the balance and inventory views
};

// The print layout's set-up that the preparation decides (SetReportMat1, 2, 6, 8); the
// layout places its columns, bands and page for the report code and the grouping.
struct LayoutSpec
{
    int code = 0;           // the report code: 1, 4, 5, 8 balances, 2, 3 turnover, 6..13 movements
    QString title, period;
    QString kindLabel;      // MatLbl: the kind's short name as the layout heads its column
    QString sortOrder;      // the grouping levels (Sorting)
    bool documents = false; // document lines under the rows
};

struct PrepResult
{
    bool ok = false;        // false: `message` is an error (database, pick list)
    bool hasRows = false;   // false with ok: `message` says no data were found
    QString message;
    QStringList warnings;
    ViewParams view;
    LayoutSpec layout;
    int viewKind = 1;       // which view shows it: 1, 2, 3, 6, 7, 8 (SprMat<n> / SprVal<n>)
};

using ProgressFn = std::function<void(const QString &caption, int pos, int max)>;

// What the preparations compose and read alike.
// A select item's expression without its " AS name" (the GROUP BY repeats it).
QString SelectExpr(const QString &selectItem);
QStringList SelectExprs(const QStringList &items);
// The column `name` of the query's row; zero when the statement has no such column.
Dec ColumnDec(const QSqlRecord &rec, const QSqlQuery &q, const char *name);
// Widens a visible field to what a row shows (WidenColumns).
void WidenField(FieldList &f, int index, const QString &text, int extra);
// The FROM of the monthly balances (VNAL or MNAL) with their items and analytic links.
QString BalanceFrom(bool currency);
// The selector's object filter on LINK.OBEKTCODE and its item filter on `itemColumn`.
bool AddObjectItemConds(TStockSel &sel, const QString &itemColumn, SqlText *sql);

class TStockPrep
{
public:
    explicit TStockPrep(TStockSel &sel) : mSel(sel) {}

    ProgressFn progress;
    // The statements as the SQL buffer shows them, the last one last.
    QList<SqlText> composed;

    // The report the selector's state names (SprBtnClick's dispatch, after CheckRun).
    PrepResult Run();

    // Stock on hand (balances) by account, object and item.
    bool PrepareQry1(int code, SqlText *sql);
    bool SetViewMat1(int code, int g, char mode, QSqlQuery &q, NalTable &t);
    PrepResult PrepareMat1();
    // Turnover sheets: the openings, the period's receipts and issues, and (detailed) the
    // documents under each row.
    bool MakeObor(int m1, int m2, SqlText *sql);
    bool QryDocLines(int side, bool before, SqlText *sql);
    bool DocWidths();
    bool SetViewExt(bool inPeriod, int g, QSqlQuery &q, NalTable &t, QList<NalDocLine> *docs,
                    int side);
    static void ClrAndCalc(NalTable &t, int flag);
    PrepResult PrepareMat2(bool detailed);
    PrepResult PrepareMat21(bool detailed);
    // Stock without issues for a period, and stock below its minimum.
    PrepResult PrepareMat4();
    PrepResult PrepareMat5();
    // Movements (deliveries, consumption, sales) by item and by documents.
    bool PrepareQry6(int code, SqlText *sql);
    bool SetViewMat6(int code, int g, QSqlQuery &q, RazhTable &t);
    bool PrepareQryDoc7(int code, SqlText *sql);
    bool SetViewDoc7(int code, int g, QSqlQuery &q, QList<RazhDocLine> *lines);
    PrepResult PrepareMat6(int code);
    PrepResult PrepareMat7(int code);
    // The inventory list and the currency revaluation.
    PrepResult PrepareMat8();

    QString error() const { return mError; }

private:
    bool Open(const SqlText &sql, QSqlQuery *q);
    void Progress(const QString &caption, int pos = 0, int max = 100);
    void SetNalVisibility(int code, int g);
    LayoutSpec Spec(int code) const;
    LayoutSpec BalanceLayout(int code) const;
    LayoutSpec TurnoverLayout(int report) const;
    LayoutSpec MovementLayout(int code) const;
    bool AccountCond(SqlText *sql, const QString &column, const QString &deflt, bool dtSmetEquals);
    Dec RateOn(const QString &val, const QDate &date, Dec deflt);
    PrepResult Fail(const QString &message);
    bool StoreNal(const NalTable &t);
    QString DocPad(const QString &s, int w) const;

    TStockSel &mSel;
    QString mError;
};

} // namespace mirt::stock
