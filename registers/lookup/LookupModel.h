// The data side of every lookup dialog (accounts, nomenclature items, analytic types,
// contractors, materials, currencies, rates, ...): the rows of one register held in memory,
// shown in the current order, optionally filtered, with locate by prefix.
//
// Text rules (the same in every register):
//   - the filter and locate work on the current order's search field, upper-cased with
//     MirtLib's UpCaseStr (so Cyrillic folds as the Windows-1251 users expect);
//   - "begins with" (filter mode "S") and "contains" (any other mode, "F") filters keep every
//     row that passes, in the current order;
//   - texts sort in Windows-1251 byte order (as the database's WIN1251 collation), numbers
//     numerically, NULL first.
//
// Example (an account chooser over SMETDEF):
//
//   mirt::lookup::LookupModel m;
//   m.setColumns({{"SDEF_SMETKA", "Сметка"}, {"SDEF_NAME", "Наименование на сметката"}});
//   QSqlQuery q = db.query();
//   db.exec(q, "SELECT SDEF_SMETKA, SDEF_NAME FROM SMETDEF");
//   m.load(q);                                         // all rows, all fields of the query
//   m.setOrder({{"SDEF_SMETKA"}, "SDEF_SMETKA"});       // sort fields, search field
//   int r = m.locate("40");                             // first row beginning with "40", -1
//   m.setFilter(mirt::lookup::FilterMode::BeginsWith, "40");
//   QString code = m.value(r, "SDEF_SMETKA").toString();
//
// Editing (editor mode of the dialogs): the model keeps one edit buffer at a time. Cells
// edited through the view go into the buffer; the dialog hands the buffer to its
// LookupWriter (LookupDialog.h) when the row is left, and on success stores it with
// commitEdit(). Rows are identified by a stable source index (sourceRow) across order and
// filter changes.
#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <QList>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace mirt::lookup {

// One column of the grid: a field of the rows, its title and alignment.
// Exchange rates show with six decimals wherever a grid lists them.
inline constexpr int kRateDecimals = 6;

struct Column
{
    QString field;
    QString title;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool editable = true; // in editor mode
    int maxLength = 0;    // characters a typed cell takes; 0: the field's own size
    int valueType = 0;    // QMetaType of the values (QDate, double) when a new row has none yet
    int decimals = -1;    // a number shows with this many decimals; -1: as stored
};

// One order: the fields that sort the rows, and the field searched, filtered and located.
struct Order
{
    QStringList sortFields;
    QString searchField;
    bool operator==(const Order &o) const = default;
};

enum class FilterMode { None, BeginsWith, Contains };

// The filter mode letter the print layouts take: "S" begins with, "F" contains, "" none.
QString FilterModeLetter(FilterMode mode);

// Windows-1251 byte order of two texts (the database's WIN1251 order).
int CompareWin1251(const QString &a, const QString &b);

class LookupModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit LookupModel(QObject *parent = nullptr);

    // Columns shown; fields not shown still travel with the rows.
    void setColumns(const QList<Column> &columns);
    const QList<Column> &columns() const { return mColumns; }
    int columnOf(const QString &field) const; // -1 when not shown

    // Replaces all rows by those of an executed query (every field it returns, by name as the
    // driver gives it, compared without case). False with `error` when the query is not active.
    bool load(QSqlQuery &query, QString *error = nullptr);
    // Replaces all rows; `fields` names the values of each row.
    void setRows(const QStringList &fields, const QList<QVariantList> &rows);
    const QStringList &fields() const { return mFields; }
    int fieldIndex(const QString &field) const; // -1 when unknown

    void setOrder(const Order &order);
    const Order &order() const { return mOrder; }

    // Filters on the search field; an empty text or FilterMode::None shows all rows.
    void setFilter(FilterMode mode, const QString &text);
    FilterMode filterMode() const { return mFilterText.isEmpty() ? FilterMode::None : mFilterMode; }
    QString filterText() const { return mFilterText; }
    bool filtered() const { return filterMode() != FilterMode::None; }

    // First shown row whose upper-cased search field begins with the upper-cased text; -1.
    int locate(const QString &text) const;
    // The same on another field.
    int locate(const QString &field, const QString &text) const;
    // locate(), and when nothing begins with the whole text, with the longest leading part of
    // it that matches; 0 when nothing matches at all (-1 only for an empty model).
    int locateNearest(const QString &text) const;
    // First shown row whose field equals the value exactly (texts compared as given); -1.
    int find(const QString &field, const QVariant &value) const;
    // First shown row whose fields equal the values (fields and values in step); -1.
    int find(const QStringList &fields, const QVariantList &values) const;

    QVariant value(int row, const QString &field) const;
    QVariantMap record(int row) const;
    int sourceRow(int row) const;   // stable index of a shown row
    int rowOfSource(int source) const; // shown row of a stable index; -1 when filtered out
    QVariantMap sourceRecord(int source) const; // with the edit buffer's values

    // Edit buffer.
    bool beginEdit(int row);        // starts editing an existing row (false when one is open)
    int appendNew(const QVariantMap &defaults); // adds a new row at the end, in edit; its row
    bool editing() const { return mEditSource >= 0; }
    bool editingNew() const { return mEditNew; }
    int editRow() const;            // shown row of the buffer, -1
    QVariantMap editRecord() const { return mEdit; }
    // The stored values of the row in edit, before the buffer's changes (empty for a new row).
    QVariantMap editOriginal() const;
    bool editModified() const { return mEditModified; }
    void setEditValue(const QString &field, const QVariant &v);
    // Stores the buffer (with the values the writer may have changed) and re-sorts; returns
    // the new shown row of the record.
    int commitEdit(const QVariantMap &stored);
    void cancelEdit();              // a new row disappears, an existing one gets its values back
    // Removes a row for good (after the writer deleted it).
    void removeShownRow(int row);

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // In editor mode the cells of editable columns can be edited.
    void setEditable(bool on);
    bool isEditable() const { return mEditable; }
    // Column whose title is highlighted (the ordering column); -1 none.
    void setHighlightColumn(int column);
    int highlightColumn() const { return mHighlight; }

    // Cell check before a value enters the buffer: may rewrite it (e.g. remove blanks) or
    // refuse it (return false; the hook shows its own message).
    // Further roles of a shown row (background colour of rows that stand out, ...).
    using RowRole = std::function<QVariant(const LookupModel &m, int row, int role)>;
    void setRowRole(RowRole fn) { mRowRole = std::move(fn); }

    using CellCheck = std::function<bool(const QString &field, QVariant &value)>;
    void setCellCheck(CellCheck check) { mCellCheck = std::move(check); }

signals:
    // The shown rows were rebuilt (order, filter or rows changed).
    void rebuilt();

private:
    void rebuild();
    QString searchKey(int source) const;
    QVariant rawValue(int source, int field) const;

    QList<Column> mColumns;
    QList<int> mColumnField;      // field index of each column
    QStringList mFields;
    QList<QVariantList> mRows;    // by source index; removed rows stay as empty lists
    QList<bool> mAlive;
    QList<int> mShown;            // source indexes in order, after the filter
    mutable QList<QString> mKeyCache; // upper-cased search field per source
    Order mOrder;
    FilterMode mFilterMode = FilterMode::None;
    QString mFilterText;          // upper-cased
    bool mEditable = false;
    int mHighlight = -1;
    int mEditSource = -1;
    bool mEditNew = false;
    bool mEditModified = false;
    QVariantMap mEdit;
    CellCheck mCellCheck;
    RowRole mRowRole;
};

} // namespace mirt::lookup
