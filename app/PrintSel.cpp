#include "PrintSel.h"
#include "RadioKeys.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

mirt::TPrintSelForm *PrintSelForm = nullptr;
mirt::TPrintExtForm *PrintExtForm = nullptr;

namespace mirt {

TRadioGroup::TRadioGroup(const QString &caption, const QStringList &items, QWidget *parent)
    : QGroupBox(caption, parent), mButtons(new QButtonGroup(this))
{
    auto *lay = new QVBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], this);
        mButtons->addButton(b, i);
        lay->addWidget(b);
    }
    connect(mButtons, &QButtonGroup::idClicked, this, &TRadioGroup::Clicked);
    // The arrows check the radio button they move to.
    widgets::ArrowsCheckRadios(this);
}

QAbstractButton *TRadioGroup::Button(int index) const { return mButtons->button(index); }

int TRadioGroup::ItemIndex() const { return mButtons->checkedId(); }
int TRadioGroup::Count() const { return int(mButtons->buttons().size()); }

void TRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton *b = mButtons->button(index)) {
        b->setChecked(true);
        return;
    }
    mButtons->setExclusive(false);
    for (QAbstractButton *b : mButtons->buttons())
        b->setChecked(false);
    mButtons->setExclusive(true);
}

TPrintChoiceForm::TPrintChoiceForm(const QStringList &items, QWidget *parent) : QDialog(parent)
{
    setWindowTitle("В и д   п е ч а т");
    PrintGroup = new TRadioGroup("  Печат под  ", items, this);
    PrintGroup->SetItemIndex(0);
    OkBtn = new QPushButton("&ДА (Enter)", this);
    CancelBtn = new QPushButton("Отказ (Esc)", this);
    OkBtn->setDefault(true);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(PrintGroup);
    lay->addLayout(buttons);
    FitTitle();
}

void TPrintChoiceForm::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::WindowTitleChange || e->type() == QEvent::FontChange)
        FitTitle();
}

void TPrintChoiceForm::FitTitle()
{
    // The letter-spaced caption is wider than the choices: room for it and the title bar's buttons.
    QFont bar = font();
    bar.setBold(true);
    setMinimumWidth(QFontMetrics(bar).horizontalAdvance(windowTitle()) + 140);
}

TPrintSelForm::TPrintSelForm(QWidget *parent) : TPrintChoiceForm({"Windows", "DOS"}, parent) {}

TPrintExtForm::TPrintExtForm(QWidget *parent)
    : TPrintChoiceForm({"Windows (портрет)", "Windows (пейзаж)", "MS-DOS (А4)", "MS-DOS (A3)"},
                       parent)
{
}

void CreatePrintForms(QWidget *parent)
{
    if (!PrintSelForm)
        PrintSelForm = new TPrintSelForm(parent);
    if (!PrintExtForm)
        PrintExtForm = new TPrintExtForm(parent);
}

void FreePrintForms()
{
    delete PrintSelForm;
    PrintSelForm = nullptr;
    delete PrintExtForm;
    PrintExtForm = nullptr;
}

void PresetPrintForms(int sysPrint)
{
    CreatePrintForms();
    PrintSelForm->PrintGroup->SetItemIndex(sysPrint);
    PrintExtForm->PrintGroup->SetItemIndex(2 * sysPrint);
}

bool AskPrintSel(int *item)
{
    if (!PrintSelForm || PrintSelForm->ShowModal() != QDialog::Accepted)
        return false;
    *item = PrintSelForm->PrintGroup->ItemIndex();
    return *item == TPrintSelForm::Windows || *item == TPrintSelForm::Dos;
}

bool PrintSelected(const std::function<void()> &windows, const std::function<void()> &dos)
{
    int item = 0;
    if (!AskPrintSel(&item))
        return false;
    (item == TPrintSelForm::Dos ? dos : windows)();
    return true;
}

bool PrintWideSelected(const std::function<void(bool landscape)> &preview,
                       const std::function<void(bool a3)> &pageView,
                       const std::function<bool()> &ready)
{
    if (!PrintExtForm || PrintExtForm->ShowModal() != QDialog::Accepted)
        return false;
    const int item = PrintExtForm->PrintGroup->ItemIndex();
    if (item < TPrintExtForm::Portrait || item > TPrintExtForm::DosA3)
        return false;
    if (ready && !ready())
        return false;
    if (item == TPrintExtForm::Portrait || item == TPrintExtForm::Landscape)
        preview(item == TPrintExtForm::Landscape);
    else
        pageView(item == TPrintExtForm::DosA3);
    return true;
}

} // namespace mirt
