// TFacForm: issues the invoice, debit or credit note of the document being entered. The form
// shows and collects; the lines, checks and writes are TFacDoc's.
#pragma once

#include "DDSStavDat.h"
#include "FacPrint.h"
#include "FacturiDoc.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace mirt::docs {

// The grid over FACITEMS: edits go through the line arithmetic and are posted at once.
class FacItemsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ColNRed, ColName, ColMe, ColQuant, ColCena, ColLevaSt, ColDiscount, ColDDS,
                  ColTotal, ColCount };
    explicit FacItemsModel(TFacDoc &doc, QObject *parent = nullptr);

    // The line state the arithmetic needs from the form.
    std::function<QString()> prefix;
    std::function<double()> rate;
    std::function<bool()> autoVat;
    // Asked when a typed VAT differs from the rate's; false rejects it.
    std::function<bool(const QString &)> confirm;

    void Reload();
    // A new line numbered after the largest one.
    int AppendLine();
    FacLine lineAt(int row) const { return mLines.value(row); }

    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(mLines.size()); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : ColCount; }
    QVariant data(const QModelIndex &i, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &i) const override;
    bool setData(const QModelIndex &i, const QVariant &v, int role = Qt::EditRole) override;

signals:
    void totalsChanged();
    void lineChanged();

private:
    TFacDoc &mDoc;
    QList<FacLine> mLines;
};

class TFacLayout;

class TFacForm : public QDialog
{
    Q_OBJECT
public:
    TFacForm(db::Database &db, const QSqlDatabase &work, const FacParams &params,
             QWidget *parent = nullptr);
    ~TFacForm() override;

    // Public fields the caller sets before showing.
    QString DocType, DocNumb, DocDate, KontrCode;
    double TotalSum = 0;
    int RowKey = 0;
    // The stock lines of RowKey taken over in name order (else in code order).
    bool RowByName = false;
    int PayKind = 0;
    // Where DDSEU.CDS is looked for (the company's directory).
    QString EuRatesPath;

    bool FacSaved = false;
    bool EURatesLoaded = false;
    QString CountryPrefix = QStringLiteral("BG");
    bool AutoVAT = false;

    // Runs once per showing (the show event calls it).
    void FormActivate();
    bool RecordOk();
    void SaveBtnClick();
    void FacDelClick();
    void FacItemsDelClick();
    // "&Печат": the invoice on screen in its layout's preview.
    void PrintBitBtnClick();
    // "&Копие": the lines of a stored invoice added below the lines.
    void btnCopyFacClick();
    // What shows the filled layout and what asks original or copy (replaced by tests).
    std::function<void(TFacLayout &)> ShowLayout;
    std::function<int()> AskOriginal;  // 1 original, 0 copy, -1 cancelled
    std::function<QString()> ChooseStored;
    void BulstatFldExit();
    void TipPayFldChange(int index);
    void cbStranaChange(int index);
    void BankaChange(int index);

    FacHeader Header() const;
    TFacDoc &Doc() { return *mDoc; }
    FacItemsModel *Items() { return mItems; }

    // Controls (named as the fields they hold).
    QComboBox *TipPayFld, *cbStrana, *NoDDSOsn, *Banka;
    QLineEdit *OldFakt, *DanData, *BulstatFld, *DanNomerFld, *FirmaFld, *CityFld, *AdresFld,
        *BankSmetFld, *BankKodFld, *BankaFld, *DDSStavka, *SastFld, *TotalVal, *Remarks,
        *PolucFld, *BankSmet, *BankKod, *PayFld;
    QLabel *TitleLbl, *OsnLbl, *CurrSizeLbl, *MaxSizeLbl;
    QTableView *Grid;
    QPushButton *SaveBtn, *PrintBitBtn, *CopyFacBtn, *QuitBitBtn;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void SetTotal(double total);
    // The invoice on screen in the layout of the family (the print kind asked first when the
    // company is registered for VAT); false when the user cancelled.
    bool PrintLayout(FacFamily family, const QString &logoPath);

private:
    void ClearKlient();
    void Fill(const KontrData &k);
    void SetHeader(const FacHeader &h);

    std::unique_ptr<TFacDoc> mDoc;
    FacItemsModel *mItems = nullptr;
    QList<DDSEURow> mEuRows;
    QStringList BankList;
    KlientBank mKlientBank;
    int Tag = 0;
    bool mLoading = false;
};

} // namespace mirt::docs
