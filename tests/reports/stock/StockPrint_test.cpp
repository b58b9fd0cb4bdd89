// The result views' print layouts and Excel sheets on the fixture's reports, read from what
// they produce: the laid-out page texts (group headers and footers with their sums, the
// summary, the document lines under their rows) and the cells of the written .xlsx; and the
// views' commands driven through the real widgets: the sort dialog, the title click, the
// navigator and F11 into the preview.
#include "StockGuiFixture.h"

#include "MainDat.h"
#include "OutputHooks.h"
#include "PrintSel.h"
#include "SortList.h"
#include "StockView.h"
#include "SysPar.h"
#include "platform/ZipRead.h"

#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QXmlStreamReader>

using namespace mirt::stock;

namespace {
// The messages shown and the files opened while it lives.
struct HookRecorder
{
    HookRecorder()
    {
        oldMsg = mirt::SetMessageHook([this](mirt::MsgKind, const QString &t) { messages << t; });
        oldOpen = mirt::SetOpenHook([this](const QString &p) {
            opened << p;
            return true;
        });
    }
    ~HookRecorder()
    {
        mirt::SetMessageHook(oldMsg);
        mirt::SetOpenHook(oldOpen);
    }
    QStringList messages, opened;
    mirt::MessageHook oldMsg;
    mirt::OpenHook oldOpen;
};

// The cells of the first sheet of a workbook: "B3" -> its text or number as written, and
// the cells written bold.
struct SheetCells
{
    QMap<QString, QString> text;
    QMap<QString, bool> number;
    QSet<QString> bold;
};

SheetCells ReadSheet(const QString &xlsx)
{
    QStringList shared;
    QXmlStreamReader ss(ZipMember(xlsx, "xl/sharedStrings.xml"));
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == QLatin1String("t"))
            shared << ss.readElementText();
    // Bold fonts and the cell formats that use them.
    QList<bool> boldFont, boldXf;
    QXmlStreamReader st(ZipMember(xlsx, "xl/styles.xml"));
    QString section;
    while (!st.atEnd()) {
        if (st.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString n = st.name().toString();
        if (n == "fonts" || n == "cellXfs" || n == "cellStyleXfs")
            section = n;
        else if (n == "font" && section == "fonts")
            boldFont << false;
        else if (n == "b" && section == "fonts" && !boldFont.isEmpty())
            boldFont.last() = true;
        else if (n == "xf" && section == "cellXfs")
            boldXf << boldFont.value(st.attributes().value("fontId").toInt());
    }
    SheetCells out;
    QXmlStreamReader x(ZipMember(xlsx, "xl/worksheets/sheet1.xml"));
    QString ref, type;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (x.name() == QLatin1String("c")) {
            ref = x.attributes().value("r").toString();
            type = x.attributes().value("t").toString();
            if (boldXf.value(x.attributes().value("s").toInt()))
                out.bold << ref;
        } else if (x.name() == QLatin1String("v")) {
            const QString v = x.readElementText();
            out.text[ref] = type == "s" ? shared.value(v.toInt()) : v;
            out.number[ref] = type.isEmpty() || type == "n";
        }
    }
    return out;
}

// The body of a page: the lines after the column headings, up to the page number.
QStringList Body(const QString &page, const QString &after)
{
    QStringList lines = page.split('\n', Qt::SkipEmptyParts);
    const qsizetype from = lines.indexOf(after);
    return from < 0 ? lines : lines.mid(from + 1);
}
} // namespace

class StockPrintTest : public stocktest::StockGuiSuite<StockPrintTest>
{
protected:
    static void SetUpTestSuite()
    {
        StockGuiSuite::SetUpTestSuite();
        mirt::SysName = QStringLiteral("Фирма ООД");
        mirt::CurUserName = QStringLiteral("Иванова");
    }
    // The stock report `report` of March, grouped by accounts, in its view.
    std::unique_ptr<TStockViewForm> View(Family fam, int report, bool accounts = true,
                                         bool objects = false)
    {
        Open(fam);
        Group(accounts, objects);
        Period({2024, 3, 1}, {2024, 3, 31});
        res = RunReport(report);
        EXPECT_TRUE(res.ok) << res.message.toStdString();
        return std::make_unique<TStockViewForm>(*dat, fam == Family::Currency, res,
                                                OutDecimals{3, 2, 2});
    }
    static QStringList Column(const QTableView *grid, int col)
    {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->index(r, col).data().toString();
        return out;
    }
    PrepResult res;
};

TEST_F(StockPrintTest, StockOnHandByAccountPrintsGroupsFootersAndTheTotal)
{
    auto view = View(Family::Stock, 0);
    auto layout = view->Layout();
    EXPECT_EQ(layout->PageOrientation(), mirt::report::Orientation::Portrait);
    const QStringList pages = layout->PageTexts();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].startsWith("Фирма ООД | СПРАВКА ЗА НАЛИЧНОСТИТЕ ОТ МАТЕРИАЛИ | "));
    EXPECT_TRUE(pages[0].contains("\nКЪМ 31.03.2024 | Стр. 1\nСМЕТКА\n")) << pages[0].toStdString();
    // The account's group row prints as its header and footer only, never as a row; the
    // total adds the items. Quantities print with the view's decimals, as the grid shows
    // them: the print gave "4" where the screen said "4.000".
    EXPECT_EQ(
        Body(pages[0], "МАТЕРИАЛИ | НАИМЕНОВАНИЕ  | МЯРКА | КОЛ-ВО | СР. ЦЕНА | СТОЙНОСТ"),
        QStringList({"302 | Материали", "125 | Брашно | кг | 4.000 | 10.0000 | 40.00",
                     "126 | Захар | кг | 5.000 | 4.1000 | 20.50", "302 | Материали | ОБЩО | 9.000 | 60.50",
                     "304 | Стоки", "125 | Брашно | кг | 1.000 | 10.0000 | 10.00",
                     "304 | Стоки | ОБЩО | 1.000 | 10.00",
                     "О Б Щ О   З А   С П Р А В К А Т А | 10.000 | 70.50"}));
    // The same quantity on the screen.
    const QAbstractItemModel *m = view->GridMat->model();
    int qcol = -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString().contains("ол", Qt::CaseInsensitive))
            qcol = qcol < 0 ? c : qcol;
    ASSERT_GE(qcol, 0);
    EXPECT_TRUE(Column(view->GridMat, qcol).contains("4.000"))
        << Column(view->GridMat, qcol).join('|').toStdString();
    bool boldFooter = false;
    for (const mirt::report::PrintedText &t : layout->Texts())
        if (t.text == "60.50")
            boldFooter = t.bold;
    EXPECT_TRUE(boldFooter);
}

TEST_F(StockPrintTest, DetailedTurnoverPrintsTheDocumentLinesUnderTheirRow)
{
    auto view = View(Family::Stock, 2);
    auto layout = view->Layout();
    EXPECT_EQ(layout->PageOrientation(), mirt::report::Orientation::Landscape);
    const QStringList pages = layout->PageTexts();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(
        Body(pages[0],
             "Тип док. | Номер и дата на документа | Архив и архивен No | Дт с/ка | Кт с/ка | "
             "Дт кол-во | Дт сума | Кт кол-во | Кт сума"),
        QStringList({"302 | Материали", "125 | Брашно | кг | 10.000 | 100.00 | 6.000 | 60.00 | 4.000 | 40.00",
                     "МЕМОРИАЛ | 9 / 25.03.24 | 1 / 9 | 304 | 302 | 1.000 | 10.00",
                     "РАЗХОДНА | 7 / 10.03.24 | 1 / 7 | 601 | 302 | 3.000 | 30.00",
                     "ФАКТУРА | 12 / 20.03.24 | 1 / 12 | 703 | 302 | 2.000 | 20.00",
                     "126 | Захар | кг | 5.000 | 20.50 | 5.000 | 20.50",
                     "ФАКТУРА | 2 / 15.03.24 | 1 / 2 | 302 | 401 | 5.000 | 20.50",
                     "ОБЩО ЗА 302 | 10.000 | 100.00 | 5.000 | 20.50 | 6.000 | 60.00 | 9.000 | 60.50", "304 | Стоки",
                     "125 | Брашно | кг | 1.000 | 10.00 | 1.000 | 10.00",
                     "МЕМОРИАЛ | 9 / 25.03.24 | 1 / 9 | 304 | 302 | 1.000 | 10.00",
                     "ОБЩО ЗА 304 | 1.000 | 10.00 | 1.000 | 10.00",
                     "О Б Щ О   З А   С П Р А В К А Т А | 10.000 | 100.00 | 6.000 | 30.50 | 6.000 | 60.00 | "
                     "10.000 | 70.50"}));
}

TEST_F(StockPrintTest, EveryReportPrintsItsOwnColumnsAndTotals)
{
    struct Case
    {
        const char *name;
        Family fam;
        int report;
        bool accounts, objects;
        QStringList lines; // consecutive lines of the first page
    };
    const Case cases[] = {
        {"summary turnover by objects",
         Family::Stock,
         1,
         false,
         true,
         {"1 | Склад 1", "125 | Брашно | кг | 10.000 | 100.00 | 1.000 | 10.00 | 6.000 | 60.00 | 5.000 | 50.00",
          "ОБЩО ЗА Склад 1 | 10.000 | 100.00 | 1.000 | 10.00 | 6.000 | 60.00 | 5.000 | 50.00"}},
        {"deliveries by documents",
         Family::Stock,
         6,
         true,
         false,
         {"302 | Материали", "126 | Захар | кг | 5.000 | 4.10 | 20.50",
          "ФАКТУРА | 2 / 15.03.24 | 1/2 | 5.000 | 4.10 | 20.50", "ОБЩО ЗА 302 | 5.000 | 20.50"}},
        {"sales report with the book value and profit",
         Family::Stock,
         9,
         false,
         false,
         {"МАТЕРИАЛИ | Мярка | Колич-во | Цена | Стойност | Отчет. кол-во | Отч.цена | "
          "Отчет.стойн. | Отстъпка | Д Д С | "
          "Акциз | Печалба",
          "125 | Брашно | кг | 2.000 | 20.00 | 40.00 | 2.000 | 10.00 | 20.00 | 20.00",
          "О Б Щ О   З А   С П Р А В К А Т А | 2.000 | 40.00 | 2.000 | 20.00 | 20.00"}},
        {"inventory list",
         Family::Stock,
         13,
         true,
         false,
         {"ПО СЧЕТОВОДНИ ДАННИ | УСТАНОВЕНА НАЛИЧНОСТ | УСТАНОВЕНА РАЗЛИКА",
          "Материали | Мярка | Ср. цена | Количество | Стойност | Количество | Стойност | "
          "Количество | Стойност",
          "302 | Материали", "125 | Брашно | кг | 10.0000 | 4.000 | 40.00"}},
        {"currency revaluation",
         Family::Currency,
         9,
         false,
         false,
         {"ВАЛУТА | НАИМЕНОВАНИЕ  | МЯРКА | КОЛ-ВО | СР. ЦЕНА | СТОЙНОСТ | ФИКСИНГ | ПО ФИКСИНГ | "
          "ВАЛ.РАЗЛИКА",
          "EURO | Евро | 1 | 50.000 | 1.955800 | 97.79 | 1.955830 | 97.79",
          "USD | Щатски долар | 1 | 100.000 | 1.800000 | 180.00 | 1.750000 | 175.00 | 5.00",
          "О Б Щ О   З А   С П Р А В К А Т А | 150.000 | 277.79"}},
        {"currency turnover with a heading over each row's lines",
         Family::Currency,
         2,
         false,
         false,
         {"EURO | Евро | 1 | 100.000 | 195.58 | 50.000 | 97.79 | 50.000 | 97.79",
          "Тип док. | Номер и дата на документа | Архив и арх. No | Дт с/ка | Кт с/ка | Дт кол-во "
          "| Дт сума | "
          "Кт кол-во | Кт сума",
          "ПКО | 3 / 10.03.24 | 1 / 3 | 503 | 501 | 100.000 | 195.58",
          "РКО | 4 / 20.03.24 | 1 / 4 | 501 | 503 | 50.000 | 97.79"}},
        {"currency receipts by documents",
         Family::Currency,
         6,
         false,
         false,
         {"EURO | Евро | 1 | 100.000 | 195.58 | 195.58",
          "Тип док. | Номер и дата на документа | Архив и архивен No | Количество | Стойност | По "
          "курс БНБ | Вал. разлика",
          "ПКО | 3 / 10.03.24 | 1 / 3 | 100.000 | 195.58 | 195.58"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto view = View(c.fam, c.report, c.accounts, c.objects);
        const QString page = view->Layout()->PageTexts().value(0);
        EXPECT_TRUE(page.contains(c.lines.join('\n') + '\n')) << page.toStdString();
    }
    // By documents the item rows stand out bold over their plain document lines.
    auto view = View(Family::Stock, 6);
    QMap<QString, bool> bold;
    for (const mirt::report::PrintedText &t : view->Layout()->Texts())
        bold[t.text] = t.bold;
    EXPECT_TRUE(bold.value("Захар"));
    EXPECT_FALSE(bold.value("ФАКТУРА", true));
}

TEST_F(StockPrintTest, ExcelSheetsWriteNumbersAsNumbersAndTheDocumentRows)
{
    HookRecorder hooks;
    struct Case
    {
        const char *name;
        int report;
        const char *sheet;
        QMap<QString, QString> cells;
        QStringList numbers, texts, bold;
    };
    const Case cases[] = {
        {"stock on hand by account",
         0,
         "Наличности1",
         {{"A1", "Иванова"},
          {"B1", "НАЛИЧНОСТ ОТ МАТЕРИАЛИ КЪМ 31.03.2024"},
          {"A2", "Сметка"},
          {"A3", "302"},
          {"B4", "125"},
          {"E4", "4"},
          {"G4", "40"},
          {"A8", "О Б Щ О"},
          {"E8", "10"},
          {"G8", "70.5"}},
         {"E3", "E4", "G4", "E8", "G8"},
         {"A3", "B4"},
         {}},
        {"detailed turnover",
         2,
         "Вед.подр1",
         {{"A1", "Иванова"},    {"A2", "Сметка"}, {"A3", "Тип док."}, {"J3", "Дт сметка"},
          {"K3", "Кт сметка"},  {"A4", "302"},    {"A5", "302"},      {"B5", "125"},
          {"E5", "10"},         {"F5", "100"},    {"A6", "МЕМОРИАЛ"}, {"B6", "9"},
          {"C6", "25.03.2024"}, {"H6", "1"},      {"I6", "10"},       {"J6", "304"},
          {"K6", "302"},        {"A11", "304"},   {"A14", "О Б Щ О"}, {"E14", "10"},
          {"F14", "100"},       {"K14", "10"},    {"L14", "70.5"}},
         {"E5", "F5", "H6", "I6", "L14"},
         {"A6", "J6"},
         {"A4", "B5", "F5"}},
        {"deliveries by documents",
         6,
         "Дост.док.1",
         {{"A1", "Иванова"},
          {"C1", "ДОСТАВКИ НА МАТЕРИАЛИ (ПО ДОКУМЕНТИ) ОТ 01.03.2024 ДО 31.03.2024 ГОД."},
          {"A2", "Сметка"},
          {"B3", "Тип док."},
          {"G3", "Кол-во"},
          {"A4", "302"},
          {"G4", "5"},
          {"A5", "302"},
          {"B5", "126"},
          {"G5", "5"},
          {"B6", "ФАКТУРА"},
          {"C6", "2"},
          {"D6", "15.03.2024"},
          {"G6", "5"},
          {"I6", "20.5"}},
         {"G5", "G6", "I6"},
         {"B6", "C6", "D6"},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto view = View(Family::Stock, c.report);
        hooks.opened.clear();
        view->BtnExcel->click();
        ASSERT_EQ(hooks.opened.size(), 1) << hooks.messages.join('\n').toStdString();
        const QString xlsx = hooks.opened.last();
        EXPECT_TRUE(QString::fromUtf8(ZipMember(xlsx, "xl/workbook.xml"))
                        .contains(QString("name=\"%1\"").arg(c.sheet)));
        const SheetCells sh = ReadSheet(xlsx);
        for (auto it = c.cells.begin(); it != c.cells.end(); ++it)
            EXPECT_EQ(sh.text.value(it.key()), it.value()) << it.key().toStdString();
        for (const QString &n : c.numbers)
            EXPECT_TRUE(sh.number.value(n)) << n.toStdString() << " is a number cell";
        for (const QString &t : c.texts)
            EXPECT_FALSE(sh.number.value(t, true)) << t.toStdString() << " is a text cell";
        for (const QString &b : c.bold)
            EXPECT_TRUE(sh.bold.contains(b)) << b.toStdString() << " is bold";
    }
    // The detailed sheet's document rows are not bold.
    auto view = View(Family::Stock, 2);
    hooks.opened.clear();
    view->BtnExcel->click();
    ASSERT_EQ(hooks.opened.size(), 1);
    EXPECT_FALSE(ReadSheet(hooks.opened.last()).bold.contains("A6"));
}

TEST_F(StockPrintTest, SortDialogAndTitleClickReorderTheDocumentLines)
{
    HookRecorder hooks;
    auto view = View(Family::Stock, 2);
    view->show();
    ASSERT_TRUE(view->GridDoc);
    view->GridMat->selectRow(1); // 302 Брашно under the account's group row
    EXPECT_EQ(Column(view->GridDoc, 0), QStringList({"МЕМОРИАЛ", "РАЗХОДНА", "ФАКТУРА"}));
    EXPECT_EQ(view->SortList->Right(),
              QStringList({"1 Тип", "2 Номер", "3 Дата", "4 Архив", "5 Архивен No", "6 Дт сметка",
                           "7 Кт сметка", " "}));

    // "<<" empties the chosen order; OK then is refused and nothing changes.
    QTimer::singleShot(0, view.get(), [&] {
        view->SortList->ExAllBtn->click();
        view->SortList->OkBtn->click();
    });
    view->BtnSort->click();
    ASSERT_EQ(hooks.messages.size(), 1);
    EXPECT_EQ(hooks.messages[0],
              "Не сте избрали нито една колона.\nСортирането на документите се отхвърля.");
    EXPECT_EQ(Column(view->GridDoc, 0), QStringList({"МЕМОРИАЛ", "РАЗХОДНА", "ФАКТУРА"}));

    // By date alone: the lines follow their dates, in the grid and in the printout.
    QTimer::singleShot(0, view.get(), [&] {
        TSortList *s = view->SortList;
        s->SrcList->setCurrentRow(int(s->Left().indexOf("3 Дата")));
        s->IncludeBtn->click();
        s->OkBtn->click();
    });
    view->BtnSort->click();
    EXPECT_EQ(Column(view->GridDoc, 0), QStringList({"РАЗХОДНА", "ФАКТУРА", "МЕМОРИАЛ"}));
    const QString page = view->Layout()->PageTexts().value(0);
    EXPECT_LT(page.indexOf("РАЗХОДНА | 7"), page.indexOf("ФАКТУРА | 12")) << page.toStdString();
    EXPECT_LT(page.indexOf("ФАКТУРА | 12"), page.indexOf("МЕМОРИАЛ | 9")) << page.toStdString();

    // A click on the title "Кт сметка" orders by it and puts it alone on the right.
    QHeaderView *h = view->GridDoc->horizontalHeader();
    const int col = 6; // Tip, Nomer, Data, Arc, ArcNumb, DtSmet, KtSmet
    ASSERT_EQ(view->GridDoc->model()->headerData(col, Qt::Horizontal).toString(), "Кт сметка");
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(col) + 5, h->height() / 2));
    EXPECT_EQ(view->SortList->Right(), QStringList({"7 Кт сметка"}));
    EXPECT_EQ(view->SortList->Left().size(), 6);
    EXPECT_EQ(view->DocOrder(), "KtSmet");
}

TEST_F(StockPrintTest, NavigatorMovesInTheGridInUse)
{
    auto view = View(Family::Stock, 2);
    view->show();
    QApplication::setActiveWindow(view.get());
    EXPECT_EQ(view->NavLast->toolTip(), "Последен");
    view->GridMat->setFocus();
    view->NavLast->click();
    EXPECT_EQ(view->GridMat->currentIndex().row(), view->GridMat->model()->rowCount() - 1);
    view->NavFirst->click();
    view->NavNext->click();
    EXPECT_EQ(view->GridMat->currentIndex().row(), 1);
    view->NavPrior->click();
    EXPECT_EQ(view->GridMat->currentIndex().row(), 0);
    // In the lower grid the same buttons walk the document lines.
    view->NavNext->click(); // 302 Брашно and its three lines
    view->GridDoc->setFocus();
    view->NavLast->click();
    EXPECT_EQ(view->GridDoc->currentIndex().row(), 2);
    EXPECT_EQ(view->GridMat->currentIndex().row(), 1);
}

TEST_F(StockPrintTest, F11PrintsTheLayoutInThePreview)
{
    mirt::CreatePrintForms();
    auto view = View(Family::Stock, 0);
    view->show();
    QString previewTitle;
    QTimer::singleShot(0, view.get(), [&] {
        PrintSelForm->PrintGroup->findChildren<QRadioButton *>().at(0)->click(); // "Windows"
        QTimer::singleShot(0, view.get(), [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                previewTitle = w->windowTitle();
                w->close();
            }
        });
        PrintSelForm->OkBtn->click();
    });
    QTest::keyClick(view.get(), Qt::Key_F11);
    EXPECT_EQ(previewTitle, "СПРАВКА ЗА НАЛИЧНОСТИТЕ ОТ МАТЕРИАЛИ");
    mirt::FreePrintForms();
}
