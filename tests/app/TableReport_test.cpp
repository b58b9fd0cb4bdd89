// The worked example of the output kit: a small report described once and output in all
// three ways.
#include "support/TestApp.h"
#include "OutputHooksGuard.h"
#include "OfficeAuto.h"
#include "TableReport.h"
#include "platform/ZipRead.h"

#include "MirtLibQt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>

namespace {

void App()
{
    mirt::test::testApp("TableReport_test");
}

// The report points at the model, which is declared first and so is destroyed after it.
struct Fixture
{
    QStandardItemModel model{0, 3};
    mirt::TTableReport rep;

    Fixture()
    {
        // The sums add up to 1234.5 - 0.05 + 0 = 1234.45, the total looked for in each output. The
        // zero is shown differently by the text file and the print layout, and the name starting
        // with = could be taken for a formula in a workbook.
        const struct { const char *acc, *name; double sum; } rows[] = {
            {"401", "Доставчици", 1234.5}, {"411", "Клиенти", -0.05}, {"501", "=Каса", 0}};
        for (const auto &r : rows) {
            auto *sum = new QStandardItem;
            // Kept as a double, so each output can format the amount in its own way.
            sum->setData(r.sum, Qt::EditRole);
            model.appendRow({new QStandardItem(r.acc), new QStandardItem(QString::fromUtf8(r.name)), sum});
        }
        rep.titles = {"ОБОРОТНА ВЕДОМОСТ"};
        rep.period = "за месец януари 2024 год.";
        rep.company = "Фирма Мирт ООД";
        rep.heads = {"Сметка: 401"};
        rep.model = &model;
        // Widths are in characters: 6 + 20 + 12 and four bars make the 42 that Width() returns.
        rep.columns = {{"СМЕТКА", 6, 0},
                       {"Наименование", 20, 1},
                       {"Сума", 12, 2, mirt::TOutColumn::Number, 2, true}};
        rep.sheetBase = "Об.вед";
        rep.userName = "Иванов";
    }
};

// The result is empty when the program cannot be started, so a missing tool shows up as failed
// text checks.
QString Tool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(TableReport, DosFileFollowsTheWriterConventions)
{
    HookRecorder hooks;
    Fixture f;
    mirt::TDosReport dos = f.rep.Dos();
    EXPECT_EQ(dos.Width(), 42);
    QList<QByteArray> lines = dos.Bytes().split('\n');
    // Splitting at the newline leaves one line-end byte on each line, which is chopped off here.
    auto line = [&](int i) { return lines.value(i).chopped(1); };
    EXPECT_EQ(line(0), "<Head>" + mirt::ConvToDOS(mirt::PrnTitle(42, "ОБОРОТНА ВЕДОМОСТ", ' ')));
    EXPECT_EQ(line(2), "<Head>" + mirt::ConvToDOS(mirt::Pad("Фирма Мирт ООД", 60)));
    EXPECT_EQ(line(3), "<Head>" + mirt::ConvToDOS("Сметка: 401"));
    EXPECT_EQ(line(4), "<Title>" + QByteArray(42, '-'));
    EXPECT_EQ(line(9), "|401   |" + mirt::ConvToDOS("Доставчици") + "          |     1234.50|");
    // The text file writes a zero amount out, where the print layout leaves it blank.
    EXPECT_EQ(line(11), "|501   |=" + mirt::ConvToDOS("Каса") + "               |        0.00|");
    EXPECT_EQ(line(12), QByteArray(42, '-'));
    EXPECT_EQ(line(13), "|      |                    |     1234.45|");
    EXPECT_EQ(line(14), QByteArray(42, '-'));
    EXPECT_EQ(lines.size(), 16);

    QTemporaryDir work;
    QTemporaryDir bin;
    QFile viewer(bin.filePath("PAGEVIEW"));
    viewer.open(QIODevice::WriteOnly);
    viewer.close();
    viewer.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    qputenv("MIRTUZA_TERMINAL", "term -e");
    // EXPECT rather than ASSERT: a failure must still reach qunsetenv, or the variable would stay
    // set for later tests in the process.
    EXPECT_TRUE(f.rep.PageView(work.path(), bin.path()));
    qunsetenv("MIRTUZA_TERMINAL");
    EXPECT_EQ(hooks.starts.size(), 1);
    QFile written(work.filePath("DOSSPR.TXT"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), dos.Bytes());
}

TEST(TableReport, PrintLayoutShowsRowsAndTotal)
{
    App();
    Fixture f;
    for (auto o : {mirt::report::Orientation::Portrait, mirt::report::Orientation::Landscape}) {
        auto layout = f.rep.Layout(o);
        QTemporaryDir dir;
        ASSERT_TRUE(layout->SavePdf(dir.filePath("r.pdf")));
        // The final - makes pdftotext write to standard output, where Tool reads it.
        QString text = Tool("pdftotext", {"-layout", dir.filePath("r.pdf"), "-"});
        for (const char *t : {"ОБОРОТНА ВЕДОМОСТ", "за месец януари 2024 год.", "Фирма Мирт ООД",
                              "Сметка: 401", "Наименование", "Доставчици", "1 234.50", "-0.05", "ОБЩО",
                              "1 234.45", "Стр. 1"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains("0.00 ")) << "a zero amount prints as nothing";
    }
}

TEST(TableReport, ExcelAndWordHoldTheSameRows)
{
    HookRecorder hooks;
    Fixture f;
    QTemporaryDir dir;
    ResetOfficeExport();
    QString xlsx, docx;
    ASSERT_TRUE(f.rep.ExportExcel(dir.path(), &xlsx));
    // A workbook written this way keeps cell texts in sharedStrings and numbers in the sheet
    // itself, hence the two members.
    QString ss = QString::fromUtf8(ZipMember(xlsx, "xl/sharedStrings.xml"));
    QString sheet = QString::fromUtf8(ZipMember(xlsx, "xl/worksheets/sheet1.xml"));
    for (const char *t : {"Иванов", "ОБОРОТНА ВЕДОМОСТ", "за месец януари 2024 год.", "СМЕТКА",
                          "Доставчици", "=Каса", "ОБЩО"})
        EXPECT_TRUE(ss.contains(QString::fromUtf8(t))) << t;
    // An f element would hold a formula: the name =Каса has to stay text.
    EXPECT_FALSE(sheet.contains("<f>"));
    // The three data rows start at row 4, so the total falls in C7. Amounts are stored raw, as
    // 1234.5, not as formatted text.
    EXPECT_TRUE(sheet.contains(QRegularExpression("<c r=\"C4\"[^>]*><v>1234.5</v>")));
    EXPECT_TRUE(sheet.contains(QRegularExpression("<c r=\"C7\"[^>]*><v>1234.45</v>"))) << sheet.toStdString();
    EXPECT_TRUE(QString::fromUtf8(ZipMember(xlsx, "xl/workbook.xml")).contains("name=\"Об.вед1\""));

    ASSERT_TRUE(f.rep.ExportWord(dir.path(), &docx));
    QString xml = QString::fromUtf8(ZipMember(docx, "word/document.xml"));
    // Word gets formatted text, so the amount reads 1234.50 here against 1234.5 in the workbook.
    for (const char *t : {"СМЕТКА", "Доставчици", "=Каса", "1234.50", "ОБЩО", "1234.45"})
        EXPECT_TRUE(xml.contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(hooks.messages.isEmpty());
}
