// The batch editor through its screen, offscreen: keys into the real grids and filter panel, the
// work tables and the main database read back.
#include "BatchFormSupport.h"

#include "DDSTables.h"

#include "Features.h"
#include "MainForm.h"
#include "app/ShellFixture.h"

namespace mirt::docs {
// Declared here by hand, since the test of the main window's action calls it. The signature has to
// match the definition, otherwise the test program does not link.
void RegisterBatchFeatures();
}

using namespace mirt;
using namespace mirt::documents;
using batchtest::BatchFormTest;
using batchtest::S;

// Three of the six documents must be left out, each by a different condition: 0000000009 lies
// above the upper number, the ПКО is of another type, and 0000000005 is dated in February. The
// remaining three come out by date, 5, 10 and 20 March, that is 2, 3, 1. Sorting by number would
// give 1, 2, 3.
TEST_F(BatchFormTest, SelectsTheMonthsDocumentsByTheFilterInTheDraggedOrder)
{
    // Posted neither in number order nor in date order, so a grid that merely kept the order of
    // posting (3, 1, 2) would fail as well.
    PostDoc("0000000003", "501", "702", 30, {}, QDate(2024, 3, 10));
    PostDoc("0000000001", "501", "702", 10, {}, QDate(2024, 3, 20));
    PostDoc("0000000002", "501", "702", 20, {}, QDate(2024, 3, 5));
    PostDoc("0000000009", "501", "702", 90, {}, QDate(2024, 3, 6));
    PostDoc("0000000004", "501", "702", 40, {}, QDate(2024, 3, 7), "ПКО");
    PostDoc("0000000005", "501", "702", 50, {}, QDate(2024, 2, 7));
    Show();
    EXPECT_EQ(S(form->CBoxMesec->currentText()), "март");
    TypeInto(form->TipDoc->lineEdit(), "Фактура");
    TypeInto(form->ToNumb, "0000000003");
    // "Дата на докум." dragged from the third row to the first.
    QTableWidget *sort = form->SortGrid;
    // Both points are taken before the press, while the rows still stand where they were.
    // visualItemRect works in viewport coordinates, which is why the mouse events go to the
    // viewport and not to the table.
    const QPoint from = sort->visualItemRect(sort->item(3, 0)).center();
    const QPoint to = sort->visualItemRect(sort->item(1, 0)).center();
    QTest::mousePress(sort->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(sort->viewport(), to);
    QTest::mouseRelease(sort->viewport(), Qt::LeftButton, {}, to);
    // With the date above the type, the date decides the order. The filter leaves a single type,
    // so the type below it cannot reorder anything.
    EXPECT_EQ(S(sort->item(1, 0)->text()), "Дата на докум.");
    EXPECT_EQ(S(sort->item(2, 0)->text()), "Тип документ");

    Key(Qt::Key_F9);
    EXPECT_EQ(Column(form->GridDoc, DcNumb),
              (QStringList{"0000000002", "0000000003", "0000000001"}));
    EXPECT_EQ(Column(form->GridDoc, DcStatus), (QStringList{"НАЛИЧЕН", "НАЛИЧЕН", "НАЛИЧЕН"}));
    EXPECT_EQ(Column(form->GridDoc, DcOldMesec), (QStringList{"3", "3", "3"}));
    EXPECT_TRUE(Focused(form->GridDoc));
    EXPECT_EQ(Cursor(form->GridDoc), std::make_pair(0, int(DcType)));
    // The first document's lines below it: the amount on the credit line.
    EXPECT_EQ(Column(form->GridCont, LcSmetka), (QStringList{"501", "702"}));
    EXPECT_EQ(Column(form->GridCont, LcSuma), (QStringList{"0.00", "20.00"}));
}

// Moves a posting from 702 to 411 and raises it from 100 to 150 with keys alone, then checks that
// the ledger and its turnovers hold the new posting in place of the old one, not beside it.
TEST_F(BatchFormTest, CorrectedAmountAndAccountAreSavedIntoTheLedger)
{
    const int key = PostDoc("0000000001", "501", "702", 100);
    Show();
    Key(Qt::Key_F9);
    Key(Qt::Key_F7);
    ASSERT_TRUE(Focused(form->GridCont));
    EXPECT_EQ(Cursor(form->GridCont), std::make_pair(0, int(LcStatia)));
    // From the article column of the first line: Down to the credit line, then two steps right
    // over the side column to the account.
    Key(Qt::Key_Down);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Type("411");
    Key(Qt::Key_Tab);
    // Tab goes from the account straight to the amount, because 411 has no analytic level to stop
    // at.
    EXPECT_EQ(Cursor(form->GridCont), std::make_pair(1, int(LcSuma)));
    Type("150");
    // Each typed cell is in the work tables at once; the editor open on the amount is written
    // by the save.
    EXPECT_EQ(S(WorkLines().at(1).Smetka), "411");
    EXPECT_EQ(S(form->GridDoc->model()->index(0, DcStatus).data().toString()), "ПРОМЕНЕН");
    Key(Qt::Key_F2);
    EXPECT_TRUE(rec.messages.isEmpty()) << S(rec.messages.join("\n"));
    EXPECT_EQ(S(form->GridDoc->model()->index(0, DcStatus).data().toString()), "НАЛИЧЕН");
    EXPECT_TRUE(Focused(form->GridDoc));
    EXPECT_EQ(Cursor(form->GridDoc).second, int(DcNewMesec));

    const int saved = form->engine().CurrentDoc()->DocKey;
    // A correction within the same month keeps the document's key, so whatever refers to the
    // document still finds it.
    EXPECT_EQ(saved, key);
    EXPECT_EQ(S(Value("SELECT CONT_KTSMET FROM CONT WHERE CONT_DOCKEY=?", {saved}).toString()),
              "411");
    EXPECT_DOUBLE_EQ(Value("SELECT DOC_SUMA FROM DOC WHERE DOC_KEY=?", {saved}).toDouble(), 150);
    // The %1 takes a column name through arg(), which cannot be bound as a parameter; the account
    // stays a bound value. COALESCE turns an account without a turnover row into 0, so both "no
    // row" and "row with 0" satisfy the check on 702.
    const QString obor = "SELECT COALESCE(SUM(%1), 0) FROM OBOR WHERE OBOR_SMETKA=? AND "
                         "OBOR_YEAR=2024 AND OBOR_MESEC=3";
    EXPECT_DOUBLE_EQ(Value(obor.arg("OBOR_KTOBOROT"), {"411"}).toDouble(), 150);
    // The old amount has to be taken back before the new one is added: 501 shows 150, where adding
    // alone would leave 100 + 150 = 250, and the 100 on 702 returns to 0.
    EXPECT_DOUBLE_EQ(Value(obor.arg("OBOR_DTOBOROT"), {"501"}).toDouble(), 150);
    EXPECT_DOUBLE_EQ(Value(obor.arg("OBOR_KTOBOROT"), {"702"}).toDouble(), 0);
    MIRT_EXPECT_CONSISTENT(fb->problems(2024));
}

TEST_F(BatchFormTest, TabAndEnterAreOneStepOfTheLineGridsRule)
{
    PostDoc("0000000001", "501", "401", 100, {"1"});
    Show();
    Key(Qt::Key_F9);
    Key(Qt::Key_F7);
    // The steps form one chain: each starts in the cell where the previous one ended, the first in
    // row 0 at the article column after F7. Inserting or removing a step changes the expected
    // cells of those that follow. An empty text means that the key acts alone.
    struct Step
    {
        const char *typed;
        int key;
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so the steps back have to
        // give both.
        Qt::KeyboardModifiers mods;
        int row, col;
    } steps[] = {
        {"", Qt::Key_Tab, {}, 0, LcDt},
        {"", Qt::Key_Return, {}, 0, LcSmetka},
        {"", Qt::Key_Tab, {}, 0, LcSuma},   // an account without levels
        {"", Qt::Key_Tab, {}, 1, LcStatia}, // the amount ends the line
        {"", Qt::Key_Tab, {}, 1, LcDt},
        {"", Qt::Key_Tab, {}, 1, LcSmetka},
        {"", Qt::Key_Tab, {}, 1, LcAnal1}, // the contractor level of 401
        {"2", Qt::Key_Tab, {}, 1, LcSuma}, // typed and one step
        {"", Qt::Key_Backtab, Qt::ShiftModifier, 1, LcAnal1},
        {"", Qt::Key_Enter, {}, 1, LcSuma},
        {"", Qt::Key_Tab, {}, 2, LcStatia}, // past the last line: a new one
        {"", Qt::Key_Backtab, Qt::ShiftModifier, 1, LcSuma},
    };
    for (const Step &s : steps) {
        const QString what = QString("%1 then key %2").arg(s.typed).arg(s.key);
        Type(s.typed);
        Key(s.key, s.mods);
        EXPECT_EQ(Cursor(form->GridCont), std::make_pair(s.row, s.col)) << S(what);
    }
    const QList<BatchLine> lines = WorkLines();
    // The line opened past the end is already a row of the work tables, although nothing was typed
    // into it and the cursor has moved back to the line above.
    ASSERT_EQ(lines.size(), 3);
    // The "2" typed in the contractor cell replaced the posted "1"; it was not appended to it.
    EXPECT_EQ(S(lines[1].AnalName[0]), "2");
    // The new line opens the next posting on the debit side.
    EXPECT_EQ(lines[2].Statia, 2);
    EXPECT_TRUE(lines[2].debit());
    EXPECT_TRUE(rec.messages.isEmpty()) << S(rec.messages.join("\n"));
}

TEST_F(BatchFormTest, EnterPastTheLastLineAndInTheArchiveIsOneStepAndF8SaysHowToGoOn)
{
    // Enter on the last amount appended an empty line that then blocked the save as a statia
    // without accounts; in the "Архив" cell the list's completer took the Enter of a typed
    // archive, so the next value went into the archive; after F8 nothing said how to start.
    const int key = PostDoc("0000000001", "501", "702", 100);
    Show();
    Key(Qt::Key_F9);
    Key(Qt::Key_F7);
    Key(Qt::Key_Down);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Tab);
    ASSERT_EQ(Cursor(form->GridCont), std::make_pair(1, int(LcSuma)));
    Type("150");
    // Return does two things here: it commits the 150 and opens a third, empty line. The save that
    // follows therefore meets that empty line.
    Key(Qt::Key_Return);
    EXPECT_EQ(Cursor(form->GridCont), std::make_pair(2, int(LcStatia)));
    Key(Qt::Key_F2);
    EXPECT_TRUE(rec.messages.isEmpty()) << S(rec.messages.join("\n"));
    EXPECT_EQ(form->engine().CurrentDoc()->DocKey, key);
    EXPECT_DOUBLE_EQ(Value("SELECT DOC_SUMA FROM DOC WHERE DOC_KEY=?", {key}).toDouble(), 150);
    // The save dropped the untouched third line: three rows before F2, two after it.
    EXPECT_EQ(WorkLines().size(), 2);

    // The archive "1" exists: typed and Enter, then the next field.
    form->GridDoc->setFocus();
    // The cursor is put on the archive directly, because this part is about the completer of that
    // cell and not about the way to it.
    form->GridDoc->setCurrentIndex(form->GridDoc->model()->index(0, DcArc));
    Type("1");
    Key(Qt::Key_Return);
    EXPECT_EQ(Cursor(form->GridDoc), std::make_pair(0, int(DcArcN)));
    Type("4");
    Key(Qt::Key_Return);
    EXPECT_EQ(Cursor(form->GridDoc), std::make_pair(0, int(DcText)));
    EXPECT_EQ(S(form->engine().CurrentDoc()->DocArc), "1");
    EXPECT_EQ(S(form->engine().CurrentDoc()->DocArcN), "4");

    // F8 empties the batch and says how to start; typing the type starts a document.
    rec.answers = {true, true, true};
    // The archive fields were edited after the last save, so F8 meets unsaved changes; the answers
    // are queued beforehand for whatever it asks.
    Key(Qt::Key_F8);
    EXPECT_EQ(form->GridDoc->model()->rowCount(), 0);
    EXPECT_TRUE(Focused(form->GridDoc));
    EXPECT_TRUE(form->HintLbl->text().contains("Нов документ: въведете типа му"))
        << S(form->HintLbl->text());
    // One letter is enough to open the row. The document exists while its type is still being
    // typed, before any Tab or Enter.
    Type("П");
    EXPECT_EQ(form->GridDoc->model()->rowCount(), 1);
}

// The cases run one after another on the same debit line. This works because a refused entry
// leaves nothing behind: the cell shows its former text, the cursor stays in it, and the next case
// starts from unchanged data.
TEST_F(BatchFormTest, RefusedEntriesKeepTheCellAndSayWhy)
{
    PostDoc("0000000001", "501", "702", 100);
    Show();
    Key(Qt::Key_F9);
    Key(Qt::Key_F7);
    struct Case
    {
        int col;
        const char *typed;
        const char *message;
        const char *kept;
    } cases[] = {
        {LcSmetka, "999", "Сметка 999 не съществува в сметкоплана!", "501"},
        {LcStatia, "0", "Невалидни данни.Моля въведете число по-голямо от 0", "1"},
        {LcSuma, "abc", "Невалидни данни!", "0.00"},
        {LcNaturi, "Стоки", "Това поле не може да бъде променяно!", ""},
    };
    for (const Case &c : cases) {
        // Cleared for each case, so the message compared below cannot be one left from the case
        // before.
        rec.messages.clear();
        form->GridCont->setCurrentIndex(form->lineModel().index(0, c.col));
        Type(QString::fromUtf8(c.typed));
        Key(Qt::Key_Tab);
        ASSERT_FALSE(rec.messages.isEmpty()) << c.message;
        EXPECT_EQ(S(rec.messages.last()), c.message);
        EXPECT_EQ(Cursor(form->GridCont), std::make_pair(0, c.col)) << c.message;
        EXPECT_EQ(S(form->lineModel().index(0, c.col).data().toString()), c.kept) << c.message;
    }
    // Four refusals later the document still counts as stored and unchanged, so a refused entry
    // does not mark it for saving.
    EXPECT_EQ(S(form->GridDoc->model()->index(0, DcStatus).data().toString()), "НАЛИЧЕН");
}

TEST_F(BatchFormTest, DocumentGridEditsFollowTheirRules)
{
    PostDoc("0000000001", "501", "702", 100);
    Show();
    Key(Qt::Key_F9);
    // Another month turns the loaded document into a copy.
    form->GridDoc->setCurrentIndex(form->docModel().index(0, DcNewMesec));
    Type("2");
    Key(Qt::Key_Tab);
    EXPECT_EQ(form->engine().CurrentDoc()->NewMesec, 2);
    EXPECT_EQ(S(form->GridDoc->model()->index(0, DcStatus).data().toString()), "КОПИРАН");
    // The month is the last stop of the row here: Tab goes round to the type column of the same
    // document.
    EXPECT_EQ(Cursor(form->GridDoc), std::make_pair(0, int(DcType)));

    // "&Нови (F8)" empties the batch; typing starts a new document.
    Key(Qt::Key_F8);
    EXPECT_EQ(form->docModel().rowCount(), 0);
    Type("ДДС-ДФ");
    Key(Qt::Key_Tab);
    EXPECT_EQ(Cursor(form->GridDoc), std::make_pair(0, int(DcNumb)));
    // A short number is filled with zeros on the left to ten characters, so 15 becomes 0000000015.
    Type("15");
    Key(Qt::Key_Tab);
    // A document date of the batch month is also its accounting date.
    Type("10032024");
    Key(Qt::Key_Tab);
    const BatchDoc d = *form->engine().CurrentDoc();
    EXPECT_EQ(d.Status, StNew);
    EXPECT_EQ(S(d.DocType), "ДДС-ДФ");
    EXPECT_EQ(S(d.DocNumb), "0000000015");
    EXPECT_EQ(d.DocDate, QDate(2024, 3, 10));
    EXPECT_EQ(d.AccDate, QDate(2024, 3, 10));
    EXPECT_EQ(Cursor(form->GridDoc), std::make_pair(0, int(DcAccDate)));
    // The hint gives the full name of the document's type, even though the cursor has already
    // moved on to the accounting date.
    EXPECT_EQ(S(form->HintLbl->text()), "Данъчна фактура");
}

TEST_F(BatchFormTest, DocumentMenuCommandsAndOptions)
{
    PostDoc("0000000001", "501", "702", 10);
    PostDoc("0000000002", "501", "702", 20);
    QSqlQuery q(wdb);
    // The row goes into the work database, where automatic numbering looks up the next number by
    // document type. The stored "7" comes out padded as 0000000007.
    ASSERT_TRUE(q.exec("INSERT INTO AUTONUMB (DocType, DocName, NextNumb) "
                       "VALUES ('ФАКТУРА', 'Фактура', '7')"));
    Show();
    Key(Qt::Key_F9);
    auto item = [this](const char *caption) { return MenuItem(form->GridDoc, caption); };
    item("П&реход към последния работен документ")->trigger();
    EXPECT_EQ(Cursor(form->GridDoc).first, 1);
    item("&Преход към първия работен  документ")->trigger();
    EXPECT_EQ(Cursor(form->GridDoc).first, 0);

    item("&Нов работен документ")->trigger();
    // Row 2 follows the two loaded documents. The cursor starts on the month, so one Tab is needed
    // to reach the type before it can be typed.
    EXPECT_EQ(Cursor(form->GridDoc), std::make_pair(2, int(DcNewMesec)));
    EXPECT_EQ(S(form->GridDoc->model()->index(2, DcStatus).data().toString()), "НОВ");
    Key(Qt::Key_Tab);
    Type("ФАКТУРА");
    Key(Qt::Key_Tab);
    // Switched on, automatic numbering numbers the document at once.
    form->AutoNumbMenu->trigger();
    EXPECT_EQ(S(form->engine().CurrentDoc()->DocNumb), "0000000007");
    // Automatic archive numbers: the next number of the archive when its column is entered.
    form->AutoArcMenu->trigger();
    form->GridDoc->setCurrentIndex(form->docModel().index(2, DcArc));
    Type("1");
    Key(Qt::Key_Tab);
    EXPECT_EQ(Cursor(form->GridDoc), std::make_pair(2, int(DcArcN)));
    EXPECT_EQ(S(form->engine().CurrentDoc()->DocArcN), "2");

    // One confirmation is queued. The new document was never saved, so deleting it leaves just the
    // two loaded ones in the grid.
    rec.answers = {true};
    item("&Изтриване на работен документ")->trigger();
    EXPECT_EQ(Column(form->GridDoc, DcNumb), (QStringList{"0000000001", "0000000002"}));
    // The options outlive the editor.
    form->reject();
    EXPECT_TRUE(form->engine().options.autoNumb);
    // The form is renewed and its engine reads the options again, so a value that lived only in
    // the closed editor would not show up here.
    Renew();
    form->engine().LoadOptions();
    EXPECT_TRUE(form->engine().options.autoNumb);
    EXPECT_TRUE(form->engine().options.autoArcNumb);
}

TEST_F(BatchFormTest, VatDocumentOfAReportedMonthKeepsItsHeader)
{
    SysDDSReg = true;
    PostDoc("0000000009", "501", "702", 100, {}, QDate(2024, 3, 15), "ДДС-ДФ");
    // The key is year and month in one, 202403 for the document's date of 15 March 2024. Together
    // with the VAT type ДДС-ДФ, this row gives the loaded document the status checked below
    // instead of НАЛИЧЕН.
    ASSERT_TRUE(Exec("INSERT INTO DDS2007 (GODMES, LOCKMES) VALUES ('202403', '1')"));
    Show();
    Key(Qt::Key_F9);
    EXPECT_EQ(S(form->GridDoc->model()->index(0, DcStatus).data().toString()), "Прикл.ДДС");
    form->GridDoc->setCurrentIndex(form->docModel().index(0, DcNumb));
    // The typed 5 would become 0000000005 in an open document. Here the header keeps 0000000009.
    Type("5");
    Key(Qt::Key_Tab);
    EXPECT_EQ(S(form->engine().CurrentDoc()->DocNumb), "0000000009");
    // Its postings stay open to correction.
    Key(Qt::Key_F7);
    Key(Qt::Key_Down);
    form->GridCont->setCurrentIndex(form->lineModel().index(1, LcSuma));
    Type("90");
    Key(Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(WorkLines().at(1).Suma, 90);
    // Editing an amount replaces the reported status with the changed one, so the correction is
    // picked up like that of any other document.
    EXPECT_EQ(S(form->GridDoc->model()->index(0, DcStatus).data().toString()), "ПРОМЕНЕН");
}

// Both documents are complete but for one field, and the refusal has to name that field and move
// the focus to the grid and cell where it is filled in: the contractor level of the credit line,
// or the archive number in the header.
TEST_F(BatchFormTest, RefusedSavePutsTheCursorOnTheField)
{
    struct Case
    {
        const char *name;
        bool emptyArcN;
        const char *message;
        // A pointer to a member, not to a widget: the table is filled without touching the form,
        // and the grid is looked up on the current form when it is used, as form->*c.grid.
        QTableView *TEntryViewForm::*grid;
        int row, col;
    } cases[] = {
        {"empty analytic code", false,
         "В счетоводната статия 1 за Кт 401 не e въведена аналитична сметка Контрагенти",
         &TEntryViewForm::GridCont, 1, LcAnal1},
        {"empty archive number", true, "Непопълнено поле: Арх.номер", &TEntryViewForm::GridDoc, 0,
         DcArcN},
    };
    Show();
    for (const Case &c : cases) {
        TEntryViewDoc &e = form->engine();
        // The refused document of the previous case is still in the batch. Without emptying it the
        // new one would not be row 0, where the second case expects the cursor.
        Key(Qt::Key_F8);
        ASSERT_TRUE(e.NewDocument());
        BatchDoc d = *e.CurrentDoc();
        d.DocType = "ФАКТУРА";
        d.DocNumb = "0000000007";
        d.DocArc = "1";
        d.DocArcN = c.emptyArcN ? "" : "7";
        d.DocText = "Доставка";
        ASSERT_TRUE(e.work().PutDoc(d));
        // The second field, given as 0, is the line's own key, which PutLine fills in. The lines
        // are therefore named variables and not temporaries.
        BatchLine dt{d.WKey, 0, 1, "Дт", "501", {}, 0, {}, {}};
        BatchLine kt{d.WKey, 0, 1, "Кт", "401", {}, 10, {}, {}};
        // Keeps the cases apart: when the archive number is missing the contractor is filled in,
        // so one refusal cannot hide the other.
        if (c.emptyArcN)
            kt.AnalName[0] = "1";
        ASSERT_TRUE(e.work().PutLine(dt) && e.work().PutLine(kt));
        // The document and its lines went straight into the work tables, past the grids, so the
        // form has to read them again before the save.
        form->Refresh();
        rec.messages.clear();
        Key(Qt::Key_F2);
        ASSERT_FALSE(rec.messages.isEmpty()) << c.name;
        EXPECT_EQ(S(rec.messages.last()), c.message) << c.name;
        EXPECT_TRUE(Focused(form->*c.grid)) << c.name;
        EXPECT_EQ(Cursor(form->*c.grid), std::make_pair(c.row, c.col)) << c.name;
        // A refused save must leave nothing half written: the main database has no document row at
        // all after either case.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC"), 0) << c.name;
    }
}

TEST_F(BatchFormTest, DeletesTheDocumentIntoTheArchiveFromTheDocumentGrid)
{
    const int key = PostDoc("0000000001", "501", "702", 100);
    Show();
    Key(Qt::Key_F9);
    // Deleting from the ledger asks twice, so two answers are queued; the count of questions is
    // checked below.
    rec.answers = {true, true};
    Key(Qt::Key_F3);
    EXPECT_EQ(rec.questions.size(), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOC WHERE DOC_KEY=?", {key}), 0);
    // The document is looked up by number in the archive table, and it must be there exactly once.
    // In the grid its row stays, marked as deleted, instead of disappearing.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOCD WHERE DOC_NUMB='0000000001'"), 1);
    EXPECT_EQ(S(form->GridDoc->model()->index(0, DcStatus).data().toString()), "ИЗТРИТ");
    EXPECT_TRUE(Focused(form->GridDoc));
    MIRT_EXPECT_CONSISTENT(fb->problems(2024));
}

TEST_F(BatchFormTest, ChoosersAndPopupItemsOfTheLineGrid)
{
    PostDoc("0000000001", "501", "401", 100, {"1"});
    Show();
    Key(Qt::Key_F9);
    Key(Qt::Key_F7);
    Key(Qt::Key_Down);
    // F1 on the level: the contractors' chooser, its code into the cell.
    form->GridCont->setCurrentIndex(form->lineModel().index(1, LcAnal1));
    EXPECT_EQ(S(form->lineModel().headerData(LcAnal1, Qt::Horizontal, Qt::DisplayRole).toString()),
              "Контрагенти");
    choosers->item = "2";
    Key(Qt::Key_F1);
    EXPECT_EQ(S(choosers->calls.last()), "item 8 Контрагенти 1");
    EXPECT_EQ(S(WorkLines().at(1).AnalName[0]), "2");
    // F1 on the account: the chart's chooser; the new account's structure clears the level.
    form->GridCont->setCurrentIndex(form->lineModel().index(1, LcSmetka));
    choosers->account = "702";
    Key(Qt::Key_F1);
    EXPECT_EQ(S(choosers->calls.last()), "account 401");
    EXPECT_EQ(S(WorkLines().at(1).Smetka), "702");
    // The contractor 2 chosen a moment ago belonged to the structure of 401. 702 has no such
    // level, and a value left behind would be saved under an account that cannot hold it.
    EXPECT_EQ(S(WorkLines().at(1).AnalName[0]), "");
    EXPECT_EQ(S(form->HintLbl->text()), "СМЕТКА: Приходи от продажби");

    auto item = [this](const char *caption) { return MenuItem(form->GridCont, caption); };
    item("К&лавиши за управление")->trigger();
    EXPECT_TRUE(form->KbdMultiForm->isVisible());
    form->KbdMultiForm->hide();
    // One line: the item asks first, F3 deletes a line without quantities at once.
    QAction *one = item("&Изтриване на работна контировка");
    // A refusal first: both lines must survive, and the question must name the line as it stands
    // now, with 702 and not the posted 401.
    rec.answers = {false};
    one->trigger();
    EXPECT_EQ(WorkLines().size(), 2);
    EXPECT_EQ(S(rec.questions.last()),
              "ВНИМАНИЕ! Изтриване на контировка от статия 1 - Кт 702. Моля потвърдете.");
    // The current line is still the credit one, so F3 leaves the debit line for the command that
    // deletes all lines.
    Key(Qt::Key_F3);
    EXPECT_EQ(WorkLines().size(), 1);
    EXPECT_EQ(form->lineModel().rowCount(), 1);
    QAction *all = item("И&зтриване на всички работните контировки от документа");
    rec.answers = {false};
    all->trigger();
    EXPECT_EQ(WorkLines().size(), 1);
    rec.answers = {true};
    all->trigger();
    EXPECT_TRUE(WorkLines().isEmpty());
    EXPECT_EQ(form->lineModel().rowCount(), 0);
}

TEST_F(BatchFormTest, F11SwitchesTheAnalyticValuesBetweenCodesAndNames)
{
    PostDoc("0000000001", "501", "401", 100, {"1"});
    Show();
    Key(Qt::Key_F9);
    // The switch flips the option, so the expected texts below hold only when the editor starts
    // with codes.
    ASSERT_TRUE(form->engine().options.kodSort);
    Key(Qt::Key_F11);
    // The menu item and the check box show the same option and must change together, whichever way
    // it was switched.
    EXPECT_FALSE(form->UsedCodeMenu->isChecked());
    EXPECT_FALSE(form->ESmetWork->isChecked());
    EXPECT_EQ(S(form->lineModel().index(1, LcAnal1).data().toString()), "Доставчик ЕООД");
    Key(Qt::Key_F11);
    EXPECT_TRUE(form->UsedCodeMenu->isChecked());
    EXPECT_EQ(S(form->lineModel().index(1, LcAnal1).data().toString()), "1");
}

TEST_F(BatchFormTest, APostingKeepsItsContractorWhenTwoShareTheName)
{
    // Two contractors may share a name. The editor loaded a document by names keeping only the
    // name, and its save took the first code of that name: a posting to contractor 3, changed
    // and saved, went to contractor 1 without a word.
    auto exec = [this](const char *sql) {
        db::WriteGuard g(fb->db().IBTrans());
        QSqlQuery q = fb->db().query();
        // The lambda returns nothing because ASSERT leaves by a plain return. It leaves the lambda
        // and not the test, so a failed statement is reported while the test goes on.
        ASSERT_TRUE(fb->db().exec(q, QString::fromUtf8(sql))) << S(fb->db().lastError());
        // The statement is finished before the commit, so no open query is left on the transaction
        // when it ends.
        q.finish();
        ASSERT_TRUE(g.commit());
    };
    exec("INSERT INTO KONTR (KONT_CODE, KONT_NAME, KONTNAME, KONT_INDEX) "
         "VALUES ('3', 'Доставчик ЕООД', 'ДОСТАВЧИК ЕООД', 3)");
    const int key = PostDoc("0000000001", "501", "401", 100, {"3"});
    Show();
    // The switch to names comes before F9, so the document is loaded by names. At this point two
    // contractors would look alike in the cell.
    Key(Qt::Key_F11);
    ASSERT_FALSE(form->engine().options.kodSort);
    Key(Qt::Key_F9);
    // Reads the posting back from the ledger as "code|amount", for example 3|120. The name on the
    // screen cannot tell contractor 1 from 3, so the stored code is what counts.
    auto stored = [&] {
        const int k = form->engine().CurrentDoc() ? form->engine().CurrentDoc()->DocKey : key;
        return S(Value("SELECT CONT_KTANAL1 || '|' || CAST(CONT_SUMA AS INTEGER) FROM CONT "
                       "WHERE CONT_DOCKEY=?",
                       {k})
                     .toString());
    };
    // Reaches the amount by Tab through the contractor cell without typing there. Passing through
    // a cell that shows a shared name must not choose a contractor again.
    auto changeAndSave = [&](const char *amount) {
        Key(Qt::Key_F7);
        Key(Qt::Key_Down);
        Key(Qt::Key_Right);
        Key(Qt::Key_Right);
        Key(Qt::Key_Tab);
        Key(Qt::Key_Tab);
        ASSERT_EQ(Cursor(form->GridCont), std::make_pair(1, int(LcSuma)));
        Type(QString::fromUtf8(amount));
        Key(Qt::Key_F2);
    };
    EXPECT_EQ(S(form->lineModel().index(1, LcAnal1).data().toString()), "Доставчик ЕООД");
    changeAndSave("120");
    EXPECT_EQ(stored(), "3|120") << S(rec.messages.join("\n"));

    // Through the switch to codes and back.
    Key(Qt::Key_F11);
    // The code has to be that of the posting, 3, and not the first code found for the name, which
    // is 1.
    EXPECT_EQ(S(form->lineModel().index(1, LcAnal1).data().toString()), "3");
    Key(Qt::Key_F11);
    EXPECT_EQ(S(form->lineModel().index(1, LcAnal1).data().toString()), "Доставчик ЕООД");
    changeAndSave("130");
    EXPECT_EQ(stored(), "3|130") << S(rec.messages.join("\n"));

    // A name typed by hand: one that two contractors share asks which of them it is.
    choosers->pick = entry::ItemPick{"3", "Доставчик ЕООД"};
    auto typeName = [&](const char *name) {
        form->GridCont->setFocus();
        form->GridCont->setCurrentIndex(form->lineModel().index(1, LcAnal1));
        Type(QString::fromUtf8(name));
        Key(Qt::Key_Return);
    };
    // This name belongs to one contractor, so it is taken without a question. It also moves the
    // line away from contractor 3, so the 3 stored at the end must come from the pick below.
    typeName("Клиент АД");
    EXPECT_TRUE(choosers->calls.isEmpty()) << S(choosers->calls.join("\n"));
    typeName("Доставчик ЕООД");
    EXPECT_EQ(choosers->calls, QStringList{"pick 8 Доставчик ЕООД"});
    Key(Qt::Key_F2);
    EXPECT_EQ(stored(), "3|130") << S(rec.messages.join("\n"));
    // The postings and documents go first and the added contractor last, so no posting is left
    // pointing at a missing contractor and later tests find the names unique again.
    exec("DELETE FROM CONT");
    exec("DELETE FROM DOC");
    exec("DELETE FROM KONTR WHERE KONT_CODE = '3'");
}

TEST_F(BatchFormTest, AVatRegisteredCompanySavesItsCashOrdersAndStoredInvoicesHereToo)
{
    // The batch editor refused a ПКО the entry form had saved ("липсва в номенклатурата", the
    // cash orders were missing from a new company's types) and said nothing of the way out.
    // The program's start-up check of the VAT tables gives a company its types.
    QStringList warnings;
    // Fills the nomenclature of document types that the save checks against. Without this call the
    // cash orders need not be among the known types.
    ASSERT_TRUE(CheckDDSOper(fb->db(), &warnings)) << S(warnings.join('\n'));
    EXPECT_TRUE(form->engine().db().NomCodes(2).contains("ПКО"));
    for (const char *type : {"ДДС-ДФ", "ДДС-ПР", "ПКО", "РКО"})
        EXPECT_TRUE(form->engine().db().IsNomItem(2, QString::fromUtf8(type))) << type;
    mirt::SysDDSReg = true;
    // The engine keeps its own copy of the flag and already exists at this point, so setting the
    // global alone would not reach it.
    form->engine().params.sysDDSReg = true;
    PostDoc("0000000001", "501", "702", 10, {}, QDate(2024, 3, 15), "ПКО");
    // Issuing a plain ФАКТУРА is refused to a registered company, but one that is already stored
    // must still be open to correction and saving.
    PostDoc("0000000002", "501", "702", 20, {}, QDate(2024, 3, 15), "ФАКТУРА");
    Show();
    Key(Qt::Key_F9);
    ASSERT_EQ(form->GridDoc->model()->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        form->GridDoc->setFocus();
        form->GridDoc->setCurrentIndex(form->GridDoc->model()->index(row, DcText));
        // A character in the description makes the document a changed one, so that F2 has
        // something to save.
        Type("!");
        Key(Qt::Key_Return);
        form->GridDoc->setCurrentIndex(form->GridDoc->model()->index(row, DcType));
        rec.messages.clear();
        Key(Qt::Key_F2);
        EXPECT_TRUE(rec.messages.isEmpty()) << S(rec.messages.join("\n"));
        EXPECT_EQ(S(form->GridDoc->model()->index(row, DcStatus).data().toString()), "НАЛИЧЕН");
    }
    // The flag is a global of the program and outlives the form, so it is put back for the tests
    // that follow.
    mirt::SysDDSReg = false;
}

TEST_F(BatchFormTest, MainWindowActionOpensTheBatchEditor)
{
    // The action's form set works on the session's databases.
    TMirtDat dat;
    QString error;
    ASSERT_TRUE(dat.ConnectMain(fb->path(), QString(), &error)) << S(error);
    ASSERT_TRUE(dat.ConnectWorkDb(work.path(), &error)) << S(error);
    // The opened editor finds its databases through this global. It points to a local object, so
    // it is cleared again before that object is closed and destroyed.
    MirtDat = &dat;
    test::UiScope ui;
    SetAllRights(true);
    shell::ClearFeatures();
    docs::RegisterBatchFeatures();
    QString title;
    {
        // The window lives in a block of its own, so it is gone before the features are cleared
        // and the databases closed.
        TMainForm main;
        main.UpdateActions();
        ASSERT_TRUE(main.Action("OpEntryView")->isEnabled());
        // trigger() does not return while the modal editor is open. The timer is set beforehand
        // and fires inside the editor's own event loop, where it notes the title and closes the
        // form; set after trigger(), it would never be reached.
        QTimer::singleShot(0, &main, [&title] {
            QWidget *w = QApplication::activeModalWidget();
            if (auto *f = qobject_cast<TEntryViewForm *>(w)) {
                title = f->windowTitle();
                f->reject();
            }
        });
        main.Action("OpEntryView")->trigger();
    }
    shell::ClearFeatures();
    MirtDat = nullptr;
    dat.CloseAll();
    EXPECT_EQ(S(title), "Въвеждане и корекции на партиди от документи");
}

TEST_F(BatchFormTest, AutomaticPostingClosesTheSuppliersAndTheStockInTheCurrentDocument)
{
    // March: 10 of material 125 from supplier 1 for 100, cash 40 from contractor 2.
    test::DocSpec supplies;
    test::Posting stock;
    stock.dt = {"302", {"1"}, {test::QtyLine{false, "1125", 10, 100, 0}}};
    stock.kt = {"401", {"1"}, {}};
    stock.suma = 100;
    test::Posting cash;
    cash.dt = {"501", {}, {}};
    cash.kt = {"401", {"2"}, {}};
    cash.suma = 40;
    supplies.postings << stock << cash;
    Post(supplies);
    PostDoc("0000000002", "501", "702", 5);
    ASSERT_TRUE(Exec("UPDATE OR INSERT INTO OPER VALUES (?, ?) MATCHING (TOPER_VID)",
                     {"ЗК*", "Закриване"}));
    // The asterisk stands for the analytic accounts of 401 and 302. Posting 1 of the scheme
    // becomes two, for contractors 1 and 2, and posting 2 becomes one, for the single object with
    // stock: three postings from two, numbered 2 to 4 after the document's own.
    for (const QVariantList &l : QList<QVariantList>{{1, "Dt", "501"}, {1, "Kt", "401*"},
                                                     {2, "Dt", "702"}, {2, "Kt", "302*"}})
        ASSERT_TRUE(Exec("UPDATE OR INSERT INTO OPERSMET (TOPER_KEY, STATIA, TIPSMET, SMETKA) "
                         "VALUES ('ЗК*', ?, ?, ?) MATCHING (TOPER_KEY, STATIA, TIPSMET, SMETKA)",
                         l));
    Show();
    // Keeps the supplies document out of the batch, so the closing lines are added to the second
    // document, the current one.
    TypeInto(form->FromNumb, "0000000002");
    Key(Qt::Key_F9);
    ASSERT_EQ(Column(form->GridDoc, DcNumb), QStringList{"0000000002"});
    const int target = form->CBoxOper->findText("ЗК* Закриване");
    // findText gives -1 when the operation is not listed, and index 0 is not an operation of the
    // scheme either; both are excluded before the keys are counted.
    ASSERT_GT(target, 0);
    form->CBoxOper->setFocus();
    for (int i = form->CBoxOper->currentIndex(); i < target; ++i)
        Key(Qt::Key_Down);
    QTest::mouseClick(form->BtnAutoCont, Qt::LeftButton);

    // After the document's own posting: one posting per analytic account with a balance.
    EXPECT_EQ(Column(form->GridCont, LcStatia),
              (QStringList{"1", "1", "2", "2", "3", "3", "4", "4"}));
    EXPECT_EQ(Column(form->GridCont, LcSmetka),
              (QStringList{"501", "702", "501", "401", "501", "401", "702", "302"}));
    EXPECT_EQ(Column(form->GridCont, LcAnal1), (QStringList{"", "", "", "1", "", "2", "", "1"}));
    // The scheme puts both accounts on the credit side. 401 has a credit balance, so it is closed
    // by a negative credit, -100 and -40; 302 has a debit balance and is closed by a positive
    // credit of 100.
    EXPECT_EQ(Column(form->GridCont, LcSuma),
              (QStringList{"0.00", "5.00", "-100.00", "-100.00", "-40.00", "-40.00", "100.00",
                           "100.00"}));
    EXPECT_TRUE(Focused(form->GridCont));
    // The closing of 302 also writes off the material, as one stock row. An amount alone would
    // clear the account and leave the quantity of 10 in stock.
    EXPECT_EQ(Rows("EDOCMAT"), 1);
    EXPECT_EQ(S(form->GridDoc->model()->index(0, DcStatus).data().toString()), "ПРОМЕНЕН");

    Key(Qt::Key_F2);
    EXPECT_TRUE(rec.messages.isEmpty()) << S(rec.messages.join("\n"));
    // Opening balance plus debit less credit, for one analytic account in March. Supplier 1 comes
    // to 0 - (100 - 100) = 0 and object 1 of account 302 to 100 - 100 = 0.
    const QString balance = "SELECT SUM(A.ANAL_SALDO + A.ANAL_DTOBOROT - A.ANAL_KTOBOROT) FROM "
                            "LINK L JOIN ANAL A ON A.ANAL_KEY = L.ANAL_KEY WHERE L.SMETKA = ? AND "
                            "L.ANAL1 = ? AND A.ANAL_YEAR = 2024 AND A.ANAL_MESEC = 3";
    EXPECT_DOUBLE_EQ(Value(balance, {"401", "1"}).toDouble(), 0);
    EXPECT_DOUBLE_EQ(Value(balance, {"401", "2"}).toDouble(), 0);
    EXPECT_DOUBLE_EQ(Value(balance, {"302", "1"}).toDouble(), 0);
    EXPECT_DOUBLE_EQ(Value("SELECT SUM(MNAL_SALQ + MNAL_PRIHQ - MNAL_RAZHQ) FROM MNAL WHERE "
                           "MNAL_MAT = '1125' AND MNAL_YEAR = 2024 AND MNAL_MESEC = 3")
                         .toDouble(),
                     0);
    MIRT_EXPECT_CONSISTENT(fb->problems(2024));
}

TEST_F(BatchFormTest, AClosingOfAStockAccountTakesItsBalanceAndPricesToFourDecimals)
{
    // A stock account whose balance (100.00) and holdings' value (99.99) differ was closed by
    // the holdings, so 0.01 stayed on the account; the price kept the company's 2 decimals.
    mirt::SysCenaDec = 2;
    test::DocSpec supplies;
    test::Posting stock;
    // The stock row is worth 99.99 while the posting says 100, which makes the account's balance
    // and the value of its holdings differ by 0.01.
    stock.dt = {"302", {"1"}, {test::QtyLine{false, "1125", 7, 99.99, 0}}};
    stock.kt = {"401", {"1"}, {}};
    stock.suma = 100;
    supplies.postings << stock;
    Post(supplies);
    PostDoc("0000000002", "501", "702", 5);
    ASSERT_TRUE(Exec("UPDATE OR INSERT INTO OPER VALUES (?, ?) MATCHING (TOPER_VID)",
                     {"ЗС*", "Закриване на склада"}));
    for (const QVariantList &l : QList<QVariantList>{{1, "Dt", "702"}, {1, "Kt", "302*"}})
        ASSERT_TRUE(Exec("UPDATE OR INSERT INTO OPERSMET (TOPER_KEY, STATIA, TIPSMET, SMETKA) "
                         "VALUES ('ЗС*', ?, ?, ?) MATCHING (TOPER_KEY, STATIA, TIPSMET, SMETKA)",
                         l));
    Show();
    TypeInto(form->FromNumb, "0000000002");
    Key(Qt::Key_F9);
    const int target = form->CBoxOper->findText("ЗС* Закриване на склада");
    ASSERT_GT(target, 0);
    form->CBoxOper->setFocus();
    for (int i = form->CBoxOper->currentIndex(); i < target; ++i)
        Key(Qt::Key_Down);
    QTest::mouseClick(form->BtnAutoCont, Qt::LeftButton);
    // The closing amount is the account's balance of 100.00, not the 99.99 of the holdings, so
    // nothing remains on 302.
    EXPECT_EQ(Column(form->GridCont, LcSuma), (QStringList{"0.00", "5.00", "100.00", "100.00"}));
    QSqlQuery cena(wdb);
    ASSERT_TRUE(cena.exec("SELECT Cena FROM EDOCMAT") && cena.next());
    // The price comes from the holdings: 99.99 / 7 = 14.28428..., rounded to 14.2843. Two decimals
    // would give 14.28, and 7 times that is 99.96.
    EXPECT_DOUBLE_EQ(cena.value(0).toDouble(), 14.2843);
    Key(Qt::Key_F2);
    EXPECT_TRUE(rec.messages.isEmpty()) << S(rec.messages.join("\n"));
    EXPECT_DOUBLE_EQ(Value("SELECT SUM(A.ANAL_SALDO + A.ANAL_DTOBOROT - A.ANAL_KTOBOROT) FROM "
                           "LINK L JOIN ANAL A ON A.ANAL_KEY = L.ANAL_KEY WHERE L.SMETKA = '302' "
                           "AND A.ANAL_YEAR = 2024 AND A.ANAL_MESEC = 3")
                         .toDouble(),
                     0);
    mirt::SysCenaDec = 4;
}

TEST_F(BatchFormTest, AutomaticPostingCopiesAPlainSchemeIntoANewDocument)
{
    ASSERT_TRUE(Exec("UPDATE OR INSERT INTO OPER VALUES (?, ?) MATCHING (TOPER_VID)",
                     {"ДОС", "Доставка на материали"}));
    // No account here has an asterisk, so the lines are copied as they stand. Posting 2 has a
    // debit side alone, which shows that the scheme need not be complete to be taken over.
    for (const QVariantList &l : QList<QVariantList>{
             {1, "Dt", "302", "1"}, {1, "Kt", "401", "1"}, {2, "Dt", "501", ""}})
        ASSERT_TRUE(Exec("UPDATE OR INSERT INTO OPERSMET (TOPER_KEY, STATIA, TIPSMET, SMETKA, "
                         "ANAL1) VALUES ('ДОС', ?, ?, ?, ?) MATCHING (TOPER_KEY, STATIA, TIPSMET, "
                         "SMETKA)",
                         l));
    Show();
    MenuItem(form->GridDoc, "&Нов работен документ")->trigger();
    // Entering the line grid opens an empty first line; the scheme's lines take its place.
    Key(Qt::Key_F7);
    ASSERT_EQ(WorkLines().size(), 1);
    const int target = form->CBoxOper->findText("ДОС Доставка на материали");
    ASSERT_GT(target, 0);
    form->CBoxOper->setFocus();
    for (int i = form->CBoxOper->currentIndex(); i < target; ++i)
        Key(Qt::Key_Down);
    QTest::mouseClick(form->BtnAutoCont, Qt::LeftButton);
    // Three lines and not four: the empty line opened by F7 was replaced, and the numbering starts
    // from 1 again.
    EXPECT_EQ(Column(form->GridCont, LcStatia), (QStringList{"1", "1", "2"}));
    EXPECT_EQ(Column(form->GridCont, LcDt), (QStringList{"Дт", "Кт", "Дт"}));
    EXPECT_EQ(Column(form->GridCont, LcSmetka), (QStringList{"302", "401", "501"}));
    EXPECT_EQ(Column(form->GridCont, LcAnal1), (QStringList{"1", "1", ""}));
    // The mark of a stock account is set from the account 302 itself; the scheme rows inserted
    // above do not give it.
    EXPECT_EQ(Column(form->GridCont, LcNaturi), (QStringList{"Матер.", "", ""}));
    // The new document had no description, so it takes the name of the operation.
    EXPECT_EQ(S(form->GridDoc->model()->index(0, DcText).data().toString()),
              "Доставка на материали");
}
