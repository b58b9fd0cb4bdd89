// TSelSmetForm "Избор на сметки" (global SelSmetForm): a check list of every account. After
// it closes the caller reads SelCount, FirstSmetka and SelectedCodes() (bound one parameter per
// code: see Placeholders/ChunkCodes in SmetStru.h); SelList is the quoted text of the same
// codes, for headings only. The check marks of SmetList stay readable after the close.
#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace mirt::reg {

class TSelSmetForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSelSmetForm(QWidget *parent = nullptr);

    int SelCount = 0;
    QString FirstSmetka;
    QString SelList;
    int LastIndex = -1;
    QListWidget *SmetList;
    QPushButton *SelAllBtn, *ClearBtn, *ExitBtn;

    // The codes of the checked items, in list order.
    QStringList SelectedCodes() const;
    // Fills the list (activation); false with the error shown when the chart cannot be read.
    bool FormActivate();
    int ShowModal() { return exec(); }

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
};

} // namespace mirt::reg

extern mirt::reg::TSelSmetForm *SelSmetForm;
