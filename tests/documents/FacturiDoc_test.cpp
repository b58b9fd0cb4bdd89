/*
 * Tests the issuing of invoices: the arithmetic of a line, the checks on number, VAT and header,
 * the account and tax texts, and TFacDoc with its two databases. Lines are first posted to a
 * working table; Save() then writes header, lines, a remarks row and, given a customer code, the
 * register entry in one transaction. LoadStored() and FillStockItems() bring a stored invoice
 * back, and CopyFrom() appends its lines to another. The fixture expects CreateFacItems() and
 * ClearItems() to run before lines are posted, and Row() reads the main database directly to check
 * what was stored.
 */
#include "FacturiDoc.h"

#include "DDSStavDat.h"
#include "LocalDb.h"
#include "MirtLibQt.h"
#include "SmallChartSuite.h"
#include "WorkDb.h"
#include "SeededWork.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace mirt;
using namespace mirt::docs;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }
QT_END_NAMESPACE

namespace {

// The bank fields of the company stay unset here; the test of the supplier banks fills them in
// itself.
FacParams Params(bool ddsReg = true)
{
    FacParams p;
    p.sysName = "Фирма ООД";
    p.ddsNomer = "BG111222333";
    p.sysBulstat = "111222333";
    p.sysCity = "София";
    p.sysAdr = "ул. Първа 1";
    p.sysMol = "Иван Иванов";
    p.ddsReg = ddsReg;
    p.ddsPerc = 20;
    return p;
}

// A domestic customer with the fields needed to pass RecordOkMessage(). Tests change single fields
// of it, so a message can be traced to the field that was changed.
FacHeader Customer()
{
    FacHeader h;
    h.payKind = kPayBank;
    h.bulstat = "200300400";
    h.danNomer = "BG200300400";
    h.firma = "Клиент АД";
    h.city = "Пловдив";
    h.adres = "бул. Втори 2";
    h.bankSmet = "BG80BNBG96611020345678";
    h.bankKod = "BNBGBGSF";
    h.banka = "БНБ";
    h.country = "България";
    h.rateText = "20";
    h.sastavil = "Петър Петров";
    h.polucatel = "Мария";
    h.remarks = "Благодарим";
    h.danData = "15.03.2024";
    h.dostBankSmet = "BG18RZBB91550123456789";
    h.dostBankKod = "RZBBBGSF";
    h.dostBanka = "Райфайзен";
    return h;
}

// Builds a line for a home customer and works out value, VAT and total through
// QuantOrPriceChanged(), the same function the arithmetic test covers. For example, 2 x 10.50 with
// excise 1.25 gives 21.00 + 4.20 + 1.25 = 26.45.
FacLine Line(int nred, const QString &code, const QString &name, double quant, double cena,
             double akciz = 0)
{
    FacLine l;
    l.nred = nred;
    l.matCode = code;
    l.matName = name;
    l.matMe = "бр.";
    l.quant = quant;
    l.cena = cena;
    l.akciz = akciz;
    QuantOrPriceChanged(&l, true, true, "BG", 20, 2);
    return l;
}

} // namespace

TEST(FacLineArithmetic, ValueVatAndTotalWithExcise)
{
    // First case: 3 x 10.005 = 30.015, rounded to 30.02. The discount of 2 leaves 28.02, VAT on
    // that is 5.604 and becomes 5.60, and the total is 33.62. The value keeps the amount before
    // the discount.
    struct Case
    {
        const char *name;
        double quant, cena, discount, akciz;
        bool ddsReg;
        const char *prefix;
        double levaSt, dds, total;
    } cases[] = {
        {"domestic VAT on value less discount", 3, 10.005, 2, 0, true, "BG", 30.02, 5.60, 33.62},
        // Excise adds to the amount due and is no base of the VAT.
        {"excise adds to the total", 2, 50, 0, 7.5, true, "BG", 100, 20, 127.5},
        {"customer abroad pays no VAT here", 1, 100, 0, 0, true, "DE", 100, 0, 100},
        {"export", 1, 100, 0, 0, true, "99", 100, 0, 100},
        {"company not registered", 1, 100, 0, 3, false, "BG", 100, 0, 103},
    };
    for (const Case &c : cases) {
        FacLine l;
        l.quant = c.quant;
        l.cena = c.cena;
        l.discount = c.discount;
        l.akciz = c.akciz;
        QuantOrPriceChanged(&l, true, c.ddsReg, c.prefix, 20, 2);
        EXPECT_DOUBLE_EQ(l.levaSt, c.levaSt) << c.name;
        EXPECT_DOUBLE_EQ(l.dds, c.dds) << c.name;
        EXPECT_DOUBLE_EQ(l.total, c.total) << c.name;
    }
    // A typed value gives the price; a line without quantity has price 0.
    FacLine l;
    // 10 / 3 gives a price of 3.33. The typed value is not recalculated from it, since 3 x 3.33
    // would turn 10 into 9.99; the total stays 10.
    l.quant = 3;
    l.levaSt = 10;
    ValueChanged(&l, 2, false, true, "BG", 20, 2);
    EXPECT_DOUBLE_EQ(l.cena, 3.33);
    EXPECT_DOUBLE_EQ(l.total, 10);
    // A quantity of zero cannot be divided by, so the price becomes 0 while the call still
    // completes.
    l.quant = 0;
    ValueChanged(&l, 2, false, true, "BG", 20, 2);
    EXPECT_DOUBLE_EQ(l.cena, 0);
}

TEST(FacLineArithmetic, LineNumberAndVatChecks)
{
    QString m;
    // Zero means the number was refused and the message says why; otherwise the number itself
    // comes back. Text that is no number is refused like one out of range.
    EXPECT_EQ(CheckNRed("0", 1, {1, 2}, &m), 0);
    EXPECT_EQ(m, "Моля въведете номер на ред от 1 до 32000");
    EXPECT_EQ(CheckNRed("абв", 1, {1, 2}, &m), 0);
    EXPECT_EQ(CheckNRed("32001", 1, {1}, &m), 0);
    EXPECT_EQ(CheckNRed("2", 1, {1, 2}, &m), 0);
    EXPECT_EQ(m, "Във фактурата е въведен пореден номер: 2\nМоля коригирайте.");
    EXPECT_EQ(CheckNRed("1", 1, {1, 2}, &m), 1);
    EXPECT_EQ(CheckNRed("7", 1, {1, 2}, &m), 7);

    // An empty result means there is nothing to ask: either no VAT was entered or it equals the
    // expected 20.00. A VAT of 19 leads to a question, not to a refusal.
    EXPECT_TRUE(DDSQuestion(0, 20, "20", 2).isEmpty());
    EXPECT_TRUE(DDSQuestion(20, 20, "20", 2).isEmpty());
    EXPECT_EQ(DDSQuestion(19, 20, "20", 2),
              "ВНИМАНИЕВъведената сума не отговоря на установения %ДДС: 20\nОчаквана сума: "
              "20.00\nЖелате ли да продължите ?");
}

TEST(FacTexts, IbanEuTaxAndGroups)
{
    // A foreign IBAN keeps its country; a Bulgarian account typed bare gets "BG".
    EXPECT_EQ(NormalizeIban(" bg80 bnbg 9661 1020 3456 78"), "BG80BNBG96611020345678");
    EXPECT_EQ(NormalizeIban("80BNBG96611020345678"), "BG80BNBG96611020345678");
    EXPECT_EQ(NormalizeIban("de89370400440532013000"), "DE89370400440532013000");
    // The stored form leaves out a leading "BG", and reading puts it back. A foreign account keeps
    // its country letters both ways, and an empty account stays empty instead of turning into
    // "BG".
    EXPECT_EQ(IbanToStored("BG80BNBG96611020345678"), "80BNBG96611020345678");
    EXPECT_EQ(IbanFromStored("80BNBG96611020345678"), "BG80BNBG96611020345678");
    EXPECT_EQ(IbanFromStored(IbanToStored("DE89370400440532013000")), "DE89370400440532013000");
    EXPECT_EQ(IbanFromStored(""), "");
    // The account is shown in groups of four; a short one is filled up with blanks.
    EXPECT_EQ(BankSmetFormat("BG80BNBG96611020345678"), "BG80 BNBG 9661 1020 3456 78");
    EXPECT_EQ(BankSmetFormat("BG80BN"), "BG80 BN    ");
    EXPECT_EQ(CalcDDSEUText("Германия", "19", 1000),
              "Ставка на данъка, дължим в Германия: 19% / Дължим данък: 190.00 лв.");
}

TEST(FacRecordOk, MissingItemsInOrder)
{
    const QList<DDSEURow> eu{{"България", "BG", 20}, {"Германия", "DE", 19}};
    FacHeader h = Customer();
    // An empty message means the invoice may be saved. Without lines it is refused even when the
    // header is complete.
    EXPECT_TRUE(RecordOkMessage("ДДС-ДФ", h, "BG", true, eu, 1).isEmpty());
    EXPECT_EQ(RecordOkMessage("ДДС-ДФ", h, "BG", true, eu, 0),
              "Не са въведени никакви позиции във фактурата!");

    // An almost empty credit note shows the order of the list. Being a note, it also needs the
    // number and date of the invoice it refers to and a reason.
    FacHeader e;
    e.payKind = kPayCash;
    EXPECT_EQ(RecordOkMessage("ДДС-КИ", e, "BG", true, eu, 1),
              "Некоректни или липсващи данни:\n- No и дата на фактурата\n"
              "- идентификационен номер\n- фирма\n- град(село)\n- адрес\n- съставил\n"
              "- основание за известието\n");
    // With prefix "99" the payment line is followed directly by the firm, so no identification
    // number is demanded in between.
    e.payKind.clear();
    EXPECT_TRUE(RecordOkMessage("КИ", e, "99", true, eu, 1).contains("- начин на плащане\n- фирма"));
    // A German customer: VAT number of another country's prefix, no basis.
    h.country = "Германия";
    h.danNomer = "AT123";
    EXPECT_EQ(RecordOkMessage("ДДС-ДФ", h, "DE", true, eu, 1),
              "Некоректни или липсващи данни:\n"
              "- първите два символа от ИН по ДДС не отговарят\n"
              "  на кода на страната посочена в поле \"Държава\"\n"
              "- основание за неначисляване на данък\n");
    // A missing VAT number is reported as missing, not as a wrong prefix; the two messages replace
    // each other.
    h.danNomer.clear();
    EXPECT_EQ(RecordOkMessage("ДДС-ДФ", h, "DE", true, eu, 1),
              "Некоректни или липсващи данни:\n- ИН по ДДС\n"
              "- основание за неначисляване на данък\n");
    FacHeader f = Customer();
    // A company that is not registered must give a basis for charging no VAT even to a home
    // customer. The list of EU rates may be empty in that case.
    EXPECT_EQ(RecordOkMessage("ФАКТУРА", f, "BG", false, {}, 1),
              "Некоректни или липсващи данни:\n- основание за неначисляване на данък\n");
}

TEST(FacKlient, VatNumberFromTheRegister)
{
    KontrData k{"5", "123456789", "123456789", "Купувач ЕООД", "Варна", "ул. 3", "Георги",
                "Банка ДСК", "12STSA93000012345678", "STSABGSF"};
    FacHeader h;
    h.payKind = kPayCash;
    // The register keeps the VAT number without its country, so "BG" is put in front. For a cash
    // payment the account stays out of the header, but it is still returned to the caller.
    KlientBank b = FillKlient(k, &h, "BG");
    EXPECT_EQ(h.danNomer, "BG123456789");
    EXPECT_TRUE(h.bankSmet.isEmpty());
    EXPECT_EQ(b.smet, "BG12STSA93000012345678");
    h.payKind = kPayBank;
    k.dan.clear();
    // Paying by bank also copies the account into the header. A customer with prefix "99" and no
    // VAT number gets fifteen nines in its place.
    FillKlient(k, &h, "99");
    EXPECT_EQ(h.danNomer, QString(15, '9'));
    EXPECT_EQ(h.bankSmet, "BG12STSA93000012345678");
    EXPECT_EQ(h.polucatel, "Георги");
}

// ---------------------------------------------------------------- on the database

class FacDocTest : public mirt::test::SmallChartSuite<FacDocTest>
{
protected:
    // Opens a working database of its own for each test, then creates the line table and empties
    // it, so that every test starts with no lines. The table has to be there before ClearItems()
    // can run.
    void SetUp() override
    {
        SmallChartSuite::SetUp();
        QString error;
        wdb = test::OpenSeededWork(work.path(), "facdoc", &error);
        ASSERT_TRUE(wdb.isValid()) << error.toStdString();
        doc = std::make_unique<TFacDoc>(db(), wdb, Params());
        ASSERT_TRUE(doc->CreateFacItems()) << doc->lastError().toStdString();
        ASSERT_TRUE(doc->ClearItems());
    }
    // The document was built on wdb, so it goes first, then the handle, then the connection.
    // Invoices saved in the main database are not deleted here; the tests that save therefore use
    // numbers of their own, 101 to 105.
    void TearDown() override
    {
        doc.reset();
        wdb = QSqlDatabase();
        local::Close("facdoc");
        if (db().IBTrans().InTransaction())
            db().IBTrans().Rollback();
    }
    // Returns the first row of a query as a list of values, or an empty list when there is none,
    // so a caller that indexes the result relies on a row being found. A transaction it starts
    // stays open until TearDown rolls it back.
    QVariantList Row(const QString &sql, const QVariantList &args = {})
    {
        if (!db().IBTrans().InTransaction())
            db().IBTrans().StartTransaction();
        QSqlQuery q = db().query();
        QVariantList out;
        EXPECT_TRUE(db().exec(q, sql, args)) << db().lastError().toStdString();
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out << q.value(i);
        return out;
    }
    // A failed ASSERT in here leaves just this helper. The test itself goes on, with the failure
    // recorded.
    void Post(const QList<FacLine> &lines)
    {
        for (const FacLine &l : lines)
            ASSERT_TRUE(doc->PostLine(l)) << doc->lastError().toStdString();
    }

    QTemporaryDir work;
    QSqlDatabase wdb;
    std::unique_ptr<TFacDoc> doc;
};

TEST_F(FacDocTest, SavedInvoiceReadsBackWithItsLinesRemarksAndSums)
{
    // The second line has 99.99 + 20.00 VAT = 119.99. Together with 26.45 for the first this makes
    // 146.44, and the excise of 1.25 is the part of it that is neither value nor VAT.
    Post({Line(1, "1125", "Стока едно", 2, 10.5, 1.25), Line(2, "", "Услуга", 1, 99.99)});
    FacHeader h = Customer();
    FacSums sums;
    ASSERT_TRUE(doc->Save("ДДС-ДФ", "0000000101", "15.03.2024", "2", h, &sums))
        << doc->lastError().toStdString();
    // Save() ends its own transaction on success.
    EXPECT_FALSE(db().IBTrans().InTransaction());
    EXPECT_DOUBLE_EQ(sums.suma, 120.99);
    EXPECT_DOUBLE_EQ(sums.dds, 24.20);
    EXPECT_DOUBLE_EQ(sums.total, 146.44);

    // Some columns hold something other than their names suggest: KLMOL the number of the referred
    // invoice, PALNOMOSTNO the total as text, KLOTG the customer's country and DOSTOTG the VAT
    // rate.
    QVariantList f = Row("SELECT SUMA, DISCOUNT, DDSSUMA, KLBANKSMET, DOSTBANKSMET, KLMOL, "
                         "PALNOMOSTNO, DOSTAV, KLOTG, DOSTOTG, FACDATE FROM FAKTURI "
                         "WHERE FACNUMB = ?",
                         {"0000000101"});
    ASSERT_EQ(f.size(), 11);
    EXPECT_DOUBLE_EQ(f[0].toDouble(), 120.99);
    EXPECT_DOUBLE_EQ(f[2].toDouble(), 24.20);
    EXPECT_EQ(f[3].toString(), "80BNBG96611020345678");
    EXPECT_EQ(f[4].toString(), "18RZBB91550123456789");
    EXPECT_EQ(f[5].toString(), "");
    EXPECT_EQ(f[6].toString(), "146.44 лв");
    EXPECT_EQ(f[7].toString(), "Фирма ООД");
    EXPECT_EQ(f[8].toString(), "България");
    EXPECT_EQ(f[9].toString(), "20");
    EXPECT_EQ(f[10].toDate(), QDate(2024, 3, 15));
    // The free line is stored under "WRED" + its number; the remarks row has no amounts.
    EXPECT_EQ(Row("SELECT MATCODE FROM FAKSTOKI WHERE FACNUMB = ? AND NRED = 2",
                  {"0000000101"})
                  .value(0)
                  .toString(),
              "WRED2");
    // The remarks are kept as a line under the reserved number kRemarksNRed, with the amounts set
    // to zero so that they add nothing to the sums.
    QVariantList rem = Row("SELECT MATCODE, MATNAME, MATME, QUANT + CENA + LEVAST + DISCOUNT + "
                           "AKCIZ + DDSSUMA + TOTAL FROM FAKSTOKI WHERE FACNUMB = ? AND NRED = ?",
                           {"0000000101", kRemarksNRed});
    ASSERT_EQ(rem.size(), 4);
    EXPECT_EQ(rem[0].toString(), "REMARKS");
    EXPECT_EQ(rem[1].toString(), "Благодарим");
    EXPECT_EQ(rem[2].toString(), "0");
    EXPECT_DOUBLE_EQ(rem[3].toDouble(), 0);

    // Read back: the same header, the same lines (excise kept in the total), remarks apart.
    const QList<FacLine> written = doc->Lines();
    ASSERT_TRUE(doc->ClearItems());
    FacHeader back;
    QString type;
    ASSERT_TRUE(doc->LoadStored("0000000101", &back, &type));
    EXPECT_EQ(type, "ДДС-ДФ");
    // Two fields differ on purpose: the remarks are not part of the loaded header but come from
    // FillStockItems() below, and the payment text is filled from the stored total.
    FacHeader expected = h;
    expected.remarks.clear();
    expected.payText = "146.44 лв";
    EXPECT_EQ(back, expected);
    QString remarks;
    EXPECT_DOUBLE_EQ(doc->FillStockItems("0000000101", nullptr, &remarks), 146.44);
    EXPECT_EQ(remarks, "Благодарим");
    QList<FacLine> read = doc->Lines();
    QList<FacLine> want = written;
    // Without stock lines the stored rows are taken over as they are, so the free line comes back
    // with the code it was stored under.
    want[1].matCode = "WRED2";
    EXPECT_EQ(read, want);

    FacHeader none;
    // An unknown number gives false and leaves the header at its default values.
    EXPECT_FALSE(doc->LoadStored("0000000999", &none, &type));
    EXPECT_EQ(none, FacHeader());
}

TEST_F(FacDocTest, SumsOfRoundedLinesAgreeWithTheProgramsRoundingOnHalves)
{
    // Most of these halves have no exact binary form, so a simple rounding could go either way.
    // Rounded first they add up to 2.68 + 1.01 + 0.13 + 0.29 + 8.35 = 12.46; adding first would
    // give 12.435 and a different total.
    const double halves[] = {2.675, 1.005, 0.125, 0.285, 8.345};
    double expected = 0;
    int n = 0;
    for (double x : halves) {
        FacLine l;
        l.nred = ++n;
        l.matName = "ред";
        l.levaSt = x;
        l.total = x; // unrounded on purpose: the sum rounds each line
        ASSERT_TRUE(doc->PostLine(l));
        expected += RealRound(2, x);
    }
    FacSums s = doc->SumLines();
    EXPECT_DOUBLE_EQ(s.total, RealRound(2, expected));
    EXPECT_DOUBLE_EQ(s.suma, RealRound(2, expected));
    EXPECT_DOUBLE_EQ(s.total, 12.46);
}

TEST_F(FacDocTest, ResaveReplacesTheLinesAndUpdatesTheCustomerWithinItsColumns)
{
    Post({Line(1, "1125", "Едно", 1, 10), Line(2, "1126", "Две", 1, 20)});
    FacHeader h = Customer();
    ASSERT_TRUE(doc->Save("ДДС-ДФ", "0000000102", "15.03.2024", "2", h));
    ASSERT_TRUE(doc->DeleteLine(2));
    // The invoice takes a firm of 60 characters, the register keeps 50.
    h.firma = QString(55, QChar(u'ф'));
    h.banka = QString(35, QChar(u'б'));
    ASSERT_TRUE(doc->Save("ДДС-ДФ", "0000000102", "15.03.2024", "2", h))
        << doc->lastError().toStdString();
    EXPECT_EQ(Row("SELECT COUNT(*) FROM FAKSTOKI WHERE FACNUMB = ?", {"0000000102"})[0].toInt(),
              2);
    // The register entry of customer "2" is updated by the save, with the texts cut to the width
    // of their columns: 55 characters to 50 and 35 to 30. KONTNAME holds the name in upper case.
    QVariantList k = Row("SELECT KONT_NAME, KONTNAME, KONT_BANKA, KONT_BANKSMET, KONT_DAN "
                         "FROM KONTR WHERE KONT_CODE = '2'");
    EXPECT_EQ(k[0].toString(), QString(50, QChar(u'ф')));
    EXPECT_EQ(k[1].toString(), QString(50, QChar(u'Ф')));
    EXPECT_EQ(k[2].toString(), QString(30, QChar(u'б')));
    EXPECT_EQ(k[3].toString(), "80BNBG96611020345678");
    EXPECT_EQ(k[4].toString(), "BG200300400");
    EXPECT_EQ(Row("SELECT KLIENT FROM FAKTURI WHERE FACNUMB = ?", {"0000000102"})[0].toString(),
              h.firma);
}

TEST_F(FacDocTest, FailedSaveRollsBackAndKeepsTheStoredInvoice)
{
    Post({Line(1, "1125", "Едно", 1, 10), Line(2, "1126", "Две", 1, 20)});
    FacHeader h = Customer();
    h.oldFakt = "0000000050/01.03.2024";
    ASSERT_TRUE(doc->Save("ДДС-КИ", "0000000103", "15.03.2024", "2", h));
    // Whole tables are kept for comparison, so a change to another row would be noticed as well.
    const QStringList before = mirt::test::tableRows(db(), "FAKSTOKI");
    const QStringList kontr = mirt::test::tableRows(db(), "KONTR");
    // A reference longer than its column fails in the middle of the sequence.
    h.oldFakt = QString(70, 'x');
    // Firm and lines are changed too. If part of the failed save survived, it would show in KONTR
    // or FAKSTOKI.
    h.firma = "Друго име";
    ASSERT_TRUE(doc->DeleteLine(1));
    EXPECT_FALSE(doc->Save("ДДС-КИ", "0000000103", "15.03.2024", "2", h));
    EXPECT_FALSE(doc->lastError().isEmpty());
    EXPECT_FALSE(db().IBTrans().InTransaction());
    EXPECT_EQ(mirt::test::tableRows(db(), "FAKSTOKI"), before);
    EXPECT_EQ(mirt::test::tableRows(db(), "KONTR"), kontr);
    EXPECT_EQ(Row("SELECT KLMOL FROM FAKTURI WHERE FACNUMB = ?", {"0000000103"})[0].toString(),
              "0000000050/01.03.2024");
}

TEST_F(FacDocTest, StockLinesOfOneMaterialBecomeOneLineAndStoredFreeLinesFollow)
{
    // A stored invoice with a renamed material line and a free line numbered 1.
    Post({Line(1, "", "Транспорт", 1, 15), Line(2, "1125", "Стока с ново име", 1, 1)});
    ASSERT_TRUE(doc->Save("ДДС-ДФ", "0000000104", "15.03.2024", "", Customer()));

    // The two lines of material 1125 add up to quantity 5 and value 50, so the price is 50 / 5 =
    // 10. Excise 1 + 2 and VAT 4 + 6 follow the same way.
    QList<StockLine> stock{{"1125", "Стока", "кг", 2, 20, 0, 1, 4},
                           {"1126", "Друга", "бр", 1, 7, 1, 0, 1.2},
                           {"1125", "Стока", "кг", 3, 30, 0, 2, 6}};
    double total = doc->FillStockItems("0000000104", &stock, nullptr);
    const QList<FacLine> lines = doc->Lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].matCode, "1125");
    // From the stored material line just the changed name is kept; quantity and value come from
    // the stock lines.
    EXPECT_EQ(lines[0].matName, "Стока с ново име");
    EXPECT_DOUBLE_EQ(lines[0].quant, 5);
    EXPECT_DOUBLE_EQ(lines[0].levaSt, 50);
    EXPECT_DOUBLE_EQ(lines[0].cena, 10);
    EXPECT_DOUBLE_EQ(lines[0].total, 63); // 50 + excise 3 + VAT 10
    EXPECT_EQ(lines[1].matName, "Друга");
    // 7 less the discount of 1 is 6, plus 1.20 VAT.
    EXPECT_DOUBLE_EQ(lines[1].total, 7.2);
    // The stored free line continues the numbering instead of clashing with line 1.
    EXPECT_EQ(lines[2].nred, 3);
    EXPECT_EQ(lines[2].matName, "Транспорт");
    EXPECT_TRUE(lines[2].matCode.isEmpty());
    // The returned total includes the stored free line: 15 + 3 VAT = 18, together 88.20.
    EXPECT_DOUBLE_EQ(total, 63 + 7.2 + 18);
}

TEST_F(FacDocTest, EntryStockLinesAreReadByGridRow)
{
    QSqlQuery q(wdb);
    // The codes and names are chosen so that the two orders differ: A comes before B, but "Бета"
    // (B) before "Яна" (A). The row with key 4 must not appear.
    ASSERT_TRUE(q.exec("INSERT INTO EMAT (AnalKey, Mat, MatName, MatME, Quant, LevaSt, Discount, "
                       "Akciz, DDS) VALUES (3, 'B', 'Бета', 'кг', 1, 10, 0, 0, 2), "
                       "(3, 'A', 'Яна', 'кг', 2, 20, 0, 0, 4), (4, 'C', 'Друг ред', 'кг', 1, 1, 0, 0, 0)"));
    QList<StockLine> byCode = doc->ReadEMat(3);
    ASSERT_EQ(byCode.size(), 2);
    EXPECT_EQ(byCode[0].mat, "A");
    QList<StockLine> byName = doc->ReadEMat(3, true);
    EXPECT_EQ(byName[0].mat, "B");
    EXPECT_DOUBLE_EQ(byName[1].dds, 4);
}

TEST_F(FacDocTest, CopyAppendsStoredLinesWithoutRemarksAndDeleteRemovesTheInvoice)
{
    Post({Line(1, "1125", "Едно", 1, 10), Line(2, "", "Две", 2, 5)});
    ASSERT_TRUE(doc->Save("ДДС-ДФ", "0000000105", "15.03.2024", "", Customer()));
    ASSERT_TRUE(doc->ClearItems());
    Post({Line(4, "", "Наш ред", 1, 1)});
    // Returns the total of the copied lines alone, 12 + 12 = 24, without the line that was already
    // there. The copies are numbered on from 4 and lose their material codes, even "1125".
    EXPECT_DOUBLE_EQ(doc->CopyFrom("0000000105"), 24);
    QList<FacLine> lines = doc->Lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1].nred, 5);
    EXPECT_EQ(lines[2].nred, 6);
    EXPECT_TRUE(lines[1].matCode.isEmpty());
    EXPECT_EQ(lines[2].matName, "Две");

    bool listed = false;
    // The list is searched, not compared as a whole, because invoices of other tests can be in it
    // too.
    for (const QStringList &r : doc->StoredInvoices("FACNUMB"))
        listed = listed || (r[2] == "0000000105" && r[3] == "15.03.2024");
    EXPECT_TRUE(listed);

    // Deleting removes header and lines from the main database and also empties the working lines.
    ASSERT_TRUE(doc->DeleteInvoice("0000000105")) << doc->lastError().toStdString();
    EXPECT_EQ(doc->LineCount(), 0);
    EXPECT_EQ(Row("SELECT COUNT(*) FROM FAKTURI WHERE FACNUMB = ?", {"0000000105"})[0].toInt(), 0);
    EXPECT_EQ(Row("SELECT COUNT(*) FROM FAKSTOKI WHERE FACNUMB = ?", {"0000000105"})[0].toInt(),
              0);
}

TEST_F(FacDocTest, SupplierBanksFromTheRegisterOrTheParameters)
{
    FacParams p = Params();
    p.sysBankName = "Банка от параметрите";
    p.sysBankSmet = "BG11AAAA";
    p.sysBankCode = "AAAABGSF";
    doc->setParams(p);
    auto banks = doc->SupplierBanks();
    ASSERT_EQ(banks.size(), 1);
    EXPECT_EQ(banks[0].first, "Банка от параметрите");
    // Account and code are packed into one string of fixed width: 30 characters for the account,
    // then 20 for the code. A reader has to cut by position and trim.
    EXPECT_EQ(banks[0].second.left(30).trimmed(), "BG11AAAA");
    EXPECT_EQ(banks[0].second.mid(30).trimmed(), "AAAABGSF");
    EXPECT_EQ(banks[0].second.size(), 50);
}

TEST_F(FacDocTest, ContractorByCodeOrIdentity)
{
    // An unknown code or identification number gives an empty optional, so the result must be
    // tested before it is used.
    auto k = doc->ReadKontr("2");
    ASSERT_TRUE(k.has_value());
    EXPECT_EQ(k->code, "2");
    EXPECT_FALSE(doc->ReadKontr("404").has_value());
    EXPECT_FALSE(doc->ReadKontrByBulstat("nobody").has_value());
}
