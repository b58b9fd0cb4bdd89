// TSysparExForm "Параметри по подразбиране": four groups choosing the default VAT operation
// of purchases and sales, with and without a VAT account, and the buttons that take or leave
// the choice. No logic of its own: the system parameters dialog and the VAT operations
// register fill and read it.
#pragma once

#include "DDSTables.h"
#include "PrintSel.h"

#include <QDialog>

class QGridLayout;
class QPushButton;

namespace mirt {

class TSysparExForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSysparExForm(QWidget *parent = nullptr);
    int ShowModal();
    // "&Отказ" or Escape closed it: the stored choices stay.
    bool Cancelled() const { return mCancelled; }

    // Replaces the items of the four groups (index by DDSDefaultGroup); nothing is chosen.
    void FillGroups(const QStringList lists[4]);
    // Chooses in each group the item of the code; no item when none carries it.
    void SelectCodes(const DDSDefaults &codes);
    // The codes chosen, -1 for a group without a choice.
    DDSDefaults ChosenCodes() const;

    TRadioGroup *noDDSInGroup = nullptr;
    TRadioGroup *DDSInGroup = nullptr;
    TRadioGroup *NoDDSOutGroup = nullptr;
    TRadioGroup *DDSOutGroup = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    TRadioGroup **Group(int g);
    QGridLayout *mGrid;
    QStringList mItems[4];
    bool mCancelled = false;
};

// Fills the form from DDSOPER and SYSPAREX, shows it, and writes the four codes back
// (committed). Returns false with `error` when the database refused.
bool ChooseDDSDefaults(db::Database &db, TSysparExForm *form, QString *error);

} // namespace mirt

extern mirt::TSysparExForm *SysparExForm;
