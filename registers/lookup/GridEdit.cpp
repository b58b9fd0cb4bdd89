#include "GridEdit.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPixmap>

namespace mirt::lookup {

namespace {
const char *const kIndex = "mirtGridIndex";

QIcon EllipsisIcon()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(Qt::black);
    g.drawText(p.rect(), Qt::AlignCenter, QStringLiteral("…"));
    return QIcon(p);
}
} // namespace

GridEdit::GridEdit(QAbstractItemView *view, StepFn step)
    : QStyledItemDelegate(view), mView(view), mStep(std::move(step))
{
    view->setItemDelegate(this);
    view->installEventFilter(this);
    view->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
}

void GridEdit::setPickList(int column, const QStringList &items) { mPickLists.insert(column, items); }

void GridEdit::setEllipsis(std::function<bool(const QModelIndex &)> has) { mEllipsis = std::move(has); }

bool GridEdit::IsStepKey(int key)
{
    return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter;
}

QRect GridEdit::ButtonRect(const QRect &cell)
{
    const int w = std::min(18, cell.width() / 2);
    return QRect(cell.right() - w + 1, cell.top() + 1, w, cell.height() - 2);
}

QWidget *GridEdit::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    QWidget *editor;
    if (mPickLists.contains(index.column())) {
        auto *c = new QComboBox(parent);
        c->addItems(mPickLists.value(index.column()));
        editor = c;
    } else {
        auto *e = new QLineEdit(parent);
        e->setFrame(false);
        if (mEllipsis && mEllipsis(index)) {
            QAction *a = e->addAction(EllipsisIcon(), QLineEdit::TrailingPosition);
            a->setToolTip(QStringLiteral("Избор"));
            const QPersistentModelIndex at(index);
            // The chooser fills the cell: the typed text is dropped, not stored over it.
            connect(a, &QAction::triggered, this, [this, e, at] {
                emit const_cast<GridEdit *>(this)->closeEditor(e, QAbstractItemDelegate::RevertModelCache);
                if (at.isValid())
                    emit const_cast<GridEdit *>(this)->ellipsisClicked(at);
            });
        }
        editor = e;
    }
    editor->setProperty(kIndex, QVariant::fromValue(QPersistentModelIndex(index)));
    mEditor = editor;
    connect(editor, &QObject::destroyed, this, [this, editor] {
        if (mEditor == editor)
            mEditor = nullptr;
    });
    return editor;
}

void GridEdit::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *c = qobject_cast<QComboBox *>(editor)) {
        const int i = c->findText(text);
        c->setCurrentIndex(i >= 0 ? i : 0);
    } else if (auto *e = qobject_cast<QLineEdit *>(editor)) {
        // Selected, so that the key that opened the editor replaces it.
        e->setText(text);
        e->selectAll();
    }
}

void GridEdit::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *c = qobject_cast<QComboBox *>(editor))
        model->setData(index, c->currentText(), Qt::EditRole);
    else if (auto *e = qobject_cast<QLineEdit *>(editor))
        model->setData(index, e->text(), Qt::EditRole);
}

bool GridEdit::Commit(QWidget *editor)
{
    const QPersistentModelIndex index = editor->property(kIndex).value<QPersistentModelIndex>();
    if (!index.isValid())
        return true;
    QAbstractItemModel *model = const_cast<QAbstractItemModel *>(index.model());
    QVariant value;
    if (auto *c = qobject_cast<QComboBox *>(editor))
        value = c->currentText();
    else if (auto *e = qobject_cast<QLineEdit *>(editor))
        value = e->text();
    if (value.toString() == index.data(Qt::EditRole).toString())
        return true;
    return model->setData(index, value, Qt::EditRole);
}

bool GridEdit::commitOpenEditor()
{
    if (!mEditor)
        return true;
    QWidget *editor = mEditor;
    if (!Commit(editor))
        return false;
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void GridEdit::discardOpenEditor()
{
    if (mEditor)
        emit closeEditor(mEditor, QAbstractItemDelegate::RevertModelCache);
}

bool GridEdit::eventFilter(QObject *o, QEvent *e)
{
    if (o == mView) {
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            if (IsStepKey(k->key())) {
                mStep(k->key(), k->modifiers());
                return true;
            }
        }
        return false;
    }
    auto *editor = qobject_cast<QWidget *>(o);
    if (editor && editor == mEditor && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (IsStepKey(k->key())) {
            if (!Commit(editor)) {
                if (auto *le = qobject_cast<QLineEdit *>(editor))
                    le->selectAll();
                return true;
            }
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            mStep(k->key(), k->modifiers());
            return true;
        }
    }
    // A refused text lost with the focus: the cell keeps what was stored.
    if (editor && editor == mEditor && e->type() == QEvent::FocusOut) {
        const QWidget *w = QApplication::focusWidget();
        if (w && editor->isAncestorOf(w))
            return false;
        if (auto *c = qobject_cast<QComboBox *>(editor); c && c->view() && c->view()->isVisible())
            return false;
        Commit(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        return false;
    }
    return QStyledItemDelegate::eventFilter(o, e);
}

void GridEdit::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (!mEllipsis || index != mView->currentIndex() || !mEllipsis(index))
        return;
    QStyleOptionButton b;
    b.rect = ButtonRect(option.rect);
    b.text = QStringLiteral("…");
    b.state = QStyle::State_Enabled | QStyle::State_Raised;
    mView->style()->drawControl(QStyle::CE_PushButton, &b, painter, mView);
}

bool GridEdit::editorEvent(QEvent *e, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                           const QModelIndex &index)
{
    if (e->type() == QEvent::MouseButtonPress && mEllipsis && mEllipsis(index)) {
        auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() == Qt::LeftButton && ButtonRect(option.rect).contains(m->position().toPoint())) {
            emit ellipsisClicked(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(e, model, option, index);
}

} // namespace mirt::lookup
