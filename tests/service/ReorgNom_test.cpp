// The reorganisation of nomenclatures on a real embedded database: which elements and which
// nomenclatures count as unused, and their deletion with the register rows behind them.
#include "ReorgNom.h"

#include "SmallChartSuite.h"
#include "app/ShellFixture.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using mirt::db::WriteGuard;
using mirt::service::TReorgNomDat;

namespace {

class ReorgNomTest : public mirt::test::SmallChartSuite<ReorgNomTest>
{
protected:
    // Hides the suite set-up of the base class and calls it first, since the statements below need
    // its chart of accounts. The rows are chosen so that each register has both used and unused
    // elements.
    static void SetUpTestSuite()
    {
        SmallChartSuite::SetUpTestSuite();
        // Contractor 1 counts as used through the tax number BG111 in the journal row; BG333 of
        // contractor 3 appears nowhere else. Nomenclature 21 is tied to account 702 by SDEF_ANAL1,
        // while 20 is tied to no account.
        for (const char *s :
             {"UPDATE KONTR SET KONT_DAN = 'BG111' WHERE KONT_CODE = '1'",
              "UPDATE KONTR SET KONT_DAN = 'BG222' WHERE KONT_CODE = '2'",
              "INSERT INTO KONTR (KONT_CODE, KONT_NAME, KONTNAME, KONT_DAN, KONT_INDEX) "
              "VALUES ('3', 'Нов ЕООД', 'НОВ ЕООД', 'BG333', 3)",
              "INSERT INTO DNEV (DNEV_YEAR, DNEV_MESEC, DNEV_DOCKEY, DNEV_DANNUMB) "
              "VALUES (2070, 1, 1, 'BG111')",
              "INSERT INTO MAT (MAT_VID, MAT_CODE, MAT_NAME, MAT_ME, MAT_KEY, MAT_INDEX, MATNAME) "
              "VALUES (3, '5', 'Стока', 'бр', '35', 35, 'СТОКА')",
              "INSERT INTO NOMDEF (NDEF_CODE, NDEF_NAME, NDEF_ALIGN, NDEF_MAXLEN, NDEFNAME) "
              "VALUES (20, 'Проекти', 'L', 2, 'ПРОЕКТИ')",
              "INSERT INTO NOMDEF (NDEF_CODE, NDEF_NAME, NDEF_ALIGN, NDEF_MAXLEN, NDEFNAME) "
              "VALUES (21, 'Обекти', 'L', 2, 'ОБЕКТИ')",
              "INSERT INTO NOM VALUES (20, 'P1', 'Проект 1', 0, 'ПРОЕКТ 1')",
              "INSERT INTO NOM VALUES (21, 'O1', 'Обект 1', 0, 'ОБЕКТ 1')",
              "UPDATE SMETDEF SET SDEF_ANALS = 1, SDEF_ANAL1 = 21 WHERE SDEF_SMETKA = '702'"}) {
            // A guard for each pass commits each statement separately, so a failure names the
            // statement that caused it and the earlier ones stay stored.
            WriteGuard g(db().IBTrans());
            QSqlQuery q = db().query();
            ASSERT_TRUE(db().exec(q, s)) << s << ": " << db().lastError().toStdString();
            ASSERT_TRUE(g.commit());
        }
        // The sample document uses contractor 1, object 1, material 1125 and the euro.
        WriteGuard g(db().IBTrans());
        QString err;
        mirt::test::DocSpec d = mirt::test::sampleDocument();
        // Moves this side of the first posting to contractor 2, which is how that contractor comes
        // to stand on an analytic account.
        d.postings[0].kt.anal = QStringList{"2"};
        ASSERT_GT(mirt::test::postDocument(db(), d, &err), 0) << err.toStdString();
        ASSERT_TRUE(g.commit());
    }
    void SetUp() override
    {
        // Each case deletes elements that the others count: each starts from the same database.
        TearDownTestSuite();
        // The test framework has already run the suite set-up before the first case, so there is a
        // database to take down here every time; the first case simply builds it twice.
        SetUpTestSuite();
        SmallChartSuite::SetUp();
        old = mirt::shell::SetUi(&ui);
    }
    void TearDown() override { mirt::shell::SetUi(old); }
    // Returns the first column as a whole number, or -1 when the statement fails or gives no row.
    // A mistyped query therefore cannot satisfy an expected count of 0.
    static int count(const QString &sql)
    {
        if (!db().IBTrans().InTransaction())
            db().IBTrans().StartTransaction();
        QSqlQuery q = db().query();
        return db().exec(q, sql) && q.next() ? q.value(0).toInt() : -1;
    }

    mirt::test::RecordingUi ui;
    mirt::shell::ShellUi *old = nullptr;
};

TEST_F(ReorgNomTest, UnusedElementsOfEachRegister)
{
    TReorgNomDat dat(db());
    QString err;
    QStringList items;
    // Each expected entry is the code, a blank and the name. For nomenclature 12 the code is
    // MAT_CODE, so the material with the key 35 is listed as "5 Стока".
    const struct
    {
        int ndef;
        QStringList unused;
    } cases[] = {
        // Contractor 1 is in the VAT journal, 2 on an analytic account.
        {8, {"3 Нов ЕООД"}},
        {9, {"USD Щатски долар"}},
        {10, {"126 Захар"}},
        // Kind 3 only.
        {12, {"5 Стока"}},
        {20, {"P1 Проект 1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ndef);
        ASSERT_TRUE(dat.UnusedElements(c.ndef, &items, &err)) << err.toStdString();
        EXPECT_EQ(items, c.unused);
    }
    // Both calls refuse nomenclature 3 on their own, so the protection does not depend on the
    // caller having asked for the unused elements first. The count of 2 shows that the refused
    // deletion touched nothing.
    EXPECT_FALSE(dat.UnusedElements(3, &items, &err));
    EXPECT_TRUE(err.startsWith("Не се допуска изтриване")) << err.toStdString();
    EXPECT_FALSE(dat.DeleteElements(3, {"1"}, &err));
    EXPECT_EQ(count("SELECT COUNT(*) FROM NOM WHERE NDEF_CODE = 3"), 2);
}

TEST_F(ReorgNomTest, MarkedElementsGoWithTheirRegisterRows)
{
    TReorgNomDat dat(db());
    QString err;
    ASSERT_TRUE(dat.DeleteElements(8, {"3"}, &err)) << err.toStdString();
    ASSERT_TRUE(dat.DeleteElements(12, {"5"}, &err)) << err.toStdString();
    // An empty selection is a success and does not mean "all": P1 is still counted at the end of
    // the test.
    ASSERT_TRUE(dat.DeleteElements(20, {}, &err)) << "nothing marked deletes nothing";
    EXPECT_EQ(count("SELECT COUNT(*) FROM KONTR WHERE KONT_CODE = '3'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KONTR"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MAT WHERE MAT_VID = 3"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM NOM WHERE NDEF_CODE = 20"), 1);
}

// Nomenclature 20 is unused although it contains the element P1. What counts is whether an account
// refers to it, and so 21 with its element O1 stays out of the list and survives the deletion.
TEST_F(ReorgNomTest, UnusedNomenclaturesGoWithTheirElements)
{
    TReorgNomDat dat(db());
    QString err;
    QStringList items;
    ASSERT_TRUE(dat.UnusedNomenclatures(&items, &err)) << err.toStdString();
    EXPECT_EQ(items, QStringList{"20 Проекти"});
    // ItemCode takes the code back out of a listed entry, "20 Проекти" giving "20", the number
    // that the deletion needs.
    EXPECT_EQ(TReorgNomDat::ItemCode(items.value(0)), "20");
    ASSERT_TRUE(dat.DeleteNomenclatures({20}, &err)) << err.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM NOMDEF WHERE NDEF_CODE = 20"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM NOM WHERE NDEF_CODE = 20"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM NOM WHERE NDEF_CODE = 21"), 1);
}

} // namespace
