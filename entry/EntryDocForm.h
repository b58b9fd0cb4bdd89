// TEntryDocForm (" Избор на документи"): the modal list of stored or deleted documents of one
// month from which the entry form chooses the document to load, over TEntryDocPick; and
// TKbdForm ("Клавиши за управление"), the entry form's key help.
#pragma once

#include "DocPick.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QPlainTextEdit;

namespace mirt::entry {

class TEntryDocForm : public QDialog
{
    Q_OBJECT
public:
    TEntryDocForm(db::Database &db, QWidget *parent = nullptr);
    ~TEntryDocForm() override;

    TEntryDocPick &engine() { return *mPick; }
    int Tag = 0;

    QComboBox *TipDoc, *VidDoc, *Arc, *DtSmet, *KtSmet;
    QLineEdit *FromNumb, *ToNumb, *FromDate, *ToDate, *ArcNumb, *Suma1, *Suma2, *SumFld;
    QLabel *TipDocLbl;
    QTableView *GridDoc;
    QPushButton *BtnFlds, *BtnFilter, *BtnSel, *BtnExit;

    // The archives of the entry form's activation.
    void SetArchives(const QStringList &archives);

    void FormActivate();
    void PrepareDoc();
    void BtnFldsClick();
    void btnFilterClick();
    void TipDocChange();
    void VidDocChange(int index);
    void BtnSelClick();
    void BtnExitClick();
    int currentKey() const;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void ReadFilter();
    void ShowFilter();
    void Position(int key);
    std::unique_ptr<TEntryDocPick> mPick;
    QStandardItemModel *mModel;
    QList<int> mKeys;
    bool mFilling = false;
};

// The key help, shown without waiting.
class TKbdForm : public QDialog
{
    Q_OBJECT
public:
    explicit TKbdForm(QWidget *parent = nullptr);
    QPlainTextEdit *Memo;
    static const QStringList &Lines();
};

} // namespace mirt::entry
