// The two natural-unit sub-forms of a posting row: TEntryVForm ("Валута", currency lines)
// and TEntryMForm (stock lines, captioned with the stock kind). The lines, their arithmetic
// and writes are TEntryVDoc's and TEntryMDoc's; the forms show and pass typing on.
#pragma once

#include "EntryMDoc.h"
#include "EntryVDoc.h"

#include <QAbstractTableModel>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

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
};

// What both sub-forms share: the header fields, the holdings indicator, the grid, the copy
// and paste buttons and the exit; the kind-specific parts are the virtuals.
class TQuantForm : public QDialog
{
public:
    TQuantForm(QuantSubDoc &doc, const QString &creditLabel, QWidget *parent);

    // The protocol in, the activation, the modal showing, the closing; the result out.
    void Run(QuantProtocol &p);
    // Everything Run does but the modal showing (the tests drive the form without it).
    void Open(const QuantProtocol &p);
    void Finish(QuantProtocol &p);

    // A new line, made current.
    void NewLineClick();
    void DelLineClick();

    virtual int LineCount() const = 0;
    virtual int ColumnCount() const = 0;
    virtual QString Title(int col) const = 0;
    virtual QString Cell(int i, int col) const = 0;
    virtual bool Editable(int col) const = 0;
    virtual bool Hidden(int /*col*/) const { return false; }
    // Typed text for a line's column: false when refused (the engine said why).
    virtual bool Type(int i, int col, const QString &text) = 0;

    QLineEdit *FldTip, *FldDoc, *FldDate, *FldSmet, *FldPoluc, *FldAnal;
    QLabel *NalQuant;
    QTableView *Grid;
    QPushButton *BtnCopy, *BtnPaste, *BtnExit;
    QuantLinesModel model;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void RefreshIndicator();
    virtual void Activate() = 0;
    virtual void Close() = 0;
    virtual int NewLine() = 0;
    virtual bool Delete(int i) = 0;
    virtual void Copy(int i) = 0;
    virtual bool Paste() = 0;
    virtual void AfterScroll(int i) = 0;
    QuantSubDoc &mBase;
};

class TEntryVForm : public TQuantForm
{
public:
    TEntryVForm(db::Database &db, const QSqlDatabase &work, const QString &table,
                QWidget *parent = nullptr);
    TEntryVDoc doc;

    int LineCount() const override { return int(doc.lines.size()); }
    int ColumnCount() const override { return VcValR; }
    QString Title(int col) const override;
    QString Cell(int i, int col) const override;
    bool Editable(int col) const override;
    bool Type(int i, int col, const QString &text) override;

protected:
    void Activate() override { doc.FormActivate(); }
    void Close() override { doc.FormClose(); }
    int NewLine() override { return doc.NewLine(); }
    bool Delete(int i) override { return doc.Delete(i); }
    void Copy(int i) override { doc.Copy(i); }
    bool Paste() override { return doc.Paste(); }
    void AfterScroll(int i) override { doc.AfterScroll(i); }
};

class TEntryMForm : public TQuantForm
{
public:
    TEntryMForm(db::Database &db, const QSqlDatabase &work, const QString &table,
                QWidget *parent = nullptr);
    TEntryMDoc doc;

    int LineCount() const override { return int(doc.lines.size()); }
    int ColumnCount() const override { return McTotal; }
    QString Title(int col) const override;
    QString Cell(int i, int col) const override;
    bool Editable(int col) const override;
    bool Hidden(int col) const override;
    bool Type(int i, int col, const QString &text) override;

    // F10: the row's lines handed to the VAT self-charge protocol for "ДДС-ПР" and "ПРОТ";
    // false when the type is not a protocol's.
    bool ProtocolPrint();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void Activate() override;
    void Close() override { doc.FormClose(); }
    int NewLine() override { return doc.NewLine(); }
    bool Delete(int i) override { return doc.Delete(i); }
    void Copy(int i) override { doc.Copy(i); }
    bool Paste() override { return doc.Paste(); }
    void AfterScroll(int i) override { doc.AfterScroll(i); }

private:
    db::Database &mDb;
    QSqlDatabase mWork;
};

} // namespace mirt::entry
