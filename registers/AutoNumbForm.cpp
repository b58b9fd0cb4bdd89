#include "AutoNumbForm.h"

#include "AutoNumb.h"
#include "Database.h"
#include "Prompt.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlError>
#include <QSqlTableModel>
#include <QTableView>
#include <QVBoxLayout>

namespace mirt::autonumb {

namespace {

// DocType and DocName are read-only; NextNumb keeps the width of its column.
class CounterModel : public QSqlTableModel
{
public:
    using QSqlTableModel::QSqlTableModel;
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QSqlTableModel::flags(index);
        return index.column() == 2 ? f : f & ~Qt::ItemIsEditable;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (index.column() != 2)
            return false;
        return QSqlTableModel::setData(index, value.toString().trimmed().left(10), role);
    }
};

} // namespace

TAutoNumbForm::TAutoNumbForm(mirt::db::Database &db, const QSqlDatabase &work, QWidget *parent)
    : QDialog(parent), mDb(db), mWork(work)
{
    setWindowTitle(QStringLiteral("Автоматично номериране на документи"));
    resize(560, 420);
    Table = new CounterModel(this, mWork);
    Grid = new QTableView(this);
    Grid->setModel(Table);
    Grid->horizontalHeader()->setStretchLastSection(true);
    auto *exit = new QPushButton(QStringLiteral("&Изход"), this);
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(Grid);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(exit);
    lay->addLayout(bottom);
}

void TAutoNumbForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!mActivated)
        FormActivate();
}

bool TAutoNumbForm::FormActivate()
{
    mActivated = true;
    QList<DocType> types;
    QString error;
    bool ok = ReadDocTypes(mDb, &types, &error) && SyncCounters(mWork, types, &error);
    if (!ok)
        mirt::prompt().message(PromptIcon::Error, windowTitle(),
                               mirt::db::errorMessage(error) +
                                   QStringLiteral("\rТаблицата за автоматично номериране не "
                                                  "може да бъде обновена."));
    Table->setTable(QStringLiteral("AUTONUMB"));
    Table->setEditStrategy(QSqlTableModel::OnFieldChange);
    Table->setSort(0, Qt::AscendingOrder);
    Table->select();
    Table->setHeaderData(0, Qt::Horizontal, QStringLiteral("ТИП ДОКУМЕНТ"));
    Table->setHeaderData(1, Qt::Horizontal, QStringLiteral("НАИМЕНОВАНИЕ"));
    Table->setHeaderData(2, Qt::Horizontal, QStringLiteral("СЛЕДВАЩ НОМЕР"));
    return ok;
}

void TAutoNumbForm::done(int r)
{
    Table->submitAll();
    Table->clear();
    QDialog::done(r);
}

} // namespace mirt::autonumb
