#include "ShellUiQt.h"

#include "BarForm.h"
#include "CloseGuard.h"
#include "MirtLibQt.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

namespace mirt::shell {

namespace {
QString Caption(Icon icon)
{
    switch (icon) {
    case Icon::Error:
        return QStringLiteral("Грешка");
    case Icon::Warning:
        return QStringLiteral("Предупреждение");
    case Icon::Information:
        return QStringLiteral("Информация");
    default:
        return QStringLiteral("Потвърждение");
    }
}

QMessageBox::Icon BoxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::Question;
    }
}

QWidget *Parent() { return QApplication::activeWindow(); }
} // namespace

void QtShellUi::Message(Icon icon, const QString &text, const QString &title)
{
    QMessageBox box(BoxIcon(icon), title.isEmpty() ? Caption(icon) : title, text, QMessageBox::Ok,
                    Parent());
    box.exec();
}

bool QtShellUi::Ask(Icon icon, const QString &text, const QString &title, bool defaultNo)
{
    QMessageBox box(BoxIcon(icon), title.isEmpty() ? Caption(icon) : title, text,
                    QMessageBox::Yes | QMessageBox::No, Parent());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Не"));
    box.setDefaultButton(defaultNo ? QMessageBox::No : QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

Choice QtShellUi::AskYesNoCancel(Icon icon, const QString &text, const QString &title)
{
    QString t = text;
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(BoxIcon(icon), title.isEmpty() ? Caption(icon) : title, t,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, Parent());
    const QStringList names = AnswerCaptions(text);
    box.button(QMessageBox::Yes)->setText(names.at(0));
    box.button(QMessageBox::No)->setText(names.at(1));
    box.button(QMessageBox::Cancel)->setText(names.at(2));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Choice::Yes;
    case QMessageBox::No:
        return Choice::No;
    default:
        return Choice::Cancel;
    }
}

void QtShellUi::MessShow(const QString &caption, const QString &label)
{
    if (!MessForm)
        return;
    MessForm->setWindowTitle(caption);
    MessForm->MessLbl->setText(label);
    MessForm->Show();
}

void QtShellUi::MessLabel(const QString &label)
{
    if (!MessForm)
        return;
    MessForm->MessLbl->setText(label);
    MessForm->Refresh();
}

void QtShellUi::MessGauge(int max, int pos, bool visible)
{
    if (!MessForm)
        return;
    MessForm->ProgressBar->setRange(0, max);
    MessForm->ProgressBar->setValue(pos);
    MessForm->ProgressBar->setVisible(visible);
    MessForm->Refresh();
}

void QtShellUi::MessClose()
{
    if (MessForm)
        MessForm->close();
}

bool QtShellUi::AskPassword(const QString &prompt, QString *password)
{
    bool ok = false;
    QInputDialog dlg(Parent());
    dlg.setWindowTitle(QStringLiteral("Парола"));
    dlg.setLabelText(prompt);
    dlg.setTextEchoMode(QLineEdit::Password);
    dlg.setOkButtonText(QStringLiteral("&ДА (Enter)"));
    dlg.setCancelButtonText(QStringLiteral("Отказ (Esc)"));
    ok = dlg.exec() == QDialog::Accepted;
    if (ok)
        *password = dlg.textValue();
    return ok;
}

void QtShellUi::Pump() { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50); }

void QtShellUi::BusyCursor(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

namespace {
// NUL-terminated Windows-1251 text.
void ReportMirtLibError(const char *message)
{
    QStringDecoder dec("windows-1251");
    QMessageBox::critical(Parent(), QStringLiteral("Грешка"), dec.decode(QByteArrayView(message)));
}
} // namespace

void InstallMirtLibReporter() { ::SetErrorReporter(&ReportMirtLibError); }

} // namespace mirt::shell
