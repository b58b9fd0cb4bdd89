// Widened columns on a real embedded database: a company made when an IBAN column held 20
// characters refused a 22-character Bulgarian IBAN; opened now, the column is widened in place
// with the stored values kept, and a fresh company has the width already.
#include "FbFixture.h"
#include "Widen.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

namespace {

void Exec(mirt::db::Database &db, const QString &sql, const QVariantList &v = {})
{
    mirt::db::WriteGuard g(db.IBTrans());
    QSqlQuery q = db.query();
    ASSERT_TRUE(db.exec(q, sql, v)) << db.lastError().toStdString();
    q.finish();
    ASSERT_TRUE(g.commit());
}

TEST(WidenColumns, AnOldNarrowColumnIsWidenedAndKeepsItsValues)
{
    mirt::test::FbDatabase fb;
    ASSERT_TRUE(fb.ok()) << fb.error().toStdString();
    mirt::db::Database &db = fb.db();
    for (const auto &c : mirt::db::kWidenedColumns)
        EXPECT_EQ(mirt::db::textColumnLength(db, c.table, c.column), c.length) << c.column;
    QString error;
    EXPECT_TRUE(mirt::db::widenTextColumns(db, &error)) << error.toStdString();

    // The shape of an older company's table, with a value in it.
    Exec(db, "CREATE TABLE OLDKONTR (CODE INTEGER, KONT_BANKSMET VARCHAR(20) DEFAULT '' NOT NULL)");
    Exec(db, "INSERT INTO OLDKONTR VALUES (1, 'BG80BNBG966110203456')");
    const mirt::db::WidenedColumn old[] = {{"OLDKONTR", "KONT_BANKSMET", 34}};
    ASSERT_EQ(mirt::db::textColumnLength(db, "OLDKONTR", "KONT_BANKSMET"), 20);
    ASSERT_TRUE(mirt::db::widenTextColumns(db, &error, old)) << error.toStdString();
    EXPECT_EQ(mirt::db::textColumnLength(db, "OLDKONTR", "KONT_BANKSMET"), 34);
    Exec(db, "INSERT INTO OLDKONTR VALUES (2, 'BG80BNBG96611020345678')");
    EXPECT_EQ(mirt::test::queryRows(db, "SELECT KONT_BANKSMET FROM OLDKONTR ORDER BY CODE"),
              (QStringList{"BG80BNBG966110203456", "BG80BNBG96611020345678"}));
    // Run again, nothing changes.
    EXPECT_TRUE(mirt::db::widenTextColumns(db, &error, old));
}

} // namespace
