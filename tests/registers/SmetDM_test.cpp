#include "SmetDM.h"

#include "FbFixture.h"
#include "RegTestSupport.h"
#include "StoredProc.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace mirt::reg;
using mirt::test::FbDatabase;

namespace {

bool WriteSmet(mirt::db::Database &db, const QString &code, std::initializer_list<int> levels,
               int quant = 0)
{
    mirt::db::WriteGuard g(db.IBTrans());
    mirt::db::StoredProc sp(db, "UPDATE_SMETDEF");
    sp.setParam("SMETKA", code);
    sp.setParam("NAME", QStringLiteral("Сметка ") + code);
    sp.setParam("STATUS", 0);
    sp.setParam("GODEND", 0);
    sp.setParam("SUBSMETS", 0);
    sp.setParam("ANALS", int(levels.size()));
    int i = 1;
    for (int l : levels)
        sp.setParam(QStringLiteral("ANAL%1").arg(i++), l);
    for (; i <= 6; ++i)
        sp.setParam(QStringLiteral("ANAL%1").arg(i), 0);
    sp.setParam("QUANT", quant);
    return sp.ExecProc() && g.commit();
}

// Debit `smet` with the codes, credit 702, one posting per document.
bool Post(mirt::db::Database &db, const QString &smet, const QStringList &codes, double suma,
          int month, const QString &numb)
{
    mirt::test::DocSpec d;
    d.month = month;
    d.date = QDate(2024, month, 10);
    d.numb = numb;
    d.postings = {{{smet, codes, {}}, {"702", {}, {}}, suma}};
    QString err;
    mirt::db::WriteGuard g(db.IBTrans());
    bool ok = mirt::test::postDocument(db, d, &err) > 0 && g.commit();
    EXPECT_TRUE(ok) << err.toStdString();
    return ok;
}

// LINK rows of an account: "codes|key" and the ANAL totals per analytic account.
struct LinkRow
{
    qint64 key;
    QString codes;
    double saldo, dt, kt;
};

QList<LinkRow> Links(mirt::db::Database &db, const QString &smet)
{
    QList<LinkRow> out;
    if (!db.IBTrans().InTransaction())
        db.IBTrans().StartTransaction();
    QSqlQuery q = db.query();
    db.exec(q, "SELECT L.ANAL_KEY, TRIM(L.ANAL1) || '|' || TRIM(L.ANAL2) || '|' || TRIM(L.ANAL3), "
               "COALESCE(SUM(A.ANAL_SALDO), 0), COALESCE(SUM(A.ANAL_DTOBOROT), 0), "
               "COALESCE(SUM(A.ANAL_KTOBOROT), 0) FROM LINK L LEFT JOIN ANAL A ON "
               "A.ANAL_KEY = L.ANAL_KEY WHERE L.SMETKA = ? GROUP BY 1, 2 ORDER BY 2",
            {smet});
    while (q.next())
        out << LinkRow{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toDouble(),
                       q.value(3).toDouble(), q.value(4).toDouble()};
    return out;
}

QStringList CodesOf(const QList<LinkRow> &rows)
{
    QStringList c;
    for (const LinkRow &r : rows)
        c << r.codes;
    return c;
}

double DtOf(const QList<LinkRow> &rows, const QString &codes)
{
    for (const LinkRow &r : rows)
        if (r.codes == codes)
            return r.dt;
    return -1;
}

QStringList PostingCodes(mirt::db::Database &db, const QString &smet)
{
    QStringList out;
    QSqlQuery q = db.query();
    db.exec(q, "SELECT TRIM(CONT_DTANAL1) || '|' || TRIM(CONT_DTANAL2) || '|' || "
               "TRIM(CONT_DTANAL3) || '=' || CAST(CONT_SUMA AS INTEGER) FROM CONT L JOIN LINK K "
               "ON K.ANAL_KEY = L.CONT_DTKEY WHERE CONT_DTSMET = ? ORDER BY 1",
            {smet});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

class SmetDMTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fb.ok()) << fb.error().toStdString();
        QString err;
        ASSERT_TRUE(fb.loadSmallChart(&err)) << err.toStdString();
        ASSERT_TRUE(WriteSmet(db(), "611", {8, 17}));
        // Contractor / cost centre: (1,A) 10 in March, (1,A) 5 in April, (2,A) 20, (1,B) 40.
        ASSERT_TRUE(Post(db(), "611", {"1", "A"}, 10, 3, "1"));
        ASSERT_TRUE(Post(db(), "611", {"1", "A"}, 5, 4, "2"));
        ASSERT_TRUE(Post(db(), "611", {"2", "A"}, 20, 3, "3"));
        ASSERT_TRUE(Post(db(), "611", {"1", "B"}, 40, 3, "4"));
    }
    mirt::db::Database &db() { return fb.db(); }
    Levels L(std::initializer_list<int> l)
    {
        Levels a{};
        int i = 0;
        for (int v : l)
            a[i++] = v;
        return a;
    }

    FbDatabase fb;
    regtest::Recorder rec;
};

} // namespace

TEST_F(SmetDMTest, AddingALevelGivesEveryAnalyticAccountTheCode0)
{
    TSmetDM dm(db(), 2, 2024, true);
    ASSERT_TRUE(dm.Restructure("611", 3, L({8, 17, 3}), 0)) << rec.messages.join("\n").toStdString();
    const auto links = Links(db(), "611");
    EXPECT_EQ(CodesOf(links), QStringList({"1|A|0", "1|B|0", "2|A|0"}));
    EXPECT_EQ(DtOf(links, "1|A|0"), 15);
    EXPECT_EQ(DtOf(links, "2|A|0"), 20);
    EXPECT_EQ(PostingCodes(db(), "611"),
              QStringList({"1|A|0=10", "1|A|0=5", "1|B|0=40", "2|A|0=20"}));
    EXPECT_EQ(rec.progressCaptions, QStringList{QStringLiteral("ПРЕСТРУКТУРИРАНЕ НА СМЕТКА 611...")});
    EXPECT_EQ(rec.progressMax, 3);
    EXPECT_EQ(rec.progressSteps, 3);
    EXPECT_FALSE(rec.progressOpen);
    EXPECT_EQ(dm.Lines().size(), 3);
    EXPECT_EQ(dm.Lines().first().size(), 140);
    EXPECT_TRUE(fb.problems(2024).isEmpty()) << fb.problems(2024).join("\n").toStdString();
}

TEST_F(SmetDMTest, RemovingALevelMergesAnalyticAccountsAndSumsTheirBalances)
{
    TSmetDM dm(db(), 2, 2024, true);
    ASSERT_TRUE(dm.Restructure("611", 1, L({8}), 0));
    const auto links = Links(db(), "611");
    EXPECT_EQ(CodesOf(links), QStringList({"1||", "2||"}));
    EXPECT_EQ(DtOf(links, "1||"), 55); // (1,A) 15 + (1,B) 40
    EXPECT_EQ(DtOf(links, "2||"), 20);
    EXPECT_EQ(PostingCodes(db(), "611"), QStringList({"1||=10", "1||=40", "1||=5", "2||=20"}));
    // Month rows of the merged account are summed, not duplicated.
    QSqlQuery q = db().query();
    db().exec(q, "SELECT COUNT(*) FROM ANAL A JOIN LINK L ON L.ANAL_KEY = A.ANAL_KEY "
                 "WHERE L.SMETKA = '611' AND L.ANAL1 = '1' AND A.ANAL_MESEC = 3");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_TRUE(fb.problems(2024).isEmpty()) << fb.problems(2024).join("\n").toStdString();
}

TEST_F(SmetDMTest, UnchangedAnalyticAccountKeepsItsKeyAndOthersMergeIntoIt)
{
    ASSERT_TRUE(Post(db(), "611", {"1", "0"}, 7, 3, "5"));
    const qint64 keep = [&] {
        for (const LinkRow &r : Links(db(), "611"))
            if (r.codes == "1|0|")
                return r.key;
        return qint64(0);
    }();
    ASSERT_GT(keep, 0);
    TSmetDM dm(db(), 2, 2024, true);
    // Level 2 changes nomenclature: every code there becomes "0".
    ASSERT_TRUE(dm.Restructure("611", 2, L({8, 18}), 0));
    const auto links = Links(db(), "611");
    EXPECT_EQ(CodesOf(links), QStringList({"1|0|", "2|0|"}));
    EXPECT_EQ(links[0].key, keep);
    EXPECT_EQ(links[0].dt, 62);
    EXPECT_TRUE(fb.problems(2024).isEmpty());
}

TEST_F(SmetDMTest, SwappedLevelsMoveEachAccountToItsOwnNewRow)
{
    // (A,1) will become (1,A), which (1,A) holds until it moves itself.
    ASSERT_TRUE(Post(db(), "611", {"A", "1"}, 100, 3, "6"));
    TSmetDM dm(db(), 2, 2024, true);
    ASSERT_TRUE(dm.Restructure("611", 2, L({17, 8}), 0));
    const auto links = Links(db(), "611");
    EXPECT_EQ(CodesOf(links), QStringList({"1|A|", "A|1|", "A|2|", "B|1|"}));
    EXPECT_EQ(DtOf(links, "A|1|"), 15);
    EXPECT_EQ(DtOf(links, "1|A|"), 100);
    EXPECT_EQ(DtOf(links, "B|1|"), 40);
    EXPECT_TRUE(fb.problems(2024).isEmpty());
}

TEST_F(SmetDMTest, FailurePartWayLeavesTheDatabaseAsItWas)
{
    const QStringList tables = {"LINK", "ANAL", "CONT", "OBOR", "SMETDEF"};
    // A trigger that refuses to remove the balance rows of the second analytic account.
    const qint64 second = Links(db(), "611")[1].key;
    {
        mirt::db::WriteGuard g(db().IBTrans());
        QSqlQuery q = db().query();
        ASSERT_TRUE(db().exec(q, QStringLiteral(
            "CREATE TRIGGER TEST_ANAL_BD FOR ANAL ACTIVE BEFORE DELETE AS BEGIN "
            "IF (OLD.ANAL_KEY = %1) THEN EXCEPTION MIRT_ERROR 'проба'; END").arg(second)))
            << db().lastError().toStdString();
        ASSERT_TRUE(g.commit());
    }
    db().IBTrans().StartTransaction();
    QList<QStringList> before;
    for (const QString &t : tables)
        before << mirt::test::tableRows(db(), t);
    db().IBTrans().Commit();

    TSmetDM dm(db(), 2, 2024, true);
    EXPECT_FALSE(dm.Restructure("611", 3, L({8, 17, 3}), 0));
    ASSERT_FALSE(rec.messages.isEmpty());
    EXPECT_TRUE(rec.messages.last().startsWith(QStringLiteral("Грешка ")));
    EXPECT_TRUE(rec.messages.last().contains(QStringLiteral("Стар ключ: ") + QString::number(second)));
    EXPECT_TRUE(rec.messages.last().endsWith(QStringLiteral("Преструктурирането на сметката се прекратява.")));
    EXPECT_FALSE(rec.progressOpen);

    if (!db().IBTrans().InTransaction())
        db().IBTrans().StartTransaction();
    for (int i = 0; i < tables.size(); ++i)
        EXPECT_EQ(mirt::test::tableRows(db(), tables[i]), before[i]) << tables[i].toStdString();
}

TEST_F(SmetDMTest, RestructuringNeedsTheChartRight)
{
    TSmetDM dm(db(), 2, 2024, false);
    const auto before = Links(db(), "611");
    EXPECT_FALSE(dm.Restructure("611", 1, L({8}), 0));
    EXPECT_EQ(rec.messages, QStringList{NoRightText()});
    EXPECT_EQ(CodesOf(Links(db(), "611")), CodesOf(before));
}

TEST_F(SmetDMTest, SmetStruOkAsksTwiceAndRefusesNaturalUnitChanges)
{
    TSmetDM dm(db(), 2, 2024, true);
    // Natural units on an account with data.
    EXPECT_FALSE(dm.SmetStruOk("611", 2, L({8, 17}), 2));
    EXPECT_EQ(rec.messages.last(), RefusalText(StruDecision::RefuseQuantOn, "611"));
    EXPECT_EQ(rec.captions.last(), QStringLiteral(" ВНИМАНИЕ "));
    // Same structure: accepted without a question.
    EXPECT_TRUE(dm.SmetStruOk("611", 2, L({8, 17}), 0));
    EXPECT_TRUE(rec.questions.isEmpty());
    // A change: No to the first question changes nothing.
    rec.answers = {false};
    EXPECT_FALSE(dm.SmetStruOk("611", 1, L({8}), 0));
    EXPECT_EQ(rec.questions, QStringList{RestructureWarning()});
    EXPECT_EQ(Links(db(), "611").size(), 3);
    // Yes, then No.
    rec.answers = {true, false};
    EXPECT_FALSE(dm.SmetStruOk("611", 1, L({8}), 0));
    EXPECT_EQ(rec.questions.last(), RestructureConfirm());
    EXPECT_EQ(Links(db(), "611").size(), 3);
    // Yes twice restructures.
    rec.answers = {true, true};
    EXPECT_TRUE(dm.SmetStruOk("611", 1, L({8}), 0));
    EXPECT_EQ(Links(db(), "611").size(), 2);
    // A new sub-account of an account with data is refused; of one without, accepted.
    EXPECT_FALSE(dm.SmetStruOk("611/1", 0, L({}), 0));
    EXPECT_EQ(rec.messages.last(), RefusalText(StruDecision::RefuseMainHasData, "611/1"));
    EXPECT_TRUE(dm.SmetStruOk("4531/1", 0, L({}), 0));
    EXPECT_TRUE(dm.SmetStruOk("999", 3, L({8, 9, 3}), 2));
}

TEST_F(SmetDMTest, AnAnalyticAccountWithoutTurnoverCountsAsData)
{
    ASSERT_TRUE(WriteSmet(db(), "612", {8}));
    TSmetDM dm(db(), 2, 2024, true);
    EXPECT_FALSE(dm.DataPerSmet("612"));
    {
        mirt::db::WriteGuard g(db().IBTrans());
        mirt::db::StoredProc nl(db(), "NEWLINK");
        nl.setParam("WSMETKA", "612");
        nl.setParam("WANAL1", "1");
        for (int i = 2; i <= 6; ++i)
            nl.setParam(QStringLiteral("WANAL%1").arg(i), "");
        nl.setParam("WQUANTSET", 0);
        nl.setParam("WOBEKTANAL", 1);
        nl.setParam("WOBEKTNOM", 8);
        nl.setParam("OLDLINKKEY", 0);
        ASSERT_TRUE(nl.ExecProc()) << nl.lastError().toStdString();
        ASSERT_TRUE(g.commit());
    }
    EXPECT_TRUE(dm.DataPerSmet("612"));
    EXPECT_TRUE(dm.DataPerSmet("611"));
    EXPECT_FALSE(dm.DataPerSmet("4532"));
}
