#include "SheetRun.h"

#include "BarForm.h"
#include "ShellUi.h"

#include <QApplication>
#include <QProgressBar>

namespace mirt::accounts {

RunResult RunWithProgress(const std::function<RunResult(const Progress &)> &run)
{
    RunResult r;
    {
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
            bar->BarFld->setRange(0, qMax(1, max));
            bar->BarFld->setValue(pos);
            bar->Refresh();
        });
        if (bar)
            bar->close();
    }
    if (!r.ok) {
        if (r.error)
            QApplication::beep();
        shell::Ui().Message(r.error ? shell::Icon::Error : shell::Icon::Warning, r.message);
    }
    return r;
}

} // namespace mirt::accounts
