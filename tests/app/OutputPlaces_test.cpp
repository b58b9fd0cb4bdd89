// Every output into a folder that does not exist: the user is told which folder, and nothing is
// written anywhere.
#include "OutputHooksGuard.h"
#include "OfficeAuto.h"
#include "Report.h"
#include "ReportExport.h"
#include "TableReport.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <functional>

namespace {

void App()
{
    mirt::test::testApp("OutputPlaces_test");
}

struct Sheet
{
    QStandardItemModel model{0, 2};
    mirt::TTableReport rep;

    Sheet()
    {
        auto *sum = new QStandardItem;
        sum->setData(12.5, Qt::EditRole);
        model.appendRow({new QStandardItem("401"), sum});
        rep.titles = {"ОБОРОТНА ВЕДОМОСТ"};
        rep.model = &model;
        rep.columns = {{"СМЕТКА", 6, 0}, {"Сума", 12, 1, mirt::TOutColumn::Number, 2, true}};
        rep.sheetBase = "Об.вед";
    }
};

// Every message an output gave: the engine's warnings and the output hooks' messages.
struct Told
{
    HookRecorder hooks;
    QStringList warnings;
    mirt::report::Report::WriteFailureHook old;
    Told()
    {
        old = mirt::report::Report::SetWriteFailureHook([this](const QString &t) { warnings << t; });
    }
    ~Told() { mirt::report::Report::SetWriteFailureHook(old); }
    QStringList All() const
    {
        QStringList all = warnings;
        for (const auto &m : hooks.messages)
            all << m.second;
        return all;
    }
};

QStringList FilesUnder(const QString &dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}

} // namespace

TEST(OutputPlaces, AnOutputIntoAMissingFolderSaysSoAndWritesNothing)
{
    // A PDF saved from the preview into a folder that did not exist wrote nothing and told
    // nothing, so the user believed the report had been kept.
    App();
    using mirt::report::ExportFormat;
    struct Case
    {
        const char *name;
        const char *file; // inside the missing folder
        std::function<bool(Sheet &, const QString &path)> write;
    } cases[] = {
        {"PDF from the preview", "rep.pdf",
         [](Sheet &s, const QString &p) { return s.rep.Layout()->SavePdfTold(nullptr, p); }},
        {"print into a PDF file", "print.pdf",
         [](Sheet &s, const QString &p) {
             QPrinter printer(QPrinter::HighResolution);
             printer.setOutputFormat(QPrinter::PdfFormat);
             printer.setOutputFileName(p);
             return s.rep.Layout()->PrintTold(nullptr, printer);
         }},
        {"text export of the preview", "rep.txt",
         [](Sheet &s, const QString &p) {
             return s.rep.Layout()->ExportTold(nullptr, ExportFormat::Text, p);
         }},
        {"Excel export of the preview", "rep.xlsx",
         [](Sheet &s, const QString &p) {
             return s.rep.Layout()->ExportTold(nullptr, ExportFormat::Excel, p);
         }},
        {"Excel export", "",
         [](Sheet &s, const QString &p) { return s.rep.ExportExcel(p); }},
        {"Word export", "",
         [](Sheet &s, const QString &p) { return s.rep.ExportWord(p); }},
        {"DOS report file", "", [](Sheet &s, const QString &p) { return s.rep.Dos().Save(p); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir tmp;
        const QString missing = tmp.filePath("НЯМА");
        const QString path = *c.file ? QDir(missing).filePath(c.file) : missing;
        Sheet s;
        Told told;
        ResetOfficeExport();
        EXPECT_FALSE(c.write(s, path));
        const QStringList all = told.All();
        // The Word export tells its Excel step's failure too.
        ASSERT_EQ(all.size(), QString(c.name) == "Word export" ? 2 : 1) << all.join('\n').toStdString();
        for (const QString &text : all) {
            if (QString(c.name) == "DOS report file")
                EXPECT_TRUE(text.startsWith("Неуспешно създаване на файл за печат DOSSPR.TXT")) << text.toStdString();
            else
                EXPECT_TRUE(text.contains(QStringLiteral("папката %1 не съществува")
                                              .arg(QDir::toNativeSeparators(missing))))
                    << text.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(missing));
        EXPECT_TRUE(FilesUnder(tmp.path()).isEmpty()) << FilesUnder(tmp.path()).join(' ').toStdString();
    }
}

TEST(OutputPlaces, ThePreviewsPdfButtonTellsAMissingFolder)
{
    // The preview's PDF button into a folder that does not exist: before, nothing was written
    // and nothing said.
    App();
    Sheet s;
    Told told;
    QTemporaryDir tmp;
    const QString path = tmp.filePath("НЯМА/rep.pdf");
    std::unique_ptr<mirt::report::Report> layout = s.rep.Layout();
    bool clicked = false;
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        QAction *pdf = nullptr;
        for (QAction *a : dlg->findChild<QToolBar *>()->actions())
            if (a->text() == "PDF")
                pdf = a;
        ASSERT_NE(pdf, nullptr);
        QTimer::singleShot(0, [&] {
            auto *files = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(files, nullptr);
            files->selectFile(path);
            QMetaObject::invokeMethod(files, "accept");
        });
        pdf->trigger();
        clicked = true;
        dlg->reject();
    });
    layout->Preview();
    EXPECT_TRUE(clicked);
    ASSERT_EQ(told.warnings.size(), 1);
    EXPECT_TRUE(told.warnings[0].contains(QStringLiteral("не съществува"))) << told.warnings[0].toStdString();
    EXPECT_TRUE(FilesUnder(tmp.path()).isEmpty());
}
