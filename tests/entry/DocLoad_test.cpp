#include "DDSTables.h"
#include "Database.h"
#include "DocButtons.h"
#include "DocLoad.h"
#include "DocSave.h"
#include "EntrySuite.h"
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

class DocLoadTest : public entrytest::EntrySuite<DocLoadTest>
{
protected:
    static void SetUpTestSuite() { SetUpDatabase(true); }
    void SetUp() override
    {
        OpenWork("docload");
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
        EmptyLedger();
    }
    void TearDown() override
    {
        save.reset();
        dds.reset();
        proc.reset();
        doc.reset();
        CloseWork();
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

    regtest::Recorder rec;
    std::unique_ptr<TEntryDoc> doc;
    std::unique_ptr<TDBProc> proc;
    std::unique_ptr<TDDSData> dds;
    std::unique_ptr<TDocSave> save;
    QList<QStringList> entered;
};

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

    // The currency copy replaces the row's lines by the source row's.
    TDocButtons b(*doc);
    ASSERT_TRUE(q.exec("DELETE FROM " + doc->work().tables().val + " WHERE AnalKey = 4"));
    doc->curRow = 4;
    b.CopyVal(3);
    b.CopyVal(3);  // twice: still one line
    EXPECT_EQ(S(CalcVal(wdb, doc->work().tables().val, 4, 2)), "195.58");
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM " + doc->work().tables().val + " WHERE AnalKey = 4") &&
                q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(S(doc->grid().cell(4, kAmountCol)), "195.58");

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

// ---- The document buttons --------------------------------------------------------------

TEST(DocButtonsRules, NextDocNumber)
{
    const QList<std::pair<const char *, const char *>> cases{
        {"0000000041", "0000000042"}, {"12", "13"}, {"999", "1000"}, {"A9", "A10"},
        {"ФК-0099", "ФК-0100"}, {"ABC", "ABC1"}, {"", "1"}};
    for (const auto &c : cases)
        EXPECT_EQ(S(NextDocNumber(c.first)), c.second) << c.first;
}

TEST_F(DocLoadTest, CopyOfTheLastSavedDocumentProposesTheNextNumbers)
{
    struct Case
    {
        const char *type, *numb, *want;
    };
    for (const Case &c : {Case{"ФАКТУРА", "0000000041", "0000000042"}, Case{"ПКО", "12", "13"}}) {
        WorkHeader &h = doc->header;
        h.month = MonthName(3);
        h.tip = c.type;
        h.numb = c.numb;
        h.docDate = h.accDate = "15.03.2024";
        h.arc = "1";
        h.arcN = "7";
        h.opis = "Доставка";
        doc->grid().setRowCells(1, {"501", "", "", "", "", "", "", "", ""});
        doc->grid().setRowCells(2, {"702", "", "", "", "", "", "", "20", ""});
        doc->work().SaveAllMain(h);
        doc->work().SaveAllWork(doc->grid());
        ASSERT_TRUE(save->BtnSaveDocClick()) << S(rec.messages.join("|"));
        ASSERT_GT(doc->LastSavedDocKey, 0);
        TDocButtons b(*doc);
        b.BtnDocPasteClick();
        EXPECT_EQ(S(doc->header.numb), c.want);
        EXPECT_EQ(S(doc->header.arcN), "8");
        EXPECT_EQ(S(doc->statusLbl), "НОВ!");
        EXPECT_EQ(doc->StoredDocKey, 0);
        EXPECT_EQ(S(doc->grid().cell(2, 1)), "702");
        EXPECT_EQ(S(doc->grid().cell(2, kAmountCol)), "20.00");
    }
}

TEST_F(DocLoadTest, LeaveGuardAsksOnlyForACompleteOpenDocument)
{
    QStringList asked;
    int answer = 2;
    TDocButtons b(*doc);
    b.AskYesNoCancel = [&](const QString &t) {
        asked << t;
        return answer;
    };
    int saves = 0;
    doc->saveDocument = [&] { return ++saves > 0; };
    WorkHeader &h = doc->header;
    h.tip = "ПКО";
    h.numb = "1";
    h.docDate = h.accDate = "15.03.2024";
    h.arc = "1";
    h.arcN = "";
    h.opis = "x";
    EXPECT_TRUE(b.LeaveGuard(false));   // no archive number: nothing asked
    EXPECT_TRUE(asked.isEmpty());
    h.arcN = "3";
    EXPECT_FALSE(b.LeaveGuard(false));  // Cancel
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith("Преди да преминете към нов документ трябва да запишете"));
    answer = 1;
    EXPECT_TRUE(b.LeaveGuard(true));
    EXPECT_TRUE(asked[1].startsWith("Преди да изберете друг документ трябва"));
    EXPECT_EQ(saves, 1);
    doc->statusLbl = "ИЗТРИТ!";
    EXPECT_TRUE(b.LeaveGuard(true));
    EXPECT_EQ(asked.size(), 2);
    doc->statusLbl = "НОВ!";
    doc->params.sysMesLock = true;
    doc->params.sysExCheckMes = doc->DocMonth;
    EXPECT_TRUE(b.LeaveGuard(true));
    EXPECT_EQ(asked.size(), 2);
    // A stored document that may not be corrected has nothing to save: nothing is asked.
    doc->params.sysMesLock = false;
    doc->params.sysDocLock = true;
    doc->statusLbl = "ЗАПИСАН!";
    EXPECT_TRUE(b.LeaveGuard(true));
    EXPECT_TRUE(b.LeaveGuard(false));
    EXPECT_EQ(asked.size(), 2);
    doc->params.sysDocLock = false;
    // The picker receives the shown stored document by its key; the choice is loaded.
    const int key = SaveSample();
    doc->statusLbl = "ЗАПИСАН!";
    doc->StoredDocKey = key;
    answer = 0;
    int pre = -1;
    b.ShowPicker = [&](int preselect, bool, bool *deleted) {
        pre = preselect;
        *deleted = false;
        return key;
    };
    b.BtnSelectClick();
    EXPECT_EQ(pre, key);
    EXPECT_EQ(S(doc->statusLbl), "ЗАПИСАН!");
    EXPECT_EQ(S(doc->grid().cell(1, 1)), "302");
}

TEST_F(DocLoadTest, RowDeleteQuantityPostingAndPrintTables)
{
    const int key = SaveSample();
    ASSERT_TRUE(LoadDoc(*doc, key, false));
    TDocButtons b(*doc);
    // A second stock pair without lines receives the first row's lines.
    for (int r : {5, 6}) {
        doc->curRow = r;
        doc->grid().setCell(r, 1, r == 5 ? "302" : "401");
        doc->SetSmetStru(true);
    }
    doc->grid().setCell(5, 2, "2");
    doc->grid().setCell(6, 2, "1");
    b.ESmetKontClick();
    EXPECT_EQ(S(CalcMat(wdb, doc->work().tables().mat, 5, 2)), "100.00");
    EXPECT_EQ(S(doc->grid().cell(5, kAmountCol)), "100.00");
    EXPECT_EQ(S(doc->header.total), "150.00");  // the total counts credit rows
    // The correspondences skip a pair whose credit row is empty.
    doc->grid().setCell(6, 1, "");
    ASSERT_TRUE(b.FillContPrint());
    QSqlQuery q(wdb);
    ASSERT_TRUE(q.exec("SELECT Statia, DtSmet, DtName, KtSmet, Suma FROM ECONT ORDER BY Statia"));
    QStringList got;
    while (q.next())
        got << q.value(0).toString() + " " + q.value(1).toString() + "/" + q.value(3).toString() +
                   " " + QString::number(q.value(4).toDouble());
    EXPECT_EQ(got, (QStringList{"1 302/401 100", "3 501/702 50"}));
    ASSERT_TRUE(b.FillDocPrint());
    ASSERT_TRUE(q.exec("SELECT COUNT(*), SUM(Suma) FROM ESMET") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 4);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 250);
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM ENAT") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    // Deleting a debit row leaves the total; the credit row recomputes it.
    doc->grid().setCell(6, 1, "401");
    doc->curRow = 5;
    b.ESmetDelClick();
    EXPECT_EQ(S(CalcMat(wdb, doc->work().tables().mat, 5, 2)), "0.00");
    EXPECT_EQ(S(doc->header.total), "150.00");
    doc->curRow = 4;
    b.ESmetDelClick();
    EXPECT_EQ(S(doc->header.total), "100.00");
    EXPECT_TRUE(doc->grid().rowCells(4).join("").isEmpty());
}

} // namespace
