/*
 * Shows the default VAT operations as four radio groups and turns the chosen items into operation
 * codes and back. ChooseDDSDefaults drives the round trip: it loads the item lists, fills the
 * groups, selects the stored codes, shows the form and writes the choice back. The groups have to
 * be filled first, because codes are matched to positions through the lists kept in mItems.
 */
#include "SysParEx.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QLabel>

mirt::TSysparExForm *SysparExForm = nullptr;

namespace mirt {

TSysparExForm::TSysparExForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Параметри по подразбиране"));
    mGrid = new QGridLayout(this);
    const QString texts[4][2] = {
        {QStringLiteral("При въвеждане на покупки, за които не е посочена сметка,"),
         QStringLiteral("по ДДС покупките да се приемат по подразбиране като:")},
        {QStringLiteral("При въвеждане на покупки, за които е посочена сметка,"),
         QStringLiteral("по ДДС покупките да се приемат по подразбиране като:")},
        // Sales are taken as sales: the headings of the sales groups name them.
        {QStringLiteral("При въвеждане на продажби, за които не е посочена сметка"),
         QStringLiteral("по ДДС продажбите да се приемат по подразбиране като:")},
        {QStringLiteral("При въвеждане на продажби, за които е посочена сметка,"),
         QStringLiteral("по ДДС продажбите да се приемат по подразбиране като:")},
    };
    // Without an account above, with one below; purchases left, sales right.
    for (int g = 0; g < 4; ++g) {
        // Each group takes two rows, its heading at row and its buttons at row + 1: DDSIn gets row
        // 2, column 0, so its buttons stand at row 3.
        const int row = (g == NoDDSIn || g == NoDDSOut) ? 0 : 2;
        const int col = (g == NoDDSIn || g == DDSIn) ? 0 : 1;
        mGrid->addWidget(new QLabel(texts[g][0] + "\n" + texts[g][1], this), row, col);
        *Group(g) = new TRadioGroup(QString(), {}, this);
        mGrid->addWidget(*Group(g), row + 1, col);
    }
    // "&Запис" takes the choices, "&Отказ" (and Escape) leaves the stored ones; the close box
    // takes them, as it always did.
    OkBtn = new QPushButton(QStringLiteral("&Запис"), this);
    CancelBtn = new QPushButton(QStringLiteral("&Отказ"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    mGrid->addLayout(buttons, 4, 0, 1, 2);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        mCancelled = true;
        reject();
    });
}

int TSysparExForm::ShowModal()
{
    // The same form can be shown repeatedly, so a cancel from the last showing must not carry
    // over.
    mCancelled = false;
    return exec();
}

void TSysparExForm::keyPressEvent(QKeyEvent *e)
{
    // Escape is noted before the base class closes the dialog; afterwards it would look the same
    // as the close box, which keeps the choices.
    if (e->key() == Qt::Key_Escape)
        mCancelled = true;
    QDialog::keyPressEvent(e);
}

// Returns the address of the member pointer, so that FillGroups can put a new group in its place.
TRadioGroup **TSysparExForm::Group(int g)
{
    switch (g) {
    case NoDDSIn:
        return &noDDSInGroup;
    case DDSIn:
        return &DDSInGroup;
    case NoDDSOut:
        return &NoDDSOutGroup;
    default:
        return &DDSOutGroup;
    }
}

void TSysparExForm::FillGroups(const QStringList lists[4])
{
    for (int g = 0; g < 4; ++g) {
        TRadioGroup **slot = Group(g);
        // The new group takes over the old one's grid cell before the old one is deleted, so
        // pointers to a group must not be kept across this call.
        auto *fresh = new TRadioGroup(QString(), lists[g], this);
        mGrid->replaceWidget(*slot, fresh);
        delete *slot;
        *slot = fresh;
        fresh->SetItemIndex(-1);
        mItems[g] = lists[g];
    }
}

void TSysparExForm::SelectCodes(const DDSDefaults &codes)
{
    for (int g = 0; g < 4; ++g)
        (*Group(g))->SetItemIndex(DDSDefaultIndex(mItems[g], codes.codes[g]));
}

// The array order has to agree with the numbering in Group(), since each position is looked up in
// the item list of the same number.
DDSDefaults TSysparExForm::ChosenCodes() const
{
    DDSDefaults d;
    TRadioGroup *groups[4] = {noDDSInGroup, DDSInGroup, NoDDSOutGroup, DDSOutGroup};
    for (int g = 0; g < 4; ++g)
        d.codes[g] = DDSDefaultCode(mItems[g], groups[g]->ItemIndex());
    return d;
}

// Cancelling counts as success and writes nothing; false is left for database errors.
bool ChooseDDSDefaults(db::Database &db, TSysparExForm *form, QString *error)
{
    QStringList lists[4];
    if (!LoadDDSDefaultLists(db, lists, error))
        return false;
    form->FillGroups(lists);
    DDSDefaults stored;
    if (!ReadDDSDefaults(db, &stored, error))
        return false;
    form->SelectCodes(stored);
    form->ShowModal();
    if (form->Cancelled())
        return true;
    return WriteDDSDefaults(db, form->ChosenCodes(), error);
}

} // namespace mirt
