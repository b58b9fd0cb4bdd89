/*
 * Checks currency and stock quantity lines in two layers: the arithmetic on its own through tables
 * of cases, then the line engines working on a database. The suite posts one document once for its
 * tests, and each test opens the work database and resets the global settings. A test describes a
 * posting row through Protocol, fills and edits lines with SetNumber followed by ColExit, and
 * closes the form to get the row's total. The last test goes the whole way, from a click in the
 * posting grid through saving to the ledger's holdings. Because the ledger is shared, tests that
 * post further documents delete them at their end.
 */
#include "DDSTables.h"
#include "Database.h"
#include "DocSave.h"
#include "EntryMDoc.h"
#include "EntryVDoc.h"
#include "EntrySuite.h"
#include "FbFixture.h"
#include "LocalDb.h"
#include "MainDat.h"
#include "SysPar.h"
#include "SysParDat.h"
#include "WorkDb.h"
#include "registers/RegTestSupport.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using namespace mirt;
using namespace mirt::entry;

namespace {
// Gives gtest a std::string, which it can stream into a failure message as readable text.
std::string S(const QString &s) { return s.toStdString(); }

// ---- Calculations --------------------------------------------------------------------------

TEST(QuantCalc, CurrencyLineByColumn)
{
    // One edit of a currency line: `in` already holds the typed value, `col` is the column just
    // left, and `want` is the line after recalculation.
    struct Case
    {
        const char *what;
        ValLine in;
        int col;
        bool creditCash;
        ValLine want;
    };
    // Arguments run units, quantity, rate, value, delivery value, central-bank rate. The last two
    // default to 0, so a case names them just where they matter.
    auto L = [](int me, double q, double k, double s, double d = 0, double b = 0) {
        ValLine l;
        l.val = "USD";
        l.valME = me;
        l.quant = q;
        l.kurs = k;
        l.suma = s;
        l.dostSt = d;
        l.bnbKurs = b;
        return l;
    };
    // The edited column decides which field is derived. With a rate per 100 units, 1000 / 100 *
    // 35.5 gives 355. A typed value works backwards: 195.5 / 100 gives the rate 1.955. The rate is
    // rounded before it is used: 1.95583333 becomes 1.955833, and times 2 that is 3.911666, stored
    // as 3.91. With quantity 0 there is nothing to divide by or multiply, so rate and value stay
    // as they were.
    const Case cases[] = {
        {"quantity rounds and gives the value", L(1, 10.004, 1.8, 0), VcQuant, false,
         L(1, 10.0, 1.8, 18.0)},
        {"units 0 count as 1 and are stored", L(0, 10, 1.8, 0), VcQuant, false, L(1, 10, 1.8, 18)},
        {"rate per 100 units", L(100, 1000, 35.5, 0), VcQuant, false, L(100, 1000, 35.5, 355)},
        {"credit of a cash account: delivery value follows", L(1, 10, 1.8, 0), VcQuant, true,
         L(1, 10, 1.8, 18, 18)},
        {"rate rounds to 6 decimals", L(1, 2, 1.95583333, 0), VcKurs, false,
         L(1, 2, 1.955833, 3.91)},
        {"rate with no quantity changes nothing", L(1, 0, 1.8, 7), VcKurs, false, L(1, 0, 1.8, 7)},
        {"value gives the rate", L(1, 100, 0, 195.5), VcSuma, false, L(1, 100, 1.955, 195.5)},
        {"value with no quantity keeps the rate", L(1, 0, 1.8, 5), VcSuma, false, L(1, 0, 1.8, 5)},
        {"value leaves the delivery value", L(1, 10, 0, 20, 3), VcSuma, true, L(1, 10, 2, 20, 3)},
        {"central-bank rate changes no stored field", L(1, 10, 1.8, 18, 0, 1.9), VcBNBKurs, false,
         L(1, 10, 1.8, 18, 0, 1.9)},
    };
    for (const Case &c : cases) {
        ValLine l = c.in;
        // RecalcVal changes the line in place, so it gets a copy and the case keeps its input.
        RecalcVal(l, c.col, ValCalc{2, 2, c.creditCash});
        EXPECT_EQ(l.valME, c.want.valME) << c.what;
        // The tolerance is far below the sixth decimal, so a missed rounding still fails while
        // binary noise in the doubles does not.
        EXPECT_NEAR(l.quant, c.want.quant, 1e-9) << c.what;
        EXPECT_NEAR(l.kurs, c.want.kurs, 1e-9) << c.what;
        EXPECT_NEAR(l.suma, c.want.suma, 1e-9) << c.what;
        EXPECT_NEAR(l.dostSt, c.want.dostSt, 1e-9) << c.what;
    }
    // The grid's difference and the printed one (opposite sign, 2 decimals).
    ValLine l = L(1, 100, 1.9, 190, 0, 1.95583);
    // 100 * 1.95583 is 195.583, rounded to 195.58. Less the line's own value of 190 this leaves
    // 5.58, which the printed form shows with the sign turned.
    EXPECT_NEAR(ValBNB(l, 2), 195.58, 1e-9);
    EXPECT_NEAR(ValDiff(l, 2), 5.58, 1e-9);
    EXPECT_NEAR(ValPrintDiff(l), -5.58, 1e-9);
}

// Same scheme as the currency table, but a stock line has a longer chain: currency price and rate
// give the price, price and quantity the value, and the value less the discount is the base of the
// VAT.
TEST(QuantCalc, StockLineByColumn)
{
    struct Case
    {
        const char *what;
        MatLine in;
        int col;
        MatCalc calc;
        MatLine want;
    };
    // Sets just quantity, price and value; whatever else a case needs is added through With.
    auto L = [](double q, double cena, double leva) {
        MatLine l;
        l.mat = "125";
        l.quant = q;
        l.cena = cena;
        l.levaSt = leva;
        return l;
    };
    // Takes the line by value and returns the changed copy, so a case can set extra fields inside
    // the initializer list.
    auto With = [](MatLine l, auto f) {
        f(l);
        return l;
    };
    // The three settings differ in their two flags: the first lets VAT be computed, the second
    // makes the delivery value follow the value, as on the credit of a stock account.
    const MatCalc plain{3, 2, 2, 2, false, false, 1};
    const MatCalc vat{3, 2, 2, 2, true, false, 1};
    const MatCalc credit{3, 2, 2, 2, true, true, 1};
    // The first case runs the chain: 10.0004 rounds to 10, times 2.5 is 25, 10 percent off is 2.5,
    // and 20 percent VAT on the remaining 22.5 is 4.5. Backwards, a value of 10 for 3 pieces gives
    // the price 3.33 and the value stays 10, not 9.99. A discount of 5 on 200 is 2.5 percent and
    // leaves 195, so the VAT is 39. A price typed beside a currency price moves the rate: 3.7 / 2
    // = 1.85.
    const Case cases[] = {
        {"quantity gives the value, discount and VAT",
         With(L(10.0004, 2.5, 0), [](MatLine &l) { l.discountProc = 10; l.ddsProc = 20; }),
         McQuant, vat,
         With(L(10, 2.5, 25), [](MatLine &l) { l.discountProc = 10; l.discount = 2.5; l.ddsProc = 20; l.dds = 4.5; })},
        {"not registered for VAT: no VAT whatever the rate",
         With(L(10, 2.5, 0), [](MatLine &l) { l.ddsProc = 20; }), McQuant, plain,
         With(L(10, 2.5, 25), [](MatLine &l) { l.ddsProc = 20; })},
        {"credit of a stock account: delivery value follows", L(4, 2.5, 0), McQuant, credit,
         With(L(4, 2.5, 10), [](MatLine &l) { l.dostSt = 10; })},
        {"currency price gives price and value in leva",
         With(L(10, 0, 0), [](MatLine &l) { l.val = "USD"; l.kurs = 1.8; l.valCena = 2.004; }),
         McValCena, plain,
         With(L(10, 3.6, 36), [](MatLine &l) { l.val = "USD"; l.kurs = 1.8; l.valCena = 2; l.valSt = 20; })},
        {"currency price without a currency changes nothing",
         With(L(10, 1, 10), [](MatLine &l) { l.kurs = 1.8; l.valCena = 2; }), McValCena, plain,
         With(L(10, 1, 10), [](MatLine &l) { l.kurs = 1.8; l.valCena = 2; })},
        {"rate keeps 6 decimals",
         With(L(1, 0, 0), [](MatLine &l) { l.val = "USD"; l.kurs = 1.7654321; l.valCena = 100; }),
         McKurs, plain,
         With(L(1, 176.54, 176.54), [](MatLine &l) { l.val = "USD"; l.kurs = 1.765432; l.valCena = 100; l.valSt = 100; })},
        {"price with a currency and no currency price gives the currency price",
         With(L(10, 3.6, 0), [](MatLine &l) { l.val = "USD"; l.kurs = 1.8; }), McCena, plain,
         With(L(10, 3.6, 36), [](MatLine &l) { l.val = "USD"; l.kurs = 1.8; l.valCena = 2; })},
        {"price with a currency price gives the rate",
         With(L(10, 3.7, 0), [](MatLine &l) { l.val = "USD"; l.kurs = 1.8; l.valCena = 2; }),
         McCena, plain,
         With(L(10, 3.7, 37), [](MatLine &l) { l.val = "USD"; l.kurs = 1.85; l.valCena = 2; })},
        {"price with no quantity changes nothing", L(0, 3, 5), McCena, plain, L(0, 3, 5)},
        {"value gives the price", L(3, 0, 10), McLevaSt, plain, L(3, 3.33, 10)},
        {"discount as an amount gives the percent",
         With(L(10, 20, 200), [](MatLine &l) { l.discount = 5; l.ddsProc = 20; }), McDiscount, vat,
         With(L(10, 20, 200), [](MatLine &l) { l.discount = 5; l.discountProc = 2.5; l.ddsProc = 20; l.dds = 39; })},
        {"VAT rate recomputes the VAT",
         With(L(10, 20, 200), [](MatLine &l) { l.ddsProc = 9; l.dds = 1; }), McDDSProc, vat,
         With(L(10, 20, 200), [](MatLine &l) { l.ddsProc = 9; l.dds = 18; })},
    };
    for (const Case &c : cases) {
        MatLine l = c.in;
        RecalcMat(l, c.col, c.calc);
        EXPECT_NEAR(l.quant, c.want.quant, 1e-9) << c.what;
        EXPECT_NEAR(l.cena, c.want.cena, 1e-9) << c.what;
        EXPECT_NEAR(l.levaSt, c.want.levaSt, 1e-9) << c.what;
        EXPECT_NEAR(l.valCena, c.want.valCena, 1e-9) << c.what;
        EXPECT_NEAR(l.valSt, c.want.valSt, 1e-9) << c.what;
        EXPECT_NEAR(l.kurs, c.want.kurs, 1e-9) << c.what;
        EXPECT_NEAR(l.dostSt, c.want.dostSt, 1e-9) << c.what;
        EXPECT_NEAR(l.discountProc, c.want.discountProc, 1e-9) << c.what;
        EXPECT_NEAR(l.discount, c.want.discount, 1e-9) << c.what;
        EXPECT_NEAR(l.dds, c.want.dds, 1e-9) << c.what;
    }
    // Excise adds to the amount due, like the VAT.
    MatLine t = L(1, 100, 100);
    // The amount due is 100 - 10 + 5 + 19 = 114.
    t.discount = 10;
    t.akciz = 5;
    t.dds = 19;
    EXPECT_NEAR(MatTotal(t, 2), 114, 1e-9);
}

// Covers the small helpers the engines lean on, including their answers for a zero quantity and
// for text that is no number.
TEST(QuantCalc, WriteOffRatesCodesAndNumbers)
{
    // Method 1 is the average of the holdings, 195.5 / 100 = 1.955, and gives 0 for no holdings
    // instead of dividing or falling back on the rate passed in. Method 2 takes that passed rate,
    // and method 3 proposes none.
    EXPECT_NEAR(ValWriteOffRate(1, 100, 195.5, 1.8), 1.955, 1e-9);
    EXPECT_EQ(ValWriteOffRate(1, 0, 195.5, 1.8), 0);
    EXPECT_NEAR(ValWriteOffRate(2, 100, 195.5, 1.95583), 1.95583, 1e-9);
    EXPECT_EQ(ValWriteOffRate(3, 100, 195.5, 1.8), 0);
    // Here the average is 25 / 10 = 2.5; method 2 proposes no price for stock.
    EXPECT_NEAR(MatWriteOffPrice(1, 10, 25, 2), 2.5, 1e-9);
    EXPECT_EQ(MatWriteOffPrice(2, 10, 25, 2), 0);
    // "R" fills with blanks on the left up to the width of 5; "L" adds no trailing blanks.
    EXPECT_EQ(PadCode(" 12", "R", 5), "   12");
    EXPECT_EQ(PadCode("12", "L", 5), "12");
    // The key is a kind digit followed by the code without its blanks. Kind 2 puts 1 in front, the
    // MAT_VID of materials, so code 125 becomes 1125, the form used in the posted lines further
    // down.
    EXPECT_EQ(MatKeyOf(2, " 1 25"), "1125");
    EXPECT_EQ(NumberFormat(0), "#####0");
    EXPECT_EQ(NumberFormat(3), "#####0.000");
    double v = 0;
    // A decimal comma is accepted. Text with a stray letter is refused as a whole, not read as 12.
    EXPECT_TRUE(ReadNumber("12,5", &v));
    EXPECT_EQ(v, 12.5);
    EXPECT_FALSE(ReadNumber("12a", &v));
    EXPECT_EQ(StockKindName(4), "Стоки");
}

// ---- The engines on the database -----------------------------------------------------------

class QuantTest : public entrytest::EntrySuite<QuantTest>
{
protected:
    // Adds material 127, priced in USD with 20 percent VAT and excise, and a USD fixing for 15
    // March 2024, the document date that Protocol sets. The sample document is posted on 1 March,
    // so its quantities count as holdings of the month the tests work in.
    static void SetUpTestSuite()
    {
        SetUpDatabase(
            true,
            {"INSERT INTO MAT (MAT_VID, MAT_CODE, MAT_NAME, MAT_ME, MAT_KEY, MAT_INDEX, MATNAME, "
             "MAT_VAL, MAT_CENA, MAT_DDSPROC, MAT_AKCIZSUMA) VALUES "
             "(1, '127', 'Ориз', 'кг', '1127', 1127, 'ОРИЗ', 'USD', 3, 20, 0.5)",
             "INSERT INTO VKURS (VALK_DATA, VALK_VAL, VALK_BNBKURS) VALUES ('2024-03-15', 'USD', 1.81234)"});
        ASSERT_TRUE(SysParDat(fb->db()).CheckSysParEx());
        db::WriteGuard g(fb->db().IBTrans());
        test::DocSpec d = test::sampleDocument();
        d.date = QDate(2024, 3, 1);
        QString error;
        docKey = test::postDocument(fb->db(), d, &error);
        ASSERT_GT(docKey, 0) << S(error);
        ASSERT_TRUE(g.commit());
    }
    // These settings are globals that tests change, so they are set again here before each one.
    // The decimals show in the results: three for quantities ("10.000"), two for prices and
    // values.
    void SetUp() override
    {
        OpenWork("quant");
        SysTotalDec = 2;
        SysValDec = 2;
        SysCenaDec = 2;
        SysMatDec = 3;
        SysValMetod = 1;
        SysMatMetod = 1;
        SysDDSReg = false;
        CfgConfig = true;
    }
    void TearDown() override { CloseWork(); }
    // Finds the key of an account with its first analytical level. It returns 0 both when there is
    // no such link and when the query fails, which is why callers check for a positive key before
    // relying on it. A transaction started here is left open.
    int Link(const QString &smetka, const QString &anal1 = QString())
    {
        QSqlQuery q = fb->db().query();
        if (!fb->db().IBTrans().InTransaction())
            fb->db().IBTrans().StartTransaction();
        if (!fb->db().exec(q, "SELECT ANAL_KEY FROM LINK WHERE SMETKA=? AND ANAL1=?",
                           {smetka, anal1}) ||
            !q.next())
            return 0;
        return q.value(0).toInt();
    }
    // Describes a posting row to either engine and opens it. FormActivate comes last because it
    // works from the fields set above it. Account 302 is looked up with its level 1, other
    // accounts without a level.
    template <class Doc>
    void Protocol(Doc &d, const QString &smetka, bool dt, int kind, int row)
    {
        d.WorkMonth = 3;
        d.Smetka = smetka;
        d.DtSide = dt;
        d.QuantSet = kind;
        d.RowKey = row;
        d.DocDateValue = QDate(2024, 3, 15);
        d.LinkKey = Link(smetka, smetka == "302" ? "1" : "");
        d.FormActivate();
    }
    // Counts the lines stored in the work database for one posting row. A failed query gives -1,
    // so it cannot pass for a row without lines.
    int Rows(const QString &table, int row)
    {
        QSqlQuery q(wdb);
        q.prepare("SELECT COUNT(*) FROM " + table + " WHERE AnalKey=?");
        q.addBindValue(row);
        return q.exec() && q.next() ? q.value(0).toInt() : -1;
    }

    // Static because it is filled by the static suite setup, while gtest makes a new fixture
    // object for each test.
    static int docKey;
    regtest::Recorder rec;
};
int QuantTest::docKey = 0;

TEST_F(QuantTest, CurrencyWriteOffAtTheAverageRateAndTheHoldingsIndicator)
{
    TEntryVDoc v(fb->db(), wdb);
    Protocol(v, "503", false, 1, 2);
    ASSERT_GT(v.LinkKey, 0);
    double q = 0, val = 0;
    // The ledger holds 100 EURO worth 195.58, which is where the average rate of 1.9558 below
    // comes from.
    v.CurrVal(3, "EURO", &q, &val);
    EXPECT_EQ(q, 100);
    EXPECT_NEAR(val, 195.58, 1e-9);
    v.FillVal({{"EURO", "Евро", "", 1}});
    ASSERT_EQ(v.lines.size(), 1);
    EXPECT_NEAR(v.lines[0].kurs, 1.9558, 1e-9);      // average of the holdings
    EXPECT_NEAR(v.lines[0].bnbKurs, 1.95583, 1e-9);  // no fixing of the date: the register's
    EXPECT_EQ(v.curCol, VcQuant);
    EXPECT_TRUE(v.Changed);
    // SetNumber puts the typed text into the field; ColExit then recalculates the rest of the line
    // and refreshes the holdings indicator. Both are needed, in this order.
    ASSERT_TRUE(v.SetNumber(0, VcQuant, "150"));
    ASSERT_TRUE(v.ColExit(0, VcQuant));
    // Red because 150 is wanted and 100 is held. The line is still accepted: 150 * 1.9558 =
    // 293.37.
    EXPECT_EQ(v.NalColor, NalColour::Red);
    EXPECT_EQ(v.NalQuant, "100.00");
    EXPECT_NEAR(v.lines[0].kurs, 1.9558, 1e-9);  // the rate stays
    EXPECT_NEAR(v.lines[0].suma, 293.37, 1e-9);
    EXPECT_NEAR(v.lines[0].dostSt, 293.37, 1e-9);
    // A stored document being edited never warns.
    v.DocKey = docKey;
    // The line still asks for 150 of 100, so blue here can come just from the document key set
    // above.
    v.AfterScroll(0);
    EXPECT_EQ(v.NalColor, NalColour::Blue);
    // The same currency again is refused; so is an unknown one.
    v.FillVal({{"EURO", "Евро", "", 1}});
    EXPECT_EQ(v.lines.size(), 1);
    EXPECT_TRUE(rec.messages.contains("Код: EURO Евро вече е въведен!"));
    // This line never gets a valid code. It stays in the list until closing, so the count of one
    // stored row at the end also proves that it was dropped.
    const int i = v.NewLine();
    EXPECT_FALSE(v.SetValText(i, "XXX"));
    EXPECT_EQ(rec.messages.last(), "Непознат вид валута!");
    EXPECT_FALSE(v.SetValText(i, "EURO"));
    EXPECT_EQ(rec.messages.last(), "Код: EURO вече е въведен!");
    EXPECT_FALSE(v.SetNumber(0, VcQuant, "1.2.3"));
    EXPECT_EQ(rec.messages.last(), "Невалидни данни!");
    // Closing drops the line without a code and returns the other's value.
    v.FormClose();
    EXPECT_NEAR(v.TotalSum, 293.37, 1e-9);
    EXPECT_EQ(Rows("EVAL", 2), 1);
}

// The counterpart on the debit side, where currency comes in: the rate is the day's fixing, not
// the average of the holdings, and no delivery value is kept.
TEST_F(QuantTest, CurrencyOnADebitRowAndAtTheFixing)
{
    TEntryVDoc v(fb->db(), wdb);
    Protocol(v, "503", true, 1, 1);
    v.FillVal({{"USD", "Щатски долар", "", 1}});
    ASSERT_EQ(v.lines.size(), 1);
    EXPECT_NEAR(v.lines[0].kurs, 1.81234, 1e-9);  // the fixing of the document date
    ASSERT_TRUE(v.SetNumber(0, VcQuant, "1000"));
    v.ColExit(0, VcQuant);
    EXPECT_EQ(v.NalColor, NalColour::Blue);  // a debit row never turns red
    EXPECT_EQ(v.lines[0].dostSt, 0);
    // Typing a value sets the rate; copy and paste into another row keep it there.
    ASSERT_TRUE(v.SetNumber(0, VcSuma, "1850"));
    // 1850 / 1000 gives 1.85 in place of the fixing.
    v.ColExit(0, VcSuma);
    EXPECT_NEAR(v.lines[0].kurs, 1.85, 1e-9);
    // The copied line has to outlive this form: it is pasted below by another engine object, after
    // this one has closed.
    v.Copy(0);
    v.FormClose();
    TEntryVDoc w(fb->db(), wdb);
    Protocol(w, "503", false, 1, 4);
    ASSERT_TRUE(w.Paste());
    EXPECT_EQ(Rows("EVAL", 4), 1);
    EXPECT_EQ(Rows("EVAL", 1), 1);
    // Method 2: the fixing of the document date.
    SysValMetod = 2;
    // The method is read from the global setting at the time of the call, so the already open form
    // answers by method 2 at once.
    EXPECT_NEAR(w.GetOtcSt("USD", 0), 1.81234, 1e-9);
    SysValMetod = 1;
    // Clears the lines of its own posting row 4; row 1, the source of the copy, keeps its line.
    ASSERT_TRUE(w.DeleteAll());
    EXPECT_EQ(Rows("EVAL", 4), 0);
    EXPECT_EQ(Rows("EVAL", 1), 1);
}

TEST_F(QuantTest, StockWriteOffPriceHoldingsAndTheClosingTotal)
{
    TEntryMDoc m(fb->db(), wdb);
    Protocol(m, "302", false, 2, 2);
    ASSERT_GT(m.LinkKey, 0);
    EXPECT_EQ(m.KindName(), "Материали");
    EXPECT_TRUE(m.WriteOffTitles());
    m.FillMat({{"125", "Брашно", "кг", 1}});
    ASSERT_EQ(m.lines.size(), 1);
    EXPECT_NEAR(m.lines[0].cena, 10, 1e-9);  // 100.00 / 10 at the average
    EXPECT_EQ(m.NalQuant, "10.000");
    // 12 is more than the 10 held, so the indicator turns red, yet the value is still worked out
    // as 12 * 10 = 120. The discount of 6 typed next is 5 percent of it.
    ASSERT_TRUE(m.SetNumber(0, McQuant, "12"));
    m.ColExit(0, McQuant);
    EXPECT_EQ(m.NalColor, NalColour::Red);
    EXPECT_NEAR(m.lines[0].levaSt, 120, 1e-9);
    EXPECT_NEAR(m.lines[0].dostSt, 120, 1e-9);
    ASSERT_TRUE(m.SetNumber(0, McDiscount, "6"));
    m.ColExit(0, McDiscount);
    EXPECT_NEAR(m.lines[0].discountProc, 5, 1e-9);
    // Unknown and repeated materials are refused; a line without a material goes at closing.
    const int i = m.NewLine();
    EXPECT_FALSE(m.SetMatText(i, "999"));
    EXPECT_EQ(rec.messages.last(), "Непознат вид материал!");
    EXPECT_FALSE(m.SetMatText(i, "125"));
    EXPECT_EQ(rec.messages.last(), "Код: 125 вече е въведен!");
    // Post stores the line even though it has no material yet, hence two rows before closing and
    // one after.
    m.Post(i);
    EXPECT_EQ(Rows("EMAT", 2), 2);
    m.FormClose();
    EXPECT_EQ(Rows("EMAT", 2), 1);
    // 120 - 6 = 114.
    EXPECT_NEAR(m.TotalSum, 114, 1e-9);  // LevaSt - Discount
}

TEST_F(QuantTest, StockSoldInCurrencyTakesTheRegistersPriceAndTheFixing)
{
    TEntryMDoc m(fb->db(), wdb);
    SysDDSReg = true;
    Protocol(m, "702", false, 2, 4);
    EXPECT_FALSE(m.WriteOffTitles());
    const int i = m.NewLine();
    // Choosing the material fills price, currency, VAT rate and excise from its register row; the
    // exchange rate comes from the fixing of the document date.
    ASSERT_TRUE(m.SetMatText(i, "127"));
    EXPECT_EQ(m.lines[i].val, "USD");
    EXPECT_NEAR(m.lines[i].valCena, 3, 1e-9);
    EXPECT_NEAR(m.lines[i].kurs, 1.81234, 1e-9);
    EXPECT_NEAR(m.lines[i].ddsProc, 20, 1e-9);
    EXPECT_NEAR(m.lines[i].akciz, 0.5, 1e-9);
    ASSERT_TRUE(m.SetNumber(i, McQuant, "10"));
    m.ColExit(i, McQuant);
    ASSERT_TRUE(m.SetNumber(i, McValCena, "3"));
    m.ColExit(i, McValCena);
    // The price is rounded before it is multiplied: 3 * 1.81234 = 5.43702 becomes 5.44, and ten
    // pieces make 54.40, not 54.37. VAT is 10.88, and with the excise of 0.50 the total is 65.78.
    EXPECT_NEAR(m.lines[i].cena, 5.44, 1e-9);
    EXPECT_NEAR(m.lines[i].levaSt, 54.4, 1e-9);
    EXPECT_NEAR(m.lines[i].dds, 10.88, 1e-9);
    EXPECT_NEAR(m.Total(i), 65.78, 1e-9);
    // The currency taken away: rate and currency price go to 0.
    ASSERT_TRUE(m.SetValText(i, ""));
    EXPECT_EQ(m.lines[i].kurs, 0);
    EXPECT_EQ(m.lines[i].valCena, 0);
    m.FormClose();
    SysDDSReg = false;
}

// What is proposed is the month's sales less what is already written off, in the ledger or on the
// open row. For 125 that is 4 - 1 = 3, for 126 it is 3 - 3 = 0.
TEST_F(QuantTest, SalesWriteOffAddsTheUnwrittenQuantitiesAndMergesTheRow)
{
    // A sale of 4 of 125 and 3 of 126 on 702 this month, 1 of 125 written off already.
    QString error;
    {
        db::WriteGuard g(fb->db().IBTrans());
        test::DocSpec d;
        d.numb = "0000000077";
        d.date = QDate(2024, 3, 20);
        test::Posting sale;
        sale.dt = {"401", {"2"}, {}};
        sale.kt = {"702", {}, {}};
        sale.kt.lines << test::QtyLine{false, "1125", 4, 40, 0}
                      << test::QtyLine{false, "1126", 3, 30, 0};
        sale.suma = 70;
        test::Posting off;
        off.dt = {"702", {}, {}};
        off.kt = {"302", {"1"}, {}};
        off.kt.lines << test::QtyLine{false, "1125", 1, 10, 0};
        off.suma = 10;
        d.postings << sale << off;
        ASSERT_GT(test::postDocument(fb->db(), d, &error), 0) << S(error);
        ASSERT_TRUE(g.commit());
    }
    TEntryMDoc m(fb->db(), wdb);
    Protocol(m, "302", false, 2, 6);
    // The row itself belongs to 302, so the engine has to be told separately which account's sales
    // to look at.
    m.SalesLinkKey = Link("702");
    ASSERT_GT(m.SalesLinkKey, 0);
    // The row has 3 of 126 already: that material gets nothing more.
    const int i = m.NewLine();
    ASSERT_TRUE(m.SetMatText(i, "126"));
    ASSERT_TRUE(m.SetNumber(i, McQuant, "3"));
    m.ColExit(i, McQuant);
    // The result is the number of materials that received a quantity: 125 does, 126 does not.
    EXPECT_EQ(m.WriteOffSales(), 1);
    ASSERT_EQ(m.lines.size(), 2);
    // 125 stands first although 126 was entered before it, so after the call lines must be looked
    // up by their new positions.
    EXPECT_EQ(m.lines[0].mat, "125");
    EXPECT_NEAR(m.lines[0].quant, 3, 1e-9);
    EXPECT_EQ(m.lines[0].discount, 0);
    EXPECT_EQ(m.lines[0].ddsProc, 0);
    EXPECT_EQ(m.lines[1].mat, "126");
    EXPECT_NEAR(m.lines[1].quant, 3, 1e-9);
    // Run again: what the row holds counts as written off, nothing is doubled.
    EXPECT_EQ(m.WriteOffSales(), 0);
    EXPECT_EQ(Rows("EMAT", 6), 2);
    // Only part of a sale on the row: the rest is added and merged into its line.
    ASSERT_TRUE(m.SetNumber(0, McQuant, "1"));
    m.ColExit(0, McQuant);
    EXPECT_EQ(m.WriteOffSales(), 1);
    ASSERT_EQ(m.lines.size(), 2);
    EXPECT_NEAR(m.lines[0].quant, 3, 1e-9);
    EXPECT_NEAR(m.lines[0].levaSt, 30, 1e-9);
    EXPECT_NEAR(m.lines[0].cena, 10, 1e-9);
    // Put the ledger back as the other tests expect it.
    db::WriteGuard g(fb->db().IBTrans());
    QSqlQuery q = fb->db().query();
    ASSERT_TRUE(fb->db().exec(q, "SELECT DOC_KEY FROM DOC WHERE DOC_NUMB='0000000077'"));
    ASSERT_TRUE(q.next());
    const int key = q.value(0).toInt();
    // Ends the read before the document it found is deleted.
    q.finish();
    // Without this, later tests would find 1 less of 125 in stock and these sales still in the
    // month.
    ASSERT_TRUE(test::deleteDocument(fb->db(), key, true, true, &error)) << S(error);
    ASSERT_TRUE(g.commit());
}

// The target follows from document type, account and side alone, so no form is opened. An invoice
// type prints as an invoice just for the credit of 702; the protocol types print as a protocol on
// either account shown.
TEST_F(QuantTest, PrintGoesToTheInvoiceTheProtocolOrTheLayout)
{
    struct Case
    {
        const char *type, *smetka;
        bool dt;
        StockPrint want;
    };
    const Case cases[] = {
        {"ФАКТУРА", "702", false, StockPrint::Invoice},
        {"ДДС-КИ", "702", false, StockPrint::Invoice},
        {"ДИ", "702", false, StockPrint::Invoice},
        {"ФАКТУРА", "702", true, StockPrint::Layout},   // the revenue's debit row
        {"ФАКТУРА", "302", false, StockPrint::Layout},  // the write-off row
        {"ДДС-ПР", "302", true, StockPrint::Protocol},
        {"ПРОТ", "702", false, StockPrint::Protocol},
        {"МО", "302", true, StockPrint::Layout},
    };
    for (const Case &c : cases) {
        TEntryMDoc m(fb->db(), wdb);
        m.DocType = c.type;
        m.Smetka = c.smetka;
        m.DtSide = c.dt;
        EXPECT_EQ(m.PrintTarget(), c.want) << c.type << " " << c.smetka << (c.dt ? " Дт" : " Кт");
    }
}

TEST_F(QuantTest, CurrencyOptionNeedsTheRight)
{
    TEntryMDoc m(fb->db(), wdb);
    Protocol(m, "302", true, 2, 1);
    CfgConfig = false;
    // SetUp does not reset this setting, so its present value is read first. The refused call asks
    // for the opposite, which would show if it had got through.
    const bool was = SysExUseVal;
    EXPECT_FALSE(m.SetUseVal(!was));
    EXPECT_EQ(SysExUseVal, was);
    CfgConfig = true;
    ASSERT_TRUE(m.SetUseVal(true));
    EXPECT_TRUE(SysExUseVal);
    ASSERT_TRUE(m.SetUseVal(false));
    EXPECT_FALSE(SysExUseVal);
}

// Rows 1 and 2 form one posting, debit 302 and credit 401; rows 3 and 4 another, debit 503 and
// credit 501. The quantity lines supply both amounts, which then have to reach the total and the
// ledger.
TEST_F(QuantTest, KindColumnOpensTheLinesAndTheSavedDocumentKeepsTheLedgerConsistent)
{
    SysNom = 0;
    SysDocLock = false;
    SysMesLock = false;
    SysDelRecs = true;
    TEntryDoc doc(fb->db(), wdb);
    ASSERT_TRUE(doc.FormActivate(QDate(2024, 3, 10)));
    PostingGrid &g = doc.grid();
    g.setRowCells(1, {"302", "2", "", "", "", "", "", "", ""});
    g.setRowCells(2, {"401", "1", "", "", "", "", "", "", ""});
    g.setRowCells(3, {"503", "", "", "", "", "", "", "", ""});
    g.setRowCells(4, {"501", "", "", "", "", "", "", "", ""});
    // Before the header is complete the kind column opens nothing.
    int shown = 0;
    // Takes the place of the window. It copies the row's description into a real engine, edits one
    // line and hands back the total, the one value the grid needs from it.
    doc.showQuantForm = [&](QuantProtocol &p) {
        ++shown;
        if (p.QuantSet == 1) {
            TEntryVDoc v(fb->db(), wdb);
            // Copies just the shared base part into the engine. It must precede FormActivate,
            // which opens the row described there.
            static_cast<QuantProtocol &>(v) = p;
            v.FormActivate();
            v.FillVal({{"USD", "Щатски долар", "", 1}});
            v.SetNumber(0, VcQuant, "100");
            v.ColExit(0, VcQuant);
            v.FormClose();
            p.TotalSum = v.TotalSum;
        } else {
            EXPECT_TRUE(p.DtSide);
            EXPECT_EQ(p.AnalText, "Склад 2");
            TEntryMDoc m(fb->db(), wdb);
            static_cast<QuantProtocol &>(m) = p;
            m.FormActivate();
            m.FillMat({{"125", "Брашно", "кг", 1}});
            // Quantity goes first, since a price typed on a line without quantity changes nothing.
            // Then 4 * 2.5 gives the 10.00 expected in the grid.
            m.SetNumber(0, McQuant, "4");
            m.ColExit(0, McQuant);
            m.SetNumber(0, McCena, "2.5");
            m.ColExit(0, McCena);
            m.FormClose();
            p.TotalSum = m.TotalSum;
        }
    };
    doc.curRow = 1;
    doc.curCol = kKindCol;
    doc.GridSmetClick();
    // The refusal comes before the window is called, so the counter is still 0.
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(rec.messages.last(), "Не са въведени основни данни за документа!");
    WorkHeader &h = doc.header;
    h.month = MonthName(3);
    doc.DocMonth = 3;
    h.tip = "ФАКТУРА";
    h.numb = "0000000101";
    h.docDate = h.accDate = "15.03.2024";
    h.arc = "1";
    h.arcN = "9";
    h.opis = "Доставка";
    doc.GridSmetClick();
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(g.cell(1, kAmountCol), "10.00");
    EXPECT_EQ(doc.curCol, 1);
    // The credit row without a kind follows the debit row's lines.
    EXPECT_EQ(g.cell(2, kAmountCol), "10.00");
    doc.curRow = 3;
    // The first click moved the cursor on to column 1, so the kind column has to be chosen again.
    doc.curCol = kKindCol;
    doc.GridSmetClick();
    ASSERT_EQ(shown, 2);
    // 100 USD at the fixing of 1.81234 make 181.23; with the 10.00 of the first posting the total
    // is 191.23.
    EXPECT_EQ(g.cell(3, kAmountCol), "181.23");
    EXPECT_EQ(g.cell(4, kAmountCol), "181.23");
    EXPECT_EQ(h.total, "191.23");

    TDBProc proc(fb->db(), false);
    TDDSData dds(fb->db());
    TDocSave save(doc, proc, dds);
    // Answers the save's questions without a dialog, which nobody could close here.
    save.AskYesNoCancel = [](const QString &) { return 1; };
    ASSERT_TRUE(save.BtnSaveDocClick()) << S(rec.messages.join("|"));
    const int key = save.SavedDocKey;
    ASSERT_GT(key, 0);
    MIRT_EXPECT_CONSISTENT(fb->problems(2024));
    double q = 0, v = 0;
    // Reads the holdings from the ledger itself, so the check does not depend on the grid or on
    // the work database: 4 pieces worth 10 at warehouse 2, and 100 USD worth 181.23.
    QuantDb qdb(fb->db());
    qdb.CurrMat(2024, 3, Link("302", "2"), true, "1125", &q, &v);
    EXPECT_NEAR(q, 4, 1e-9);
    EXPECT_NEAR(v, 10, 1e-9);
    qdb.CurrVal(2024, 3, Link("503"), "USD", &q, &v);
    EXPECT_NEAR(q, 100, 1e-9);
    EXPECT_NEAR(v, 181.23, 1e-9);
    db::WriteGuard w(fb->db().IBTrans());
    QString error;
    // Takes the document out again, so the ledger's holdings are as the other tests of the suite
    // expect them.
    ASSERT_TRUE(test::deleteDocument(fb->db(), key, true, true, &error)) << S(error);
    ASSERT_TRUE(w.commit());
}

} // namespace
