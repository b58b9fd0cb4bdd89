// The engine of the document picker (TEntryDocForm): the stored or deleted documents of one
// month narrowed by the kept filter, in the columns and order the user chose. Columns and
// orderings come only from the fixed column table; every filter value is a bound parameter.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>

namespace mirt::db {
class Database;
}

namespace mirt::entry {

// One entry of the column table.
struct PickColumnDef
{
    const char *field;    // DOC_TYPE ...
    const char *alias;    // "Тип" ...
    const char *item;     // "00 Тип документ" ...
};
extern const std::array<PickColumnDef, 8> kPickColumns;

// The kept filter (texts as typed; dates "dd.mm.yyyy").
struct PickFilter
{
    QString type;  // the chosen type's text (name or code as typed)
    QString fromNumb, toNumb, fromDate, toDate, arc, arcNumb, dtSmet, ktSmet;
    double suma1 = 0, suma2 = 0;
};

// The list the grid shows: titles, rows (values as text), DOC_KEY of each row.
struct PickResult
{
    QStringList titles;
    QList<QStringList> rows;
    QList<int> keys;
    QList<int> widths;   // characters
    QString total;       // "ОБЩА СУМА" (empty when the amount column is not shown)
    bool hasTotal = false;
};

class TEntryDocPick
{
public:
    explicit TEntryDocPick(db::Database &db);

    int PickMonth = 1;
    int WorkYear = 0;
    int TotalDec = 2;
    short ShowDeleted = 0;
    int SelDocKey = 0;
    bool NumericSort = true;
    // 'R' ordered as numbers, 'L' as text.
    char NumbSort = 'L', ArcSort = 'L', ArcNSort = 'L';
    PickFilter filter;

    // Column indexes into kPickColumns in the chosen order (all eight at first).
    const QList<int> &columns() const { return mColumns; }
    // False (and nothing changes) for an empty choice; rebuilds the ordering.
    bool SetColumns(const QList<int> &columns);
    QString orderBy() const { return mOrderBy; }

    // The probe of the numeric orderings (when NumericSort) and the default ordering when none.
    void Prepare();
    void ProbeNumericSort();

    // The type code of the filter: the code of the nomenclature-2 item of that name, else the
    // text itself; `name` gets the item's name (empty when none).
    QString PickDocType(QString *name = nullptr);

    // The statements with their bound values (the count shares FROM and WHERE).
    QString SelectSql(QVariantList *values);
    QString CountSql(QVariantList *values);
    bool PrepareDoc(PickResult *result, QString *error = nullptr);

    // Lists of the filter's boxes: an empty entry first.
    QStringList DocTypeNames();
    QStringList Accounts();
    QString AccountName(const QString &smetka);

private:
    QString FromWhere(QVariantList *values);
    QString SortExpr(int column) const;
    bool Begin();
    db::Database &mDb;
    QList<int> mColumns;
    QString mOrderBy;
};

} // namespace mirt::entry
