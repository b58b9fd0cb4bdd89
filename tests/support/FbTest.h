// A test on a fresh database of its own, with one read value and a statement committed in a
// write transaction of its own.
#pragma once

#include "Database.h"
#include "FbFixture.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace mirt::test {

class FbTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(fb.ok()) << fb.error().toStdString(); }
    QVariant Value(const QString &sql, const QVariantList &args = {})
    {
        auto &db = fb.db();
        if (!db.IBTrans().InTransaction())
            db.IBTrans().StartTransaction();
        QSqlQuery q = db.query();
        if (!db.exec(q, sql, args) || !q.next())
            return QVariant();
        return q.value(0);
    }
    bool Exec(const QString &sql, const QVariantList &args = {})
    {
        db::WriteGuard g(fb.db().IBTrans());
        QSqlQuery q = fb.db().query();
        return fb.db().exec(q, sql, args) && g.commit();
    }

    FbDatabase fb;
};

} // namespace mirt::test
