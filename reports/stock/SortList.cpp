/*
 * Builds a modal dialog that moves texts between two lists with arrow buttons or a double click.
 * The caller fills both sides with SetLists, runs the dialog, and reads the sides back with Left
 * and Right if it was accepted. The list widgets themselves hold the state, so cancelling does not
 * restore the earlier contents.
 */
#include "SortList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirt::stock {

namespace {
QStringList Items(const QListWidget *l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}
} // namespace

TSortList::TSortList(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Сортиране"));
    auto *grid = new QGridLayout(this);
    SrcList = new QListWidget(this);
    DstList = new QListWidget(this);
    auto *srcLbl = new QLabel(QStringLiteral("&Полета"), this);
    auto *dstLbl = new QLabel(QStringLiteral("&Сортировка"), this);
    srcLbl->setBuddy(SrcList);
    dstLbl->setBuddy(DstList);
    IncludeBtn = new QPushButton(QStringLiteral(">"), this);
    IncAllBtn = new QPushButton(QStringLiteral(">>"), this);
    ExcludeBtn = new QPushButton(QStringLiteral("<"), this);
    ExAllBtn = new QPushButton(QStringLiteral("<<"), this);
    auto *mid = new QVBoxLayout;
    mid->addStretch(1);
    for (QPushButton *b : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn}) {
        // Push buttons in a dialog are auto-default, so Enter would press the arrow that has the
        // focus. Switched off, Enter goes to OK, the default button.
        b->setAutoDefault(false);
        mid->addWidget(b);
    }
    mid->addStretch(1);
    grid->addWidget(srcLbl, 0, 0);
    grid->addWidget(dstLbl, 0, 2);
    grid->addWidget(SrcList, 1, 0);
    grid->addLayout(mid, 1, 1);
    grid->addWidget(DstList, 1, 2);
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = new QPushButton(QStringLiteral("Отказ"), this);
    OkBtn->setDefault(true);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(OkBtn);
    bottom->addWidget(CancelBtn);
    grid->addLayout(bottom, 2, 0, 1, 3);
    connect(IncludeBtn, &QPushButton::clicked, this, [this] { Move(SrcList, DstList, false); });
    connect(IncAllBtn, &QPushButton::clicked, this, [this] { Move(SrcList, DstList, true); });
    connect(ExcludeBtn, &QPushButton::clicked, this, [this] { Move(DstList, SrcList, false); });
    connect(ExAllBtn, &QPushButton::clicked, this, [this] { Move(DstList, SrcList, true); });
    connect(SrcList, &QListWidget::itemDoubleClicked, this,
            [this] { Move(SrcList, DstList, false); });
    connect(DstList, &QListWidget::itemDoubleClicked, this,
            [this] { Move(DstList, SrcList, false); });
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Replaces both sides. The texts are taken as given, without checking whether one stands in both
// lists.
void TSortList::SetLists(const QStringList &left, const QStringList &right)
{
    SrcList->clear();
    DstList->clear();
    SrcList->addItems(left);
    DstList->addItems(right);
}

QStringList TSortList::Left() const
{
    return Items(SrcList);
}
QStringList TSortList::Right() const
{
    return Items(DstList);
}

// takeItem hands the item over to the caller and addItem gives it to the other list, so an item
// always has one owner. Taking row 0 repeatedly keeps the order.
void TSortList::Move(QListWidget *from, QListWidget *to, bool all)
{
    if (all) {
        while (from->count() > 0)
            to->addItem(from->takeItem(0));
        return;
    }
    const int row = from->currentRow();
    if (row < 0)
        return;
    to->addItem(from->takeItem(row));
    to->setCurrentRow(to->count() - 1);
    // Keeps a row selected for the next click. If row 2 of three is taken, two remain and row 1 is
    // selected; after the last one the result is -1, no selection.
    from->setCurrentRow(std::min(row, from->count() - 1));
}

} // namespace mirt::stock
