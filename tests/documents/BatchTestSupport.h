// The batch editor's test fixture: one main database per suite with the small chart, the VAT
// tables and a few document types; a fresh work database per test; the session globals of a
// March 2024 company; the editor's engine and a prompter that records what the user saw.
#pragma once

#include "DBUnit.h"
#include "DDSTables.h"
#include "Database.h"
#include "EntrView.h"
#include "FbFixture.h"
#include "LocalDb.h"
#include "MainDat.h"
#include "RegDb.h"
#include "SysPar.h"
#include "WorkDb.h"
#include "registers/RegTestSupport.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace batchtest {

inline std::string S(const QString &s)
{
    return s.toStdString();
}

class BatchTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        fb = new mirt::test::FbDatabase;
        ASSERT_TRUE(fb->ok()) << S(fb->error());
        QString error;
        ASSERT_TRUE(fb->loadSmallChart(&error)) << S(error);
        QStringList warnings;
        ASSERT_TRUE(mirt::CheckDDSOper(fb->db(), &warnings)) << S(warnings.join("; "));
        mirt::db::WriteGuard g(fb->db().IBTrans());
        for (const char *s :
             {"INSERT INTO SMETDEF (SDEF_SMETKA, SDEF_NAME) VALUES ('411', 'Клиенти')",
              "UPDATE OR INSERT INTO NOM VALUES (2, 'ФАКТУРА', 'Фактура', 0, 'ФАКТУРА') MATCHING "
              "(NDEF_CODE, NOM_CODE)",
              "UPDATE OR INSERT INTO NOM VALUES (2, 'ПКО', 'Приходен касов ордер', 0, 'ПРИХОДЕН "
              "КАСОВ ОРДЕР') MATCHING (NDEF_CODE, NOM_CODE)",
              "UPDATE OR INSERT INTO NOM VALUES (2, 'ДДС-ДФ', 'Данъчна фактура', 0, 'ДАНЪЧНА "
              "ФАКТУРА') MATCHING (NDEF_CODE, NOM_CODE)",
              "UPDATE KONTR SET KONT_BULSTAT='123456789', KONT_DAN='BG123456789' WHERE "
              "KONT_CODE='1'"}) {
            QSqlQuery q = fb->db().query();
            ASSERT_TRUE(fb->db().exec(q, s)) << s << S(fb->db().lastError());
        }
        ASSERT_TRUE(g.commit());
    }
    static void TearDownTestSuite()
    {
        delete fb;
        fb = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        QString error;
        ASSERT_TRUE(mirt::seed::SeedWorkDatabase(work.path(), &error)) << S(error);
        wdb = mirt::local::Open(QDir(work.path()).filePath(mirt::local::kWorkFile), "batch", false);
        ASSERT_TRUE(wdb.isValid());
        mirt::WorkDir = work.path();
        mirt::WorkYear = 2024;
        mirt::SysTekMes = 3;
        mirt::SysNom = 0;
        mirt::SysTotalDec = 2;
        mirt::SysValDec = 2;
        mirt::SysCenaDec = 4;
        mirt::SysMatDec = 3;
        mirt::SysDocLock = false;
        mirt::SysMesLock = false;
        mirt::SysExCheckMes = 0;
        mirt::SysDDSReg = false;
        mirt::SysDelRecs = true;
        mirt::SysExNoDDSIn = 101;
        mirt::SysExDDSIn = 102;
        mirt::SysExNoDDSOut = 208;
        mirt::SysExDDSOut = 201;
        mirt::DDSVidReg = 1;
        Clean();
        Renew();
    }
    void TearDown() override
    {
        view.reset();
        wdb = QSqlDatabase();
        mirt::local::Close("batch");
        if (fb->db().IBTrans().InTransaction())
            fb->db().IBTrans().Rollback();
    }
    // A fresh engine over the same tables (a new opening of the editor).
    virtual void Renew()
    {
        view = std::make_unique<mirt::documents::TEntryViewDoc>(fb->db(), wdb);
        view->workMonthChanged = [this](int m) { workMonth = m; };
    }
    bool Activate() { return view->FormActivate(QDate(2024, 3, 10)); }
    // Every test starts from an empty ledger.
    void Clean()
    {
        mirt::db::WriteGuard g(fb->db().IBTrans());
        for (const char *s :
             {"DELETE FROM MDOC", "DELETE FROM VDOC", "DELETE FROM CONT", "DELETE FROM DNEVDDS",
              "DELETE FROM DNEV", "DELETE FROM DOC", "DELETE FROM MDOCD", "DELETE FROM VDOCD",
              "DELETE FROM CONTD", "DELETE FROM DOCD", "DELETE FROM DDS2007"}) {
            QSqlQuery q = fb->db().query();
            ASSERT_TRUE(fb->db().exec(q, s)) << s << S(fb->db().lastError());
        }
        ASSERT_TRUE(g.commit());
    }
    int Post(const mirt::test::DocSpec &d)
    {
        mirt::db::WriteGuard g(fb->db().IBTrans());
        QString error;
        const int key = mirt::test::postDocument(fb->db(), d, &error);
        EXPECT_GT(key, 0) << S(error);
        EXPECT_TRUE(g.commit());
        return key;
    }
    // 501 / 702 with the amount, document type ФАКТУРА of 15.03.2024.
    static mirt::test::DocSpec Simple(const QString &numb, double suma)
    {
        mirt::test::DocSpec d;
        d.numb = numb;
        mirt::test::Posting p;
        p.dt = {"501", {}, {}};
        p.kt = {"702", {}, {}};
        p.suma = suma;
        d.postings << p;
        return d;
    }
    QStringList Numbers()
    {
        QStringList out;
        for (const mirt::documents::BatchDoc &d : view->work().Docs())
            out << d.DocNumb;
        return out;
    }
    int Rows(const QString &table)
    {
        QSqlQuery q(wdb);
        return q.exec("SELECT COUNT(*) FROM " + table) && q.next() ? q.value(0).toInt() : -1;
    }
    int Count(const QString &sql, const QVariantList &v = {})
    {
        mirt::db::ensureRead(fb->db());
        QSqlQuery q = fb->db().query();
        if (!fb->db().exec(q, sql, v) || !q.next())
            return -1;
        return q.value(0).toInt();
    }
    QVariant Value(const QString &sql, const QVariantList &v = {})
    {
        mirt::db::ensureRead(fb->db());
        QSqlQuery q = fb->db().query();
        if (!fb->db().exec(q, sql, v) || !q.next())
            return {};
        return q.value(0);
    }
    bool Exec(const QString &sql, const QVariantList &v = {})
    {
        mirt::db::WriteGuard g(fb->db().IBTrans());
        QSqlQuery q = fb->db().query();
        return fb->db().exec(q, sql, v) && g.commit();
    }

    static mirt::test::FbDatabase *fb;
    QTemporaryDir work;
    QSqlDatabase wdb;
    regtest::Recorder rec;
    std::unique_ptr<mirt::documents::TEntryViewDoc> view;
    int workMonth = 0;
};

inline mirt::test::FbDatabase *BatchTest::fb = nullptr;

} // namespace batchtest
