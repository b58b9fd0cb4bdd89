#include "PromptBoxes.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>

#include <memory>

namespace mirt {

namespace {

QMessageBox::Icon boxIcon(PromptIcon i)
{
    switch (i) {
    case PromptIcon::Error: return QMessageBox::Critical;
    case PromptIcon::Warning: return QMessageBox::Warning;
    case PromptIcon::Question: return QMessageBox::Question;
    default: return QMessageBox::Information;
    }
}

// The texts carry CR line breaks as the messages are written.
QString lines(const QString &t)
{
    QString s = t;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

class BoxPrompter : public Prompter
{
public:
    void message(PromptIcon icon, const QString &caption, const QString &text) override
    {
        QMessageBox b(boxIcon(icon), caption, lines(text), QMessageBox::Ok,
                      QApplication::activeWindow());
        b.exec();
    }
    bool ask(PromptIcon icon, const QString &caption, const QString &text, bool defaultNo) override
    {
        QMessageBox b(boxIcon(icon), caption, lines(text), QMessageBox::Yes | QMessageBox::No,
                      QApplication::activeWindow());
        b.setDefaultButton(defaultNo ? QMessageBox::No : QMessageBox::Yes);
        return b.exec() == QMessageBox::Yes;
    }
    bool input(const QString &caption, const QString &prompt, QString *text) override
    {
        bool ok = false;
        QString t = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                          QLineEdit::Normal, *text, &ok);
        if (ok)
            *text = t;
        return ok;
    }
    void beep() override { QApplication::beep(); }
    void progressStart(const QString &caption, const QString &text, int maximum) override
    {
        mBar = std::make_unique<QProgressDialog>(text, QString(), 0, maximum,
                                                 QApplication::activeWindow());
        mBar->setWindowTitle(caption);
        mBar->setMinimumDuration(0);
        mBar->setCancelButton(nullptr);
        mBar->setValue(0);
        mBar->show();
        // Painted, not run: a click or key the user gives meanwhile waits for the command's
        // end instead of running inside it (a second command would work on half-done rows).
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void progressStep() override
    {
        if (!mBar)
            return;
        mBar->setValue(mBar->value() + 1);
        if (mBar->value() % 50 == 0)
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void progressEnd() override { mBar.reset(); }

private:
    std::unique_ptr<QProgressDialog> mBar;
};

BoxPrompter gBoxes;

} // namespace

Prompter &PromptBoxes() { return gBoxes; }

void UsePromptBoxes()
{
    Prompter *old = SetPrompter(&gBoxes);
    if (old)
        SetPrompter(old);
}

} // namespace mirt
