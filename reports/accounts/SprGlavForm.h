// TSprGlavForm ("Г л а в н а   к н и г а"): the months, the account prefix or the chosen
// accounts, the switch "само сметки с обороти", the book of SPRGLAV that TSprGlavDat fills
// and its outputs.
#pragma once

#include "SprGlav.h"
#include "SprGlavOut.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QStandardItemModel;

namespace mirt::accounts {

class TSprGlavForm : public QDialog
{
    Q_OBJECT
public:
    TSprGlavForm(db::Database &db, const QSqlDatabase &work, QWidget *parent = nullptr);
    ~TSprGlavForm() override;
    int ShowModal() { return exec(); }
    int Tag = 0;

    QSpinBox *StartMes, *EndMes;
    QLineEdit *Smetka;
    QCheckBox *MaxFilter;
    QPushButton *BtnProcess, *BtnPrint, *BtnExcel, *BtnWord, *BtnExit;
    QTableView *GridGlav;

    TSprGlavDat &engine() { return *mDat; }
    void FormActivate();
    bool BtnProcessClick();
    void BtnPrintClick();
    void BtnExcelClick();
    void BtnWordClick();
    void SmetkaButtonClick();
    GlavOutput Output() const;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void done(int r) override;

private:
    void ShowRows();
    void SetOutputEnabled(bool on);

    std::unique_ptr<TSprGlavDat> mDat;
    QStandardItemModel *mModel;
    QStringList mChosen;
};

} // namespace mirt::accounts
