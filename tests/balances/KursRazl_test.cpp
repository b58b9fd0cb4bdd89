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

class KursRazlTest : public BalanceSuite<KursRazlTest>
{
protected:
    static void SetUpTestSuite()
    {
        BalanceSuite::SetUpTestSuite();
        QString error;
        ASSERT_TRUE(AddRevaluationLedger(fb->db(), &error)) << S(error);
    }
    void SetUp() override
    {
        SetSession(QString());
        dat = std::make_unique<TKursRazlDat>(fb->db());
        dat->FormActivate();
    }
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
    // The loss met first (EURO before USD): the loss account against the bank account. The
    // loss account's amount was left empty on every sheet but the suppliers', so the entry form
    // showed a pair whose debit had no amount while the saved posting had one.
    EXPECT_EQ(S(d.rows[0].smet), "624");
    EXPECT_EQ(S(d.rows[0].suma), "0.42");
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

    // The rows' amounts take the currency decimals.
    dat->valDec = 3;
    const PreparedDocument v = dat->PrepareRef(KursSheet::Bank);
    ASSERT_EQ(v.rows.size(), 4);
    EXPECT_EQ(S(v.rows[0].suma), "0.420");
    EXPECT_EQ(S(v.rows[3].suma), "10.000");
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
    // A currency no revalued account holds needs no fixing: it was asked for all the same.
    {
        db::WriteGuard g(fb->db().IBTrans());
        QSqlQuery q = fb->db().query();
        ASSERT_TRUE(fb->db().exec(q, "INSERT INTO VAL (VAL_CODE, VAL_NAME, VALNAME, VAL_ME, VAL_BNB) "
                                     "VALUES ('CHF', 'Швейцарски франк', 'ШВЕЙЦАРСКИ ФРАНК', 1, 2)"));
        ASSERT_TRUE(g.commit());
    }
    const QStringList w = dat->CheckKurs();
    {
        db::WriteGuard g(fb->db().IBTrans());
        QSqlQuery q = fb->db().query();
        ASSERT_TRUE(fb->db().exec(q, "DELETE FROM VAL WHERE VAL_CODE = 'CHF'"));
        ASSERT_TRUE(g.commit());
    }
    for (const QString &text : w)
        EXPECT_FALSE(text.contains("CHF")) << S(text);
    ASSERT_EQ(w.size(), 3);
    EXPECT_EQ(S(w[0]), "В таблицата на валутните курсове не е въведен фиксинга на БНБ за EURO за "
                       "дата: 30.03.2024!");
    // Without a fixing the difference is 0 and nothing is posted.
    ASSERT_TRUE(dat->ProcessQuery());
    EXPECT_DOUBLE_EQ(dat->sheets[0][0].lines[0].valRazl, 0);
    EXPECT_TRUE(dat->PrepareRef(KursSheet::Bank).rows.isEmpty());
}

} // namespace
