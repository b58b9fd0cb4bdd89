// The database analysis and the repairs of the monthly balances on a real embedded database
// with a seeded work database: what each analysis lists, that every repair brings the damaged
// figures back to the postings, and that a failing repair leaves the database as it was.
#include "Analyze.h"

#include "SmallChartSuite.h"
#include "StoredProc.h"
#include "WorkDb.h"
#include "app/ShellFixture.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using mirt::db::StoredProc;
using mirt::db::WriteGuard;
using mirt::service::TAnalyzeDat;

namespace {

class AnalyzeTest : public mirt::test::SmallChartSuite<AnalyzeTest>
{
protected:
    void SetUp() override
    {
        SmallChartSuite::SetUp();
        ASSERT_TRUE(workDir.isValid());
        QString err;
        ASSERT_TRUE(mirt::seed::SeedWorkDatabase(workDir.path(), &err)) << err.toStdString();
        work =
            mirt::local::Open(workDir.filePath(mirt::local::kWorkFile), "analyze_work", true, &err);
        ASSERT_TRUE(work.isValid()) << err.toStdString();
        old = mirt::shell::SetUi(&ui);
    }
    void TearDown() override
    {
        mirt::shell::SetUi(old);
        work = QSqlDatabase();
        mirt::local::Close("analyze_work");
    }

    TAnalyzeDat dat(int year, int month)
    {
        TAnalyzeDat d(db(), work);
        d.WorkYear = year;
        d.AnalMonth = month;
        return d;
    }
    static void sql(const QString &text, const QVariantList &args = {})
    {
        WriteGuard g(db().IBTrans());
        QSqlQuery q = db().query();
        ASSERT_TRUE(db().exec(q, text, args)) << db().lastError().toStdString();
        ASSERT_TRUE(g.commit());
    }
    static double value(const QString &text, const QVariantList &args = {})
    {
        if (!db().IBTrans().InTransaction())
            db().IBTrans().StartTransaction();
        QSqlQuery q = db().query();
        double v = -999999;
        if (db().exec(q, text, args) && q.next())
            v = q.value(0).toDouble();
        return v;
    }
    static int post(int year, int month, const QString &numb)
    {
        mirt::test::DocSpec d = mirt::test::sampleDocument();
        d.year = year;
        d.month = month;
        d.date = QDate(year, month, 5);
        d.numb = numb;
        WriteGuard g(db().IBTrans());
        QString err;
        const int key = mirt::test::postDocument(db(), d, &err);
        EXPECT_GT(key, 0) << err.toStdString();
        EXPECT_TRUE(g.commit());
        return key;
    }
    static int link(const QString &smet, const QString &a1, int quant)
    {
        WriteGuard g(db().IBTrans());
        StoredProc sp(db(), "NEWLINK");
        sp.setParam("WSMETKA", smet);
        sp.setParam("WANAL1", a1);
        sp.setParam("WQUANTSET", quant);
        EXPECT_TRUE(sp.ExecProc()) << sp.lastError().toStdString();
        EXPECT_TRUE(g.commit());
        return sp.param("LINK_KEY").toInt();
    }
    QStringList workRows(const QString &sqlText)
    {
        QStringList out;
        QSqlQuery q(work);
        EXPECT_TRUE(q.exec(sqlText)) << q.lastError().text().toStdString();
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            out << cells.join('|');
        }
        return out;
    }

    QTemporaryDir workDir;
    QSqlDatabase work;
    mirt::test::RecordingUi ui;
    mirt::shell::ShellUi *old = nullptr;
};

TEST_F(AnalyzeTest, DocumentAnalysisListsPostingsWhoseLinesDisagree)
{
    const int year = 2050;
    post(year, 3, "1");
    const int below = post(year, 3, "2");
    const int discount = post(year, 3, "3");
    const int wrong = post(year, 3, "4");
    const int cash = post(year, 3, "5");
    auto stockOf = [](int doc) { return QVariantList{doc}; };
    // Below the value decimals: no difference.
    sql("UPDATE MDOC SET MDOC_DOCST = 100.004 WHERE MDOC_DOCKEY = ?", stockOf(below));
    // The gross value equals the amount: not returned, whatever the discount.
    sql("UPDATE MDOC SET MDOC_OTSSUMA = 5 WHERE MDOC_DOCKEY = ?", stockOf(discount));
    sql("UPDATE MDOC SET MDOC_DOCST = 90 WHERE MDOC_DOCKEY = ?", stockOf(wrong));
    sql("UPDATE VDOC SET VDOC_DOCST = 195 WHERE VDOC_DOCKEY = ?", stockOf(cash));

    TAnalyzeDat d = dat(year, 3);
    QString err;
    EXPECT_EQ(d.ProcessAnalDoc(&err), 2) << err.toStdString();
    EXPECT_EQ(workRows("SELECT DocNumb, DocText, DtSmetka, KtSmetka, ContSuma, QuantSuma "
                       "FROM AnalDoc ORDER BY DocNumb"),
              (QStringList{"4|Доставка|302|401|100|90", "5|Доставка|503|501|195.58|195"}));
    // Another month is correct; the table is emptied on every run.
    TAnalyzeDat other = dat(year, 4);
    EXPECT_EQ(other.ProcessAnalDoc(&err), 0);
    EXPECT_TRUE(workRows("SELECT * FROM AnalDoc").isEmpty());
}

TEST_F(AnalyzeTest, PostingOfAMissingDocumentIsListedAsUnknown)
{
    const int year = 2051;
    const int key = post(year, 2, "1");
    // A database damaged before the keys were enforced.
    sql("ALTER TABLE MDOC DROP CONSTRAINT FK_MDOC_DOC");
    sql("ALTER TABLE VDOC DROP CONSTRAINT FK_VDOC_DOC");
    sql("ALTER TABLE CONT DROP CONSTRAINT FK_CONT_DOC");
    sql("UPDATE MDOC SET MDOC_DOCST = 80 WHERE MDOC_DOCKEY = ?", {key});
    sql("DELETE FROM DOC WHERE DOC_KEY = ?", {key});
    TAnalyzeDat d = dat(year, 2);
    QString err;
    ASSERT_EQ(d.ProcessAnalDoc(&err), 1) << err.toStdString();
    EXPECT_EQ(workRows("SELECT DocType, DocNumb, DocDate IS NULL, DocArc, DocArcN, DocText "
                       "FROM AnalDoc"),
              QStringList{"Непознат|Непознат|1|Непознат|Непознат|ЛИПСВА В МИРТ-УЗА !!!"});
}

TEST_F(AnalyzeTest, DatabaseAnalysisListsTheAccountsThatDisagree)
{
    const int year = 2052;
    post(year, 5, "1");
    TAnalyzeDat d = dat(year, 5);
    QString err;
    ASSERT_EQ(d.ProcessAnalDB(&err), 0) << err.toStdString();
    EXPECT_TRUE(workRows("SELECT * FROM AnalDB").isEmpty());
    EXPECT_EQ(workRows("SELECT Smetka, SDEFQUANT FROM AnalSmet ORDER BY Smetka"),
              (QStringList{"302|2", "401|0", "501|0", "503|1"}));

    // A credit opening shown as its absolute value; the turnovers of a differing balance are
    // written though they were not tested.
    sql("UPDATE OBOR SET OBOR_SALDO = -150 WHERE OBOR_SMETKA = '401' AND OBOR_YEAR = ? AND "
        "OBOR_MESEC = 5",
        {year});
    // A stock account whose stock turnover differs gets the fourth row.
    sql("UPDATE MNAL SET MNAL_PRIHS = 99 WHERE MNAL_YEAR = ? AND MNAL_MESEC = 5", {year});
    // Postings without OBOR and ANAL rows.
    sql("DELETE FROM OBOR WHERE OBOR_SMETKA = '501' AND OBOR_YEAR = ?", {year});
    sql("DELETE FROM ANAL WHERE ANAL_YEAR = ? AND ANAL_KEY IN (SELECT ANAL_KEY FROM LINK "
        "WHERE SMETKA = '501')",
        {year});
    // An account with sub-accounts is never listed.
    sql("UPDATE SMETDEF SET SDEF_SUBSMETS = 1 WHERE SDEF_SMETKA = '702'");
    sql("INSERT INTO OBOR (OBOR_SMETKA, OBOR_YEAR, OBOR_MESEC, OBOR_DTOBOROT) "
        "VALUES ('702', ?, 5, 12)",
        {year});
    ASSERT_EQ(d.ProcessAnalDB(&err), 3) << err.toStdString();
    sql("UPDATE SMETDEF SET SDEF_SUBSMETS = 0 WHERE SDEF_SMETKA = '702'");
    EXPECT_EQ(workRows("SELECT Smetka, SmetName, Opis, NacSaldo, DtObor, KtObor FROM AnalDB "
                       "ORDER BY WKey"),
              (QStringList{"302|Материали|Оборотна|0|100|0", "||Аналитична|0|100|0",
                           "||Документи|0|100|0", "||Натури|0|99|0",
                           "401|Доставчици|Оборотна|150|0|100", "||Аналитична|0|0|100",
                           "||Документи|0|0|100", "501|Каса в левове|Оборотна|0|0|0",
                           "||Аналитична|0|0|0", "||Документи|0|0|195.58"}));
}

TEST_F(AnalyzeTest, CorrectionsBringTheDamagedMonthBackToThePostings)
{
    const int year = 2053;
    QString err;
    TAnalyzeDat empty = dat(year, 8);
    bool has = true;
    ASSERT_TRUE(empty.HasMonthDocs(&has, &err));
    EXPECT_FALSE(has);

    const int key = post(year, 8, "1");
    post(year, 9, "2");
    TAnalyzeDat d = dat(year, 8);
    ASSERT_TRUE(d.HasMonthDocs(&has, &err));
    EXPECT_TRUE(has);

    // Debit turnovers of a stock account and of an account without quantities, and an
    // opening that differs while the turnovers agree.
    sql("UPDATE OBOR SET OBOR_DTOBOROT = 1 WHERE OBOR_SMETKA = '302' AND OBOR_YEAR = ? AND "
        "OBOR_MESEC = 8",
        {year});
    sql("UPDATE MNAL SET MNAL_PRIHQ = 3, MNAL_PRIHS = 3 WHERE MNAL_YEAR = ? AND MNAL_MESEC = 8",
        {year});
    sql("UPDATE ANAL SET ANAL_KTOBOROT = 7 WHERE ANAL_YEAR = ? AND ANAL_MESEC = 8 AND ANAL_KEY IN "
        "(SELECT ANAL_KEY FROM LINK WHERE SMETKA = '401')",
        {year});
    sql("UPDATE OBOR SET OBOR_SALDO = 11 WHERE OBOR_SMETKA = '501' AND OBOR_YEAR = ? AND "
        "OBOR_MESEC = 8",
        {year});
    ASSERT_EQ(d.ProcessAnalDB(&err), 3) << err.toStdString();
    ASSERT_TRUE(d.RebuildDB(&err)) << err.toStdString();
    EXPECT_EQ(d.ProcessAnalDB(&err), 1) << "only the differing opening is left";
    EXPECT_DOUBLE_EQ(value("SELECT OBOR_SALDO FROM OBOR WHERE OBOR_SMETKA = '501' AND "
                           "OBOR_YEAR = ? AND OBOR_MESEC = 8",
                           {year}),
                     11);
    // (the rebuild carried it into the later months, as a repair of the month does)
    sql("UPDATE OBOR SET OBOR_SALDO = OBOR_SALDO - 11 WHERE OBOR_SMETKA = '501' AND "
        "OBOR_YEAR = ? AND OBOR_MESEC >= 8",
        {year});
    MIRT_EXPECT_CONSISTENT(fb->problems(year));

    // Document page: lines moved to another analytic account and a wrong document total.
    const int other = link("302", "2", 2);
    sql("UPDATE MDOC SET MDOC_ANALKEY = ? WHERE MDOC_DOCKEY = ?", {other, key});
    sql("UPDATE DOC SET DOC_SUMA = 1 WHERE DOC_KEY = ?", {key});
    ASSERT_TRUE(d.RecoverDocuments(&err)) << err.toStdString();
    ASSERT_TRUE(d.RecoverDocSuma(&err)) << err.toStdString();
    MIRT_EXPECT_CONSISTENT(fb->problems(year));

    // The account correction works on the month of the last database analysis only.
    TAnalyzeDat fresh = dat(year, 8);
    EXPECT_FALSE(fresh.RebuildDB(&err));
}

TEST_F(AnalyzeTest, FullRepairOfDecember)
{
    const int year = 2054;
    post(year, 12, "1");
    sql("UPDATE OBOR SET OBOR_KTOBOROT = 0 WHERE OBOR_YEAR = ? AND OBOR_MESEC = 12", {year});
    sql("DELETE FROM VNAL WHERE VNAL_YEAR = ?", {year});
    sql("UPDATE MNAL SET MNAL_RAZHQ = 4 WHERE MNAL_YEAR = ?", {year});
    ASSERT_FALSE(fb->problems(year).isEmpty());
    TAnalyzeDat d = dat(year, 12);
    QString err;
    ASSERT_TRUE(d.FullRepair(&err)) << err.toStdString();
    MIRT_EXPECT_CONSISTENT(fb->problems(year));
    EXPECT_EQ(d.ProcessAnalDB(&err), 0);
}

TEST_F(AnalyzeTest, OpeningBalancesAreRebuiltFromJanuary)
{
    const int year = 2055;
    const int k1 = link("302", "1", 2), k2 = link("302", "2", 2);
    auto call = [](const QString &name, const QVariantMap &p) {
        WriteGuard g(db().IBTrans());
        StoredProc sp(db(), name);
        for (auto it = p.begin(); it != p.end(); ++it)
            sp.setParam(it.key(), it.value());
        ASSERT_TRUE(sp.ExecProc()) << sp.lastError().toStdString();
        ASSERT_TRUE(g.commit());
    };
    call("SET_MNAL_SALDO", {{"WYEAR", year},
                            {"WMES", 1},
                            {"WANAL", k1},
                            {"WMAT", "1125"},
                            {"WSALQ", 10.0},
                            {"WSALS", 100.0},
                            {"UPDNEXTMONTH", 1}});
    call("SET_MNAL_SALDO", {{"WYEAR", year},
                            {"WMES", 1},
                            {"WANAL", k2},
                            {"WMAT", "1126"},
                            {"WSALQ", 5.0},
                            {"WSALS", 50.0},
                            {"UPDNEXTMONTH", 1}});
    // A purely synthetic account with an opening and no analytic account.
    call(
        "SET_OBOR_SALDO",
        {{"WYEAR", year}, {"WMES", 1}, {"WSMETKA", "702"}, {"WSALDO", -80.0}, {"UPDNEXTMONTH", 1}});
    post(year, 4, "1");
    // A broken later opening.
    sql("UPDATE OBOR SET OBOR_SALDO = 999 WHERE OBOR_SMETKA = '401' AND OBOR_YEAR = ? AND "
        "OBOR_MESEC = 7",
        {year});

    TAnalyzeDat d = dat(year, 6);
    QString err;
    ASSERT_TRUE(d.RebuildSalda(&err)) << err.toStdString();
    EXPECT_DOUBLE_EQ(value("SELECT OBOR_SALDO FROM OBOR WHERE OBOR_SMETKA = '302' AND "
                           "OBOR_YEAR = ? AND OBOR_MESEC = 1",
                           {year}),
                     150);
    EXPECT_DOUBLE_EQ(value("SELECT A.ANAL_SALDO FROM ANAL A JOIN LINK L ON L.ANAL_KEY = "
                           "A.ANAL_KEY WHERE L.SMETKA = '702' AND A.ANAL_YEAR = ? AND "
                           "A.ANAL_MESEC = 1",
                           {year}),
                     -80);
    MIRT_EXPECT_CONSISTENT(fb->problems(year, false));
    EXPECT_EQ(d.ProcessAnalDB(&err), 0) << "the chosen month is analysed afterwards";
}

TEST_F(AnalyzeTest, AFailingRepairLeavesTheDatabaseAsItWas)
{
    const int year = 2056;
    post(year, 1, "1");
    sql("UPDATE OBOR SET OBOR_SALDO = 5 WHERE OBOR_SMETKA = '401' AND OBOR_YEAR = ? AND "
        "OBOR_MESEC = 6",
        {year});
    // The January step fails after the openings of the later months were already cleared.
    sql("CREATE EXCEPTION E_ANALYZE_TEST 'повреда'");
    sql(QStringLiteral("CREATE TRIGGER ANALYZE_TEST_FAIL FOR ANAL BEFORE INSERT OR UPDATE AS BEGIN "
                       "IF (NEW.ANAL_YEAR = %1 AND NEW.ANAL_MESEC = 1) THEN "
                       "EXCEPTION E_ANALYZE_TEST; END")
            .arg(year));
    const QStringList before = mirt::test::tableRows(db(), "OBOR");
    const QStringList anal = mirt::test::tableRows(db(), "ANAL");
    TAnalyzeDat d = dat(year, 3);
    QString err;
    EXPECT_FALSE(d.RebuildSalda(&err));
    EXPECT_TRUE(err.contains("повреда")) << err.toStdString();
    EXPECT_EQ(mirt::test::tableRows(db(), "OBOR"), before);
    EXPECT_EQ(mirt::test::tableRows(db(), "ANAL"), anal);
    sql("DROP TRIGGER ANALYZE_TEST_FAIL");
    sql("DROP EXCEPTION E_ANALYZE_TEST");
}

} // namespace
