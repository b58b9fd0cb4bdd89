// Revaluation of currency: the exchange difference of every currency line at the fixing of the
// accounting date, the date check, the missing fixings, and the revaluation document with its
// gain and loss postings in separate row pairs.
#include "BalTestSupport.h"
#include "KursRazlDat.h"

#include <QSqlQuery>

using namespace mirt;
using namespace mirt::bal;
using namespace baltest;

namespace {

const QDate kDay(2024, 3, 31);

class KursRazlTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        fb = new test::FbDatabase;
        ASSERT_TRUE(fb->ok()) << S(fb->error());
        QString error;
        ASSERT_TRUE(fb->loadSmallChart(&error)) << S(error);
        ASSERT_TRUE(AddAccounts(fb->db(), &error)) << S(error);
        db::Database &d = fb->db();
        {
            db::WriteGuard g(d.IBTrans());
            QSqlQuery q = d.query();
            ASSERT_TRUE(d.exec(q, "INSERT INTO VAL (VAL_CODE, VAL_NAME, VALNAME, VAL_ME, VAL_BNB) "
                                  "VALUES ('JPY', 'Японска йена', 'ЯПОНСКА ЙЕНА', 0, 0.012)"));
            for (const auto &[val, rate] : {std::pair{"USD", 1.9}, std::pair{"EURO", 1.95583}})
                ASSERT_TRUE(d.exec(q, "INSERT INTO VKURS (VALK_DATA, VALK_VAL, VALK_BNBKURS) VALUES "
                                      "(?, ?, ?)",
                                   {kDay, QString::fromUtf8(val), rate}));
            ASSERT_TRUE(d.exec(q, "INSERT INTO VKURS (VALK_DATA, VALK_VAL, VALK_BNBKURS) VALUES "
                                  "(?, 'JPY', 0.013)",
                               {kDay}));
            ASSERT_TRUE(g.commit());
        }
        auto post = [&](const char *numb, test::Side dt, test::Side kt, double suma) {
            test::DocSpec doc;
            doc.numb = QString::fromUtf8(numb);
            doc.postings = {{dt, kt, suma}};
            db::WriteGuard w(d.IBTrans());
            QString err;
            ASSERT_GT(test::postDocument(d, doc, &err), 0) << S(err);
            ASSERT_TRUE(w.commit());
        };
        // The bank holds 100 USD bought at 1.80 (gain at 1.90) and 100 EURO booked at 1.96
        // (loss at 1.95583); a supplier is owed 50 USD booked at 1.80 (a loss at 1.90); a
        // client owes 1000 JPY booked at 0.012, whose unit 0 counts as 1.
        post("1", {"503", {}, {{true, "USD", 100, 180, 1.8}}}, {"501", {}, {}}, 180);
        post("2", {"503", {}, {{true, "EURO", 100, 196, 1.96}}}, {"501", {}, {}}, 196);
        post("3", {"702", {}, {}}, {"402", {"1"}, {{true, "USD", 50, 90, 1.8}}}, 90);
        post("4", {"412", {"2"}, {{true, "JPY", 1000, 12, 0.012}}}, {"702", {}, {}}, 12);
    }
    static void TearDownTestSuite()
    {
        delete fb;
        fb = nullptr;
    }
    void SetUp() override
    {
        SetSession(QString());
        dat = std::make_unique<TKursRazlDat>(fb->db());
        dat->FormActivate();
    }
    void TearDown() override
    {
        if (fb->db().IBTrans().InTransaction())
            fb->db().IBTrans().Rollback();
    }
    static inline test::FbDatabase *fb = nullptr;
    std::unique_ptr<TKursRazlDat> dat;
    Recorder rec;
};

TEST_F(KursRazlTest, DifferencesAtTheFixingOfTheAccountingDate)
{
    EXPECT_EQ(S(dat->AccDate), "31.03.2024");
    EXPECT_EQ(S(dat->GainAccount), "724");
    ASSERT_TRUE(dat->ProcessQuery());
    const auto &bank = dat->sheets[int(KursSheet::Bank)];
    ASSERT_EQ(bank.size(), 1);
    ASSERT_EQ(bank[0].lines.size(), 2);
    EXPECT_EQ(S(bank[0].lines[0].val), "EURO");
    EXPECT_DOUBLE_EQ(bank[0].lines[0].fixVal, 195.58);
    EXPECT_DOUBLE_EQ(bank[0].lines[0].valRazl, -0.42);
    EXPECT_DOUBLE_EQ(bank[0].lines[1].valRazl, 10);
    const auto &dostav = dat->sheets[int(KursSheet::Dostav)];
    ASSERT_EQ(dostav.size(), 1);
    EXPECT_DOUBLE_EQ(dostav[0].lines[0].fixVal, 95);
    EXPECT_DOUBLE_EQ(dostav[0].lines[0].valRazl, 5);
    const auto &klienti = dat->sheets[int(KursSheet::Klienti)];
    ASSERT_EQ(klienti.size(), 1);
    EXPECT_EQ(S(klienti[0].names[0]), "Клиент АД");
    EXPECT_DOUBLE_EQ(klienti[0].lines[0].valRazl, 1);
    EXPECT_TRUE(dat->AnyRows());
}

TEST_F(KursRazlTest, GainAndLossOfOneAccountAreSeparatePostings)
{
    ASSERT_TRUE(dat->ProcessQuery());
    const PreparedDocument d = dat->PrepareRef(KursSheet::Bank);
    EXPECT_EQ(S(d.header.opis), "Преоценка на валута");
    EXPECT_EQ(S(d.header.month), "март");
    EXPECT_EQ(S(d.header.total), "10.42");
    ASSERT_EQ(d.rows.size(), 4);
    // The loss met first (EURO before USD): the loss account against the bank account.
    EXPECT_EQ(S(d.rows[0].smet), "624");
    EXPECT_EQ(S(d.rows[1].smet), "503");
    EXPECT_EQ(S(d.rows[1].suma), "0.42");
    EXPECT_EQ(S(d.rows[1].naturi), "Валута");
    EXPECT_EQ(S(d.rows[2].smet), "503");
    EXPECT_EQ(S(d.rows[2].suma), "10.00");
    EXPECT_EQ(S(d.rows[3].smet), "724");
    EXPECT_EQ(S(d.rows[3].suma), "10.00");
    ASSERT_EQ(d.vals.size(), 2);
    EXPECT_EQ(d.vals[0].row, 2);
    EXPECT_EQ(d.vals[1].row, 3);
    EXPECT_DOUBLE_EQ(d.vals[0].bnbKurs, 1.95583);
    EXPECT_DOUBLE_EQ(d.vals[1].quant, 0);

    const PreparedDocument s = dat->PrepareRef(KursSheet::Dostav);
    EXPECT_EQ(S(s.header.opis), "Преоценка на валутни задължния");
    ASSERT_EQ(s.rows.size(), 2);
    EXPECT_EQ(S(s.rows[0].smet), "624");
    EXPECT_EQ(S(s.rows[0].suma), "5.00");
    EXPECT_EQ(S(s.rows[1].smet), "402");
    EXPECT_EQ(S(s.rows[1].anal[0]), "1");
}

TEST_F(KursRazlTest, DateOutsideTheMonthAndMissingFixings)
{
    dat->AccDate = "01.04.2024";
    EXPECT_FALSE(dat->ProcessQuery());
    EXPECT_EQ(S(rec.messages.last()),
              "В датата за осчетоводяване на документа е посочен месец различен от месеца за "
              "обработка на документа!");
    dat->SetMonth(3);
    dat->AccDate = "30.03.2024";
    const QStringList w = dat->CheckKurs();
    ASSERT_EQ(w.size(), 3);
    EXPECT_EQ(S(w[0]), "В таблицата на валутните курсове не е въведен фиксинга на БНБ за EURO за "
                       "дата: 30.03.2024!");
    // Without a fixing the difference is 0 and nothing is posted.
    ASSERT_TRUE(dat->ProcessQuery());
    EXPECT_DOUBLE_EQ(dat->sheets[0][0].lines[0].valRazl, 0);
    EXPECT_TRUE(dat->PrepareRef(KursSheet::Bank).rows.isEmpty());
}

} // namespace
