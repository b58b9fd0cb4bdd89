// Settlements with contractors: the lists of open balances in leva and in currency, the
// payment document handed to the entry form through its hand-over tables (and read by it as a
// prepared document), the balance read back after a payment, the print rows, and the
// balancing document of small differences.
#include "BalTestSupport.h"
#include "EntryDoc.h"
#include "RazcDat.h"

#include <QSqlQuery>

using namespace mirt;
using namespace mirt::bal;
using namespace baltest;

namespace {

// The day the suite's only currency fixing is entered for. It also gives the month name "март" in
// document headers, and the day after it serves as a day without a fixing.
const QDate kToday(2024, 3, 20);

// The cases share one posted database, so a payment posted in one case would change the lists the
// others read. A case that posts must bring the balances back before it ends.
class RazcTest : public BalanceSuite<RazcTest>
{
protected:
    static void SetUpTestSuite()
    {
        // The base set-up comes first, because the code below already uses the shared database
        // through fb.
        BalanceSuite::SetUpTestSuite();
        db::Database &d = fb->db();
        db::WriteGuard g(d.IBTrans());
        QSqlQuery q = d.query();
        // Contractor 3 must exist before the postings below, which use code 3 on accounts 411 and
        // 412.
        ASSERT_TRUE(d.exec(q, "INSERT INTO KONTR (KONT_CODE, KONT_NAME, KONTNAME, KONT_INDEX, "
                              "KONT_DAN, KONT_BANKA) VALUES ('3', 'Трети АД', 'ТРЕТИ АД', 3, "
                              "'BG333', 'Банка 3')"));
        // The fixing of 1.75 differs on purpose from the 1.8 used in the currency posting, so a
        // test can tell which rate a payment took.
        ASSERT_TRUE(d.exec(q, "INSERT INTO VKURS (VALK_DATA, VALK_VAL, VALK_BNBKURS) VALUES (?, "
                              "'USD', 1.75)",
                           {kToday}));
        // Committed before the documents are posted, since each of them opens a write guard of its
        // own.
        ASSERT_TRUE(g.commit());
        // March: supplier 1 owes 120.00 on 401, supplier 2 a debit remainder, client 2 owes
        // 300.00 on 411 and 0.03 on another analytic account; currency: client 3 owes 50 USD.
        auto post = [&](const char *numb, test::Side dt, test::Side kt, double suma) {
            test::DocSpec doc;
            doc.numb = QString::fromUtf8(numb);
            doc.postings = {{dt, kt, suma}};
            db::WriteGuard w(d.IBTrans());
            QString err;
            // A document counts as posted when the returned value is above zero; otherwise err
            // carries the reason into the failure text.
            ASSERT_GT(test::postDocument(d, doc, &err), 0) << S(err);
            ASSERT_TRUE(w.commit());
        };
        // Debit 501, credit 401 for contractor 1: a credit balance of 120.00, which the leva list
        // shows as a supplier to be paid.
        post("1", {"501", {}, {}}, {"401", {"1"}, {}}, 120);
        // The 0.02 stands on the debit side of 401, so the leva list leaves supplier 2 out and the
        // balancing list picks it up.
        post("2", {"401", {"2"}, {}}, {"501", {}, {}}, 0.02);
        post("3", {"411", {"2"}, {}}, {"702", {}, {}}, 300);
        post("4", {"411", {"3"}, {}}, {"702", {}, {}}, 0.03);
        // The numbers are quantity, amount and rate: 50 USD at 1.8 make the 90 posted on 412.
        test::QtyLine usd{true, "USD", 50, 90, 1.8};
        post("5", {"412", {"3"}, {usd}}, {"702", {}, {}}, 90);
    }
    void SetUp() override
    {
        ASSERT_TRUE(work.db.isValid()) << S(work.error);
        SetSession(work.dir.path());
    }
    std::unique_ptr<TRazcDM> Dm(RazcMode mode)
    {
        // The work tables have to be created before the form is activated and the list filled. The
        // checks are EXPECT because an ASSERT cannot be used in a function that returns a value.
        auto dm = std::make_unique<TRazcDM>(fb->db(), work.db, mode);
        EXPECT_TRUE(dm->CreateWTables());
        dm->FormActivate();
        EXPECT_TRUE(dm->FillTblRazc());
        return dm;
    }
    // Saves a prepared document the way the entry form posts it (one posting per row pair).
    void Post(const PreparedDocument &d)
    {
        test::DocSpec doc;
        // The counter is static and the numbers start at "91", so they differ from the set-up's
        // "1" to "5" and from each other across the cases.
        doc.numb = QStringLiteral("9") + QString::number(++posted);
        for (int k = 1; 2 * k <= d.rows.size(); ++k) {
            // Rows come in pairs, debit first. For k = 1 these are indexes 0 and 1, while the
            // currency lines call the same rows 1 and 2, counting from one.
            const PreparedRow &a = d.rows[2 * k - 2], &b = d.rows[2 * k - 1];
            auto side = [&](const PreparedRow &r, int row) {
                test::Side s{r.smet, {}, {}};
                for (const QString &x : r.anal)
                    if (!x.isEmpty())
                        s.anal << x;
                for (const PreparedVal &v : d.vals)
                    if (v.row == row)
                        s.lines << test::QtyLine{true, v.val, v.quant, v.suma, v.kurs};
                return s;
            };
            // The amount is taken from the credit row of the pair, because a prepared payment
            // carries "0" on its debit row.
            doc.postings << test::Posting{side(a, 2 * k - 1), side(b, 2 * k), b.suma.toDouble()};
        }
        db::WriteGuard w(fb->db().IBTrans());
        QString err;
        ASSERT_GT(test::postDocument(fb->db(), doc, &err), 0) << S(err);
        ASSERT_TRUE(w.commit());
    }
    static int Find(const TRazcDM &dm, int vid, const QString &code)
    {
        // Returns an index into dm.rows, not a position among the visible rows, and -1 when the
        // contractor is not shown. Only the first level's code is compared.
        for (int i : dm.Visible(vid))
            if (dm.rows[i].codes[0] == code)
                return i;
        return -1;
    }

    // Static because the database outlives the fixture object, which is made anew for each test.
    static inline int posted = 0;
    WorkDb work{"balances_razc"};
    Recorder rec;
};

TEST_F(RazcTest, LevaListHasSuppliersByCreditAndClientsByDebitBalance)
{
    auto dm = Dm(RazcMode::Leva);
    EXPECT_EQ(S(dm->CashAccount), "501");
    EXPECT_EQ(S(dm->BankAccount), "503");
    const QList<int> suppliers = dm->Visible(1);
    ASSERT_EQ(suppliers.size(), 1);
    const RazcRow &s = dm->rows[suppliers[0]];
    EXPECT_EQ(S(s.smetka), "401");
    EXPECT_EQ(S(s.anal[0]), "Доставчик ЕООД");
    EXPECT_EQ(S(s.nomNames[0]), "КОНТРАГЕНТИ");
    EXPECT_DOUBLE_EQ(s.suma, 120);
    // Clients 2 and 3 are both listed, with 300.00 and 0.03: a small debit on 411 is not left out
    // here.
    EXPECT_EQ(dm->Visible(2).size(), 2);
    // The filter matches the contractor's name without blanks, in upper case.
    dm->SetFilter(true, "кли ент");
    EXPECT_EQ(dm->Visible(2).size(), 1);
    dm->SetFilter(false, QString());
}

TEST_F(RazcTest, PaymentGoesThroughTheHandOverTablesAndTheRowFollowsThePosting)
{
    auto dm = Dm(RazcMode::Leva);
    const int i = Find(*dm, 1, "1");
    ASSERT_GE(i, 0);
    // True asks for a cash payment, which gives account 501 and a document type; the bank case
    // below passes false and gets 503 with an empty type.
    PreparedDocument doc = dm->PaymentDocument(dm->rows[i], true, kToday);
    EXPECT_EQ(S(doc.header.tip), "РКО");
    EXPECT_EQ(S(doc.header.opis), "Плащане на Доставчик ЕООД");
    EXPECT_EQ(S(doc.header.month), "март");
    EXPECT_EQ(S(doc.header.docDate), "20.03.2024");
    EXPECT_EQ(S(doc.header.total), "120.00");
    ASSERT_EQ(doc.rows.size(), 2);
    EXPECT_EQ(S(doc.rows[0].smet), "401");
    EXPECT_EQ(S(doc.rows[0].anal[0]), "1");
    EXPECT_EQ(S(doc.rows[0].suma), "0");
    EXPECT_EQ(S(doc.rows[1].smet), "501");
    EXPECT_EQ(S(doc.rows[1].suma), "120.00");
    ASSERT_TRUE(WritePrepared(work.db, doc, Writer::Payments));

    // The entry form opened by another feature reads exactly that document.
    {
        entry::TEntryDoc entryDoc(fb->db(), work.db);
        // Both fields are set before FormActivate, which is where the form takes over the prepared
        // document.
        entryDoc.Tag = 2;
        entryDoc.PreparedDoc = true;
        ASSERT_TRUE(entryDoc.FormActivate(kToday));
        EXPECT_EQ(S(entryDoc.header.opis), "Плащане на Доставчик ЕООД");
        EXPECT_EQ(S(entryDoc.header.tip), "РКО");
        EXPECT_EQ(S(entryDoc.grid().cell(1, 1)), "401");
        EXPECT_EQ(S(entryDoc.grid().cell(2, 1)), "501");
        EXPECT_FALSE(entryDoc.controls.select);
        EXPECT_FALSE(entryDoc.controls.newDoc);
    }
    // Part of the debt is paid: the row shows what remains; paid in full it leaves the list.
    doc.rows[1].suma = "100.00";
    // Post reads the changed credit row, so 100.00 of the 120.00 is paid and 20 remains. The
    // header's total stays as it was and plays no part.
    Post(doc);
    dm->RefreshRow(i);
    ASSERT_EQ(Find(*dm, 1, "1"), i);
    EXPECT_DOUBLE_EQ(dm->rows[i].suma, 20);
    doc.rows[1].suma = "20.00";
    Post(doc);
    dm->RefreshRow(i);
    EXPECT_EQ(Find(*dm, 1, "1"), -1);
    // The debt again, for the other cases of the suite.
    std::swap(doc.rows[0], doc.rows[1]);
    // After the swap the 401 row is second and still holds "0", so the amount is set again. The
    // posting is then debit 501, credit 401, which restores the 120.00.
    doc.rows[1].suma = "120.00";
    Post(doc);
}

TEST_F(RazcTest, ClientReceiptByBankPutsTheClientOnTheCreditRow)
{
    // With SysNom at 1 the document's row carries the contractor's name, where the supplier
    // payment above carries the code "1".
    SysNom = 1;
    auto dm = Dm(RazcMode::Leva);
    const int i = Find(*dm, 2, "2");
    ASSERT_GE(i, 0);
    const PreparedDocument doc = dm->PaymentDocument(dm->rows[i], false, kToday);
    EXPECT_TRUE(doc.header.tip.isEmpty());
    EXPECT_EQ(S(doc.header.opis), "Постъпление от Клиент АД");
    EXPECT_FALSE(doc.header.kodSort);
    EXPECT_EQ(S(doc.rows[0].smet), "503");
    EXPECT_EQ(S(doc.rows[1].smet), "411");
    EXPECT_EQ(S(doc.rows[1].anal[0]), "Клиент АД");
    EXPECT_EQ(S(doc.rows[1].suma), "300.00");
}

TEST_F(RazcTest, PrintRowsSumAContractorOverItsAccounts)
{
    auto dm = Dm(RazcMode::Leva);
    const QList<RazcPrintRow> p = dm->PrintRows(2, true);
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(S(p[0].name), "Клиент АД");
    EXPECT_DOUBLE_EQ(p[0].suma, 300);
    EXPECT_EQ(S(TRazcDM::PrintTitle(RazcMode::Leva, 2)), "ОЧАКВАНИ ПЛАЩАНИЯ ОТ КЛИЕНТИ");
    // The supplier's 120 is there because the payment case posts the debt again at its end.
    const QList<RazcBankRow> b = dm->BankRows(false);
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(S(b[0].name), "Доставчик ЕООД");
    EXPECT_DOUBLE_EQ(b[0].suma, 120);
}

TEST_F(RazcTest, CurrencyListAndPaymentAtTodaysRate)
{
    auto dm = Dm(RazcMode::Currency);
    EXPECT_EQ(S(dm->CashAccount), "502");
    const QList<int> clients = dm->Visible(2);
    ASSERT_EQ(clients.size(), 1);
    const RazcRow &r = dm->rows[clients[0]];
    EXPECT_EQ(S(r.val), "USD");
    EXPECT_EQ(S(r.valName), "Щатски долар");
    EXPECT_DOUBLE_EQ(r.quant, 50);
    // The list shows the posted value, 50 at 1.8 = 90, while the payment below is valued at the
    // day's fixing, 50 at 1.75 = 87.50.
    EXPECT_DOUBLE_EQ(r.suma, 90);
    const PreparedDocument doc = dm->PaymentDocument(r, true, kToday);
    EXPECT_EQ(S(doc.header.tip), "ПКО");
    // One currency line for each of the two rows, tied to them by row numbers 1 and 2.
    ASSERT_EQ(doc.vals.size(), 2);
    EXPECT_DOUBLE_EQ(doc.vals[0].kurs, 1.75);
    EXPECT_DOUBLE_EQ(doc.vals[0].suma, 87.5);
    EXPECT_EQ(doc.vals[1].row, 2);
    EXPECT_EQ(S(doc.rows[0].smet), "502");
    EXPECT_EQ(S(doc.rows[0].naturi), "Валута");
    EXPECT_EQ(S(doc.rows[0].suma), "87.50");
    EXPECT_EQ(S(doc.rows[1].suma), "87.50");
    EXPECT_EQ(S(doc.header.total), "87.50");
    // Without a fixing for the day the currency's own rate is used.
    PreparedVal l;
    l.val = "USD";
    l.quant = 10;
    ASSERT_TRUE(dm->CalcKurs(l, kToday.addDays(1)));
    EXPECT_DOUBLE_EQ(l.kurs, 1.8);
    EXPECT_DOUBLE_EQ(l.suma, 18);
    l.val = "XXX";
    // An unknown currency makes the calculation return false, with a message to the user.
    EXPECT_FALSE(dm->CalcKurs(l, kToday));
    EXPECT_EQ(S(rec.messages.last()), "Непознат вид валута!");
}

TEST_F(RazcTest, BalancingListsSmallRemaindersOfBothSignsAndStopsAtTwoHundredRows)
{
    auto dm = std::make_unique<TRazcDM>(fb->db(), work.db, RazcMode::Balancing);
    ASSERT_TRUE(dm->CreateWTables());
    dm->FormActivate();
    ASSERT_TRUE(dm->FillTblRazc());
    // Supplier 2 has a debit remainder of 0.02: negated, a negative amount owed.
    ASSERT_EQ(dm->Visible(1).size(), 1);
    EXPECT_DOUBLE_EQ(dm->rows[dm->Visible(1)[0]].suma, -0.02);
    ASSERT_EQ(dm->Visible(2).size(), 1);
    EXPECT_DOUBLE_EQ(dm->rows[dm->Visible(2)[0]].suma, 0.03);
    PreparedDocument doc = dm->MakeEntryDoc(1, true, kToday);
    EXPECT_EQ(S(doc.header.opis), "Равнение на разчети с доставчици");
    ASSERT_EQ(doc.rows.size(), 2);
    EXPECT_EQ(S(doc.rows[0].smet), "401");
    // Debit 401 with -0.02 against 501 cancels the supplier's debit remainder of 0.02.
    EXPECT_EQ(S(doc.rows[1].smet), "501");
    EXPECT_EQ(S(doc.rows[1].suma), "-0.02");
    EXPECT_EQ(S(doc.header.total), "-0.02");

    // 150 listed accounts: the first document takes 100 of them with the warning.
    for (int k = 0; k < 150; ++k) {
        // The row is copied before the append, since growing the list may move its elements. The
        // new codes 100 to 249 keep the copies apart from one another.
        RazcRow r = dm->rows[dm->Visible(2)[0]];
        r.codes[0] = QString::number(100 + k);
        dm->rows << r;
    }
    bool limited = false;
    doc = dm->MakeEntryDoc(2, false, kToday, &limited);
    EXPECT_TRUE(limited);
    // Two rows for each account, so 200 rows cover 100 accounts, and 100 times 0.03 gives the
    // total of 3.00.
    EXPECT_EQ(doc.rows.size(), 200);
    EXPECT_TRUE(rec.messages.last().startsWith("ВНИМАНИЕ!\rДо момента са заредени 200"));
    EXPECT_EQ(S(doc.rows[0].smet), "503");
    EXPECT_EQ(S(doc.header.total), "3.00");
}

} // namespace
