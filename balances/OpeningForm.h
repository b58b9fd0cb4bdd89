// TOpeningForm: the screen of the opening balances (TSaldaForm, Salda.h) and of the opening
// turnovers (TNacOborForm) over TOpeningDoc: the month and account boxes, the two boxes of a
// plain account, the grid of analytic accounts with its navigator, the grid of the current
// row's currency or stock lines with its navigator, the hidden navigator over the chart, the
// popup menus and the prints. TKbdSaldaForm is the key list both show.
#pragma once

#include "EntryDoc.h"
#include "Opening.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPushButton;
class QTableView;
class QTabWidget;
class QToolBar;

namespace mirt::widgets {
class GridKeys;
}
namespace mirt::report {
class Report;
}

namespace mirt::bal {

class TAnalGridModel;
class TLinesGridModel;
enum class OpeningPrint;

class TKbdSaldaForm : public QDialog
{
    Q_OBJECT
public:
    explicit TKbdSaldaForm(QWidget *parent = nullptr);
    static QStringList Lines();
};

// The choosers the grids open (the form set installs the register dialogs).
class TOpeningChoosers
{
public:
    virtual ~TOpeningChoosers() = default;
    // The chooser of a level's nomenclature: the chosen code (byCode) or name, or nullopt.
    virtual std::optional<QString> Item(int nom, const QString &caption, bool byCode,
                                        const QString &search) = 0;
    // The currency (quantSet 1) or stock (2..7) chooser in its selection role: the codes of
    // the selected items in the order chosen, or of the current item when at most one was
    // selected; empty when cancelled.
    virtual QStringList Lines(int quantSet) = 0;
    // The same level chooser giving the chosen item's code and name; by default Item() gives
    // the one it shows.
    virtual std::optional<entry::ItemPick> Pick(int nom, const QString &caption, bool byCode,
                                                const QString &search);
};
// The registers' dialogs: contractors, currencies, stock, nomenclature items.
std::unique_ptr<TOpeningChoosers> RegisterOpeningChoosers();

class TOpeningForm : public QDialog
{
    Q_OBJECT
public:
    TOpeningForm(db::Database &db, const QSqlDatabase &work, OpeningMode mode,
                 QWidget *parent = nullptr);
    ~TOpeningForm() override;

    TOpeningDoc &engine() { return *mDoc; }
    int ShowModal() { return exec(); }
    int Tag = 0;

    QComboBox *CBoxMesec, *CBoxSmet;
    QLineEdit *EditDt, *EditKt;
    QPushButton *BtnSave, *BtnDel, *BtnPrint, *BtnQuit, *BtnLoad, *BtnCalc;
    QTableView *GridAnal, *GridVal, *GridMat;
    QTabWidget *PageNaturi;
    QToolBar *dbnAnal, *DBNav, *SmetNav;
    QMenu *AnalMenu, *ValMenu, *MatMenu;
    QAction *NomView;

    // Replace the register dialogs (tests) or the preview of the prints.
    void SetChoosers(std::unique_ptr<TOpeningChoosers> choosers);
    std::function<void(report::Report &)> ShowLayout;

    TAnalGridModel &AnalModel() { return *mAnal; }
    TLinesGridModel &LinesModel() { return *mLines; }
    // The line grid of the account's kind (GridVal or GridMat).
    QTableView *GridLines() const;
    // The engine's row of the analytic grid's current row (-1 when none).
    int CurRow() const;

    void FormActivate();
    void BtnLoadClick();
    bool BtnSaveClick();
    bool BtnDelClick();
    void BtnCalcClick();
    void BtnPrintClick();
    void NomViewClick();
    void ReloadMenuClick();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    void BuildMenus();
    void BuildNavigators();
    void CBoxMesecChange(int index);
    void CBoxSmetChange(const QString &text);
    void SaveChanges();
    // The question before the edited account's changes are saved or left.
    QString ChangesQuestion() const;
    // The amount of a plain account's box into the account's state; false after its message.
    bool TakeBox(QLineEdit *e);
    void FormEnables();
    void FormDisables();
    void Refresh();
    void RefreshLines();
    void SizeColumns();
    void Step(QTableView *grid, int key, Qt::KeyboardModifiers mods);
    void AnalCurrentChanged(const QModelIndex &current, const QModelIndex &previous);
    void TitleClick(int column);
    void Choose(QTableView *grid, const QModelIndex &index);
    void FillLines(const QStringList &codes);
    void NewAnalRow();
    // Deletes the current analytic row after `question` (none when empty) and then the
    // question every deletion of an analytic row asks.
    void DeleteAnalRow(const QString &question);
    void NewLine();
    void DeleteLine(const QString &question);
    void DeleteAllLines();
    void MoveAccount(int how);
    void KeyF1();
    void KeyF3();
    void KeyF7();
    void Print(OpeningPrint what);
    bool MonthChosen();
    bool CommitEditors();
    void SelectRow(int row, int column);

    std::unique_ptr<TOpeningDoc> mDoc;
    std::unique_ptr<TOpeningChoosers> mChoosers;
    TAnalGridModel *mAnal;
    TLinesGridModel *mLines;
    widgets::GridKeys *mAnalKeys, *mValKeys, *mMatKeys;
    QPointer<TKbdSaldaForm> mKbd;
    bool mRefreshing = false;
    QStringList mAccounts;
};

} // namespace mirt::bal
