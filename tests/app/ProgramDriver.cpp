// MIRTUZA5 as it runs (start-up, message loop, shut-down) with one task once the main window is
// up, for the tests that watch the whole program from outside:
//   mirtuza5_driver forms   opens every enabled action of the main window twice, answering each
//                           dialog as a user who leaves at once ("No", cancel, close), and
//                           reports on standard output the captions of the Yes and No buttons
//                           ("buttons <yes> <no>"), "registered <action>" for every feature,
//                           then "open <action>" and "closed <action>";
//                           a window left behind by an action is reported as "left <action>
//                           <class>"; then it closes the main window
//   mirtuza5_driver entry   opens the entry form, types into its type field, leaves an
//                           unfinished change in the open transaction and writes "ready" (the
//                           caller sends a signal)
// Everything else the program prints goes to standard error as in MIRTUZA5.
#include "Database.h"
#include "Entry.h"
#include "Features.h"
#include "MainDat.h"
#include "MainForm.h"
#include "Program.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <cstdio>

namespace {

void Say(const QString &line)
{
    std::fputs((line + '\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Answers every modal window shown: a message box with "No" (else "Cancel", else its escape or
// only button), any other dialog by rejecting it; a window that will not go is tried again
// and, when it still stays, hidden and reported.
class ModalCloser : public QObject
{
public:
    ModalCloser() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            if (w->isWindow() && w->isModal())
                Later(w, 0);
        }
        return false;
    }

private:
    void Later(QWidget *w, int tries)
    {
        QPointer<QWidget> p(w);
        QTimer::singleShot(0, this, [this, p, tries] {
            if (p && p->isVisible())
                Close(p, tries);
        });
    }
    void Close(QWidget *w, int tries)
    {
        if (QApplication::activeModalWidget() != w) {
            Later(w, tries);  // a window above it goes first
            return;
        }
        if (tries > 20) {
            Say(QStringLiteral("stuck ") + w->metaObject()->className() + ' ' + w->windowTitle());
            w->hide();
            return;
        }
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            QAbstractButton *b = box->button(QMessageBox::No);
            if (!b)
                b = box->button(QMessageBox::Cancel);
            if (!b)
                b = box->escapeButton();
            if (!b && !box->buttons().isEmpty())
                b = box->buttons().first();
            if (b)
                b->click();
        } else if (auto *d = qobject_cast<QDialog *>(w)) {
            d->reject();
        } else {
            w->close();
        }
        Later(w, tries + 1);
    }
};

// The windows nothing else owns (a form's own pop-ups go with the form).
QSet<QWidget *> Windows()
{
    QSet<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!w->parent())
            out.insert(w);
    return out;
}

void OpenEveryForm(mirt::TMainForm &main)
{
    static ModalCloser closer;
    {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        Say(QStringLiteral("buttons ") + box.button(QMessageBox::Yes)->text() + ' ' +
            box.button(QMessageBox::No)->text());
    }
    for (const QString &name : mirt::shell::RegisteredFeatures())
        Say(QStringLiteral("registered ") + name);
    for (const QString &name : main.ActionNames()) {
        QAction *a = main.Action(name);
        if (name == QLatin1String("ConfigQuit") || !a || !a->isEnabled() || !a->isVisible())
            continue;
        for (int round = 0; round < 2; ++round) {
            const QSet<QWidget *> before = Windows();
            Say(QStringLiteral("open ") + name);
            a->trigger();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (QWidget *w : Windows() - before)
                Say(QStringLiteral("left ") + name + ' ' + w->metaObject()->className());
            Say(QStringLiteral("closed ") + name);
        }
    }
    main.Action(QStringLiteral("ConfigQuit"))->trigger();
}

void OpenEntryAndWait(mirt::TMainForm &main, bool question)
{
    QTimer::singleShot(0, &main, [question] {
        if (QApplication::activeModalWidget() != EntryForm) {
            Say(QStringLiteral("no entry form"));
            return;
        }
        // A type being typed in (one the list does not have): leaving the field would open the
        // type chooser.
        EntryForm->activateWindow();
        EntryForm->EditTipDoc->setFocus();
        for (QChar ch : QStringLiteral("ХХХ")) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(EntryForm->EditTipDoc, &press);
        }
        // An unfinished write in the program's one transaction: the shut-down must undo it.
        mirt::db::Database &db = mirt::MirtDat->MirtDBDir();
        QSqlQuery q = db.query();
        if (!db.exec(q, QStringLiteral("UPDATE SYSPAR SET SYS_NAME = 'НЕЗАВЪРШЕНО'")))
            Say(QStringLiteral("no update: ") + db.lastError());
        if (!question) {
            Say(QStringLiteral("ready"));
            return;
        }
        // A question above the entry form, waiting for its answer when the signal comes.
        QTimer::singleShot(0, [] { Say(QStringLiteral("ready")); });
        QMessageBox::question(EntryForm, QStringLiteral("Въпрос"), QStringLiteral("Продължаване?"));
    });
    main.Action(QStringLiteral("OpEntry"))->trigger();
}

} // namespace

int main(int argc, char **argv)
{
    mirt::ToolDir = QStringLiteral(MIRT_BIN_DIR);
    mirt::PrepareProgram();
    QApplication app(argc, argv);
    const QString task = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    mirt::ProgramHooks hooks;
    hooks.started = [task](mirt::TMainForm &main) {
        if (task == QLatin1String("forms"))
            OpenEveryForm(main);
        else if (task == QLatin1String("entry") || task == QLatin1String("question"))
            OpenEntryAndWait(main, task == QLatin1String("question"));
    };
    return mirt::RunProgram(app, hooks);
}
