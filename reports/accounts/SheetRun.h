// What the statement forms do alike on the screen: the period fields, the buttons and their
// keys, the accounts chooser, a processing run with the hourglass and the progress window
// (then a failed run's message, with a beep for an error, and the field it names focused),
// the print choice, and the Word export through the statement's Excel export.
#pragma once

#include "DosReport.h"
#include "SprAnDate.h"

class QDialog;
class QGridLayout;
class QHBoxLayout;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QSqlRecord;
class QWidget;

namespace mirt::accounts {

// "От дата" and "До дата" in rows 0 and 1, columns 0 and 1, with their mask and calendar; a
// changed date calls `changed`.
void AddDatePeriod(QWidget *form, QGridLayout *top, QLineEdit **start, QLineEdit **end,
                   const std::function<void()> &changed);
// "От месец" and "До месец" in the same cells.
void AddMonthPeriod(QWidget *form, QGridLayout *top, QSpinBox **start, QSpinBox **end,
                    const std::function<void()> &changed);
// A fresh activation's month range: from 1 to the working month, both at it.
void StartMonthRange(QSpinBox *start, QSpinBox *end);

// The sheets' buttons in a row (processing, print, Excel, Word, exit), none of them the default.
void AddSheetButtons(QHBoxLayout *row, QPushButton **process, QPushButton **print,
                     QPushButton **excel, QPushButton **word, QPushButton **exit);
// The sheets' keys: F10 processes and then prints when the print button is on, F11 prints when
// it is on, F12 closes the form; false for any other key. A refused run (process false) has
// cleared the sheet, so F10 then offers no print of it.
bool SheetKey(QDialog *form, const QKeyEvent *e, const QPushButton *print,
              const std::function<bool()> &process, const std::function<void()> &printClick);
// The accounts chooser of the account button: the chosen codes and the account field's text
// ("избор" for two or more); false without the chooser.
bool ChooseAccounts(QLineEdit *smetka, QStringList *chosen);

RunResult RunWithProgress(const std::function<RunResult(const Progress &)> &run);
// "DOS" writes the report file and starts the viewer, "Windows" shows the layout; cancel: nothing.
// After a failed run, the field its check names: the start or the end of the period, the
// account (null: none), or `fallback` for any other.
void FocusFailedField(Focus focus, QWidget *start, QWidget *end, QWidget *smetka,
                      QWidget *fallback);
void PrintChoice(const std::function<TDosReport()> &dos, const std::function<void()> &windows);
void WordExport(const std::function<bool()> &excel);
// Whether the document of a documents-grid line (DocType, DocNumb, DocDate, DocArc, DocArcN) may
// open in the entry form: the user may edit documents, the form set has the editor, and the
// document is still in the ledger; the user is told what stands in the way.
bool MayEditDocument(db::Database &db, int docKey, const QSqlRecord &line);

} // namespace mirt::accounts
