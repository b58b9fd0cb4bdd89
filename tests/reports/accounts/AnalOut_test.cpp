// The outputs of the month-range sheet: the DOS report's columns, subtotal rows with their dash
// line, the total and balance lines, and the Excel rows of each kind.
#include "AnalOut.h"

#include "AccountsLedger.h"
#include "MirtLibQt.h"
#include "Office.h"
#include "OfficeAuto.h"
#include "PrintedOverlap.h"
#include "Report.h"
#include "app/OutputHooksGuard.h"
#include "platform/ZipRead.h"

#include <QDir>
#include "SprAnal.h"


using namespace mirt::accounts;
using mirt::test::DosLines;

namespace {

const auto *const gGui = ::testing::AddGlobalTestEnvironment(new mirt::test::GuiAppEnvironment);

using mirt::LeftPad;
using mirt::Pad;
using mirt::PrnTitle;

class AnalOutTest : public mirt::test::AccountsLedger<AnalOutTest>
{
protected:
    AnalOutput Out(const QStringList &titles)
    {
        AnalOutput o;
        o.work = mWork;
        o.period = MonthPeriodText(3, 3, 2024);
        o.smetka = "401";
        o.company = "Фирма ООД";
        o.user = "Потребител";
        o.levelTitles = titles;
        o.sheetBase = "Ан.ведoмост ";
        return o;
    }
};

QString Row(const QStringList &texts, const QList<int> &w, const QStringList &amounts)
{
    QString s = "|";
    for (int i = 0; i < texts.size(); ++i)
        s += Pad(texts[i], w[i]) + ' ';
    for (int a = 0; a < amounts.size(); ++a)
        s += LeftPad(amounts[a], w[texts.size() + a]) + ' ';
    return s;
}

TEST_F(AnalOutTest, DosReportOfTheMonthSheet)
{
    TSprAnalDat e(db(), mWork, mDir.path());
    e.params.smetka = "401";
    e.params.startMes = e.params.endMes = 3;
    e.params.workYear = 2024;
    SmetStru s;
    ASSERT_TRUE(GetSmetStru(db(), "401", &s));
    e.params.grid = DefaultGrid(s);
    ASSERT_TRUE(e.Process().ok);
    const QStringList l = DosLines(AnalDos(Out({"Контрагенти"})).Bytes());
    const QList<int> w = {17, 9, 9, 9, 9, 7, 7};
    ASSERT_EQ(l.size(), 15);
    EXPECT_EQ(l[0], "<Head>" + PrnTitle(75, "АНАЛИТИЧНА ВЕДОМОСТ", ' '));
    EXPECT_EQ(l[1], "<Head>" + PrnTitle(75, "ЗА МЕСЕЦ МАРТ 2024 ГОД.", ' '));
    EXPECT_EQ(l[5], "<Title>|" + Pad("Контрагенти", 17) + "|" + Pad("Дт начало", 9) + "|" +
                        Pad("Кт начало", 9) + "|" + Pad("Дт оборот", 9) + "|" +
                        Pad("Кт оборот", 9) + "|" + Pad("Дт край", 7) + "|" + Pad("Кт край", 7) +
                        "|");
    EXPECT_EQ(l[9], Row({"Доставчик ЕООД 1?"}, w,
                        {"0.00", "100.00", "30.30", "50.40", "0.00", "120.10"}));
    EXPECT_EQ(l[10],
              Row({"Клиент АД 2?"}, w, {"0.00", "0.00", "0.00", "1019.20", "0.00", "1019.20"}));
    EXPECT_EQ(l[11], QString(75, '='));
    EXPECT_EQ(l[12], Row({"ОБЩО"}, w, {"0.00", "100.00", "30.30", "1069.60", "0.00", "1139.30"}));
    EXPECT_EQ(l[13], Row({"САЛДО"}, w, {"0.00", "100.00", "30.30", "1069.60", "0.00", "1139.30"}));
    EXPECT_EQ(l[14], QString(75, '-'));
}

SheetRow R(const char *a1, const char *a2, Cents dtOb)
{
    SheetRow r;
    r.anal[0] = r.code[0] = QString::fromUtf8(a1);
    r.anal[1] = r.code[1] = QString::fromUtf8(a2);
    r.dtOb = r.dtKr = dtOb;
    return r;
}

// Two objects, the first with two stores: a subtotal row under each object, and the totals.
void StoreTwoObjects(const QSqlDatabase &work)
{
    QString err;
    ASSERT_TRUE(CreateMainAnal(work, &err)) << err.toStdString();
    QList<SheetRow> rows = {R("A", "x", 100), R("A", "y", 250), R("B", "z", 7)};
    MakeSubTotals(rows, 2, 1, false);
    AppendTotals(rows, 0, false);
    ASSERT_TRUE(StoreSheet(work, "MAINANAL", rows, 2, &err)) << err.toStdString();
}

TEST_F(AnalOutTest, SubtotalRowsInDosAndExcel)
{
    StoreTwoObjects(mWork);
    const QStringList l = DosLines(AnalDos(Out({"Обект", "Склад"})).Bytes());
    const QList<int> w = {5, 5, 9, 9, 9, 9, 7, 7};
    const QStringList body = l.mid(9);
    const QStringList zero4 = {"0.00", "0.00"};
    ASSERT_EQ(body.size(), 9);
    EXPECT_EQ(body[0], Row({"A", "x"}, w, {"0.00", "0.00", "1.00", "0.00", "1.00", "0.00"}));
    EXPECT_EQ(body[2], Row({"A", ""}, w, {"0.00", "0.00", "3.50", "0.00", "3.50", "0.00"}));
    EXPECT_EQ(body[3], QString(body[0].size(), '-'));
    EXPECT_EQ(body[4], Row({"B", "z"}, w, {"0.00", "0.00", "0.07", "0.00", "0.07", "0.00"}));
    EXPECT_EQ(body[6], Row({"ОБЩО", ""}, w, {"0.00", "0.00", "3.57", "0.00", "3.57", "0.00"}));

    mirt::office::Worksheet sh("Ан.ведoмост 1");
    AnalWriteSheet(Out({"Обект", "Склад"}), sh);
    EXPECT_EQ(sh.DisplayText(1, 3), "АНАЛИТИЧНА ВЕДОМОСТ");
    EXPECT_EQ(sh.DisplayText(2, 3), "ЗА МЕСЕЦ МАРТ 2024 ГОД.");
    EXPECT_EQ(sh.DisplayText(3, 2), "Склад");
    EXPECT_EQ(sh.DisplayText(3, 3), " ");
    EXPECT_EQ(sh.DisplayText(6, 1), "A");
    EXPECT_EQ(sh.DisplayText(6, 2), "");
    EXPECT_EQ(sh.DisplayText(6, 10), "3.50");
    EXPECT_EQ(sh.DisplayText(8, 1), "О Б Щ О");
    EXPECT_EQ(sh.DisplayText(9, 1), "С А Л Д О");
    EXPECT_EQ(sh.DisplayText(9, 12), "3.57");
}

// The layout: the levels' columns and band heights follow the number of levels, a subtotal
// row prints bold on its colour with its "яяя" texts empty, and the totals go to the summary.
TEST_F(AnalOutTest, LayoutFollowsTheLevelsAndMarksSubtotals)
{
    StoreTwoObjects(mWork);
    QString err;
    const auto rep = AnalLayout(Out({"Обект", "Склад"}));
    const QString page = rep->PageTexts().value(0);
    EXPECT_TRUE(page.contains("Сметка: 401"));
    EXPECT_TRUE(page.contains("Обект | Склад | Дебит | Кредит | Дебит")) << page.toStdString();
    EXPECT_TRUE(page.contains("A | x | 0.00 | 0.00 | 1.00 | 0.00 | 1.00 | 0.00\n"));
    EXPECT_TRUE(page.contains("\nA | 0.00 | 0.00 | 3.50 | 0.00 | 3.50 | 0.00\n"))
        << "the subtotal's filler prints empty\n" << page.toStdString();
    EXPECT_TRUE(page.contains("О Б Щ О | 0.00 | 0.00 | 3.57 | 0.00 | 3.57 | 0.00")) << page.toStdString();
    EXPECT_FALSE(page.contains("ОБЩО")) << "the total rows are the summary's";
    const QColor sub(0xD7, 0xEC, 0xEC);
    int subtotals = 0, plain = 0;
    for (const mirt::report::PrintedText &t : rep->Texts()) {
        if (t.band != mirt::report::BandKind::Detail || t.text != "3.50")
            continue;
        if (t.bold && t.background == sub)
            ++subtotals;
        else if (!t.bold)
            ++plain;
    }
    EXPECT_EQ(subtotals, 2) << "both amounts of the subtotal row";
    EXPECT_EQ(plain, 0);

    // The levels share the room before the amounts, whose columns are as wide as the largest
    // amount needs: one level takes it all, two take half each, more take a third each, 7
    // apart; the detail rows are 15 high for each row of levels.
    struct Case
    {
        int levels, perRow;
        qreal rowHeight;
    };
    for (const Case &c : {Case{1, 1, 15}, Case{2, 2, 15}, Case{3, 3, 15}, Case{4, 3, 30},
                          Case{7, 3, 45}}) {
        QStringList titles;
        for (int i = 0; i < c.levels; ++i)
            titles << QString("Ниво%1").arg(i + 1);
        QList<SheetRow> one = {R("a", "b", 1), R("c", "d", 2)};
        for (SheetRow &r : one)
            for (int i = 0; i < c.levels; ++i)
                r.anal[size_t(i)] = r.code[size_t(i)] = QString("%1%2").arg(r.anal[0]).arg(i + 1);
        ASSERT_TRUE(StoreSheet(mWork, "MAINANAL", one, c.levels, &err)) << err.toStdString();
        qreal firstW = -1, firstX = 0, secondX = -1, top1 = -1, top2 = -1, amounts = -1;
        for (const mirt::report::PrintedText &t : AnalLayout(Out(titles))->Texts()) {
            if (t.text.startsWith("Н А Ч А Л Н О"))
                amounts = t.rect.left();
            if (t.text == "Ниво1") {
                firstW = t.rect.width();
                firstX = t.rect.left();
            }
            if (t.text == "Ниво2")
                secondX = t.rect.left();
            if (t.text == "a1")
                top1 = t.rect.top();
            if (t.text == "c1")
                top2 = t.rect.top();
        }
        const qreal room = amounts - firstX;
        // The amounts, grouped as "-999 999 999.99", still leave the levels most of the room.
        EXPECT_GT(room, 360) << c.levels;
        EXPECT_DOUBLE_EQ(firstW, (room - 7 * c.perRow) / c.perRow) << c.levels;
        if (c.levels > 1) {
            EXPECT_DOUBLE_EQ(secondX - firstX, firstW + 7) << c.levels;
        }
        EXPECT_DOUBLE_EQ(top2 - top1, c.rowHeight) << c.levels;
    }
}

// The headings stay readable for any number of levels: no text of the page header, the caption
// rows or the summary runs into another or out of its rect.
TEST_F(AnalOutTest, LayoutHeadingsDoNotOverlap)
{
    StoreTwoObjects(mWork);
    const QStringList names = {"Контрагенти", "Обекти", "Материали", "Сделки",
                               "Служители", "Проекти", "Склад"};
    for (int k : {1, 2, 3, 4, 6, 7}) {
        const auto clashes = mirt::test::HeadingClashes(*AnalLayout(Out(names.mid(0, k))));
        EXPECT_TRUE(clashes.empty()) << k << " levels:\n" << mirt::test::Describe(clashes);
    }
}

// Every Excel export of a sheet starts a new workbook whose sheet carries the number 1.
TEST_F(AnalOutTest, EachExcelExportIsANewWorkbook)
{
    QString err;
    ASSERT_TRUE(CreateMainAnal(mWork, &err)) << err.toStdString();
    QList<SheetRow> rows = {R("A", "x", 100)};
    AppendTotals(rows, 0, false);
    ASSERT_TRUE(StoreSheet(mWork, "MAINANAL", rows, 2, &err)) << err.toStdString();
    HookRecorder hooks;
    QTemporaryDir dir;
    ResetOfficeExport();
    ASSERT_TRUE(AnalExcel(Out({"Обект", "Склад"}), dir.path()));
    ASSERT_TRUE(AnalExcel(Out({"Обект", "Склад"}), dir.path()));
    const QStringList files = QDir(dir.path()).entryList({"*.xlsx"});
    ASSERT_EQ(files.size(), 2);
    for (const QString &f : files) {
        const QString book = QString::fromUtf8(ZipMember(dir.filePath(f), "xl/workbook.xml"));
        EXPECT_TRUE(book.contains("name=\"Ан.ведoмост 1\"")) << f.toStdString() << book.toStdString();
        EXPECT_FALSE(book.contains("Ан.ведoмост 2")) << f.toStdString();
    }
}

} // namespace
