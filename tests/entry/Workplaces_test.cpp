// Several workplaces on one company through a Firebird server: separate processes save
// documents at once through the entry form's save into the same accounts, each document's
// postings in either order, with the form's lookups made before each save.
#include "Database.h"
#include "FbFixture.h"
#include "FbServer.h"
#include "LedgerCheck.h"
#include "Workplaces.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>

namespace {

TEST(WorkplacesTest, FourWorkplacesSaveIntoTheSameAccountsAndNothingIsRefused)
{
    mirt::test::FbDatabase fb;
    ASSERT_TRUE(fb.ok()) << fb.error().toStdString();
    QString error;
    ASSERT_TRUE(fb.loadSmallChart(&error)) << error.toStdString();
    fb.close();
    mirt::test::FbServer srv;
    MIRT_START_SERVER_OR_SKIP(srv, "pw-4");
    const QString target = srv.Host() + ":" + fb.path();

    const mirt::test::WorkplacesResult r =
        mirt::test::RunWorkplaces(MIRT_SAVE_LOOP, target, "pw-4", 4, 20, 5);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.saved, 80);
    EXPECT_EQ(r.refused, 0) << r.refusals.join('\n').toStdString();

    mirt::db::Database d;
    ASSERT_TRUE(d.open(target, "pw-4")) << d.lastError().toStdString();
    ASSERT_TRUE(d.IBTrans().StartTransaction());
    QSqlQuery q = d.query();
    ASSERT_TRUE(d.exec(q, "SELECT COUNT(DISTINCT DOC_NUMB) FROM DOC D WHERE EXISTS "
                          "(SELECT 1 FROM CONT C WHERE C.CONT_DOCKEY = D.DOC_KEY)") &&
                q.next());
    EXPECT_EQ(q.value(0).toInt(), 80);
    q.finish();
    d.IBTrans().Rollback();
    MIRT_EXPECT_CONSISTENT(mirt::db::ledgerProblems(d, 2024, true));
}

} // namespace
