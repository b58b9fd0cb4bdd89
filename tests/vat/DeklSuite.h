// The fixture of the VAT return's database tests: one fresh database per suite with the VAT
// operations checked, the open transaction rolled back after each test, and the helpers that
// write a statement and read a value.
#pragma once

#include "DDSTables.h"
#include "Database.h"
#include "FbFixture.h"
#include "DeklMoney.h"
#include "VatTestSupport.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace vattest {

inline mirt::vat::Money Lv(const char *text)
{
    mirt::vat::Money m;
    EXPECT_TRUE(mirt::vat::Money::Parse(QString::fromLatin1(text), &m)) << text;
    return m;
}

template <class Suite>
class DeklSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        fb = new mirt::test::FbDatabase;
        ASSERT_TRUE(fb->ok()) << S(fb->error());
        QStringList warnings;
        ASSERT_TRUE(mirt::CheckDDSOper(fb->db(), &warnings)) << S(warnings.join("\n"));
    }
    static void TearDownTestSuite()
    {
        delete fb;
        fb = nullptr;
    }
    void TearDown() override
    {
        if (fb->db().IBTrans().InTransaction())
            fb->db().IBTrans().Rollback();
    }
    static void Empty(std::initializer_list<const char *> tables)
    {
        for (const char *t : tables)
            Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }
    static void Exec(const QString &sql, const QVariantList &values = {})
    {
        mirt::db::WriteGuard g(fb->db().IBTrans());
        QSqlQuery q = fb->db().query();
        ASSERT_TRUE(fb->db().exec(q, sql, values)) << S(fb->db().lastError()) << " " << S(sql);
        ASSERT_TRUE(g.commit());
    }
    static QVariant Value(const QString &sql, const QVariantList &values = {})
    {
        if (!fb->db().IBTrans().InTransaction())
            fb->db().IBTrans().StartTransaction();
        QSqlQuery q = fb->db().query();
        EXPECT_TRUE(fb->db().exec(q, sql, values)) << S(fb->db().lastError());
        return q.next() ? q.value(0) : QVariant();
    }

    static inline mirt::test::FbDatabase *fb = nullptr;
};

} // namespace vattest
