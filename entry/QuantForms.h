// The two natural-unit sub-forms of a posting row: TEntryVForm ("Валута", currency lines)
// and TEntryMForm (stock lines, captioned with the stock kind). The lines, their arithmetic
// and writes are TEntryVDoc's and TEntryMDoc's; the forms show them and pass typing, the
// register choosers, the popup menu, the keys and the prints on.
#pragma once

#include "EntryMDoc.h"
#include "EntryVDoc.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace mirt::docs {
class TFacForm;
}
namespace mirt::reg {
class THoldingsForm;
}
namespace mirt::report {
class Report;
}
namespace mirt::widgets {
class GridKeys;
}

namespace mirt::entry {

class TQuantForm;

// The grid over the sub-form's lines; column c is the lines' column c + 1.
class QuantLinesModel : public QAbstractTableModel
{
public:
    explicit QuantLinesModel(TQuantForm &form) : mForm(form) {}
    void Reload();
    int rowCount(const QModelIndex &p = {}) const override;
    int columnCount(const QModelIndex &p = {}) const override;
    QVariant data(const QModelIndex &i, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &i) const override;
    bool setData(const QModelIndex &i, const QVariant &v, int role = Qt::EditRole) override;

private:
    TQuantForm &mForm;
    int mRows = 0;  // as the view last saw them
};

// What both sub-forms share: the header fields, the holdings indicator, the grid with its keys
// and popup menu, the buttons, and the commands whose rules are alike; the kind-specific parts
// are the virtuals.
class TQuantForm : public QDialog
{
public:
    TQuantForm(QuantSubDoc &doc, const QString &creditLabel, QWidget *parent);

    // The protocol in, the activation, the modal showing, the closing; the result out.
    void Run(QuantProtocol &p);
    // Everything Run does but the modal showing (the tests drive the form without it).
    void Open(const QuantProtocol &p);
    void Finish(QuantProtocol &p);

    // The popup menu, the buttons and the grid's keys.
    void NewMenuClick();      // Insert
    void DelMenuClick();      // F3
    void DelAllMenuClick();   // asks first; Alt+F3 asks its own question
    void FirstMenuClick();
    void LastMenuClick();
    void InfoMenuClick();  // F4
    void BtnCalcClick();
    void BtnCopyClick();
    void BtnPasteClick();
    virtual void BtnPrintClick() = 0;  // F10
    void BtnExitClick();               // F12
    // The register's choice of column col: F1, or the column's ellipsis button.
    virtual void EditButtonClick(int col, bool fromButton) = 0;

    virtual int LineCount() const = 0;
    virtual int ColumnCount() const = 0;
    virtual QString Title(int col) const = 0;
    virtual QString Cell(int i, int col) const = 0;
    virtual bool Editable(int col) const = 0;
    virtual bool Numeric(int col) const = 0;
    virtual bool Hidden(int /*col*/) const { return false; }
    virtual bool HasButton(int col) const { return col == 1; }
    virtual CellColour Colour(int i) = 0;
    virtual bool HasCode(int i) const = 0;
    // Typed text for a line's column: false when refused (the engine said why).
    bool Type(int i, int col, const QString &text);

    QLineEdit *FldTip, *FldDoc, *FldDate, *FldSmet, *FldPoluc, *FldAnal, *FldOpis;
    QLabel *NalQuant;
    QTableView *Grid;
    widgets::GridKeys *Keys;
    QPushButton *BtnCopy, *BtnPaste, *BtnCalc, *BtnPrint, *BtnExit;
    QAction *NewMenu, *DelMenu, *DelAllMenu, *FirstMenu, *LastMenu, *InfoMenu, *PrintMenu;
    QuantLinesModel model;
    // Shows a filled print layout: its preview (tests read its pages).
    std::function<void(report::Report &)> ShowLayout;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void done(int r) override;
    // The engine's text typed into a line's column.
    virtual bool TypeText(int i, int col, const QString &text) = 0;
    virtual void Activate() = 0;
    virtual void Close() = 0;
    virtual int NewLine() = 0;
    virtual bool Delete(int i) = 0;
    virtual bool DeleteAll() = 0;
    virtual void Copy(int i) = 0;
    virtual bool Paste() = 0;
    virtual void AfterScroll(int i) = 0;
    virtual void CalcValue(int i, double value) = 0;
    // Shows or hides the columns by the engine's state.
    void ApplyColumns();
    // The model again, the engine's current line and column in the grid, the indicator.
    void SyncToView();
    void RefreshIndicator();
    // Commits a cell being edited; false when its text was refused.
    bool PostPending();
    // The grid's current line (-1 none) and column (the lines' numbering), told to the engine.
    int CurrentLine();
    void TakeCurrent();
    void AddMenuItem(QAction *a);
    // The register's rows chosen for the row (several when marked), given to `fill`.
    void ChooseItems(int nom, const QString &caption, bool gridFirst,
                     const std::function<void(const QList<ChosenItem> &)> &fill);
    // What the holdings information shows of line i: the form, the item's key and name, and
    // whether only the row's account is shown.
    struct InfoItem
    {
        reg::THoldingsForm *form;
        QString key, name;
        bool ownAccount;
    };
    virtual InfoItem Info(int i) const = 0;
    QuantSubDoc &mBase;

private:
    bool GridKey(int key, Qt::KeyboardModifiers modifiers);
    void Step(int dir);
    void DeleteAllLines(const QString &question);
    int mJump = 0;  // the column a fill moved the cursor to, taken by the next step key
};

class TEntryVForm : public TQuantForm
{
public:
    TEntryVForm(db::Database &db, const QSqlDatabase &work, const QString &table,
                QWidget *parent = nullptr);
    TEntryVDoc doc;

    void BtnPrintClick() override;
    void EditButtonClick(int col, bool fromButton) override;

    int LineCount() const override { return int(doc.lines.size()); }
    int ColumnCount() const override { return VcValR; }
    QString Title(int col) const override;
    QString Cell(int i, int col) const override;
    bool Editable(int col) const override;
    bool Numeric(int col) const override { return col >= VcME; }
    CellColour Colour(int i) override { return doc.LineColour(i); }
    bool HasCode(int i) const override { return !NoBlanks(doc.lines.at(i).val).isEmpty(); }

protected:
    bool TypeText(int i, int col, const QString &text) override;
    InfoItem Info(int i) const override;
    void Activate() override { doc.FormActivate(); }
    void Close() override { doc.FormClose(); }
    int NewLine() override { return doc.NewLine(); }
    bool Delete(int i) override { return doc.Delete(i); }
    bool DeleteAll() override { return doc.DeleteAll(); }
    void Copy(int i) override { doc.Copy(i); }
    bool Paste() override { return doc.Paste(); }
    void AfterScroll(int i) override { doc.AfterScroll(i); }
    void CalcValue(int i, double value) override { doc.CalcValue(i, value); }
};

class TEntryMForm : public TQuantForm
{
public:
    TEntryMForm(db::Database &db, const QSqlDatabase &work, const QString &table,
                QWidget *parent = nullptr);
    TEntryMDoc doc;
    QAction *ValSetMenu, *OtcMatItem;

    void BtnPrintClick() override { PrintMenuClick(); }
    void EditButtonClick(int col, bool fromButton) override;
    // F10, "&Печат (F10)" and "&Печат на таблицата ": the invoice, the VAT protocol or the
    // layout, by the document's type and the row.
    void PrintMenuClick();
    void ValSetMenuClick();
    void OtcMatItemClick();
    // A click on a column's title: the lines by code (column 0) or by name (column 1).
    void GridMatTitleBtnClick(int section);

    // Shows the invoice form the lines were handed to (its modal showing; tests look at it).
    std::function<void(docs::TFacForm &)> ShowFacForm;
    // The VAT self-charge protocol's hand-over; without one its types print the layout.
    std::function<void(const StockHandOver &)> ShowProtocol;

    int LineCount() const override { return int(doc.lines.size()); }
    int ColumnCount() const override { return McTotal; }
    QString Title(int col) const override;
    QString Cell(int i, int col) const override;
    bool Editable(int col) const override;
    bool Numeric(int col) const override { return col >= McQuant && col != McVal; }
    bool Hidden(int col) const override;
    bool HasButton(int col) const override { return col == McMat || col == McVal; }
    CellColour Colour(int i) override { return doc.LineColour(i); }
    bool HasCode(int i) const override { return !NoBlanks(doc.lines.at(i).mat).isEmpty(); }

protected:
    bool TypeText(int i, int col, const QString &text) override;
    InfoItem Info(int i) const override;
    void Activate() override;
    void Close() override { doc.FormClose(); }
    int NewLine() override { return doc.NewLine(); }
    bool Delete(int i) override { return doc.Delete(i); }
    bool DeleteAll() override { return doc.DeleteAll(); }
    void Copy(int i) override { doc.Copy(i); }
    bool Paste() override { return doc.Paste(); }
    void AfterScroll(int i) override { doc.AfterScroll(i); }
    void CalcValue(int i, double value) override { doc.CalcValue(i, value); }

private:
    void HandToInvoice();
    db::Database &mDb;
    QSqlDatabase mWork;
};

} // namespace mirt::entry
