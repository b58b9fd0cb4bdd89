// The stored VAT return months on a real database: load and save of the record, the
// re-derivation of closed months, the declarant data and the VIES rows.
#include "Database.h"
#include "DeklData.h"
#include "DeklSuite.h"
#include "MainDat.h"
#include "SysPar.h"

using namespace mirt;
using namespace mirt::vat;
using vattest::Lv;
using vattest::S;

namespace {

class DeklDataTest : public vattest::DeklSuite<DeklDataTest>
{
protected:
    void SetUp() override
    {
        WorkYear = 2024;
        SysTekMes = 12;
        SysTotalDec = 2;
        Empty({"DDS2007", "DDSREG", "VIESDEKL", "DNEV", "DNEVDDS"});
    }
    // A closed month with the given payable and refundable cells.
    static void ClosedMonth(const QString &p, const char *k50, const char *k60)
    {
        Exec("INSERT INTO DDS2007 (GODMES, LOCKMES, K50, K60, KTDATA, KTSUMA, OST70, K11, R1) "
             "VALUES (?, '1', ?, ?, '199901', 999, 999, 1000, 1000)",
             {p, Lv(k50).toDouble(), Lv(k60).toDouble()});
    }

    TDeklRecord rec;
};

} // namespace

TEST_F(DeklDataTest, SavedMonthLoadsBackWithElevenMonthFigures)
{
    TDeklDat dat(fb->db(), rec);
    rec.Oborot11 = Lv("12000.555");
    rec.K(1) = Lv("1000");
    rec.Vod = Lv("3000");
    rec.K(14) = Lv("100");
    rec.K(18) = Lv("50.25");
    rec.Osvobod = Lv("700");
    rec.K(19) = Lv("70");
    rec.K(82) = Lv("12.345678");
    rec.R(5) = Lv("5.5");
    rec.KtData = "202401";
    rec.KtSuma = Lv("300");
    rec.Data[3] = "202403";
    rec.Slots[3] = {"202403", Lv("300"), Lv("100"), Lv("200")};
    rec.Ost70 = Lv("200");
    rec.PokDocs = 4;
    rec.ProdDocs = 7;
    rec.DDS166 = true;
    rec.LockMes = "1";
    QString error;
    ASSERT_TRUE(dat.SaveDeklMonth("202403", &error)) << S(error);
    EXPECT_FALSE(fb->db().IBTrans().InTransaction()); // committed

    TDeklRecord back;
    TDeklDat dat2(fb->db(), back);
    ASSERT_TRUE(dat2.LoadDeklMonth("202403", &error)) << S(error);
    EXPECT_TRUE(dat2.Found());
    // Saving always stores an open month; closing is the month closing's alone.
    EXPECT_EQ(S(back.LockMes), "0");
    EXPECT_EQ(S(back.Oborot11.text()), "11000.56");
    EXPECT_EQ(S(back.Vod.text()), "2849.75");
    EXPECT_EQ(S(back.Osvobod.text()), "630.00");
    EXPECT_EQ(S(back.K(82).text(6)), "12.345678");
    EXPECT_EQ(S(back.R(5).text()), "5.50");
    EXPECT_EQ(S(back.KtData), "202401");
    EXPECT_EQ(S(back.Data[3]), "202403");
    EXPECT_EQ(back.Slots[3], (DeklSlot{"202403", Lv("300"), Lv("100"), Lv("200")}));
    EXPECT_EQ(back.PokDocs, 4);
    EXPECT_EQ(back.ProdDocs, 7);
    EXPECT_TRUE(back.DDS166);

    // Saved again: the same row is rewritten.
    ASSERT_TRUE(dat.SaveDeklMonth("202403", &error)) << S(error);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DDS2007").toInt(), 1);
}

TEST_F(DeklDataTest, MonthWithoutRowClearsAmountsButKeepsTheCounts)
{
    TDeklDat dat(fb->db(), rec);
    rec.LockMes = "1";
    rec.K(11) = Lv("5");
    rec.KtData = "202401";
    rec.Slots[0].ost = Lv("3");
    rec.PokDocs = 3;
    rec.ProdDocs = 9;
    rec.DDS166 = true;
    QString error;
    ASSERT_TRUE(dat.LoadDeklMonth("202405", &error)) << S(error);
    EXPECT_FALSE(dat.Found());
    EXPECT_EQ(S(rec.LockMes), "");
    EXPECT_TRUE(rec.K(11).isZero());
    EXPECT_TRUE(rec.KtData.isEmpty());
    EXPECT_TRUE(rec.Slots[0].ost.isZero());
    EXPECT_EQ(rec.PokDocs, 3);
    EXPECT_EQ(rec.ProdDocs, 9);
    EXPECT_TRUE(rec.DDS166);
}

TEST_F(DeklDataTest, PreCalcRederivesClosedMonthsOnlyUpToTheFirstOpenOne)
{
    ClosedMonth("202401", "0", "300");
    ClosedMonth("202402", "100", "0");
    // March is open: left as it is, and April after it too.
    Exec("INSERT INTO DDS2007 (GODMES, LOCKMES, K50, KTDATA, KTSUMA) VALUES "
         "('202403', '0', 50, '199901', 999)");
    ClosedMonth("202404", "0", "0");
    TDeklDat dat(fb->db(), rec);
    QString error;
    ASSERT_TRUE(dat.PreCalc(&error)) << S(error);
    EXPECT_FALSE(fb->db().IBTrans().InTransaction()); // committed

    auto row = [&](const char *p) {
        TDeklRecord r;
        bool found = false;
        EXPECT_TRUE(dat.ReadMonth(p, &r, &found, &error)) << S(error);
        return r;
    };
    const TDeklRecord jan = row("202401"), feb = row("202402"), mar = row("202403"),
                      apr = row("202404");
    EXPECT_EQ(S(jan.KtData), "202401");
    EXPECT_EQ(S(jan.KtSuma.text()), "300.00");
    EXPECT_EQ(S(jan.Ost70.text()), "300.00");
    EXPECT_EQ(jan.Slots[3], (DeklSlot{"202401", Lv("300"), Lv("0"), Lv("300")}));
    EXPECT_EQ(S(feb.KtData), "202401");
    EXPECT_EQ(S(feb.KtSuma.text()), "200.00");
    EXPECT_EQ(S(feb.Ost70.text()), "200.00");
    EXPECT_EQ(feb.Slots[2], (DeklSlot{"202401", Lv("300"), Lv("100"), Lv("200")}));
    // Only the carry columns change: the cells and the lock stay.
    EXPECT_EQ(S(feb.K(50).text()), "100.00");
    EXPECT_EQ(S(feb.K(70).text()), "0.00");
    EXPECT_EQ(S(feb.LockMes), "1");
    EXPECT_EQ(S(mar.KtData), "199901");
    EXPECT_EQ(S(apr.KtData), "199901");
    EXPECT_EQ(S(apr.Ost70.text()), "999.00");
}

TEST_F(DeklDataTest, PreCalcStartsFromDecemberOfTheYearBefore)
{
    Exec("INSERT INTO DDS2007 (GODMES, LOCKMES, KTDATA, KTSUMA, DATA4, VNOS4, REST4, OST4, "
         "OST70) VALUES ('202312', '1', '202312', 80, '202312', 80, 0, 80, 80)");
    ClosedMonth("202401", "30", "0");
    TDeklDat dat(fb->db(), rec);
    QString error;
    ASSERT_TRUE(dat.PreCalc(&error)) << S(error);
    TDeklRecord jan;
    bool found = false;
    ASSERT_TRUE(dat.ReadMonth("202401", &jan, &found, &error));
    EXPECT_EQ(S(jan.KtData), "202312");
    EXPECT_EQ(S(jan.KtSuma.text()), "50.00");
    EXPECT_EQ(jan.Slots[2], (DeklSlot{"202312", Lv("80"), Lv("30"), Lv("50")}));
}

TEST_F(DeklDataTest, DeclarantDataPerPeriodWithTheDefaultRow)
{
    DeklHeader h;
    bool found = true;
    QString error;
    ASSERT_TRUE(LoadDeclarant(fb->db(), "202403", &h, &found, &error)) << S(error);
    EXPECT_FALSE(found);

    h.D0001 = "BG123456789";
    h.EIK = "123456789";
    h.D0002 = "Фирма ООД";
    h.City = "София";
    h.Address = "ул. Първа 1";
    h.MOL = "Иван Иванов";
    h.Dluznost = "Управител";
    h.EGNLice = "7001010000";
    h.ImeLice = "Петър Петров";
    h.CityLice = "Пловдив";
    h.PKLice = "4000";
    h.AdrLice = "ул. Втора 2";
    h.Representative = false;
    ASSERT_TRUE(SaveDeclarant(fb->db(), "202403", h, &error)) << S(error);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DDSREG").toInt(), 2);

    // Another period without its own row takes the default row "0".
    DeklHeader other;
    ASSERT_TRUE(LoadDeclarant(fb->db(), "202404", &other, &found, &error)) << S(error);
    EXPECT_TRUE(found);
    EXPECT_EQ(S(other.D0004), "7001010000/Петър Петров");
    EXPECT_EQ(S(other.PKLice), "4000");
    EXPECT_EQ(S(other.D0002), "Фирма ООД");
    EXPECT_FALSE(other.Representative);
    EXPECT_EQ(S(Value("SELECT VIDLICE FROM DDSREG WHERE GODMES = '0'").toString().trimmed()), "A");
}

TEST_F(DeklDataTest, ViesRowsFromTheJournalPerPartner)
{
    // 208 is column 20 (intra-Community supplies), 210 column 22 (services), 215 column 25.
    auto dnev = [](int key, int sdelka, const char *dan, double suma) {
        Exec("INSERT INTO DNEV (DNEV_YEAR, DNEV_MESEC, DNEV_DOCKEY, DNEV_SDELKA, DNEV_DANNUMB, "
             "DNEV_SUMA) VALUES (2024, 3, ?, ?, ?, ?)",
             {key, sdelka, QString::fromUtf8(dan), suma});
    };
    dnev(1, 208, "DE123456789", 1000.004);
    dnev(2, 210, "DE123456789", 200);
    dnev(3, 215, "AT999", 50);
    dnev(4, 208, "123456789", 70);   // a domestic number: no VIES row
    dnev(5, 201, "FR111", 70);       // a domestic sale column
    dnev(6, 99, "DE123456789", 0);
    dnev(7, 208, "", 5);
    Exec("INSERT INTO DNEVDDS VALUES (2024, 3, 6, 208, 10.5, 0)");
    Exec("INSERT INTO DNEVDDS VALUES (2024, 3, 6, 201, 99, 19.8)");
    dnev(8, 208, "IT1", 1);
    Exec("UPDATE DNEV SET DNEV_MESEC = 4 WHERE DNEV_DOCKEY = 8");

    QList<ViesRow> rows;
    QString error;
    ASSERT_TRUE(ComputeVies(fb->db(), 2024, 3, &rows, &error)) << S(error);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (ViesRow{"AT999", {}, Lv("50"), {}, "03/2024"}));
    EXPECT_EQ(rows[1], (ViesRow{"DE123456789", Lv("1010.50"), {}, Lv("200"), "03/2024"}));

    ASSERT_TRUE(StoreVies(fb->db(), "202403", rows, &error)) << S(error);
    QList<ViesRow> back;
    ASSERT_TRUE(LoadVies(fb->db(), "202403", &back, &error)) << S(error);
    EXPECT_EQ(back, rows);
    // A partner taken out of the grid leaves the stored declaration too.
    rows.removeFirst();
    ASSERT_TRUE(StoreVies(fb->db(), "202403", rows, &error)) << S(error);
    ASSERT_TRUE(LoadVies(fb->db(), "202403", &back, &error)) << S(error);
    EXPECT_EQ(back, rows);
}

TEST(ViesMessages, FailuresNameThePartnerTheColumnAndTheSums)
{
    // A failed preparation or load of the VIES rows said only the database's error: the user
    // could not tell which partner and which amount it had reached.
    const ViesFailure f{"lock conflict ", "DE123456789", 22, Money::FromDouble(150.5)};
    EXPECT_EQ(S(ViesComputeFailureText(f)),
              "ВНИМАНИЕ !\nГрешка: lock conflict при подготовката на VIES-декларацията.\n"
              "Контрагент: DE123456789\nКолона от дневника: 22\n150.50");
    const ViesRow r{"FR12345678901", Money::FromDouble(10), Money::FromDouble(30),
                    Money::FromDouble(20), "03/2024"};
    EXPECT_EQ(S(ViesLoadFailureText("lost ", r)),
              "ВНИМАНИЕ !Грешка: lost при зареждане на VIES-декларацията.\n"
              "Контрагент: FR12345678901\nСума в колона 20: 10.00\nСума в колона 22: 20.00\n"
              "Сума в колона 25: 30.00");
}
