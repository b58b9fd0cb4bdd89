// TNomForm: the analytic nomenclatures editor (nomenclatures on the left, the items of the
// current one on the right), and TRptFormNom, the print layout of one nomenclature's items.
// The database work is TNomDM's; the form keeps the grids, the search boxes and the filters.
#pragma once

#include "LookupModel.h"
#include "Nom.h"
#include "Report.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;
class QToolBar;
class QMenu;
class QStandardItemModel;

namespace mirt::nom {

// A4 portrait: company, "<code>  <NAME>", date and page in the page header; "КОД" and
// "НАИМЕНОВАНИЕ"; one line per item. Columns of the model: code, name.
class TRptFormNom : public mirt::report::Report
{
public:
    TRptFormNom();
    // Right-aligned code title and field (the print ordered by NOM_INDEX).
    void SetCodeRight(bool right);
    QString SysName;
    mirt::report::Element *FirmaLbl = nullptr;
    mirt::report::Element *LblTitle = nullptr;
    mirt::report::Element *CodeTitle = nullptr;
    mirt::report::Element *CodeField = nullptr;

protected:
    void BeforePrint() override;
};

class TNomForm : public QDialog
{
    Q_OBJECT
public:
    enum class PrintTarget { Windows, Dos, Excel };
    enum class PrintFilterKind { None, BeginsWith, Contains };

    // cfgNom: the user's right over nomenclatures (checked before any deletion).
    TNomForm(TNomDM &dm, bool cfgNom, QWidget *parent = nullptr);
    ~TNomForm() override;

    int ShowModal() { return exec(); }

    // Session values the print uses.
    QString SysName;
    QString WorkDir;

    // Unit state (see the editor's rules).
    QString NomSortField = QStringLiteral("NDEF_CODE");
    QString ItemSortField = QStringLiteral("NOM_CODE");
    QString NomFilterMode = QStringLiteral("S");
    PrintFilterKind ItemPrintFilter = PrintFilterKind::None;
    int NewNomCode = 0;

    // Widgets (public for the offscreen tests).
    mirt::lookup::LookupModel *NomModel;
    mirt::lookup::LookupModel *ItemModel;
    QTableView *DBGridNom;
    QTableView *DBGridItems;
    QLineEdit *EditNom;
    QLineEdit *EditItem;
    QPushButton *BtnSrchNom, *FilterNom, *BtnSrchItem, *BtnFilterItem;
    QPushButton *BtnPrint, *BtnExcel, *BtnExit;
    QMenu *NomPopup, *ItemPopup;

    // Current rows.
    int CurrentNomCode() const;
    QString CurrentNomAlign() const;
    QString CurrentNomName() const;
    bool LocateNom(int code);
    bool LocateItem(const QString &code);

    // Handlers of the lists.
    void FormActivate();
    void NomScroll();
    void EditNomChange(const QString &text);
    void BtnSrchNomClick();
    void FilterNomClick();
    void SortCodeNomClick();
    void SortNameNomClick();
    void SrchCodeNomClick();
    void SrchNameNomClick();
    void DBGridNomEnter();
    bool NomInsert();
    bool NomPost();
    void NomDelete(DeleteKind kind);
    void LeftSortClick();
    void RightSortClick();
    void CalcMaxLClick();

    void EditItemChange(const QString &text);
    void BtnSrchItemClick();
    void BtnFilterItemClick();
    void BtnSortItemCodeClick();
    void BtnSortItemNameClick();
    void SrchCodeItemsClick();
    void SrchNameItemsClick();
    bool ItemInsert();
    bool ItemPost();
    bool ItemDelete();
    // The print of the current nomenclature's items in one of the three outputs; the rows
    // printed are returned for the caller's checks.
    bool BtnPrintClick(PrintTarget target, QList<NomItemRow> *printed = nullptr);

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void done(int r) override;

private:
    void ReloadNoms(int locateCode);
    void ReloadItems(const QString &locateCode);
    void ApplyNomOrder();
    void SetItemOrder(ItemOrder order);
    void ApplyNomFilter(bool on);
    void ApplyItemFilter(bool on);
    void RunNomFilter(const QString &mode);
    void RunItemFilter(const QString &mode, PrintFilterKind printFilter);
    void SetNomSort(const QString &field);
    void SetItemSort(const QString &field, ItemOrder order);
    // The item order that ItemSortField names.
    ItemOrder SortFieldOrder() const;
    void SetAllAlign(const QString &align);
    // The search question; false when cancelled or the cleaned text is empty.
    bool AskSearch(const QString &title, const QString &label, QString (*clean)(const QString &),
                   QString *text);
    // Moves the grid to the first row whose field matches text, else says nothing was found.
    void SearchIn(lookup::LookupModel *model, QTableView *grid, const QString &field,
                  const QString &text);
    bool CheckNomCell(const QString &field, QVariant &value);
    bool CheckItemCell(const QString &field, QVariant &value);
    // False keeps the form open on a row that could not be written.
    bool FormClose();
    QToolBar *Navigator(bool items);
    void Warn(const QString &text);
    void Error(const QString &text);
    void Info(const QString &text);

    TNomDM &mDm;
    bool mCfgNom;
    bool mActivated = false;
    bool mClosed = false;
    bool mInPost = false;
    ItemOrder mItemOrder = ItemOrder::Code;
    bool mNomFiltered = false;
    bool mItemFiltered = false;
};

} // namespace mirt::nom
