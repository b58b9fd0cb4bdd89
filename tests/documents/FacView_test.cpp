/*
 * Tests the list of issued invoices and the form that shows one stored invoice again, from the
 * text helpers up to the windows. The fixture puts five invoices into the chart database once per
 * suite; TFacViewDat queries them, and its rows feed the DOS report, the worksheet and the print
 * layout. Tests that open an invoice first save it with TFacDoc and empty the working lines, so
 * what they see comes from storage. Callbacks such as AskOriginal and ShowLayout take the place of
 * dialogs and hand results back. TearDown deletes what a test saved, because the list tests count
 * rows.
 */
#include "FacIView.h"
#include "FacView.h"
#include "FacViewDat.h"
#include "FacViewOut.h"

#include "DDSStavDat.h"

#include "LocalDb.h"
#include "MirtLibQt.h"
#include "Office.h"
#include "ShellUi.h"
#include "SmallChartSuite.h"
#include "SysPar.h"
#include "UiRecorder.h"
#include "WorkDb.h"
#include "SeededWork.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

using namespace mirt;
using namespace mirt::docs;

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in the namespace of
// QString. With it a failed comparison prints readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << s.toStdString();
}
QT_END_NAMESPACE

namespace {

// The flag switches between a VAT-registered company and one that is not, which decides whether
// VAT is charged and which print layout is used.
FacParams Params(bool ddsReg = true)
{
    FacParams p;
    p.sysName = "Фирма ООД";
    p.ddsNomer = "BG111222333";
    p.sysBulstat = "111222333";
    p.sysMol = "Иван Иванов";
    p.ddsReg = ddsReg;
    p.ddsPerc = 20;
    return p;
}

// Reduces rows to their invoice numbers in list order, so one comparison checks both the filter
// and the sorting.
QStringList Numbers(const QList<FacListRow> &rows)
{
    QStringList n;
    for (const FacListRow &r : rows)
        n << r.facNumb;
    return n;
}

} // namespace

TEST(FacListTexts, PatternPeriodAndClient)
{
    // A pattern loses its spaces and becomes upper case, and the client name is compared the same
    // way: "Пет Ров ЕООД" is matched as "ПЕТРОВЕООД", which contains "ЕТРОВ". A pattern of blanks
    // alone ends up empty.
    EXPECT_EQ(ClientPatternOf("  е т "), "ЕТ");
    EXPECT_EQ(ClientPatternOf("   "), "");
    EXPECT_TRUE(ClientMatches("Пет Ров ЕООД", "ЕТРОВ"));
    EXPECT_TRUE(ClientMatches("ет Иван", "ЕТ"));
    EXPECT_FALSE(ClientMatches("Иван", "ЕТ"));
    EXPECT_EQ(PatternComboText("ет"), "Шаблон: ет...");
    EXPECT_EQ(FacClientText("Клиент"), "КЛИЕНТ: Клиент");
    EXPECT_EQ(FacClientText(""), "");
    // An untouched date mask ("  .  .    " or "..") counts as no date, just like an empty string.
    // Two missing dates give no text at all.
    struct Case
    {
        QString s, e, text;
    } cases[] = {
        {"01.03.2024", "31.03.2024", "ЗА ПЕРИОДА ОТ 01.03.2024 ДО 31.03.2024 ГОД."},
        {"01.03.2024", "  .  .    ", "ЗА PЕРИОДA ОТ 01.03.2024 ГОД."},
        {"..", "31.03.2024", "ЗА ПЕРИОДА ДО 31.03.2024 ГОД."},
        {"", "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FacPeriodText(c.s, c.e), c.text);
    // The half-open period keeps its Latin letters.
    EXPECT_EQ(FacPeriodText("01.03.2024", "")[3], QChar('P'));
}

// Fixture with shared invoices in the chart database and a fresh working database for each test.
// The five seeded numbers, 3 to 7, must stay as they are: tests compare exact lists and sums, and
// TearDown spares just these numbers.
class FacViewTest : public mirt::test::SmallChartSuite<FacViewTest>
{
protected:
    static void SetUpTestSuite()
    {
        // The base class goes first, since the code below already needs db().
        SmallChartSuite::SetUpTestSuite();
        // The dates sit on the edges of March 2024: 28 February and 1 April lie just outside, 1
        // and 31 March just inside. A period test therefore shows whether both end days are
        // included. One client is written with spaces between the letters to exercise pattern
        // matching.
        struct Row
        {
            const char *numb, *type, *klient, *sum;
            QDate date;
        } rows[] = {
            {"0000000005", "ДДС-ДФ", "Петров ЕТ", "120.50", QDate(2024, 3, 10)},
            {"0000000003", "ДДС-ДФ", "Петров ЕТ", "10.00", QDate(2024, 2, 28)},
            {"0000000004", "ДДС-КИ", "Петров ЕТ", "-5.25", QDate(2024, 3, 1)},
            {"0000000006", "ДДС-ДФ", "Алфа АД", "1000.00", QDate(2024, 3, 31)},
            {"0000000007", "ДДС-ДФ", "п е т ъ р ООД", "7.00", QDate(2024, 4, 1)},
        };
        mirt::db::WriteGuard g(db().IBTrans());
        for (const Row &r : rows) {
            QSqlQuery q = db().query();
            // The sum is bound as text and cast by the server to a decimal, so an amount such as
            // -5.25 does not pass through binary floating point.
            ASSERT_TRUE(db().exec(
                q,
                "INSERT INTO FAKTURI (FACNUMB, FACDATE, DOCTYPE, KLIENT, SUMA) "
                "VALUES (?, ?, ?, ?, CAST(? AS NUMERIC(18,4)))",
                {QString(r.numb), r.date, QString(r.type), QString(r.klient), QString(r.sum)}))
                << db().lastError().toStdString();
        }
        ASSERT_TRUE(g.commit());
    }
    void SetUp() override
    {
        SmallChartSuite::SetUp();
        QString error;
        wdb = test::OpenSeededWork(work.path(), "facview", &error);
        ASSERT_TRUE(wdb.isValid()) << error.toStdString();
    }
    void TearDown() override
    {
        // The handle is dropped before the connection is closed by name, because Qt connections
        // should not be removed while a QSqlDatabase copy still refers to them.
        wdb = QSqlDatabase();
        local::Close("facview");
        // A test can end with its transaction still open. It is rolled back here so that the
        // deletes below run in a transaction of their own.
        if (db().IBTrans().InTransaction())
            db().IBTrans().Rollback();
        // The invoices a test saved would be counted by the next one's lists.
        mirt::db::WriteGuard g(db().IBTrans());
        for (const char *table : {"FAKSTOKI", "FAKTURI"}) {
            QSqlQuery q = db().query();
            EXPECT_TRUE(db().exec(q,
                                  QStringLiteral("DELETE FROM %1 WHERE FACNUMB NOT IN "
                                                 "('0000000003', '0000000004', '0000000005', "
                                                 "'0000000006', '0000000007')")
                                      .arg(table),
                                  {}))
                << db().lastError().toStdString();
        }
        EXPECT_TRUE(g.commit());
    }
    // Takes the query by reference because running it can change it: the client pattern is dropped
    // once the combo is empty. It expects success, so a query that should fail has to use
    // TFacViewDat directly.
    QList<FacListRow> Run(FacListQuery &q)
    {
        TFacViewDat dat(db());
        QList<FacListRow> rows;
        EXPECT_TRUE(dat.Run(q, &rows)) << dat.lastError().toStdString();
        return rows;
    }

    QTemporaryDir work;
    QSqlDatabase wdb;
    test::UiRecorder ui;
};

TEST_F(FacViewTest, ClientAndPeriodConditionsAndTheOrder)
{
    FacListQuery all;
    const QList<FacListRow> rows = Run(all);
    // The default order is client, then document type, then date or number. Invoice 4 is dated 1
    // March yet follows invoice 5 of 10 March, because its type ДДС-КИ sorts after ДДС-ДФ.
    EXPECT_EQ(Numbers(rows),
              QStringList({"0000000006", "0000000003", "0000000005", "0000000004", "0000000007"}));
    // Amounts in the list are whole hundredths: 1000.00 + 10.00 + 120.50 - 5.25 + 7.00 = 1132.25,
    // kept as 113225.
    EXPECT_EQ(FacListTotal(rows), 113225);
    EXPECT_EQ(rows[3].suma, -525);

    FacListQuery client;
    client.combo = "Петров ЕТ";
    client.sDate = "01.03.2024";
    client.eDate = "31.03.2024";
    EXPECT_EQ(Numbers(Run(client)), QStringList({"0000000005", "0000000004"}));
    // A blank start date leaves the period open at that side, so invoice 3 of 28 February joins
    // the list.
    client.sDate = "  .  .    ";
    EXPECT_EQ(Numbers(Run(client)), QStringList({"0000000003", "0000000005", "0000000004"}));
    client.sDate = "01.03.2024";
    client.eDate = "..";
    EXPECT_EQ(Numbers(Run(client)), QStringList({"0000000005", "0000000004"}));

    // A title click keeps the conditions and orders by its column alone.
    FacListQuery byDate;
    byDate.sDate = "01.03.2024";
    byDate.eDate = "31.03.2024";
    byDate.orderColumn = ColFacDate;
    EXPECT_EQ(Numbers(Run(byDate)), QStringList({"0000000004", "0000000005", "0000000006"}));
    // The sums are -5.25, 120.50 and 1000.00. Sorted as text, 1000.00 would come before 120.50, so
    // this order also shows that the column is compared as a number.
    byDate.orderColumn = ColSuma;
    EXPECT_EQ(Numbers(Run(byDate)), QStringList({"0000000004", "0000000005", "0000000006"}));

    // 31 February does not exist. The query must fail with an error text instead of quietly
    // dropping the condition.
    FacListQuery bad;
    bad.sDate = "31.02.2024";
    TFacViewDat dat(db());
    QList<FacListRow> none;
    EXPECT_FALSE(dat.Run(bad, &none));
    EXPECT_FALSE(dat.lastError().isEmpty());
    // The client list works on the same object after the failed query, and the three invoices of
    // one client give a single name.
    EXPECT_EQ(dat.Clients(), QStringList({"Алфа АД", "Петров ЕТ", "п е т ъ р ООД"}));
}

TEST_F(FacViewTest, SearchPatternDecidesTheClientUntilTheComboIsCleared)
{
    FacListQuery q;
    q.combo = PatternComboText("ет");
    q.clientPattern = ClientPatternOf("ет");
    // The combo holds a label here, not a client name, so the pattern has to do the filtering. "п
    // е т ъ р ООД" is found because its spaces are ignored, while "Алфа АД" contains no "ЕТ".
    EXPECT_EQ(Numbers(Run(q)),
              QStringList({"0000000003", "0000000005", "0000000004", "0000000007"}));
    EXPECT_EQ(q.clientPattern, "ЕТ");
    // Clearing the combo cancels the pattern too. Run() empties it in the query itself, which
    // keeps an old pattern from coming back later.
    q.combo.clear();
    EXPECT_EQ(Run(q).size(), 5);
    EXPECT_TRUE(q.clientPattern.isEmpty());
}

TEST_F(FacViewTest, OutputsCarryTheHeadRowsAndTotal)
{
    FacListQuery q;
    q.combo = "Петров ЕТ";
    FacListOutput out;
    out.rows = Run(q);
    out.combo = q.combo;
    out.sDate = "01.02.2024";
    out.eDate = "31.03.2024";
    out.company = "Фирма ООД";
    out.user = "Потребител";
    const TDosReport rep = FacListDos(out);
    // One character for the left border, then each column with its separator: 50, 20, 20, 10 and
    // 14 characters of text plus one. The padding in the expected rows follows from this, for
    // example "-5.25" takes 5 places after 9 blanks.
    EXPECT_EQ(rep.Width(), 1 + 51 + 21 + 21 + 11 + 15);
    const QByteArray b = rep.Bytes();
    EXPECT_TRUE(b.contains(ConvToDOS("КЛИЕНТ: Петров ЕТ")));
    EXPECT_TRUE(b.contains(ConvToDOS("ЗА ПЕРИОДА ОТ 01.02.2024 ДО 31.03.2024 ГОД.")));
    EXPECT_TRUE(b.contains(ConvToDOS("|Клиент" + QString(44, ' ') + "|Тип документ")));
    EXPECT_TRUE(b.contains(
        ConvToDOS("|0000000004" + QString(10, ' ') + "|01.03.2024|" + QString(9, ' ') + "-5.25|")));

    office::Workbook book;
    office::Worksheet &sh = book.AddSheet("Издадени фактури1");
    // The return value is the sheet row of the total. Title, client and column heads take rows 1
    // to 3, the three invoices rows 4 to 6, so the total stands in row 7: 10.00 + 120.50 - 5.25 =
    // 125.25.
    const int total = FacListWriteSheet(out, sh);
    EXPECT_EQ(sh.DisplayText(1, 3), "И З Д А Д Е Н И   Ф А К Т У Р И");
    EXPECT_EQ(sh.DisplayText(2, 1), "КЛИЕНТ: Петров ЕТ");
    EXPECT_EQ(sh.DisplayText(3, 5), "Стойност");
    EXPECT_EQ(sh.ColumnWidth(1), 50);
    EXPECT_EQ(total, 7);
    EXPECT_EQ(sh.DisplayText(4, 3), "0000000003");
    EXPECT_EQ(sh.DisplayText(total, 1), "О Б Щ О");
    EXPECT_DOUBLE_EQ(sh.Value(total, 5).toDouble(), 125.25);

    TRepFViewForm layout;
    layout.Fill(out);
    EXPECT_EQ(layout.lblKontr->text, "КЛИЕНТ: Петров ЕТ");
    EXPECT_EQ(layout.QryFac.rowCount(), 3);
    EXPECT_GE(layout.PageCount(), 1);
}

TEST_F(FacViewTest, FormSearchesSortsAndOpensTheNoteInThePreview)
{
    // A stored debit note with its lines.
    QSqlQuery w(wdb);
    TFacDoc doc(db(), wdb, Params());
    ASSERT_TRUE(doc.CreateFacItems());
    ASSERT_TRUE(doc.ClearItems());
    FacLine l;
    l.nred = 1;
    l.matName = "Услуга";
    l.quant = 1;
    l.cena = 100.5;
    // One piece at 100.50 with 20% VAT of 20.10 gives 120.60, the amount expected later in figures
    // and in words.
    QuantOrPriceChanged(&l, true, true, "BG", 20, 2);
    ASSERT_TRUE(doc.PostLine(l));
    FacHeader h;
    h.payKind = kPayCash;
    h.firma = "Делта ООД";
    h.bulstat = "200300400";
    h.country = "България";
    h.rateText = "20";
    h.oldFakt = "0000000005";
    ASSERT_TRUE(doc.Save("ДДС-ДИ", "0000000008", "20.03.2024", "", h))
        << doc.lastError().toStdString();
    // The working lines are emptied after saving, so the rows the preview shows have to come from
    // the stored note.
    ASSERT_TRUE(doc.ClearItems());

    TFacViewForm f(db(), wdb, Params());
    f.show();
    EXPECT_EQ(f.cbKontr->itemText(0), "");
    EXPECT_GE(f.cbKontr->count(), 4);
    EXPECT_FALSE(f.btnFacView->isEnabled());
    // Without dates the period is open, and the invoices of 2024 are found whatever the day the
    // test runs.
    f.SDate->clear();
    f.EDate->clear();
    f.AskFragment = [](QString *s) {
        *s = "ет";
        return true;
    };
    f.btnSearchClick();
    EXPECT_EQ(f.cbKontr->currentText(), "Шаблон: ет...");
    EXPECT_EQ(f.Rows().size(), 4);
    EXPECT_TRUE(f.btnFacView->isEnabled());
    // With the combo emptied, the title click runs the list without the pattern: the five seeded
    // invoices and the new note make six, with 28 February first.
    f.cbKontr->setEditText("");
    f.FacGridTitleBtnClick(ColFacDate);
    ASSERT_EQ(f.Rows().size(), 6);
    EXPECT_EQ(f.Rows().first().facNumb, "0000000003");
    EXPECT_TRUE(f.ClientPattern.isEmpty());

    int row = -1;
    for (int i = 0; i < f.Rows().size(); ++i)
        if (f.Rows()[i].facNumb == "0000000008")
            row = i;
    ASSERT_GE(row, 0);
    f.FacGrid->setCurrentIndex(f.FacGrid->model()->index(row, 0));
    // Several starting values are the opposite of what is expected, and the two row counts differ.
    // If the preview callback did not run, the checks at the end would fail.
    QString title, heading, caption, note, words;
    bool oldShown = false, danShown = true, readOnly = false, saveHidden = false;
    QStringList buttons;
    bool issuingOff = false;
    int rowsBefore = -1, rowsAfter = -2;
    int asked = 0;
    // Receives the preview form in place of showing it to a user. The form is used just inside
    // this callback; its state is copied to the locals above and checked after btnFacViewClick()
    // returns.
    f.ShowPreview = [&](TFacIViewForm &v) {
        v.AskOriginal = [&] {
            ++asked;
            return 1;
        };
        v.ShowLayout = [&](TFacLayout &rep) {
            title = rep.TitleLbl->text;
            note = rep.NoteLbl->text;
            for (const QString &s : rep.summaryLines)
                if (s.startsWith("СЛОВОМ:"))
                    words = s;
        };
        v.show();
        caption = v.windowTitle();
        heading = v.TitleLbl->text();
        // isHidden() tells the widget's own state and does not depend on whether its parents are
        // on screen.
        oldShown = !v.OldFakt->isHidden();
        danShown = !v.DanData->isHidden();
        readOnly = v.FirmaFld->isReadOnly() && !v.cbStrana->isEnabled();
        saveHidden = v.SaveBtn->isHidden() && v.CopyFacBtn->isHidden() && v.CurrSizeLbl->isHidden() &&
                     v.MaxSizeLbl->isHidden();
        // Collects the visible buttons instead of looking for known ones, so an additional button
        // would also be noticed.
        for (QPushButton *b : v.findChildren<QPushButton *>())
            if (!b->isHidden())
                buttons << b->text();
        // Nothing of issuing: the choosers, new lines and the popup's deletes.
        issuingOff = v.BulstatBtn->isHidden() && v.DanNomerBtn->isHidden() &&
                     v.Navigator->isHidden() && !v.FacDelItem->isEnabled() &&
                     !v.FacItemsDelItem->isEnabled() &&
                     v.Grid->contextMenuPolicy() == Qt::NoContextMenu;
        rowsBefore = v.Grid->model()->rowCount();
        // Insert is sent to the focused grid, and the row count must stay the same: a stored
        // invoice can be viewed but not extended.
        v.Grid->setFocus();
        QTest::keyClick(v.Grid, Qt::Key_Insert);
        rowsAfter = v.Grid->model()->rowCount();
        EXPECT_EQ(v.FirmaFld->text(), "Делта ООД");
        // Printing calls AskOriginal and ShowLayout before it returns, which fills in asked,
        // title, note and words.
        EXPECT_TRUE(v.PrintBitBtnClick());
        EXPECT_EQ(v.TotalVal->text(), "120.60 лв");
        v.close();
    };
    ASSERT_TRUE(f.btnFacViewClick());
    EXPECT_EQ(caption, "ДДС-ДИ: 0000000008/20.03.2024");
    EXPECT_EQ(heading, "ИЗВЕСТИЕ");
    EXPECT_TRUE(oldShown);
    EXPECT_FALSE(danShown);
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(saveHidden);
    EXPECT_EQ(buttons, QStringList({"&Печат", "&Изход"}));
    EXPECT_TRUE(issuingOff);
    EXPECT_EQ(rowsAfter, rowsBefore);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(title, "ДЕБИТНО ИЗВЕСТИЕ");
    EXPECT_EQ(note, "към фактура: 0000000005");
    EXPECT_EQ(words, "СЛОВОМ: сто и двадесет лв. и 60 ст.");
    f.close();
}

TEST_F(FacViewTest, UnregisteredCompanyPrintsWithoutThePrintKind)
{
    TFacDoc doc(db(), wdb, Params(false));
    ASSERT_TRUE(doc.CreateFacItems());
    ASSERT_TRUE(doc.ClearItems());
    FacLine l;
    l.nred = 1;
    l.matName = "Стока";
    l.quant = 2;
    l.cena = 50;
    // 2 x 50 = 100 with no VAT, as the company is not registered. The amount in words is then "сто
    // лв." without a part for stotinki.
    QuantOrPriceChanged(&l, true, false, "BG", 20, 2);
    ASSERT_TRUE(doc.PostLine(l));
    FacHeader h;
    h.payKind = kPayCash;
    h.firma = "Гама ЕООД";
    h.country = "България";
    ASSERT_TRUE(doc.Save("ФАКТУРА", "0000000009", "21.03.2024", "", h))
        << doc.lastError().toStdString();
    ASSERT_TRUE(doc.ClearItems());

    TFacIViewForm v(db(), wdb, Params(false));
    v.Preset("ФАКТУРА", "0000000009", "21.03.2024");
    int asked = 0;
    QString title, words;
    v.AskOriginal = [&] {
        ++asked;
        return 1;
    };
    v.ShowLayout = [&](TFacLayout &rep) {
        title = rep.TitleLbl->text;
        EXPECT_EQ(rep.family, FacFamily::Other);
        for (const QString &s : rep.summaryLines)
            if (s.startsWith("СЛОВОМ:"))
                words = s;
    };
    v.show();
    EXPECT_TRUE(v.DanData->isHidden());
    EXPECT_TRUE(v.OldFakt->isHidden());
    EXPECT_TRUE(v.DanNomerFld->isHidden());
    EXPECT_TRUE(v.PrintBitBtnClick());
    // A company without VAT registration is not asked for the kind of print, and its layout family
    // is Other.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(title, "Ф А К Т У Р А");
    EXPECT_EQ(words, "СЛОВОМ: сто лв.");
    v.close();
}

TEST_F(FacViewTest, CountryOfTheStoredInvoiceDecidesTheRateByItsPrefix)
{
    const QString eu = QDir(work.path()).filePath("DDSEU.CDS");
    QString error;
    ASSERT_TRUE(
        SaveDDSEUFile(eu, {{"Република България", "BG", 20}, {"Германия", "DE", 19}}, &error))
        << error.toStdString();
    // The same value of 200 is saved for two countries. The German customer is charged 0% and pays
    // 200; the home customer pays 20% on top, 240.
    struct Case
    {
        const char *numb, *country, *rateLine;
        bool euRemarks;
    } cases[] = {
        {"0000000010", "Германия", "Ставка на данъка: 0 %", true},
        // The home country goes by its prefix, whatever the file names it.
        {"0000000011", "Република България", "Ставка на данъка: 20 %", false},
    };
    for (const Case &c : cases) {
        TFacDoc doc(db(), wdb, Params());
        ASSERT_TRUE(doc.CreateFacItems());
        ASSERT_TRUE(doc.ClearItems());
        const QString prefix = c.euRemarks ? "DE" : "BG";
        FacLine l;
        l.nred = 1;
        l.matName = "Машина";
        l.quant = 1;
        l.cena = 200;
        QuantOrPriceChanged(&l, true, true, prefix, 20, 2);
        ASSERT_TRUE(doc.PostLine(l));
        FacHeader h;
        h.payKind = kPayBank;
        h.firma = "Кунде ГмбХ";
        h.country = c.country;
        h.rateText = c.euRemarks ? "19" : "20";
        ASSERT_TRUE(doc.Save("ДДС-ДФ", c.numb, "22.03.2024", "", h))
            << doc.lastError().toStdString();
        ASSERT_TRUE(doc.ClearItems());

        TFacIViewForm v(db(), wdb, Params());
        // Set before Preset() and show(), so that the stored country is looked up in the rates
        // file written by this test.
        v.EuRatesPath = eu;
        v.Preset("ДДС-ДФ", c.numb, "22.03.2024");
        v.AskOriginal = [] { return 1; };
        QStringList lines;
        v.ShowLayout = [&](TFacLayout &rep) { lines = rep.summaryLines; };
        v.show();
        EXPECT_FALSE(v.DanData->isHidden());
        EXPECT_TRUE(v.OldFakt->isHidden());
        EXPECT_EQ(v.CountryPrefix, prefix) << c.country;
        ASSERT_TRUE(v.PrintBitBtnClick());
        EXPECT_TRUE(lines.contains(QString::fromUtf8(c.rateLine))) << lines.join('|').toStdString();
        const double total = c.euRemarks ? 200 : 240;
        EXPECT_TRUE(lines.contains("ВСИЧКО: " + QString::number(total, 'f', 2) + " лв."))
            << lines.join('|').toStdString();
        if (c.euRemarks) {
            // For the customer in the other EU country the remarks name the tax due there: 19% of
            // 200 is 38.00.
            EXPECT_EQ(v.Remarks->text(), CalcDDSEUText("Германия", "19", total));
        }
        v.close();
    }
}
