#include "ArcListForm.h"

#include "ShellUi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirt::service {

TArcListForm::TArcListForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Налични архиви"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DirList = new QLabel(this);
    DirList->setFrameShape(QFrame::Panel);
    ArcListBox = new QListWidget(this);
    ArcListBox->setSortingEnabled(true);
    OkBtn = new QPushButton(QStringLiteral("&Избор"), this);
    CancelBtn = new QPushButton(QStringLiteral("&Отказ"), this);
    CancelBtn->setShortcut(Qt::Key_Escape);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(DirList);
    lay->addWidget(ArcListBox);
    lay->addLayout(buttons);
    connect(OkBtn, &QPushButton::clicked, this, &TArcListForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TArcListForm::CancelBtnClick);
    resize(360, 320);
}

void TArcListForm::SetArchives(const QList<ArchiveItem> &items)
{
    ArcListBox->clear();
    for (const ArchiveItem &a : items) {
        auto *it = new QListWidgetItem(a.text(), ArcListBox);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
        it->setData(Qt::UserRole, a.fileName);
        it->setData(Qt::UserRole + 1, a.path);
    }
}

int TArcListForm::ShowModal()
{
    ArcName.clear();
    ArcPath.clear();
    return exec();
}

void TArcListForm::OkBtnClick()
{
    QListWidgetItem *chosen = nullptr;
    int ticked = 0;
    for (int i = 0; i < ArcListBox->count(); ++i)
        if (ArcListBox->item(i)->checkState() == Qt::Checked) {
            ++ticked;
            chosen = ArcListBox->item(i);
        }
    if (ticked >= 2) {
        shell::Ui().Message(shell::Icon::Information,
                            QStringLiteral("Моля маркирайте само един архив от предложения списък и "
                                           "натиснете бутона ИЗБОР.\nЗа отказ натиснете бутон ОТКАЗ."));
        return;
    }
    // With none ticked the highlighted archive is the one meant.
    if (ticked == 0 && !ArcListBox->selectedItems().isEmpty())
        chosen = ArcListBox->selectedItems().constFirst();
    if (!chosen) {
        shell::Ui().Message(shell::Icon::Information,
                            QStringLiteral("Моля маркирайте архив от предложения списък и натиснете "
                                           "бутона ИЗБОР.\nЗа отказ натиснете бутон ОТКАЗ."));
        return;
    }
    // The whole file name travels, so "A.B.zip" restores A.B.zip.
    ArcName = chosen->data(Qt::UserRole).toString();
    ArcPath = chosen->data(Qt::UserRole + 1).toString();
    accept();
}

void TArcListForm::CancelBtnClick()
{
    ArcName.clear();
    ArcPath.clear();
    reject();
}

} // namespace mirt::service
