// TDeklarForm, "Справка-декларация по ДДС": shows the monthly return of TDeklarEngine in its
// numbered cells, takes the few hand corrections, and writes DEKLAR.TXT and VIES.TXT.
#pragma once

namespace mirt::shell {
class TDateField;
}

#include "DeklProcess.h"

#include <QDialog>
#include <QMap>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;

namespace mirt::vat {

class TDeklarForm : public QDialog
{
    Q_OBJECT
public:
    explicit TDeklarForm(db::Database &db, QWidget *parent = nullptr);
    int ShowModal() { return exec(); }

    TDeklarEngine &engine() { return mEngine; }
    QLineEdit *cellEdit(int cell) const { return mCells.value(cell); }
    QLineEdit *textEdit(const QString &name) const { return mTexts.value(name); }

    void FormActivate();
    void ProcessBtnClick();
    void btnSaveClick();
    void BtnDeklarClick();
    void BtnViesClick();
    void BtnPrintClick();
    void BtnViesPrintClick();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void ShowState();
    void ShowCells();
    void CollectHeader();
    void CollectVies();
    void CellEdited(int cell);
    void SetEditable();
    bool ViesGridOk();
    QLineEdit *AddText(QFormLayout *form, const QString &name, const QString &label);

    TDeklarEngine mEngine;
    bool mActive = false;
    QTabWidget *Pages = nullptr;
    QMap<int, QLineEdit *> mCells;
    QMap<QString, QLineEdit *> mTexts;
    QSpinBox *SprMes = nullptr;
    shell::TDateField *TodayDate = nullptr;
    QLineEdit *OutDrive = nullptr;
    QComboBox *FormOut = nullptr;
    QCheckBox *cbDDS166 = nullptr;
    QComboBox *cbVidLice = nullptr;
    QTableWidget *GridVIES = nullptr;
    QPushButton *ProcessBtn = nullptr, *btnSave = nullptr, *BtnDeklar = nullptr,
                *BtnExit = nullptr, *BtnVies = nullptr, *BtnPrint = nullptr,
                *BtnViesPrint = nullptr;
};

} // namespace mirt::vat
