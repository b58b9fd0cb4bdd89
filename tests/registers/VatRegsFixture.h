// The fixture of the VAT registers' database tests: a fresh database for each test with the
// VAT operations checked, a statement in its own committed transaction and one read value.
#pragma once

#include "DDSTables.h"
#include "Database.h"
#include "FbFixture.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace regtest {

class VatRegsFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fb.ok()) << fb.error().toStdString();
        QStringList warnings;
        ASSERT_TRUE(mirt::CheckDDSOper(fb.db(), &warnings));
    }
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
        mirt::db::WriteGuard g(fb.db().IBTrans());
        QSqlQuery q = fb.db().query();
        return fb.db().exec(q, sql, args) && g.commit();
    }

    mirt::test::FbDatabase fb;
};

} // namespace regtest
