// TSmetForm " Сметкоплан", the tree editor of the chart of accounts: one root per main account
// and a child per sub-account; the account's code, name, kind, natural units and up to six
// analytic levels; new, save, delete, print and the table form.
#pragma once

#include "SmetPlanDat.h"

#include <functional>

#include <QDialog>

#include <memory>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace mirt::reg {

class TRptFormSmet;

class TSmetForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSmetForm(QWidget *parent = nullptr);
    ~TSmetForm() override;

    int Tag = 0;
    QTreeWidget *SmetTree;
    QLineEdit *SmetEdit, *NameEdit;
    QButtonGroup *StatusGroup, *QuantGroup;
    QTableWidget *LevelGrid;
    QPushButton *NewBtn, *SaveBtn, *DelBtn, *PrintBtn, *TableBtn, *ExitBtn, *LevelBtn;

    void FormActivate();
    void LoadTree();
    void ShowAccount(const QString &smetka);
    void NewBtnClick();
    bool SaveBtnClick();
    bool DelBtnClick();
    void PrintBtnClick();
    void TableBtnClick();
    void ChooseLevel(int row); // THelpForm for the level's nomenclature
    void LevelCodeEntered(int row);
    // The account shown in the form as the user filled it.
    AccountInput Input() const;
    QString CurrentCode() const;
    // Overridable for tests: the table editor, and the print preview.
    std::function<bool()> RunTableEditor;
    std::function<void(TRptFormSmet &)> RunPreview;

    TSmetPlanDat &Plan() { return *mPlan; }

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void done(int r) override;

private:
    void clearForm();
    QTreeWidgetItem *findNode(const QString &smetka) const;

    std::unique_ptr<TSmetDM> mDm;
    std::unique_ptr<TSmetPlanDat> mPlan;
    bool mFilling = false;
    QString mShown; // the code of the account the form shows
    QString mShownInput; // the fields as shown or saved, to tell typed changes at closing
    QString InputText() const;
};

} // namespace mirt::reg
