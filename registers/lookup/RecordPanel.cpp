#include "RecordPanel.h"

#include "LookupDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTableView>
#include <QToolButton>

namespace mirt::lookup {

namespace {

// A field that takes no typing looks so: the form's own colour, no text cursor.
void ShowReadOnly(QLineEdit *e, bool readOnly)
{
    e->setReadOnly(readOnly);
    QPalette p = e->palette();
    const QPalette base = e->parentWidget() ? e->parentWidget()->palette() : QPalette();
    p.setColor(QPalette::Base, readOnly ? base.color(QPalette::Window) : base.color(QPalette::Base));
    e->setPalette(p);
    e->setCursor(readOnly ? Qt::ArrowCursor : Qt::IBeamCursor);
}

} // namespace

RecordPanel::RecordPanel(LookupDialog *dialog, const QList<Field> &fields, bool editable, int columns)
    : QWidget(dialog), mDialog(dialog), mFields(fields), mEditable(editable)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < mFields.size(); ++i) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(mFields[i].field);
        const bool readOnly = !mEditable || mFields[i].readOnly;
        ShowReadOnly(edit, readOnly);
        if (readOnly)
            edit->setFocusPolicy(Qt::ClickFocus);
        auto *label = new QLabel(mFields[i].caption, this);
        label->setBuddy(edit);
        const int row = i / columns, col = (i % columns) * 2;
        grid->addWidget(label, row, col);
        if (mFields[i].choose) {
            auto *box = new QHBoxLayout;
            box->setContentsMargins(0, 0, 0, 0);
            box->addWidget(edit, 1);
            auto *b = new QToolButton(this);
            b->setText(QStringLiteral("..."));
            b->setFocusPolicy(Qt::NoFocus);
            connect(b, &QToolButton::clicked, this, mFields[i].choose);
            box->addWidget(b);
            grid->addLayout(box, row, col + 1);
        } else {
            grid->addWidget(edit, row, col + 1);
        }
        mEdits << edit;
        if (!readOnly)
            connect(edit, &QLineEdit::editingFinished, this, [this, i] { store(i); });
    }
    LookupModel *m = mDialog->model();
    connect(mDialog->grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { refresh(); });
    connect(m, &QAbstractItemModel::dataChanged, this, [this] { refresh(); });
    connect(m, &QAbstractItemModel::modelReset, this, [this] { refresh(); });
    connect(m, &QAbstractItemModel::rowsInserted, this, [this] { refresh(); });
    connect(m, &LookupModel::rebuilt, this, [this] { refresh(); });
}

QLineEdit *RecordPanel::edit(const QString &field) const
{
    for (int i = 0; i < mFields.size(); ++i)
        if (mFields[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return mEdits[i];
    return nullptr;
}

void RecordPanel::refresh()
{
    const int row = mDialog->currentRow();
    LookupModel *m = mDialog->model();
    for (int i = 0; i < mFields.size(); ++i) {
        QLineEdit *e = mEdits[i];
        if (e->hasFocus() && e->isModified())
            continue; // the user is typing there
        const int col = m->columnOf(mFields[i].field);
        const QString text = row < 0 ? QString()
                             : col >= 0 ? m->index(row, col).data(Qt::DisplayRole).toString()
                                        : m->value(row, mFields[i].field).toString();
        if (e->text() != text)
            e->setText(text);
        e->setModified(false);
        // An edit panel edits only while its register does.
        if (mEditable && !mFields[i].readOnly)
            ShowReadOnly(e, !m->isEditable() || row < 0);
    }
}

void RecordPanel::store(int index)
{
    QLineEdit *e = mEdits[index];
    if (!e->isModified())
        return;
    e->setModified(false);
    LookupModel *m = mDialog->model();
    const int row = mDialog->currentRow();
    const int col = m->columnOf(mFields[index].field);
    if (row < 0 || col < 0 || !m->isEditable())
        return;
    // The same way as a typed cell: into the row's edit buffer through the cell checks.
    if (!m->setData(m->index(row, col), e->text(), Qt::EditRole))
        refresh();
}

} // namespace mirt::lookup
