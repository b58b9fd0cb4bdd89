// The question an editing form asks before it closes with unsaved changes, by Escape, its exit
// button or the window's close box: save and close, close without saving, or stay. One guard
// for every such form, so that no way out loses typed data without a word. The question goes
// through the shell's screen (ShellUi), so tests answer it with their recorder.
#pragma once

#include "ShellUi.h"

#include <QStringList>

#include <functional>

namespace mirt::shell {

// The button captions for a Yes/No/Cancel question, in that order: "Yes", "No", "Cancel"
// when the text explains its answers by those names, else "Да", "Не", "Отказ".
QStringList AnswerCaptions(const QString &text);

// The question of a form whose own texts have none: the loss said first, then the form's own
// saving question ("Запис на фактурата в БД ?").
QString UnsavedQuestion(const QString &saveQuestion);

// The entry engine's numbers for the answers: 1 Yes, 0 No, 2 Cancel.
int AskYesNoCancelNumber(const QString &text);

struct CloseGuard
{
    QString question;
    // The form holds changes that are not stored.
    std::function<bool()> unsaved;
    // Stores them; false keeps the form open (the save said why).
    std::function<bool()> save;
    // What leaving without saving drops (optional).
    std::function<void()> discard;
    // A form whose own question has only Yes and No asks it through its own seam (Yes saves,
    // No leaves); unset, the Yes/No/Cancel question of the shell's screen is asked.
    std::function<Choice(const QString &text)> ask;
    // True when the form may close: nothing unsaved, or the user chose to save (and it was
    // stored) or to leave the changes.
    bool MayClose() const;
};

} // namespace mirt::shell
