#include "FacVid.h"
#include "RadioKeys.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mirt::docs {

TFacVidForm::TFacVidForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Вид фактура"));
    auto *group = new QGroupBox(this);
    OriginalBtn = new QRadioButton(QStringLiteral("Оригинал"), group);
    CopyBtn = new QRadioButton(QStringLiteral("Копие"), group);
    OriginalBtn->setChecked(true);
    auto *g = new QVBoxLayout(group);
    g->addWidget(OriginalBtn);
    g->addWidget(CopyBtn);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&ДА"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Отказ"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *l = new QVBoxLayout(this);
    l->addWidget(group);
    l->addWidget(buttons);
    // The arrows check the radio button they move to.
    widgets::ArrowsCheckRadios(this);
}

bool TFacVidForm::Original() const { return OriginalBtn->isChecked(); }

} // namespace mirt::docs
