// The editing of a grid the way the entry screens edit theirs: one Enter or Tab (Shift+Tab
// back) is one step of the grid's own logic whether a cell editor is open or not, the open
// editor's text is stored through the model first (a refused text keeps the editor open), and
// a column may offer a pick list or an ellipsis button that opens its chooser.
//
//     auto *edit = new mirt::lookup::GridEdit(view, [this](int key, Qt::KeyboardModifiers m) {
//         Step(key, m);                       // the form moves the current cell
//     });
//     edit->setPickList(0, {"Dt", "Kt"});
//     edit->setEllipsis([this](const QModelIndex &i) { return HasChooser(i); });
//     connect(edit, &GridEdit::ellipsisClicked, this, &Form::Choose);
//
// The delegate belongs to the view (its QObject parent).
#pragma once

#include <QHash>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemView;

namespace mirt::lookup {

class GridEdit : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using StepFn = std::function<void(int key, Qt::KeyboardModifiers modifiers)>;
    // Becomes the view's delegate and watches its keys.
    GridEdit(QAbstractItemView *view, StepFn step);

    // The cells of the column are edited by choosing one of the items.
    void setPickList(int column, const QStringList &items);
    // Cells for which `has` is true show an ellipsis button while they are current.
    void setEllipsis(std::function<bool(const QModelIndex &)> has);

    // Stores an open editor's text and closes it (true when the model took it or none was
    // open; a refused text keeps the editor open).
    bool commitOpenEditor();
    // Closes an open editor without storing it (a chooser is about to fill the cell).
    void discardOpenEditor();

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

signals:
    void ellipsisClicked(const QModelIndex &index);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    bool editorEvent(QEvent *e, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    static bool IsStepKey(int key);
    static QRect ButtonRect(const QRect &cell);
    bool Commit(QWidget *editor);

    QAbstractItemView *mView;
    StepFn mStep;
    QHash<int, QStringList> mPickLists;
    std::function<bool(const QModelIndex &)> mEllipsis;
    mutable QWidget *mEditor = nullptr; // the open editor, if any
};

} // namespace mirt::lookup
