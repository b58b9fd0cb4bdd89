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
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolBar;
class QToolButton;

namespace mirt::widgets {
class GridKeys;
}

namespace mirt::docs {

// The contractor chosen in the register, and the chooser the issued-document forms open: the
// register sorted by a column (1 code, 2 identification number, 3 VAT number) and searched
// for a text; none when cancelled.
struct KontrChoice
{
    QString code, dan, name;
};
using KontrChooser = std::function<std::optional<KontrChoice>(int sortMode, const QString &search)>;
// The contractors register of the program as that chooser.
std::optional<KontrChoice> ChooseFromKontrForm(int sortMode, const QString &search);

// A number typed into a grid cell ("12,50" as well as "12.50"); a text that is not one beeps
// and shows "Невалидни данни!".
bool TypedNumber(const QVariant &v, double *out);

// The name-length counter under a grid: three blanks, the length in two digits, two blanks.
QString NameSizeText(const QString &name);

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
    // A new line numbered after the largest one, at the end of the grid; it joins FACITEMS
    // when something is typed into it and goes when the cursor leaves it untouched.
    int AppendLine();
    bool HasPending() const { return mPending; }
    void DropPending();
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
    bool IsPending(int row) const { return mPending && row == mLines.size() - 1; }

    TFacDoc &mDoc;
    QList<FacLine> mLines;
    bool mPending = false;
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
    // The contractors register the ID, VAT number and "&Контрагент" buttons open.
    KontrChooser ChooseKontr;
    // mode 2 by the typed ID, 3 by the typed VAT number, 1 from the start ("&Контрагент").
    void KontrChooseClick(int mode);
    void BtnKontrClick() { KontrChooseClick(1); }
    // A new line at the end of the grid, the cursor on its number.
    void NewLineClick();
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
    // The two counters under the grid with their captions.
    QWidget *SizesBox = nullptr;
    QTableView *Grid;
    QToolBar *Navigator;
    QToolButton *BulstatBtn, *DanNomerBtn;
    QPushButton *SaveBtn, *PrintBitBtn, *CopyFacBtn, *QuitBitBtn, *BtnKontr;
    QAction *FacDelItem, *FacItemsDelItem;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    // Escape, "&Изход" and the close box ask before typed lines that are not saved are lost.
    void done(int r) override;
    void SetTotal(double total);
    // The invoice on screen in the layout of the family (the print kind asked first when the
    // company is registered for VAT); false when the user cancelled.
    bool PrintLayout(FacFamily family, const QString &logoPath);
    // A field's row with its label (a field with a button beside it: its whole box).
    void SetRowVisible(QWidget *field, bool visible);
    // The form issues (false: a read-only preview of a stored invoice).
    bool mIssuing = true;

private:
    void ClearKlient();
    void Fill(const KontrData &k);
    void SetHeader(const FacHeader &h);
    void GridCurrentChanged();
    bool CommitLine();
    void DeleteCurrentLine();

    std::unique_ptr<TFacDoc> mDoc;
    FacItemsModel *mItems = nullptr;
    widgets::GridKeys *mKeys = nullptr;
    QList<DDSEURow> mEuRows;
    QStringList BankList;
    KlientBank mKlientBank;
    int Tag = 0;
    bool mLoading = false;
};

} // namespace mirt::docs
