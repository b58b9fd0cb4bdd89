#include "VatRegForm.h"

#include "Rights.h"

#include "LookupModel.h"

#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirt::vatregs {

QList<QVariantMap> BufferRecords(const lookup::LookupModel &model, const QVariantMap *edit,
                                 int skipRow)
{
    QList<QVariantMap> out;
    const int editRow = model.editRow();
    for (int r = 0; r < model.rowCount(); ++r)
        if (r != skipRow)
            out << (edit && r == editRow ? *edit : model.record(r));
    return out;
}

void EmptyRecord(const QStringList &fields, QVariantMap *defaults)
{
    for (const QString &field : fields)
        defaults->insert(field, QVariant());
}

QList<QPushButton *> AddButtonRow(QDialog *form, const QStringList &texts)
{
    auto *row = new QHBoxLayout;
    QList<QPushButton *> buttons;
    for (const QString &text : texts) {
        auto *b = new QPushButton(text, form);
        b->setAutoDefault(false);
        row->addWidget(b);
        buttons << b;
    }
    row->addStretch(1);
    static_cast<QVBoxLayout *>(form->layout())->addLayout(row);
    return buttons;
}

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

RowMarkDelegate::RowMarkDelegate(Marked marked, QObject *parent)
    : QStyledItemDelegate(parent), mMarked(std::move(marked))
{
}

void RowMarkDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (mMarked(index.row())) {
        option->backgroundBrush = QBrush(Qt::red);
        option->palette.setColor(QPalette::Text, Qt::white);
        option->palette.setColor(QPalette::HighlightedText, Qt::white);
    }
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


} // namespace mirt::vatregs
