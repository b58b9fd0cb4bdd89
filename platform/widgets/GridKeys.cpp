#include "GridKeys.h"

#include "KeyPreview.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPixmap>

namespace mirt::widgets {

namespace {

const char *const kInitial = "mirtInitialText";

bool IsMoveKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
           key == Qt::Key_PageDown;
}

QString EditorText(QWidget *editor)
{
    if (auto *c = qobject_cast<QComboBox *>(editor))
        return c->currentText();
    if (auto *l = qobject_cast<QLineEdit *>(editor))
        return l->text();
    return {};
}

QIcon EllipsisIcon()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.drawText(p.rect(), Qt::AlignCenter, QStringLiteral("…"));
    return QIcon(p);
}

} // namespace

GridKeys::GridKeys(QAbstractItemView *view, QList<int> keys, Handler handler)
    : QStyledItemDelegate(view), mView(view), mKeys(std::move(keys)), mHandler(std::move(handler))
{
    view->setItemDelegate(this);
    view->installEventFilter(this);
}

QWidget *GridKeys::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                const QModelIndex &index) const
{
    QWidget *editor;
    const QStringList pick = index.data(PickListRole).toStringList();
    if (!pick.isEmpty()) {
        auto *c = new QComboBox(parent);
        c->addItems(pick);
        c->setFrame(false);
        editor = c;
    } else {
        auto *l = new QLineEdit(parent);
        l->setFrame(false);
        const QString mask = index.data(InputMaskRole).toString();
        if (!mask.isEmpty())
            l->setInputMask(mask);
        const QVariant max = index.data(MaxLengthRole);
        if (max.isValid() && max.toInt() > 0)
            l->setMaxLength(max.toInt());
        const QStringList proposals = index.data(CompletionRole).toStringList();
        if (!proposals.isEmpty()) {
            auto *c = new QCompleter(proposals, l);
            c->setCaseSensitivity(Qt::CaseInsensitive);
            // Completed in the cell itself: a pop-up list would take the Enter of the step.
            c->setCompletionMode(QCompleter::InlineCompletion);
            l->setCompleter(c);
        }
        if (index.data(EllipsisRole).toBool()) {
            QAction *a = l->addAction(EllipsisIcon(), QLineEdit::TrailingPosition);
            const QPersistentModelIndex at(index);
            auto *self = const_cast<GridKeys *>(this);
            connect(a, &QAction::triggered, self, [self, at] {
                if (self->commit() && at.isValid())
                    emit self->ellipsisClicked(at);
            });
        }
        editor = l;
    }
    mEditor = editor;
    return editor;
}

void GridKeys::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *c = qobject_cast<QComboBox *>(editor)) {
        const int i = c->findText(text);
        c->setCurrentIndex(i >= 0 ? i : 0);
    } else if (auto *l = qobject_cast<QLineEdit *>(editor)) {
        // Only when the editor opens: the key that opened it has already typed into it.
        if (editor->property(kInitial).isValid())
            return;
        l->setText(text);
    }
    // What the editor shows of the cell's value, so that an untouched editor writes nothing.
    editor->setProperty(kInitial, EditorText(editor));
}

void GridKeys::setModelData(QWidget *editor, QAbstractItemModel *model,
                            const QModelIndex &index) const
{
    const QString text = EditorText(editor);
    if (text == editor->property(kInitial).toString())
        return;
    mWriting = true;
    const bool ok = model->setData(index, text, Qt::EditRole);
    mWriting = false;
    mWritten = true;
    mRefused = !ok;
    editor->setProperty(kInitial, text);
}

void GridKeys::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (mEditor == editor)
        mEditor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

QRect GridKeys::EllipsisRect(const QRect &cell)
{
    const int w = std::min(18, cell.width() / 2);
    return QRect(cell.right() - w + 1, cell.top() + 1, w, cell.height() - 2);
}

void GridKeys::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (index != mView->currentIndex() || !index.data(EllipsisRole).toBool())
        return;
    QStyleOptionButton b;
    b.rect = EllipsisRect(option.rect);
    b.text = QStringLiteral("…");
    b.state = QStyle::State_Enabled | QStyle::State_Raised;
    mView->style()->drawControl(QStyle::CE_PushButton, &b, painter, mView);
}

bool GridKeys::editorEvent(QEvent *e, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                           const QModelIndex &index)
{
    if (e->type() == QEvent::MouseButtonPress && index.data(EllipsisRole).toBool()) {
        auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() == Qt::LeftButton && EllipsisRect(option.rect).contains(m->position().toPoint())) {
            emit ellipsisClicked(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(e, model, option, index);
}

bool GridKeys::commit()
{
    QWidget *editor = mEditor;
    if (!editor)
        return true;
    mWritten = mRefused = false;
    const bool hadFocus = editor->hasFocus();
    if (EditorOfView(mView, editor)) {
        emit commitData(editor);
        // A write that rebuilt the rows has closed the editor already; it only waits for its
        // deletion and must not be written or closed again when it loses the focus.
        if (mEditor == editor && EditorOfView(mView, editor)) {
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        } else if (editor) {
            editor->removeEventFilter(this);
            editor->hide();
        }
    }
    mEditor = nullptr;
    // A message box of the check may have taken the focus from the editor: it comes back to
    // the grid, not to whatever the window finds first.
    if (hadFocus)
        mView->setFocus();
    if (mWritten)
        AfterCommit();
    return !mRefused;
}

void GridKeys::cancel()
{
    QWidget *editor = mEditor;
    if (!editor)
        return;
    const bool hadFocus = editor->hasFocus();
    if (EditorOfView(mView, editor))
        emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    mEditor = nullptr;
    if (hadFocus)
        mView->setFocus();
}

void GridKeys::AfterCommit()
{
    if (committed)
        committed();
}

bool GridKeys::Step(int key, Qt::KeyboardModifiers modifiers)
{
    return mHandler && mHandler(key, modifiers);
}

bool GridKeys::eventFilter(QObject *o, QEvent *e)
{
    if (o == mView) {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        if (!mKeys.contains(k->key()))
            return false;
        // A key the open editor did not take comes here through it: its text goes first.
        if (!commit())
            return true;
        return Step(k->key(), k->modifiers());
    }
    if (o != mEditor)
        return QStyledItemDelegate::eventFilter(o, e);
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const bool step = mKeys.contains(k->key());
        if (step || (IsMoveKey(k->key()) && qobject_cast<QLineEdit *>(o))) {
            const int key = k->key();
            const Qt::KeyboardModifiers modifiers = k->modifiers();
            const QString text = k->text();
            if (!commit())
                return true; // refused: the cursor stays on the cell
            if (!step || !Step(key, modifiers)) {
                // The grid's own move, as if no editor had been open.
                QKeyEvent again(QEvent::KeyPress, key, modifiers, text);
                const QList<int> keys = std::exchange(mKeys, {});
                QCoreApplication::sendEvent(mView, &again);
                mKeys = keys;
            }
            return true;
        }
    } else if (e->type() == QEvent::FocusOut) {
        // A message box of the model's check takes the focus while the text is being written:
        // that must not write it a second time.
        if (mWriting)
            return false;
        // The focus gone out of the editor (not to a part of it, nor to its completion list)
        // commits and closes it, as Qt's delegate does, but through commit(): a write that
        // rebuilt the rows has closed the editor already and must not close it again.
        auto *editor = static_cast<QWidget *>(o);
        if (!mView->isVisible() || mView->window()->isHidden()) // the window closing: Qt's rule
            return QStyledItemDelegate::eventFilter(o, e);
        for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w == editor)
                return false;
        if (QApplication::activePopupWidget())
            return false;
        commit();
        return false;
    }
    return QStyledItemDelegate::eventFilter(o, e);
}

} // namespace mirt::widgets
