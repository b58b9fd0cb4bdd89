/*
 * Checks the VAT record without its form. The first tests run free functions on literal data:
 * posting pairs become a proposed deal, and deal lines are accepted or refused. The rest take a
 * TDDSData through its life on a database: the proposal is set, FormActivate builds the deal list
 * and fills the boxes, cell and ID edits follow, and BtnSaveClick or BtnCancelClick ends it.
 * Contractor changes only queue up during this and reach the register through ApplyKontrChanges
 * inside the caller's transaction. The database is shared by the suite, the record and the
 * recorder are not.
 */
#include "DDS.h"
#include "DDSTables.h"
#include "FbFixture.h"
#include "MainDat.h"
#include "RegDb.h"
#include "SysPar.h"
#include "registers/RegTestSupport.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirt;
using namespace mirt::entry;

namespace {
std::string S(const QString &s) { return s.toStdString(); }

// Purchases lie below 200 and sales from 200 up, the same border that the deal list is filtered
// on.
const DealDefaults kCodes{101, 102, 201, 202};  // no VAT in, VAT in, no VAT out, VAT out

// ---- Proposal ----------------------------------------------------------------------------

struct ProposalCase
{
    const char *name;
    // Each pair is debit account, credit account, amount, so 4531 against 4532 is purchase VAT
    // against sales VAT.
    QList<PairAmount> pairs;
    QString type;
    double suma, dds;
    int deal;
};

TEST(DealProposal, FromThePostingPairs)
{
    // In the first case 302/401 gives the base 100 and 4531/401 the VAT 20, hence the purchase
    // code with VAT, 102. VAT alone is enough to choose a deal: 4531/501 proposes 102 with base 0.
    // Pairs that are no supply leave base, VAT and deal at 0. For ДДС-МД the proposed 101 is
    // replaced by 108, while the sales code 201 is left alone.
    const QList<ProposalCase> cases = {
        {"purchase with VAT", {{"302", "401", 100}, {"4531", "401", 20}}, "ДДС-ДФ", 100, 20, 102},
        {"sale with VAT", {{"411", "702", 100}, {"411", "4532", 20}}, "ДДС-ДФ", 100, 20, 202},
        {"purchase without VAT", {{"302", "401", 50}}, "ДДС-ДФ", 50, 0, 101},
        {"sale without VAT", {{"411", "702", 70}}, "ДДС-ДФ", 70, 0, 201},
        {"paid in cash", {{"302", "501", 30}}, "ДДС-ДФ", 30, 0, 101},
        {"payment to a supplier is no supply", {{"401", "501", 30}}, "ДДС-ДФ", 0, 0, 0},
        {"VAT paid in cash is no base", {{"4531", "501", 5}}, "ДДС-ДФ", 0, 5, 102},
        {"contractor to contractor is no supply", {{"411", "401", 9}}, "ДДС-ДФ", 0, 0, 0},
        {"ДДС-МД below 200 becomes 108", {{"302", "401", 10}}, "ДДС-МД", 10, 0, 108},
        {"ДДС-МД of a sale stays", {{"411", "702", 10}}, "ДДС-МД", 10, 0, 201},
        {"a self-charge pair outside a protocol counts once", {{"302", "401", 500}, {"4531", "4532", 100}},
         "ДДС-ДФ", 500, 100, 202},
        {"a pair without an account counts nothing", {{"", "702", 10}}, "ДДС-ДФ", 0, 0, 0},
    };
    // The checks don't stop the loop, so one failing case doesn't hide the others; the case name
    // tells them apart.
    for (const ProposalCase &c : cases) {
        const DealProposal p = ProposeDeal(c.pairs, c.type, VatAccounts(), kCodes);
        EXPECT_DOUBLE_EQ(p.suma, c.suma) << c.name;
        EXPECT_DOUBLE_EQ(p.dds, c.dds) << c.name;
        EXPECT_EQ(p.deal, c.deal) << c.name;
    }
}

TEST(DealProposal, SelfChargeProtocolCountsItsVatOnceOnBothSides)
{
    // The protocol's pair Dt 4531 / Kt 4532 was added once as purchase VAT and again as sales
    // VAT (200.00 for 100.00) and forced to the goods code 203 on the sales side only, so the
    // credit never reached the purchase ledger and the return overstated the tax due.
    struct Case
    {
        const char *name;
        QList<PairAmount> pairs;
        // The credit right changes the purchase-side code only; the charge stays the same for a
        // given kind of supply.
        CreditRight right;
        double suma, dds;
        // The charge is the sales-side line and the credit the purchase-side line of the same
        // protocol.
        int charge, credit;
    };
    // The debit account of the supply decides between goods and service: 304 and 204 are charged
    // as 203, 602 as 204. The credit code then follows the right: 105, 106 and 104 for goods with
    // full, partial and no credit, and 111, 112 and 110 for services. Without postings the service
    // codes are proposed with zero amounts.
    const QList<Case> cases = {
        {"service, full credit", {{"602", "401", 500}, {"4531", "4532", 100}}, CreditRight::Full, 500, 100, 204, 111},
        {"service, partial credit", {{"602", "401", 500}, {"4531", "4532", 100}}, CreditRight::Partial, 500, 100, 204, 112},
        {"service, no credit", {{"602", "401", 500}, {"4531", "4532", 100}}, CreditRight::None, 500, 100, 204, 110},
        {"goods, full credit", {{"304", "401", 800}, {"4531", "4532", 160}}, CreditRight::Full, 800, 160, 203, 105},
        {"goods, partial credit", {{"304", "401", 800}, {"4531", "4532", 160}}, CreditRight::Partial, 800, 160, 203, 106},
        {"an asset is goods", {{"204", "401", 50}, {"4531", "4532", 10}}, CreditRight::None, 50, 10, 203, 104},
        {"no postings yet", {}, CreditRight::Full, 0, 0, 204, 111},
    };
    for (const Case &c : cases) {
        DealDefaults codes = kCodes;
        codes.right = c.right;
        const DealProposal p = ProposeDeal(c.pairs, "ДДС-ПР", VatAccounts(), codes);
        EXPECT_DOUBLE_EQ(p.suma, c.suma) << c.name;
        EXPECT_DOUBLE_EQ(p.dds, c.dds) << c.name;
        // Charge and credit are two lines, so the document's own deal is 99 whatever the supply.
        EXPECT_EQ(p.deal, 99) << c.name;
        EXPECT_EQ(p.charge, c.charge) << c.name;
        EXPECT_EQ(p.credit, c.credit) << c.name;
    }
    // With registration kind 1 the second argument decides between full and partial credit. Kinds
    // 3, 5 and 6 have no credit even with 102, which gives kind 1 the full right.
    EXPECT_EQ(CompanyCreditRight(1, 102), CreditRight::Full);
    EXPECT_EQ(CompanyCreditRight(1, 103), CreditRight::Partial);
    for (int vidReg : {3, 5, 6})
        EXPECT_EQ(CompanyCreditRight(vidReg, 102), CreditRight::None) << vidReg;
}

TEST(DealProposal, ListOfDealsFollowsTheProposedSide)
{
    // Deals 0 and 99 point to no side, so both sides are listed; 102 narrows the list to purchases
    // and 202 to sales. Only the end of the statement is compared, which leaves the selected
    // columns free to change.
    EXPECT_TRUE(DealListSql(0).endsWith("WHERE Oper<300 ORDER BY OPER"));
    EXPECT_TRUE(DealListSql(99).endsWith("WHERE Oper<300 ORDER BY OPER"));
    EXPECT_TRUE(DealListSql(102).endsWith("WHERE Oper<200 ORDER BY OPER"));
    EXPECT_TRUE(DealListSql(202).endsWith("WHERE Oper>199 AND Oper<300 ORDER BY OPER"));
}

// ---- Checks of the deal lines ------------------------------------------------------------

DdsLine Line(int oper, int perc, double suma, double dds)
{
    DdsLine l;
    l.oper = oper;
    l.name = "Сделка";
    // The rate is in whole percent; the cases below use 0 for a deal without rate and -1 for an
    // exempt one, and VAT is refused on both.
    l.percDDS = perc;
    l.suma = suma;
    l.dds = dds;
    return l;
}

struct CheckCase
{
    const char *name;
    QList<DdsLine> lines;
    QString type;
    int vidReg;
    // Replies to the yes/no questions of the check, false for No.
    std::deque<bool> answers;
    bool ok;
    int sdelka;
    const char *message;  // part of the first message shown, "" none
};

TEST(DealCheck, RefusalsInTheirOrder)
{
    // A refusal shows a message or follows a No. VAT without a base is refused on ДДС-ДФ but
    // passes on the note ДДС-ДИ, and an unexpected sign on a note is only asked about. VAT 19 on a
    // base of 100 at 20 percent shows a message and is still accepted. The resulting deal depends
    // on the filled lines: one gives its own code, two give 99, and none gives 0 if the user says
    // Yes.
    const QList<CheckCase> cases = {
        {"purchase VAT without credit right", {Line(102, 20, 100, 20)}, "ДДС-ДФ", 3, {}, false, 0,
         "нямат право на данъчен кредит!"},
        {"registration kind 1 may claim it", {Line(102, 20, 100, 20)}, "ДДС-ДФ", 1, {}, true, 102, ""},
        {"VAT on a deal without rate", {Line(101, 0, 100, 20)}, "ДДС-ДФ", 1, {}, false, 0,
         " не се допуска въвеждането на ДДС!"},
        {"VAT on an exempt deal", {Line(101, -1, 100, 20)}, "ДДС-ДФ", 1, {}, false, 0,
         " не се допуска въвеждането на ДДС!"},
        {"base positive VAT negative", {Line(202, 20, 100, -20)}, "ДДС-ДФ", 1, {}, false, 0,
         " сумата и ДДС са различни знаци!"},
        {"base negative VAT positive", {Line(202, 20, -100, 20)}, "ДДС-ДФ", 1, {}, false, 0,
         " сумата и ДДС са различни знаци!"},
        {"VAT without base", {Line(202, 20, 0, 20)}, "ДДС-ДФ", 1, {}, false, 0,
         " се изисква сума, след като е въведено ДДС!"},
        {"VAT without base on a note", {Line(202, 20, 0, 20)}, "ДДС-ДИ", 1, {}, true, 202, ""},
        {"base without VAT", {Line(202, 20, 100, 0)}, "ДДС-ДФ", 1, {}, false, 0,
         " се изисква ДДС, след като е въведена сума!"},
        {"credit note positive: No", {Line(202, 20, 100, 20)}, "ДДС-КИ", 1, {false}, false, 0, ""},
        {"credit note positive: Yes", {Line(202, 20, 100, 20)}, "ДДС-КИ", 1, {true}, true, 202, ""},
        {"debit note negative: No", {Line(202, 20, -100, -20)}, "ДДС-ДИ", 1, {false}, false, 0, ""},
        {"VAT off the rate only warns", {Line(202, 20, 100, 19)}, "ДДС-ДФ", 1, {}, true, 202,
         " сумата за ДДС не е 20 от сумата на доставката: 100.00"},
        {"no line: No", {Line(202, 20, 0, 0)}, "ДДС-ДФ", 1, {false}, false, 0, ""},
        {"no line: Yes saves deal 0", {Line(202, 20, 0, 0)}, "ДДС-ДФ", 1, {true}, true, 0, ""},
        {"two lines: deal 99", {Line(201, 0, 50, 0), Line(202, 20, 100, 20)}, "ДДС-ДФ", 1, {}, true,
         99, ""},
    };
    for (const CheckCase &c : cases) {
        // A recorder for each case keeps messages and unused answers of one case out of the next,
        // so the first message below belongs to this case.
        regtest::Recorder rec;
        rec.answers = c.answers;
        const DealCheck r = CheckDeals(c.lines, c.type, c.vidReg, 2);
        EXPECT_EQ(r.ok, c.ok) << c.name;
        // The deal code is compared only for accepted lines; the 0 in the refused cases is just a
        // filler.
        if (c.ok) {
            EXPECT_EQ(r.sdelka, c.sdelka) << c.name;
        }
        // An empty text ends at its first character, so this branch runs only for cases that
        // expect a message; the others must show none.
        if (*c.message) {
            ASSERT_FALSE(rec.messages.isEmpty()) << c.name;
            EXPECT_TRUE(rec.messages.first().contains(QString::fromUtf8(c.message)))
                << c.name << ": " << S(rec.messages.first());
        } else {
            EXPECT_TRUE(rec.messages.isEmpty()) << c.name << ": " << S(rec.messages.value(0));
        }
    }
}

TEST(DealCheck, TotalsAreTheRoundedLines)
{
    regtest::Recorder rec;
    // At two decimals 10.005 becomes 10.01 and 100.004 becomes 100.00, together 110.01, and the
    // VAT 20.001 becomes 20.00.
    const DealCheck r =
        CheckDeals({Line(201, 0, 10.005, 0), Line(202, 20, 100.004, 20.001)}, "ДДС-ДФ", 1, 2);
    ASSERT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(r.suma, 110.01);
    EXPECT_DOUBLE_EQ(r.dds, 20.0);
}

// ---- The record on a database ------------------------------------------------------------

class DDSDataTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        fb = new test::FbDatabase;
        ASSERT_TRUE(fb->ok()) << S(fb->error());
        QString error;
        ASSERT_TRUE(fb->loadSmallChart(&error)) << S(error);
        QStringList warnings;
        // The chart is loaded before this call and the contractors are added after it; a failure
        // here shows the collected warnings.
        ASSERT_TRUE(CheckDDSOper(fb->db(), &warnings)) << S(warnings.join("; "));
        db::WriteGuard g(fb->db().IBTrans());
        QSqlQuery q = fb->db().query();
        // The contractors cover the lookup cases: 000010 has both numbers, 000011 and 000012 share
        // one ID, 000013 has no number at all, and 000014 has only a foreign VAT number.
        for (const QVariantList &v : QList<QVariantList>{
                 {"000010", "Доставчик", "ДОСТАВЧИК", 10, "BG123456789", "123456789"},
                 {"000011", "Двойник А", "ДВОЙНИК А", 11, "", "999999999"},
                 {"000012", "Двойник Б", "ДВОЙНИК Б", 12, "", "999999999"},
                 {"000013", "Без номер", "БЕЗ НОМЕР", 13, "", ""},
                 {"000014", "Lieferant GmbH", "LIEFERANT GMBH", 14, "DE123456789", ""}})
            ASSERT_TRUE(fb->db().exec(q,
                                      "INSERT INTO KONTR (KONT_CODE, KONT_NAME, KONTNAME, KONT_INDEX, "
                                      "KONT_DAN, KONT_BULSTAT) VALUES (?, ?, ?, ?, ?, ?)",
                                      v))
                << S(fb->db().lastError());
        // Without the commit the first TearDown would roll the contractors back.
        ASSERT_TRUE(g.commit());
    }
    static void TearDownTestSuite()
    {
        delete fb;
        fb = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        // Saved deal lines go to a file under WorkDir, so a folder for each test keeps one test
        // from reading the lines of another.
        WorkDir = work.path();
        SysTotalDec = 2;
        // Registration kind 1 may claim purchase VAT, so the save isn't refused for lack of a
        // credit right.
        DDSVidReg = 1;
        d = std::make_unique<TDDSData>(fb->db());
        d->WYear = 2024;
        d->WMonth = 3;
        d->TipDoc = "ДДС-ДФ";
    }
    void TearDown() override
    {
        // Ends a transaction that a test left open, so that the next test on the shared database
        // starts without one.
        if (fb->db().IBTrans().InTransaction())
            fb->db().IBTrans().Rollback();
    }
    QString KontrField(const QString &code, const QString &field)
    {
        reg::EnsureRead(fb->db());
        QSqlQuery q = fb->db().query();
        // A column name can't be bound as a parameter, so it is joined into the text while the
        // code is bound. A failed query or a missing row returns a question mark, which can't be
        // mistaken for the empty field that some tests expect.
        if (!fb->db().exec(q, "SELECT " + field + " FROM KONTR WHERE KONT_CODE = ?", {code}) ||
            !q.next())
            return "?";
        return q.value(0).toString();
    }
    int Row(int oper)
    {
        // Returns -1 for a deal that isn't in the current list. Callers use the result as an index
        // into Deals, so the deal must be listed for the document's side.
        for (int i = 0; i < d->Deals.size(); ++i)
            if (d->Deals[i].oper == oper)
                return i;
        return -1;
    }

    // Committed rows outlast their test: KontrChangesWaitForTheSave leaves 555555555 on contractor
    // 000013, and the journal test leaves its rows under key 4711.
    static test::FbDatabase *fb;
    QTemporaryDir work;
    regtest::Recorder rec;
    std::unique_ptr<TDDSData> d;
};
test::FbDatabase *DDSDataTest::fb = nullptr;

TEST_F(DDSDataTest, DealListOfTheProposedSide)
{
    struct
    {
        int sdelka;
        int lo, hi;
    } cases[] = {{102, 100, 199}, {202, 200, 299}, {0, 100, 299}};
    // Each round reloads the list on the same record, so lines of the previous side must not
    // remain.
    for (auto c : cases) {
        d->Sdelka = c.sdelka;
        d->LoadDealList();
        ASSERT_FALSE(d->Deals.isEmpty());
        for (const DdsLine &l : d->Deals)
            EXPECT_TRUE(l.oper >= c.lo && l.oper <= c.hi) << c.sdelka << " " << l.oper;
    }
    d->Sdelka = 0;
    d->LoadDealList();
    // The range check alone would also pass with one side missing, so a purchase and a sale are
    // looked for by code.
    EXPECT_GE(Row(101), 0);
    EXPECT_GE(Row(201), 0);
}

TEST_F(DDSDataTest, NewDocumentStartsWithTheProposedDeal)
{
    d->Sdelka = 202;
    d->Suma = 100;
    d->DDS = 20;
    d->Bulstat = "123456789";
    d->FormActivate();
    // A fatal check, because Row would otherwise hand -1 to the indexing below.
    ASSERT_GE(Row(202), 0);
    EXPECT_DOUBLE_EQ(d->Deals[Row(202)].suma, 100);
    EXPECT_DOUBLE_EQ(d->Deals[Row(202)].dds, 20);
    EXPECT_DOUBLE_EQ(d->SumaFld, 100);
    EXPECT_DOUBLE_EQ(d->DDSFld, 20);
    // Predmet isn't set here, so the description is a default text for a sale.
    EXPECT_EQ(d->Opis, "Продажба");
    EXPECT_EQ(d->KontCode, "000010");  // found by the identification number
    EXPECT_FALSE(d->Reg);             // no VAT number proposed
    // The register does hold BG123456789 for this contractor, but opening the record doesn't copy
    // it into the box.
    EXPECT_TRUE(d->DanBox.isEmpty());
}

TEST_F(DDSDataTest, SaveGivesTheDealAndHandsTheLinesOver)
{
    d->Sdelka = 202;
    d->Bulstat = "123456789";
    d->DanNomer = "BG123456789";
    d->KontCode = "000010";
    d->Predmet = "Стоки";
    d->FormActivate();
    // One line: its code.
    ASSERT_TRUE(d->SetCellText(Row(202), false, "100,00"));
    ASSERT_TRUE(d->SetCellText(Row(202), true, "20"));
    EXPECT_DOUBLE_EQ(d->SumaFld, 100);
    EXPECT_TRUE(d->BtnSaveClick()) << S(rec.messages.join("|"));
    EXPECT_TRUE(d->Saved);
    EXPECT_EQ(d->Sdelka, 202);
    EXPECT_EQ(d->Tag, 0);
    // Two lines: 99 and the lines in DDSENTRY.CDS.
    d->Sdelka = 202;
    d->FormActivate();
    ASSERT_TRUE(d->SetCellText(Row(202), false, "100"));
    ASSERT_TRUE(d->SetCellText(Row(202), true, "20"));
    // Deal 208 becomes the second filled line, so the code changes from 202 to 99 and the lines
    // must travel in the file.
    ASSERT_TRUE(d->SetCellText(Row(208), false, "50"));
    ASSERT_TRUE(d->BtnSaveClick());
    EXPECT_EQ(d->Sdelka, 99);
    QList<DdsLine> lines;
    ASSERT_TRUE(LoadDdsEntry(DdsEntryPath(WorkDir), &lines, nullptr));
    // Adds up the lines read back from the file: 100 from deal 202 and 50 from deal 208.
    double suma = 0;
    for (const DdsLine &l : lines)
        suma += l.suma;
    EXPECT_DOUBLE_EQ(suma, 150);
    // A typed text that is no number keeps the cell.
    EXPECT_FALSE(d->SetCellText(Row(202), false, "1O0"));
    EXPECT_TRUE(rec.messages.contains("Невалидна сума! Моля коригирайте"));
    EXPECT_DOUBLE_EQ(d->Deals[Row(202)].suma, 100);
}

TEST_F(DDSDataTest, CancelKeepsTheInputForTheSameDeal)
{
    d->Sdelka = 202;
    d->Bulstat = "123456789";
    d->DanNomer = "BG123456789";
    d->KontName = "Доставчик";
    d->FormActivate();
    ASSERT_TRUE(d->SetCellText(Row(202), false, "300"));
    ASSERT_TRUE(d->SetCellText(Row(202), true, "60"));
    d->Opis = "Услуга";
    d->AkcizFld = 5;
    d->BtnCancelClick();
    EXPECT_TRUE(d->Cancelled);
    // Tag 1 marks that input is kept; the next FormActivate decides whether it still applies.
    EXPECT_EQ(d->Tag, 1);

    // Same proposed deal: everything comes back.
    d->Sdelka = 202;
    d->FormActivate();
    EXPECT_EQ(d->Opis, "Услуга");
    EXPECT_DOUBLE_EQ(d->SumaFld, 300);
    EXPECT_DOUBLE_EQ(d->AkcizFld, 5);
    EXPECT_DOUBLE_EQ(d->Deals[Row(202)].suma, 300);
    // The box is refilled too, and no warning is shown because the counterparty is the same as
    // before.
    EXPECT_EQ(d->IdBox, "123456789");
    EXPECT_TRUE(rec.messages.isEmpty());

    // Another counterparty proposed: the warning names both, the new one stays.
    d->BtnCancelClick();
    // Deal and amounts stay the same, so only the counterparty differs from the kept input.
    d->Bulstat = "999999999";
    d->KontName = "Двойник А";
    d->FormActivate();
    ASSERT_FALSE(rec.messages.isEmpty());
    EXPECT_TRUE(rec.messages.first().contains("Стар контрагент: 123456789 Доставчик"));
    EXPECT_TRUE(rec.messages.first().contains("Нов контрагент : 999999999 Двойник А"));
    // The new ID also replaces the kept one, so it is what a later opening compares with.
    EXPECT_EQ(d->KeptBulstat, "999999999");

    // Another proposed deal: a fresh record.
    d->BtnCancelClick();
    d->Sdelka = 102;
    d->Bulstat.clear();
    d->FormActivate();
    // A purchase proposal lists purchases only, so 202 is gone from the list and the kept 300
    // can't show up in the totals.
    EXPECT_LT(Row(202), 0);
    EXPECT_DOUBLE_EQ(d->SumaFld, 0);
}

TEST_F(DDSDataTest, SelfChargeProtocolFillsTheChargeAndTheCredit)
{
    // The protocol's VAT stood on the sales side only, so its credit never reached the
    // purchase ledger: both lines start filled, the boxes count the protocol once, and a new
    // base gives its VAT at once.
    d->TipDoc = "ДДС-ПР";
    d->Sdelka = 99;
    // These two codes name the lines to fill; the deal 99 by itself only says that there is more
    // than one, and it makes both sides appear in the list.
    d->ChargeDeal = 204;
    d->CreditDeal = 111;
    d->Suma = 500;
    d->DDS = 100;
    d->Predmet = "Услуга от ЕС";
    d->KontCode = "000014";
    d->DanNomer = "DE123456789";
    d->KontName = "Lieferant GmbH";
    d->FormActivate();
    ASSERT_GE(Row(111), 0);
    ASSERT_GE(Row(204), 0);
    EXPECT_DOUBLE_EQ(d->Deals[Row(204)].suma, 500);
    EXPECT_DOUBLE_EQ(d->Deals[Row(204)].dds, 100);
    EXPECT_DOUBLE_EQ(d->Deals[Row(111)].suma, 500);
    EXPECT_DOUBLE_EQ(d->Deals[Row(111)].dds, 100);
    // Both lines carry 500 and 100, yet the totals are 500 and 100 and not 1000 and 200, since
    // they describe one supply.
    EXPECT_DOUBLE_EQ(d->SumaFld, 500);
    EXPECT_DOUBLE_EQ(d->DDSFld, 100);
    EXPECT_DOUBLE_EQ(d->CalcDDSFld, 100);
    EXPECT_EQ(d->CalcColour, BoxColour::Teal);

    ASSERT_TRUE(d->SetCellText(Row(204), false, "600"));
    // At 20 percent the new base of 600 gives 120 without a typed VAT. Each line is changed on its
    // own, so the credit line needs the same edit.
    EXPECT_DOUBLE_EQ(d->Deals[Row(204)].dds, 120);
    ASSERT_TRUE(d->SetCellText(Row(111), false, "600"));
    EXPECT_DOUBLE_EQ(d->Deals[Row(111)].dds, 120);
    EXPECT_DOUBLE_EQ(d->SumaFld, 600);
    EXPECT_DOUBLE_EQ(d->DDSFld, 120);
    EXPECT_EQ(d->SumaColour, BoxColour::Window);
    EXPECT_EQ(d->CalcColour, BoxColour::Teal);

    // This contractor has no ID in the register, so its VAT number stands in the ID box.
    d->IdBox = "DE123456789";
    ASSERT_TRUE(d->BtnSaveClick()) << S(rec.messages.join("|"));
    EXPECT_TRUE(rec.messages.isEmpty()) << S(rec.messages.join("|"));
    EXPECT_EQ(d->Sdelka, 99);
    EXPECT_DOUBLE_EQ(d->SumaFld, 600);
    EXPECT_DOUBLE_EQ(d->DDSFld, 120);
    QList<DdsLine> lines;
    ASSERT_TRUE(LoadDdsEntry(DdsEntryPath(WorkDir), &lines, nullptr));
    int filled = 0;
    for (const DdsLine &l : lines)
        if (l.suma != 0)
            ++filled;
    // The charge and the credit must both reach the file; with one of them missing, one ledger
    // would lose its side of the protocol.
    EXPECT_EQ(filled, 2);
}

TEST_F(DDSDataTest, ForeignSupplierIsFoundByItsVatNumber)
{
    // An EU supplier typed by its VAT number showed "?????????": only the chooser found it.
    d->Sdelka = 99;
    d->FormActivate();
    d->IdBox = "DE123456789";
    // The number has eleven characters, a length at which a plain ID isn't looked up, so the
    // contractor can only come from the match on the VAT number.
    d->BulstatChange();
    EXPECT_EQ(d->KontCode, "000014");
    EXPECT_EQ(d->NameLabel, "Lieferant GmbH");
    EXPECT_EQ(d->DanBox, "DE123456789");
    EXPECT_TRUE(d->Reg);

    // Typed into the VAT-number box, the same.
    d->FormActivate();
    d->IdBox.clear();
    // The remembered ID and contractor are cleared along with the boxes, so that DanNomerExit has
    // to find the contractor itself and not confirm the earlier result.
    d->CurBulstat.clear();
    d->KontCode.clear();
    d->CurKontCode.clear();
    d->DanBox = "DE123456789";
    d->DanNomerExit();
    EXPECT_EQ(d->KontCode, "000014");
    EXPECT_EQ(d->NameLabel, "Lieferant GmbH");
    // With no ID in the register the VAT number is copied to the ID box as well.
    EXPECT_EQ(d->IdBox, "DE123456789");
}

TEST_F(DDSDataTest, CancelledInputServesOnlyTheSameAmounts)
{
    // After a cancelled dialog and a corrected document the next dialog kept the stale
    // figures (base 0.00, VAT 200.00, stray keys as the ID) instead of the document's own.
    d->Sdelka = 202;
    d->Suma = 500;
    d->DDS = 200;
    d->Bulstat = "123456789";
    d->FormActivate();
    // Leaves a base of 0 with VAT of 200 as the input to be kept, figures that can't be confused
    // with the document's own.
    ASSERT_TRUE(d->SetCellText(Row(202), false, "0"));
    ASSERT_TRUE(d->SetCellText(Row(202), true, "200"));
    d->IdBox = "12jk";
    d->BtnCancelClick();
    ASSERT_EQ(d->Tag, 1);

    // Only the base really changes, the VAT is again 200; one different amount is enough to drop
    // the kept input.
    d->Suma = 1000;
    d->DDS = 200;
    d->FormActivate();
    EXPECT_DOUBLE_EQ(d->Deals[Row(202)].suma, 1000);
    EXPECT_DOUBLE_EQ(d->Deals[Row(202)].dds, 200);
    EXPECT_DOUBLE_EQ(d->SumaFld, 1000);
    // The ID comes from the document again and not from the stray keys.
    EXPECT_EQ(d->IdBox, "123456789");
}

TEST_F(DDSDataTest, OnlyNineAndThirteenCharactersLookTheIdUp)
{
    d->Sdelka = 202;
    d->FormActivate();
    // Lengths 8, 10, 11 and 12 lie around the two that trigger a lookup. They must leave neither a
    // contractor nor the question marks of a failed search.
    for (const char *id : {"12345678", "1234567890", "12345678901", "123456789012"}) {
        d->IdBox = id;
        d->BulstatChange();
        EXPECT_NE(d->NameLabel, "?????????") << id;
        EXPECT_TRUE(d->KontCode.isEmpty()) << id;
    }
    d->IdBox = "123456789";
    d->BulstatChange();
    EXPECT_EQ(d->KontCode, "000010");
    EXPECT_EQ(d->NameLabel, "Доставчик");
    EXPECT_EQ(d->DanBox, "BG123456789");
    EXPECT_TRUE(d->Reg);
    // Contractor 000010 is already chosen, so an unknown ID of thirteen characters is taken as a
    // new number for it.
    d->IdBox = "1234567890123";
    d->BulstatChange();
    EXPECT_EQ(d->NameLabel, "Доставчик");  // unknown ID: the code's contractor keeps its name
    // The register changes only with the document's save.
    ASSERT_EQ(d->PendingKontr().size(), 1);
    EXPECT_EQ(KontrField("000010", "KONT_BULSTAT"), "123456789");
}

TEST_F(DDSDataTest, TwoContractorsWithOneIdTakeTheFirst)
{
    d->Sdelka = 202;
    d->FormActivate();
    d->IdBox = "999999999";
    d->BulstatChange();
    // Contractors 000011 and 000012 both have this ID; the first is used and the user is told that
    // there are several.
    EXPECT_EQ(d->KontCode, "000011");
    ASSERT_FALSE(rec.messages.isEmpty());
    EXPECT_TRUE(rec.messages.last().contains("повече от 1 контрагент"));
}

TEST_F(DDSDataTest, ContractorChangeAsksFirst)
{
    d->Sdelka = 202;
    d->KontCode = "000013";
    d->KontName = "Без номер";
    d->FormActivate();
    d->IdBox = "123456789";
    // The answer must be in place before BulstatChange, which asks while it runs.
    rec.answers = {false};
    d->BulstatChange();
    // After No the document's contractor stays, although the lookup found 000010; the question
    // names both.
    EXPECT_EQ(d->KontCode, "000013");
    ASSERT_EQ(rec.questions.size(), 1);
    EXPECT_TRUE(rec.questions.first().contains("000010 Доставчик"));
    EXPECT_TRUE(rec.questions.first().contains("000013 Без номер"));
    EXPECT_EQ(rec.captions.last(), "Промяна на контрагент по ДДС");
}

TEST_F(DDSDataTest, KontrChangesWaitForTheSave)
{
    d->Sdelka = 202;
    d->KontCode = "000013";
    d->KontName = "Без номер";
    d->Predmet = "Стоки";
    d->FormActivate();
    d->IdBox = "555555555";
    d->BulstatChange();  // unknown ID for the document's contractor
    d->DanBox = "BG555555555";
    ASSERT_TRUE(d->SetCellText(Row(202), false, "10"));
    ASSERT_TRUE(d->SetCellText(Row(202), true, "2"));
    // Cancel: nothing is written and nothing waits.
    d->BtnCancelClick();
    // Cancelling empties the queue, so a later ApplyKontrChanges has nothing left to write from
    // this input.
    EXPECT_TRUE(d->PendingKontr().isEmpty());
    EXPECT_EQ(KontrField("000013", "KONT_BULSTAT"), "");

    // Drops the input kept by the cancel, so the second pass starts from the document and not from
    // a restored record.
    d->Tag = 0;
    d->FormActivate();
    d->IdBox = "555555555";
    d->BulstatChange();
    d->DanBox = "BG555555555";
    ASSERT_TRUE(d->SetCellText(Row(202), false, "10"));
    ASSERT_TRUE(d->SetCellText(Row(202), true, "2"));
    ASSERT_TRUE(d->BtnSaveClick()) << S(rec.messages.join("|"));
    ASSERT_EQ(d->PendingKontr().size(), 1);
    // DanBox was filled after BulstatChange, so the queued change must take up the VAT number no
    // later than the save.
    EXPECT_EQ(d->PendingKontr().first().danNomer, "BG555555555");
    // BtnSaveClick only confirms the record; the register changes when the caller applies the
    // queue in its own transaction.
    EXPECT_EQ(KontrField("000013", "KONT_BULSTAT"), "");
    {
        db::WriteGuard g(fb->db().IBTrans());
        QString error;
        ASSERT_TRUE(d->ApplyKontrChanges(&error)) << S(error);
        // Undoes the applied change together with the rest of the caller's transaction, as the
        // next read confirms.
        g.rollback();  // a failed save
    }
    EXPECT_EQ(KontrField("000013", "KONT_BULSTAT"), "");
    {
        db::WriteGuard g(fb->db().IBTrans());
        // The queue must survive the first, rolled back attempt, otherwise a repeated save would
        // write nothing. The error text is optional.
        ASSERT_TRUE(d->ApplyKontrChanges(nullptr));
        ASSERT_TRUE(g.commit());
    }
    EXPECT_EQ(KontrField("000013", "KONT_BULSTAT"), "555555555");
    EXPECT_EQ(KontrField("000013", "KONT_DAN"), "BG555555555");
}

TEST_F(DDSDataTest, UnknownIdIsAddedThroughTheRegister)
{
    d->Sdelka = 202;
    d->Predmet = "Стоки";
    d->FormActivate();
    d->IdBox = "777777777";
    d->BulstatChange();
    EXPECT_EQ(d->NameLabel, "?????????");
    QString askedId;
    // Takes the place of the register's dialog: it gets the ID, returns the new contractor, and an
    // empty result means that the user cancelled.
    d->AddKontr = [&](const QString &id, const QString &) -> std::optional<Contractor> {
        askedId = id;
        return Contractor{"000020", "Нов", id, ""};
    };
    // Marks the contractor as VAT registered, which is why DanBox ends up as BG followed by the
    // ID, BG777777777.
    d->SetReg(true);
    ASSERT_TRUE(d->SetCellText(Row(202), false, "10"));
    ASSERT_TRUE(d->SetCellText(Row(202), true, "2"));
    ASSERT_TRUE(d->BtnSaveClick()) << S(rec.messages.join("|"));
    EXPECT_EQ(askedId, "777777777");
    EXPECT_EQ(d->NameLabel, "Нов");
    // The contractor is added during the save, so name and VAT number are only there after
    // BtnSaveClick.
    EXPECT_EQ(d->DanBox, "BG777777777");
    // Cancelled in the register: the boxes empty and the save is refused.
    d->FormActivate();
    d->IdBox = "888888888";
    d->AddKontr = [](const QString &, const QString &) { return std::optional<Contractor>(); };
    // Without a contractor the ID is emptied, and an empty ID refuses the save for this document
    // type.
    EXPECT_FALSE(d->BtnSaveClick());
    EXPECT_TRUE(rec.messages.contains(
        "Непопълнено поле зя идентификационен номер! Моля коригирайте."));
}

TEST_F(DDSDataTest, JournalRowOfAnotherMonthIsFoundWithItsLines)
{
    {
        db::WriteGuard g(fb->db().IBTrans());
        QSqlQuery q = fb->db().query();
        // The journal row lies in month 2 while the record is set to month 3, so it has to be
        // found by its document key. Its 150 and 20 equal the sum of the two lines added below.
        ASSERT_TRUE(fb->db().exec(q,
                                  "INSERT INTO DNEV (DNEV_YEAR, DNEV_MESEC, DNEV_DOCKEY, DNEV_SDELKA, "
                                  "DNEV_SUMA, DNEV_DDS) VALUES (2024, 2, 4711, 99, 150, 20)"))
            << S(fb->db().lastError());
        ASSERT_TRUE(fb->db().exec(q, "INSERT INTO DNEVDDS (DNEVDDS_YEAR, DNEVDDS_MESEC, "
                                     "DNEVDDS_DOCKEY, DNEVDDS_SDELKA, DNEVDDS_SUMA, DNEVDDS_DDS) "
                                     "VALUES (2024, 2, 4711, 202, 100, 20)"));
        ASSERT_TRUE(fb->db().exec(q, "INSERT INTO DNEVDDS (DNEVDDS_YEAR, DNEVDDS_MESEC, "
                                     "DNEVDDS_DOCKEY, DNEVDDS_SDELKA, DNEVDDS_SUMA, DNEVDDS_DDS) "
                                     "VALUES (2024, 2, 4711, 208, 50, 0)"));
        ASSERT_TRUE(g.commit());
    }
    d->WDocKey = 4711;
    // The proposal says 202, but the stored lines win: 202 gets 100 and 208 gets 50.
    d->Sdelka = 202;
    d->Suma = 150;
    d->DDS = 20;
    d->FormActivate();
    EXPECT_DOUBLE_EQ(d->Deals[Row(202)].suma, 100);
    EXPECT_DOUBLE_EQ(d->Deals[Row(208)].suma, 50);
    EXPECT_DOUBLE_EQ(d->SumaFld, 150);
    // The document's 150 equals the stored amount, so there is nothing to report; this also makes
    // the count of one message below belong to the second opening.
    EXPECT_TRUE(rec.messages.isEmpty()) << S(rec.messages.join("|"));
    // A stored amount that differs from the document's is reported.
    d->Suma = 160;
    d->FormActivate();
    // Now 160 stands against the stored 150, which gives exactly one warning.
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_TRUE(rec.messages.first().startsWith("ВНИМАНИЕ! Има разлика в стойността"));
}

TEST_F(DDSDataTest, NoCounterpartyTypesSkipTheRegister)
{
    d->TipDoc = "ДДС-КА";
    d->Sdelka = 0;
    // An ID is supplied on purpose: this document type has no counterparty, so the boxes must
    // still be empty after the save.
    d->Bulstat = "123456789";
    d->FormActivate();
    rec.answers = {true};  // no line: saved with deal 0
    // The empty ID box doesn't refuse the save here, unlike with ДДС-ДФ, and no change is queued
    // for the register.
    ASSERT_TRUE(d->BtnSaveClick()) << S(rec.messages.join("|"));
    EXPECT_TRUE(d->IdBox.isEmpty());
    EXPECT_TRUE(d->DanBox.isEmpty());
    EXPECT_EQ(d->Sdelka, 0);
    EXPECT_TRUE(d->PendingKontr().isEmpty());
}

} // namespace
