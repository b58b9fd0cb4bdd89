// The check, the save and the delete of a batch document on a real main database.
#include "BatchTestSupport.h"

#include "EntrViewSave.h"

using namespace mirt;
using namespace mirt::documents;
using batchtest::S;

namespace {

// Fixture for the tests below. The view with its work tables, the save object and the ledger all
// stay alive for one test. Questions are answered from rec.answers (yes or no) or answer3
// (three-way), so a test sets its answers before it calls the save or the delete.
class BatchSaveTest : public batchtest::BatchTest
{
protected:
    void SetUp() override
    {
        batchtest::BatchTest::SetUp();
        ASSERT_TRUE(Activate());
    }
    // Tests call this again after they change a Sys setting, and must then call Activate() again
    // as SetUp does. The callbacks sit on the save object built here, so any callback a test
    // installs has to be set after the last Renew().
    void Renew() override
    {
        batchtest::BatchTest::Renew();
        proc = std::make_unique<entry::TDBProc>(fb->db(), false);
        dds = std::make_unique<entry::TDDSData>(fb->db());
        save = std::make_unique<TEntryViewSave>(*view, *proc, *dds);
        // Three-way question: the text is kept and the preset answer returned. As the tests use
        // it, 0 stores a second document, 1 also removes the old one and 2 cancels.
        save->AskYesNoCancel = [this](const QString &t) {
            questions3 << t;
            return answer3;
        };
        // Plays the user of the VAT dialog, in the order a user would work: open it, enter the ID,
        // let the ID change take effect, save. The counter lets a test prove that the dialog was
        // or was not opened.
        save->ShowDDS = [this](entry::TDDSData &s) {
            ++ddsShown;
            s.FormActivate();
            s.IdBox = "123456789"; // the dialog needs an ID: that of contractor 1
            s.BulstatChange();
            s.BtnSaveClick();
        };
    }
    void TearDown() override
    {
        // The save object was built on the other two and on the view, so it goes first, and the
        // base class tears down the view and the database last.
        save.reset();
        dds.reset();
        proc.reset();
        batchtest::BatchTest::TearDown();
    }
    // A new document of 15.03.2024 in the batch, made current.
    BatchDoc &NewDoc(const QString &type = "ФАКТУРА", const QString &numb = "0000000005")
    {
        // EXPECT and not ASSERT, because the gtest ASSERT macros return without a value and cannot
        // be used in a function that returns one. The same holds in Line().
        EXPECT_TRUE(view->NewDocument());
        // This is the fixture's own copy. A change to it reaches the batch only through PutDoc(),
        // and what a save later changes in the current document is read with Current(), not from
        // here.
        doc = *view->CurrentDoc();
        doc.DocType = type;
        doc.DocNumb = numb;
        doc.DocDate = doc.AccDate = QDate(2024, 3, 15);
        // The archive fields must be filled for the document to pass the check; one case below
        // empties DocArcN and is refused for it.
        doc.DocArc = "1";
        doc.DocArcN = "7";
        doc.DocText = "Доставка";
        EXPECT_TRUE(view->work().PutDoc(doc));
        return doc;
    }
    void PutDoc() { ASSERT_TRUE(view->work().PutDoc(doc)); }
    // Adds one side of a posting to the document in doc, so NewDoc() must come first. Lines with
    // the same statia number belong together, and the debit line of a simple posting has to be
    // added before the credit line. The analytic codes fill AnalName from level 0 upwards.
    BatchLine Line(int statia, bool debit, const QString &smetka, double suma,
                   const QStringList &anal = {}, const QString &naturi = {})
    {
        BatchLine l;
        l.DocKey = doc.WKey;
        l.Statia = statia;
        l.Dt = debit ? "Дт" : "Кт";
        l.Smetka = smetka;
        for (int i = 0; i < anal.size(); ++i)
            l.AnalName[i] = anal[i];
        l.Suma = suma;
        l.Naturi = naturi;
        EXPECT_TRUE(view->work().PutLine(l));
        // The returned line is needed for its ContKey: Mat() and Val() tie their rows to it.
        return l;
    }
    // Adds a stock row to a line that came from Line(). The line itself must be marked "Матер." in
    // its naturi, and levaSt serves as both the delivery and the book amount here.
    void Mat(const BatchLine &l, double quant, double levaSt, const QString &mat = "125")
    {
        entry::MatLine m;
        m.analKey = int(l.ContKey);
        m.mat = mat;
        m.matName = "Брашно";
        m.quant = quant;
        m.levaSt = m.dostSt = levaSt;
        ASSERT_TRUE(view->work().AddMat(m));
    }
    // Adds a currency row to a line marked "Валута". The amount is passed in and not worked out
    // from the rate: 100 EUR at 1.95583 is 195.583, which the save test enters as 195.58.
    void Val(const BatchLine &l, double quant, double suma, const QString &val = "EURO")
    {
        entry::ValLine v;
        v.analKey = int(l.ContKey);
        v.val = val;
        v.quant = quant;
        v.suma = suma;
        v.bnbKurs = 1.95583;
        ASSERT_TRUE(view->work().AddVal(v));
    }
    // 302 (store 1) with 10 kg of material 125 / 401 (contractor 1) 100, and 501 / 702 50.
    void TwoPostings()
    {
        const BatchLine dt = Line(1, true, "302", 100, {"1"}, "Матер.");
        Mat(dt, 10, 100);
        Line(1, false, "401", 100, {"1"});
        // A zero on one side of a simple posting is allowed and takes the amount of the other
        // side, here 50. The total of 345.58 in the save test (100 + 50 + 195.58) depends on it.
        Line(2, true, "501", 0);
        Line(2, false, "702", 50);
    }
    // Returns a copy of the document as the view holds it now, with the status, key and month that
    // a save or delete has set.
    BatchDoc Current() { return *view->CurrentDoc(); }
    QString LastMessage() { return rec.messages.isEmpty() ? QString() : rec.messages.last(); }

    std::unique_ptr<entry::TDBProc> proc;
    std::unique_ptr<entry::TDDSData> dds;
    std::unique_ptr<TEntryViewSave> save;
    BatchDoc doc;
    QStringList questions3;
    // Cancel is the default, so a three-way question that a test did not expect stops the save
    // instead of writing something.
    int answer3 = 2;
    int ddsShown = 0;
};

// ---- Check ---------------------------------------------------------------------------------

TEST_F(BatchSaveTest, TheChecksRefuseWithTheirMessages)
{
    // One faulty document and the message it must give. The arrange step runs after NewDoc(),
    // because the lines need the key of the new document.
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        const char *message;
    };
    // Each case breaks one rule and keeps the rest in order, since only the last message is
    // compared. The header cases therefore add TwoPostings(), which passes the check, so that the
    // refusal can come only from the header field.
    const Case cases[] = {
        {"month out of range",
         [this] {
             doc.NewMesec = 13;
             PutDoc();
             TwoPostings();
         },
         "Невалиден месец. Допустими стойности от 1 до 12"},
        {"empty archive number",
         [this] {
             doc.DocArcN.clear();
             PutDoc();
             TwoPostings();
         },
         "Непопълнено поле: Арх.номер"},
        {"type outside nomenclature 2",
         [this] {
             doc.DocType = "XYZ";
             PutDoc();
             TwoPostings();
         },
         "Документ: XYZ липсва в номенклатурата!"},
        {"accounting month",
         [this] {
             // Still the year 2024, so the month rule is what refuses it and not the year rule
             // tested further down.
             doc.AccDate = QDate(2024, 2, 28);
             PutDoc();
             TwoPostings();
         },
         "В датата за осчетоводяване на документа е посочен месец\rразличен от месеца за "
         "обработка на документа!"},
        {"no postings", [] {}, "Не са въведени счетоводни статии в документа"},
        {"credit side missing", [this] { Line(1, true, "501", 0); },
         "Неправилна счетоводна статия 1. Липсва дебитна или кредитна сметка."},
        {"two main rows on each side",
         [this] {
             // A compound posting needs one side with a single row to act as the main account.
             // With two rows on both sides there is none, although the amounts balance at 20.
             Line(1, true, "501", 10);
             Line(1, true, "501", 10);
             Line(1, false, "702", 10);
             Line(1, false, "702", 10);
         },
         "Неправилна сложна счетоводна статия 1. Посочени е повече от една основна дебитна или "
         "кредитна сметка."},
        {"compound without the main amount",
         [this] {
             // The single debit row is the main account of the two credits. Its zero is not
             // replaced by 10 + 5 = 15, unlike the zero in a simple posting.
             Line(1, true, "501", 0);
             Line(1, false, "702", 10);
             Line(1, false, "702", 5);
         },
         "За сложна счетоводна статия 1. Въвеждането на сумата по главната дебитна или кредитна "
         "сметка е задължително!"},
        {"unequal sides",
         [this] {
             // Both amounts are given and differ, so neither is taken over from the other side.
             Line(1, true, "501", 20);
             Line(1, false, "702", 10);
         },
         "В счетоводна статия 1 сумата на дебитните и кредитните сметки не са равни."},
        {"empty analytic level",
         [this] {
             // Account 401 is kept by contractor and the code is left out. The next case gives a
             // code, 77, that the nomenclature does not hold.
             Line(1, true, "501", 0);
             Line(1, false, "401", 10);
         },
         "В счетоводната статия 1 за Кт 401 не e въведена аналитична сметка Контрагенти"},
        {"unknown analytic code",
         [this] {
             Line(1, true, "501", 0);
             Line(1, false, "401", 10, {"77"});
         },
         "В счетоводната статия 1 за Кт 401 въведената аналитична сметка 77 липсва в номеклатура "
         "8-Контрагенти"},
        {"stock line without its rows",
         [this] {
             // The line is marked as a stock line but Mat() is not called for it.
             Line(1, true, "302", 10, {"1"}, "Матер.");
             Line(1, false, "401", 10, {"1"});
         },
         "В счетоводната статия 1 за Дт 302 не въведени данни за натурите."},
        {"a statia entered from its credit line",
         [this] {
             // The order of entry counts, not only the balance: posting 2 has the same accounts
             // and amounts as posting 1, but its credit line was added first.
             Line(1, true, "501", 10);
             Line(1, false, "702", 10);
             Line(2, false, "702", 10);
             Line(2, true, "501", 10);
         },
         "Първата сметка в счетоводната статия 2 не е дебитна."},
        {"currency line without its rows",
         [this] {
             Line(1, true, "503", 10, {}, "Валута");
             Line(1, false, "501", 10);
         },
         "В счетоводната статия 1 за Дт 503 не въведени данни за валутата."},
    };
    for (const Case &c : cases) {
        NewDoc();
        c.arrange();
        // Messages of the previous case are dropped, so a check that refuses without a message
        // cannot pass on an old one.
        rec.messages.clear();
        EXPECT_FALSE(save->DocValidate(true)) << c.name;
        // A refused type also names the types the company uses instead.
        const QString tail = QString::fromUtf8(c.name) == "type outside nomenclature 2"
                                 ? entry::TypesInUseText(view->db().NomCodes(2))
                                 : QString();
        EXPECT_EQ(LastMessage(), QString::fromUtf8(c.message) + tail) << c.name;
        // The cases share one view, so the refused document is removed before the next one is
        // made. ASSERT ends the test if that fails, as later cases would run on leftovers.
        ASSERT_TRUE(view->DelDocMenuClick(false));
    }
}

TEST_F(BatchSaveTest, YearQuestionsAreWarningsButAnOtherYearAccountingDateIsRefused)
{
    NewDoc();
    doc.DocDate = QDate(2023, 3, 15);
    PutDoc();
    TwoPostings();
    // A document date in another year is only asked about: "no" refuses the document and "yes"
    // lets the same document through.
    rec.answers = {false};
    EXPECT_FALSE(save->DocValidate(true));
    rec.answers = {true};
    EXPECT_TRUE(save->DocValidate(true)) << S(LastMessage());
    // March is the right month, so only the year of the accounting date is wrong.
    doc.AccDate = QDate(2023, 3, 31);
    PutDoc();
    // The document date is still in 2023, so its question is answered "yes" again. The refusal
    // then rests on the accounting date, which no answer can override.
    rec.answers = {true};
    EXPECT_FALSE(save->DocValidate(true));
    EXPECT_EQ(LastMessage(), "В датата за осчетоводяване на документа е посочена година\rразличена "
                             "от текущия отчетен период: 2023!");
}

TEST_F(BatchSaveTest, CompoundPostingIsWrittenAsPairsOfOneStatiaWithItsStockRowsOnce)
{
    NewDoc();
    // The debit of 150 is the main account for credits of 100 and 50, which gives two pairs,
    // 302/401 for 100 and 302/401 for 50.
    const BatchLine dt = Line(1, true, "302", 150, {"1"}, "Матер.");
    Mat(dt, 15, 150);
    Line(1, false, "401", 100, {"1"});
    Line(1, false, "401", 50, {"2"});
    ASSERT_TRUE(save->DocValidate(true)) << S(LastMessage());
    ASSERT_EQ(save->pairs().size(), 2);
    EXPECT_EQ(save->pairs()[0].statia, 1);
    EXPECT_EQ(save->pairs()[1].statia, 1);
    // The stock rows hang on the one debit line, but that line is now in two pairs. Only the first
    // pair carries them; otherwise the 15 units would be posted twice, and the MDOC count below
    // would be 2.
    EXPECT_TRUE(save->pairs()[0].dtQuant);
    EXPECT_FALSE(save->pairs()[1].dtQuant);
    // The work tables keep the posting as it was entered.
    EXPECT_EQ(view->work().Lines(doc.WKey).size(), 3);
    ASSERT_TRUE(save->BtnSaveDocClick()) << S(LastMessage());
    const int key = Current().DocKey;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CONT WHERE CONT_DOCKEY=? AND CONT_STATIA=1", {key}), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MDOC WHERE MDOC_DOCKEY=?", {key}), 1);
    // The pairs add up to the main amount again: 100 + 50 = 150.
    EXPECT_DOUBLE_EQ(Value("SELECT SUM(CONT_SUMA) FROM CONT WHERE CONT_DOCKEY=?", {key}).toDouble(),
                     150.0);
    MIRT_EXPECT_CONSISTENT(fb->problems(2024));
}

TEST_F(BatchSaveTest, ACheckedCompoundPostingIsWrittenBackAsItsPairs)
{
    // The check split a compound statia into pairs for the save only: the work tables kept
    // the compound lines, unlike the stored document, so they never showed what was stored.
    NewDoc();
    // The main amount is split by the rows of the other side: 30 becomes 10 and 20. Each pair gets
    // its own number, so the second posting entered moves from 2 to 3.
    Line(1, true, "501", 30);
    Line(1, false, "702", 10);
    Line(1, false, "702", 20);
    Line(2, true, "501", 5);
    Line(2, false, "702", 5);
    ASSERT_TRUE(save->DocValidate(false)) << S(LastMessage());
    QStringList shown;
    for (const BatchLine &l : view->work().Lines(doc.WKey))
        shown << QString("%1 %2 %3 %4").arg(l.Statia).arg(l.Dt, l.Smetka).arg(l.Suma);
    // Each pair has its debit line first, which the check itself demands. That is why the
    // rewritten lines pass the second check below.
    EXPECT_EQ(shown, QStringList({"1 Дт 501 10", "1 Кт 702 10", "2 Дт 501 20", "2 Кт 702 20",
                                  "3 Дт 501 5", "3 Кт 702 5"}));
    ASSERT_EQ(save->pairs().size(), 3);
    EXPECT_EQ(save->pairs()[1].statia, 2);
    // What the tables now hold passes the check as it stands.
    EXPECT_TRUE(save->DocValidate(true)) << S(LastMessage());
    ASSERT_TRUE(save->BtnSaveDocClick()) << S(LastMessage());
    // 10 + 20 + 5: the split neither loses nor doubles an amount, even though the document went
    // through the check twice before the save.
    EXPECT_DOUBLE_EQ(Value("SELECT SUM(CONT_SUMA) FROM CONT WHERE CONT_DOCKEY=?",
                           {Current().DocKey})
                         .toDouble(),
                     35.0);

    // The main account on the credit side likewise.
    NewDoc();
    // Two debits against one credit of 30. The pairs still start with the debit line, though the
    // main account is now the credit.
    Line(1, true, "501", 10);
    Line(1, true, "501", 20);
    Line(1, false, "702", 30);
    ASSERT_TRUE(save->DocValidate(false)) << S(LastMessage());
    shown.clear();
    for (const BatchLine &l : view->work().Lines(doc.WKey))
        shown << QString("%1 %2 %3 %4").arg(l.Statia).arg(l.Dt, l.Smetka).arg(l.Suma);
    EXPECT_EQ(shown, QStringList({"1 Дт 501 10", "1 Кт 702 10", "2 Дт 501 20", "2 Кт 702 20"}));
    EXPECT_TRUE(save->DocValidate(true)) << S(LastMessage());
}

// ---- Save ----------------------------------------------------------------------------------

TEST_F(BatchSaveTest, NewDocumentIsWrittenWithItsLinesAndBecomesStored)
{
    view->options.autoNumb = true;
    QSqlQuery q(wdb);
    // The counter stands at 5, the number NewDoc() gives the document, so using that number must
    // move it on to 6.
    ASSERT_TRUE(q.exec("INSERT INTO AUTONUMB (DocType, DocName, NextNumb) "
                       "VALUES ('ФАКТУРА', 'Фактура', '5')"));
    NewDoc();
    TwoPostings();
    const BatchLine dt = Line(3, true, "503", 195.58, {}, "Валута");
    Val(dt, 100, 195.58);
    Line(3, false, "501", 195.58);
    ASSERT_TRUE(save->BtnSaveDocClick()) << S(LastMessage());
    const BatchDoc d = Current();
    EXPECT_EQ(d.Status, StStored);
    // The month under which the document is stored. The later tests on moved documents and locked
    // months turn on it.
    EXPECT_EQ(d.OldMesec, 3);
    ASSERT_GT(d.DocKey, 0);
    EXPECT_DOUBLE_EQ(d.DocSuma, 345.58);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC WHERE DOC_KEY=? AND DOC_MESEC=3", {d.DocKey}), 1);
    EXPECT_DOUBLE_EQ(Value("SELECT DOC_SUMA FROM DOC WHERE DOC_KEY=?", {d.DocKey}).toDouble(),
                     345.58);
    // Three rows for six entered lines: a CONT row holds both the debit and the credit account of
    // a pair.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CONT WHERE CONT_DOCKEY=?", {d.DocKey}), 3);
    EXPECT_EQ(
        Value("SELECT CONT_STATIA FROM CONT WHERE CONT_DOCKEY=? AND CONT_DTSMET='503'", {d.DocKey})
            .toInt(),
        3);
    // The ledger code is 1125, while the material was entered as 125 on a line with store 1.
    EXPECT_EQ(Value("SELECT MDOC_MAT FROM MDOC WHERE MDOC_DOCKEY=?", {d.DocKey}).toString(),
              "1125");
    EXPECT_EQ(Value("SELECT VDOC_VAL FROM VDOC WHERE VDOC_DOCKEY=?", {d.DocKey}).toString(),
              "EURO");
    MIRT_EXPECT_CONSISTENT(fb->problems(2024));
    // The counter advanced after the commit.
    ASSERT_TRUE(q.exec("SELECT NextNumb FROM AUTONUMB WHERE DocType='ФАКТУРА'") && q.next());
    EXPECT_EQ(q.value(0).toString(), "6");
}

TEST_F(BatchSaveTest, LoadedDocumentRewrittenInPlaceOnlyAfterTheQuestion)
{
    const int key = Post(test::sampleDocument());
    // The filter loads the posted document into the batch. From here on it is a stored document
    // with a key, not a new one.
    ASSERT_TRUE(view->BtnFilterClick());
    rec.answers = {false};
    EXPECT_FALSE(save->BtnSaveDocClick());
    ASSERT_EQ(rec.questions.size(), 1);
    EXPECT_TRUE(rec.questions.last().startsWith("В избрания документ: ФАКТУРА\rномер: 0000000001"));
    rec.answers = {true};
    ASSERT_TRUE(save->BtnSaveDocClick()) << S(LastMessage());
    // The same key and unchanged row counts show that the old postings and stock rows were
    // replaced and not added to.
    EXPECT_EQ(Current().DocKey, key);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CONT WHERE CONT_DOCKEY=?", {key}), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MDOC WHERE MDOC_DOCKEY=?", {key}), 1);
    MIRT_EXPECT_CONSISTENT(fb->problems(2024));
}

TEST_F(BatchSaveTest, ChangedCharacteristicsAskWhetherToReverseTheOldDocument)
{
    const int key = Post(test::sampleDocument());
    ASSERT_TRUE(view->BtnFilterClick());
    // The number is one of the characteristics that identify a document, so the change gives the
    // status StChanged, and the save has to ask what becomes of the stored one.
    ASSERT_TRUE(view->SetDocField("DocNumb", "2"));
    EXPECT_EQ(Current().Status, StChanged);
    // Cancel leaves the document in the batch as it was, so the next save can ask the same
    // question again.
    answer3 = 2;
    EXPECT_FALSE(save->BtnSaveDocClick());
    ASSERT_EQ(questions3.size(), 1);
    EXPECT_TRUE(questions3.last().startsWith("В базата данни под служебен номер " +
                                             QString::number(key) + " за месец март e записа:"));
    answer3 = 0; // a second document, the old one stays
    ASSERT_TRUE(save->BtnSaveDocClick()) << S(LastMessage());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC"), 2);
    EXPECT_NE(Current().DocKey, key);
    // The ledger holds two documents by now. The counts after the reversal expect a single one, so
    // the second half starts from an empty ledger.
    Clean();
    const int key2 = Post(test::sampleDocument());
    ASSERT_TRUE(view->BtnFilterClick());
    ASSERT_TRUE(view->SetDocField("DocNumb", "3"));
    answer3 = 1; // reversed: the old one goes in the same transaction
    ASSERT_TRUE(save->BtnSaveDocClick()) << S(LastMessage());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC WHERE DOC_KEY=?", {key2}), 0);
    // The number was entered as "3" and is stored padded with zeros to ten digits.
    EXPECT_EQ(Value("SELECT DOC_NUMB FROM DOC").toString(), "0000000003");
    MIRT_EXPECT_CONSISTENT(fb->problems(2024));
}

TEST_F(BatchSaveTest, AnotherStoredDocumentWithTheSameCharacteristicsIsReplacedOnlyWhenConfirmed)
{
    const int key = Post(test::sampleDocument());
    NewDoc("ФАКТУРА", "0000000001");
    // NewDoc() gives archive number 7. It is set to 1 so that the new document matches the sample
    // in its characteristics and the save finds the stored one.
    doc.DocArcN = "1";
    PutDoc();
    TwoPostings();
    rec.answers = {false};
    EXPECT_FALSE(save->BtnSaveDocClick());
    EXPECT_TRUE(rec.questions.last().endsWith("Замяна на документа ? Моля потвърдете."));
    rec.answers = {true};
    ASSERT_TRUE(save->BtnSaveDocClick()) << S(LastMessage());
    // The new document takes over the key of the one it replaces.
    EXPECT_EQ(Current().DocKey, key);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CONT WHERE CONT_DOCKEY=?", {key}), 2);
    // The sample document has a currency row and TwoPostings() has none, so zero rows here prove
    // that the old details were removed with the old postings.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM VDOC"), 0);
    MIRT_EXPECT_CONSISTENT(fb->problems(2024));
}

TEST_F(BatchSaveTest, DocumentMovedToAnotherMonthIsACopyAndTheOriginalStays)
{
    // April is made the current month, so both March and April can be used. The setting comes
    // before Renew(), which builds the objects anew, and BatchMonth = 3 then lets the filter find
    // the March document.
    SysTekMes = 4;
    Renew();
    ASSERT_TRUE(Activate());
    view->BatchMonth = 3;
    const int key = Post(test::sampleDocument());
    ASSERT_TRUE(view->BtnFilterClick());
    ASSERT_TRUE(view->NewMesecChanged(4));
    EXPECT_EQ(Current().Status, StCopied);
    // The accounting date moves along to the last day of the new month.
    EXPECT_EQ(Current().AccDate, QDate(2024, 4, 30));
    ASSERT_TRUE(view->SetDocField("DocDate", "10.04.2024"));
    ASSERT_TRUE(save->BtnSaveDocClick()) << S(LastMessage());
    // The March original keeps its key and month, while the copy gets a key of its own in April.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC WHERE DOC_KEY=? AND DOC_MESEC=3", {key}), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC WHERE DOC_MESEC=4"), 1);
    EXPECT_EQ(Current().OldMesec, 4);
    EXPECT_NE(Current().DocKey, key);
    MIRT_EXPECT_CONSISTENT(fb->problems(2024));
}

TEST_F(BatchSaveTest, MovingBackTurnsACopyIntoAChange)
{
    SysTekMes = 4;
    Renew();
    ASSERT_TRUE(Activate());
    view->BatchMonth = 3;
    Post(test::sampleDocument());
    ASSERT_TRUE(view->BtnFilterClick());
    ASSERT_TRUE(view->NewMesecChanged(4));
    EXPECT_EQ(Current().Status, StCopied);
    ASSERT_TRUE(view->NewMesecChanged(3));
    // Back in its stored month the document is a change of the original again, not a copy. It does
    // not return to StStored.
    EXPECT_EQ(Current().Status, StChanged);
    EXPECT_FALSE(view->NewMesecChanged(5)); // not open yet
}

TEST_F(BatchSaveTest, PeriodLockCoversTheStoredMonthToo)
{
    SysTekMes = 4;
    // The lock covers March. The document is moved to the open month of April, a move that is
    // saved in the test without a lock, yet the save is refused because the original is stored in
    // March.
    SysMesLock = true;
    SysExCheckMes = 3;
    Renew();
    ASSERT_TRUE(Activate());
    view->BatchMonth = 3;
    Post(test::sampleDocument());
    ASSERT_TRUE(view->BtnFilterClick());
    ASSERT_TRUE(view->NewMesecChanged(4));
    EXPECT_FALSE(save->BtnSaveDocClick());
    EXPECT_TRUE(LastMessage().endsWith("Записът на документа се отхвърля."));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC"), 1);
}

TEST_F(BatchSaveTest, FailedWriteLeavesNothingBehind)
{
    NewDoc();
    TwoPostings();
    const BatchLine dt = Line(3, true, "503", 10, {}, "Валута");
    // A currency code longer than the ledger's column: the last write of the save fails.
    QSqlQuery q(wdb);
    // The row is put straight into the work table. It satisfies the check, which wants currency
    // rows for this line, so the failure comes only while the ledger is being written.
    ASSERT_TRUE(q.exec("INSERT INTO EDOCVAL (AnalKey, Val, Quant, Suma) VALUES (" +
                       QString::number(dt.ContKey) + ", 'EUROEUROEURO', 5, 10)"));
    Line(3, false, "501", 10);
    EXPECT_FALSE(save->BtnSaveDocClick());
    EXPECT_EQ(LastMessage(), "Неуспешен запис на документа!");
    // Everything written before the failing row has to go with it: header, postings and stock rows
    // share one transaction.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CONT"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MDOC"), 0);
    // The batch document must not keep a key or status from the failed save, or the next attempt
    // would treat it as already stored.
    EXPECT_EQ(Current().Status, StNew);
    EXPECT_EQ(Current().DocKey, 0);
}

TEST_F(BatchSaveTest, PurchaseVatPostingCarriesItsAmountAsVat)
{
    NewDoc();
    Line(1, true, "4531", 20);
    Line(1, false, "401", 20, {"1"});
    ASSERT_TRUE(save->BtnSaveDocClick()) << S(LastMessage());
    // The debit account is 4531, so the whole amount of the posting, 20, is also written as its
    // VAT.
    EXPECT_DOUBLE_EQ(
        Value("SELECT CONT_DDS FROM CONT WHERE CONT_DOCKEY=?", {Current().DocKey}).toDouble(), 20);
}

TEST_F(BatchSaveTest, VatTypeOfAnUnregisteredCompanySkipsTheJournal)
{
    SysDDSReg = false;
    NewDoc("ДДС-ДФ", "0000000009");
    Line(1, true, "4531", 20);
    Line(1, false, "401", 20, {"1"});
    ASSERT_TRUE(save->BtnSaveDocClick()) << S(LastMessage());
    // The type is a VAT one, but without VAT registration the dialog is not opened and no journal
    // row is written. The document itself is still saved.
    EXPECT_EQ(ddsShown, 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DNEV"), 0);
}

TEST_F(BatchSaveTest, VatDocumentOfAReportedMonthRewritesOnlyItsPostings)
{
    SysDDSReg = true;
    Renew();
    ASSERT_TRUE(Activate());
    NewDoc("ДДС-ДФ", "0000000009");
    Line(1, true, "501", 0);
    Line(1, false, "702", 100);
    Line(2, true, "501", 0);
    Line(2, false, "4532", 20);
    ASSERT_TRUE(save->BtnSaveDocClick()) << S(LastMessage());
    EXPECT_EQ(ddsShown, 1);
    const int key = Current().DocKey;
    ASSERT_EQ(Count("SELECT COUNT(*) FROM DNEV WHERE DNEV_DOCKEY=?", {key}), 1);
    // Kept from before the month is reported, to be compared after the second save.
    const QVariant dnev = Value("SELECT DNEV_SUMA FROM DNEV WHERE DNEV_DOCKEY=?", {key});
    // Marks March 2024 as reported. ChkEnables() then has to be called for the view to notice it
    // and lock the header fields.
    ASSERT_TRUE(Exec("INSERT INTO DDS2007 (GODMES, LOCKMES) VALUES ('202403', '1')"));
    view->ChkEnables();
    EXPECT_EQ(Current().Status, StVatLocked);
    EXPECT_TRUE(view->DocFieldsReadOnly);
    // A corrected posting: the journal stays as it was reported.
    BatchLine kt = view->work().Lines(doc.WKey)[1];
    kt.Smetka = "4532";
    ASSERT_TRUE(view->work().PutLine(kt));
    BatchLine kt2 = view->work().Lines(doc.WKey)[3];
    kt2.Smetka = "702";
    ASSERT_TRUE(view->work().PutLine(kt2));
    rec.answers = {true};
    ASSERT_TRUE(save->BtnSaveDocClick()) << S(LastMessage());
    // Still one: the second save did not open the VAT dialog, and the journal row and its amount
    // are the same as before. The posting below shows that the ledger rows were rewritten all the
    // same.
    EXPECT_EQ(ddsShown, 1);
    EXPECT_EQ(Current().DocKey, key);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DNEV WHERE DNEV_DOCKEY=?", {key}), 1);
    EXPECT_EQ(Value("SELECT DNEV_SUMA FROM DNEV WHERE DNEV_DOCKEY=?", {key}), dnev);
    EXPECT_EQ(Value("SELECT CONT_KTSMET FROM CONT WHERE CONT_DOCKEY=? AND CONT_STATIA=1", {key})
                  .toString(),
              "4532");
    // A new VAT document there is refused.
    NewDoc("ДДС-ДФ", "0000000010");
    Line(1, true, "4531", 20);
    Line(1, false, "401", 20, {"1"});
    EXPECT_FALSE(save->BtnSaveDocClick());
    EXPECT_TRUE(LastMessage().contains("нов ДДС-документ е отчетен по ДДС!"));
}

// ---- Delete --------------------------------------------------------------------------------

TEST_F(BatchSaveTest, DeletedDocumentStaysInTheBatchAndIsPurgedWithItsLines)
{
    const int key = Post(test::sampleDocument());
    ASSERT_TRUE(view->BtnFilterClick());
    // Deleting a stored document asks twice. A "no" to the second question leaves the ledger
    // untouched.
    rec.answers = {true, false};
    EXPECT_FALSE(save->BtnDelDocClick());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC"), 1);
    rec.answers = {true, true};
    ASSERT_TRUE(save->BtnDelDocClick()) << S(LastMessage());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC"), 0);
    // The delete keeps a copy in the DOCD archive under the old key, while the batch document
    // drops its key because no live document stands behind it any more.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOCD WHERE DOC_KEY=?", {key}), 1);
    EXPECT_EQ(Current().Status, StDeleted);
    EXPECT_EQ(Current().DocKey, 0);
    MIRT_EXPECT_CONSISTENT(fb->problems(2024));
    // On a document already deleted, the same button asks once and removes the archive copy and
    // the rows in the work tables.
    rec.answers = {true};
    ASSERT_TRUE(save->BtnDelDocClick()) << S(LastMessage());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOCD"), 0);
    EXPECT_EQ(Rows("EDOC"), 0);
    EXPECT_EQ(Rows("EDOCCONT"), 0);
    EXPECT_EQ(Rows("EDOCMAT"), 0);
    EXPECT_EQ(Rows("EDOCVAL"), 0);
}

TEST_F(BatchSaveTest, DeleteLeavesANeverSavedDocumentAlone)
{
    NewDoc();
    TwoPostings();
    // Refused without any question, as there is nothing in the ledger to delete. The document
    // stays in the batch.
    EXPECT_FALSE(save->BtnDelDocClick());
    EXPECT_TRUE(rec.questions.isEmpty());
    EXPECT_EQ(Rows("EDOC"), 1);
}

TEST_F(BatchSaveTest, DeleteIsRefusedInTheLockedStoredMonth)
{
    SysTekMes = 4;
    SysMesLock = true;
    SysExCheckMes = 3;
    Renew();
    ASSERT_TRUE(Activate());
    view->BatchMonth = 3;
    Post(test::sampleDocument());
    ASSERT_TRUE(view->BtnFilterClick());
    // April is chosen in the month box, but the document is stored in March, which the lock
    // covers, so the delete is refused.
    ASSERT_TRUE(view->CBoxMesecChange("април"));
    EXPECT_FALSE(save->BtnDelDocClick());
    EXPECT_TRUE(LastMessage().endsWith("Изтриването на документа се отхвърля."));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC"), 1);
}

TEST_F(BatchSaveTest, DocumentOfTheArchiveIsStoredAgainAndLeavesTheArchive)
{
    const int key = Post(test::sampleDocument());
    {
        db::WriteGuard g(fb->db().IBTrans());
        // The archive copy is taken first, while the live rows it is made from still exist. Both
        // steps are committed together before the filter reads them.
        proc->SaveDocD(key, 1);
        QString error;
        ASSERT_TRUE(test::deleteDocument(fb->db(), key, true, true, &error));
        ASSERT_TRUE(g.commit());
    }
    // Must be set before the filter runs, otherwise the archived document would not be loaded into
    // the batch.
    view->ShowDeleted = 1;
    ASSERT_TRUE(view->BtnFilterClick());
    ASSERT_EQ(Current().Status, StDeleted);
    ASSERT_TRUE(save->BtnSaveDocClick()) << S(LastMessage());
    EXPECT_EQ(Current().Status, StStored);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC"), 1);
    // The document exists in one place only: once it is live again, its archive copy is gone. The
    // stock and currency rows come back with it.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOCD"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MDOC"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM VDOC"), 1);
    MIRT_EXPECT_CONSISTENT(fb->problems(2024));
}

} // namespace

TEST_F(BatchSaveTest, SelfChargeProtocolIsJournalledOnBothSides)
{
    // The batch editor proposed a protocol's VAT pair twice and on the sales code 203 alone:
    // the credit never reached the purchase ledger.
    {
        db::WriteGuard g(fb->db().IBTrans());
        // UPDATE OR INSERT with MATCHING works whether or not the test database already has the
        // account and the document type.
        for (const char *s :
             {"UPDATE OR INSERT INTO SMETDEF (SDEF_SMETKA, SDEF_NAME) VALUES ('602', "
              "'Разходи за външни услуги') MATCHING (SDEF_SMETKA)",
              "UPDATE OR INSERT INTO NOM VALUES (2, 'ДДС-ПР', 'Протокол по ДДС', 0, 'ПРОТОКОЛ ПО "
              "ДДС') MATCHING (NDEF_CODE, NOM_CODE)"}) {
            QSqlQuery q = fb->db().query();
            ASSERT_TRUE(fb->db().exec(q, s)) << s << S(fb->db().lastError());
        }
        ASSERT_TRUE(g.commit());
    }
    SysDDSReg = true;
    Renew();
    ASSERT_TRUE(Activate());
    QStringList proposed;
    save->ShowDDS = [&](entry::TDDSData &s) {
        s.FormActivate();
        for (const entry::DdsLine &l : s.Deals)
            if (l.suma != 0 || l.dds != 0)
                proposed << QString("%1 %2 %3").arg(l.oper).arg(l.suma).arg(l.dds);
        s.IdBox = "123456789";
        s.BulstatChange();
        s.BtnSaveClick();
    };
    NewDoc("ДДС-ПР", "0000000002");
    // The purchase is 500, and its VAT of 100 is posted as both a debit to 4531 and a credit to
    // 4532. That is why the dialog must propose a line for each side.
    Line(1, true, "602", 500);
    Line(1, false, "401", 500, {"1"});
    Line(2, true, "4531", 100);
    Line(2, false, "4532", 100);
    const bool saved = save->BtnSaveDocClick();
    // Reset before the ASSERT, which leaves the test at once on failure and would skip the line.
    SysDDSReg = false;
    ASSERT_TRUE(saved) << S(LastMessage());
    // One line per ledger with the full 500 and 100 on each, and no second copy of either. Lines
    // that are zero in both amounts were left out when the list was collected.
    EXPECT_EQ(proposed, QStringList({"111 500 100", "204 500 100"}));
    const int key = Current().DocKey;
    // The journal header carries the code 99, while the codes 111 and 204 are found on its detail
    // rows in DNEVDDS.
    EXPECT_EQ(Value("SELECT DNEV_SDELKA FROM DNEV WHERE DNEV_DOCKEY=?", {key}).toInt(), 99);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DNEVDDS WHERE DNEVDDS_DOCKEY=? AND ((DNEVDDS_SDELKA=111 "
                    "AND DNEVDDS_SUMA=500 AND DNEVDDS_DDS=100) OR (DNEVDDS_SDELKA=204 AND "
                    "DNEVDDS_SUMA=500 AND DNEVDDS_DDS=100))",
                    {key}),
              2);
}
