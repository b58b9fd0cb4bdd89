// The entry form set as the program creates it, driven by the keyboard: key events into the
// focused widget, whether that is a header field, a button, the grid or its open cell editor.
#include "EntryFormSuite.h"
#include "support/DateFields.h"
#include "EntrySl.h"
#include "QtWarnings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace mirt;
using namespace mirt::entry;

namespace {
class EntryKeysTest : public test::EntryFormSuite<EntryKeysTest>
{
};
} // namespace

TEST_F(EntryKeysTest, EachTabAndEnterInTheCellEditorIsOneStepThatStoresTheCell)
{
    test::QtWarnings qt;  // an editor closed twice or by another view would warn
    form->GridSmet->setFocus();
    form->GridSmet->setCurrentIndex(form->GridSmet->model()->index(0, 1));
    Type("501");
    EXPECT_NE(form->GridSmet->indexWidget(form->GridSmet->currentIndex()), nullptr)
        << "typing opens the cell editor";
    Key(Qt::Key_Tab);
    // A debit account without levels sends Tab to the credit row.
    EXPECT_EQ(Current(), qMakePair(2, 1));
    EXPECT_EQ(S(Cell(1, 1)), "501");
    Type("401");
    Key(Qt::Key_Tab);
    EXPECT_EQ(Current(), qMakePair(2, 2));
    EXPECT_EQ(S(form->GridSmet->model()->headerData(2, Qt::Horizontal).toString()),
              "Контрагенти>");
    Type("1");
    Key(Qt::Key_Return);
    // Beyond the last level a credit row goes to its amount, which takes the debit's.
    EXPECT_EQ(Current(), qMakePair(2, int(kAmountCol)));
    Type("150");
    Key(Qt::Key_Return);
    EXPECT_EQ(Current(), qMakePair(3, 1));

    EXPECT_EQ(S(Cell(2, 1)), "401");
    EXPECT_EQ(S(Cell(2, 2)), "1");
    EXPECT_EQ(S(Cell(2, kAmountCol)), "150");
    EXPECT_EQ(S(Cell(3, 1)), "");
    EXPECT_EQ(S(form->EditTotal->text()), "150.00");
    EXPECT_EQ(StoredRows(), QStringList({"1 501  ", "2 401 1 150"}));
    EXPECT_EQ(S(form->engine().work().LoadMain()->total), "150.00");

    // Up into the amount and a new one: the total follows the edit.
    Key(Qt::Key_Up);
    form->GridSmet->setCurrentIndex(form->GridSmet->model()->index(1, kAmountCol));
    Type("80");
    Key(Qt::Key_Down);
    EXPECT_EQ(Current(), qMakePair(3, int(kAmountCol)));
    EXPECT_EQ(S(form->EditTotal->text()), "80.00");
    EXPECT_EQ(StoredRows(), QStringList({"1 501  ", "2 401 1 80"}));
    EXPECT_TRUE(rec.messages.isEmpty()) << S(rec.messages.join('\n'));
    EXPECT_TRUE(qt.messages.isEmpty()) << S(qt.messages.join('\n'));
}

TEST_F(EntryKeysTest, ArrivingAtTheKindColumnOpensTheRowsLines)
{
    form->GridSmet->setFocus();
    form->GridSmet->setCurrentIndex(form->GridSmet->model()->index(0, 1));
    // 503 is kept in currency, 302 in stock with one level.
    Type("503");
    Key(Qt::Key_Tab);
    EXPECT_EQ(Current(), qMakePair(1, int(kKindCol)));
    Key(Qt::Key_Tab);
    EXPECT_EQ(Current(), qMakePair(2, 1));
    Type("302");
    Key(Qt::Key_Tab);
    Type("1");
    Key(Qt::Key_Return);
    EXPECT_EQ(Current(), qMakePair(3, 1));
    // The lines need the header first: each arrival asked for it.
    EXPECT_TRUE(quantRows.isEmpty());
    EXPECT_EQ(rec.messages, QStringList({"Не са въведени основни данни за документа!",
                                         "Не са въведени основни данни за документа!"}));
    EXPECT_EQ(S(Cell(1, kKindCol)), "Валута");
    EXPECT_EQ(S(Cell(2, kKindCol)), "Матер.");
}

TEST_F(EntryKeysTest, AfterASaveTheDateTakesTheDayTypedOverItsBlanks)
{
    // The first document of a company starts at its type; Tab goes on to the number.
    ASSERT_EQ(Focused(), form->EditTipDoc);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focused(), form->EditDocNumb);
    TypeHeader("12");
    TypePosting();
    EXPECT_EQ(S(form->EditTotal->text()), "150.00");
    // F2 saves wherever the focus is: here on a button.
    form->BtnNew->setFocus();
    ASSERT_EQ(Focused(), form->BtnNew);
    Key(Qt::Key_F2);
    ASSERT_EQ(S(form->StatusLbl->text()), "НОВ!") << S(rec.messages.join('\n'));
    EXPECT_EQ(form->engine().LastSavedDocKey > 0, true) << S(rec.messages.join('\n'));
    EXPECT_EQ(S(form->EditDocDate->displayText()), "  .03.2024");
    EXPECT_EQ(S(form->EditDocNumb->text()), "");

    // The next document: number, then Tab into the date and the day typed.
    form->EditDocNumb->setFocus();
    Type("13");
    Key(Qt::Key_Tab);
    ASSERT_EQ(Focused(), form->EditDocDate);
    Type("05");
    EXPECT_EQ(S(form->EditDocDate->displayText()), "05.03.2024");
    Key(Qt::Key_Tab);
    EXPECT_EQ(S(form->engine().header.docDate), "05.03.2024");
    EXPECT_EQ(S(form->AccDate->displayText()), "05.03.2024");
    // A month typed over the month of a full date.
    form->AccDate->setFocus();
    form->AccDate->setCursorPosition(3);
    Type("04");
    EXPECT_EQ(S(form->AccDate->displayText()), "05.04.2024");

    db::Database &d = dat.MirtDBDir();
    QSqlQuery q = d.query();
    // The suite's company keeps what other tests saved (an invoice 41): this document's rows.
    ASSERT_TRUE(d.exec(q, "SELECT DOC_TYPE, DOC_NUMB, DOC_SUMA FROM DOC WHERE DOC_NUMB = '12'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(S(q.value(0).toString()), "ПКО");
    EXPECT_EQ(S(q.value(1).toString()), "12");
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 150);
    EXPECT_FALSE(q.next());
}

TEST_F(EntryKeysTest, AVatRegisteredCompanyKeepsItsInvoicesInTheVatTypes)
{
    // The registration's refusal belongs to issuing an invoice: the type field and the save
    // take a stored ФАКТУРА of a registered company, so that it can still be corrected here as
    // in the batch editor.
    struct Case
    {
        bool registered;
        int kind;  // DDSPAR.VIDREG
        const char *typed, *kept;
        bool refused;
    } cases[] = {
        {true, 0, "ФАКТУРА", "ФАКТУРА", false},
        {true, 0, "КИ", "КИ", false},
        {true, 3, "ФАКТУРА", "ФАКТУРА", false},  // registered for ВОП only: no journals
        {false, 0, "ФАКТУРА", "ФАКТУРА", false},
        {true, 0, "ДДС-ОФ", "ДДС-ДФ", false},    // a former name of the VAT invoice
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        rec.messages.clear();
        form->engine().params.sysDDSReg = c.registered;
        form->engine().params.ddsVidReg = c.kind;
        form->EditTipDoc->setFocus();
        form->EditTipDoc->selectAll();
        Type(QString::fromUtf8(c.typed));
        Key(Qt::Key_Tab);
        EXPECT_EQ(S(form->EditTipDoc->text()), c.kept);
        EXPECT_EQ(Focused() == form->EditTipDoc, c.refused);
        EXPECT_EQ(rec.messages.contains(
                      QStringLiteral("Недопустим тип документ за лица, които са регистрирани по ДДС!")),
                  c.refused)
            << S(rec.messages.join('\n'));
    }
    // The save takes it too.
    form->engine().params.sysDDSReg = false;
    form->EditTipDoc->clear();
    TypeHeader("41");
    TypePosting();
    form->engine().params.sysDDSReg = true;
    form->engine().params.ddsVidReg = 0;
    form->engine().TypeChanged("ФАКТУРА");
    form->RefreshState();
    rec.messages.clear();
    Key(Qt::Key_F2);
    EXPECT_FALSE(rec.messages.contains(
        QStringLiteral("Недопустим тип документ за лица, които са регистрирани по ДДС!")))
        << S(rec.messages.join('\n'));
    EXPECT_GT(form->engine().LastSavedDocKey, 0) << S(rec.messages.join('\n'));
}

TEST_F(EntryKeysTest, TheCompoundFormsKeysWorkFromItsButtonsAndItsCellEditor)
{
    form->GridSmet->setFocus();
    form->GridSmet->setCurrentIndex(form->GridSmet->model()->index(0, 1));
    Type("5");  // an open cell editor: F4 still opens the compound posting
    bool shown = false;
    QString account;
    QPair<int, int> step;
    rec.answers = {true};  // "Отказ от сложаната статия ...?"
    QTimer::singleShot(0, set->slForm.get(), [&] {
        TEntrySlForm *sl = set->slForm.get();
        shown = QApplication::activeModalWidget() == sl;
        // Tab in the compound grid's open cell editor: the account is stored, one step taken
        // (an account without analytical levels goes on to its amount).
        sl->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sl));
        sl->gridView()->setFocus();
        sl->gridView()->setCurrentIndex(sl->gridView()->model()->index(0, 1));
        Type("501");
        Key(Qt::Key_Tab);
        account = sl->engine().grid().cell(1, 1);
        const QModelIndex at = sl->gridView()->currentIndex();
        step = {at.row() + 1, at.column()};
        QPushButton *button = sl->findChild<QPushButton *>();
        ASSERT_NE(button, nullptr);
        QTest::keyClick(button, Qt::Key_F12);  // "Отказ", the key sent to a button
    });
    Key(Qt::Key_F4);
    EXPECT_TRUE(shown);
    EXPECT_EQ(S(account), "501");
    EXPECT_EQ(step, qMakePair(1, 8));
    EXPECT_FALSE(set->slForm->isVisible());
    EXPECT_EQ(S(Cell(1, 1)), "5") << "the typed text was stored before the form opened";
}

TEST_F(EntryKeysTest, TabOrAClickFromTheHeaderTakesTheFirstAccountTyped)
{
    // Tab from the header left the grid's cursor on the row's number column (after a stop
    // on the read-only total), so the first account typed went nowhere; the grid is entered
    // on its first account cell, by Tab as by a click, and the account typed is stored.
    TypeHeader("12");
    ASSERT_EQ(Focused(), form->EditOpis);
    for (int i = 0; i < 3 && Focused() != form->GridSmet; ++i)
        Key(Qt::Key_Tab);
    ASSERT_EQ(Focused(), form->GridSmet);
    EXPECT_EQ(Current(), qMakePair(1, 1));
    Type("501");
    Key(Qt::Key_Tab);
    EXPECT_EQ(S(Cell(1, 1)), "501");
    EXPECT_EQ(S(form->EditOpis->text()), "Плащане");

    // A click into the grid from the type field.
    form->EditTipDoc->setFocus();
    const QRect r = form->GridSmet->visualRect(form->GridSmet->model()->index(1, 1));
    QTest::mouseClick(form->GridSmet->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(Focused(), form->GridSmet);
    EXPECT_EQ(Current(), qMakePair(2, 1));
    Type("401");
    Key(Qt::Key_Tab);
    EXPECT_EQ(S(Cell(2, 1)), "401");
    EXPECT_EQ(S(form->EditTipDoc->text()), "ПКО");
}

TEST_F(EntryKeysTest, TheHeadersDatesAreTheProgramsOwnFields)
{
    // Every date field of the program is its own: dd.mm.yyyy over the mask with the
    // Bulgarian calendar, never Qt's English date editor.
    Activate();
    mirt::test::ExpectNoQtDateEdit(form, "entry form");
    mirt::test::ExpectProgramDateField(form->EditDocDate, "Дата на документа");
    Activate();
    mirt::test::ExpectProgramDateField(form->AccDate, "Дата на осчетоводяване");
}

TEST_F(EntryKeysTest, ARefusedYearKeepsTheFocusInItsDateAndNothingJumpsThereLater)
{
    // A date of another year was refused with its message but the cursor went on to the next
    // field, and the focus kept pending jumped back into the date at an unrelated command.
    struct Case
    {
        QLineEdit *field;
        const char *typed;
    };
    for (const Case &c : {Case{form->EditDocDate, "05.03.2019"}, Case{form->AccDate, "05.03.2023"}}) {
        SCOPED_TRACE(c.typed);
        rec.messages.clear();
        c.field->setFocus();
        c.field->setCursorPosition(0);
        Type(QString::fromUtf8(c.typed));
        Key(Qt::Key_Tab);
        EXPECT_EQ(rec.messages.size(), 1) << S(rec.messages.join('\n'));
        EXPECT_EQ(Focused(), c.field) << (Focused() ? Focused()->metaObject()->className() : "");
        // Corrected, the field lets the cursor go; a later click into the grid stays there.
        c.field->setCursorPosition(0);
        Type("05.03.2024");
        Key(Qt::Key_Tab);
        EXPECT_NE(Focused(), c.field);
        GoTo(1, 1);
        Type("501");
        Key(Qt::Key_Tab);
        EXPECT_EQ(Focused() == form->GridSmet || form->GridSmet->isAncestorOf(Focused()), true);
        EXPECT_EQ(S(Cell(1, 1)), "501");
    }
}
