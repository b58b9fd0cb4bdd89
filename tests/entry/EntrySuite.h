// The fixture of the entry tests on a database: one database per suite with the small chart,
// the VAT operations checked when the suite asks and its own statements run; for each test a
// fresh work database as connection `name` in its own directory, the working month March 2024,
// and an empty ledger on request.
#pragma once

#include "DDSTables.h"
#include "Database.h"
#include "FbFixture.h"
#include "LocalDb.h"
#include "MainDat.h"
#include "SeededWork.h"
#include "SysPar.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace entrytest {

template <class Suite>
class EntrySuite : public ::testing::Test
{
protected:
    static void SetUpDatabase(bool vat, std::initializer_list<const char *> sql = {})
    {
        fb = new mirt::test::FbDatabase;
        ASSERT_TRUE(fb->ok()) << fb->error().toStdString();
        QString error;
        ASSERT_TRUE(fb->loadSmallChart(&error)) << error.toStdString();
        if (vat) {
            QStringList warnings;
            ASSERT_TRUE(mirt::CheckDDSOper(fb->db(), &warnings))
                << warnings.join("; ").toStdString();
        }
        Run(sql);
    }
    static void TearDownTestSuite()
    {
        delete fb;
        fb = nullptr;
    }
    // The statements in one committed transaction.
    static void Run(std::initializer_list<const char *> sql)
    {
        if (sql.size() == 0)
            return;
        mirt::db::WriteGuard g(fb->db().IBTrans());
        for (const char *s : sql) {
            QSqlQuery q = fb->db().query();
            ASSERT_TRUE(fb->db().exec(q, s)) << s << fb->db().lastError().toStdString();
        }
        ASSERT_TRUE(g.commit());
    }
    // The documents, their posting, currency, stock and VAT journal rows and their deleted
    // copies; with `returns` the stored VAT returns too.
    static void EmptyLedger(bool returns = false)
    {
        Run({"DELETE FROM MDOC", "DELETE FROM VDOC", "DELETE FROM CONT", "DELETE FROM DNEVDDS",
             "DELETE FROM DNEV", "DELETE FROM DOC", "DELETE FROM MDOCD", "DELETE FROM VDOCD",
             "DELETE FROM CONTD", "DELETE FROM DOCD"});
        if (returns)
            Run({"DELETE FROM DDS2007"});
    }
    void OpenWork(const char *name)
    {
        mName = name;
        QString error;
        wdb = mirt::test::OpenSeededWork(work.path(), mName, &error);
        ASSERT_TRUE(wdb.isValid()) << error.toStdString();
        mirt::WorkDir = work.path();
        mirt::WorkYear = 2024;
        mirt::SysTekMes = 3;
    }
    void CloseWork()
    {
        wdb = QSqlDatabase();
        mirt::local::Close(mName);
        if (fb->db().IBTrans().InTransaction())
            fb->db().IBTrans().Rollback();
    }

    static inline mirt::test::FbDatabase *fb = nullptr;
    QTemporaryDir work;
    QSqlDatabase wdb;

private:
    QString mName;
};

} // namespace entrytest
