/*
 * Serves the batch editor's two grids from snapshots: each model copies its rows out of the
 * engine's work tables on reload, answers the view from that copy, and looks rows up by record
 * key. An edit first makes the edited row the engine's current one, then calls a setter that takes
 * no key, and finally reads that single row back, so the grid shows what the tables hold. Both
 * models share one engine object, so a change of its current document has to be followed by a
 * reload of the lines. Editors get pick lists, masks and length limits through extra item roles.
 */
#include "EntrViewModels.h"

#include "EntryRules.h"
#include "GridRoles.h"

#include <QColor>

namespace mirt::documents {

namespace {

// Indexed by document column, so the order must follow the column enumeration. The bytes are UTF-8
// and headerData decodes them as such.
const char *const kDocTitles[DocCols] = {
    "Статус",    "Текущ месец", "Нов месец", "Тип",       "Номер",
    "Дата док.", "Осчетов.",    "Архив",     "Арх.номер", "Описание на документа",
    "Стойност",  "ДДС"};
// Field names handed to SetDocField, indexed by column. The empty entries belong to columns that
// flags() keeps from being edited, so setData does not reach them.
const char *const kDocFields[DocCols] = {"",        "",        "NewMesec", "DocType",
                                         "DocNumb", "DocDate", "AccDate",  "DocArc",
                                         "DocArcN", "DocText", "",         ""};
// Longest text per column; 0 means that no limit is reported to the editor.
const int kDocLengths[DocCols] = {0, 0, 0, 20, 20, 0, 0, 10, 10, 60, 0, 0};
// In a Qt input mask 0 is an optional digit, and the character after the semicolon shows unfilled
// places, here a space.
const char *const kDateMask = "00.00.0000; ";

QColor Colour(const std::array<int, 3> &c)
{
    return QColor(c[0], c[1], c[2]);
}

// An invalid date shows as an empty cell.
QString DateCell(const QDate &d)
{
    return d.isValid() ? entry::DateText(d) : QString();
}

} // namespace

// Fixed notation with two decimals whatever the magnitude: 1234.5 gives 1234.50.
QString AmountText(double v)
{
    return QString::number(v, 'f', 2);
}

// ---- Documents ------------------------------------------------------------------------------

BatchDocModel::BatchDocModel(TEntryViewDoc &view, QObject *parent)
    : QAbstractTableModel(parent), mView(view)
{
}

// The reset makes views drop their selection and persistent indexes, so use refreshRow when a
// single document has changed.
void BatchDocModel::reload()
{
    beginResetModel();
    mRows = mView.work().Docs();
    endResetModel();
}

// Replaces one row in place and leaves row numbers as they are. A key outside the snapshot is
// ignored; if the record can no longer be read, the old copy stays.
void BatchDocModel::refreshRow(qint64 wkey)
{
    const int r = rowOf(wkey);
    if (r < 0)
        return;
    if (const std::optional<BatchDoc> d = mView.work().Doc(wkey))
        mRows[r] = *d;
    emit dataChanged(index(r, 0), index(r, DocCols - 1));
}

int BatchDocModel::rowOf(qint64 wkey) const
{
    for (int r = 0; r < mRows.size(); ++r)
        if (mRows[r].WKey == wkey)
            return r;
    return -1;
}

// Returns 0 for a row outside the snapshot, so 0 serves as "no document".
qint64 BatchDocModel::keyAt(int row) const
{
    return row >= 0 && row < mRows.size() ? mRows[row].WKey : 0;
}

int BatchDocModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(mRows.size());
}

int BatchDocModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : DocCols;
}

QVariant BatchDocModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= mRows.size())
        return {};
    const BatchDoc &d = mRows[index.row()];
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
    // The editor opens with the same text the cell shows, so dates and amounts are edited in their
    // formatted form.
    case Qt::EditRole:
        switch (c) {
        case DcStatus:
            return StatusName(d.Status);
        case DcOldMesec:
            return d.OldMesec;
        case DcNewMesec:
            return QString::number(d.NewMesec);
        case DcType:
            return d.DocType;
        case DcNumb:
            return d.DocNumb;
        case DcDate:
            return DateCell(d.DocDate);
        case DcAccDate:
            return DateCell(d.AccDate);
        case DcArc:
            return d.DocArc;
        case DcArcN:
            return d.DocArcN;
        case DcText:
            return d.DocText;
        case DcSuma:
            return AmountText(d.DocSuma);
        case DcDDS:
            return AmountText(d.DocDDS);
        default:
            return {};
        }
    case Qt::BackgroundRole:
        return Colour(StatusColour(d.Status));
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    case Qt::TextAlignmentRole:
        return c == DcSuma || c == DcDDS ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case widgets::PickListRole:
        // With sysTekMes at 3 the list is 1, 2, 3.
        if (c == DcNewMesec) {
            // Only the open months of the working year.
            QStringList months;
            for (int m = 1; m <= mView.params.sysTekMes; ++m)
                months << QString::number(m);
            return months;
        }
        return {};
    case widgets::CompletionRole:
        if (c == DcArc) {
            QStringList a = mView.archives;
            // Archives without a name are of no use as completions.
            a.removeAll(QString());
            return a;
        }
        return {};
    case widgets::InputMaskRole:
        return c == DcDate || c == DcAccDate ? QVariant(QString::fromLatin1(kDateMask))
                                             : QVariant();
    case widgets::MaxLengthRole:
        return kDocLengths[c] > 0 ? QVariant(kDocLengths[c]) : QVariant();
    default:
        return {};
    }
}

QVariant BatchDocModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= DocCols)
        return QAbstractTableModel::headerData(section, o, role);
    return QString::fromUtf8(kDocTitles[section]);
}

Qt::ItemFlags BatchDocModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const int c = index.column();
    // The test relies on the enumeration running from the new month to the text without a break;
    // status, old month and the two amounts lie outside it.
    if (c < DcNewMesec || c > DcText)
        return f;
    // The engine's read-only flag describes its current document, so it is applied to that row
    // alone.
    if (mView.DocFieldsReadOnly && keyAt(index.row()) == mView.curDoc)
        return f;
    return f | Qt::ItemIsEditable;
}

bool BatchDocModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const qint64 wkey = keyAt(index.row());
    // Must come before the setters: they take no key and work on the engine's current document.
    mView.curDoc = wkey;
    const QString text = value.toString();
    bool ok;
    if (index.column() == DcNewMesec) {
        bool number = false;
        // Text that is no number reaches the engine as month 0.
        const int month = text.trimmed().toInt(&number);
        ok = mView.NewMesecChanged(number ? month : 0);
    } else {
        ok = mView.SetDocField(QString::fromLatin1(kDocFields[index.column()]), text);
    }
    // Done after a refusal too, so the cell goes back to the stored value.
    refreshRow(wkey);
    return ok;
}

// ---- Lines ----------------------------------------------------------------------------------

BatchLineModel::BatchLineModel(TEntryViewDoc &view, QObject *parent)
    : QAbstractTableModel(parent), mView(view)
{
}

void BatchLineModel::reload()
{
    beginResetModel();
    // Without a current document (key 0) the grid is empty.
    mRows = mView.curDoc ? mView.work().Lines(mView.curDoc) : QList<BatchLine>{};
    endResetModel();
}

void BatchLineModel::refreshRow(qint64 contKey)
{
    const int r = rowOf(contKey);
    if (r < 0)
        return;
    if (const std::optional<BatchLine> l = mView.work().Line(contKey))
        mRows[r] = *l;
    emit dataChanged(index(r, 0), index(r, LineCols - 1));
}

// The titles are read from the engine on each request, so announcing the change is enough and no
// rows are touched.
void BatchLineModel::titlesChanged()
{
    emit headerDataChanged(Qt::Horizontal, LcAnal1, LcAnal6);
}

int BatchLineModel::rowOf(qint64 contKey) const
{
    for (int r = 0; r < mRows.size(); ++r)
        if (mRows[r].ContKey == contKey)
            return r;
    return -1;
}

qint64 BatchLineModel::keyAt(int row) const
{
    return row >= 0 && row < mRows.size() ? mRows[row].ContKey : 0;
}

int BatchLineModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(mRows.size());
}

int BatchLineModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : LineCols;
}

QVariant BatchLineModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= mRows.size())
        return {};
    const BatchLine &l = mRows[index.row()];
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (c == LcStatia)
            return QString::number(l.Statia);
        if (c == LcDt)
            return l.Dt;
        if (c == LcSmetka)
            return l.Smetka;
        // The six level columns are adjacent, so the distance from the first one is the index, 0
        // to 5.
        if (c >= LcAnal1 && c <= LcAnal6)
            return l.AnalName[c - LcAnal1];
        if (c == LcSuma)
            return AmountText(l.Suma);
        if (c == LcNaturi)
            return l.Naturi;
        return {};
    case Qt::BackgroundRole:
        return Colour(LineColour(l.Statia));
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    case Qt::TextAlignmentRole:
        return c == LcSuma ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case widgets::PickListRole:
        return c == LcDt
                   ? QVariant(QStringList{QString::fromUtf8(kDebit), QString::fromUtf8(kCredit)})
                   : QVariant();
    case widgets::MaxLengthRole:
        if (c == LcSmetka)
            return 10;
        if (c >= LcAnal1 && c <= LcAnal6)
            return 40;
        return {};
    default:
        return {};
    }
}

QVariant BatchLineModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= LineCols)
        return QAbstractTableModel::headerData(section, o, role);
    if (section >= LcAnal1 && section <= LcAnal6)
        return mView.levelTitles[section - LcAnal1];
    // The blanks stand for the level columns, answered above from the engine's titles; they keep
    // the later titles at their column numbers.
    static const char *const titles[] = {"Статия", "Дт/Кт", "Сметка", "",         "",      "",
                                         "",       "",      "",       "Стойност", "Натури"};
    return QString::fromUtf8(titles[section]);
}

// LineLevels is known for the current line alone. With 2 levels the first two level columns take
// text and the other four do not; on other lines all six stay open until the line becomes current.
Qt::ItemFlags BatchLineModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const int c = index.column();
    // The levels past the current line's account take nothing.
    if (c >= LcAnal1 && c <= LcAnal6 && keyAt(index.row()) == mView.curLine &&
        c - LcAnal1 >= mView.LineLevels)
        return f;
    return f | Qt::ItemIsEditable;
}

bool BatchLineModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const qint64 key = keyAt(index.row());
    // The setters below work on the current line, so it is switched first. The switch is skipped
    // when the line is already current.
    if (key != mView.curLine)
        mView.SetCurrentLine(key);
    const QString text = value.toString();
    const int c = index.column();
    bool ok = false;
    // Level columns are passed on counted from 1: the first column is level 1, while the arrays
    // use index 0.
    if (c == LcStatia)
        ok = mView.SetLineStatia(text);
    else if (c == LcDt)
        ok = mView.SetLineDt(text);
    else if (c == LcSmetka)
        ok = mView.SetLineSmetka(text);
    else if (c >= LcAnal1 && c <= LcAnal6)
        ok = mView.SetLineAnal(c - LcAnal1 + 1, text);
    else if (c == LcSuma)
        ok = mView.SetLineSuma(text);
    else if (c == LcNaturi)
        ok = mView.SetLineNaturi(text);
    if (ok && c == LcSmetka) {
        // The account's structure names the level columns.
        mView.SetCurrentLine(key);
        titlesChanged();
    }
    // Comes last, after a possible second SetCurrentLine, and runs for refused values as well.
    refreshRow(key);
    return ok;
}

} // namespace mirt::documents
