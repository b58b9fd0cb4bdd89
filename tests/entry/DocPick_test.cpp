#include "DBUnit.h"
#include "Database.h"
#include "DocPick.h"
#include "MainDat.h"
#include "SmallChartSuite.h"
#include "SysPar.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace mirt;
using namespace mirt::entry;

namespace {
std::string S(const QString &s) { return s.toStdString(); }

class DocPickTest : public test::SmallChartSuite<DocPickTest>
{
protected:
    void SetUp() override
    {
        SmallChartSuite::SetUp();
        WorkYear = 2024;
        SysDelRecs = true;
        Exec({"DELETE FROM MDOCD", "DELETE FROM VDOCD", "DELETE FROM CONTD", "DELETE FROM DOCD",
              "DELETE FROM MDOC", "DELETE FROM VDOC", "DELETE FROM CONT", "DELETE FROM DNEVDDS",
              "DELETE FROM DNEV", "DELETE FROM DOC"});
    }
    void TearDown() override
    {
        if (db().IBTrans().InTransaction())
            db().IBTrans().Rollback();
    }
    void Exec(const QList<const char *> &sql)
    {
        db::WriteGuard g(db().IBTrans());
        for (const char *s : sql) {
            QSqlQuery q = db().query();
            ASSERT_TRUE(db().exec(q, s)) << s << S(db().lastError());
        }
        ASSERT_TRUE(g.commit());
    }
    // One posting 302/401 or 501/702 of `suma`.
    int Post(const QString &type, const QString &numb, QDate date, double suma,
             bool stock = true, const QString &arcn = "1")
    {
        test::DocSpec d;
        d.type = type;
        d.numb = numb;
        d.date = date;
        d.month = date.month();
        d.arcn = arcn;
        test::Posting p;
        p.dt = {stock ? "302" : "501", stock ? QStringList{"1"} : QStringList{}, {}};
        p.kt = {stock ? "401" : "702", stock ? QStringList{"1"} : QStringList{}, {}};
        p.suma = suma;
        d.postings = {p};
        db::WriteGuard g(db().IBTrans());
        QString err;
        const int key = test::postDocument(db(), d, &err);
        EXPECT_GT(key, 0) << S(err);
        EXPECT_TRUE(g.commit());
        return key;
    }
    // Moves a stored document into the archive of deleted documents, as the delete does.
    void Delete(int key)
    {
        db::WriteGuard g(db().IBTrans());
        TDBProc proc(db(), false);
        proc.SaveDocD(key, 1);
        bool ok = true;
        proc.DeleteDoc(2024, 3, key, true, true, ok);
        ASSERT_TRUE(ok);
        ASSERT_TRUE(g.commit());
    }
    QStringList Numbers(TEntryDocPick &p)
    {
        PickResult r;
        QString err;
        EXPECT_TRUE(p.PrepareDoc(&r, &err)) << S(err);
        QStringList out;
        const int col = p.columns().indexOf(1);
        for (const QStringList &row : r.rows)
            out << row.value(col);
        return out;
    }
    TEntryDocPick Picker()
    {
        TEntryDocPick p(db());
        p.WorkYear = 2024;
        p.PickMonth = 3;
        return p;
    }
};

TEST_F(DocPickTest, NumbersOrderAsNumbersOnlyWhenAllAreNumeric)
{
    for (const char *n : {"2", "10", "9"})
        Post("ПКО", n, QDate(2024, 3, 5), 10, false);
    {
        TEntryDocPick p = Picker();
        p.Prepare();
        EXPECT_EQ(p.NumbSort, 'R');
        EXPECT_EQ(S(p.orderBy()),
                  "ORDER BY DOC_TYPE,CAST(DOC_NUMB AS BIGINT),DOC_DATE,CAST(DOC_ARC AS BIGINT),"
                  "CAST(DOC_ARCN AS BIGINT)");
        EXPECT_EQ(Numbers(p), (QStringList{"2", "9", "10"}));
        // A number range compares as numbers (2..9 does not find 10).
        p.filter.fromNumb = "2";
        p.filter.toNumb = "9";
        EXPECT_EQ(Numbers(p), (QStringList{"2", "9"}));
    }
    // One number with letters in the deleted archive turns the whole column to text order.
    Delete(Post("ПКО", "1А", QDate(2024, 3, 5), 10, false));
    TEntryDocPick p = Picker();
    p.Prepare();
    EXPECT_EQ(p.NumbSort, 'L');
    EXPECT_EQ(p.ArcSort, 'R');
    EXPECT_EQ(Numbers(p), (QStringList{"10", "2", "9"}));
    p.ShowDeleted = 1;
    EXPECT_EQ(Numbers(p), (QStringList{"1А"}));
}

TEST_F(DocPickTest, FiltersSelectStoredAndDeletedDocuments)
{
    const int a = Post("ФАКТУРА", "0000000001", QDate(2024, 3, 1), 100, true, "5");
    const int b = Post("ФАКТУРА", "0000000002", QDate(2024, 3, 20), 250, true, "6");
    const int c = Post("ПКО", "3", QDate(2024, 3, 10), 100, false, "7");
    Post("ПКО", "4", QDate(2024, 4, 10), 100, false);  // another month
    const int d = Post("ПКО", "5", QDate(2024, 3, 11), 70, false);
    Delete(d);
    struct Case
    {
        const char *name;
        std::function<void(PickFilter &)> set;
        short deleted;
        QList<int> keys;
    };
    const QList<Case> cases{
        {"none", [](PickFilter &) {}, 0, {c, a, b}},
        {"type", [](PickFilter &f) { f.type = "ФАКТУРА"; }, 0, {a, b}},
        {"from date", [](PickFilter &f) { f.fromDate = "10.03.2024"; }, 0, {c, b}},
        {"date range", [](PickFilter &f) { f.fromDate = "01.03.2024"; f.toDate = "10.03.2024"; },
         0, {c, a}},
        {"archive number", [](PickFilter &f) { f.arcNumb = "6"; }, 0, {b}},
        {"debit account", [](PickFilter &f) { f.dtSmet = "501"; }, 0, {c}},
        {"credit account and amount",
         [](PickFilter &f) { f.ktSmet = "401"; f.suma1 = f.suma2 = 250; }, 0, {b}},
        {"equal amounts", [](PickFilter &f) { f.suma1 = 100; f.suma2 = 100.001; }, 0, {c, a}},
        {"amount range", [](PickFilter &f) { f.suma1 = 90; f.suma2 = 200; }, 0, {c, a}},
        {"at most", [](PickFilter &f) { f.suma2 = 99; }, 0, {}},
        {"deleted", [](PickFilter &) {}, 1, {d}},
        {"deleted by account", [](PickFilter &f) { f.dtSmet = "302"; }, 1, {}},
        // A value that would change the statement is only a value.
        {"quote", [](PickFilter &f) { f.arc = "1' OR '1'='1"; }, 0, {}},
    };
    for (const Case &cs : cases) {
        TEntryDocPick p = Picker();
        cs.set(p.filter);
        p.ShowDeleted = cs.deleted;
        PickResult r;
        QString err;
        ASSERT_TRUE(p.PrepareDoc(&r, &err)) << cs.name << S(err);
        EXPECT_EQ(r.keys, cs.keys) << cs.name;
    }
    TEntryDocPick p = Picker();
    PickResult r;
    ASSERT_TRUE(p.PrepareDoc(&r));
    EXPECT_EQ(S(r.total), "450.00");
    EXPECT_EQ(r.titles.first(), "Тип");
}

TEST_F(DocPickTest, ChosenColumnsBuildTheOrdering)
{
    Post("ПКО", "3", QDate(2024, 3, 10), 100, false);
    TEntryDocPick p = Picker();
    p.Prepare();
    EXPECT_FALSE(p.SetColumns({}));
    EXPECT_EQ(p.columns().size(), 8);
    // Only indexes of the column table are taken.
    ASSERT_TRUE(p.SetColumns({4, 1, 99, 2}));
    EXPECT_EQ(S(p.orderBy()), "ORDER BY CAST(DOC_ARCN AS BIGINT),CAST(DOC_NUMB AS BIGINT),DOC_DATE");
    PickResult r;
    ASSERT_TRUE(p.PrepareDoc(&r));
    EXPECT_EQ(r.titles, (QStringList{"Арх.No", "Номер", "Дата"}));
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0], (QStringList{"1", "3", "10.03.2024"}));
    EXPECT_FALSE(r.hasTotal);
}

} // namespace
