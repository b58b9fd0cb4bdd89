/*
 * Keeps one register's rows in memory and presents them to a view as a sorted, filtered table.
 * Stored rows are addressed by a source index that never shifts, and mShown lists the source
 * indexes now on screen, so a shown row number holds only until the next rebuild. Loading,
 * ordering, filtering, committing, cancelling and removing all end in rebuild(), which recomputes
 * mShown inside a model reset. Reads go through rawValue(), which lays the single edit buffer over
 * the stored row, so the grid, the sort and the search keys see unsaved values. An edit starts
 * with beginEdit() or appendNew(), collects values through setEditValue(), and ends with
 * commitEdit() or cancelEdit().
 */
#include "LookupModel.h"

#include "MirtLibQt.h"

#include <QDate>
#include <QFont>
#include <QSqlError>
#include <QSqlRecord>
#include <QStringEncoder>

#include <algorithm>

namespace mirt::lookup {

QString FilterModeLetter(FilterMode mode)
{
    switch (mode) {
    case FilterMode::BeginsWith: return QStringLiteral("S");
    case FilterMode::Contains: return QStringLiteral("F");
    default: return {};
    }
}

// Both texts are encoded to single bytes and compared up to the shorter length; on a tie there the
// shorter one comes first. Codes held as text therefore sort "10" before "9", and "40" before
// "401".
int CompareWin1251(const QString &a, const QString &b)
{
    QStringEncoder ea("windows-1251"), eb("windows-1251");
    QByteArray x = ea.encode(a), y = eb.encode(b);
    int n = std::min(x.size(), y.size());
    for (int i = 0; i < n; ++i) {
        // The casts matter because Cyrillic letters have bytes above 127, which a signed char
        // turns negative. "Б" is 193 and must sort after "z" (122); as a signed value it would be
        // -63 and sort before it.
        auto cx = static_cast<unsigned char>(x[i]), cy = static_cast<unsigned char>(y[i]);
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

namespace {

// The text a value shows and is searched by: dates as the users write them.
QString ShownText(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return v.toString();
}

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Short:
    case QMetaType::UShort: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Two nulls are equal and a null precedes any value. Two numbers compare as doubles if either is
// floating point, otherwise as 64-bit integers, which stay exact where a double would round. Any
// other pair, including a number against a text, is compared by its text form. find() tests
// equality with this same function, so the integer 5 matches 5.0.
int compareValues(const QVariant &a, const QVariant &b)
{
    const bool na = a.isNull(), nb = b.isNull();
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    if (isNumber(a) && isNumber(b)) {
        if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double
            || a.typeId() == QMetaType::Float || b.typeId() == QMetaType::Float) {
            double x = a.toDouble(), y = b.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        qlonglong x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return CompareWin1251(a.toString(), b.toString());
}

} // namespace

LookupModel::LookupModel(QObject *parent) : QAbstractTableModel(parent) {}

void LookupModel::setColumns(const QList<Column> &columns)
{
    beginResetModel();
    mColumns = columns;
    // Field positions are resolved once here and again in setRows(), so columns and rows may be
    // set in either order. Until the field is known the entry is -1, which rawValue() reads as a
    // null value.
    mColumnField.clear();
    for (const Column &c : mColumns)
        mColumnField << fieldIndex(c.field);
    endResetModel();
}

int LookupModel::columnOf(const QString &field) const
{
    for (int i = 0; i < mColumns.size(); ++i)
        if (mColumns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int LookupModel::fieldIndex(const QString &field) const
{
    for (int i = 0; i < mFields.size(); ++i)
        if (mFields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool LookupModel::load(QSqlQuery &query, QString *error)
{
    // An inactive query leaves the present rows, order and filter untouched.
    if (!query.isActive()) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    QStringList fields;
    QSqlRecord rec = query.record();
    // Upper-cased names become the keys of every record map and of the edit buffer. fieldIndex()
    // ignores case, but lookups in those maps do not.
    for (int i = 0; i < rec.count(); ++i)
        fields << rec.fieldName(i).toUpper();
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList r;
        r.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i) {
            QVariant v = query.value(i);
            // Fixed-width texts come padded from some drivers; the registers compare trimmed.
            if (v.typeId() == QMetaType::QString)
                v = v.toString().trimmed();
            r << v;
        }
        rows << r;
    }
    setRows(fields, rows);
    return true;
}

// Replacing the rows drops an open edit without posting it and invalidates earlier source indexes.
// The order and the filter stay in force and apply to the new rows.
void LookupModel::setRows(const QStringList &fields, const QList<QVariantList> &rows)
{
    mFields = fields;
    mRows = rows;
    mAlive = QList<bool>(rows.size(), true);
    mKeyCache.clear();
    mEditSource = -1;
    mEditNew = false;
    mEdit.clear();
    mColumnField.clear();
    for (const Column &c : mColumns)
        mColumnField << fieldIndex(c.field);
    rebuild();
}

void LookupModel::setOrder(const Order &order)
{
    // Cached keys depend only on the search field, so changing just the sort fields keeps them.
    if (!(order.searchField.compare(mOrder.searchField, Qt::CaseInsensitive) == 0))
        mKeyCache.clear();
    mOrder = order;
    rebuild();
}

void LookupModel::setFilter(FilterMode mode, const QString &text)
{
    mFilterMode = mode;
    mFilterText = mode == FilterMode::None ? QString() : mirt::UpCaseStr(text);
    rebuild();
}

// An unknown field (-1) or a stored row shorter than the field list reads as null instead of
// failing.
QVariant LookupModel::rawValue(int source, int field) const
{
    if (field < 0)
        return {};
    if (source == mEditSource) {
        auto it = mEdit.constFind(mFields[field]);
        if (it != mEdit.cend())
            return *it;
    }
    const QVariantList &r = mRows[source];
    return field < r.size() ? r[field] : QVariant();
}

// Keys are built on first use and kept by source index. A null string marks a key not yet
// computed, so a value whose text is empty is stored as a non-null empty string; otherwise it
// would be recomputed at each call.
QString LookupModel::searchKey(int source) const
{
    if (mKeyCache.size() != mRows.size())
        mKeyCache = QList<QString>(mRows.size());
    QString &k = mKeyCache[source];
    if (k.isNull()) {
        k = mirt::UpCaseStr(ShownText(rawValue(source, fieldIndex(mOrder.searchField))));
        if (k.isNull())
            k = QLatin1String("");
    }
    return k;
}

// The model reset makes views drop their indexes, so a caller that wants to stay on a record keeps
// its sourceRow() and maps it back with rowOfSource(). rebuilt() is emitted after the reset ends,
// when listeners can already read the new rows.
void LookupModel::rebuild()
{
    beginResetModel();
    QList<int> idx;
    for (int i = 0; i < mRows.size(); ++i)
        if (mAlive[i])
            idx << i;
    QList<int> sortFields;
    for (const QString &f : mOrder.sortFields)
        sortFields << fieldIndex(f);
    // The stable sort leaves rows with equal sort fields in source order. An unknown sort field
    // reads as null in every row and so decides nothing.
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
        // A new row stays at the end while it is edited.
        if (mEditNew && (a == mEditSource || b == mEditSource))
            return b == mEditSource && a != mEditSource;
        for (int f : sortFields) {
            int c = compareValues(rawValue(a, f), rawValue(b, f));
            if (c)
                return c < 0;
        }
        return false;
    });
    mShown.clear();
    for (int i : idx) {
        // The new row passes whatever the filter says, since its search field may still be empty;
        // hiding it would leave nothing to edit.
        if (filtered() && !(mEditNew && i == mEditSource)) {
            const QString k = searchKey(i);
            bool pass = mFilterMode == FilterMode::BeginsWith ? k.startsWith(mFilterText)
                                                              : k.contains(mFilterText);
            if (!pass)
                continue;
        }
        mShown << i;
    }
    endResetModel();
    emit rebuilt();
}

int LookupModel::locate(const QString &text) const { return locate(mOrder.searchField, text); }

// Scans the shown rows from the top, so rows hidden by the filter are not found. An empty text
// matches the first row. Only the current order's search field has cached keys; another field's
// keys are computed row by row.
int LookupModel::locate(const QString &field, const QString &text) const
{
    const QString t = mirt::UpCaseStr(text);
    const int f = fieldIndex(field);
    const bool cached = field.compare(mOrder.searchField, Qt::CaseInsensitive) == 0;
    for (int r = 0; r < mShown.size(); ++r) {
        const int s = mShown[r];
        const QString k = cached ? searchKey(s) : mirt::UpCaseStr(ShownText(rawValue(s, f)));
        if (k.startsWith(t))
            return r;
    }
    return -1;
}

int LookupModel::locateNearest(const QString &text) const
{
    if (mShown.isEmpty())
        return -1;
    // The text is shortened from the right until something matches. With rows "10", "12", "20" and
    // the text "125", "125" misses and "12" gives row 1; the text "9" matches nothing and falls
    // through to row 0.
    for (int n = text.size(); n > 0; --n) {
        int r = locate(text.left(n));
        if (r >= 0)
            return r;
    }
    return 0;
}

int LookupModel::find(const QString &field, const QVariant &value) const
{
    return find(QStringList{field}, QVariantList{value});
}

// `values` needs at least as many entries as `fields`. Case counts here, unlike in locate(), and a
// null value matches a null field.
int LookupModel::find(const QStringList &fields, const QVariantList &values) const
{
    QList<int> f;
    for (const QString &n : fields)
        f << fieldIndex(n);
    for (int r = 0; r < mShown.size(); ++r) {
        bool eq = true;
        for (int i = 0; i < f.size() && eq; ++i)
            eq = compareValues(rawValue(mShown[r], f[i]), values[i]) == 0;
        if (eq)
            return r;
    }
    return -1;
}

QVariant LookupModel::value(int row, const QString &field) const
{
    if (row < 0 || row >= mShown.size())
        return {};
    return rawValue(mShown[row], fieldIndex(field));
}

QVariantMap LookupModel::record(int row) const
{
    if (row < 0 || row >= mShown.size())
        return {};
    return sourceRecord(mShown[row]);
}

QVariantMap LookupModel::sourceRecord(int source) const
{
    QVariantMap m;
    if (source < 0 || source >= mRows.size())
        return m;
    for (int i = 0; i < mFields.size(); ++i)
        m.insert(mFields[i], rawValue(source, i));
    return m;
}

// Reads the stored row directly, because rawValue() would return the buffer's values.
QVariantMap LookupModel::editOriginal() const
{
    QVariantMap m;
    if (!editing() || mEditNew)
        return m;
    const QVariantList &r = mRows[mEditSource];
    for (int i = 0; i < mFields.size(); ++i)
        m.insert(mFields[i], i < r.size() ? r[i] : QVariant());
    return m;
}

int LookupModel::sourceRow(int row) const
{
    return row >= 0 && row < mShown.size() ? mShown[row] : -1;
}

int LookupModel::rowOfSource(int source) const { return mShown.indexOf(source); }

bool LookupModel::beginEdit(int row)
{
    if (editing() || row < 0 || row >= mShown.size())
        return false;
    mEditSource = mShown[row];
    mEditNew = false;
    mEditModified = false;
    // mEditSource already points at this row, so sourceRecord() looks in the buffer first. The
    // snapshot is right only because the buffer is empty at this point; whatever ends an edit must
    // clear it.
    mEdit = sourceRecord(mEditSource);
    return true;
}

// The stored row holds only nulls; the defaults go into the buffer alone, so cancelling has
// nothing to undo in them. Returns -1 when an edit is already open.
int LookupModel::appendNew(const QVariantMap &defaults)
{
    if (editing())
        return -1;
    QVariantList r(mFields.size());
    mRows << r;
    mAlive << true;
    mKeyCache.clear();
    mEditSource = int(mRows.size()) - 1;
    mEditNew = true;
    mEditModified = false;
    mEdit.clear();
    for (const QString &f : mFields)
        mEdit.insert(f, QVariant());
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        // A default is filed under the model's own spelling of the field, which rawValue() looks
        // up exactly. Defaults for unknown fields are ignored.
        int f = fieldIndex(it.key());
        if (f >= 0)
            mEdit.insert(mFields[f], it.value());
    }
    rebuild();
    return rowOfSource(mEditSource);
}

int LookupModel::editRow() const { return editing() ? rowOfSource(mEditSource) : -1; }

void LookupModel::setEditValue(const QString &field, const QVariant &v)
{
    int f = fieldIndex(field);
    if (!editing() || f < 0)
        return;
    mEdit.insert(mFields[f], v);
    mEditModified = true;
    // Only a repaint is signalled. Re-sorting waits for the next rebuild, so the row does not jump
    // away while the user types in it.
    int r = editRow();
    if (r >= 0)
        emit dataChanged(index(r, 0), index(r, columnCount() - 1));
}

// Values in `stored` win over the buffer, field by field, if their keys match the field names
// exactly, case included. With the edit closed, the row is sorted and filtered like the others, so
// the result is -1 when the current filter hides it.
int LookupModel::commitEdit(const QVariantMap &stored)
{
    if (!editing())
        return -1;
    const int s = mEditSource;
    QVariantList r(mFields.size());
    for (int i = 0; i < mFields.size(); ++i)
        r[i] = stored.contains(mFields[i]) ? stored.value(mFields[i]) : mEdit.value(mFields[i]);
    mRows[s] = r;
    mEditSource = -1;
    mEditNew = false;
    mEditModified = false;
    mEdit.clear();
    // This must come before rebuild(), whose filter would otherwise test the row by its old text.
    if (s < mKeyCache.size())
        mKeyCache[s] = QString();
    rebuild();
    return rowOfSource(s);
}

void LookupModel::cancelEdit()
{
    if (!editing())
        return;
    // An abandoned new row is marked dead and not erased, so source indexes held elsewhere still
    // point at the same rows.
    if (mEditNew)
        mAlive[mEditSource] = false;
    mEditSource = -1;
    mEditNew = false;
    mEditModified = false;
    mEdit.clear();
    rebuild();
}

// The caller deletes the record from storage; here the row only stops being shown. An edit open on
// this row is discarded, while one on another row stays open.
void LookupModel::removeShownRow(int row)
{
    const int s = sourceRow(row);
    if (s < 0)
        return;
    if (s == mEditSource) {
        mEditSource = -1;
        mEditNew = false;
        mEdit.clear();
    }
    mAlive[s] = false;
    rebuild();
}

int LookupModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(mShown.size());
}

int LookupModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(mColumns.size());
}

QVariant LookupModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= mShown.size() || index.column() >= mColumns.size())
        return {};
    const int f = mColumnField.value(index.column(), -1);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        QVariant v = rawValue(mShown[index.row()], f);
        // Editors get the stored value with its type; rounding and date formatting are for display
        // only. With six decimals, 2.5 shows as "2.500000" but is edited as 2.5.
        if (role == Qt::EditRole)
            return v;
        const int dec = mColumns[index.column()].decimals;
        if (dec >= 0 && !v.isNull() && isNumber(v))
            return QString::number(v.toDouble(), 'f', dec);
        return ShownText(v);
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(mColumns[index.column()].align);
    default:
        // Roles not handled above go to the caller's hook, which receives the shown row number and
        // not the source index.
        return mRowRole ? mRowRole(*this, index.row(), role) : QVariant();
    }
}

bool LookupModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !mEditable)
        return false;
    const int row = index.row();
    const int f = mColumnField.value(index.column(), -1);
    // An editor closing on an untouched cell writes nothing.
    if (!editing() && rawValue(mShown[row], f).toString() == value.toString())
        return true;
    if (!editing() && !beginEdit(row))
        return false;
    // One buffer serves the whole model, so a cell in another row is refused until the open edit
    // is committed or cancelled.
    if (editRow() != row)
        return false;
    QVariant v = value;
    const QString field = mColumns[index.column()].field;
    // The check may rewrite `v`, and the rewritten value is what enters the buffer. The edit is
    // already open by now, so a refusal leaves it open without this value.
    if (mCellCheck && !mCellCheck(field, v))
        return false;
    setEditValue(field, v);
    return true;
}

QVariant LookupModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || section < 0 || section >= mColumns.size())
        return QAbstractTableModel::headerData(section, o, role);
    if (role == Qt::DisplayRole)
        return mColumns[section].title;
    if (role == Qt::FontRole && section == mHighlight) {
        QFont f;
        f.setBold(true);
        return f;
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(mColumns[section].align);
    return {};
}

Qt::ItemFlags LookupModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (mEditable && index.isValid() && mColumns[index.column()].editable)
        f |= Qt::ItemIsEditable;
    return f;
}

void LookupModel::setEditable(bool on) { mEditable = on; }

void LookupModel::setHighlightColumn(int column)
{
    mHighlight = column;
    // The upper bound is kept at 0 or more, so a model without columns does not signal section -1.
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, int(mColumns.size()) - 1));
}

} // namespace mirt::lookup
