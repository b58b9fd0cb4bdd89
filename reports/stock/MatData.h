// TMatDat, the report data module of the stock and of the currency reports: the per-run values
// (value decimals, item-code widths, document-number widths), the work tables WNAL, WNALDOC,
// WRAZH and WRAZHDOC with the descriptions of their fields (visibility, labels and widths that
// the preparations set and the result views read), the calculated fields and the row filter.
// Each opening of a report family makes its own; it never writes to the main database.
#pragma once

#include "StockDec.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <map>

namespace mirt::db {
class Database;
}

namespace mirt::stock {

using Key5 = std::array<QString, 5>;

// Rows of a work table: 0 a member row, 1 and 2 the group rows of the first and second level.
enum RowKind { Member = 0, Group1 = 1, Group2 = 2 };

// A field of a work table as the views show it.
struct FieldDef
{
    QString name;
    QString label;
    bool visible = true;
    int width = 0;       // display width in characters
    bool numeric = false;
    bool calculated = false;
};
using FieldList = QList<FieldDef>;

// A row of WNAL with the amounts exact.
struct NalRow
{
    Key5 fld;
    QString me;
    Dec salq, sals, prihq, prihs, razhq, razhs, endq, ends;
    QDate lastDay;
    Dec minzap;
    int rowKind = Member;
};

// The calculated fields of a WNAL row; `fixing`/`valRazl` are empty (hasFixing false) for
// stock rows and for a currency whose units are not a positive number.
struct NalCalc
{
    Dec srCena, razl, fixing, valRazl;
    bool hasFixing = false, hasValRazl = false;
};
NalCalc CalcNal(const NalRow &r, int valueDec);
// The view's row filter: a row whose eight amounts are all zero is hidden.
bool NalRowShown(const NalRow &r);

// A document line of WNALDOC.
struct NalDocLine
{
    Key5 fld;
    QString tip, nomer, arc, arcNumb, dtSmet, ktSmet;
    QDate data;
    Dec dtQuant, dtSuma, ktQuant, ktSuma;
};

// A row of WRAZH (movements).
struct RazhRow
{
    Key5 fld;
    QString valKey;
    QString me;
    Dec quant, valst, docst, otcquant, dostst, otssuma, ddssuma, akciz;
    int rowKind = Member;
};
struct RazhCalc
{
    Dec valCena, edCena, otcCena, profit;
};
RazhCalc CalcRazh(const RazhRow &r, int valueDec);

// A document line of WRAZHDOC.
struct RazhDocLine
{
    Key5 fld;
    QString val;
    QString tip, nomer, data, arc, arcN;
    Dec qu, valS, docS, dostS, otsS, dds, akc;
};
// The calculated prices of a document line (QryWRazhDoc).
RazhCalc CalcRazhDoc(const RazhDocLine &l);

// The rows of WNAL being built, by key (the order of the table is the key's order).
class NalTable
{
public:
    // The row of `key`, inserted (with `me`) when missing; *inserted tells which.
    NalRow &Locate(const Key5 &key, const QString &me, bool *inserted = nullptr);
    NalRow *Find(const Key5 &key);
    bool isEmpty() const { return mRows.empty(); }
    int size() const { return int(mRows.size()); }
    void clear() { mRows.clear(); }
    QList<NalRow> Rows() const;
    std::map<Key5, NalRow> &map() { return mRows; }

private:
    std::map<Key5, NalRow> mRows;
};

class RazhTable
{
public:
    using K = std::pair<Key5, QString>;
    RazhRow &Locate(const Key5 &key, const QString &valKey, const QString &me,
                    bool *inserted = nullptr);
    bool isEmpty() const { return mRows.empty(); }
    int size() const { return int(mRows.size()); }
    void clear() { mRows.clear(); }
    QList<RazhRow> Rows() const;

private:
    std::map<K, RazhRow> mRows;
};

class TMatDat
{
public:
    TMatDat(db::Database &db, QSqlDatabase work);

    // DataModuleCreate: the item-code widths from NOMDEF 10..15 and the work tables (WRAZH
    // re-created empty, the others created when missing). False with `error` when a work table
    // cannot be made.
    bool Create(QString *error);

    db::Database &Db() { return mDb; }
    QSqlDatabase Work() const { return mWork; }

    int ValueDec = 2;
    std::array<int, 7> MatCodeWidth{}; // index 1..6: stock kinds
    int DocNumbWidth = 10, DocArcWidth = 6, DocArcNWidth = 6;

    // The fields of the four tables with their default labels (Part of the data module).
    FieldList NalFields, NalDocFields, RazhFields, RazhDocFields, RazhDocQryFields;
    void ResetFields();
    static int FieldIndex(const FieldList &fields, const QString &name);
    static FieldDef *Field(FieldList &fields, const QString &name);

    // The currency family's labels of the movement tables (first activation of its selector).
    void RelabelForCurrency();

    // Work tables: written whole (emptied first unless `append`), read back in key order.
    bool StoreNal(const NalTable &t, QString *error);
    bool StoreNalDoc(const QList<NalDocLine> &lines, bool append, QString *error);
    bool StoreRazh(const RazhTable &t, QString *error);
    bool StoreRazhDoc(const QList<RazhDocLine> &lines, bool append, QString *error);
    int CountNal() const;
    int CountRazh() const;
    // filtered: only the rows NalRowShown keeps.
    QList<NalRow> ReadNal(bool filtered) const;
    QList<NalDocLine> ReadNalDoc(const Key5 &key, const QString &orderBy = QString()) const;
    QList<RazhRow> ReadRazh() const;
    QList<RazhDocLine> ReadRazhDoc(const Key5 &key, const QString &val,
                                   const QString &orderBy = QString()) const;

    // The name of an account in the chart of accounts (the layouts' SMETNAME), empty when
    // it is not there.
    QString AccountName(const QString &smetka) const;

    // The order of the document queries (the lower grids): fixed column lists only.
    static QString NalDocDefaultOrder();
    static QString RazhDocDefaultOrder();

private:
    db::Database &mDb;
    QSqlDatabase mWork;
    mutable QHash<QString, QString> mAccountNames;
};

// The short name of a stock kind 1..6 ("Материали" .. "Животни за уг.") and its full name.
QString KindShortName(int kind);
QString KindName(int kind);

} // namespace mirt::stock
