// The panel above a register's grid that repeats the fields of the current row with their
// captions: read-only (contractors), or an edit panel whose fields edit the row as its cells
// do, through the same cell checks (stock).
#pragma once

#include <QList>

#include <functional>
#include <QString>
#include <QWidget>

class QLineEdit;

namespace mirt::lookup {

class LookupDialog;

class RecordPanel : public QWidget
{
    Q_OBJECT
public:
    struct Field
    {
        Field(QString f, QString c, bool ro = false, std::function<void()> ch = {})
            : field(std::move(f)), caption(std::move(c)), readOnly(ro), choose(std::move(ch))
        {
        }
        QString field;
        QString caption;
        bool readOnly = false;
        std::function<void()> choose; // an ellipsis button beside the field, when set
    };
    // columns: how many caption-and-field pairs stand side by side.
    RecordPanel(LookupDialog *dialog, const QList<Field> &fields, bool editable, int columns = 2);

    // The current row's values into the fields (also after every change of row or data).
    void refresh();
    QLineEdit *edit(const QString &field) const;

private:
    void store(int index);

    LookupDialog *mDialog;
    QList<Field> mFields;
    QList<QLineEdit *> mEdits;
    bool mEditable;
};

} // namespace mirt::lookup
