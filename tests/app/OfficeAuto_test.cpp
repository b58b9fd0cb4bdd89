#include "OfficeAuto.h"
#include "OutputHooksGuard.h"
#include "platform/ZipRead.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// One export the way a form writes it.
bool ExportOnce(const QString &dir, QString *path = nullptr)
{
    mirt::StartExcel();
    auto &sh = mirt::ExportSheet("Кръст.вед");
    sh.SetText(1, 1, "Иванов");
    sh.SetText(2, 1, "=1+1");
    sh.SetNumber(2, 2, 12.5, "0.00");
    return mirt::FinishExcel(dir, path);
}

} // namespace

TEST(OfficeAuto, ResetPreparesAFreshExport)
{
    ExcelSheet = 7;
    ExcelNewBook = false;
    WordCopy = true;
    ResetOfficeExport();
    EXPECT_EQ(ExcelSheet, 0);
    EXPECT_TRUE(ExcelNewBook);
    EXPECT_FALSE(WordCopy);
}

TEST(OfficeAuto, EachExportIsANewWorkbookInANewFileThatIsOpened)
{
    HookRecorder hooks;
    QTemporaryDir dir;
    ResetOfficeExport();
    QString first, second;
    ASSERT_TRUE(ExportOnce(dir.path(), &first));
    EXPECT_EQ(ExcelBook, 1);
    EXPECT_EQ(ExcelSheet, 2);
    ASSERT_TRUE(ExportOnce(dir.path(), &second));
    EXPECT_EQ(ExcelSheet, 2) << "the second export starts a workbook of its own";
    EXPECT_EQ(QFileInfo(first).fileName(), "Кръст.вед1.xlsx");
    EXPECT_EQ(QFileInfo(second).fileName(), "Кръст.вед1 (2).xlsx") << "an earlier file is never overwritten";
    EXPECT_EQ(hooks.opened, (QStringList{first, second}));
    EXPECT_TRUE(hooks.messages.isEmpty());
    for (const QString &p : {first, second}) {
        QByteArray wb = ZipMember(p, "xl/workbook.xml");
        EXPECT_TRUE(QString::fromUtf8(wb).contains("name=\"Кръст.вед1\""));
        EXPECT_FALSE(ZipMember(p, "xl/worksheets/sheet1.xml").contains("<f>"));
    }
}

TEST(OfficeAuto, ExportsGoOnInTheSameWorkbookWhenNoNewBookIsAsked)
{
    HookRecorder hooks;
    QTemporaryDir dir;
    ResetOfficeExport();
    ASSERT_TRUE(ExportOnce(dir.path()));
    mirt::StartExcel(false);
    mirt::ExportSheet("Продажби").SetText(1, 1, "x");
    QString path;
    ASSERT_TRUE(mirt::FinishExcel(dir.path(), &path));
    QString wb = QString::fromUtf8(ZipMember(path, "xl/workbook.xml"));
    EXPECT_TRUE(wb.contains("name=\"Кръст.вед1\""));
    EXPECT_TRUE(wb.contains("name=\"Продажби2\""));
}

TEST(OfficeAuto, FailuresTellTheUser)
{
    QTemporaryDir dir;
    {
        SCOPED_TRACE("no application opens the file: it is written all the same");
        HookRecorder hooks(true, false);
        QString path;
        EXPECT_TRUE(ExportOnce(dir.path(), &path));
        EXPECT_TRUE(QFileInfo::exists(path));
        ASSERT_EQ(hooks.messages.size(), 1);
        EXPECT_EQ(hooks.messages[0].second,
                  "Справката е записана във файл:\n" + path +
                      "\nНяма програма за електронни таблици, с която файлът да бъде отворен.");
    }
    {
        SCOPED_TRACE("the file cannot be written");
        HookRecorder hooks;
        EXPECT_FALSE(ExportOnce(dir.filePath("missing")));
        ASSERT_EQ(hooks.messages.size(), 1);
        EXPECT_TRUE(hooks.messages[0].second.startsWith("Microsoft Excel не може да бъде стартиран."));
        EXPECT_TRUE(hooks.opened.isEmpty());
    }
    {
        SCOPED_TRACE("a Word export whose Excel part kept nothing");
        HookRecorder hooks;
        EXPECT_FALSE(mirt::ExportToWord(dir.path(), [] { return false; }));
        ASSERT_EQ(hooks.messages.size(), 1);
        EXPECT_EQ(hooks.messages[0].second, "Справката не може да бъде показана в Microsoft Word.");
        EXPECT_FALSE(WordCopy);
    }
}

TEST(OfficeAuto, WordGetsTheRangeTheExcelExportCopied)
{
    HookRecorder hooks;
    QTemporaryDir dir;
    ResetOfficeExport();
    QString docx;
    ASSERT_TRUE(mirt::ExportToWord(dir.path(), [&] {
        EXPECT_TRUE(WordCopy);
        return ExportOnce(dir.path());
    }, "Microsoft Word не може да бъде стартиран.", &docx));
    EXPECT_FALSE(WordCopy);
    EXPECT_EQ(QFileInfo(docx).fileName(), "Кръст.вед1.docx");
    ASSERT_EQ(hooks.opened.size(), 2); // the workbook and the document
    QString xml = QString::fromUtf8(ZipMember(docx, "word/document.xml"));
    EXPECT_TRUE(xml.contains("<w:tbl>"));
    for (const char *t : {"Иванов", "=1+1", "12.50"})
        EXPECT_TRUE(xml.contains(QString::fromUtf8(t))) << t;
    // A later plain Excel export copies nothing.
    ASSERT_TRUE(ExportOnce(dir.path()));
    EXPECT_FALSE(WordCopy);
}
