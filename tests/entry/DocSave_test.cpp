#include "DDSTables.h"
#include "Database.h"
#include "DocSave.h"
#include "EntrySuite.h"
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

using namespace mirt;
using namespace mirt::entry;

namespace {
std::string S(const QString &s) { return s.toStdString(); }

class DocSaveTest : public entrytest::EntrySuite<DocSaveTest>
{
protected:
    static void SetUpTestSuite()
    {
        SetUpDatabase(
            true,
            {"INSERT INTO SMETDEF (SDEF_SMETKA, SDEF_NAME) VALUES ('411', 'Клиенти')",
             "UPDATE KONTR SET KONT_BULSTAT='123456789', KONT_DAN='BG123456789' WHERE KONT_CODE='1'"});
    }
    void SetUp() override
    {
        OpenWork("docsave");
        SysNom = 0;
        SysTotalDec = 2;
        SysDocLock = false;
        SysMesLock = false;
        SysDDSReg = false;
        SysDelRecs = true;
        CurPerson = "Оператор";
        SysExNoDDSIn = 101;
        SysExDDSIn = 102;
        SysExNoDDSOut = 208;
        SysExDDSOut = 201;
        DDSVidReg = 1;
        doc = std::make_unique<TEntryDoc>(fb->db(), wdb);
        ASSERT_TRUE(doc->FormActivate(QDate(2024, 3, 10)));
        doc->options.autoNumb = true;
        proc = std::make_unique<TDBProc>(fb->db(), false);
        dds = std::make_unique<TDDSData>(fb->db());
        save = std::make_unique<TDocSave>(*doc, *proc, *dds);
        save->AskYesNoCancel = [this](const QString &t) {
            questions3 << t;
            return answer3;
        };
        Clean();
    }
    void TearDown() override
    {
        save.reset();
        dds.reset();
        proc.reset();
        doc.reset();
        CloseWork();
    }
    // Every test starts from an empty ledger.
    void Clean() { EmptyLedger(true); }
    void Header(const QString &type, const QString &numb, const QString &date = "15.03.2024")
    {
        WorkHeader &h = doc->header;
        h.month = MonthName(3);
        doc->DocMonth = 3;
        h.tip = type;
        h.numb = numb;
        h.docDate = date;
        h.accDate = date;
        h.arc = "1";
        h.arcN = "7";
        h.opis = "Доставка";
    }
    // 302 (store 1) / 401 (contractor 1) 100.00 with 10 units of material 125, and 501 / 702.
    void TwoPairs(double quant = 10)
    {
        PostingGrid &g = doc->grid();
        g.setRowCells(1, {"302", "1", "", "", "", "", "", "100", "Матер."});
        g.setRowCells(2, {"401", "1", "", "", "", "", "", "100", ""});
        g.setRowCells(3, {"501", "", "", "", "", "", "", "", ""});
        g.setRowCells(4, {"702", "", "", "", "", "", "", "50", ""});
        QSqlQuery q(wdb);
        ASSERT_TRUE(q.exec("DELETE FROM " + doc->work().tables().mat));
        q.prepare("INSERT INTO " + doc->work().tables().mat +
                  " (AnalKey, Mat, MatName, Quant, LevaSt, Discount, DDS, Akciz) "
                  "VALUES (1, '125', 'Брашно', ?, 100, 0, 0, 0)");
        q.addBindValue(quant);
        ASSERT_TRUE(q.exec());
    }
    int Count(const QString &sql, const QVariantList &v = {})
    {
        db::ensureRead(fb->db());
        QSqlQuery q = fb->db().query();
        if (!fb->db().exec(q, sql, v) || !q.next())
            return -1;
        return q.value(0).toInt();
    }
    QVariant Value(const QString &sql, const QVariantList &v = {})
    {
        db::ensureRead(fb->db());
        QSqlQuery q = fb->db().query();
        if (!fb->db().exec(q, sql, v) || !q.next())
            return {};
        return q.value(0);
    }
    bool Exec(const QString &sql)
    {
        db::WriteGuard g(fb->db().IBTrans());
        QSqlQuery q = fb->db().query();
        return fb->db().exec(q, sql) && g.commit();
    }
    void Counter(const QString &key, const QString &next)
    {
        QSqlQuery q(wdb);
        q.prepare("INSERT OR REPLACE INTO AUTONUMB (DocType, DocName, NextNumb) VALUES (?, ?, ?)");
        q.addBindValue(key);
        q.addBindValue(key);
        q.addBindValue(next);
        ASSERT_TRUE(q.exec());
    }
    QString NextNumb(const QString &key)
    {
        QSqlQuery q(wdb);
        q.prepare("SELECT NextNumb FROM AUTONUMB WHERE DocType = ?");
        q.addBindValue(key);
        return q.exec() && q.next() ? q.value(0).toString() : QString("?");
    }
    // The VAT dialog as the user confirms it: the proposed deal with the document's amounts,
    // or the given lines.
    void ConfirmVat(QList<std::pair<int, std::pair<double, double>>> lines = {})
    {
        save->ShowDDS = [lines](TDDSData &s) {
            s.FormActivate();
            for (const auto &l : lines)
                s.SetDealLine(l.first, l.second.first, l.second.second);
            if (!lines.isEmpty()) {
                s.CalcDDS();
                s.SumaFld = s.LinesSuma;
                s.DDSFld = s.LinesDDS;
            }
            s.BtnSaveClick();
        };
    }

    regtest::Recorder rec;
    std::unique_ptr<TEntryDoc> doc;
    std::unique_ptr<TDBProc> proc;
    std::unique_ptr<TDDSData> dds;
    std::unique_ptr<TDocSave> save;
    QStringList questions3;
    int answer3 = 2;
};

// ---- The document check ------------------------------------------------------------------

struct CheckCase
{
    const char *name;
    QList<QStringList> rows;  // rows 1.. of the grid, columns 1..9
    bool ok;
    const char *message;      // part of the message, "" none
    const char *total;
};

TEST_F(DocSaveTest, CheckDocCases)
{
    const QStringList e9(9, QString());
    auto R = [](const QString &acc, const QString &a1, const QString &amount) {
        return QStringList{acc, a1, "", "", "", "", "", amount, ""};
    };
    const QList<CheckCase> cases = {
        {"grouped amount with a comma", {R("501", "", ""), R("702", "", "1 234,50")}, true, "",
         "1234.50"},
        {"a letter in the amount", {R("501", "", ""), R("702", "", "12a")}, false,
         "в полета за сума са въведени невалидни символи,вероятно запетая", ""},
        {"accounts without the credit amount", {R("501", "", ""), R("702", "", "")}, false,
         "не е въведена сумата по кредитната сметка! Моля коригирайте.", ""},
        {"an all-empty pair is ignored",
         {e9, e9, R("501", "", ""), R("702", "", "5")}, true, "", "5.00"},
        {"no credit account", {R("501", "", ""), R("", "", "5")}, false,
         "В счетоводната статия на ред 1 не е въведена кредитна сметка! Моля коригирайте.", ""},
        {"unknown account", {R("999", "", ""), R("702", "", "5")}, false,
         "Непозната сметка 999 Обработката се прекъсва", ""},
        {"level not filled", {R("302", "", ""), R("702", "", "5")}, false,
         "Не е попълнено полето за аналитичност ", ""},
        {"unknown item", {R("302", "9", ""), R("702", "", "5")}, false,
         " въведената аналитична сметка 9 липсва в номеклатура 3-", ""},
        {"no pair", {}, false,
         "В документа не са въведени никакви счетоводни статии.  Записът се отхвърля.", ""},
    };
    for (const CheckCase &c : cases) {
        doc->grid().clearAll();
        Header("ПКО", "1");
        for (int i = 0; i < c.rows.size(); ++i)
            doc->grid().setRowCells(i + 1, c.rows[i]);
        rec.messages.clear();
        int pairs = 0;
        EXPECT_EQ(save->CheckDoc(&pairs), c.ok) << c.name << " " << S(rec.messages.join("|"));
        if (*c.message) {
            ASSERT_FALSE(rec.messages.isEmpty()) << c.name;
            EXPECT_TRUE(rec.messages.last().contains(QString::fromUtf8(c.message)))
                << c.name << ": " << S(rec.messages.last());
        }
        if (c.ok) {
            EXPECT_EQ(doc->header.total, QString::fromUtf8(c.total)) << c.name;
        }
    }
}

TEST_F(DocSaveTest, CheckDocComparesTheStockLinesWithTheCredit)
{
    Header("ПКО", "1");
    TwoPairs();
    doc->grid().setCell(2, kAmountCol, "90");
    EXPECT_FALSE(save->CheckDoc(nullptr));
    ASSERT_FALSE(rec.messages.isEmpty());
    EXPECT_EQ(rec.messages.last(),
              "Различия в сумите по кореспондиращите сметки на редове 1 и 2 Моля коригирайте.");
    EXPECT_EQ(CalcMat(wdb, doc->work().tables().mat, 1, 2), "100.00");
    EXPECT_EQ(CalcMat(wdb, doc->work().tables().mat, 5, 2), "0.00");
}

// ---- Save, replace, delete ---------------------------------------------------------------

TEST_F(DocSaveTest, SavedReplacedSavedAsNewDeletedAndPurged)
{
    Header("ФАКТУРА", "0000000015");
    Counter("ФАКТУРА", "15");
    TwoPairs();
    ASSERT_TRUE(save->BtnSaveDocClick()) << S(rec.messages.join("|"));
    const int key = save->SavedDocKey;
    ASSERT_GT(key, 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC"), 1);
    EXPECT_DOUBLE_EQ(Value("SELECT DOC_SUMA FROM DOC WHERE DOC_KEY = ?", {key}).toDouble(), 150);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CONT WHERE CONT_DOCKEY = ? AND CONT_STATIA IN (1, 3)",
                    {key}),
              2);
    EXPECT_EQ(Value("SELECT L.SMETKA FROM CONT C JOIN LINK L ON L.ANAL_KEY = C.CONT_DTKEY "
                    "WHERE C.CONT_STATIA = 1").toString(),
              "302");
    EXPECT_EQ(Value("SELECT L.ANAL1 FROM CONT C JOIN LINK L ON L.ANAL_KEY = C.CONT_KTKEY "
                    "WHERE C.CONT_STATIA = 1").toString(),
              "1");
    EXPECT_DOUBLE_EQ(Value("SELECT MDOC_QUANT FROM MDOC WHERE MDOC_DOCKEY = ? AND MDOC_MAT = '1125' "
                           "AND MDOC_TIPKONT = 1",
                           {key})
                         .toDouble(),
                     10);
    EXPECT_TRUE(fb->problems(2024).isEmpty()) << S(fb->problems(2024).join("\n"));
    EXPECT_EQ(NextNumb("ФАКТУРА"), "16");
    EXPECT_EQ(doc->statusLbl, "НОВ!");  // the form is cleared for the next document
    EXPECT_EQ(doc->LastSavedDocKey, key);

    // The same header again: asked, replaced in place.
    Header("ФАКТУРА", "0000000015");
    TwoPairs();
    rec.answers = {true};
    ASSERT_TRUE(save->BtnSaveDocClick()) << S(rec.messages.join("|"));
    ASSERT_EQ(rec.questions.size(), 1);
    EXPECT_TRUE(rec.questions.first().endsWith("Замяна на документа ? Моля потвърдете."));
    EXPECT_EQ(save->SavedDocKey, key);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CONT"), 2);
    EXPECT_EQ(NextNumb("ФАКТУРА"), "16");  // 15 is no longer the counter's next number
    EXPECT_TRUE(fb->problems(2024).isEmpty());

    // A changed header of the stored document: No saves it as a new one.
    doc->LoadDocKey = key;  // the stored document stays on the form
    Header("ФАКТУРА", "0000000016");
    TwoPairs();
    doc->StoredDocKey = key;
    answer3 = 0;
    ASSERT_TRUE(save->BtnSaveDocClick()) << S(rec.messages.join("|"));
    ASSERT_EQ(questions3.size(), 1);
    EXPECT_TRUE(questions3.first().startsWith(
        QString("В базата данни под служебен номер %1 e записа:").arg(key)));
    const int second = save->SavedDocKey;
    EXPECT_NE(second, key);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC"), 2);
    EXPECT_EQ(NextNumb("ФАКТУРА"), "17");
    // Cancel writes nothing; Yes reverses the old one.
    Header("ФАКТУРА", "0000000099");
    doc->StoredDocKey = second;
    answer3 = 2;
    EXPECT_FALSE(save->BtnSaveDocClick());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC"), 2);
    answer3 = 1;
    ASSERT_TRUE(save->BtnSaveDocClick());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC WHERE DOC_KEY = ?", {second}), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC"), 2);
    EXPECT_TRUE(fb->problems(2024).isEmpty());

    // Deleted into the archive, then purged from it.
    const int third = save->SavedDocKey;
    doc->StoredDocKey = third;
    rec.answers = {true, true};
    ASSERT_TRUE(save->BtnDelDocClick()) << S(rec.messages.join("|"));
    EXPECT_EQ(doc->statusLbl, "ИЗТРИТ!");
    EXPECT_EQ(doc->DeletedDocKey, third);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC WHERE DOC_KEY = ?", {third}), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOCD WHERE DOC_KEY = ?", {third}), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CONTD WHERE CONT_DOCKEY = ?", {third}), 2);
    EXPECT_TRUE(fb->problems(2024).isEmpty());
    rec.answers = {true};
    ASSERT_TRUE(save->BtnDelDocClick());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOCD"), 0);
    EXPECT_EQ(doc->statusLbl, "НОВ!");
}

TEST_F(DocSaveTest, DeleteAsksTwiceAndNeedsAStoredDocument)
{
    Header("ПКО", "5");
    TwoPairs();
    rec.answers = {true, true};
    EXPECT_FALSE(save->BtnDelDocClick());
    EXPECT_TRUE(rec.messages.last().startsWith("В базата данни няма записан документ"));
    ASSERT_TRUE(save->BtnSaveDocClick());
    Header("ПКО", "5");
    rec.answers = {true, false};
    EXPECT_FALSE(save->BtnDelDocClick());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC"), 1);
    rec.answers = {true, true};
    EXPECT_TRUE(save->BtnDelDocClick());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC"), 0);
}

TEST_F(DocSaveTest, PeriodLockRefusesSaveAndDelete)
{
    SysMesLock = true;
    SysExCheckMes = 3;
    doc->params = EntryParams::FromSession();
    Header("ПКО", "1");
    TwoPairs();
    EXPECT_FALSE(save->BtnSaveDocClick());
    ASSERT_FALSE(rec.messages.isEmpty());
    EXPECT_TRUE(rec.messages.last().endsWith("Записът на документа се отхвърля."));
    EXPECT_EQ(rec.captions.last(), "МИРТ-УЗА проверка...");
    EXPECT_FALSE(save->BtnDelDocClick());
    EXPECT_TRUE(rec.messages.last().endsWith("Изтриването на документа се отхвърля."));
    SysMesLock = false;
}

// ---- VAT documents -----------------------------------------------------------------------

TEST_F(DocSaveTest, VatDocumentWithOneDealAndWithSeveral)
{
    SysDDSReg = true;
    doc->params = EntryParams::FromSession();
    Header("ДДС-ДФ", "0000000001");
    PostingGrid &g = doc->grid();
    g.setRowCells(1, {"501", "", "", "", "", "", "", "", ""});
    g.setRowCells(2, {"702", "", "", "", "", "", "", "100", ""});
    g.setRowCells(3, {"501", "", "", "", "", "", "", "", ""});
    g.setRowCells(4, {"4532", "", "", "", "", "", "", "20", ""});
    ConfirmVat();
    dds->Tag = 0;
    // The dialog needs an ID: the contractor of the code.
    save->ShowDDS = [](TDDSData &s) {
        s.FormActivate();
        s.IdBox = "123456789";
        s.BulstatChange();
        s.BtnSaveClick();
    };
    ASSERT_TRUE(save->BtnSaveDocClick()) << S(rec.messages.join("|"));
    const int key = save->SavedDocKey;
    EXPECT_EQ(Value("SELECT DNEV_SDELKA FROM DNEV WHERE DNEV_DOCKEY = ?", {key}).toInt(), 201);
    EXPECT_DOUBLE_EQ(Value("SELECT DNEV_SUMA FROM DNEV WHERE DNEV_DOCKEY = ?", {key}).toDouble(), 100);
    EXPECT_DOUBLE_EQ(Value("SELECT DNEV_DDS FROM DNEV WHERE DNEV_DOCKEY = ?", {key}).toDouble(), 20);
    EXPECT_EQ(Value("SELECT DNEV_BULSTAT FROM DNEV WHERE DNEV_DOCKEY = ?", {key}).toString(),
              "123456789");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DNEVDDS"), 0);
    EXPECT_DOUBLE_EQ(Value("SELECT CONT_DDS FROM CONT WHERE CONT_STATIA = 3").toDouble(), 20);
    EXPECT_FALSE(QFile::exists(DdsEntryPath(WorkDir)));
    EXPECT_EQ(dds->Tag, 0);

    // Two deals: 99 and the lines in DNEVDDS.
    Header("ДДС-ДФ", "0000000002");
    g.setRowCells(1, {"501", "", "", "", "", "", "", "", ""});
    g.setRowCells(2, {"702", "", "", "", "", "", "", "150", ""});
    g.setRowCells(3, {"501", "", "", "", "", "", "", "", ""});
    g.setRowCells(4, {"4532", "", "", "", "", "", "", "20", ""});
    save->ShowDDS = [](TDDSData &s) {
        s.FormActivate();
        s.IdBox = "123456789";
        s.BulstatChange();
        for (int i = 0; i < s.Deals.size(); ++i)
            if (s.Deals[i].oper == 208)
                s.SetCellText(i, false, "50");
            else if (s.Deals[i].oper == 201)
                s.SetCellText(i, false, "100");
        s.BtnSaveClick();
    };
    ASSERT_TRUE(save->BtnSaveDocClick()) << S(rec.messages.join("|"));
    const int key2 = save->SavedDocKey;
    EXPECT_EQ(Value("SELECT DNEV_SDELKA FROM DNEV WHERE DNEV_DOCKEY = ?", {key2}).toInt(), 99);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DNEVDDS WHERE DNEVDDS_DOCKEY = ?", {key2}), 2);
    EXPECT_DOUBLE_EQ(Value("SELECT DNEVDDS_SUMA FROM DNEVDDS WHERE DNEVDDS_SDELKA = 208").toDouble(),
                     50);
    EXPECT_FALSE(QFile::exists(DdsEntryPath(WorkDir)));

    // Cancelled in the dialog: nothing is written.
    Header("ДДС-ДФ", "0000000003");
    g.setRowCells(1, {"501", "", "", "", "", "", "", "", ""});
    g.setRowCells(2, {"702", "", "", "", "", "", "", "10", ""});
    save->ShowDDS = [](TDDSData &s) {
        s.FormActivate();
        s.BtnCancelClick();
    };
    EXPECT_FALSE(save->BtnSaveDocClick());
    EXPECT_TRUE(rec.messages.last().startsWith("Отказан запис на документа от екрана"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC"), 2);
    SysDDSReg = false;
}

TEST_F(DocSaveTest, VatClosedMonthKeepsTheJournalOfACorrectedDocument)
{
    SysDDSReg = true;
    doc->params = EntryParams::FromSession();
    Header("ДДС-ДФ", "0000000005");
    PostingGrid &g = doc->grid();
    g.setRowCells(1, {"501", "", "", "", "", "", "", "", ""});
    g.setRowCells(2, {"702", "", "", "", "", "", "", "100", ""});
    g.setRowCells(3, {"501", "", "", "", "", "", "", "", ""});
    g.setRowCells(4, {"4532", "", "", "", "", "", "", "20", ""});
    save->ShowDDS = [](TDDSData &s) {
        s.FormActivate();
        s.IdBox = "123456789";
        s.BulstatChange();
        s.BtnSaveClick();
    };
    ASSERT_TRUE(save->BtnSaveDocClick()) << S(rec.messages.join("|"));
    const int key = save->SavedDocKey;
    ASSERT_TRUE(Exec("INSERT INTO DDS2007 (GODMES, LOCKMES) VALUES ('202403', '1')"));

    // A new VAT document is refused.
    Header("ДДС-ДФ", "0000000006");
    g.setRowCells(1, {"501", "", "", "", "", "", "", "", ""});
    g.setRowCells(2, {"702", "", "", "", "", "", "", "100", ""});
    EXPECT_FALSE(save->BtnSaveDocClick());
    EXPECT_TRUE(rec.messages.last().contains("нов ДДС-документ е отчетен по ДДС!"));

    // The stored one with a changed header: reversed, written with status 1, its journal
    // rows kept and moved to the new header.
    g.clearAll();
    Header("ДДС-ДФ", "0000000005", "16.03.2024");
    g.setRowCells(1, {"501", "", "", "", "", "", "", "", ""});
    g.setRowCells(2, {"702", "", "", "", "", "", "", "110", ""});
    doc->StoredDocKey = key;
    answer3 = 1;
    save->ShowDDS = [](TDDSData &) { FAIL() << "no VAT dialog in a closed month"; };
    ASSERT_TRUE(save->BtnSaveDocClick()) << S(rec.messages.join("|"));
    const int newKey = save->SavedDocKey;
    EXPECT_NE(newKey, key);
    EXPECT_EQ(Value("SELECT DOC_STATUS FROM DOC WHERE DOC_KEY = ?", {newKey}).toInt(), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC WHERE DOC_KEY = ?", {key}), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DNEV"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DNEV WHERE DNEV_DOCKEY = ?", {newKey}), 1);
    EXPECT_DOUBLE_EQ(Value("SELECT DNEV_SUMA FROM DNEV").toDouble(), 100);
    EXPECT_DOUBLE_EQ(Value("SELECT DOC_DDS FROM DOC WHERE DOC_KEY = ?", {newKey}).toDouble(), 20);
    EXPECT_TRUE(fb->problems(2024).isEmpty());

    // Saved again: a header of status 1 is not found by its fields, so the user is asked; Yes
    // reverses it and the journal rows follow once more.
    doc->LoadDocKey = newKey;
    Header("ДДС-ДФ", "0000000005", "16.03.2024");
    g.setRowCells(1, {"501", "", "", "", "", "", "", "", ""});
    g.setRowCells(2, {"702", "", "", "", "", "", "", "120", ""});
    doc->StoredDocKey = newKey;
    questions3.clear();
    ASSERT_TRUE(save->BtnSaveDocClick()) << S(rec.messages.join("|"));
    EXPECT_EQ(questions3.size(), 1);
    const int third = save->SavedDocKey;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DNEV WHERE DNEV_DOCKEY = ?", {third}), 1);
    EXPECT_TRUE(fb->problems(2024).isEmpty());
    SysDDSReg = false;
}

// ---- A failing write ---------------------------------------------------------------------

TEST_F(DocSaveTest, FailureAtTheStockLinesLeavesEverythingAsBefore)
{
    // One document already stored, and a hand-over file from the VAT dialog.
    Header("ФАКТУРА", "0000000001");
    TwoPairs();
    ASSERT_TRUE(save->BtnSaveDocClick());
    ASSERT_TRUE(Exec("CREATE TRIGGER T_TEST_FAIL_MDOC FOR MDOC BEFORE INSERT AS BEGIN "
                     "IF (NEW.MDOC_QUANT = 13) THEN EXCEPTION MIRT_ERROR 'отказ'; END"));
    const QStringList tables = {"DOC", "CONT", "MDOC", "VDOC", "LINK", "ANAL", "OBOR", "MNAL", "DNEV"};
    QList<QStringList> before;
    for (const QString &t : tables)
        before << test::tableRows(fb->db(), t);
    Counter("ФАКТУРА", "2");
    ASSERT_TRUE(SaveDdsEntry(DdsEntryPath(WorkDir), {}, nullptr));

    Header("ФАКТУРА", "0000000002");
    TwoPairs(13);
    doc->grid().setRowCells(1, {"302", "2", "", "", "", "", "", "100", "Матер."});  // a new LINK
    EXPECT_FALSE(save->BtnSaveDocClick());
    EXPECT_EQ(rec.messages.last(), "Неуспешен запис на документа!");
    EXPECT_TRUE(rec.messages.join("|").contains("Неуспешен запис на натурите от документа."));
    for (int i = 0; i < tables.size(); ++i)
        EXPECT_EQ(test::tableRows(fb->db(), tables[i]), before[i]) << S(tables[i]);
    EXPECT_EQ(NextNumb("ФАКТУРА"), "2");
    EXPECT_TRUE(QFile::exists(DdsEntryPath(WorkDir)));
    EXPECT_EQ(doc->header.numb, "0000000002");  // the form keeps the document
    ASSERT_TRUE(Exec("DROP TRIGGER T_TEST_FAIL_MDOC"));
}

// ---- Failed commits and lost connections --------------------------------------------------

TEST_F(DocSaveTest, RefusedCommitLeavesNoTransactionAndTheNextSaveGoesThrough)
{
    Header("ПКО", "1");
    TwoPairs();
    ASSERT_TRUE(save->BtnSaveDocClick());
    // The engine refuses the commit of document 2 (as a full disk would) while the table
    // names it.
    ASSERT_TRUE(Exec("CREATE TABLE TEST_REFUSE (NUMB VARCHAR(20))"));
    ASSERT_TRUE(Exec("CREATE TRIGGER T_TEST_REFUSE ACTIVE ON TRANSACTION COMMIT POSITION 20 AS "
                     "BEGIN IF (EXISTS (SELECT 1 FROM DOC D JOIN TEST_REFUSE R ON "
                     "R.NUMB = D.DOC_NUMB)) THEN EXCEPTION MIRT_ERROR 'няма място на диска'; END"));
    ASSERT_TRUE(Exec("INSERT INTO TEST_REFUSE VALUES ('2')"));

    Header("ПКО", "2");
    TwoPairs();
    rec.messages.clear();
    EXPECT_FALSE(save->BtnSaveDocClick());
    ASSERT_FALSE(rec.messages.isEmpty());
    EXPECT_TRUE(rec.messages.last().startsWith("Неуспешен запис на документа!\rГрешка: "))
        << S(rec.messages.last());
    EXPECT_TRUE(rec.messages.last().contains("няма място на диска")) << S(rec.messages.last());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC WHERE DOC_NUMB = '2'"), 0);
    EXPECT_EQ(doc->header.numb, "2"); // the form keeps the document
    // Nothing of the refused save stays in the engine: another workplace changes the balance
    // rows it had taken at once.
    EXPECT_EQ(test::openWriteTransactions(fb->db()), 0);
    {
        db::Database other;
        ASSERT_TRUE(other.open(fb->path(), QString())) << S(other.lastError());
        db::WriteGuard g(other.IBTrans());
        QSqlQuery q = other.query();
        EXPECT_TRUE(other.exec(q, "UPDATE OBOR SET OBOR_SALDO = OBOR_SALDO WHERE "
                                  "OBOR_SMETKA = '302'"))
            << S(other.lastError());
        EXPECT_TRUE(g.commit()) << S(g.lastError());
    }

    // The space is back: the same session saves the same document.
    ASSERT_TRUE(Exec("DELETE FROM TEST_REFUSE"));
    EXPECT_TRUE(save->BtnSaveDocClick()) << S(rec.messages.join("|"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC WHERE DOC_NUMB = '2'"), 1);
    MIRT_EXPECT_CONSISTENT(fb->problems(2024));
    ASSERT_TRUE(Exec("DROP TRIGGER T_TEST_REFUSE"));
    ASSERT_TRUE(Exec("DROP TABLE TEST_REFUSE"));
}

TEST_F(DocSaveTest, LostConnectionIsOpenedAgainForTheNextSave)
{
    Header("ПКО", "1");
    TwoPairs();
    ASSERT_TRUE(save->BtnSaveDocClick());
    const int self = Count("SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    {
        // The server ends this workplace's attachment (a restart, an administrator).
        db::Database other;
        ASSERT_TRUE(other.open(fb->path(), QString())) << S(other.lastError());
        db::WriteGuard g(other.IBTrans());
        QSqlQuery q = other.query();
        ASSERT_TRUE(other.exec(q, "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?",
                               {self}))
            << S(other.lastError());
        ASSERT_TRUE(g.commit());
    }
    Header("ПКО", "2");
    TwoPairs();
    rec.messages.clear();
    EXPECT_TRUE(save->BtnSaveDocClick()) << S(rec.messages.join("|"));
    EXPECT_NE(Count("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"), self);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC WHERE DOC_NUMB IN ('1', '2')"), 2);
    MIRT_EXPECT_CONSISTENT(fb->problems(2024));
}

} // namespace
