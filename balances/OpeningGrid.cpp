/*
 * Presents the document's rows to two Qt table views without copying them: each model reads and
 * writes TOpeningDoc directly on every call. The analytic model keeps a list of row numbers in
 * display order, the lines model the number of the one row whose lines it shows. An edit passes
 * the flags check, is parsed, is written into the row or line, goes to StoreWork() and is then
 * announced to the views. Whoever adds, removes or reorders document rows has to call Reload() or
 * SetRow() afterwards, because neither model notices such changes itself.
 */
#include "OpeningGrid.h"

#include "BalCommon.h"
#include "GridRoles.h"
#include "MirtLibQt.h"
#include "Prompt.h"

#include <QColor>

namespace mirt::bal {

namespace {
// Ordered by QuantSet from 2 to 7, so the index is QuantSet - 2: 4 gives "Стоки".
const char *const kStockTitles[] = {"Материали", "Продукция", "Стоки", "Амбалаж", "Млади животни",
                                    "Животни за угояване"};

bool Saldo(const TOpeningDoc &d) { return d.mode() == OpeningMode::Saldo; }
} // namespace

QString EditNumber(double v)
{
    // Always six decimals here, so there is a point for the stripping to stop at: 12.5 becomes
    // "12.500000", then "12.5".
    QString t = QString::number(RealRound(6, v), 'f', 6);
    while (t.endsWith('0'))
        t.chop(1);
    // A whole number has lost all its decimals by now: "100.000000" is "100." here and ends as
    // "100", its own zeros kept.
    if (t.endsWith('.'))
        t.chop(1);
    // A tiny negative that rounds to zero would otherwise show a minus sign.
    return t == QStringLiteral("-0") ? QStringLiteral("0") : t;
}

// ---- Analytic rows -------------------------------------------------------------------------

TAnalGridModel::TAnalGridModel(TOpeningDoc &doc, QObject *parent) : QAbstractTableModel(parent), mDoc(doc) {}

// mOrder is a snapshot, so it is replaced inside the reset. The reset also makes the views drop
// their current cell and selection; a caller that wants them back must set them again.
void TAnalGridModel::Reload()
{
    beginResetModel();
    mOrder = mDoc.Shown(mByCode);
    endResetModel();
}

// The flag decides the row order, the level text shown and how typed level text is read, so the
// order is rebuilt with it.
void TAnalGridModel::SetByCode(bool byCode)
{
    mByCode = byCode;
    Reload();
}

// With mOrder {2, 0, 1}, grid row 0 is document row 2, and GridRowOf(2) gives 0 back.
int TAnalGridModel::RowOf(int gridRow) const
{
    return gridRow >= 0 && gridRow < mOrder.size() ? mOrder[gridRow] : -1;
}

int TAnalGridModel::GridRowOf(int row) const { return int(mOrder.indexOf(row)); }

// Balances have the side in column 0, so column 1 is level 1; turnovers have no side column and
// level 1 is column 0.
int TAnalGridModel::LevelOf(int column) const
{
    const int level = column - LevelColumn(1) + 1;
    return level >= 1 && level <= 6 ? level : 0;
}

int TAnalGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(mOrder.size());
}

// Both modes come to 8 columns: side, six levels and one amount, or six levels and two turnovers.
int TAnalGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : AmountColumn() + (Saldo(mDoc) ? 1 : 2);
}

QVariant TAnalGridModel::data(const QModelIndex &index, int role) const
{
    const int r = RowOf(index.row());
    // The second test covers an order list that is older than the document, when rows were removed
    // before Reload().
    if (r < 0 || r >= mDoc.rows.size())
        return {};
    const OpenRow &row = mDoc.rows[r];
    const int c = index.column();
    if (role == Qt::TextAlignmentRole)
        return c >= AmountColumn() ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    const int level = LevelOf(c);
    const bool used = level >= 1 && level <= mDoc.AnalLevels;
    // The levels the account has stand out in the info colour and open their choosers.
    if (role == Qt::BackgroundRole)
        return used ? QVariant(QColor(255, 255, 225)) : QVariant();
    // `used` must be tested first: it keeps level - 1 from indexing with 0 or beyond the account's
    // levels.
    if (role == widgets::EllipsisRole)
        return used && !FreeText(mDoc.levels[level - 1].nom);
    // In turnovers SideColumn() is -1, which no cell matches, so no pick list is offered.
    if (role == widgets::PickListRole)
        return c == SideColumn() ? QVariant(QStringList{QStringLiteral("Dt"), QStringLiteral("Kt")}) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (c == SideColumn())
        return row.vid;
    if (const int l = LevelOf(c))
        return mByCode ? row.codes[l - 1] : row.names[l - 1];
    const double v = Saldo(mDoc) ? row.suma : (c == AmountColumn() ? row.dtSuma : row.ktSuma);
    // The editor gets up to six decimals, the cell the account totals' decimals.
    return role == Qt::EditRole ? EditNumber(v) : AmountText(v, mDoc.params.totalDec, 16, true);
}

bool TAnalGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int r = RowOf(index.row());
    // The flags are checked here too, so a direct call cannot change a cell the view would not
    // open.
    if (role != Qt::EditRole || r < 0 || !(flags(index) & Qt::ItemIsEditable))
        return false;
    OpenRow &row = mDoc.rows[r];
    const QString text = value.toString();
    const int c = index.column();
    if (c == SideColumn()) {
        const QString side = text.trimmed();
        if (side != QStringLiteral("Dt") && side != QStringLiteral("Kt"))
            return false;
        row.vid = side;
        mDoc.Modified = true;
    } else if (const int l = LevelOf(c)) {
        if (!mDoc.SetLevelText(row, l, text, mByCode))
            return false;
    } else {
        const std::optional<double> v = TOpeningDoc::ReadAmount(text);
        if (!v) {
            prompt().message(PromptIcon::Error, QString(), QStringLiteral("Невалидна сума!"));
            return false;
        }
        // Rounded before it is stored: with totalDec 2, 12.346 is kept as 12.35.
        const double x = RealRound(mDoc.params.totalDec, *v);
        if (Saldo(mDoc))
            row.suma = x;
        else
            (c == AmountColumn() ? row.dtSuma : row.ktSuma) = x;
        mDoc.Modified = true;
    }
    mDoc.StoreWork();
    // The whole row is repainted, but mOrder stays: a changed code or name keeps its place until
    // the next Reload().
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

// With two analytic levels, levels 3 to 6 can be selected but not edited.
Qt::ItemFlags TAnalGridModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags base = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const int c = index.column();
    if (const int l = LevelOf(c))
        return l <= mDoc.AnalLevels ? base | Qt::ItemIsEditable : base;
    // The amounts of a currency or stock account are the sums of its lines.
    if (c >= AmountColumn() && mDoc.HasQuant())
        return base;
    return base | Qt::ItemIsEditable;
}

QVariant TAnalGridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    if (section == SideColumn())
        return QStringLiteral("Dt / Kt");
    if (const int l = LevelOf(section))
        return mDoc.LevelTitle(l);
    if (Saldo(mDoc))
        return QStringLiteral("Стойност");
    return section == AmountColumn() ? QStringLiteral("Дебит") : QStringLiteral("Кредит");
}

// ---- Lines ---------------------------------------------------------------------------------

TLinesGridModel::TLinesGridModel(TOpeningDoc &doc, QObject *parent) : QAbstractTableModel(parent), mDoc(doc) {}

// A reset, since another row may have a different number of lines.
void TLinesGridModel::SetRow(int row)
{
    beginResetModel();
    mRow = row;
    endResetModel();
}

// Nothing is cached, so the reset only makes the views read the lines again.
void TLinesGridModel::Reload()
{
    beginResetModel();
    endResetModel();
}

// The pointer leads into the document's own list: fetch it anew for each use, as adding or
// removing rows can invalidate it.
QList<OpenLine> *TLinesGridModel::Lines() const
{
    return mRow >= 0 && mRow < mDoc.rows.size() ? &mDoc.rows[mRow].lines : nullptr;
}

int TLinesGridModel::rowCount(const QModelIndex &parent) const
{
    const QList<OpenLine> *l = Lines();
    return parent.isValid() || !l ? 0 : int(l->size());
}

// Code, name and unit, then quantity, rate or price and value in balances, or quantity and amount
// for each side in turnovers.
int TLinesGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : (Saldo(mDoc) ? 6 : 7);
}

QVariant TLinesGridModel::data(const QModelIndex &index, int role) const
{
    const QList<OpenLine> *lines = Lines();
    if (!lines || index.row() >= lines->size())
        return {};
    const OpenLine &l = (*lines)[index.row()];
    const int c = index.column();
    if (role == Qt::TextAlignmentRole)
        return c >= 3 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role == widgets::EllipsisRole)
        return c == 0;
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (c) {
    case 0: return l.code;
    case 1: return l.name;
    case 2: return l.me;
    default: break;
    }
    const bool currency = mDoc.QuantSet == 1;
    const int q = mDoc.QuantDec, v = mDoc.params.totalDec;
    double x;
    int dec;
    if (Saldo(mDoc)) {
        x = c == 3 ? l.quant : c == 4 ? l.rate : l.value;
        // A currency rate shows six decimals, a stock price cenaDec.
        dec = c == 3 ? q : c == 4 ? (currency ? 6 : mDoc.params.cenaDec) : v;
    } else {
        x = c == 3 ? l.dtQuant : c == 4 ? l.dtSuma : c == 5 ? l.ktQuant : l.ktSuma;
        dec = (c == 3 || c == 5) ? q : v;
    }
    return role == Qt::EditRole ? EditNumber(x) : AmountText(x, dec, 16, true);
}

bool TLinesGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    QList<OpenLine> *lines = Lines();
    if (role != Qt::EditRole || !lines || index.row() >= lines->size() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    OpenLine &l = (*lines)[index.row()];
    const QString text = value.toString();
    const int c = index.column();
    if (c == 0) {
        if (!mDoc.SetLineCode(l, text))
            return false;
    } else {
        const bool saldo = Saldo(mDoc);
        const std::optional<double> v = TOpeningDoc::ReadAmount(text, saldo);
        if (!v) {
            prompt().message(PromptIcon::Error, QString(), QStringLiteral("Невалидни данни!"));
            return false;
        }
        if (saldo) {
            (c == 3 ? l.quant : c == 4 ? l.rate : l.value) = *v;
            // Called after the typed figure is stored and told which one it was: 0 quantity, 1
            // rate or price, 2 value. Turnover figures are stored as typed, with no such step.
            mDoc.Recalc(l, c - 3);
        } else {
            (c == 3 ? l.dtQuant : c == 4 ? l.dtSuma : c == 5 ? l.ktQuant : l.ktSuma) = *v;
        }
        mDoc.Modified = true;
    }
    mDoc.StoreWork();
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

// Name and unit cannot be typed; the code in column 0 is the way to change the item.
Qt::ItemFlags TLinesGridModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags base = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return index.column() == 1 || index.column() == 2 ? base : base | Qt::ItemIsEditable;
}

QVariant TLinesGridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    const bool currency = mDoc.QuantSet == 1;
    if (section == 0)
        return currency || mDoc.QuantSet < 2 || mDoc.QuantSet > 7
                   ? QStringLiteral("Валута")
                   : QString::fromUtf8(kStockTitles[mDoc.QuantSet - 2]);
    // Indexed by section - 1, as section 0 has returned above. The empty entry holds the place of
    // section 4, whose caption depends on the kind of account.
    static const char *const saldo[] = {"Наименование", "Мярка", "Количество", "", "Стойност"};
    static const char *const oborot[] = {"Наименование", "Мярка", "Дт кол-во", "Дт оборот", "Кт кол-во",
                                         "Кт оборот"};
    if (Saldo(mDoc)) {
        if (section == 4)
            return currency ? QStringLiteral("Курс") : QStringLiteral("Цена");
        return section <= 5 ? QString::fromUtf8(saldo[section - 1]) : QVariant();
    }
    return section <= 6 ? QString::fromUtf8(oborot[section - 1]) : QVariant();
}

} // namespace mirt::bal
