/*
 * Shows the compound posting dialog and turns clicks, keys, buttons and menu items into calls on
 * mDoc, which holds the lines, the sums and the current cell. The view has a cursor of its own, so
 * handlers that work on the current cell first copy it into mDoc with SyncFromView, and those that
 * move it in mDoc copy it back with SyncToView. Refresh then brings the labels, the hint and the
 * mode mark up to date. Showing the dialog activates mDoc, and done closes it.
 */
#include "EntrySl.h"
#include "RadioKeys.h"

#include "EntryDoc.h"
#include "Calculator.h"
#include "MirtLibQt.h"
#include "GridKeys.h"
#include "KeyPreview.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

mirt::entry::TEntrySlForm *EntrySlForm = nullptr;

namespace mirt::entry {

TEntrySlForm::TEntrySlForm(EntryDb &db, EntryChoosers *choosers, QWidget *parent)
    : QDialog(parent), mDoc(db), mChoosers(choosers)
{
    setWindowTitle(QStringLiteral("Въвеждане на сложна статия"));
    auto *layout = new QVBoxLayout(this);
    auto *side = new QGroupBox(QStringLiteral("   Основна сметка   "), this);
    auto *sideLayout = new QHBoxLayout(side);
    mDebit = new QRadioButton(QStringLiteral("Дебит"), side);
    mCredit = new QRadioButton(QStringLiteral("Кредит"), side);
    mDebit->setChecked(true);
    sideLayout->addWidget(mDebit);
    sideLayout->addWidget(mCredit);
    layout->addWidget(side);
    // The two radio buttons exclude each other, so the credit button's toggle reports both
    // directions and one connection is enough.
    connect(mCredit, &QRadioButton::toggled, this, [this](bool on) {
        mDoc.RBtnSmet = on ? 1 : 0;
        mDoc.WriteSides();
    });

    mView = new QTableView(this);
    mView->setModel(&mDoc.grid());
    const int widths[kSlCols] = {30, 60, 90, 90, 20, 20, 20, 20, 96};
    for (int c = 0; c < kSlCols; ++c)
        mView->setColumnWidth(c, widths[c]);
    mView->verticalHeader()->setDefaultSectionSize(16);
    layout->addWidget(mView, 1);
    // The form's keys wherever the focus is; the grid's own keys also inside a cell editor,
    // whose text counts first.
    auto *cells = new widgets::GridKeys(
        mView,
        {Qt::Key_F1, Qt::Key_F5, Qt::Key_F6, Qt::Key_Up, Qt::Key_Down, Qt::Key_Tab,
         Qt::Key_Return, Qt::Key_Enter},
        [this](int key, Qt::KeyboardModifiers) { return KeyPress(key); });
    // Takes only the four form-wide keys and returns false for the others, which leaves the grid's
    // own keys to GridKeys.
    widgets::InstallKeyPreview(this, [this, cells](QKeyEvent *k, QWidget *) {
        const int key = k->key();
        if (key != Qt::Key_F2 && key != Qt::Key_F3 && key != Qt::Key_F4 && key != Qt::Key_F12)
            return false;
        // Text still open in a cell editor has to reach the model first, or F2 and F4 would work
        // with the cell's previous content.
        cells->commit();
        return KeyPress(key);
    });
    connect(mView, &QTableView::clicked, this, [this] {
        SyncFromView();
        mDoc.SetSmetStru();
        Refresh();
    });
    connect(mView, &QTableView::doubleClicked, this, [this] { Choose(); });

    auto *sums = new QHBoxLayout;
    mOsn = new QLabel(this);
    mKor = new QLabel(this);
    mHint = new QLabel(this);
    sums->addWidget(mOsn);
    sums->addWidget(mKor);
    sums->addWidget(mHint, 1);
    layout->addLayout(sums);

    auto *buttons = new QHBoxLayout;
    auto add = [&](const QString &caption, auto slot) {
        auto *b = new QPushButton(caption, this);
        // Buttons in a QDialog are auto-default, so Enter could press one of them instead of
        // moving through the grid.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    add(QStringLiteral("&Копиране (F5)"), [this] { SyncFromView(); mDoc.CopyLine(); });
    add(QStringLiteral("&Вмъкване (F6)"), [this] { SyncFromView(); mDoc.PasteLine(); Refresh(); });
    add(QStringLiteral("&Запис (F2)"), [this] { BtnSaveClick(); });
    add(QStringLiteral("&Отказ (F12)"), [this] { BtnCancelClick(); });
    add(QStringLiteral("&Преизчисляване (F4)"), [this] { BtnRecalcClick(); });
    add(QStringLiteral("Из&чистване (F3)"), [this] { BtnClearClick(); });
    add(QStringLiteral("Калкулатор"), [this] { BtnCalcClick(); });
    layout->addLayout(buttons);

    mCodeWork = new QAction(QStringLiteral("Аналитични сметки по код"), this);
    mCodeWork->setCheckable(true);
    mCodeWork->setChecked(true);
    // Connected to triggered, which setChecked does not emit, so the setChecked call in Refresh
    // cannot start another conversion.
    connect(mCodeWork, &QAction::triggered, this, [this] {
        SyncFromView();
        mDoc.GridOrder();
        Refresh();
    });
    mView->setContextMenuPolicy(Qt::ActionsContextMenu);
    mView->addAction(mCodeWork);
    auto item = [&](const QString &caption, auto slot) {
        auto *a = new QAction(caption, this);
        connect(a, &QAction::triggered, this, slot);
        mView->addAction(a);
    };
    item(QStringLiteral("&Копиране на контировка"), [this] { SyncFromView(); mDoc.CopyLine(); });
    item(QStringLiteral("&Вмъкване на контировка"), [this] { SyncFromView(); mDoc.PasteLine(); });
    item(QStringLiteral("&Изтриване на контировка"), [this] { SyncFromView(); mDoc.DeleteLine(); });
    resize(760, 480);
    // The arrows check the radio button they move to.
    widgets::ArrowsCheckRadios(this);
}

void TEntrySlForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The mode comes from the entry form (CodeWork); the menu item only shows it.
    mDoc.FormActivate();
    Refresh();
}

// Both accept and reject pass through here, so FormClose runs for either result, before the base
// class hides the dialog.
void TEntrySlForm::done(int r)
{
    mDoc.FormClose();
    QDialog::done(r);
}

// The view counts rows from 0 and mDoc from 1, while columns agree. Without a current index, mDoc
// keeps its last position.
void TEntrySlForm::SyncFromView()
{
    const QModelIndex i = mView->currentIndex();
    if (i.isValid()) {
        mDoc.curRow = i.row() + 1;
        mDoc.curCol = i.column();
    }
}

void TEntrySlForm::SyncToView()
{
    mView->setCurrentIndex(mDoc.grid().index(mDoc.curRow - 1, mDoc.curCol));
}

void TEntrySlForm::Refresh()
{
    mCodeWork->setChecked(mDoc.CodeWork);
    mOsn->setText(mDoc.OsnSuma);
    mKor->setText(mDoc.KorSuma);
    // Hints has to run before hint is read below, so that the label and the tooltip suit the
    // current cell.
    mDoc.Hints();
    mHint->setText(mDoc.hint);
    mView->setToolTip(mDoc.hint);
}

// Does nothing without choosers. Column 1 picks an account; level columns pick an item, except
// free-text nomenclatures 9000..9999, which have no list to choose from. A cancelled choice leaves
// the cell unchanged.
void TEntrySlForm::Choose()
{
    SyncFromView();
    if (!mChoosers)
        return;
    const int r = mDoc.curRow, c = mDoc.curCol;
    if (c == 1) {
        if (auto a = mChoosers->Account(mDoc.grid().cell(r, 1))) {
            mDoc.grid().setCell(r, 1, *a);
            // The levels depend on the account, so a new account needs its structure set again.
            mDoc.SetSmetStru();
        }
    } else if (mDoc.IsLevelCol(c) && !FreeTextNom(mDoc.LevelNom(c))) {
        // Level columns start at 2, so column 2 reads LevelNomName[0]. The code is stored even
        // when the name is shown, which lets the cell return to its code later; an item without a
        // name shows its code.
        if (auto p = mChoosers->Pick(mDoc.LevelNom(c), mDoc.LevelNomName[c - 2], mDoc.CodeWork,
                                     mDoc.grid().cell(r, c)))
            mDoc.grid().setConverted(
                r, c, {mDoc.CodeWork || p->name.isEmpty() ? p->code : p->name, p->code});
    }
    Refresh();
}

void TEntrySlForm::BtnSaveClick()
{
    SyncFromView();
    const bool ok = mDoc.BtnSaveClick();
    // Refreshed even when the save is refused, so the dialog that stays open shows the current
    // sums and hint.
    Refresh();
    if (ok)
        accept();
}

void TEntrySlForm::BtnCancelClick()
{
    if (mDoc.BtnCancelClick())
        reject();
}

void TEntrySlForm::BtnClearClick()
{
    mDoc.BtnClearClick();
    SyncToView();
    Refresh();
}

void TEntrySlForm::BtnCalcClick()
{
    SyncFromView();
    // A closed calculator or a result of 0 leaves the amount as it is. Otherwise the result goes
    // to column 8 of the current row, whichever column the cursor is in.
    if (const std::optional<double> v = widgets::TCalculator::Ask(this); v && *v != 0)
        mDoc.grid().setCell(mDoc.curRow, 8,
                            mirt::Trim(mirt::RealToStr(20, mDoc.totalDec, true, *v)));
    Refresh();
}

void TEntrySlForm::BtnRecalcClick()
{
    mDoc.BtnRecalcClick();
    Refresh();
}

// Returns true when the key has been used up; false lets it go on to its usual handling.
bool TEntrySlForm::KeyPress(int key)
{
    SyncFromView();
    switch (key) {
    case Qt::Key_F1: Choose(); return true;
    case Qt::Key_F2: BtnSaveClick(); return true;
    case Qt::Key_F3: BtnClearClick(); return true;
    case Qt::Key_F4: BtnRecalcClick(); return true;
    case Qt::Key_F5: mDoc.CopyLine(); return true;
    case Qt::Key_F6: mDoc.PasteLine(); Refresh(); return true;
    case Qt::Key_F12: BtnCancelClick(); return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Clamped to 1..kSlRows, so Up on the first row and Down on the last stay where they are.
        mDoc.curRow = std::clamp(mDoc.curRow + (key == Qt::Key_Up ? -1 : 1), 1, kSlRows);
        mDoc.SetSmetStru();
        SyncToView();
        Refresh();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // A level not yet accepted by NameEntered opens the chooser, and the cursor stays on that
        // cell.
        if (mDoc.IsLevelCol(mDoc.curCol) && !mDoc.NameEntered(mDoc.curRow, mDoc.curCol)) {
            Choose();
            return true;
        }
        // Without an account there are no levels to walk, so the cursor returns to column 1. From
        // the amount it goes to column 1 of the next row, or of the same row at the end of the
        // grid.
        if (mDoc.grid().cell(mDoc.curRow, 1).trimmed().isEmpty()) {
            mDoc.curCol = 1;
        } else if (mDoc.curCol >= 8) {
            mDoc.curRow = std::min(mDoc.curRow + 1, kSlRows);
            mDoc.curCol = 1;
        } else {
            ++mDoc.curCol;
            if (mDoc.curCol == 2)
                mDoc.SetSmetStru();
            // Skips unused levels: with 2 levels, columns 2 and 3 are visited, and the step to 4
            // exceeds 3 and jumps to the amount. With no levels, column 1 leads straight to 8.
            if (mDoc.curCol > mDoc.grid().levels(mDoc.curRow) + 1)
                mDoc.curCol = 8;
        }
        SyncToView();
        Refresh();
        return true;
    }
    default:
        return false;
    }
}

} // namespace mirt::entry
