#include "Mask.h"
#include "Report.h"
#include "ReportExport.h"
#include "ZipRead.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>

using namespace mirt::report;

namespace {

void App()
{
    static int argc = 1;
    static char name[] = "Report_test";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}

// pdftotext may drop the blanks of letter-spaced words.
const QString Obsho = "О\\s*Б\\s*Щ\\s*О";
const char *Money = "#,##0.00;-#,##0.00;";
const char *Quant = "#,##0.000;-#,##0.000;";

// Columns: group, name, amount, quantity (every third row has none).
std::unique_ptr<QStandardItemModel> Ledger(int groups, int rowsPerGroup)
{
    auto m = std::make_unique<QStandardItemModel>(0, 4);
    for (int g = 0; g < groups; ++g) {
        for (int i = 0; i < rowsPerGroup; ++i) {
            QList<QStandardItem *> row;
            row << new QStandardItem(QString(QChar(0x410 + g)));
            row << new QStandardItem(QString("Ред %1-%2").arg(g + 1).arg(i + 1));
            auto *amount = new QStandardItem;
            amount->setData(100.0 * (g + 1) + 1.25 * i, Qt::EditRole);
            auto *quant = new QStandardItem;
            quant->setData(i % 3 == 0 ? 0.0 : 1.5, Qt::EditRole);
            row << amount << quant;
            m->appendRow(row);
        }
    }
    return m;
}

// A layout the way the report forms describe theirs.
class TRepTestForm : public Report
{
public:
    explicit TRepTestForm(Orientation o)
    {
        SetPage(PaperSize::A4, o);
        SetTitle("Тестова справка");
        const qreal w = BandWidth();
        auto &ph = AddBand(BandKind::PageHeader, 40);
        ph.Label({0, 0, w, 20}, "ТЕСТОВА СПРАВКА", Bold().Size(11).Centre());
        FirmaLbl = &ph.Label({0, 20, w, 20}, QString());
        AddBand(BandKind::Title, 30).Label({0, 0, w, 30}, "за месец януари 2024 год.", Style().Centre());
        auto &ch = AddBand(BandKind::ColumnHeader, 20);
        ch.Label({0, 0, 300, 20}, "Наименование", Bold()).borders = Border::All;
        ch.Label({300, 0, 150, 20}, "Сума", Bold().Right()).borders = Border::All;
        ch.Label({450, 0, 150, 20}, "Количество", Bold().Right()).borders = Border::All;
        auto &d = AddBand(BandKind::Detail, 20);
        d.Field({0, 0, 300, 20}, 1);
        d.Number({300, 0, 150, 20}, 2, Money);
        d.Number({450, 0, 150, 20}, 3, Quant);
        Group &g = AddGroup([](const Row &r) { return r.Value(0); }, 20, 20);
        g.header.Expr({0, 0, 300, 20}, [](const Row &r) { return "Група " + r.Text(0); }, Bold());
        g.footer.Expr({0, 0, 300, 20}, [](const Row &r) { return "Общо за група " + r.Text(0) + ":"; });
        g.footer.Sum({300, 0, 150, 20}, 2, Money).borders = Border::Top;
        auto &s = AddBand(BandKind::Summary, 24);
        s.Label({0, 0, 300, 24}, "О Б Щ О", Bold());
        s.Sum({300, 0, 150, 24}, 2, Money, Bold().Right());
        s.Expr({450, 0, 150, 24}, [](const Row &r) { return QString("редове %1").arg(r.count); });
        AddBand(BandKind::PageFooter, 20).Label({0, 0, w, 20}, "Стр. {page} от {pages}", Style().Right());
    }
    Element *FirmaLbl;
    QString SysName = "Фирма Мирт ООД";

protected:
    void BeforePrint() override { FirmaLbl->text = SysName; }
};

QString RunTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString PdfText(const QString &pdf, int page)
{
    return RunTool("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
}

} // namespace

TEST(Report, PagesCarryHeadersGroupFootersSummaryAndPageNumbersInPdf)
{
    App();
    struct Case
    {
        Orientation o;
        int groups, rows;
        const char *pageSize;
    };
    // Portrait holds 45 bands on the first page and 46 on the others; landscape 28 and 30.
    const Case cases[] = {{Orientation::Portrait, 3, 30, "595 x 842 pts"},
                          {Orientation::Landscape, 2, 35, "842 x 595 pts"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.o == Orientation::Portrait ? "portrait" : "landscape");
        auto model = Ledger(c.groups, c.rows);
        TRepTestForm rep(c.o);
        rep.SetModel(model.get());
        EXPECT_EQ(rep.PageCount(), 3);

        QTemporaryDir dir;
        QString pdf = dir.filePath("rep.pdf");
        QString error;
        ASSERT_TRUE(rep.SavePdf(pdf, &error)) << error.toStdString();
        QString info = RunTool("pdfinfo", {pdf});
        ASSERT_FALSE(info.isEmpty()) << "pdfinfo (poppler-utils) is needed";
        EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\n"))) << info.toStdString();
        EXPECT_TRUE(info.contains(c.pageSize)) << info.toStdString();

        QString all;
        for (int p = 1; p <= 3; ++p) {
            QString t = PdfText(pdf, p);
            SCOPED_TRACE(p);
            EXPECT_TRUE(t.contains("ТЕСТОВА СПРАВКА")) << t.toStdString();
            EXPECT_TRUE(t.contains("Фирма Мирт ООД"));
            EXPECT_TRUE(t.contains("Наименование"));
            EXPECT_TRUE(t.contains(QString("Стр. %1 от 3").arg(p))) << t.toStdString();
            EXPECT_EQ(t.contains("за месец януари 2024 год."), p == 1);
            all += t;
        }
        double total = 0;
        for (int g = 0; g < c.groups; ++g) {
            double sum = 0;
            for (int i = 0; i < c.rows; ++i)
                sum += 100.0 * (g + 1) + 1.25 * i;
            total += sum;
            QString letter(QChar(0x410 + g));
            EXPECT_TRUE(all.contains("Група " + letter));
            EXPECT_TRUE(all.contains(QRegularExpression("Общо за група " + letter + ":\\s+" +
                                                        QRegularExpression::escape(FormatMask(Money, sum)))))
                << FormatMask(Money, sum).toStdString();
        }
        EXPECT_TRUE(all.contains(QRegularExpression(Obsho + "\\s+" + QRegularExpression::escape(FormatMask(Money, total)))));
        EXPECT_TRUE(all.contains(QString("редове %1").arg(c.groups * c.rows)));
        EXPECT_TRUE(all.contains(QString("Ред %1-%2").arg(c.groups).arg(c.rows)));
        EXPECT_TRUE(all.contains("1.500"));
        EXPECT_FALSE(all.contains("0.000")) << "a zero quantity prints as nothing";
        // The summary comes last.
        EXPECT_GT(PdfText(pdf, 3).indexOf(QRegularExpression(Obsho)), PdfText(pdf, 3).indexOf(QString("Ред %1-%2").arg(c.groups).arg(c.rows)));
    }
}

TEST(Report, EmptyBandsThatShrinkTakeNoRoom)
{
    App();
    auto model = Ledger(1, 120);
    auto pages = [&](bool shrink, bool notes) {
        Report rep;
        rep.SetModel(model.get());
        rep.AddBand(BandKind::Detail, 20).Field({0, 0, 200, 20}, 1);
        Band &note = rep.AddBand(BandKind::Detail, 20);
        note.Expr({0, 0, 200, 20}, [notes](const Row &) { return notes ? QString("бележка") : QString(); });
        note.shrinkWhenEmpty = shrink;
        return rep.PageCount();
    };
    // The page holds 50 bands of 20 between the margins.
    EXPECT_EQ(pages(true, false), 3);
    EXPECT_EQ(pages(false, false), 5);
    EXPECT_EQ(pages(true, true), 5);
}

TEST(Report, PaperSizesAndBandWidths)
{
    Report rep;
    EXPECT_GE(rep.BandWidth(), 681);
    EXPECT_LT(rep.BandWidth(), 700);
    rep.SetPage(PaperSize::A4, Orientation::Landscape);
    EXPECT_GE(rep.BandWidth(), 1010);
    EXPECT_LT(rep.BandWidth(), 1030);
    rep.SetPage(PaperSize::A3, Orientation::Portrait);
    EXPECT_NEAR(rep.PageSize().width(), 297 * 96 / 25.4, 0.01);
    EXPECT_NEAR(rep.PageSize().height(), 420 * 96 / 25.4, 0.01);
}

TEST(Report, ReportWithoutRowsStillPrintsItsTitleAndSummary)
{
    App();
    QStandardItemModel empty(0, 3);
    TRepTestForm rep(Orientation::Portrait);
    rep.SetModel(&empty);
    QTemporaryDir dir;
    ASSERT_TRUE(rep.SavePdf(dir.filePath("e.pdf")));
    QString t = PdfText(dir.filePath("e.pdf"), 1);
    EXPECT_TRUE(t.contains(QRegularExpression(Obsho)));
    EXPECT_TRUE(t.contains("Стр. 1 от 1"));
}

TEST(Report, PdfThatCannotBeWrittenLeavesNothing)
{
    App();
    QTemporaryDir dir;
    TRepTestForm rep(Orientation::Portrait);
    QString error;
    EXPECT_FALSE(rep.SavePdf(dir.filePath("missing/rep.pdf"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(Report, PageTextsGiveEachPageLineByLineWithBoldMarked)
{
    App();
    auto model = Ledger(2, 3);
    TRepTestForm rep(Orientation::Portrait);
    rep.SetModel(model.get());
    QStringList pages = rep.PageTexts();
    ASSERT_EQ(pages.size(), 1);
    const QString &p = pages[0];
    EXPECT_TRUE(p.startsWith("ТЕСТОВА СПРАВКА\nФирма Мирт ООД\nза месец януари 2024 год.\n"
                             "Наименование | Сума | Количество\nГрупа А\nРед 1-1 | 100.00\n"))
        << p.toStdString();
    EXPECT_TRUE(p.contains("Общо за група А: | 303.75\nГрупа Б\n")) << p.toStdString();
    EXPECT_TRUE(p.contains("О Б Щ О | 907.50 | редове 6\nСтр. 1 от 1\n")) << p.toStdString();

    bool boldGroup = false, plainRow = false;
    for (const PrintedText &t : rep.Texts()) {
        if (t.text == "Група Б")
            boldGroup = t.bold;
        if (t.text == "Ред 2-3")
            plainRow = !t.bold && t.page == 1;
    }
    EXPECT_TRUE(boldGroup);
    EXPECT_TRUE(plainRow);
}

// Rows of two kinds, each printed by its own band: a hook chooses the band per row, styles a
// subtotal row bold on its background, and one band grows for a row that needs two lines.
TEST(Report, BandHooksChooseTheBandAndItsStylePerRow)
{
    App();
    QStandardItemModel m(0, 3);
    const QList<QStringList> rows = {{"H", "Склад 1", ""},   {"L", "Брашно", "10.00"},
                                     {"L", "Захар\nкафява", "5.00"}, {"S", "Общо", "15.00"},
                                     {"H", "Склад 2", ""},   {"L", "Сол", "1.00"}};
    for (const QStringList &r : rows) {
        QList<QStandardItem *> items;
        for (const QString &t : r)
            items << new QStandardItem(t);
        m.appendRow(items);
    }
    Report rep;
    rep.SetModel(&m);
    auto &head = rep.AddBand(BandKind::Detail, 20);
    head.Field({0, 0, 200, 20}, 1, Bold());
    head.beforePrint = [](Band &, const Row &r) { return r.Text(0) == "H"; };
    auto &line = rep.AddBand(BandKind::Detail, 15);
    Element &name = line.Field({20, 0, 180, 15}, 1);
    Element &value = line.Field({200, 0, 100, 15}, 2, Style().Right());
    const QColor sub(0xD7, 0xEC, 0xEC);
    line.beforePrint = [&name, &value, sub](Band &b, const Row &r) {
        const bool total = r.Text(0) == "S";
        name.style.bold = value.style.bold = total;
        b.background = total ? sub : QColor();
        b.height = r.Text(1).contains('\n') ? 30 : 15;
        return r.Text(0) != "H";
    };
    const QStringList pages = rep.PageTexts();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].startsWith("Склад 1\nБрашно | 10.00\nЗахар\nкафява | 5.00\nОбщо | 15.00\n"
                                    "Склад 2\nСол | 1.00\n"))
        << pages[0].toStdString();

    qreal sugarTop = -1, totalTop = -1;
    for (const PrintedText &t : rep.Texts()) {
        if (t.text.startsWith("Захар"))
            sugarTop = t.rect.top();
        if (t.text == "Общо") {
            totalTop = t.rect.top();
            EXPECT_TRUE(t.bold);
            EXPECT_EQ(t.background, sub);
        }
        if (t.text == "Брашно" || t.text == "Сол") {
            EXPECT_FALSE(t.bold) << t.text.toStdString();
            EXPECT_FALSE(t.background.isValid()) << t.text.toStdString();
        }
        if (t.text == "Склад 1") {
            EXPECT_TRUE(t.bold);
        }
    }
    EXPECT_DOUBLE_EQ(totalTop - sugarTop, 30) << "the two-line row took its own height";
}

TEST(Report, PreviewExportsWriteTheLaidOutLinesInEveryFormat)
{
    App();
    auto model = Ledger(1, 2);
    TRepTestForm rep(Orientation::Portrait);
    rep.SetModel(model.get());
    QTemporaryDir dir;
    auto read = [&](const QString &name) {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    struct Case
    {
        ExportFormat format;
        const char *name;
        QByteArray expect; // a line of the file as the format writes it
    };
    const Case cases[] = {
        {ExportFormat::Csv, "r.csv", "\xEF\xBB\xBF" + QString("ТЕСТОВА СПРАВКА").toUtf8()},
        {ExportFormat::Csv, "r.csv", QString("Общо за група А:;201.25\r\n").toUtf8()},
        {ExportFormat::Html, "r.html", QString("<tr><td><b>Група А</b></td></tr>").toUtf8()},
        {ExportFormat::Rtf, "r.rtf", "{\\b \\u1043?\\u1088?\\u1091?\\u1087?\\u1072? \\u1040?}\\par"},
        {ExportFormat::Text, "r.txt", QString("Ред 1-2").toUtf8()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        ASSERT_TRUE(ExportReport(rep, c.format, dir.filePath(c.name), &error)) << error.toStdString();
        QByteArray data = read(c.name);
        EXPECT_TRUE(data.contains(c.expect)) << data.toStdString();
    }
    // The text keeps the columns: the amount ends where its right-aligned box ends.
    QStringList lines = QString::fromUtf8(read("r.txt")).split('\n');
    QString row = lines.filter("Ред 1-2").value(0);
    QString head = lines.filter("Наименование").value(0);
    EXPECT_EQ(row.indexOf("101.25") + 6, head.indexOf("Сума") + 4) << row.toStdString() << "\n" << head.toStdString();

    ASSERT_TRUE(ExportReport(rep, ExportFormat::Excel, dir.filePath("r.xlsx")));
    QByteArray strings = ZipMember(dir.filePath("r.xlsx"), "xl/sharedStrings.xml");
    EXPECT_TRUE(strings.contains(QString("Общо за група А:").toUtf8())) << strings.toStdString();

    QString error;
    EXPECT_FALSE(ExportReport(rep, ExportFormat::Text, dir.filePath("missing/r.txt"), &error));
    EXPECT_FALSE(error.isEmpty());
}
