#include "SheetRun.h"

#include "BarForm.h"
#include "MainDat.h"
#include "OfficeAuto.h"
#include "PrintSel.h"
#include "ShellUi.h"
#include "SprAnDateForm.h"
#include "SysPar.h"

#include <QApplication>
#include <QProgressBar>
#include <QSqlRecord>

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

void PrintChoice(const std::function<TDosReport()> &dos, const std::function<void()> &windows)
{
    if (!PrintSelForm || PrintSelForm->ShowModal() != QDialog::Accepted)
        return;
    const int item = PrintSelForm->PrintGroup->ItemIndex();
    if (item == TPrintSelForm::Dos) {
        shell::BusyScope busy;
        dos().PageView(WorkDir, ToolDir);
    } else if (item == TPrintSelForm::Windows) {
        windows();
    }
}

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
    shell::Ui().Message(
        shell::Icon::Error,
        DocNotFoundText(f("DocType"), f("DocNumb"),
                        QDate::fromString(f("DocDate"), Qt::ISODate).toString("dd.MM.yyyy"),
                        f("DocArc"), f("DocArcN")));
    return false;
}

void WordExport(const std::function<bool()> &excel)
{
    shell::BusyScope busy;
    ExportToWord(WorkDir, excel, QStringLiteral("Microsoft Word не може да бъде стартиран."));
}

} // namespace mirt::accounts
