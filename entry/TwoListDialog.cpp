#include "TwoListDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirt::entry {

TwoListDialog::TwoListDialog(const QString &caption, const QString &leftTitle,
                             const QString &rightTitle, const QStringList &available,
                             const QStringList &chosen, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    left = new QListWidget(this);
    right = new QListWidget(this);
    for (const QString &s : available)
        if (!chosen.contains(s))
            left->addItem(s);
    right->addItems(chosen);
    right->setDragDropMode(QAbstractItemView::InternalMove);
    auto *toRight = new QPushButton(QStringLiteral(">"), this);
    auto *toLeft = new QPushButton(QStringLiteral("<"), this);
    connect(toRight, &QPushButton::clicked, this, &TwoListDialog::moveRight);
    connect(toLeft, &QPushButton::clicked, this, &TwoListDialog::moveLeft);
    connect(left, &QListWidget::itemDoubleClicked, this, &TwoListDialog::moveRight);
    connect(right, &QListWidget::itemDoubleClicked, this, &TwoListDialog::moveLeft);
    auto *grid = new QGridLayout;
    auto *l1 = new QLabel(leftTitle, this);
    l1->setBuddy(left);
    auto *l2 = new QLabel(rightTitle, this);
    l2->setBuddy(right);
    grid->addWidget(l1, 0, 0);
    grid->addWidget(l2, 0, 2);
    grid->addWidget(left, 1, 0);
    auto *mid = new QVBoxLayout;
    mid->addStretch();
    mid->addWidget(toRight);
    mid->addWidget(toLeft);
    mid->addStretch();
    grid->addLayout(mid, 1, 1);
    grid->addWidget(right, 1, 2);
    auto *box = new QDialogButtonBox(this);
    box->addButton(QStringLiteral("ДА"), QDialogButtonBox::AcceptRole);
    box->addButton(QStringLiteral("Отказ"), QDialogButtonBox::RejectRole);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addWidget(box);
}

void TwoListDialog::moveRight()
{
    if (QListWidgetItem *i = left->takeItem(left->currentRow()))
        right->addItem(i);
}

void TwoListDialog::moveLeft()
{
    if (QListWidgetItem *i = right->takeItem(right->currentRow()))
        left->addItem(i);
}

QStringList TwoListDialog::chosen() const
{
    QStringList out;
    for (int i = 0; i < right->count(); ++i)
        out << right->item(i)->text();
    return out;
}

} // namespace mirt::entry
