// The frame the contractor, stock and currency forms share over the one lookup dialog: the
// writer glue (new row, post, delete, typed cells go to the register's engine), the code
// column's alignment and the editor mode the main menu switches on.
#pragma once

#include "LookupDialog.h"
#include "RegDb.h"

class QPushButton;

namespace mirt::reg {

class TRegisterForm : public lookup::LookupDialog, public lookup::LookupWriter
{
    Q_OBJECT
public:
    explicit TRegisterForm(QWidget *parent = nullptr);

    // 0 closed, 1 active (a repeated activation does nothing); registers add their own.
    int Tag = 0;

    // The main menu's register editor: editor mode while shown, chooser mode restored after.
    int ShowAsEditor();

protected:
    // Aligns the code column (right for right-aligned numeric codes).
    void AlignCode(const QString &field, bool right);
    // Shows an outcome's message and moves the cursor to its column.
    void Report(const Outcome &o);
    // The original record of the row in edit (before the buffer's changes).
    QVariantMap EditOriginal() const;
    // Runs a Row through a register engine's save.
    static Row ToRow(const QVariantMap &m);
    static QVariantMap ToMap(const Row &r);
    // A button in the bottom row before "&Изход", or in the top row after the filter buttons.
    QPushButton *AddButton(const QString &text, bool top = false);
    // Any widget there; atStart puts it first in its row.
    void InsertWidget(QWidget *w, bool top, bool atStart = false);
    // "&Печат": the print choice (Windows / DOS), then the register's output.
    bool AskPrintDos(bool *dos);
    QString FilterText() const;
    QChar FilterModeChar() const;
    void done(int r) override;
    virtual void FormClose() {}
};

} // namespace mirt::reg
