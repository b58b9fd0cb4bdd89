// The monthly VAT return computed from a journal on a real database, stored, shown when
// closed, corrected by hand.
#include "Database.h"
#include "DeklProcess.h"
#include "DeklSuite.h"
#include "MainDat.h"
#include "SysPar.h"

using namespace mirt;
using namespace mirt::vat;
using vattest::Lv;
using vattest::S;

namespace {

class DeklProcessTest : public vattest::DeklSuite<DeklProcessTest>
{
protected:
    void SetUp() override
    {
        WorkYear = 2024;
        SysTekMes = 12;
        SysTotalDec = 2;
        SysDDSOut.clear();
        DDSNomer = "BG123456789";
        SysBulstat = "123456789";
        SysName = "Фирма ООД";
        SysCity = "София";
        SysAdr = "ул. Първа 1";
        SysMol = "Иван Иванов";
        DDSEGN = "7001010000";
        SysDDSMol = "Петър Петров";
        DDSDluznost = "Управител";
        Empty({"DDS2007", "DDSREG", "VIESDEKL", "DNEV", "DNEVDDS"});
        rec = TDeklRecord{};
        eng = std::make_unique<TDeklarEngine>(fb->db(), rec);
    }
    static void Dnev(int month, int key, int sdelka, double suma, double dds,
                     const char *dan = "BG999999999")
    {
        Exec("INSERT INTO DNEV (DNEV_YEAR, DNEV_MESEC, DNEV_DOCKEY, DNEV_SDELKA, DNEV_DANNUMB, "
             "DNEV_SUMA, DNEV_DDS, DNEV_DOCTYPE, DNEV_DOCNUMB, DNEV_DOCDATE) VALUES "
             "(2024, ?, ?, ?, ?, ?, ?, 'ДДС-ДФ', ?, ?)",
             {month, key, sdelka, QString::fromUtf8(dan), suma, dds,
              QString("%1").arg(key, 10, 10, QChar('0')), QDate(2024, month, 10)});
    }
    static void Month(const char *p, const char *lock, const QString &extra = {})
    {
        Exec(QString("INSERT INTO DDS2007 (GODMES, LOCKMES%1) VALUES (?, ?%2)")
                 .arg(extra.isEmpty() ? "" : ", " + extra.section('=', 0, 0),
                      extra.isEmpty() ? "" : ", " + extra.section('=', 1)),
             {p, lock});
    }
    std::string Cell(int c) { return S(eng->Cells[c].text()); }

    vattest::Recorder recorder;
    TDeklRecord rec;
    std::unique_ptr<TDeklarEngine> eng;
};

} // namespace

TEST_F(DeklProcessTest, NeedsThePreviousMonth)
{
    EXPECT_EQ(eng->Process(3), TDeklarEngine::Result::Stopped);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(S(recorder.messages[0]),
              "ВНИМАНИЕ! Не са намерени данни по ДДС за предходния месец. Моля използвайте "
              "функция \"Въвеждане на начални данни.");

    Month("202402", "0");
    EXPECT_EQ(eng->Process(3), TDeklarEngine::Result::Stopped);
    EXPECT_EQ(S(recorder.messages.last()),
              "ВНИМАНИЕ! Не е приключила обработката по ДДС за предходния месец. Моля "
              "използвайте функция \"Приключване на ДДС за месец\".");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DDS2007").toInt(), 1);

    // January takes December of the year before open as well.
    Month("202312", "0");
    EXPECT_EQ(eng->Process(1), TDeklarEngine::Result::Computed);
}

TEST_F(DeklProcessTest, ReturnFromTheJournalIsComputedAndStored)
{
    Month("202402", "1", "R1=500");
    Month("202311", "1", "R1=300"); // inside the 11 months before March
    Month("202303", "1", "R1=7000"); // outside them
    Dnev(3, 1, 201, 1000.004, 200.005);
    Dnev(3, 2, 102, 500, 100);
    Dnev(3, 3, 0, 0, 0);
    Dnev(3, 4, 213, 30, 0);
    Dnev(3, 5, 208, 70, 0, "DE123456789");
    Dnev(4, 6, 201, 5, 1); // another month
    Dnev(3, 7, 99, 0, 0);
    Exec("INSERT INTO DNEVDDS VALUES (2024, 3, 7, 201, 100, 20)");
    Exec("INSERT INTO DNEVDDS VALUES (2024, 3, 7, 103, 40, 8)");

    ASSERT_EQ(eng->Process(3), TDeklarEngine::Result::Computed)
        << S(recorder.messages.join("\n"));
    EXPECT_TRUE(recorder.messages.isEmpty()) << S(recorder.messages.join("\n"));
    EXPECT_EQ(Cell(11), "1100.00");
    EXPECT_EQ(Cell(21), "220.01");
    EXPECT_EQ(Cell(15), "70.00");
    EXPECT_EQ(Cell(19), "30.00");
    EXPECT_EQ(Cell(1), "1170.00");
    EXPECT_EQ(Cell(20), "220.01");
    EXPECT_EQ(Cell(31), "500.00");
    EXPECT_EQ(Cell(41), "100.00");
    EXPECT_EQ(Cell(42), "8.00");
    EXPECT_EQ(Cell(33), "1.00");
    EXPECT_EQ(Cell(40), "108.00");
    EXPECT_EQ(Cell(50), "112.01");
    EXPECT_EQ(Cell(60), "0.00");
    EXPECT_EQ(Cell(71), "112.01");
    EXPECT_EQ(eng->ProdDocs, 4);
    EXPECT_EQ(eng->PokDocs, 2);
    EXPECT_FALSE(eng->CellsEditable);
    EXPECT_FALSE(eng->ReadOnly);
    EXPECT_EQ(S(eng->Header.D0004), "7001010000/Петър Петров");

    // Stored and committed: the month, the declarant data and the VIES row.
    EXPECT_FALSE(fb->db().IBTrans().InTransaction());
    TDeklRecord back;
    bool found = false;
    QString error;
    ASSERT_TRUE(eng->data().ReadMonth("202403", &back, &found, &error)) << S(error);
    ASSERT_TRUE(found);
    EXPECT_EQ(S(back.LockMes), "0");
    EXPECT_EQ(S(back.K(50).text()), "112.01");
    EXPECT_EQ(S(back.R(1).text()), "1170.00");
    EXPECT_EQ(S(back.R(2).text()), "70.00");
    EXPECT_EQ(S(back.R(3).text()), "30.00");
    EXPECT_EQ(S(back.Oborot11.text()), "800.00");
    EXPECT_EQ(back.ProdDocs, 4);
    EXPECT_EQ(back.PokDocs, 2);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DDSREG").toInt(), 2);
    EXPECT_EQ(S(Value("SELECT VIN FROM VIESDEKL WHERE GODMES = '202403'").toString().trimmed()),
              "DE123456789");
}

TEST_F(DeklProcessTest, RefundableMonthOpensACreditThatTheNextMonthDeducts)
{
    Month("202402", "1");
    Dnev(3, 1, 102, 1000, 200);
    ASSERT_EQ(eng->Process(3), TDeklarEngine::Result::Computed);
    EXPECT_EQ(Cell(60), "200.00");
    EXPECT_EQ(S(rec.KtData), "202403");
    EXPECT_EQ(S(rec.Ost70.text()), "200.00");
    Exec("UPDATE DDS2007 SET LOCKMES = '1' WHERE GODMES = '202403'");

    Dnev(4, 2, 201, 500, 100);
    ASSERT_EQ(eng->Process(4), TDeklarEngine::Result::Computed);
    EXPECT_EQ(Cell(50), "100.00");
    EXPECT_EQ(Cell(70), "100.00");
    EXPECT_EQ(Cell(71), "0.00");
    EXPECT_EQ(S(rec.KtData), "202403");
    EXPECT_EQ(S(rec.KtSuma.text()), "100.00");
    EXPECT_EQ(S(rec.Ost70.text()), "100.00");
}

TEST_F(DeklProcessTest, EmptyMonthStoresZerosAndStaysEditable)
{
    Month("202402", "1");
    ASSERT_EQ(eng->Process(3), TDeklarEngine::Result::Computed);
    EXPECT_TRUE(eng->CellsEditable);
    for (int c : DeklCellNumbers())
        EXPECT_EQ(Cell(c), c == 33 ? "1.00" : "0.00") << c;
    EXPECT_EQ(S(Value("SELECT LOCKMES FROM DDS2007 WHERE GODMES = '202403'").toString().trimmed()), "0");
}

TEST_F(DeklProcessTest, ClosedMonthIsShownFromStorage)
{
    Month("202403", "1", "K11=123.45");
    Exec("INSERT INTO VIESDEKL (GODMES, VIN, VOD, DANPER) VALUES ('202403', 'AT1', 5, "
         "'03/2024')");
    Dnev(3, 1, 201, 1000, 200);
    EXPECT_EQ(eng->Process(3), TDeklarEngine::Result::Closed);
    EXPECT_TRUE(eng->ReadOnly);
    EXPECT_EQ(Cell(11), "123.45");
    ASSERT_EQ(eng->Vies.size(), 1);
    EXPECT_EQ(S(eng->Vies[0].vin), "AT1");
    // Nothing can be stored over a closed month.
    EXPECT_FALSE(eng->SaveCorrections());
    EXPECT_EQ(S(Value("SELECT LOCKMES FROM DDS2007 WHERE GODMES = '202403'").toString().trimmed()), "1");
}

TEST_F(DeklProcessTest, UndefinedOperationStoresNothing)
{
    Month("202402", "1");
    Dnev(3, 1, 201, 1000, 200);
    Dnev(3, 2, 177, 10, 2);
    EXPECT_EQ(eng->Process(3), TDeklarEngine::Result::Stopped);
    EXPECT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DDS2007 WHERE GODMES = '202403'").toInt(), 0);
    EXPECT_EQ(Cell(11), "0.00");
}

TEST_F(DeklProcessTest, PartialCreditTakesLastYearsCoefficient)
{
    Month("202402", "1");
    // 2023: taxable 850, exempt 150 -> 0.85
    Month("202305", "1", "R1=850");
    Month("202306", "1", "R3=150");
    Dnev(3, 1, 103, 100, 20);
    Dnev(3, 2, 201, 1000, 200);
    ASSERT_EQ(eng->Process(3), TDeklarEngine::Result::Computed);
    EXPECT_EQ(Cell(33), "0.85");
    EXPECT_EQ(Cell(42), "20.00");
    EXPECT_EQ(Cell(40), "17.00");
    EXPECT_EQ(Cell(50), "183.00");
}

TEST_F(DeklProcessTest, DecemberAddsTheAnnualCorrection)
{
    Month("202411", "1", "R1=850");
    Month("202410", "1", "K42=100");
    Month("202409", "1", "R3=150");
    Dnev(12, 1, 201, 1000, 200);
    ASSERT_EQ(eng->Process(12), TDeklarEngine::Result::Computed);
    // The stored months of the year: N = 850, D = 150, coefficient 0.85; S42 = 100.
    EXPECT_EQ(Cell(43), "85.00");
    EXPECT_EQ(Cell(40), "85.00");
    EXPECT_EQ(Cell(50), "115.00");
}

TEST_F(DeklProcessTest, HandCorrectionsMoveTheResultAndAreStored)
{
    Month("202402", "1");
    Dnev(3, 1, 201, 1000, 200);
    Dnev(3, 2, 102, 500, 100);
    ASSERT_EQ(eng->Process(3), TDeklarEngine::Result::Computed);
    eng->Correct(43, Lv("150"));
    EXPECT_EQ(Cell(40), "250.00");
    EXPECT_EQ(Cell(50), "0.00");
    EXPECT_EQ(Cell(60), "50.00");
    eng->SetDDS166(true);
    EXPECT_EQ(Cell(82), "50.00");
    ASSERT_TRUE(eng->SaveCorrections()) << S(recorder.messages.join("\n"));
    TDeklRecord back;
    bool found = false;
    QString error;
    ASSERT_TRUE(eng->data().ReadMonth("202403", &back, &found, &error));
    EXPECT_EQ(S(back.K(43).text()), "150.00");
    EXPECT_EQ(S(back.K(60).text()), "50.00");
    EXPECT_EQ(S(back.K(82).text()), "50.00");
    EXPECT_TRUE(back.DDS166);
    EXPECT_TRUE(back.KtData.isEmpty());

    eng->Header.MOL.clear();
    eng->Header.City.clear();
    EXPECT_FALSE(eng->SaveCorrections());
    EXPECT_EQ(S(recorder.messages.last()), "Невалидни или липсващи данни:\n"
                                           "- населено място на фирмата\n"
                                           "- лице подписващо документите");
}

TEST_F(DeklProcessTest, ProposedMonthIsTheFirstOpenOne)
{
    SysTekMes = 4;
    EXPECT_EQ(eng->ProposedMonth(), 1);
    Month("202401", "1");
    Month("202402", "0");
    EXPECT_EQ(eng->ProposedMonth(), 2);
    Exec("UPDATE DDS2007 SET LOCKMES = '1'");
    EXPECT_EQ(eng->ProposedMonth(), 3);
}

TEST_F(DeklProcessTest, ProposedMonthFollowsTheStartingData)
{
    // A company that starts its VAT work in December enters November as its starting month;
    // the return still opened on "Месец 1" (no return for January, which never comes), and
    // January's processing could only refuse.
    SysTekMes = 12;
    Month("202411", "1");
    EXPECT_EQ(eng->ProposedMonth(), 12);
    // An open month after the closed ones is the one; nothing open up to the working month
    // gives the working month.
    SysTekMes = 11;
    EXPECT_EQ(eng->ProposedMonth(), 11);
}
