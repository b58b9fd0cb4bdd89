#include "VatRegForm.h"

#include <QComboBox>
#include <QFileDialog>

namespace mirt::vatregs {

PickListDelegate::PickListDelegate(Items items, QObject *parent)
    : QStyledItemDelegate(parent), mItems(std::move(items))
{
}

QWidget *PickListDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &index) const
{
    auto *box = new QComboBox(parent);
    box->setEditable(true); // a typed text is checked against the list when it is stored
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(mItems(index));
    return box;
}

void PickListDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = static_cast<QComboBox *>(editor);
    box->setCurrentText(index.data(Qt::EditRole).toString());
}

void PickListDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const
{
    model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
}

FileChooser DefaultFileChooser()
{
    return [](QWidget *parent, bool save, const QString &dir, const QString &name,
              const QString &filter) {
        const QString start = name.isEmpty() ? dir : dir + '/' + name;
        if (!save)
            return QFileDialog::getOpenFileName(parent, QString(), start, filter);
        QFileDialog d(parent, QString(), start, filter);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setDefaultSuffix(QStringLiteral("cds"));
        return d.exec() == QDialog::Accepted ? d.selectedFiles().value(0) : QString();
    };
}

QString CdsFileFilter()
{
    return QStringLiteral("по подразбиране (.cds) (*.cds);;всички файлове (*.*) (*.*)");
}

QString NoRightText()
{
    return QStringLiteral("Нямате права за достъп до тази функция.");
}

} // namespace mirt::vatregs
