// What the posting schemes, bank accounts, EU VAT rates and VAT operation code forms share:
// the pick-list editor of a grid column, the file dialogs of their exports and imports
// (replaceable by tests) and the text refusing a command without the right.
#pragma once

#include "Rights.h"

#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QVariantMap>

#include <functional>

class QAbstractItemView;
class QDialog;
class QPushButton;

namespace mirt::lookup {
class LookupModel;
}

namespace mirt::vatregs {

// The rows of an edit buffer in the order shown; `edit` stands for the row in edit (the values
// a writer is about to store) and `skipRow` is left out (a row about to be deleted).
QList<QVariantMap> BufferRecords(const lookup::LookupModel &model, const QVariantMap *edit,
                                 int skipRow);

// A new row of an edit buffer: every field empty.
void EmptyRecord(const QStringList &fields, QVariantMap *defaults);
// The buttons in a row under an editor's grid, left to right, none of them a default button.
QList<QPushButton *> AddButtonRow(QDialog *form, const QStringList &texts);

// A grid column edited through a list of values; the list may depend on the row.
class PickListDelegate : public QStyledItemDelegate
{
public:
    using Items = std::function<QStringList(const QModelIndex &index)>;
    PickListDelegate(Items items, QObject *parent);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    Items mItems;
};

// Draws the rows a test names with white text on red (rows to mend).
class RowMarkDelegate : public QStyledItemDelegate
{
public:
    using Marked = std::function<bool(int row)>;
    RowMarkDelegate(Marked marked, QObject *parent);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    Marked mMarked;
};

// An export (save) or import (open) file dialog: start folder, proposed name, filter in Qt's
// form. Returns the chosen path, empty when cancelled.
using FileChooser = std::function<QString(QWidget *parent, bool save, const QString &dir,
                                          const QString &name, const QString &filter)>;
FileChooser DefaultFileChooser();

// The filter of the .cds exports: "по подразбиране (.cds)" and "всички файлове (*.*)".
QString CdsFileFilter();

} // namespace mirt::vatregs
