// The turnover sheets on the shared ledger with a parent account 411 and its two sub-accounts:
// by documents for a period (openings corrected by the start month's early postings, the
// documents of each account) and by month range (summary rows, groups, the total).
#include "SprObor.h"

#include "AccountsLedger.h"
#include "StoredProc.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <map>

using namespace mirt::accounts;
using mirt::test::Doc;
using mirt::test::P;

namespace {

// The tests cover two engines: TSprObDateDat, which fills SPROBOR and the document lines in
// SPROBDOC, and TSprOborDat, which fills MAINOBOR. The ledger is set up once for the whole suite,
// so a test that posts documents of its own has to delete them before it ends, or the figures
// expected by the others change.
class SprOborTest : public mirt::test::AccountsLedger<SprOborTest>
{
protected:
    // This hides the base class's set-up, so the base version is called first to build the ledger
    // that the accounts and the document below are added to.
    static void SetUpTestSuite()
    {
        AccountsLedger::SetUpTestSuite();
        mirt::db::Database &d = db();
        mirt::db::WriteGuard g(d.IBTrans());
        mirt::db::StoredProc sp(d, QStringLiteral("UPDATE_SMETDEF"));
        // 411 is declared with two sub-accounts and gets no postings itself. The sheet by months
        // shows it as the summary row "411*" above 411/1 and 411/2.
        const struct
        {
            const char *code, *name;
            int subs;
        } accounts[] = {{"411", "Клиенти", 2}, {"411/1", "Клиент 1", 0}, {"411/2", "Клиент 2", 0}};
        for (const auto &a : accounts) {
            // One procedure object serves the three accounts, so the values of the previous
            // account are cleared before the next ones are set.
            sp.clear();
            sp.setParam("SMETKA", QString::fromUtf8(a.code));
            sp.setParam("NAME", QString::fromUtf8(a.name));
            // Status 0 makes the account two-sided: a credit balance is shown in the credit
            // column, as the 4.00 of 411/2 is, and not as a negative debit.
            sp.setParam("STATUS", 0);
            sp.setParam("GODEND", 0);
            sp.setParam("SUBSMETS", a.subs);
            sp.setParam("ANALS", 0);
            for (int i = 1; i <= 6; ++i)
                sp.setParam(QStringLiteral("ANAL%1").arg(i), 0);
            sp.setParam("QUANT", 0);
            ASSERT_TRUE(sp.ExecProc()) << sp.lastError().toStdString();
        }
        QString err;
        // 411/1 is debited with 10.00 against 702, and 501 with 4.00 against 411/2. The date of 25
        // March lies outside the period 10-20 March but inside the whole month, so the same
        // document is absent from some sheets below and present in others. A key above zero means
        // that it was posted.
        ASSERT_GT(mirt::test::postDocument(
                      d,
                      Doc("20", {2024, 3, 25},
                          {P("411/1", "", "702", "", 10), P("501", "", "411/2", "", 4)}),
                      &err),
                  0)
            << err.toStdString();
        ASSERT_TRUE(g.commit());
    }

    // Reads a sheet's table in the order OborSql gives: code, name, then debit and credit of the
    // opening, the turnovers and the closing. The total has an empty name, hence the two spaces
    // after "ОБЩО" in the expected rows.
    QStringList Table(const QString &table)
    {
        QSqlQuery q(mWork);
        EXPECT_TRUE(q.exec(OborSql(table)));
        QStringList out;
        while (q.next()) {
            QStringList cells = {q.value(0).toString(), q.value(1).toString()};
            for (int i = 2; i < 8; ++i)
                cells << QString::number(q.value(i).toDouble(), 'f', 2);
            out << cells.join(' ');
        }
        return out;
    }
};

TEST_F(SprOborTest, ByDocumentsOpeningsTurnoversAndDocuments)
{
    TSprObDateDat e(db(), mWork);
    e.params.startText = "10.03.2024";
    e.params.endText = "20.03.2024";
    e.params.workYear = 2024;
    const RunResult r = e.Process();
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // The opening of 302 is the March balance of 100.00 plus 50.10 posted before 10 March. 401
    // closes at 150.10 + 20.50 - 30.30 = 140.30. The negative debit of 501 lowers the debit total:
    // 170.60 - 30.30 = 140.30, which equals the credit side.
    EXPECT_EQ(Table("SPROBOR"), QStringList({
                                    "302 Материали 150.10 0.00 20.50 0.00 170.60 0.00",
                                    "401 Доставчици 0.00 150.10 30.30 20.50 0.00 140.30",
                                    "501 Каса в левове 0.00 0.00 0.00 30.30 -30.30 0.00",
                                    "ОБЩО  150.10 150.10 50.80 50.80 140.30 140.30",
                                }));
    QSqlQuery q(mWork);
    ASSERT_TRUE(q.prepare(ObDocsSql({})));
    // The account is the bound value of the statement. The same statement serves any account of
    // the sheet.
    q.bindValue(0, "401");
    ASSERT_TRUE(q.exec());
    QStringList docs;
    while (q.next())
        docs << q.value(1).toString() + ' ' + q.value(4).toString() + ' ' +
                    QString::number(q.value(10).toDouble(), 'f', 2) + ' ' +
                    QString::number(q.value(11).toDouble(), 'f', 2);
    // The documents add up to the account's row in the sheet: debit 30.30, and credit 20.20 + 0.30
    // = 20.50.
    EXPECT_EQ(docs, QStringList({"2024-03-12 12 0.00 20.20", "2024-03-15  7 30.30 0.00",
                                 "2024-03-18  9 0.00 0.30"}));

    // One exact account; its accounts of class 9 or others are not read.
    e.params.smetka = "401";
    // A different account needs other sums from the ledger, so the engine is told to read again.
    // Without this flag it may go on with the sums it already holds.
    e.NeedRequery = true;
    ASSERT_TRUE(e.Process().ok);
    EXPECT_EQ(Table("SPROBOR").size(), 2);
    e.params.smetka = "4";
    e.NeedRequery = true;
    ASSERT_TRUE(e.Process().ok);
    EXPECT_TRUE(Table("SPROBOR").isEmpty()); // no account "4"; the zero total is hidden
    // With maskChk the text "4" is taken as the beginning of a code; without it, as a whole code.
    e.params.maskChk = true;
    e.NeedRequery = true;
    ASSERT_TRUE(e.Process().ok);
    EXPECT_EQ(Table("SPROBOR").size(), 2); // 401 and the total; 411/1 and 411/2 are hidden
}

TEST_F(SprOborTest, ByDocumentsShowsEachReadInItsProgress)
{
    // The turnover sheet by documents read its turnovers and closed its rows without a word in
    // the progress window.
    TSprObDateDat e(db(), mWork);
    e.params.startText = "10.03.2024";
    e.params.endText = "20.03.2024";
    e.params.workYear = 2024;
    QStringList captions;
    ASSERT_TRUE(e.Process([&](const QString &c, int, int) {
                     // A caption can be reported many times as the counters advance, so it is
                     // noted at its first appearance only.
                     if (!captions.contains(c))
                         captions << c;
                 }).ok);
    // The period's turnovers are summed in the documents' pass.
    EXPECT_EQ(captions.mid(0, 5),
              QStringList({"Салда към 10.03.2024", "Дебитни обороти преди 10.03.2024",
                           "Кредитни обороти преди 10.03.2024", "Подготовка на документите",
                           "Подготовка на оборотната ведомост"}))
        << captions.join('|').toStdString();
    // The last pass is checked for presence and not for its place, so other captions may come
    // before it.
    EXPECT_TRUE(captions.contains("Изчисляване на оборотната ведомост"));
}

TEST_F(SprOborTest, MonthRangeWithSummaryRowsAndTheTotal)
{
    TSprOborDat e(db(), mWork);
    e.params.startMes = e.params.endMes = 3;
    e.params.workYear = 2024;
    QStringList captions;
    const RunResult r = e.Process([&](const QString &c, int, int) {
        if (!captions.contains(c))
            captions << c;
    });
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(captions.mid(0, 2), QStringList({"Салда към 01.03.2024", "Обороти от март до март 2024"}))
        << "the chosen months, not January";
    // The summary row nets its sub-accounts: 10.00 - 4.00 = 6.00 in debit, while 411/1 and 411/2
    // keep their own sides. The total leaves the summary row out, or 411 would count twice: debits
    // 1069.60 + 30.30 + 10.00 + 4.00 = 1113.90. The closing debit is 1169.60 + 10.00 - 26.30 =
    // 1153.30.
    EXPECT_EQ(Table("MAINOBOR"), QStringList({
                                     "302 Материали 100.00 0.00 1069.60 0.00 1169.60 0.00",
                                     "401 Доставчици 0.00 100.00 30.30 1069.60 0.00 1139.30",
                                     "411* Клиенти 0.00 0.00 10.00 4.00 6.00 0.00",
                                     "411/1 Клиент 1 0.00 0.00 10.00 0.00 10.00 0.00",
                                     "411/2 Клиент 2 0.00 0.00 0.00 4.00 0.00 4.00",
                                     "501 Каса в левове 0.00 0.00 4.00 30.30 -26.30 0.00",
                                     "702 Приходи от продажби 0.00 0.00 0.00 10.00 0.00 10.00",
                                     "ОБЩО  100.00 100.00 1113.90 1113.90 1153.30 1153.30",
                                 }));

    // A single sub-account still gets its summary row, which here carries the name of the
    // sub-account, "Клиент 1". The total is 10.00 and not 20.00, because the summary row is not
    // added.
    e.params.smetka = "411/1";
    e.NeedRequery = true;
    ASSERT_TRUE(e.Process().ok);
    EXPECT_EQ(Table("MAINOBOR"), QStringList({
                                     "411* Клиент 1 0.00 0.00 10.00 0.00 10.00 0.00",
                                     "411/1 Клиент 1 0.00 0.00 10.00 0.00 10.00 0.00",
                                     "ОБЩО  0.00 0.00 10.00 0.00 10.00 0.00",
                                 }));

    e.params.smetka.clear();
    e.params.group = true;
    // One character gives the groups 3, 4, 5 and 7, which make five rows with the total.
    e.params.brZnak = 1;
    e.NeedRequery = true;
    ASSERT_TRUE(e.Process().ok);
    const QStringList groups = Table("MAINOBOR");
    ASSERT_EQ(groups.size(), 5);
    // Group 4 joins 401, 411/1 and 411/2 under the name of its first account: debit 30.30 + 10.00
    // = 40.30, credit 1069.60 + 4.00 = 1073.60, closing 100.00 + 1073.60 - 40.30 = 1133.30.
    EXPECT_EQ(groups[1], "4 Доставчици 0.00 100.00 40.30 1073.60 0.00 1133.30");
    // A group is netted by the kind of its own code: "5" is no account, so both sides.
    EXPECT_EQ(groups[2], "5 Каса в левове 0.00 0.00 4.00 30.30 0.00 26.30");
    // The turnovers equal those of the ungrouped sheet, but the closing totals differ. The 26.30
    // of 501 moves from a negative debit to the credit side, and the 10.00 of 411/1 is netted
    // inside group 4: 1153.30 + 26.30 - 10.00 = 1169.60 on both sides.
    EXPECT_EQ(groups[4], "ОБЩО  100.00 100.00 1113.90 1113.90 1169.60 1169.60");

    // An engine with untouched parameters has to run as well, so the defaults must form an
    // accepted period.
    EXPECT_EQ(TSprOborDat(db(), mWork).Process().ok, true);
    TSprOborDat bad(db(), mWork);
    bad.params.startMes = 4;
    bad.params.endMes = 3;
    EXPECT_EQ(bad.Process().message,
              "Неправилно зададен период!\rКрайният месец от периода е по-малък от началния.");
}

TEST_F(SprOborTest, ConsolidatedSheetForTwoDates)
{
    TSprOborDat e(db(), mWork);
    // The engine of the month range is used again, but byDates makes it take the period from
    // startText and endText.
    e.params.byDates = true;
    e.params.startText = "10.03.2024";
    e.params.endText = "20.03.2024";
    e.params.workYear = 2024;
    QStringList captions;
    const RunResult r = e.Process([&](const QString &c, int, int) {
        // A caption is noted whenever it differs from the last one. A pass that returned to an
        // earlier caption would therefore appear twice and break the exact list below.
        if (captions.isEmpty() || captions.last() != c)
            captions << c;
    });
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // Each read and pass under its own caption, the balances of the start month.
    EXPECT_EQ(captions, QStringList({"Салда към 01.03.2024", "Дебитни обороти преди 10.03.2024",
                                     "Кредитни обороти преди 10.03.2024",
                                     "Дебитни обороти от 10.03.2024 до 20.03.2024",
                                     "Кредитни обороти от 10.03.2024 до 20.03.2024",
                                     "Подготовка на оборотната ведомост",
                                     "Изчисляване на оборотната ведомост"}));
    // 411/1, 411/2 and 702 have March balances of zero and no postings in the period: their
    // rows and the summary row 411* are all zero and hidden.
    EXPECT_EQ(Table("MAINOBOR"), QStringList({
                                     "302 Материали 150.10 0.00 20.50 0.00 170.60 0.00",
                                     "401 Доставчици 0.00 150.10 30.30 20.50 0.00 140.30",
                                     "501 Каса в левове 0.00 0.00 0.00 30.30 -30.30 0.00",
                                     "ОБЩО  150.10 150.10 50.80 50.80 140.30 140.30",
                                 }));
    e.params.endText = "31.03.2024";
    e.NeedRequery = true; // as the form sets it on a change of the period
    ASSERT_TRUE(e.Process().ok);
    const QStringList rows = Table("MAINOBOR");
    // The longer period takes in the document of 25 March, so the rows of 411 and 702 are no
    // longer zero: seven account and summary rows and the total.
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[2], "411* Клиенти 0.00 0.00 10.00 4.00 6.00 0.00");
    // NeedRequery is not set here, and the period is refused all the same: the dates are checked
    // on a run that asks for no new read. The range itself runs forward, but it starts outside the
    // working year.
    e.params.startText = "10.03.2023";
    EXPECT_EQ(e.Process().message,
              "Неправилно зададен период!\rПериодът трябва да е в работната година 2024.");
}

// The sheet for two dates takes whole months from the month balances and only the days of a
// partial month from the postings. Its turnovers must be those of the postings accounted in
// the period, whatever the split: documents whose two dates fall in different months are
// counted by the accounting date, amounts of four decimals are summed exactly before they are
// rounded, and turnovers entered by hand in a month without documents (no postings behind
// them) are not counted.
TEST_F(SprOborTest, ConsolidatedSheetTurnoversAreThoseOfThePostingsAccountedInThePeriod)
{
    mirt::db::Database &d = db();
    // Sets a month's turnovers of an account directly, with no document behind them. The same call
    // with zeros takes them back at the end of the test.
    auto hand = [&](int month, const char *smetka, double dt, double kt) {
        mirt::db::StoredProc sp(d, QStringLiteral("SET_OBOR_OBOROT"));
        sp.setParam("WYEAR", 2024);
        sp.setParam("WMES", month);
        sp.setParam("WSMETKA", QString::fromLatin1(smetka));
        sp.setParam("WDT_OBOROT", dt);
        sp.setParam("WKT_OBOROT", kt);
        sp.setParam("UPDNEXTMONTH", 1);
        return sp.ExecProc();
    };
    QList<int> keys;
    {
        mirt::db::WriteGuard g(d.IBTrans());
        QString err;
        // Dated in April and May, accounted in May and June; a credit of 3.3333 twice.
        mirt::test::DocSpec a = Doc("50", {2024, 4, 28}, {P("302", "1", "401", "1", 7.25)});
        // The document is dated in April but belongs to 2 May, so a sheet that went by the
        // document's date would put its 7.25 in the wrong month.
        a.accDate = {2024, 5, 2};
        a.month = 5;
        // Twice 3.3333 is 6.6666, which rounds to 6.67. Rounding each posting first would give
        // 3.33 + 3.33 = 6.66, so the two ways of summing can be told apart.
        mirt::test::DocSpec b = Doc("51", {2024, 5, 31},
                                    {P("401", "2", "501", "", 3.3333),
                                     P("401", "2", "501", "", 3.3333)});
        b.accDate = {2024, 6, 1};
        b.month = 6;
        for (const mirt::test::DocSpec &doc :
             {a, b, Doc("52", {2024, 6, 15}, {P("302", "2", "401", "2", 12.5)})}) {
            keys << mirt::test::postDocument(d, doc, &err);
            ASSERT_GT(keys.last(), 0) << err.toStdString();
        }
        // January and July get turnovers that the month balances know about and the postings do
        // not. The periods below that cover these months show whether such amounts slip into the
        // sheet.
        ASSERT_TRUE(hand(7, "501", 500, 20) && hand(1, "702", 0, 80));
        ASSERT_TRUE(g.commit());
    }
    // Per account, the debit and the credit sums of the postings accounted in the period.
    auto reference = [&](const QDate &from, const QDate &to) {
        // Opens a transaction for the reads unless one is already running; the Commit after the
        // loop ends it in either case.
        if (!d.IBTrans().InTransaction())
            d.IBTrans().StartTransaction();
        std::map<QString, std::pair<Cents, Cents>> out;
        // One pass sums the postings by their debit account, the other by their credit account,
        // and both write into the same map.
        for (const char *col : {"CONT_DTSMET", "CONT_KTSMET"}) {
            QSqlQuery q = d.query();
            EXPECT_TRUE(d.exec(q,
                               QStringLiteral("SELECT %1, SUM(CONT_SUMA) FROM DOC JOIN CONT ON "
                                              "DOC_KEY = CONT_DOCKEY WHERE DOC_ACCDATE BETWEEN ? "
                                              "AND ? GROUP BY 1")
                                   .arg(QString::fromLatin1(col)),
                               {from, to}))
                << d.lastError().toStdString();
            while (q.next()) {
                // The entry is created with zeros on first use, so an account seen in one pass
                // keeps 0 on its other side. The sixth letter of the column name, D or K, picks
                // the side, and the amount is rounded once, after the database has summed it.
                auto &s = out[q.value(0).toString()];
                (col[5] == 'D' ? s.first : s.second) = ToCents(q.value(1).toDouble(), 2);
            }
        }
        d.IBTrans().Commit();
        // Accounts whose sums are both zero are dropped because the rows gathered from the sheet
        // below leave them out too.
        std::erase_if(out, [](const auto &x) { return x.second.first == 0 && x.second.second == 0; });
        return out;
    };
    // The periods mix whole months with partial ones at either end. From 01.02 to 01.06 just one
    // day of June counts, which takes in document 51, accounted on 1 June, and not document 52 of
    // 15 June. From 02.05 to 31.05 document 50 counts although it is dated in April, and document
    // 51 does not although it is dated 31 May.
    const char *const periods[][2] = {
        {"01.01.2024", "31.07.2024"}, {"01.05.2024", "30.06.2024"}, {"01.06.2024", "30.06.2024"},
        {"01.07.2024", "31.07.2024"}, {"15.03.2024", "31.07.2024"}, {"01.02.2024", "01.06.2024"},
        {"02.05.2024", "31.05.2024"}, {"01.01.2024", "31.12.2024"},
    };
    for (const auto &pr : periods) {
        TSprOborDat e(d, mWork);
        e.params.byDates = true;
        e.params.startText = pr[0];
        e.params.endText = pr[1];
        e.params.workYear = 2024;
        const RunResult r = e.Process();
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        std::map<QString, std::pair<Cents, Cents>> shown;
        // Summary rows and the total repeat amounts of the accounts, so they are skipped, as are
        // rows that have a balance but no turnovers.
        for (const OborRow &row : e.Rows())
            if (!row.smetka.contains('*') && row.smetka != QStringLiteral("ОБЩО") &&
                (row.dtOb != 0 || row.ktOb != 0))
                shown[row.smetka] = {row.dtOb, row.ktOb};
        const QString f = QString::fromLatin1(pr[0]), t = QString::fromLatin1(pr[1]);
        const auto expected = reference(QDate::fromString(f, "dd.MM.yyyy"),
                                        QDate::fromString(t, "dd.MM.yyyy"));
        // July has turnovers entered by hand only.
        EXPECT_EQ(expected.empty(), f == QStringLiteral("01.07.2024")) << pr[0];
        EXPECT_EQ(shown, expected) << pr[0] << "-" << pr[1];
        // A chosen account's figures (read through its own index) are those of the sheet of
        // every account.
        auto figures = [](const OborRow &r) {
            return QList<Cents>{r.dtNac, r.ktNac, r.dtOb, r.ktOb, r.dtKr, r.ktKr};
        };
        // One exact account and one prefix, since the two conditions select their rows
        // differently.
        for (const auto &[smetka, prefix] :
             {std::pair<QString, bool>{"401", false}, {"30", true}}) {
            TSprOborDat a(d, mWork);
            // The period and the year are copied from the full sheet and just the account choice
            // differs, so any difference in the figures comes from that choice. The engine is new
            // and has no earlier read to discard.
            a.params = e.params;
            a.params.smetka = smetka;
            a.params.maskChk = prefix;
            ASSERT_TRUE(a.Process().ok);
            std::map<QString, QList<Cents>> got, want;
            for (const OborRow &row : a.Rows())
                if (!row.smetka.contains('*') && row.smetka != QStringLiteral("ОБЩО"))
                    got[row.smetka] = figures(row);
            // The expected figures are the matching rows of the full sheet, with balances as well
            // as turnovers.
            for (const OborRow &row : e.Rows())
                if (prefix ? row.smetka.startsWith(smetka) : row.smetka == smetka)
                    want[row.smetka] = figures(row);
            EXPECT_FALSE(want.empty()) << smetka.toStdString();
            EXPECT_EQ(got, want) << pr[0] << " " << smetka.toStdString();
        }
    }
    mirt::db::WriteGuard g(d.IBTrans());
    QString err;
    // The documents and the hand-entered turnovers are taken back in one transaction, because the
    // other tests expect the ledger as the set-up left it.
    for (int k : keys)
        ASSERT_TRUE(mirt::test::deleteDocument(d, k, true, true, &err)) << err.toStdString();
    ASSERT_TRUE(hand(7, "501", 0, 0) && hand(1, "702", 0, 0));
    ASSERT_TRUE(g.commit());
}

TEST_F(SprOborTest, ByDocumentsMergesTheLinesOfEachDocument)
{
    // 19.03: 401/1 credited 10.00 against 302 and debited 4.00 against 501, in one document;
    // a second document on 401 on the same date.
    mirt::db::Database &d = db();
    QList<int> keys;
    {
        mirt::db::WriteGuard g(d.IBTrans());
        QString err;
        for (const mirt::test::DocSpec &doc :
             {Doc("40", {2024, 3, 19}, {P("302", "1", "401", "1", 10), P("401", "1", "501", "", 4)}),
              Doc("41", {2024, 3, 19}, {P("302", "1", "401", "2", 1)})}) {
            keys << mirt::test::postDocument(d, doc, &err);
            ASSERT_GT(keys.last(), 0) << err.toStdString();
        }
        ASSERT_TRUE(g.commit());
    }
    TSprObDateDat e(db(), mWork);
    e.params.startText = "19.03.2024";
    e.params.endText = "19.03.2024";
    e.params.workYear = 2024;
    // Reads the document lines of 401 as number, two correspondents, debit and credit. When the
    // correspondents are not wanted their fields are empty, which leaves the three spaces in the
    // expected text.
    auto lines = [&] {
        QSqlQuery q(mWork);
        EXPECT_TRUE(q.prepare(ObDocsSql({})));
        q.bindValue(0, "401");
        EXPECT_TRUE(q.exec());
        QStringList out;
        while (q.next())
            out << QStringList{q.value(4).toString().trimmed(), q.value(8).toString(),
                               q.value(9).toString(),
                               QString::number(q.value(10).toDouble(), 'f', 2),
                               QString::number(q.value(11).toDouble(), 'f', 2)}
                       .join(' ');
        return out;
    };
    // Without correspondents, document 40 gives one line with 4.00 in debit and 10.00 in credit;
    // with them it gives a line for each pair. The third case returns to the first layout, so
    // lines left over from the second would show.
    const struct
    {
        bool flds;
        QStringList lines;
    } cases[] = {
        {false, {"40   4.00 10.00", "41   0.00 1.00"}},
        {true, {"40 302 401 0.00 10.00", "40 401 501 4.00 0.00", "41 302 401 0.00 1.00"}},
        {false, {"40   4.00 10.00", "41   0.00 1.00"}},
    };
    for (const auto &c : cases) {
        // The correspondents' choice alone rewrites the lines without a new read of the sums.
        e.params.smetFldsIn = c.flds;
        const int reads = e.Reads();
        const RunResult r = e.Process();
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        // The first run raises the count from 0 to 1 and the next two leave it there, which qMax
        // expresses for all three cases.
        EXPECT_EQ(e.Reads(), qMax(reads, 1));
        EXPECT_EQ(lines(), c.lines) << c.flds;
    }
    mirt::db::WriteGuard g(d.IBTrans());
    QString err;
    for (int k : keys)
        ASSERT_TRUE(mirt::test::deleteDocument(d, k, true, true, &err)) << err.toStdString();
    ASSERT_TRUE(g.commit());
}

// The lines written as the postings are read against the same lines summed by the database
// over the whole ledger: one line per account and document (and correspondent pair).
TEST_F(SprOborTest, ByDocumentsLinesAreThoseTheDatabaseSums)
{
    // Account, document key, correspondents, debit and credit sums.
    auto line = [](const QSqlQuery &q) {
        return QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                           q.value(3).toString(), QString::number(q.value(4).toDouble(), 'f', 2),
                           QString::number(q.value(5).toDouble(), 'f', 2)}
            .join(' ');
    };
    auto reference = [&, line](const QString &smetka, bool prefix, bool flds) {
        mirt::db::Database &d = db();
        if (!d.IBTrans().InTransaction())
            d.IBTrans().StartTransaction();
        QSqlQuery q = d.query();
        // Empty texts stand in for the two correspondents when they are not asked for. The columns
        // keep their places, and grouping by them then joins all lines of an account in a
        // document.
        const QString pair = flds ? QStringLiteral("CONT_DTSMET AS F1, CONT_KTSMET AS F2")
                                  : QStringLiteral("CAST('' AS VARCHAR(10)) AS F1, "
                                                   "CAST('' AS VARCHAR(10)) AS F2");
        // The template is filled once for the debit account and once for the credit account, with
        // the amount on that side and 0 on the other.
        const QString side = QStringLiteral(
            "SELECT %1 AS S, DOC_KEY, %2, %3 AS DT, %4 AS KT FROM DOC JOIN CONT ON DOC_KEY = "
            "CONT_DOCKEY WHERE DOC_ACCDATE BETWEEN '2024-02-01' AND '2024-04-30'");
        // UNION ALL is needed because equal postings of one document give equal rows, and a plain
        // UNION would keep one of them and lose the other's amount.
        EXPECT_TRUE(d.exec(q, QStringLiteral("SELECT S, DOC_KEY, F1, F2, SUM(DT), SUM(KT) FROM (") +
                                  side.arg("CONT_DTSMET", pair, "CONT_SUMA", "0") +
                                  QStringLiteral(" UNION ALL ") +
                                  side.arg("CONT_KTSMET", pair, "0", "CONT_SUMA") +
                                  QStringLiteral(") GROUP BY 1, 2, 3, 4")))
            << d.lastError().toStdString();
        QStringList out;
        while (q.next()) {
            const QString s = q.value(0).toString();
            // The same choice as the engine's: with no account given, class 9 is left out;
            // otherwise the code must begin with the text or equal it.
            if (smetka.isEmpty() ? s.startsWith('9') : prefix ? !s.startsWith(smetka) : s != smetka)
                continue;
            out << line(q);
        }
        // Neither query fixes the order of its rows, so both lists are sorted as text before they
        // are compared.
        out.sort();
        return out;
    };
    // Off-balance accounts: the sheet of every account leaves class 9 out by each posting's
    // account as it reads; a posting between class 9 and 401 counts for 401 alone.
    mirt::db::Database &d = db();
    QList<int> keys;
    {
        mirt::db::WriteGuard g(d.IBTrans());
        mirt::db::StoredProc sp(d, QStringLiteral("UPDATE_SMETDEF"));
        for (const char *code : {"901", "902"}) {
            sp.clear();
            sp.setParam("SMETKA", QString::fromLatin1(code));
            sp.setParam("NAME", QStringLiteral("Задбалансова"));
            for (const char *f : {"STATUS", "GODEND", "SUBSMETS", "ANALS", "QUANT"})
                sp.setParam(f, 0);
            for (int i = 1; i <= 6; ++i)
                sp.setParam(QStringLiteral("ANAL%1").arg(i), 0);
            ASSERT_TRUE(sp.ExecProc()) << sp.lastError().toStdString();
        }
        QString err;
        // Here 401 is credited with 5.00 against 901, while the other posting stays within class
        // 9. The sheet of every account must therefore show one line of this document, that of
        // 401.
        keys << mirt::test::postDocument(
            d, Doc("90", {2024, 3, 22}, {P("901", "", "902", "", 3), P("901", "", "401", "2", 5)}),
            &err);
        ASSERT_GT(keys.last(), 0) << err.toStdString();
        ASSERT_TRUE(g.commit());
    }
    const struct
    {
        const char *smetka;
        bool prefix, flds;
    } cases[] = {{"", false, false}, {"", false, true}, {"401", false, true}, {"30", true, false}};
    for (const auto &c : cases) {
        TSprObDateDat e(db(), mWork);
        e.params.startText = "01.02.2024";
        e.params.endText = "30.04.2024";
        e.params.workYear = 2024;
        e.params.smetka = QString::fromLatin1(c.smetka);
        e.params.maskChk = c.prefix;
        e.params.smetFldsIn = c.flds;
        const RunResult r = e.Process();
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        QSqlQuery q(mWork);
        ASSERT_TRUE(q.exec("SELECT Smetka, DocKey, DtSmet, KtSmet, DtSuma, KtSuma FROM SPROBDOC"));
        QStringList lines;
        while (q.next())
            lines << line(q);
        lines.sort();
        const QStringList expected = reference(QString::fromLatin1(c.smetka), c.prefix, c.flds);
        // A minimum of two lines keeps the comparison from passing on two empty lists.
        EXPECT_GE(expected.size(), 2) << c.smetka;
        EXPECT_EQ(lines, expected) << c.smetka << " " << c.flds;
        EXPECT_TRUE(lines.filter(QRegularExpression("^9")).isEmpty()) << c.smetka;
        if (c.smetka[0] == 0) {
            // The key of the new document must appear once under 401, with or without the
            // correspondents, as it has a single posting on that account.
            EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^401 %1 ").arg(keys.first())))
                          .size(),
                      1)
                << c.flds;
        }
    }
    mirt::db::WriteGuard g(d.IBTrans());
    QString err;
    for (int k : keys)
        ASSERT_TRUE(mirt::test::deleteDocument(d, k, true, true, &err)) << err.toStdString();
    // The two accounts exist for this test alone, and their removal is committed together with
    // that of the document.
    QSqlQuery del = d.query();
    ASSERT_TRUE(d.exec(del, QStringLiteral("DELETE FROM SMETDEF WHERE SDEF_SMETKA IN ('901', '902')")))
        << d.lastError().toStdString();
    ASSERT_TRUE(g.commit());
}

} // namespace
