// TPKOForm ("Касови операции"): issues the cash receipt or payment order of the document
// being entered, keeps it in KASABOOK and prints it. The writes and texts are TKasaOrderDoc's.
#pragma once

#include "PKODoc.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace mirt::docs {

class TOrderLayout;

class TPKOForm : public QDialog
{
    Q_OBJECT
public:
    TPKOForm(db::Database &db, QWidget *parent = nullptr);

    // Set by the caller before showing.
    int OrderKind = kReceipt;
    QString DocType, DocNumb, DocDate, Partner, Povod;
    double Suma = 0;
    // The company's name and ID for the print.
    QString SysName, SysBulstat;

    bool KasaBookReady = false;

    void FormActivate();
    // "&Запис+печат" (or "&Печат" without the table).
    void SaveBtnClick();
    KasaOrder Order() const;

    // What shows the filled layout (replaced by tests).
    std::function<void(TOrderLayout &)> ShowLayout;

    QLabel *TitleLbl, *PersonLbl;
    QLineEdit *NumbFld, *DateFld, *SumaFld, *PovodFld, *PersonFld, *CardFld, *CardDateFld,
        *AddressFld, *FirmaFld;
    QWidget *DataPanel;
    QPushButton *SaveBtn, *QuitBtn;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    TKasaOrderDoc mDoc;
    int Tag = 0;
};

} // namespace mirt::docs
