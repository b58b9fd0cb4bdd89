#include "FacCopy.h"

#include "FacturiDoc.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace mirt::docs {

namespace {
const char *const kFields[] = {"KLIENT", "DOCTYPE", "FACNUMB", "FACDATE"};
}

TFacCopyForm::TFacCopyForm(const TFacDoc &doc, QWidget *parent) : QDialog(parent), mDoc(doc)
{
    setWindowTitle(QStringLiteral("Копиране на данните от записана фактура"));
    Grid = new QTableView(this);
    Grid->setModel(&model);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *choose = buttons->addButton(QStringLiteral("&Избор"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Отказ"), QDialogButtonBox::RejectRole);
    connect(choose, &QPushButton::clicked, this, &TFacCopyForm::Choose);
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        ChosenFacNumb.clear();
        reject();
    });
    connect(Grid, &QTableView::doubleClicked, this, &TFacCopyForm::Choose);
    connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { Reopen(QString::fromLatin1(kFields[c])); });
    auto *l = new QVBoxLayout(this);
    l->addWidget(Grid);
    l->addWidget(buttons);
    resize(560, 420);
}

void TFacCopyForm::Reopen(const QString &orderField)
{
    model.clear();
    model.setHorizontalHeaderLabels({QStringLiteral("Клиент"), QStringLiteral("Тип документ"),
                                     QStringLiteral("Номер"), QStringLiteral("Дата")});
    for (const QStringList &r : mDoc.StoredInvoices(orderField)) {
        QList<QStandardItem *> items;
        for (const QString &v : r)
            items << new QStandardItem(v);
        model.appendRow(items);
    }
    if (model.rowCount() > 0)
        Grid->setCurrentIndex(model.index(0, 0));
}

void TFacCopyForm::Choose()
{
    const QModelIndex i = Grid->currentIndex();
    if (!i.isValid())
        return;
    ChosenFacNumb = model.index(i.row(), 2).data().toString();
    accept();
}

void TFacCopyForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    ChosenFacNumb.clear();
    Reopen();
}

void TFacCopyForm::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F4) {
        Choose();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace mirt::docs
