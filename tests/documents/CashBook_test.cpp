#include "CashBook.h"
#include "support/DateFields.h"
#include "CashBookDat.h"
#include "CashBookOut.h"
#include "RptKasa.h"

#include "LocalDb.h"
#include "MainDat.h"
#include "MirtLibQt.h"
#include "Office.h"
#include "ReportExport.h"
#include "ShellUi.h"
#include "SmallChartSuite.h"
#include "SysPar.h"
#include "UiRecorder.h"
#include "WorkDb.h"
#include "SeededWork.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

using namespace mirt;
using namespace mirt::docs;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << s.toStdString();
}
QT_END_NAMESPACE

namespace {

struct Order
{
    int status;
    qint64 numb;
    QDate date;
    QString person, povod;
    QString suma; // exact decimal text
};

} // namespace

TEST(CashBookRounding, StotinkiRoundHalvesAwayFromZero)
{
    struct Case
    {
        Cents in;
        int dec;
        Cents out;
    } cases[] = {{12345, 2, 12345},   {12345, 3, 12345}, {12345, 1, 12350},
                 {12344, 1, 12340},   {12350, 0, 12400}, {12349, 0, 12300},
                 {-12350, 0, -12400}, {-5, 1, -10},      {-4, 1, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(RoundCents(c.in, c.dec), c.out) << c.in << " at " << c.dec;
}

TEST(CashBookTexts, PeriodAndMonthBounds)
{
    EXPECT_EQ(CashPeriodText("05.03.2024", "05.03.2024"), "за 05.03.2024 год.");
    EXPECT_EQ(CashPeriodText("01.03.2024", "31.03.2024"), "от 01.03.2024 до 31.03.2024 год.");
    EXPECT_EQ(MonthStartText(2, 2024), "01.02.2024");
    EXPECT_EQ(MonthEndText(2, 2024), "29.02.2024");
    EXPECT_EQ(MonthEndText(2, 2023), "28.02.2023");
    EXPECT_EQ(CashAmountText(123456789, 2), "1234567.89");
    EXPECT_EQ(CashAmountText(-50, 2), "-0.50");
    EXPECT_EQ(CashEditText(123456789), "1 234 567.89");
}

class CashBookTest : public mirt::test::SmallChartSuite<CashBookTest>
{
protected:
    void SetUp() override
    {
        SmallChartSuite::SetUp();
        QString error;
        wdb = test::OpenSeededWork(work.path(), "cashbook", &error);
        ASSERT_TRUE(wdb.isValid()) << error.toStdString();
        dat = std::make_unique<TCashBookDat>(db(), wdb);
        QString warning;
        ASSERT_TRUE(dat->CreateCashBookTable(&error, &warning))
            << error.toStdString() << warning.toStdString();
        Exec("DELETE FROM KASABOOK");
    }
    void TearDown() override
    {
        dat.reset();
        wdb = QSqlDatabase();
        local::Close("cashbook");
        if (db().IBTrans().InTransaction())
            db().IBTrans().Rollback();
    }
    void Exec(const QString &sql, const QVariantList &args = {})
    {
        db::WriteGuard g(db().IBTrans());
        QSqlQuery q = db().query();
        ASSERT_TRUE(db().exec(q, sql, args)) << db().lastError().toStdString();
        ASSERT_TRUE(g.commit());
    }
    void Add(const QList<Order> &orders)
    {
        for (const Order &o : orders)
            Exec("INSERT INTO KASABOOK (STATUS, ORDERNUMB, ORDERDATE, PERSON, POVOD, SUMA) "
                 "VALUES (?, ?, ?, ?, ?, CAST(? AS DECIMAL(18,2)))",
                 {o.status, o.numb, o.date, o.person, o.povod, o.suma});
    }
    CashBookResult Run(const QString &s, const QString &e, int dec = 2)
    {
        CashBookResult r;
        QString message;
        EXPECT_TRUE(dat->Process(s, e, dec, &r, &message)) << message.toStdString();
        return r;
    }

    QTemporaryDir work;
    QSqlDatabase wdb;
    std::unique_ptr<TCashBookDat> dat;
};

TEST_F(CashBookTest, PeriodWithoutOrdersKeepsTheOpeningBalance)
{
    Add({{1, 1, QDate(2024, 2, 10), "Иван", "Внос", "250.40"},
         {2, 1, QDate(2024, 2, 11), "Петър", "Аванс", "50.15"}});
    const CashBookResult r = Run("01.03.2024", "31.03.2024");
    EXPECT_TRUE(r.rows.isEmpty());
    EXPECT_EQ(r.nacSaldo, 20025);
    EXPECT_EQ(r.dtOborot, 0);
    EXPECT_EQ(r.ktOborot, 0);
    EXPECT_EQ(r.krSaldo, r.nacSaldo);
}

TEST_F(CashBookTest, OrdersOfThePeriodInDateStatusAndNumericNumberOrder)
{
    Add({{1, 3, QDate(2024, 2, 28), "Преди", "Внос", "1000.00"},
         {2, 10, QDate(2024, 3, 5), "Б", "Заплата", "100.00"},
         {2, 9, QDate(2024, 3, 5), "А", "Командировка", "0.10"},
         {1, 10, QDate(2024, 3, 5), "В", "Продажба", "0.20"},
         {1, 9, QDate(2024, 3, 5), "Г", "Продажба", "33.33"},
         {1, 11, QDate(2024, 3, 31), "Последен ден", "Внос", "0.07"},
         {1, 12, QDate(2024, 4, 1), "След", "Внос", "999.99"}});
    const CashBookResult r = Run("01.03.2024", "31.03.2024");
    ASSERT_EQ(r.rows.size(), 5);
    // Receipts before payments on one date, numbers as numbers ("9" before "10").
    const QStringList order = {"1/9", "1/10", "2/9", "2/10", "1/11"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(QString("%1/%2").arg(r.rows[i].status).arg(r.rows[i].numb), order[i]);
    EXPECT_EQ(r.nacSaldo, 100000);
    EXPECT_EQ(r.dtOborot, 3360);
    EXPECT_EQ(r.ktOborot, 10010);
    EXPECT_EQ(r.krSaldo, 100000 + 3360 - 10010);
    const Cents saldo[] = {103333, 103353, 103343, 93343, 93350};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(r.rows[i].saldo, saldo[i]) << i;
    EXPECT_EQ(r.rows.last().saldo, r.krSaldo);
    EXPECT_EQ(r.rows[0].prihod, 3333);
    EXPECT_EQ(r.rows[0].razhod, 0);
    EXPECT_EQ(r.rows[2].razhod, 10);
    EXPECT_EQ(r.widths[FldPerson], int(QString("ВНОСИТЕЛ/ПОЛУЧАТЕЛ").size()));
    EXPECT_EQ(r.widths[FldPovod], int(QString("ПОВОД ЗА ПЛАЩАНЕ").size()));
    EXPECT_EQ(r.widths[FldDate], 10);
    EXPECT_EQ(r.widths[FldSaldo], int(QString("1033.53").size()));

    // The work table holds the same rows and balances.
    QSqlQuery q(wdb);
    ASSERT_TRUE(q.exec("SELECT ORDERNUMB, STATUS, PRIHOD, RAZHOD, SALDO FROM KASABOOK "
                       "ORDER BY ORDERDATE, STATUS, CAST(ORDERNUMB AS INTEGER)"));
    int i = 0;
    while (q.next()) {
        EXPECT_EQ(q.value(0).toString(), r.rows[i].numb);
        EXPECT_DOUBLE_EQ(q.value(4).toDouble(), double(saldo[i]) / 100.0);
        ++i;
    }
    EXPECT_EQ(i, 5);

    // A second processing replaces the rows.
    const CashBookResult one = Run("31.03.2024", "31.03.2024");
    ASSERT_EQ(one.rows.size(), 1);
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM KASABOOK"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(one.nacSaldo, 93343);
    EXPECT_EQ(one.rows[0].saldo, one.krSaldo);
}

TEST_F(CashBookTest, WholeLevaRoundEachStep)
{
    Add({{1, 1, QDate(2024, 3, 1), "А", "", "10.50"}, {2, 1, QDate(2024, 3, 2), "Б", "", "0.49"}});
    const CashBookResult r = Run("01.03.2024", "31.03.2024", 0);
    EXPECT_EQ(r.dtOborot, 1100);
    EXPECT_EQ(r.ktOborot, 0);
    EXPECT_EQ(r.rows[0].saldo, 1100);
    EXPECT_EQ(r.rows[1].saldo, 1100);
    EXPECT_EQ(r.Text(r.rows[0], FldPrihod), "11");
}

TEST_F(CashBookTest, EmptyOrBadDateStopsWithItsMessage)
{
    struct Case
    {
        QString s, e, message;
        TCashBookDat::Focus focus;
    } cases[] = {
        {"  .  .    ", "31.03.2024", "Моля изберете начална дата за периода.",
         TCashBookDat::Focus::SDate},
        {"", "31.03.2024", "Моля изберете начална дата за периода.", TCashBookDat::Focus::SDate},
        {"01.03.2024", "..", "Моля изберете крайна дата за периода.", TCashBookDat::Focus::EDate},
        {"01.03.2024", "31.02.2024", "Моля изберете крайна дата за периода.",
         TCashBookDat::Focus::EDate},
    };
    for (const Case &c : cases) {
        CashBookResult r;
        QString message;
        TCashBookDat::Focus focus = TCashBookDat::Focus::None;
        EXPECT_FALSE(dat->Process(c.s, c.e, 2, &r, &message, &focus));
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(focus, c.focus);
    }
}

TEST_F(CashBookTest, DosFileAndSheetCarryHeadCaptionsAndRows)
{
    Add({{1, 7, QDate(2024, 3, 5), "Иван Петров", "Внос на пари", "1234.50"},
         {2, 8, QDate(2024, 3, 5), "Мария", "Аванс", "34.50"}});
    const CashBookResult r = Run("05.03.2024", "05.03.2024");
    const TDosReport rep = CashBookDos(r, "Фирма ООД");
    QStringList lines;
    for (const QByteArray &l : rep.Bytes().split('\n'))
        lines << QString::fromLatin1(l).trimmed();
    const QList<int> w = CashDosWidths(r);
    ASSERT_EQ(w.size(), 7);
    int W = 1;
    for (int x : w)
        W += x + 1;
    EXPECT_EQ(rep.Width(), W);
    // Head: title, period, company, totals; then captions and rows.
    const QByteArray bytes = rep.Bytes();
    EXPECT_TRUE(bytes.contains(ConvToDOS("за 05.03.2024 год.")));
    EXPECT_TRUE(bytes.contains(ConvToDOS("НАЧАЛНО САЛДО:0.00  ПРИХОД:1234.50  РАЗХОД:34.50  "
                                         "КРАЙНО САЛДО:1200.00")));
    EXPECT_TRUE(bytes.contains(ConvToDOS("|ДАТА      |НОМЕР|")));
    EXPECT_TRUE(bytes.contains(ConvToDOS("|05.03.2024|7    |Иван Петров")));
    EXPECT_TRUE(bytes.contains(ConvToDOS("|1234.50|  0.00|1234.50|")));

    office::Workbook book;
    office::Worksheet &sh = book.AddSheet("Касова книга1");
    const int first = CashBookWriteSheet(r, "Потребител", sh);
    EXPECT_EQ(sh.DisplayText(1, 1), "Потребител");
    EXPECT_EQ(sh.DisplayText(1, 4), "К А С О В А   К Н И Г А");
    EXPECT_EQ(sh.DisplayText(2, 4), "за 05.03.2024 год.");
    EXPECT_EQ(sh.DisplayText(3, 1), "ДАТА");
    EXPECT_EQ(sh.DisplayText(3, 7), "ОСТАТЪК");
    EXPECT_EQ(sh.DisplayText(4, 2), "ПРИХОДО");
    EXPECT_DOUBLE_EQ(sh.Value(5, 4).toDouble(), 1200.0);
    EXPECT_EQ(sh.DisplayText(first, 1), "05.03.2024");
    EXPECT_EQ(sh.DisplayText(first, 3), "Иван Петров");
    EXPECT_DOUBLE_EQ(sh.Value(first + 1, 6).toDouble(), 34.5);
    EXPECT_DOUBLE_EQ(sh.Value(first + 1, 7).toDouble(), 1200.0);
    EXPECT_EQ(sh.ColumnWidth(3), r.widths[FldPerson]);

    TRepKasaForm layout;
    layout.Fill(r, "Фирма ООД");
    EXPECT_EQ(layout.LblPeriod->text, "за 05.03.2024 год.");
    EXPECT_EQ(layout.KSaldo->text, "1 200.00");
    EXPECT_EQ(layout.QryBook.rowCount(), 2);
    EXPECT_GE(layout.PageCount(), 1);
    // What the page shows, and the same lines in the preview's exports.
    const QString page = layout.PageTexts().value(0);
    EXPECT_TRUE(page.contains("КАСОВА КНИГА")) << page.toStdString();
    EXPECT_TRUE(page.contains("05.03.2024 | 7 | Иван Петров | Внос на пари | 1 234.50")) << page.toStdString();
    QTemporaryDir out;
    for (auto f : {report::ExportFormat::Text, report::ExportFormat::Csv, report::ExportFormat::Html,
                   report::ExportFormat::Excel, report::ExportFormat::Rtf}) {
        const QString path = out.filePath("kasa." + report::ExportSuffix(f));
        EXPECT_TRUE(report::ExportReport(layout, f, path)) << path.toStdString();
        EXPECT_GT(QFileInfo(path).size(), 0) << path.toStdString();
    }
    QFile csv(out.filePath("kasa.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains("05.03.2024;7;Иван Петров;Внос на пари;1 234.50"));
}

TEST_F(CashBookTest, FormOpensOnTheWorkingMonthAndEnablesOutputsAfterProcessing)
{
    test::UiRecorder ui;
    Add({{1, 1, QDate(2024, 3, 5), "Иван", "Внос", "10.00"}});
    SysTekMes = 3;
    WorkYear = 2024;
    SysTotalDec = 2;
    {
        TCashBookForm f(db(), wdb);
        f.show();
        EXPECT_EQ(f.SDate->text(), "01.03.2024");
        EXPECT_EQ(f.EDate->text(), "31.03.2024");
        EXPECT_TRUE(f.btnProcess->isEnabled());
        EXPECT_FALSE(f.btnPrint->isEnabled());
        EXPECT_TRUE(f.btnProcessClick());
        EXPECT_TRUE(f.btnExcel->isEnabled());
        EXPECT_EQ(f.KrSaldo->text(), "10.00");
        EXPECT_EQ(f.gridKasa->model()->rowCount(), 1);
        EXPECT_TRUE(f.gridKasa->isColumnHidden(FldStatus));
        f.SDate->clear();
        EXPECT_FALSE(f.btnProcessClick());
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0], "Моля изберете начална дата за периода.");
        f.close();
    }
}

TEST_F(CashBookTest, ThePeriodsDatesAreTheProgramsOwnFields)
{
    // Every date field of the program is its own: dd.mm.yyyy over the mask with the
    // Bulgarian calendar, never Qt's English date editor.
    test::UiRecorder ui;
    TCashBookForm f(db(), wdb);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    test::ExpectNoQtDateEdit(&f, "cash book");
    test::ExpectProgramDateField(f.SDate, "от");
    test::ExpectProgramDateField(f.EDate, "до");
}
