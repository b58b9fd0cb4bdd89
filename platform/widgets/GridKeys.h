// The keyboard of a data grid as the accountant knows it: each step key (Tab, Shift+Tab, Enter
// and whatever else the grid names) is exactly one step, taken by the grid's own logic, whether
// a cell editor is open or not. An open editor is first committed into the model and closed;
// a text the model refuses keeps the cursor where it was. Installed as the view's item delegate:
//
//   auto *keys = new mirt::widgets::GridKeys(
//       view, {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_F1},
//       [](int key, Qt::KeyboardModifiers) { ...; return true; });
//   keys->committed = [] { ...the model was written: show its new state... };
//
// Cell editors are line edits (with the model's input mask, maximum length and completion list)
// or, for cells with a pick list, combo boxes (the roles of GridRoles.h). The arrow and page
// keys of a line edit commit it and then move the grid's cursor. A cell with EllipsisRole shows
// an ellipsis button while it is current (and in its editor); a click on it commits an open
// editor and emits ellipsisClicked, where the grid opens the cell's chooser.
#pragma once

#include "GridRoles.h"

#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemView;

namespace mirt::widgets {

class GridKeys : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // handler(key, modifiers): true when the grid took the key.
    using Handler = std::function<bool(int key, Qt::KeyboardModifiers modifiers)>;

    // Owned by the view.
    GridKeys(QAbstractItemView *view, QList<int> keys, Handler handler);

    // Commits and closes an open editor; false when the model refused its text (nothing open,
    // or an unchanged text, is true).
    bool commit();
    // Closes an open editor and forgets what was typed into it.
    void cancel();
    bool editing() const { return !mEditor.isNull(); }
    QWidget *editor() const { return mEditor; }

    // Runs after the model took an editor's text, once the editor is closed.
    std::function<void()> committed;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

signals:
    void ellipsisClicked(const QModelIndex &index);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    bool editorEvent(QEvent *e, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    bool Step(int key, Qt::KeyboardModifiers modifiers);
    void AfterCommit();
    static QRect EllipsisRect(const QRect &cell);

    QAbstractItemView *mView;
    QList<int> mKeys;
    Handler mHandler;
    mutable QPointer<QWidget> mEditor;
    mutable bool mWriting = false; // inside the model's setData
    mutable bool mWritten = false; // the model took a text
    mutable bool mRefused = false; // the model refused the last text
};

} // namespace mirt::widgets
