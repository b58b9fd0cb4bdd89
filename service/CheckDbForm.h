// TCheckDBForm (" Проверка на интегритета на базата данни"): the six lists of lost rows with
// their repairs, the optimisation after the dated backup and the upper-case name columns; the
// work is TCheckDBDat's.
#pragma once

#include "CheckDb.h"

#include <QDialog>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace mirt::service {

class TCheckDBForm : public QDialog
{
    Q_OBJECT
public:
    explicit TCheckDBForm(QWidget *parent = nullptr);
    ~TCheckDBForm() override;

    QPushButton *CheckBtn, *RepairBtn, *ExitBtn, *OptimBtn, *ChkNom;
    QLabel *ProcessLbl;
    QProgressBar *ProgressBar;
    QTabWidget *PageCheck;
    QTableView *Grids[kCheckPageCount];

    int ShowModal() { return exec(); }
    void FormActivate();
    void CheckBtnClick();
    void PageCheckChange();
    void RepairBtnClick();
    void OptimBtnClick();
    void ChkNomClick();
    void ExitBtnClick() { close(); }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void ShowList(int page, const CheckList &list);
    void CloseLists();
    // What the check found, page by page, for the notice at its end.
    QString CheckEndText() const;
    bool Alone();

    std::unique_ptr<TCheckDBDat> mDat;
    QStandardItemModel *mModels[kCheckPageCount];
    bool mOpen[kCheckPageCount] = {};
    bool mActivated = false;
};

} // namespace mirt::service
