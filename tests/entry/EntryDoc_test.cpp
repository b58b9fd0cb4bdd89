/*
 * Drives TEntryDoc by calling its handlers directly: the tests fill header fields and grid cells,
 * send keys, and read back what the handlers left in the document. FormActivate loads a document
 * from the work tables or starts a new one, the handlers edit it, and FormClose writes it back or
 * asks what to do with it. In the grid, odd rows are debits and even rows credits; column 1 holds
 * the account, the columns after it the analytic levels, column 8 the amount and column 9 the
 * kind. Messages, questions and typed answers pass through the Recorder, and lookups through
 * FakeChoosers. A test must activate before it edits, and must close before a second activation
 * can load anything.
 */
#include "Database.h"
#include "EntryDoc.h"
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

// Stands in for the lookup windows: each call is logged and answered at once with a preset value.
// Both answers start empty, so unless a test sets one, a lookup returns no choice.
class FakeChoosers : public EntryChoosers
{
public:
    std::optional<QString> Account(const QString &search) override
    {
        searches << "acc:" + search;
        return account;
    }
    std::optional<QString> Item(int nom, const QString &, bool, const QString &search) override
    {
        // The log entry is the nomenclature number, a colon and the search text, so a lookup in
        // nomenclature 8 with nothing typed is logged as "8:".
        searches << QString::number(nom) + ":" + search;
        return item;
    }
    QStringList searches;
    std::optional<QString> account, item;
};

class EntryDocTest : public entrytest::EntrySuite<EntryDocTest>
{
protected:
    static void SetUpTestSuite()
    {
        // The accounts cover the cases that shape a row: 411 has two analytic levels
        // (nomenclatures 3 and 8), 611 has three (3, 5 and 4), 60 has sub-accounts, and 703 has no
        // levels. Contractor 1 gets an identification number, so that typing the number can be
        // tested as well as typing the code.
        SetUpDatabase(false, {
            "INSERT INTO SMETDEF (SDEF_SMETKA, SDEF_NAME, SDEF_ANALS, SDEF_ANAL1, SDEF_ANAL2) "
            "VALUES ('411', 'Клиенти', 2, 3, 8)",
            "INSERT INTO SMETDEF (SDEF_SMETKA, SDEF_NAME, SDEF_ANALS, SDEF_ANAL1, SDEF_ANAL2, "
            "SDEF_ANAL3) VALUES ('611', 'Разходи', 3, 3, 5, 4)",
            "INSERT INTO SMETDEF (SDEF_SMETKA, SDEF_NAME, SDEF_SUBSMETS) VALUES ('60', 'Разходи', 1)",
            "INSERT INTO SMETDEF (SDEF_SMETKA, SDEF_NAME) VALUES ('703', 'Приходи')",
            "UPDATE KONTR SET KONT_BULSTAT='123456789', KONT_DAN='123456789' WHERE KONT_CODE='1'",
        });
    }
    void SetUp() override
    {
        OpenWork("entrydoc");
        // These settings are globals shared by the tests of the process. Without the reset, the
        // lock switched on by one test would still hold in the next.
        SysNom = 0;
        SysTotalDec = 2;
        SysDocLock = false;
        SysMesLock = false;
        SysDDSReg = false;
        doc = std::make_unique<TEntryDoc>(fb->db(), wdb, &choosers);
    }
    void TearDown() override
    {
        // The document works on the wdb connection, so it has to go before CloseWork ends that
        // connection.
        doc.reset();
        CloseWork();
    }
    // A document left in the user's work tables by the last run.
    void LeaveDocument(WorkSet set, const QString &type, const QString &numb)
    {
        // Writes through an EntryWork of its own, so it must run before Activate, which reads the
        // tables. The set decides whose document it is: User for the one the user was typing,
        // HandOver for one prepared by another feature.
        EntryWork w(wdb, work.path(), set);
        ASSERT_TRUE(w.CreateWorks());
        w.SaveAllMain({"февруари", "Доставка", type, numb, "15.02.2024", "15.02.2024", "1", "5",
                       "100.00", true});
        // The cells go in from column 1 on, so "100" lands in column 8 as the amount and "Матер."
        // in column 9 as the kind. Row 1 debits 302 and row 2 credits 401.
        PostingGrid g;
        g.setRowCells(1, {"302", "1", "", "", "", "", "", "100", "Матер."});
        g.setRowCells(2, {"401", "1", "", "", "", "", "", "100", ""});
        ASSERT_TRUE(w.SaveAllWork(g));
    }
    // Activates at a fixed today.
    bool Activate(QDate today = QDate(2024, 3, 10)) { return doc->FormActivate(today); }
    // The grid's own move of Tab, between the key-down and key-up handlers.
    void Key(int key)
    {
        // A true result means the handler dealt with the key itself, and the column must then stay
        // where the handler put it. Otherwise Tab moves one column right, stopping at kKindCol,
        // and the key-up handler already sees the new position.
        if (!doc->GridSmetKeyDown(key) && key == Qt::Key_Tab)
            doc->curCol = std::min(doc->curCol + 1, kKindCol);
        doc->GridSmetKeyUp(key);
    }
    // Puts the cursor on the cell as well as the text in it, because the handlers work on curRow
    // and curCol. The tests follow it with SetSmetStru or Key to have the entry processed.
    void Type(int row, int col, const QString &text)
    {
        doc->curRow = row;
        doc->curCol = col;
        doc->grid().setCell(row, col, text);
    }

    // Declared before doc, which receives its address.
    FakeChoosers choosers;
    regtest::Recorder rec;
    std::unique_ptr<TEntryDoc> doc;
};
} // namespace

// The document left behind is from February while today is 10 March, so the month comes from the
// document and the default date falls on the last day of that month, the 29th in 2024.
TEST_F(EntryDocTest, ActivationOpensTheLastRunsUnsavedDocument)
{
    LeaveDocument(WorkSet::User, "ФАКТУРА", "0000000009");
    ASSERT_TRUE(Activate());
    EXPECT_EQ(doc->Tag, 1);
    EXPECT_EQ(doc->DocMonth, 2);
    EXPECT_EQ(S(doc->header.tip), "ФАКТУРА");
    EXPECT_EQ(S(doc->header.numb), "0000000009");
    EXPECT_EQ(S(doc->defaultDate), "29.02.2024");  // today is not in February
    EXPECT_EQ(S(doc->grid().cell(1, 1)), "302");
    EXPECT_EQ(S(doc->grid().cell(2, 8)), "100");
    EXPECT_EQ(doc->grid().rowLevels(1), 1);
    EXPECT_EQ(S(doc->statusLbl), "НОВ!");
    EXPECT_EQ(S(doc->VATPurchaseAcc), "4531");
    EXPECT_EQ(S(doc->ClientAcc), "411");  // no SPECSMET row: the default
    EXPECT_TRUE(doc->controls.printItems);
    EXPECT_TRUE(doc->monthList[3].isEmpty());  // April is after the working month
    EXPECT_EQ(S(doc->monthList[2]), "март");
    // A repeated activation does nothing.
    doc->header.numb = "changed";
    ASSERT_TRUE(Activate());
    EXPECT_EQ(S(doc->header.numb), "changed");
}

// With nothing left behind, the month and both dates come from today, as long as today lies in the
// working month.
TEST_F(EntryDocTest, EmptyWorkTablesGiveTheDefaultDates)
{
    ASSERT_TRUE(Activate(QDate(2024, 3, 10)));
    EXPECT_EQ(doc->DocMonth, 3);
    EXPECT_EQ(S(doc->header.month), "март");
    EXPECT_EQ(S(doc->header.docDate), "10.03.2024");
    EXPECT_EQ(S(doc->header.accDate), "10.03.2024");
    EXPECT_EQ(S(doc->header.total), "0");
    doc->FormClose();
    // The form has to be closed first, since activating an open form changes nothing. With the
    // working month back at February, 10 March lies outside it and the default becomes 29.02.2024.
    SysTekMes = 2;
    ASSERT_TRUE(Activate(QDate(2024, 3, 10)));
    EXPECT_EQ(S(doc->defaultDate), "29.02.2024");
}

TEST_F(EntryDocTest, DocumentLockDisablesSaveAndDeleteOfAStoredDocument)
{
    LeaveDocument(WorkSet::User, "ФАКТУРА", "0000000001");
    {
        db::WriteGuard g(fb->db().IBTrans());
        test::DocSpec d = test::sampleDocument();
        // Month, date, arc and arcn repeat the header written by LeaveDocument, so activation
        // recognises the document left behind as this stored one and shows "ЗАПИСАН!".
        d.month = 2;
        d.date = QDate(2024, 2, 15);
        d.arc = "1";
        d.arcn = "5";
        QString error;
        ASSERT_GT(test::postDocument(fb->db(), d, &error), 0) << S(error);
        ASSERT_TRUE(g.commit());
    }
    // Has to be set before Activate, which works out there which buttons are enabled and gives the
    // warning.
    SysDocLock = true;
    ASSERT_TRUE(Activate());
    EXPECT_EQ(S(doc->statusLbl), "ЗАПИСАН!");
    EXPECT_GT(doc->StoredDocKey, 0);
    EXPECT_FALSE(doc->controls.save);
    EXPECT_FALSE(doc->controls.del);
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(S(rec.captions[0]), "МИРТ-УЗА предупреждение...");
    // Closes without asking.
    EXPECT_TRUE(doc->FormClose());
    EXPECT_TRUE(rec.questions.isEmpty());
    EXPECT_EQ(rec.beeps, 0);
}

// Key 0 means there is no document to open: the call returns false and the callback that would
// show the form is not run. With a real key the callback runs once, and activation inside it
// passes the key to loadDocument.
TEST_F(EntryDocTest, DrillDownWithKeyZeroNeverShowsTheForm)
{
    int shown = 0;
    EXPECT_FALSE(EditStoredDocument(*doc, 2024, 2, 0, [&] { ++shown; }));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(doc->LoadDocKey, 0);
    int loaded = 0;
    // Only notes the key and loads nothing, so the header shown matches no stored document and
    // LoadDocKey comes back as 0.
    doc->loadDocument = [&](int key) { loaded = key; };
    EditStoredDocument(*doc, 2024, 2, 77, [&] {
        ++shown;
        EXPECT_EQ(doc->Tag, 2);
        ASSERT_TRUE(Activate());
        EXPECT_TRUE(doc->OpenedByOther);
        EXPECT_FALSE(doc->controls.month);
        EXPECT_FALSE(doc->controls.printItems);
        EXPECT_EQ(doc->DocMonth, 2);
        doc->FormClose();
    });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(loaded, 77);
    EXPECT_EQ(doc->Tag, 0);
    EXPECT_EQ(doc->LoadDocKey, 0);  // status "НОВ!": nothing stored under the header shown
}

TEST_F(EntryDocTest, PreparedDocumentRefusesVatTypesAndStockAccounts)
{
    LeaveDocument(WorkSet::HandOver, "ПКО", "1");
    // Tag and PreparedDoc are set before activation, which then reads the hand-over tables instead
    // of the user's own.
    doc->Tag = 2;
    doc->PreparedDoc = true;
    ASSERT_TRUE(Activate());
    EXPECT_FALSE(doc->controls.newDoc);
    EXPECT_FALSE(doc->controls.slStatia);
    EXPECT_EQ(S(doc->header.tip), "ПКО");

    doc->TypeChanged("ДДС-ДФ");
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(S(rec.messages[0]), "Недопустим тип документ за плащане!");
    EXPECT_EQ(doc->focus, Focus::Type);

    Type(3, 1, "302");
    // The check of the account runs here: a refused account is wiped from its cell and the cursor
    // returns to column 1 for another try.
    doc->SetSmetStru(true);
    ASSERT_EQ(rec.messages.size(), 2);
    EXPECT_EQ(S(rec.messages[1]), "Недопустима сметка за отчитане на плащане - 302");
    EXPECT_EQ(S(doc->grid().cell(3, 1)), "");
    EXPECT_EQ(doc->curCol, 1);
}

// The two sets of work tables must not mix. Editing and closing the prepared document may empty
// the hand-over set, but the user's header and rows have to stay as they were.
TEST_F(EntryDocTest, AnOpeningByAnotherFeatureLeavesTheUsersDocumentAlone)
{
    LeaveDocument(WorkSet::User, "ФАКТУРА", "0000000009");
    LeaveDocument(WorkSet::HandOver, "ПКО", "1");
    doc->Tag = 2;
    doc->PreparedDoc = true;
    ASSERT_TRUE(Activate());
    EXPECT_EQ(S(doc->header.tip), "ПКО");
    doc->SetHeaderField(MainField::Opis, "Плащане");
    doc->grid().setCell(3, 1, "501");
    doc->FormClose();

    // Reads the user's tables afresh rather than through doc. The description is still "Доставка"
    // and row 3 is empty, so neither edit of the prepared document got through.
    EntryWork user(wdb, work.path());
    ASSERT_TRUE(user.CreateWorks());
    auto h = user.LoadMain();
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(S(h->tip), "ФАКТУРА");
    EXPECT_EQ(S(h->opis), "Доставка");
    PostingGrid g;
    user.LoadWork(g);
    EXPECT_EQ(S(g.cell(3, 1)), "");
    EntryWork handOver(wdb, work.path(), WorkSet::HandOver);
    EXPECT_TRUE(handOver.IsEmpty("WMAINP"));

    // A prepared document whose save failed stays for the next try.
    LeaveDocument(WorkSet::HandOver, "ПКО", "2");
    doc->Tag = 2;
    doc->PreparedDoc = true;
    ASSERT_TRUE(Activate());
    doc->SetHeaderField(MainField::Opis, "Плащане");
    // The answers to the closing question are 0 to leave without saving, 1 to save and 2 to
    // cancel. Here the save is chosen and then fails, and the hand-over tables must keep their
    // document.
    CloseAnswer() = [](const QString &) { return 1; };
    doc->saveDocument = [] { return false; };
    doc->FormClose();
    CloseAnswer() = nullptr;
    EXPECT_FALSE(handOver.IsEmpty("WMAINP"));

    // Back in the user's own opening, the unsaved document is there.
    doc->PreparedDoc = false;
    ASSERT_TRUE(Activate());
    EXPECT_EQ(S(doc->header.numb), "0000000009");
}

// Cancel makes FormClose return false with Tag still 1, so the form counts as open. Answer 0
// closes it and sets Tag back to 0.
TEST_F(EntryDocTest, ClosingQuestionCancelKeepsTheFormOpen)
{
    LeaveDocument(WorkSet::User, "ФАКТУРА", "0000000009");
    ASSERT_TRUE(Activate());
    QString asked;
    CloseAnswer() = [&](const QString &q) {
        asked = q;
        return 2;
    };
    EXPECT_FALSE(doc->FormClose());
    EXPECT_EQ(doc->Tag, 1);
    EXPECT_TRUE(asked.startsWith("Преди да напуснете програмата"));
    CloseAnswer() = [](const QString &) { return 0; };
    EXPECT_TRUE(doc->FormClose());
    // The hook belongs to no test object and outlives the test, so an answer left in it would also
    // reply in later tests.
    CloseAnswer() = nullptr;
    EXPECT_EQ(doc->Tag, 0);
}

// The typed document waits in the work tables for the next opening; a write there that
// failed (a full disk, here a connection that may not write) let the form close and the
// document was lost without a word. The user is told why and chooses.
TEST_F(EntryDocTest, ClosingWhenTheWorkTablesCannotBeWrittenAsksBeforeTheDocumentIsLost)
{
    LeaveDocument(WorkSet::User, "ФАКТУРА", "0000000009");
    ASSERT_TRUE(Activate());
    // The closing question answered "save" (the save itself stands in here).
    CloseAnswer() = [](const QString &) { return 1; };
    // Reports success, so the work tables are the only thing that can fail during the close.
    doc->saveDocument = [] { return true; };
    QSqlQuery q(wdb);
    // SQLite now refuses writes on this connection, the same one the document uses, while reads
    // still work.
    ASSERT_TRUE(q.exec("PRAGMA query_only = ON"));
    // The first close is answered No and must keep the form open with its document; the second,
    // answered Yes below, closes it although nothing could be written.
    rec.answers = {false};
    EXPECT_FALSE(doc->FormClose()) << "No keeps the form with the document";
    ASSERT_EQ(rec.questions.size(), 1);
    EXPECT_TRUE(rec.questions[0].startsWith(
        "Въведеният документ не може да бъде запазен в работните таблици:\r"));
    EXPECT_TRUE(rec.questions[0].endsWith("\rЗатваряне без запазване на документа?"));
    EXPECT_EQ(S(doc->header.numb), "0000000009");
    rec.answers = {true};
    EXPECT_TRUE(doc->FormClose());
    ASSERT_TRUE(q.exec("PRAGMA query_only = OFF"));
    CloseAnswer() = nullptr;
}

TEST_F(EntryDocTest, HeaderHandlers)
{
    ASSERT_TRUE(Activate());
    doc->header.tip = "ФАКТУРА";
    doc->header.numb = "123";
    // Leaving the number field pads an invoice number with zeros to ten digits, "123" becoming
    // "0000000123". For "ДДС-МД" the number stays as typed and may have up to 20 characters.
    doc->NumberLeft();
    EXPECT_EQ(S(doc->header.numb), "0000000123");
    doc->header.tip = "ДДС-МД";
    doc->header.numb = "123";
    doc->NumberLeft();
    EXPECT_EQ(S(doc->header.numb), "123");
    EXPECT_EQ(doc->NumberMaxLength(), 20);
    doc->header.tip = "ДДС-ДФ";
    EXPECT_EQ(doc->NumberMaxLength(), 10);

    // The document date may fall in the year after the working year 2024, so 2025 passes and 2026
    // is refused. The accounting date is stricter and is refused for 2025 already.
    doc->header.docDate = "01.01.2025";
    EXPECT_TRUE(doc->DocDateLeft());
    doc->header.docDate = "01.01.2026";
    EXPECT_FALSE(doc->DocDateLeft());
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(S(rec.messages[0]), "Невалидна година в датата на документа\rМоля Коригирайте.");
    doc->header.accDate = "01.01.2025";
    EXPECT_FALSE(doc->AccDateLeft());
    EXPECT_EQ(S(rec.messages[1]),
              "Невалидна година в датата за осчетоводяване на документа\rМоля Коригирайте.");

    doc->header.docDate = "";
    // Entering an empty date field fills in month and year and leaves two blanks for the day.
    doc->DocDateEntered();
    EXPECT_EQ(S(doc->header.docDate), "  .03.2024");

    // Month list: an accounting date in the month follows the document date.
    doc->header.docDate = "12.02.2024";
    ASSERT_TRUE(doc->CBoxMesecChange("февруари"));
    EXPECT_EQ(S(doc->header.accDate), "12.02.2024");
    // The document date of 12 February is outside January, so the accounting date becomes the last
    // day of the chosen month, 31.01.2024. April comes after the working month and is refused.
    ASSERT_TRUE(doc->CBoxMesecChange("януари"));
    EXPECT_EQ(S(doc->header.accDate), "31.01.2024");
    EXPECT_FALSE(doc->CBoxMesecChange("април"));

    // The proposal from the counters.
    QSqlQuery q(wdb);
    ASSERT_TRUE(q.exec("INSERT INTO AUTONUMB VALUES ('ДДС', 'ДДС', '43')"));
    doc->options.autoNumb = true;
    // The number is emptied first so that the change of type can propose one: the counter's 43,
    // padded to ten digits.
    doc->header.numb.clear();
    doc->TypeChanged("ДДС-МД");
    EXPECT_EQ(S(doc->header.numb), "0000000043");
}

TEST_F(EntryDocTest, RowsAreShapedByTheChartOfAccounts)
{
    ASSERT_TRUE(Activate());
    Type(1, 1, "611");
    // Account 611 has three levels, which take columns 2 to 4. Text in column 5 belongs to no
    // level and must be cleared when the row takes its shape.
    doc->grid().setCell(1, 5, "stale");
    doc->SetSmetStru(true);
    EXPECT_EQ(doc->grid().rowLevels(1), 3);
    EXPECT_EQ(S(doc->grid().title(2)), "Обекти>");
    EXPECT_EQ(S(doc->grid().title(3)), "Обекти 2>");
    EXPECT_EQ(S(doc->grid().title(5)), "");
    EXPECT_EQ(S(doc->grid().title(7)), "");
    EXPECT_EQ(S(doc->grid().cell(1, 5)), "");
    EXPECT_EQ(S(doc->grid().cell(1, 8)), "0");

    Type(3, 1, "60");
    doc->SetSmetStru(true);
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(S(rec.messages[0]), "Не се допуска въвеждане на документи по сметка със подсметки!");
    EXPECT_EQ(S(doc->grid().cell(3, 1)), "");

    Type(3, 1, "999");
    doc->SetSmetStru(true);
    EXPECT_EQ(S(rec.messages[1]), "Непозната сметка 999");

    Type(5, 1, "302");
    doc->SetSmetStru(true);
    EXPECT_EQ(S(doc->grid().cell(5, 9)), "Матер.");
    EXPECT_EQ(doc->QuantKind, 2);

    // An account without levels: Enter goes on to the next row (debit) or the amount (credit).
    Type(7, 1, "703");
    Key(Qt::Key_Return);
    EXPECT_EQ(doc->curRow, 8);
    EXPECT_EQ(doc->curCol, 1);
    Type(8, 1, "703");
    Key(Qt::Key_Return);
    EXPECT_EQ(doc->curRow, 8);
    EXPECT_EQ(doc->curCol, 8);
}

// The source row depends on the key: from row 2, F5 copies row 1 just above, and from row 4, F6
// copies row 2, the same side of the previous posting. F6 in row 2 has no such row and leaves the
// cell empty.
TEST_F(EntryDocTest, F5AndF6CopyFromThePreviousPosting)
{
    ASSERT_TRUE(Activate());
    Type(1, 1, "302");
    doc->grid().setCell(1, 2, "1");
    doc->grid().setCell(1, 8, "50");
    Type(2, 1, "");
    doc->GridSmetKeyDown(Qt::Key_F6);
    EXPECT_EQ(S(doc->grid().cell(2, 1)), "");
    doc->GridSmetKeyDown(Qt::Key_F5);
    EXPECT_EQ(S(doc->grid().cell(2, 1)), "302");
    EXPECT_EQ(S(doc->grid().cell(2, 2)), "1");
    EXPECT_EQ(S(doc->grid().cell(2, 8)), "0");  // the amount is never copied
    EXPECT_EQ(doc->CopyRow, 1);

    // Only empty cells are filled: the account comes over from row 2, but the typed "2" is kept
    // although row 2 holds "1" in that column.
    Type(4, 2, "2");
    doc->grid().setCell(4, 1, "");
    doc->GridSmetKeyDown(Qt::Key_F6);
    EXPECT_EQ(doc->CopyRow, 2);
    EXPECT_EQ(S(doc->grid().cell(4, 1)), "302");
    EXPECT_EQ(S(doc->grid().cell(4, 2)), "2");  // a filled cell stays
}

TEST_F(EntryDocTest, ContractorIdBecomesItsCodeAndThePartnerIsFound)
{
    ASSERT_TRUE(Activate());
    Type(1, 1, "501");
    doc->SetSmetStru(true);
    doc->grid().setCell(1, 8, "120");
    Type(2, 1, "411");
    doc->SetSmetStru(true);
    doc->grid().setCell(2, 2, "1");
    // Column 3 is the second level of 411, the contractor. Leaving it with Tab swaps the typed
    // identification number for the code of the contractor that has it, here "1".
    Type(2, 3, "123456789");
    Key(Qt::Key_Tab);
    EXPECT_EQ(S(doc->grid().cell(2, 3)), "1");
    doc->grid().setCell(2, 8, "120");

    // The partner is found through the contractor code in the 411 row, and the tax number comes
    // back with "BG" in front of the stored digits.
    std::optional<Partner> p = doc->GetDostavCode();
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(S(p->code), "1");
    EXPECT_EQ(S(p->danNomer), "BG123456789");
    EXPECT_EQ(S(p->name), "Доставчик ЕООД");

    // A credit amount moves to a debit row without quantities.
    doc->curRow = 2;
    doc->RavnNaturi();
    EXPECT_EQ(S(doc->grid().cell(1, 8)), "120");
}

TEST_F(EntryDocTest, AnalyticControlNamesNewItemsOnlyOutsideTheBuiltInNomenclatures)
{
    ASSERT_TRUE(Activate());
    // Turns on the check of typed codes against the nomenclatures, which both halves of this test
    // depend on.
    doc->options.analCheck = true;
    Type(1, 1, "611");
    doc->SetSmetStru(true);
    // Queued before the key is sent, because the prompt for the name is answered while Tab is
    // being handled.
    rec.inputs = {"Нов обект"};
    Type(1, 2, "900000000001");
    Key(Qt::Key_Tab);
    ASSERT_EQ(rec.prompts.size(), 1);
    EXPECT_EQ(S(rec.prompts[0]), "\"900000000001\". Моля въведете наименование");
    {
        QSqlQuery q = fb->db().query();
        ASSERT_TRUE(fb->db().exec(q,
                                  "SELECT NOM_NAME, NOM_INDEX, NOMNAME FROM NOM WHERE NDEF_CODE=3 "
                                  "AND NOM_CODE='900000000001'"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(S(q.value(0).toString()), "Нов обект");
        // The index is the code as a number. 900000000001 does not fit in 32 bits, hence the
        // 64-bit read.
        EXPECT_EQ(q.value(1).toLongLong(), 900000000001LL);
        EXPECT_EQ(S(q.value(2).toString()), "НОВ ОБЕКТ");
    }
    EXPECT_EQ(S(doc->grid().cell(1, 2)), "900000000001");

    // Contractors are never added: the cell is cleared and the chooser opens.
    Type(3, 1, "411");
    doc->SetSmetStru(true);
    doc->grid().setCell(3, 2, "1");
    Type(3, 3, "777");
    Key(Qt::Key_Tab);
    EXPECT_EQ(rec.prompts.size(), 1);
    EXPECT_EQ(S(doc->grid().cell(3, 3)), "");
    // The rejected 777 is not used as the search text: the contractor lookup, nomenclature 8,
    // opens with an empty one.
    EXPECT_TRUE(choosers.searches.contains("8:"));
}

TEST_F(EntryDocTest, CompoundPostingFillsFreeRowsAndStopsAtRow600)
{
    ASSERT_TRUE(Activate());
    Type(1, 1, "501");
    Type(2, 1, "703");
    doc->grid().setCell(2, 8, "5");
    Type(3, 1, "501");
    // The first line is the common side and its 30 is split over the others. With true it goes to
    // the credit side: 703 in row 5 against 411 in row 6 for 10, then a second pair ending in row
    // 8 for 20. The total is 5 already in the grid plus 10 and 20, giving 35.00.
    QList<CompoundLine> lines = {
        {"411", {"1", "1"}, "30", {}}, {"703", {}, "10", {}}, {"702", {}, "20", {}}};
    doc->ApplyCompound(lines, true);
    // Row 4 is a credit row: the transfer starts at row 5.
    EXPECT_EQ(S(doc->grid().cell(5, 1)), "703");
    EXPECT_EQ(S(doc->grid().cell(6, 1)), "411");
    EXPECT_EQ(S(doc->grid().cell(6, 8)), "10");
    EXPECT_EQ(S(doc->grid().cell(8, 8)), "20");
    EXPECT_EQ(S(doc->header.total), "35.00");

    // Filling row 4 and rows 9 to 598 leaves only 599 and 600 free, room for a single pair.
    doc->grid().setCell(4, 1, "703");
    for (int r = 9; r <= 598; ++r)
        doc->grid().setCell(r, 1, "501");
    // With false the common account goes to the debit side, so 411 lands in row 599 and 703 in row
    // 600. The second pair would need rows past 600, so the transfer stops there with one message.
    doc->ApplyCompound(lines, false);
    EXPECT_EQ(S(doc->grid().cell(599, 1)), "411");
    EXPECT_EQ(S(doc->grid().cell(600, 1)), "703");
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(S(rec.messages[0]), kGridFull);
}
