// TSysParForm " Системни параметри": the company's data and the system parameters (SYSPAR,
// DDSPAR, the lock month of SYSPAREX), the default VAT operations through TSysparExForm, the
// company in Users.dat and the working year in ENDING.DAT. Each "&Запис" is one write
// sequence, committed at once; closing is refused while a check fails.
#pragma once

#include "PrintSel.h"
#include "SysParDat.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace mirt {

class TSysparExForm;

// What the dialog needs of the session (set by the shell before it is shown).
struct SysParSession
{
    db::Database *db = nullptr;
    QString configConnection; // the configuration tables' connection (Users, ENDING)
    int curUserID = 1;
    QString curHost;
    QString dataDir;
    bool sysParEmpty = false;
    TSysparExForm *exForm = nullptr; // null: the form makes its own when it is needed
};

class TSysParForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSysParForm(QWidget *parent = nullptr);
    ~TSysParForm() override;
    int ShowModal() { return exec(); }

    SysParSession Session;
    int NewTekMes = 0;
    int Tag = 0;

    void FormActivate();
    bool FldsOk();
    bool BtnSaveClick();
    void BtnExitClick() { close(); }
    void DDSParBtnClick();
    void CBoxDDSRegChange();
    void EditTekMesChange();
    void RestrictOldPeriodClick();
    void EditCityChange();
    void EditBankSmetExit();
    bool CheckSysParEx();

    // Company
    QLineEdit *EditBulstat, *EditName, *EditCity, *EditAdres, *EditBankKod, *EditBanka,
        *EditBankSmet, *EditMol, *edDluznost;
    // VAT registration
    QComboBox *CBoxDDSReg, *cbVidReg;
    QLineEdit *edINDDS, *EditKlon, *EditDDSMol, *EditPhone, *EditDDSIn, *EditDDSOut, *edEGN;
    QSpinBox *EditDDSPerc;
    QPushButton *DDSParBtn;
    // Methods and decimals
    QComboBox *CBoxVal, *CBoxMat, *CBoxProd, *CBoxStoki, *CBoxAmbal, *CBoxMladi, *CBoxUgo;
    QSpinBox *EditValDec, *EditMatDec, *EditProdDec, *EditStokiDec, *EditAmbalDec,
        *EditMladiDec, *EditUgoDec;
    // Bottom panel
    QSpinBox *EditTekMes, *EditTekGod, *EditCenaDec, *EditTotalDec, *MesLockDef;
    TRadioGroup *NomGroup, *PrnGroup;
    QCheckBox *RestrictOldPeriod, *RestrictCorrection, *SaveDelRecs;
    QPushButton *BtnSave, *BtnExit;

    bool SysParFound = false;
    bool SysParExOk = false;
    bool DDSParOk = false;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override { close(); }
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void SetVatEnabled(bool on);
    QList<QWidget *> mVatWidgets;
    std::unique_ptr<TSysparExForm> mOwnEx;
};

} // namespace mirt

extern mirt::TSysParForm *SysParForm;
