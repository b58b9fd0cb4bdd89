#include "EntryWork.h"
#include "LocalDb.h"
#include "registers/RegTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirt;
using namespace mirt::entry;

namespace {
std::string S(const QString &s) { return s.toStdString(); }

class WorkDbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "entry_work_test";
        static char *argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        ASSERT_TRUE(dir.isValid());
        db = local::Open(QDir(dir.path()).filePath(local::kWorkFile), "entrywork", true);
        ASSERT_TRUE(db.isValid());
        work = std::make_unique<EntryWork>(db, dir.path());
    }
    void TearDown() override
    {
        work.reset();
        db = QSqlDatabase();
        local::Close("entrywork");
    }
    int Count(const QString &table)
    {
        QSqlQuery q(db);
        if (!q.exec("SELECT count(*) FROM " + table) || !q.next())
            return -1;
        return q.value(0).toInt();
    }

    QTemporaryDir dir;
    QSqlDatabase db;
    std::unique_ptr<EntryWork> work;
    regtest::Recorder rec;
};
} // namespace

TEST_F(WorkDbTest, TablesAreCreatedOnceAndRoutinesWaitForThem)
{
    PostingGrid grid;
    grid.setCell(1, 1, "302");
    EXPECT_FALSE(work->SaveWork(grid, 1));  // WorkTablesOk not yet set
    EXPECT_FALSE(work->LoadMain().has_value());
    ASSERT_TRUE(work->CreateWorks());
    ASSERT_TRUE(work->CreateWTables());
    for (const char *t : {"WMAIN", "WSMET", "AUTONUMB", "ECONT", "EMAT", "ENAT", "ESMET", "EVAL"})
        EXPECT_TRUE(local::TableExists(db, t)) << t;
    EXPECT_TRUE(work->CreateWorks());
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(WorkDbTest, SixHundredRowsSavedAndLoaded)
{
    ASSERT_TRUE(work->CreateWorks());
    PostingGrid grid;
    for (int r = 1; r <= kGridRows; ++r) {
        grid.setCell(r, 1, r % 2 ? "302" : "401");
        grid.setCell(r, 2, QString::number(r));
        grid.setCell(r, 7, "Обект " + QString::number(r));
        grid.setCell(r, 8, QString::number(r * 1.5));
        grid.setCell(r, 9, r % 4 == 1 ? "Матер." : "");
    }
    grid.setCell(7, 1, "");  // an empty account is stored empty and not loaded
    grid.setCell(7, 2, "left over");
    ASSERT_TRUE(work->SaveAllWork(grid));
    EXPECT_EQ(Count("WSMET"), kGridRows);

    PostingGrid back;
    ASSERT_TRUE(work->LoadWork(back));
    for (int r = 1; r <= kGridRows; ++r) {
        if (r == 7) {
            EXPECT_EQ(back.rowCells(7).join(""), "");
            continue;
        }
        ASSERT_EQ(back.rowCells(r), grid.rowCells(r)) << r;
    }

    // One row rewritten in place; a stored row whose account is empty is not loaded.
    grid.setCell(5, 8, "99.99");
    ASSERT_TRUE(work->SaveWork(grid, 5));
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("UPDATE WSMET SET Anal1='x' WHERE Row=7"));
    PostingGrid again;
    ASSERT_TRUE(work->LoadWork(again));
    EXPECT_EQ(S(again.cell(5, 8)), "99.99");
    EXPECT_EQ(S(again.cell(7, 2)), "");
    EXPECT_EQ(Count("WSMET"), kGridRows);
}

TEST_F(WorkDbTest, HeaderFieldsOneByOneAndAll)
{
    ASSERT_TRUE(work->CreateWorks());
    WorkHeader h;
    h.numb = "0000000043";
    ASSERT_TRUE(work->SaveMain(MainField::Numb, h));
    h.accDate = "31.03.2024";
    ASSERT_TRUE(work->SaveMain(MainField::AccDate, h));
    auto back = work->LoadMain();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(S(back->numb), "0000000043");
    EXPECT_EQ(S(back->accDate), "31.03.2024");
    EXPECT_EQ(S(back->tip), "");

    h = {"март", "Доставка", "ФАКТУРА", "1", "15.03.2024", "15.03.2024", "A", "2", "10.00", false};
    ASSERT_TRUE(work->SaveAllMain(h));
    back = work->LoadMain();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(S(back->month), "март");
    EXPECT_EQ(S(back->opis), "Доставка");
    EXPECT_EQ(S(back->arcN), "2");
    EXPECT_EQ(S(back->total), "10.00");
    EXPECT_FALSE(back->kodSort);
    EXPECT_EQ(Count("WMAIN"), 1);
}

TEST_F(WorkDbTest, ProposalUsesTheSharedCounter)
{
    ASSERT_TRUE(work->CreateWTables());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("INSERT INTO AUTONUMB VALUES ('ДДС', 'ДДС-ФАКТУРИ', '43')"));
    ASSERT_TRUE(q.exec("INSERT INTO AUTONUMB VALUES ('ФАКТУРА', 'ФАКТУРИ', '43')"));
    ASSERT_TRUE(q.exec("INSERT INTO AUTONUMB VALUES ('ПКО', 'ПКО', '7')"));
    EXPECT_EQ(S(work->ProposeDocNumber("ФАКТУРА").value_or("-")), "0000000043");
    EXPECT_EQ(S(work->ProposeDocNumber("ДДС-МД").value_or("-")), "0000000043");
    EXPECT_EQ(S(work->ProposeDocNumber("ПКО").value_or("-")), "7");
    EXPECT_FALSE(work->ProposeDocNumber("РКО").has_value());
}

TEST_F(WorkDbTest, UnrepairableHeaderDropsBothAndTheyComeBackEmpty)
{
    ASSERT_TRUE(work->CreateWorks());
    ASSERT_TRUE(work->CreateWTables());
    WorkHeader h;
    h.tip = "ФАКТУРА";
    ASSERT_TRUE(work->SaveAllMain(h));
    PostingGrid grid;
    grid.setCell(1, 1, "302");
    ASSERT_TRUE(work->SaveAllWork(grid));
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("INSERT INTO EMAT (AnalKey, Mat) VALUES (1, '1125')"));

    QStringList repaired;
    work->setChecks([](const QString &t, QString *e) {
        *e = "damaged";
        return t != "WMAIN";
    },
                    [&](const QString &t, QString *e) {
                        repaired << t;
                        *e = "cannot repair";
                        return false;
                    });
    work->RepairWTables();
    EXPECT_EQ(repaired, QStringList({"WMAIN"}));
    EXPECT_FALSE(local::TableExists(db, "WMAIN"));
    EXPECT_FALSE(local::TableExists(db, "WSMET"));
    EXPECT_TRUE(local::TableExists(db, "EMAT"));
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(S(rec.messages[0]), kWorkDropped);

    ASSERT_TRUE(work->CreateWorks());
    EXPECT_EQ(Count("WMAIN"), 0);
    EXPECT_EQ(Count("WSMET"), 0);
}

TEST_F(WorkDbTest, RepairableTableIsRepairedAndAStockTableThatIsNotIsDropped)
{
    ASSERT_TRUE(work->CreateWorks());
    ASSERT_TRUE(work->CreateWTables());
    QStringList repaired;
    work->setChecks([](const QString &t, QString *) { return t != "WSMET" && t != "EVAL"; },
                    [&](const QString &t, QString *) {
                        repaired << t;
                        return t == "WSMET";
                    });
    work->RepairWTables();
    EXPECT_EQ(repaired, QStringList({"WSMET", "EVAL"}));
    EXPECT_TRUE(local::TableExists(db, "WSMET"));
    EXPECT_FALSE(local::TableExists(db, "EVAL"));
    EXPECT_TRUE(rec.messages.isEmpty());
    ASSERT_TRUE(work->CreateWTables());  // recreated
    EXPECT_TRUE(local::TableExists(db, "EVAL"));

    // The engine's own check passes on healthy tables.
    EntryWork plain(db, dir.path());
    plain.RepairWTables();
    EXPECT_TRUE(local::TableExists(db, "WMAIN"));
}
