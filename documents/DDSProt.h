// TDDSProtForm ("Протокол"): issues the VAT self-charge protocol of the document being entered.
// The form shows and collects; the lines, checks, files and writes are TDDSProtDoc's.
#pragma once

namespace mirt::shell {
class TDateField;
}

#include "DDSProtDoc.h"
#include "Facturi.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace mirt::widgets {
class GridKeys;
}

namespace mirt::docs {

class TRepProtForm;

// The grid over the lines; a new line joins them when something is typed into it.
class ProtItemsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ColNo, ColName, ColMe, ColQuant, ColCena, ColLevaSt, ColCount };
    explicit ProtItemsModel(TDDSProtDoc &doc, QObject *parent = nullptr);

    void Reload();
    // A new line at the end, kept out of the lines until something is typed into it.
    int AppendLine();
    bool HasPending() const { return mPending; }
    void DropPending();
    bool RemoveLine(int row);

    int rowCount(const QModelIndex &p = {}) const override;
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : ColCount; }
    QVariant data(const QModelIndex &i, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &i) const override;
    bool setData(const QModelIndex &i, const QVariant &v, int role = Qt::EditRole) override;

signals:
    void lineChanged();

private:
    TDDSProtDoc &mDoc;
    bool mPending = false;
    ProtLine mNew;
};

class TDDSProtForm : public QDialog
{
    Q_OBJECT
public:
    TDDSProtForm(db::Database &db, const ProtParams &params, QWidget *parent = nullptr);
    ~TDDSProtForm() override;

    // Public fields the caller sets before showing.
    QString DocNumb, DocDate, KontrCode;
    double TotalSum = 0;
    int RowKey = 0;
    // The stock lines to take over: their table and order.
    QString StockTable = QStringLiteral("EMAT");
    bool StockByName = false;
    QSqlDatabase Work;
    // The work directory (the work file and the print copy) and the list of bases.
    QString WorkPath, BasesPath;

    bool ProtSaved = false;
    QString ProtWorkFile, LastDDSDost;

    // Runs once per showing (the show event calls it).
    void FormActivate();
    bool ProtRecordOk();
    bool SaveBtnClick();
    void PrintBitBtnClick();
    void ProtDelClick();
    void ProtItemsDelClick();
    void DDSDostBtnClick();
    void DDSDostExit();
    void NewLineClick();

    // The register chooser and what shows the filled layout (replaced by tests).
    KontrChooser ChooseKontr;
    std::function<void(TRepProtForm &)> ShowLayout;

    ProtHeader Header() const;
    TDDSProtDoc &Doc() { return mDoc; }
    ProtItemsModel *Items() { return mItems; }

    QLabel *TitleLbl, *OsnLbl;
    QLineEdit *OldProt, *DDSDost, *FakDost, *KontrName, *DDSStavka, *SastFld, *TotalVal;
    shell::TDateField *DanData;
    QComboBox *DDSOsn;
    QToolButton *DDSDostBtn;
    QTableView *Grid;
    QPushButton *SaveBtn, *PrintBitBtn, *QuitBitBtn;
    QAction *ProtItemsDelItem, *ProtDelItem;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    void FormClose();
    void SetTotal();
    void EditCurrentName();
    bool CommitLine();
    void SetBasisLabel();
    void AddBasis();

    TDDSProtDoc mDoc;
    ProtItemsModel *mItems = nullptr;
    widgets::GridKeys *mKeys = nullptr;
    int Tag = 0;
    bool mLoading = false;
};

} // namespace mirt::docs
