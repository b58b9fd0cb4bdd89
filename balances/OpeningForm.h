// TOpeningForm: the screen of the opening balances (TSaldaForm, Salda.h) and of the opening
// turnovers (TNacOborForm, NacObor.h) over TOpeningDoc: the month and account boxes, the two
// boxes of a plain account, the grid of analytic accounts and the grid of the current row's
// currency or stock lines. TKbdSaldaForm is the key list both show.
#pragma once

#include "Opening.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QAction;

namespace mirt::entry {
class EntryChoosers;
}

namespace mirt::bal {

class TKbdSaldaForm : public QDialog
{
    Q_OBJECT
public:
    explicit TKbdSaldaForm(QWidget *parent = nullptr);
    static QStringList Lines();
};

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
    QTableWidget *GridAnal, *GridLines;
    QTabWidget *PageNaturi;
    QAction *NomView;

    void FormActivate();
    void BtnLoadClick();
    bool BtnSaveClick();
    bool BtnDelClick();
    void BtnCalcClick();
    void BtnPrintClick();
    void NomViewClick();
    // Set by the print unit: prints what the form holds (the month's sheet, the rows, lines).
    std::function<void(TOpeningForm &, int what)> printHook;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void done(int r) override;

private:
    void CBoxMesecChange(int index);
    void CBoxSmetChange(const QString &text);
    void SaveChanges();
    void FormEnables();
    void Refresh();
    void RefreshLines();
    void AnalEdited(int row, int col);
    void LineEdited(int row, int col);
    void Choose();
    void NewAnalRow();
    void DeleteAnalRow(bool ask);
    void DeleteLine(bool all);
    void MoveAccount(int how);
    int LevelColumn(int level) const;
    int CurRow() const;
    bool ByCode() const;

    std::unique_ptr<TOpeningDoc> mDoc;
    std::unique_ptr<entry::EntryChoosers> mChoosers;
    bool mRefreshing = false;
    QStringList mAccounts;
};

} // namespace mirt::bal
