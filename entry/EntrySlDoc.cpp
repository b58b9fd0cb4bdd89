#include "EntrySlDoc.h"

#include "Database.h"
#include "EntryDoc.h"
#include "MirtLibQt.h"
#include "Prompt.h"

namespace mirt::entry {

CompoundGrid::CompoundGrid(QObject *parent) : QAbstractTableModel(parent), mRows(kSlRows + 1)
{
    mTitles[0] = QStringLiteral("Дт/Кт");
    mTitles[1] = QStringLiteral("Сметка>");
    mTitles[8] = QStringLiteral("Стойност");
}

int CompoundGrid::rowCount(const QModelIndex &p) const { return p.isValid() ? 0 : kSlRows; }
int CompoundGrid::columnCount(const QModelIndex &p) const { return p.isValid() ? 0 : kSlCols; }

QVariant CompoundGrid::data(const QModelIndex &index, int role) const
{
    const int r = index.row() + 1, c = index.column();
    if (r < 1 || r > kSlRows || c < 0 || c >= kSlCols)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return mRows[r].cells[c];
    if (role == Qt::TextAlignmentRole && c == 8)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

bool CompoundGrid::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || index.column() < 1)
        return false;
    setCell(index.row() + 1, index.column(), value.toString());
    return true;
}

QVariant CompoundGrid::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (o == Qt::Horizontal)
        return section >= 0 && section < kSlCols ? mTitles[section] : QString();
    return section + 1;
}

Qt::ItemFlags CompoundGrid::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() >= 1)
        f |= Qt::ItemIsEditable;
    return f;
}

QString CompoundGrid::cell(int row, int col) const
{
    if (row < 1 || row > kSlRows || col < 0 || col >= kSlCols)
        return {};
    return mRows[row].cells[col];
}

void CompoundGrid::setCell(int row, int col, const QString &text)
{
    if (row < 1 || row > kSlRows || col < 0 || col >= kSlCols)
        return;
    mRows[row].cells[col] = text;
    mRows[row].codes[col].clear();
    const QModelIndex i = index(row - 1, col);
    emit dataChanged(i, i);
}

QString CompoundGrid::code(int row, int col) const
{
    if (row < 1 || row > kSlRows || col < 0 || col >= kSlCols)
        return {};
    return mRows[row].codes[col];
}

void CompoundGrid::setConverted(int row, int col, const AnalCell &c)
{
    setCell(row, col, c.text);
    mRows[row].codes[col] = c.code;
}

void CompoundGrid::setTitle(int col, const QString &title)
{
    if (col < 0 || col >= kSlCols || mTitles[col] == title)
        return;
    mTitles[col] = title;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

QString CompoundGrid::title(int col) const
{
    return col >= 0 && col < kSlCols ? mTitles[col] : QString();
}

void CompoundGrid::clearRow(int row)
{
    for (int c = 1; c < kSlCols; ++c)
        setCell(row, c, QString());
    setLevels(row, 0);
}

int CompoundGrid::levels(int row) const
{
    return row >= 1 && row <= kSlRows ? mRows[row].levels : 0;
}

void CompoundGrid::setLevels(int row, int n)
{
    if (row >= 1 && row <= kSlRows)
        mRows[row].levels = n;
}

// ---- The form's work -----------------------------------------------------------------------

void TEntrySlDoc::WriteSides()
{
    const QString main = RBtnSmet == 0 ? QStringLiteral("Dt") : QStringLiteral("Kt");
    const QString other = RBtnSmet == 0 ? QStringLiteral("Kt") : QStringLiteral("Dt");
    mGrid.setCell(1, 0, main);
    for (int r = 2; r <= kSlRows; ++r)
        mGrid.setCell(r, 0, other);
}

void TEntrySlDoc::FormActivate()
{
    if (Tag == 1)
        return;
    Accepted = false;
    CopyRow = 0;
    WriteSides();
    if (CodeWork != CellsByCode) {
        CodeWork = CellsByCode;
        GridOrder();
    }
    Tag = 1;
}

void TEntrySlDoc::FormClose()
{
    CellsByCode = CodeWork;
    Tag = 0;
}

bool TEntrySlDoc::IsLevelCol(int col) const
{
    return col >= 2 && col <= 7 && col - 1 <= mGrid.levels(curRow);
}

void TEntrySlDoc::SetSmetStru()
{
    const int r = curRow;
    const QString smetka = mGrid.cell(r, 1).trimmed();
    if (smetka.isEmpty())
        mGrid.clearRow(r);
    LevelNomCode.fill(0);
    LevelNomName.fill(QString());
    for (int c = 2; c <= 7; ++c)
        mGrid.setTitle(c, QString());
    if (smetka.isEmpty())
        return;
    db::ReadWatch watch(mDb.database());
    std::optional<SmetInfo> s = mDb.Smet(smetka);
    auto refuse = [&](PromptIcon icon, const QString &text) {
        prompt().message(icon, QString(), text);
        mGrid.setCell(r, 1, QString());
        mGrid.setCell(r, 8, QString());
        mGrid.setLevels(r, 0);
        curCol = 1;
    };
    if (!s && watch.failed())
        return prompt().message(PromptIcon::Error, QString(), watch.told(QString()));
    if (!s)
        return refuse(PromptIcon::Error, QStringLiteral("Непозната сметка ") + smetka);
    if (s->subSmets >= 1)
        return refuse(PromptIcon::Information,
                      QStringLiteral("Не се допуска въвеждане на документи по сметка със "
                                     "подсметки!"));
    if (s->stru.quant >= 1)
        return refuse(PromptIcon::Information, QString::fromUtf8(kCompoundQuantRefused));
    const int anals = std::clamp(s->stru.anals, 0, 6);
    mGrid.setLevels(r, anals);
    for (int n = 0; n < anals; ++n) {
        LevelNomCode[n] = s->stru.anal[n];
        LevelNomName[n] = mDb.NomDefName(s->stru.anal[n]);
        mGrid.setTitle(n + 2, LevelNomName[n] + ">");
    }
    for (int c = anals + 2; c <= 7; ++c)
        mGrid.setCell(r, c, QString());
}

QList<CompoundLine> TEntrySlDoc::Lines() const
{
    QList<CompoundLine> lines;
    for (int r = 1; r <= kSlRows; ++r) {
        if (r > 1 && mGrid.cell(r, 1).trimmed().isEmpty())
            continue;
        CompoundLine l;
        l.account = mGrid.cell(r, 1);
        for (int n = 0; n < 6; ++n) {
            l.levels[n] = mGrid.cell(r, n + 2);
            l.codes[n] = mGrid.code(r, n + 2);
        }
        l.amount = mGrid.cell(r, 8);
        lines << l;
    }
    return lines;
}

void TEntrySlDoc::BtnRecalcClick()
{
    QList<CompoundLine> lines;
    for (int r = 1; r <= kSlRows; ++r)
        lines << CompoundLine{mGrid.cell(r, 1), {}, mGrid.cell(r, 8), {}};
    CompoundSums s = SumCompound(lines, totalDec);
    for (const QString &e : s.errors)
        prompt().message(PromptIcon::Error, QString(), e);
    for (int r = 1; r <= kSlRows; ++r)
        if (s.amounts[r - 1] != mGrid.cell(r, 8))
            mGrid.setCell(r, 8, s.amounts[r - 1]);
    OsnSuma = s.osnSuma;
    KorSuma = s.korSuma;
}

bool TEntrySlDoc::BtnSaveClick()
{
    BtnRecalcClick();
    if (OsnSuma != KorSuma) {
        prompt().message(PromptIcon::Information, QString(), QString::fromUtf8(kCompoundMismatch));
        return false;
    }
    Accepted = true;
    return true;
}

bool TEntrySlDoc::BtnCancelClick()
{
    if (!prompt().ask(PromptIcon::Question, QString(),
                      QStringLiteral("Отказ от сложаната статия и връщане към основния документ? "
                                     "Моля потвърдете."),
                      false))
        return false;
    Accepted = false;
    return true;
}

void TEntrySlDoc::ClearGrid()
{
    for (int r = 1; r <= kSlRows; ++r)
        mGrid.clearRow(r);
    curRow = 1;
    curCol = 1;
}

bool TEntrySlDoc::BtnClearClick()
{
    const bool yes = prompt().ask(
        PromptIcon::Question, QString(),
        QStringLiteral("Изчистване на всички въведени данни от таблицата? Моля потвърдете."), false);
    if (yes)
        ClearGrid();
    curRow = 1;
    return yes;
}

void TEntrySlDoc::PasteLine()
{
    if (CopyRow < 1)
        return;
    for (int c = 1; c <= 8; ++c)
        mGrid.setCell(curRow, c, mGrid.cell(CopyRow, c));
    SetSmetStru();
}

void TEntrySlDoc::DeleteLine()
{
    for (int c = 1; c <= 8; ++c)
        mGrid.setCell(curRow, c, QString());
    mGrid.setLevels(curRow, 0);
}

bool TEntrySlDoc::NameEntered(int row, int col)
{
    curRow = row;
    const int nom = LevelNom(col);
    const QString name = mGrid.cell(row, col);
    if (CodeWork || nom == 0 || FreeTextNom(nom) || name.isEmpty())
        return true;
    if (!mDb.ItemCode(nom, name).isEmpty())
        return true;
    prompt().message(PromptIcon::Warning, QString(),
                     QStringLiteral("Въведеното име не е намерено в номенклатура ") +
                         QString::number(nom) + "-" + LevelNomName[col - 2] +
                         QStringLiteral(". Моля изберете коректен елемент."));
    mGrid.setCell(row, col, QString());
    return false;
}

void TEntrySlDoc::GridOrder()
{
    const int keepRow = curRow;
    const bool toNames = CodeWork;
    for (int r = 1; r <= kSlRows; ++r) {
        if (mGrid.cell(r, 1).trimmed().isEmpty()) {
            for (int c = 2; c <= 7; ++c)
                mGrid.setCell(r, c, QString());
            continue;
        }
        curRow = r;
        SetSmetStru();
        for (int n = 0; n < mGrid.levels(r); ++n) {
            const int col = n + 2, nom = LevelNomCode[n];
            const QString text = mGrid.cell(r, col);
            if (text.isEmpty() || FreeTextNom(nom))
                continue;
            AnalCell converted = ConvertCell(
                {text, mGrid.code(r, col)}, toNames,
                [&](const QString &code) { return mDb.ItemName(nom, code); },
                [&](const QString &name) {
                    return CellCodeOfName(mDb, nullptr, nom, QString(), name, QString())
                        .value_or(QString());
                });
            mGrid.setConverted(r, col, converted);
        }
    }
    CodeWork = !CodeWork;
    curRow = keepRow;
}

void TEntrySlDoc::Hints()
{
    hint.clear();
    if (curCol == 1) {
        if (std::optional<SmetInfo> s = mDb.Smet(mGrid.cell(curRow, 1)))
            hint = QStringLiteral("СМЕТКА: ") + s->name;
    } else if (IsLevelCol(curCol) && CodeWork && !FreeTextNom(LevelNom(curCol))) {
        const QString name = mDb.ItemName(LevelNom(curCol), mGrid.cell(curRow, curCol).trimmed());
        if (!name.isEmpty())
            hint = LevelNomName[curCol - 2] + ": " + name;
    }
}

} // namespace mirt::entry
