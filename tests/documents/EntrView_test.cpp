// The batch editor's engine on a real main database and work database: its tables, the
// filter and the load of a batch, and the rules of its grids.
#include "BatchTestSupport.h"

using namespace mirt;
using namespace mirt::documents;

namespace {

using BatchTablesTest = batchtest::BatchTest;

TEST_F(BatchTablesTest, MissingWorkTablesAreCreatedEmpty)
{
    QSqlQuery q(wdb);
    ASSERT_TRUE(q.exec("DROP TABLE EDOC"));
    ASSERT_TRUE(q.exec("DROP TABLE EDOCMAT"));
    ASSERT_TRUE(Activate());
    EXPECT_TRUE(local::TableExists(wdb, "EDOC"));
    EXPECT_TRUE(local::TableExists(wdb, "EDOCMAT"));
    EXPECT_TRUE(view->work().Docs().isEmpty());
}

TEST_F(BatchTablesTest, LeftBatchIsShownAgainInItsMonth)
{
    BatchDoc d;
    d.Status = StChanged;
    d.OldMesec = d.NewMesec = 2;
    d.DocType = "ФАКТУРА";
    ASSERT_TRUE(BatchWork(wdb).PutDoc(d));
    ASSERT_TRUE(Activate());
    EXPECT_EQ(view->BatchMonth, 2);
    EXPECT_EQ(view->curDoc, d.WKey);
    EXPECT_EQ(workMonth, 2);
}

TEST_F(BatchTablesTest, MonthListEndsAtTheCurrentMonth)
{
    SysTekMes = 3;
    ASSERT_TRUE(Activate());
    EXPECT_EQ(view->monthList.mid(0, 3), QStringList({"януари", "февруари", "март"}));
    for (int m = 3; m < 12; ++m)
        EXPECT_TRUE(view->monthList.at(m).isEmpty()) << m;
    EXPECT_FALSE(view->CBoxMesecChange("април"));
    EXPECT_TRUE(view->CBoxMesecChange("февруари"));
    EXPECT_EQ(view->BatchMonth, 2);
}

TEST_F(BatchTablesTest, OneMissingCopyTableDisablesCopying)
{
    view->createMemTable = [this](const QString &table, QString *error) {
        if (table == "MEMKT") {
            *error = "no memory";
            return false;
        }
        QSqlQuery q(wdb);
        return q.exec("CREATE TABLE IF NOT EXISTS " + table + " (WKey INTEGER)");
    };
    ASSERT_TRUE(Activate());
    EXPECT_FALSE(view->MemTablesOk);
    ASSERT_FALSE(rec.messages.isEmpty());
    EXPECT_TRUE(rec.messages.last().contains("създадена работната таблица MemKt."));
}

TEST_F(BatchTablesTest, CopyTablesAreGoneAfterClosing)
{
    ASSERT_TRUE(Activate());
    EXPECT_TRUE(view->MemTablesOk);
    for (const char *t : {"MEMDOC", "MEMCONT", "MEMMAT", "MEMVAL", "MEMDT", "MEMKT"})
        EXPECT_TRUE(local::TableExists(wdb, t)) << t;
    view->FormClose();
    for (const char *t : {"MEMDOC", "MEMCONT", "MEMMAT", "MEMVAL", "MEMDT", "MEMKT"})
        EXPECT_FALSE(local::TableExists(wdb, t)) << t;
}

TEST_F(BatchTablesTest, OptionsDefaultWithoutTheirFileAndComeBackAfterClosing)
{
    SysNom = 1;
    ASSERT_TRUE(Activate());
    EXPECT_FALSE(view->options.autoNumb);
    EXPECT_FALSE(view->options.kodSort);
    EXPECT_TRUE(view->options.sortDocDef);
    view->options.autoNumb = true;
    view->options.kodSort = true;
    view->options.sortDocDef = false;
    view->FormClose();
    ASSERT_TRUE(QFile::exists(QDir(work.path()).filePath("DSPar2.XML")));
    Renew();
    ASSERT_TRUE(Activate());
    EXPECT_TRUE(view->options.autoNumb);
    EXPECT_TRUE(view->options.kodSort);
    EXPECT_FALSE(view->options.sortDocDef);
}

TEST_F(BatchTablesTest, EmptyingTheBatchTakesItsLinesAndQuantityRows)
{
    ASSERT_TRUE(Activate());
    ASSERT_TRUE(view->NewDocument());
    ASSERT_TRUE(view->NewLine(true));
    entry::MatLine m;
    m.analKey = int(view->curLine);
    m.mat = "125";
    ASSERT_TRUE(view->work().AddMat(m));
    ASSERT_TRUE(view->InitGrids(false));
    for (const char *t : {"EDOC", "EDOCCONT", "EDOCMAT"})
        EXPECT_EQ(Rows(t), 0) << t;
}

// ---- Filter and loading --------------------------------------------------------------------

class BatchLoadTest : public batchtest::BatchTest
{
protected:
    void SetUp() override
    {
        batchtest::BatchTest::SetUp();
        ASSERT_TRUE(Activate());
    }
};

TEST_F(BatchLoadTest, StoredDocumentsComeWithTheirLinesAndQuantityRows)
{
    const int key = Post(test::sampleDocument());
    ASSERT_GT(key, 0);
    ASSERT_TRUE(view->BtnFilterClick());
    const QList<BatchDoc> docs = view->work().Docs();
    ASSERT_EQ(docs.size(), 1);
    const BatchDoc &d = docs.first();
    EXPECT_EQ(d.Status, StStored);
    EXPECT_EQ(d.OldMesec, 3);
    EXPECT_EQ(d.NewMesec, 3);
    EXPECT_EQ(d.DocKey, key);
    EXPECT_EQ(d.DocNumb, "0000000001");
    EXPECT_EQ(d.DocDate, QDate(2024, 3, 15));
    const QList<BatchLine> lines = view->work().Lines(d.WKey);
    ASSERT_EQ(lines.size(), 4);
    // Posting order, debit before credit, numbered from 1.
    EXPECT_EQ(lines[0].Dt, "Дт");
    EXPECT_EQ(lines[0].Smetka, "302");
    EXPECT_EQ(lines[0].Statia, 1);
    EXPECT_EQ(lines[0].AnalName[0], "1");
    EXPECT_EQ(lines[0].Naturi, "Матер.");
    EXPECT_DOUBLE_EQ(lines[0].Suma, 100.0);
    EXPECT_EQ(lines[1].Dt, "Кт");
    EXPECT_EQ(lines[1].Smetka, "401");
    EXPECT_DOUBLE_EQ(lines[1].Suma, 100.0);
    EXPECT_EQ(lines[2].Smetka, "503");
    EXPECT_EQ(lines[2].Naturi, "Валута");
    EXPECT_DOUBLE_EQ(lines[2].Suma, 195.58);
    // A side without quantities: 0 on the debit line, the amount on the credit line.
    EXPECT_EQ(lines[3].Smetka, "501");
    EXPECT_DOUBLE_EQ(lines[3].Suma, 195.58);
    const QList<entry::MatLine> mats = view->work().MatLines(lines[0].ContKey);
    ASSERT_EQ(mats.size(), 1);
    EXPECT_EQ(mats[0].mat, "125");
    EXPECT_EQ(mats[0].matName, "Брашно");
    EXPECT_DOUBLE_EQ(mats[0].quant, 10);
    EXPECT_DOUBLE_EQ(mats[0].cena, 10);
    const QList<entry::ValLine> vals = view->work().ValLines(lines[2].ContKey);
    ASSERT_EQ(vals.size(), 1);
    EXPECT_EQ(vals[0].val, "EURO");
    EXPECT_EQ(vals[0].valName, "Евро");
    EXPECT_DOUBLE_EQ(vals[0].quant, 100);
    EXPECT_DOUBLE_EQ(vals[0].kurs, 1.9558);
}

TEST_F(BatchLoadTest, CreditSideWithoutQuantitiesOnDebitLineShowsZero)
{
    test::DocSpec d;
    test::Posting p;
    p.dt = {"501", {}, {}};
    p.kt = {"702", {}, {}};
    p.suma = 12.5;
    d.postings << p;
    ASSERT_GT(Post(d), 0);
    ASSERT_TRUE(view->BtnFilterClick());
    const QList<BatchLine> lines = view->work().Lines(view->curDoc);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_DOUBLE_EQ(lines[0].Suma, 0);
    EXPECT_DOUBLE_EQ(lines[1].Suma, 12.5);
}

TEST_F(BatchLoadTest, NamesReplaceCodesWhenWorkingByName)
{
    ASSERT_GT(Post(test::sampleDocument()), 0);
    view->options.kodSort = false;
    ASSERT_TRUE(view->BtnFilterClick());
    const QList<BatchLine> lines = view->work().Lines(view->curDoc);
    EXPECT_EQ(lines[0].AnalName[0], "Склад 1");
    EXPECT_EQ(lines[1].AnalName[0], "Доставчик ЕООД");
}

TEST_F(BatchLoadTest, DeletedDocumentsComeFromTheArchive)
{
    const int key = Post(test::sampleDocument());
    {
        db::WriteGuard g(fb->db().IBTrans());
        entry::TDBProc proc(fb->db(), false);
        proc.SaveDocD(key, 1);
        QString error;
        ASSERT_TRUE(test::deleteDocument(fb->db(), key, true, true, &error)) << batchtest::S(error);
        ASSERT_TRUE(g.commit());
    }
    ASSERT_TRUE(view->BtnFilterClick());
    EXPECT_TRUE(view->work().Docs().isEmpty());
    view->ShowDeleted = 1;
    ASSERT_TRUE(view->BtnFilterClick());
    const QList<BatchDoc> docs = view->work().Docs();
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(docs[0].Status, StDeleted);
    const QList<BatchLine> lines = view->work().Lines(docs[0].WKey);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(view->work().MatLines(lines[0].ContKey).size(), 1);
    EXPECT_EQ(view->work().ValLines(lines[2].ContKey).size(), 1);
}

TEST_F(BatchLoadTest, AmountBounds)
{
    for (auto [numb, suma] : {std::pair{"1", 10.0}, std::pair{"2", 20.0}, std::pair{"3", 30.0}})
        ASSERT_GT(Post(Simple(numb, suma)), 0);
    struct Case
    {
        const char *name;
        double s1, s2;
        QStringList numbers;
    } cases[] = {
        {"equal bounds select that amount", 20, 20, {"2"}},
        {"both bounds", 15, 30, {"2", "3"}},
        {"only the first", 20, 0, {"2", "3"}},
        {"only the second", 0, 20, {"1", "2"}},
        {"zero is no bound", 0, 0, {"1", "2", "3"}},
    };
    for (const Case &c : cases) {
        view->filter.suma1 = c.s1;
        view->filter.suma2 = c.s2;
        ASSERT_TRUE(view->BtnFilterClick()) << c.name;
        EXPECT_EQ(Numbers(), c.numbers) << c.name;
        // With an account the bounds apply to the postings.
        view->filter.dtSmet = "501";
        ASSERT_TRUE(view->BtnFilterClick()) << c.name;
        EXPECT_EQ(Numbers(), c.numbers) << c.name << " (postings)";
        view->filter.dtSmet.clear();
    }
}

TEST_F(BatchLoadTest, DocumentWithTwoMatchingPostingsIsSelectedOnce)
{
    test::DocSpec d = Simple("1", 10);
    d.postings << d.postings.first();
    ASSERT_GT(Post(d), 0);
    view->filter.dtSmet = "501";
    view->filter.ktSmet = "702";
    ASSERT_TRUE(view->BtnFilterClick());
    EXPECT_EQ(Numbers(), QStringList({"1"}));
    view->filter.ktSmet = "401";
    ASSERT_TRUE(view->BtnFilterClick());
    EXPECT_TRUE(Numbers().isEmpty());
}

TEST_F(BatchLoadTest, OtherFilterFields)
{
    test::DocSpec a = Simple("1", 10);
    a.type = "ПКО";
    a.arc = "5";
    test::DocSpec b = Simple("2", 10);
    b.date = QDate(2024, 3, 20);
    ASSERT_GT(Post(a), 0);
    ASSERT_GT(Post(b), 0);
    test::DocSpec other = Simple("3", 10);
    other.month = 2;
    other.date = QDate(2024, 2, 10);
    ASSERT_GT(Post(other), 0);
    ASSERT_TRUE(view->BtnFilterClick());
    EXPECT_EQ(Numbers(), QStringList({"1", "2"})); // ПКО before ФАКТУРА
    view->TipDocChange("Приходен касов ордер");
    EXPECT_EQ(view->FilterDocType, "ПКО");
    ASSERT_TRUE(view->BtnFilterClick());
    EXPECT_EQ(Numbers(), QStringList({"1"}));
    view->TipDocChange("");
    view->filter.arc = "5";
    ASSERT_TRUE(view->BtnFilterClick());
    EXPECT_EQ(Numbers(), QStringList({"1"}));
    view->filter.arc.clear();
    view->filter.docDateFrom = "16.03.2024";
    view->filter.docDateTo = "  .  .    ";
    ASSERT_TRUE(view->BtnFilterClick());
    EXPECT_EQ(Numbers(), QStringList({"2"}));
    view->filter.docDateFrom.clear();
    view->filter.fromNumb = "2";
    ASSERT_TRUE(view->BtnFilterClick());
    EXPECT_EQ(Numbers(), QStringList({"2"}));
}

TEST_F(BatchLoadTest, NumbersOrderAsNumbersOnlyWhenAllAreNumbers)
{
    for (const char *n : {"10", "2", "1"})
        ASSERT_GT(Post(Simple(n, 1)), 0);
    view->filter.order = {1, 0, 2, 3, 4};
    ASSERT_TRUE(view->BtnFilterClick());
    EXPECT_EQ(view->NumbSortMode, 'R');
    EXPECT_EQ(Numbers(), QStringList({"1", "2", "10"}));
    test::DocSpec other = Simple("A1", 1);
    other.month = 2;
    other.date = QDate(2024, 2, 1);
    ASSERT_GT(Post(other), 0);
    ASSERT_TRUE(view->BtnFilterClick());
    EXPECT_EQ(view->NumbSortMode, 'L');
    EXPECT_EQ(Numbers(), QStringList({"1", "10", "2"}));
    // Without the option the modes stay as they are.
    view->options.sortDocDef = false;
    view->NumbSortMode = 'L';
    ASSERT_TRUE(view->BtnFilterClick());
    EXPECT_EQ(view->NumbSortMode, 'L');
}

TEST_F(BatchLoadTest, SelectionReplacesTheWholeBatch)
{
    ASSERT_TRUE(view->NewDocument());
    ASSERT_GT(Post(Simple("1", 1)), 0);
    ASSERT_TRUE(view->BtnFilterClick());
    EXPECT_EQ(Numbers(), QStringList({"1"}));
    EXPECT_TRUE(view->GridEventsOn);
}

} // namespace
