// TDDSForm, the modal dialog " Дневник по ДДС" in which the user completes the VAT journal
// record of one document. It shows the record of TDDSData and forwards every edit to it.
#pragma once

#include "DDS.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace mirt::entry {

class DealModel;

class TDDSForm : public QDialog
{
    Q_OBJECT
public:
    explicit TDDSForm(db::Database &db, QWidget *parent = nullptr);
    ~TDDSForm() override;

    TDDSData &data() { return mData; }
    // FormActivate, then the dialog modally; the caller reads Saved and Cancelled afterwards.
    int ShowModal();
    // Fills the dialog for a showing (FormActivate) without running its loop.
    void FormActivate();

    // The controls (tests drive them).
    QLabel *WTipDoc, *WDocNumb, *WDocDate, *WArc, *WArcN, *WDocSuma, *KontrName;
    QLineEdit *Bulstat, *DanNomer, *EditOpis, *SumaFld, *DDSFld, *AkcizFld, *CalcDDSFld;
    QToolButton *BulstatBtn, *DanNomerBtn;
    QCheckBox *cbReg;
    QTableView *GridDDS;
    QPushButton *BtnSave, *BtnCancel;

public slots:
    void BtnSaveClick();
    void BtnCancelClick();
    void ClearDDSClick();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void Refresh();
    void BulstatChange(const QString &text);
    TDDSData mData;
    DealModel *mModel;
    bool mRefreshing = false;
    bool mClosed = false;
};

// The contractor chooser and the register's "new contractor" mode over the global TKontrForm.
void UseKontrForm(TDDSData &data);

} // namespace mirt::entry
