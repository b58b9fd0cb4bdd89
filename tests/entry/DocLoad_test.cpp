#include "DDSTables.h"
#include "Database.h"
#include "DocLoad.h"
#include "DocSave.h"
#include "FbFixture.h"
#include "LocalDb.h"
#include "MainDat.h"
#include "SysPar.h"
#include "WorkDb.h"
#include "registers/RegTestSupport.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirt;
using namespace mirt::entry;

namespace {
std::string S(const QString &s) { return s.toStdString(); }

class DocLoadTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        fb = new test::FbDatabase;
        ASSERT_TRUE(fb->ok()) << S(fb->error());
        QString error;
        ASSERT_TRUE(fb->loadSmallChart(&error)) << S(error);
        QStringList warnings;
        ASSERT_TRUE(CheckDDSOper(fb->db(), &warnings)) << S(warnings.join("; "));
    }
    static void TearDownTestSuite()
    {
        delete fb;
        fb = nullptr;
    }
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(seed::SeedWorkDatabase(work.path(), &error)) << S(error);
        wdb = local::Open(QDir(work.path()).filePath(local::kWorkFile), "docload", false);
        ASSERT_TRUE(wdb.isValid());
        WorkDir = work.path();
        WorkYear = 2024;
        SysTekMes = 3;
        SysNom = 0;
        SysTotalDec = 2;
        SysCenaDec = 4;
        SysValDec = 2;
        SysDocLock = SysMesLock = SysDDSReg = false;
        SysDelRecs = true;
        doc = std::make_unique<TEntryDoc>(fb->db(), wdb);
        ASSERT_TRUE(doc->FormActivate(QDate(2024, 3, 10)));
        proc = std::make_unique<TDBProc>(fb->db(), false);
        dds = std::make_unique<TDDSData>(fb->db());
        save = std::make_unique<TDocSave>(*doc, *proc, *dds);
        save->AskYesNoCancel = [](const QString &) { return 1; };
        db::WriteGuard g(fb->db().IBTrans());
        for (const char *s : {"DELETE FROM MDOC", "DELETE FROM VDOC", "DELETE FROM CONT",
                              "DELETE FROM DNEVDDS", "DELETE FROM DNEV", "DELETE FROM DOC",
                              "DELETE FROM MDOCD", "DELETE FROM VDOCD", "DELETE FROM CONTD",
                              "DELETE FROM DOCD"}) {
            QSqlQuery q = fb->db().query();
            ASSERT_TRUE(fb->db().exec(q, s)) << s << S(fb->db().lastError());
        }
        ASSERT_TRUE(g.commit());
    }
    void TearDown() override
    {
        save.reset();
        dds.reset();
        proc.reset();
        doc.reset();
        wdb = QSqlDatabase();
        local::Close("docload");
        if (fb->db().IBTrans().InTransaction())
            fb->db().IBTrans().Rollback();
    }
    // ПКО 1: 302 (store 1, 10 units of material 125) / 401 (contractor 1) 100, 501 / 702 50.
    int SaveSample()
    {
        WorkHeader &h = doc->header;
        h.month = MonthName(3);
        doc->DocMonth = 3;
        h.tip = "ПКО";
        h.numb = "1";
        h.docDate = h.accDate = "15.03.2024";
        h.arc = "1";
        h.arcN = "7";
        h.opis = "Доставка";
        PostingGrid &g = doc->grid();
        for (int r : {1, 2, 3, 4}) {
            doc->curRow = r;
            g.setCell(r, 1, QStringList{"302", "401", "501", "702"}[r - 1]);
            doc->SetSmetStru(true);
        }
        g.setCell(1, 2, "1");
        g.setCell(2, 2, "1");
        g.setCell(1, kAmountCol, "100");
        g.setCell(2, kAmountCol, "100");
        g.setCell(3, kAmountCol, "");
        g.setCell(4, kAmountCol, "50");
        QSqlQuery q(wdb);
        EXPECT_TRUE(q.exec("INSERT INTO " + doc->work().tables().mat +
                           " (AnalKey, Mat, MatName, MatME, Quant, LevaSt, DostSt, Discount, DDS,"
                           " Akciz) VALUES (1, '125', 'Брашно', 'кг', 10, 100, 100, 0, 0, 0)"));
        entered = Rows(4);
        EXPECT_TRUE(save->BtnSaveDocClick()) << S(rec.messages.join("|"));
        return save->SavedDocKey;
    }
    QList<QStringList> Rows(int n)
    {
        QList<QStringList> out;
        for (int r = 1; r <= n; ++r)
            out << doc->grid().rowCells(r);
        return out;
    }

    static test::FbDatabase *fb;
    QTemporaryDir work;
    QSqlDatabase wdb;
    regtest::Recorder rec;
    std::unique_ptr<TEntryDoc> doc;
    std::unique_ptr<TDBProc> proc;
    std::unique_ptr<TDDSData> dds;
    std::unique_ptr<TDocSave> save;
    QList<QStringList> entered;
};
test::FbDatabase *DocLoadTest::fb = nullptr;

TEST_F(DocLoadTest, APostedDocumentLoadsBackRowForRow)
{
    const int key = SaveSample();
    ASSERT_GT(key, 0);
    const QList<QStringList> saved = entered;
    doc->ClearAllFields();
    ASSERT_TRUE(doc->grid().rowCells(1).join("").isEmpty());
    ASSERT_TRUE(LoadDoc(*doc, key, false)) << S(rec.messages.join("|"));
    QList<QStringList> want = saved;
    want[0][kAmountCol - 1] = "100.00";  // the stock lines' value
    want[1][kAmountCol - 1] = "100.00";
    want[3][kAmountCol - 1] = "50.00";
    EXPECT_EQ(Rows(4), want);
    EXPECT_TRUE(doc->grid().rowCells(5).join("").isEmpty());
    EXPECT_EQ(doc->curRow, 5);
    const WorkHeader &h = doc->header;
    EXPECT_EQ(S(h.tip + "|" + h.numb + "|" + h.docDate + "|" + h.accDate + "|" + h.arc + "|" +
                h.arcN + "|" + h.opis + "|" + h.total),
              "ПКО|1|15.03.2024|15.03.2024|1|7|Доставка|150.00");
    QSqlQuery q(wdb);
    ASSERT_TRUE(q.exec("SELECT AnalKey, Mat, MatName, MatME, Quant, Cena, LevaSt, DostSt FROM " +
                       doc->work().tables().mat));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(S(q.value(1).toString() + "|" + q.value(2).toString() + "|" + q.value(3).toString()),
              "125|Брашно|кг");
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 10);
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 10);
    EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 100);
    EXPECT_FALSE(q.next());
    // The work tables hold what the form shows (the next run opens on it).
    PostingGrid g;
    ASSERT_TRUE(doc->work().LoadWork(g));
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(g.rowCells(r), want[r - 1]) << r;
    EXPECT_EQ(S(doc->work().LoadMain()->numb), "1");
}

TEST_F(DocLoadTest, CurrencyLinesByNameAndDeletedDocuments)
{
    // The fixture's sample: 302/401 with stock and 503/501 with 100 EURO of 195.58.
    db::WriteGuard g(fb->db().IBTrans());
    QString err;
    const int key = test::postDocument(fb->db(), test::sampleDocument(), &err);
    ASSERT_GT(key, 0) << S(err);
    ASSERT_TRUE(g.commit());
    doc->options.kodSort = false;
    ASSERT_TRUE(LoadDoc(*doc, key, false)) << S(rec.messages.join("|"));
    EXPECT_EQ(S(doc->grid().cell(3, 1)), "503");
    EXPECT_EQ(S(doc->grid().cell(3, kAmountCol)), "195.58");
    QSqlQuery q(wdb);
    ASSERT_TRUE(q.exec("SELECT AnalKey, Val, ValName, ValME, Quant, Kurs, Suma FROM " +
                       doc->work().tables().val + " ORDER BY AnalKey"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
    EXPECT_EQ(S(q.value(1).toString() + "|" + q.value(2).toString()), "EURO|Евро");
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 1.9558);
    EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 195.58);

    // Not found: the form is left cleared with the message.
    rec.messages.clear();
    EXPECT_FALSE(LoadDoc(*doc, key + 100, false));
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(S(rec.messages[0]),
              "Избраният документ не е намерен при зареждането на данните. Вътрешен номер " +
                  std::to_string(key + 100) + "Моля проверете базата данни със сервизните функции.");
    EXPECT_TRUE(doc->grid().rowCells(1).join("").isEmpty());
    EXPECT_FALSE(LoadDoc(*doc, key, true));
    EXPECT_EQ(S(rec.messages.last()), "Избраният документ не е намерен сред изтритите документи.");

    // Moved into the archive of deleted documents, it loads from there.
    {
        db::WriteGuard w(fb->db().IBTrans());
        proc->SaveDocD(key, 1);
        bool ok = true;
        proc->DeleteDoc(2024, 3, key, true, true, ok);
        ASSERT_TRUE(ok && w.commit());
    }
    ASSERT_TRUE(LoadDoc(*doc, key, true));
    EXPECT_EQ(S(doc->grid().cell(4, 1)), "501");
    EXPECT_EQ(S(doc->grid().cell(4, kAmountCol)), "195.58");
}

TEST_F(DocLoadTest, UnknownItemByNameAndTheDrillDown)
{
    const int key = SaveSample();
    ASSERT_GT(key, 0);
    // A contractor code whose item is gone shows as the code and " ???" when working by name.
    {
        db::WriteGuard w(fb->db().IBTrans());
        QSqlQuery q = fb->db().query();
        ASSERT_TRUE(fb->db().exec(q, "UPDATE CONT SET CONT_KTANAL1='77' WHERE CONT_DOCKEY=?", {key}));
        ASSERT_TRUE(w.commit());
    }
    doc->options.kodSort = false;
    ASSERT_TRUE(LoadDoc(*doc, key, false));
    EXPECT_EQ(S(doc->grid().cell(2, 2)), "77 ???");
    EXPECT_EQ(S(doc->grid().code(2, 2)), "77");

    // The drill-down opening: the stored document is loaded and shown as stored.
    doc->FormClose();
    InstallLoadDoc(*doc);
    QString status;
    int stored = 0;
    EditStoredDocument(*doc, 2024, 3, key, [&] {
        ASSERT_TRUE(doc->FormActivate(QDate(2024, 3, 10)));
        status = doc->statusLbl;
        stored = doc->StoredDocKey;
        doc->FormClose();
    });
    EXPECT_EQ(S(status), "ЗАПИСАН!");
    EXPECT_EQ(stored, key);
    EXPECT_EQ(doc->LoadDocKey, key);
}

} // namespace
