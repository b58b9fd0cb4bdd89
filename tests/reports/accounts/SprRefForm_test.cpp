// The analytic correspondences on the screen, driven by the keyboard: the account chosen in the
// analytic-account chooser, the checks of F10, the result grid, the DOS report through F11, and
// the drill-down into chronological statement 6 showing the postings of the line.
#include "support/TestApp.h"
#include "support/DateFields.h"
#include "HelpAnal.h"
#include "SprRefForm.h"

#include "RefLedger.h"

#include "ChartSession.h"
#include "DosText.h"
#include "HronFeatures.h"
#include "MainDat.h"
#include "PrintSel.h"
#include "SprHron.h"
#include "SprHron6.h"
#include "SysPar.h"
#include "app/OutputHooksGuard.h"
#include "app/ShellFixture.h"

#include <QApplication>
#include <QLineEdit>

#include "DateCalendar.h"
#include <QFile>
#include <QLineEdit>

#include "DateCalendar.h"
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace mirt::accounts;

namespace {

class SprRefFormTest : public mirt::test::RefLedger<SprRefFormTest>
{
protected:
    void SetUp() override
    {
        // The base fixture runs first, because the database and the folder handed to the globals
        // below come from it. TearDown undoes this in the opposite order.
        RefLedger::SetUp();
        mirt::WorkYear = 2024;
        mirt::WorkDir = mDir.path();
        mirt::reg::ChartSess().db = &db();
        mPrevUi = mirt::shell::SetUi(&ui);
    }
    void TearDown() override
    {
        // Puts back the interface that was installed before SetUp. ui is a member of the fixture,
        // so a pointer left in the shell would outlive the object it points to. The session's
        // database pointer is cleared before the base is torn down for the same reason.
        mirt::shell::SetUi(mPrevUi);
        mirt::reg::ChartSess().db = nullptr;
        RefLedger::TearDown();
    }
    static void Type(QWidget *w, const QString &text)
    {
        // Each character travels as the text of its own key event, with Key_unknown as the key
        // code. A widget that looked only at the key code would therefore see nothing typed.
        w->setFocus();
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    // As after tabbing into the field: the digits typed over the mask from its start.
    static void TypeDate(QLineEdit *d, const QString &digits)
    {
        d->setFocus();
        // Puts the cursor at the start without selecting. The mask supplies the dots, so
        // "10032024" reads back as "10.03.2024".
        d->home(false);
        QTest::keyClicks(d, digits);
    }
    // Reads the display text by model column, so a column hidden in the view still counts: the sum
    // stays in column 7 although column 2 is hidden.
    QString Cell(const TSprRefForm &f, int row, int col)
    {
        const QAbstractItemModel *m = f.GridRef->model();
        return m->data(m->index(row, col)).toString();
    }

    mirt::test::RecordingUi ui;
    mirt::shell::ShellUi *mPrevUi = nullptr;
};

TEST_F(SprRefFormTest, AccountFromTheChooserAndTheRunByF10)
{
    TSprRefForm form(db(), mWork, mDir.path());
    THelpAnalForm chooser;
    // The form reaches the chooser through this global. It points at a local object, so it is
    // reset to null as soon as the click has returned.
    HelpAnalForm = &chooser;
    form.show();
    EXPECT_EQ(form.Tag, 1);
    EXPECT_FALSE(form.BtnPrint->isEnabled());
    EXPECT_FALSE(form.GridOpt->isEnabled());
    TypeDate(form.StartDate, "10032024");
    TypeDate(form.EndDate, "20032024");
    EXPECT_EQ(form.StartDate->text(), "10.03.2024");
    EXPECT_EQ(form.EndDate->text(), "20.03.2024");

    // The ellipsis opens the analytic accounts only: those with levels and no sub-accounts.
    Type(form.Smetka, "60");
    // Stays -1 if the callback never runs, which the later comparison with 4 would then report.
    int shown = -1;
    // Queued before the click, because the chooser's own event loop has to run it; the click
    // returns only once F4 has closed the chooser. The typed "60" places the cursor on 602, the
    // first account beginning with it, and does not filter the list, which still has four rows.
    QTimer::singleShot(0, [&] {
        shown = chooser.model()->rowCount();
        EXPECT_EQ(chooser.GetSmetka(), "602");
        QTest::keyClick(&chooser, Qt::Key_F4);
    });
    // findChild returns the first tool button it finds in the form, so this relies on that button
    // being the ellipsis beside the account.
    form.findChild<QToolButton *>()->click();
    HelpAnalForm = nullptr;
    EXPECT_EQ(shown, 4) << "302, 401, 602 and 603";
    EXPECT_EQ(form.Smetka->text(), "602");
    EXPECT_EQ(form.GridOpt->item(0, 0)->text(), "1 Обекти");
    EXPECT_EQ(form.GridOpt->item(1, 0)->text(), "2 Контрагенти");
    EXPECT_TRUE(form.GridOpt->isEnabled());
    EXPECT_TRUE(form.GridOpt->isRowHidden(6));

    // F10 without a side: the warning, nothing shown.
    ui.messages.clear();
    QTest::keyClick(&form, Qt::Key_F10);
    ASSERT_EQ(ui.Texts(), QStringList{"Моля изберете вида на интересуващата ви кореспонденция."});
    // The refused run moves the focus to the first side button, which is the field still to be
    // filled in.
    EXPECT_EQ(form.focusWidget(), form.VidGroup->Button(0));
    EXPECT_EQ(form.GridRef->model()->rowCount(), 0);

    QTest::keyClick(form.VidGroup->Button(0), Qt::Key_Space);
    QTest::keyClick(form.SortGroup->Button(0), Qt::Key_Space); // "по код"
    QTest::keyClick(&form, Qt::Key_F10);
    // Still the single warning from the refused run: the list was not cleared in between, so a
    // second entry would mean that this run complained too.
    ASSERT_EQ(ui.messages.size(), 1) << ui.Texts().join('|').toStdString();
    // Two object subtotals, four detail lines and the grand total. Object 1 gives 15.15 + 40.40 +
    // 20.20 = 75.75, object 2 gives 30.30, and together they make 106.05.
    ASSERT_EQ(form.GridRef->model()->rowCount(), 7);
    EXPECT_TRUE(form.BtnPrint->isEnabled());
    EXPECT_EQ(form.GridRef->model()->headerData(0, Qt::Horizontal).toString(), "Обекти");
    // Column 6 holds the correspondent account, so its heading names the side opposite to the
    // chosen one: credit for a debit run, debit for a credit run.
    EXPECT_EQ(form.GridRef->model()->headerData(6, Qt::Horizontal).toString(), "Кт сметка");
    EXPECT_TRUE(form.GridRef->isColumnHidden(2));
    EXPECT_EQ(Cell(form, 0, 0), "1 Склад 1");
    EXPECT_EQ(Cell(form, 0, 7), "75.75");
    EXPECT_EQ(Cell(form, 1, 1), "121212121 Доставчик ЕООД");
    EXPECT_EQ(Cell(form, 6, 0), "ОБЩО");
    EXPECT_EQ(Cell(form, 6, 7), "106.05");
    const QAbstractItemModel *m = form.GridRef->model();
    // Row 0 is an object's subtotal and is red; row 1 is a detail line and is black.
    EXPECT_EQ(m->data(m->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(m->data(m->index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));

    // The contractors by code, then the credit side: the order re-walks, the side reads again.
    form.KontCodeItem->trigger();
    EXPECT_FALSE(form.KontBulstatItem->isChecked());
    QTest::keyClick(&form, Qt::Key_F10);
    EXPECT_EQ(Cell(form, 1, 1), "1 Доставчик ЕООД");
    // Switching the contractor text from 121212121 to code 1 rebuilds the lines from the postings
    // already held, so the counter stays at 1. Changing the side below raises it to 2.
    EXPECT_EQ(form.engine().Reads(), 1);
    QTest::keyClick(form.VidGroup->Button(1), Qt::Key_Space);
    QTest::keyClick(&form, Qt::Key_F10);
    EXPECT_EQ(form.engine().Reads(), 2);
    EXPECT_EQ(form.GridRef->model()->headerData(6, Qt::Horizontal).toString(), "Дт сметка");
    // The credit side has one posting in the period, which gives a subtotal, a detail line and, in
    // row 2, the total.
    EXPECT_EQ(Cell(form, 2, 7), "7.00");
    QTest::keyClick(&form, Qt::Key_F12);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Tag, 0);
}

TEST_F(SprRefFormTest, F11PrintsTheDosReport)
{
    HookRecorder hooks;
    mirt::CreatePrintForms();
    TSprRefForm form(db(), mWork, mDir.path());
    form.show();
    TypeDate(form.StartDate, "10032024");
    TypeDate(form.EndDate, "20032024");
    Type(form.Smetka, "602");
    QTest::keyClick(form.VidGroup->Button(0), Qt::Key_Space);
    // Called directly instead of through F10, because its result lets the test stop here if the
    // run is refused.
    ASSERT_TRUE(form.BtnProcessClick());
    // Removes any earlier report, so the file opened below can only have been written by F11.
    QFile::remove(mDir.filePath("DOSSPR.TXT"));
    // Has to be queued before F11, since the print selector keeps control until it is answered.
    // The callback picks the DOS output and presses OK from inside it.
    QTimer::singleShot(0, [] {
        PrintSelForm->PrintGroup->SetItemIndex(mirt::TPrintSelForm::Dos);
        QTest::keyClick(PrintSelForm->OkBtn, Qt::Key_Space);
    });
    QTest::keyClick(&form, Qt::Key_F11);
    QFile f(mDir.filePath("DOSSPR.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the report file";
    const QStringList lines = mirt::test::DosLines(f.readAll());
    EXPECT_TRUE(lines.value(0).contains("АНАЛИТИЧНИ КОРЕСПОНДЕНЦИИ НА СМЕТКА"));
    EXPECT_EQ(lines.value(3), "<Head>Сметка: Дт 602");
    form.reject();
    mirt::FreePrintForms();
}

TEST_F(SprRefFormTest, DrillDownShowsTheLinesPostingsInStatementSix)
{
    // Declared before the form and so destroyed after it, which keeps what it holds alive while
    // the form still points at the chronological selector.
    auto set = mirt::chrono::CreateHronForms(db(), mWork, mDir.path(), nullptr);
    TSprRefForm form(db(), mWork, mDir.path());
    form.HronForm = SprHronForm;
    form.show();
    TypeDate(form.StartDate, "10032024");
    TypeDate(form.EndDate, "20032024");
    Type(form.Smetka, "602");
    QTest::keyClick(form.VidGroup->Button(0), Qt::Key_Space);
    QTest::keyClick(form.SortGroup->Button(0), Qt::Key_Space);
    QTest::keyClick(&form, Qt::Key_F10);
    ASSERT_EQ(form.GridRef->model()->rowCount(), 7) << ui.Texts().join('|').toStdString();
    // The line of object 1, contractor 1 and 401: documents 22 and 25.
    form.GridRef->setFocus();
    QTest::keyClick(form.GridRef, Qt::Key_Down);
    // Makes sure Down landed on the intended line; 15.15 occurs only once among the seven sums.
    ASSERT_EQ(Cell(form, form.GridRef->currentIndex().row(), 7), "15.15");

    // Filled while the two windows are open and checked after both have closed. The numbers start
    // at -1, locked at false and sql at true, so a callback that never ran shows up as failed
    // expectations.
    struct Seen
    {
        QString dtSmet, ktSmet, cell1, cell2, ktCell;
        int period = -1, statement = -1;
        bool locked = false, sql = true;
        int headers = -1;
        double sum = 0;
    } seen;
    // Runs inside the selector that the menu action opens. The fields are copied first, before F10
    // starts the statement and F12 closes the selector.
    QTimer::singleShot(0, [&] {
        mirt::chrono::TSprHronForm &s = *SprHronForm;
        seen.dtSmet = s.DtSmet->text();
        seen.ktSmet = s.KtSmet->text();
        seen.cell1 = s.DtAnal->item(0, 1)->text();
        seen.cell2 = s.DtAnal->item(1, 1)->text();
        seen.ktCell = s.KtAnal->item(0, 1)->text();
        seen.period = s.PeriodGroup->ItemIndex();
        seen.statement = s.SprGroup->ItemIndex();
        seen.locked = !s.SprGroup->isEnabled();
        seen.sql = s.SQLBtn->isVisible();
        // Queued before F10 for the same reason, one level deeper: statement 6 holds that key
        // press until this callback has added up its documents and closed it with F12.
        QTimer::singleShot(0, [&] {
            seen.headers = SprHron6Form->HeaderCount();
            for (int i = 0; i < seen.headers; ++i)
                seen.sum += SprHron6Form->Header(i).suma;
            QTest::keyClick(SprHron6Form, Qt::Key_F12);
        });
        QTest::keyClick(&s, Qt::Key_F10);
        QTest::keyClick(&s, Qt::Key_F12);
    });
    form.AnalDocView->trigger();
    EXPECT_EQ(seen.dtSmet, "602");
    EXPECT_EQ(seen.ktSmet, "401");
    EXPECT_EQ(seen.cell1, "1");
    // The selector receives the contractor's code 1, not the 121212121 that the grid shows for the
    // same contractor.
    EXPECT_EQ(seen.cell2, "1");
    EXPECT_EQ(seen.ktCell, "");
    EXPECT_EQ(seen.period, 1) << "by accounting dates";
    // Zero-based, so 5 is statement 6. The group is also disabled, which keeps the user on that
    // statement.
    EXPECT_EQ(seen.statement, 5);
    EXPECT_TRUE(seen.locked);
    EXPECT_FALSE(seen.sql);
    EXPECT_EQ(seen.headers, 2) << ui.Texts().join('|').toStdString();
    // The two documents together must give the sum of the line. The tolerance is there because
    // doubles are being added.
    EXPECT_NEAR(seen.sum, 15.15, 1e-9);
    EXPECT_EQ(SprHronForm->Tag, 0) << "the selector closed";
    form.reject();
}

} // namespace

int main(int argc, char **argv)
{
    return mirt::test::runGuiTests(argc, argv);
}

// Standing after main and outside the unnamed namespace changes nothing: the test registers itself
// during static initialisation, before main starts, and the fixture is visible throughout this
// source.
TEST_F(SprRefFormTest, ThePeriodsDatesAreTheProgramsOwnFields)
{
    // Every date field of the program is its own: dd.mm.yyyy over the mask with the
    // Bulgarian calendar, never Qt's English date editor.
    TSprRefForm form(db(), mWork, mDir.path());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    mirt::test::ExpectNoQtDateEdit(&form, "correspondences");
    mirt::test::ExpectProgramDateField(form.StartDate, "От дата");
    mirt::test::ExpectProgramDateField(form.EndDate, "До дата");
}
