// The frame the contractor, stock and currency forms share over the one lookup dialog: the
// writer glue (new row, post, delete, typed cells go to the register's engine), the code
// column's alignment and the editor mode the main menu switches on.
#pragma once

#include "LookupDialog.h"
#include "RegDb.h"

#include <functional>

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
    // A register's save of the row in edit: true when it went through, else its message is
    // shown and the cursor goes to its column.
    bool Saved(const Outcome &o, QString *focusField);
    // The value of field before the edit; empty for a new row.
    QString OldValue(bool isNew, const QString &field) const;
    // A typed cell through the register's entry (with the code column's alignment): false after
    // its warning; the stored form replaces the typed text in storedFields (all when empty).
    bool EnterCell(EnterFieldFn enter, const QString &field, QVariant &value,
                   const QStringList &storedFields = {});
    // The question before a delete: lead + what + the closing question.
    bool AskDelete(const QString &what, const QString &lead = QStringLiteral("Изтриване на "));
    // The original record of the row in edit (before the buffer's changes).
    QVariantMap EditOriginal() const;
    // Runs a Row through a register engine's save.
    static Row ToRow(const QVariantMap &m);
    static QVariantMap ToMap(const Row &r);
    // A button in the bottom row before "&Изход", or in the top row after the filter buttons.
    QPushButton *AddButton(const QString &text, bool top = false);
    // One button per order in the top row ("По код", "&По име"): each switches to its order
    // and starts the search afresh.
    void AddOrderButtons(const QStringList &captions);
    // Any widget there; atStart puts it first in its row.
    void InsertWidget(QWidget *w, bool top, bool atStart = false);
    // "&Печат": the print choice (Windows / DOS), then the register's output `print(dos)`;
    // false on cancel.
    bool PrintByChoice(const std::function<void(bool dos)> &print);
    QString FilterText() const;
    QChar FilterModeChar() const;
    void done(int r) override;
    virtual void FormClose() {}

    // Posts a pending row when its code is filled (before the keys choose, print or show
    // holdings); true when nothing is left pending.
    bool PostWhenCodeFilled();

    // Of the code column of the register's nomenclature.
    NomAlign mAlign;
    // The register's code and name fields: closing keeps a pending row only when both are
    // filled and drops it silently otherwise.
    QString mCodeField, mNameField;
};

// The stock and currency registers: the print and the holdings, each a button and a key
// (F10, F6) that first posts the row in edit.
class THoldingsRegisterForm : public TRegisterForm
{
    Q_OBJECT
public:
    using TRegisterForm::TRegisterForm;
    virtual bool Print(bool dos) = 0;
    virtual void ShowHoldings() = 0;

protected:
    // "&Печат (F10)" and "&Наличност (F6)" in the bottom row.
    void AddPrintAndHoldings();
    void keyPressEvent(QKeyEvent *e) override;
};

} // namespace mirt::reg
