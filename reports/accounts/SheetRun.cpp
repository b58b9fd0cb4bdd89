/*
 * Holds what the statement forms do alike: building the period fields and buttons, handling the
 * function keys, running the calculation under a progress bar, and starting print, Word export and
 * document editing. The functions keep no state of their own; the forms pass in their widgets and
 * callbacks. They do share global objects such as BarForm and SelSmetForm, and both are checked
 * for null before use.
 */
#include "SheetRun.h"

#include "BarForm.h"
#include "DateCalendar.h"
#include "DateEdit.h"
#include "MainDat.h"
#include "OfficeAuto.h"
#include "PrintSel.h"
#include "SelSmet.h"
#include "ShellUi.h"
#include "SprAnDateForm.h"
#include "SysPar.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlRecord>

namespace mirt::accounts {

void AddDatePeriod(QWidget *form, QGridLayout *top, QLineEdit **start, QLineEdit **end,
                   const std::function<void()> &changed)
{
    *start = new QLineEdit;
    *end = new QLineEdit;
    for (QLineEdit *e : {*start, *end}) {
        widgets::UseDateMask(e);
        // The form is the connection's context, so the callback is no longer called once the form
        // is destroyed.
        QObject::connect(e, &QLineEdit::textChanged, form, changed);
    }
    top->addWidget(new QLabel(QStringLiteral("От дата")), 0, 0);
    top->addWidget(*start, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("До дата")), 1, 0);
    top->addWidget(*end, 1, 1);
    shell::AddDateCalendar(*start, QStringLiteral("От дата"));
    shell::AddDateCalendar(*end, QStringLiteral("До дата"));
}

// Uses the same grid cells as AddDatePeriod, so a form takes one or the other for the same layout.
void AddMonthPeriod(QWidget *form, QGridLayout *top, QSpinBox **start, QSpinBox **end,
                    const std::function<void()> &changed)
{
    *start = new QSpinBox;
    *end = new QSpinBox;
    for (QSpinBox *b : {*start, *end})
        QObject::connect(b, &QSpinBox::valueChanged, form, changed);
    top->addWidget(new QLabel(QStringLiteral("От месец")), 0, 0);
    top->addWidget(*start, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("До месец")), 1, 0);
    top->addWidget(*end, 1, 1);
}

void StartMonthRange(QSpinBox *start, QSpinBox *end)
{
    for (QSpinBox *b : {start, end}) {
        // With month 5 the range is 1 to 5 and both fields start at 5. A current month of 0 still
        // gives the valid range 1 to 1. A change of value here also calls the callback set by
        // AddMonthPeriod.
        b->setRange(1, qMax(1, SysTekMes));
        b->setValue(SysTekMes);
    }
}

void AddSheetButtons(QHBoxLayout *row, QPushButton **process, QPushButton **print,
                     QPushButton **excel, QPushButton **word, QPushButton **exit)
{
    *process = new QPushButton(QStringLiteral("&Обработка (F10)"));
    *print = new QPushButton(QStringLiteral("&Печат (F11)"));
    *excel = new QPushButton(QStringLiteral("&Excel"));
    *word = new QPushButton(QStringLiteral("&Word"));
    *exit = new QPushButton(QStringLiteral("&Изход (F12)"));
    for (QPushButton *b : {*process, *print, *excel, *word, *exit}) {
        // Push buttons in a dialog otherwise answer Enter, which would start one of these actions
        // while the user is typing in a field.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
}

// Returns true when the key has been dealt with; on false the caller should let the event go on.
bool SheetKey(QDialog *form, const QKeyEvent *e, const QPushButton *print,
              const std::function<bool()> &process, const std::function<void()> &printClick)
{
    switch (e->key()) {
    case Qt::Key_F10:
        // The print button is looked at after the processing, because the run may change whether
        // it is enabled. A failed run prints nothing.
        if (process() && print->isEnabled())
            printClick();
        return true;
    case Qt::Key_F11:
        if (print->isEnabled())
            printClick();
        return true;
    case Qt::Key_F12:
        form->reject();
        return true;
    default:
        return false;
    }
}

// Returns false only when there is no selection form. Choosing nothing still returns true and
// empties the field.
bool ChooseAccounts(QLineEdit *smetka, QStringList *chosen)
{
    if (!SelSmetForm)
        return false;
    SelSmetForm->ShowModal();
    *chosen = SelSmetForm->SelectedCodes();
    // The list is filled before the text is set, so a handler of the text change already finds the
    // new accounts. Two or more show as "избор", one as its code.
    smetka->setText(chosen->size() >= 2   ? QStringLiteral("избор")
                    : chosen->size() == 1 ? chosen->first()
                                          : QString());
    return true;
}

RunResult RunWithProgress(const std::function<RunResult(const Progress &)> &run)
{
    RunResult r;
    {
        // The inner block ends the busy state before the message below is shown, so the user does
        // not answer it under a busy cursor.
        shell::BusyScope busy;
        TBarForm *bar = BarForm;
        if (bar) {
            bar->setWindowTitle(QStringLiteral("Подготовка"));
            bar->BarFld->setRange(0, 100);
            bar->BarFld->setValue(0);
            bar->Show();
        }
        r = run([bar](const QString &caption, int pos, int max) {
            if (!bar)
                return;
            bar->setWindowTitle(caption);
            // A range of 0 to 0 would turn the bar into a moving busy sign, so a maximum of 0 is
            // raised to 1.
            bar->BarFld->setRange(0, qMax(1, max));
            bar->BarFld->setValue(pos);
            bar->Refresh();
        });
        if (bar)
            bar->close();
    }
    if (!r.ok) {
        // Only a real error beeps; any other result that is not ok is shown as a silent warning.
        if (r.error)
            QApplication::beep();
        shell::Ui().Message(r.error ? shell::Icon::Error : shell::Icon::Warning, r.message);
    }
    return r;
}

void FocusFailedField(Focus focus, QWidget *start, QWidget *end, QWidget *smetka,
                      QWidget *fallback)
{
    // A form without an account field passes null for it, and the focus then goes to the fallback,
    // as it does for any other value.
    QWidget *w = focus == Focus::StartDate            ? start
                 : focus == Focus::EndDate            ? end
                 : focus == Focus::Smetka && smetka ? smetka
                                                      : fallback;
    if (w)
        w->setFocus();
}

void PrintChoice(const std::function<TDosReport()> &dos, const std::function<void()> &windows)
{
    // The text report is built inside the callback, so its data is read only if that kind of print
    // is chosen. The callback refers to dos, so it has to run before PrintSelected returns.
    PrintSelected(windows, [&dos] {
        shell::BusyScope busy;
        dos().PageView(WorkDir, ToolDir);
    });
}

// The checks go from cheap to costly, with the database asked last. A missing key or edit hook
// ends quietly, while a missing right or a vanished document is explained to the user.
bool MayEditDocument(db::Database &db, int docKey, const QSqlRecord &line)
{
    if (docKey == 0)
        return false;
    if (!CfgDoc) {
        shell::Ui().Message(shell::Icon::Warning,
                            QStringLiteral("Нямате право да редактирате документи."));
        return false;
    }
    if (!SprAnDateHooks().edit)
        return false;
    if (DocumentExists(db, docKey))
        return true;
    // Changed or deleted elsewhere since the run: the sheet stays as it is.
    auto f = [&line](const char *name) { return line.value(QString::fromLatin1(name)).toString(); };
    // The message is made from the grid's line, because the document itself can no longer be read.
    // A field the line lacks comes out as empty text.
    shell::Ui().Message(
        shell::Icon::Error,
        DocNotFoundText(f("DocType"), f("DocNumb"),
                        QDate::fromString(f("DocDate"), Qt::ISODate).toString("dd.MM.yyyy"),
                        f("DocArc"), f("DocArcN")));
    return false;
}

// The Excel export is handed over as a callback, and the busy state covers both steps.
void WordExport(const std::function<bool()> &excel)
{
    shell::BusyScope busy;
    ExportToWord(WorkDir, excel, QStringLiteral("Microsoft Word не може да бъде стартиран."));
}

} // namespace mirt::accounts
