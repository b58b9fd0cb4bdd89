// The settlement forms offscreen: a payment handed to the entry form (here a stand-in that
// posts the prepared rows) after which the row leaves the list; the title clicks that order
// the list, the level titles of the current row, the DOS file of the list, the suppliers'
// bank accounts with their VAT bank, and the documents of a row in the balancing form.
#include "BalTestSupport.h"
#include "Razceti.h"

#include "OutputHooks.h"
#include "PrintSel.h"
#include "Report.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>

using namespace mirt;
using namespace mirt::bal;
using namespace baltest;

namespace {

// A file that cannot be opened gives the same empty result as an empty one. A caller comparing two
// files must therefore check that one of them has content, or two missing files would count as
// equal.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The small chart with the settlement accounts and one posted document.
void CompanyWith(test::FbDatabase &fb, const test::Posting &posting)
{
    // A failed ASSERT returns only from this function, so the callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(fb.ok()) << S(fb.error());
    QString error;
    ASSERT_TRUE(fb.loadSmallChart(&error)) << S(error);
    ASSERT_TRUE(AddAccounts(fb.db(), &error)) << S(error);
    test::DocSpec doc;
    doc.postings = {posting};
    db::WriteGuard g(fb.db().IBTrans());
    ASSERT_GT(test::postDocument(fb.db(), doc, &error), 0) << S(error);
    ASSERT_TRUE(g.commit());
}

// The debt to supplier 1 arises from crediting 401 with 75, and the payment debits the same
// account with 75, so the balance falls to zero and the row disappears. The list is processed once
// by hand; after the payment PayBtnClick() brings it up to date without another call.
TEST(RazcFormTest, PaymentThroughTheEntryFormTakesTheRowOffTheList)
{
    test::FbDatabase fb;
    ASSERT_NO_FATAL_FAILURE(CompanyWith(fb, {{"501", {}, {}}, {"401", {"1"}, {}}, 75}));
    WorkDb work("balances_razcform");
    SetSession(work.dir.path());
    Recorder rec;
    TRazcetiForm form(fb.db(), work.db);
    int shown = 0;
    // Takes the place of the entry form and runs inside PayBtnClick(). It has to post and commit
    // before it returns, because the form reads the debts again afterwards.
    form.showEntry = [&] {
        ++shown;
        // The entry form posts what the hand-over tables hold.
        QSqlQuery q(work.db);
        ASSERT_TRUE(q.exec("SELECT Smet, Anal1, Suma FROM WSMETP ORDER BY Row"));
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString() + "/" + q.value(1).toString() + "/" + q.value(2).toString();
        // The hand-over is a pair of rows, the supplier on debit and then account 501. The amount
        // stands only on the second row, and the first holds 0.
        ASSERT_EQ(rows, (QStringList{"401/1/0", "501//75.00"}));
        test::DocSpec doc;
        doc.numb = "2";
        doc.postings = {{{"401", {"1"}, {}}, {"501", {}, {}}, 75}};
        db::WriteGuard g(fb.db().IBTrans());
        QString err;
        ASSERT_GT(test::postDocument(fb.db(), doc, &err), 0) << S(err);
        ASSERT_TRUE(g.commit());
    };
    form.show();
    form.ProcessBtnClick();
    ASSERT_EQ(form.DostavGrid->rowCount(), 1);
    EXPECT_TRUE(form.PayBtn->isEnabled());
    form.PayBtnClick();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(form.DostavGrid->rowCount(), 0);
    EXPECT_FALSE(form.PayBtn->isEnabled());
    form.close();
}

// Only a client owes: the suppliers' sheet shows no grid, and the clients' grid fills its own
// sheet once it is chosen; the balancing range is not drawn on the plain list.
TEST(RazcFormTest, AListWithOneSideShowsEachGridOnItsOwnSheet)
{
    test::FbDatabase fb;
    ASSERT_NO_FATAL_FAILURE(CompanyWith(fb, {{"411", {"2"}, {}}, {"702", {}, {}}, 90}));
    WorkDb work("balances_razcsides");
    SetSession(work.dir.path());
    Recorder rec;
    TRazcetiForm form(fb.db(), work.db);
    form.show();
    QTest::mouseClick(form.ProcessBtn, Qt::LeftButton);
    // Lets the pending layout and visibility changes take place before the grids are examined.
    QApplication::processEvents();
    ASSERT_EQ(form.KlientiGrid->rowCount(), 1);
    EXPECT_FALSE(form.DostavGrid->isVisible());
    EXPECT_FALSE(form.KlientiGrid->isVisible()) << "the clients' grid stays on its own sheet";
    QTabBar *bar = form.KontrPage->tabBar();
    // Clicks the tab itself, as a user would, so that the switching of the sheets is tested too;
    // the second tab belongs to the clients.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QApplication::processEvents();
    ASSERT_TRUE(form.KlientiGrid->isVisible());
    // Equal sizes show that the grid was laid out for its sheet even though the sheet was hidden
    // when the list was made.
    EXPECT_EQ(form.KlientiGrid->size(), form.KontrPage->currentWidget()->size());
    for (const QLabel *l : form.findChildren<QLabel *>())
        EXPECT_FALSE(l->isVisible() && l->text().startsWith(QStringLiteral("Равнение")));
    form.close();
}

// Clients on 411 (by contractor) and 414 (by contractor and object); supplier 1 with a bank
// account for VAT.
class RazcFormLists : public ::testing::Test
{
protected:
    // The database is a member of the fixture, so each test gets its own and none has to undo its
    // postings.
    void SetUp() override
    {
        ASSERT_TRUE(fb.ok()) << S(fb.error());
        QString error;
        ASSERT_TRUE(fb.loadSmallChart(&error)) << S(error);
        ASSERT_TRUE(AddAccounts(fb.db(), &error)) << S(error);
        db::Database &d = fb.db();
        // The two numbers are the nomenclatures of the levels, contractors first and objects
        // second. In the postings below {"1", "2"} therefore means contractor 1 with object 2.
        ASSERT_TRUE(AddAccount(d, "414", "Клиенти по обекти", 1, {8, 3}, 0, &error)) << S(error);
        {
            db::WriteGuard g(d.IBTrans());
            QSqlQuery q = d.query();
            // Three columns named after an object hold the bank for VAT here: KONT_OBEKTADR its
            // name, KONT_OBEKT its code and KONT_OBEKTCITY the account. The suppliers' print shows
            // them on a second line under the contractor.
            ASSERT_TRUE(d.exec(q, "UPDATE KONTR SET KONT_DAN = 'BG111', KONT_BANKA = 'Банка 1', "
                                  "KONT_BANKSMET = 'BG80BNBG1', KONT_OBEKTADR = 'ДДС Банка', "
                                  "KONT_OBEKT = 'BNBG', KONT_OBEKTCITY = 'BG99DDS' WHERE KONT_CODE = '1'"));
            ASSERT_TRUE(g.commit());
        }
        // Contractor 2 owes on two accounts, 5 on 411 and 20 on 414, and contractor 1 is both a
        // client for 10 and a supplier for 75. The object numbers run against the contractors'
        // names, which lets the order by title be told apart.
        const struct
        {
            const char *numb;
            test::Side dt, kt;
            double suma;
        } docs[] = {{"1", {"411", {"2"}, {}}, {"702", {}, {}}, 5},
                    {"2", {"414", {"1", "2"}, {}}, {"702", {}, {}}, 10},
                    {"3", {"414", {"2", "1"}, {}}, {"702", {}, {}}, 20},
                    {"4", {"501", {}, {}}, {"401", {"1"}, {}}, 75}};
        for (const auto &x : docs) {
            test::DocSpec doc;
            doc.numb = x.numb;
            doc.postings = {{x.dt, x.kt, x.suma}};
            db::WriteGuard g(d.IBTrans());
            ASSERT_GT(test::postDocument(d, doc, &error), 0) << S(error);
            ASSERT_TRUE(g.commit());
        }
        SetSession(work.dir.path());
        SysName = "Мирт ООД";
    }
    // Joins the account and two level names of each row. An account with one level leaves the last
    // cell empty, hence the trailing space in the expected texts. The first three cells of a row
    // must hold items, since item() returns null for a cell never filled.
    static QStringList Rows(QTableWidget *g)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->item(r, 0)->text() + ' ' + g->item(r, 1)->text() + ' ' + g->item(r, 2)->text();
        return out;
    }
    static void ClickTitle(QTableWidget *g, int column)
    {
        QApplication::processEvents(); // lays out the grid shown after the list was made
        QHeaderView *h = g->horizontalHeader();
        // The click goes to the viewport of the header, where the sections receive the mouse, in
        // the middle of the column; sectionViewportPosition() already allows for horizontal
        // scrolling.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
    }
    // The forms are locals of the tests, so they are destroyed before the databases they refer to.
    test::FbDatabase fb;
    WorkDb work{"balances_razclists"};
    Recorder rec;
};

// The list starts ordered by account and then by contractor name, which puts Доставчик above
// Клиент within 414. A title click changes the order inside an account only, so 411 stays on top
// throughout.
TEST_F(RazcFormLists, TitlesOrderTheListAndFollowTheCurrentRow)
{
    TRazcetiForm form(fb.db(), work.db);
    form.show();
    QTest::mouseClick(form.ProcessBtn, Qt::LeftButton);
    form.KontrPage->setCurrentIndex(1);
    QTableWidget *g = form.KlientiGrid;
    ASSERT_TRUE(g->isVisible());
    EXPECT_EQ(Rows(g), QStringList({"411 Клиент АД ", "414 Доставчик ЕООД Склад 2",
                                    "414 Клиент АД Склад 1"}));
    // Reads the level titles at the moment of the call, because they change with the current row.
    auto titles = [&] {
        return g->horizontalHeaderItem(1)->text() + '/' + g->horizontalHeaderItem(2)->text();
    };
    EXPECT_EQ(S(titles()), "КОНТРАГЕНТИ/");
    // The amount's title was cut to "ЪЛЖИМА СУМ": its column is as wide as the title.
    const int amount = g->columnCount() - 1;
    EXPECT_GE(g->columnWidth(amount),
              QFontMetrics(g->horizontalHeader()->font()).horizontalAdvance(g->horizontalHeaderItem(amount)->text()));
    g->setFocus();
    // Moves from the row of 411, which has one level and so an empty second title, to a row of
    // 414, where the objects' title appears.
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(S(titles()), "КОНТРАГЕНТИ/ОБЕКТИ");
    // The second level's index orders each account by its objects; the first column goes back.
    ClickTitle(g, 2);
    EXPECT_EQ(Rows(g), QStringList({"411 Клиент АД ", "414 Клиент АД Склад 1",
                                    "414 Доставчик ЕООД Склад 2"}));
    // The current row was Доставчик ЕООД at index 1. Sorting by object moves it to index 2, and
    // the selection must follow the record, not the position.
    EXPECT_EQ(g->currentRow(), 2) << "the row stays current";
    ClickTitle(g, 0);
    EXPECT_EQ(Rows(g), QStringList({"411 Клиент АД ", "414 Доставчик ЕООД Склад 2",
                                    "414 Клиент АД Склад 1"}));
    form.close();
}

TEST_F(RazcFormLists, ListToTheDosFileAndBankAccountsWithTheirVatBank)
{
    TRazcetiForm form(fb.db(), work.db);
    form.show();
    QTest::mouseClick(form.ProcessBtn, Qt::LeftButton);
    form.KontrPage->setCurrentIndex(1);
    QStringList started, messages;
    ToolDir = MIRT_BIN_DIR;
    qputenv("MIRTUZA_TERMINAL", "xterm -e");
    // Both hooks capture locals of this test by reference, so the old ones are put back right
    // after the click, before those locals go out of scope.
    const MessageHook oldMessage = SetMessageHook([&](MsgKind, const QString &t) { messages << t; });
    // Records the program and reports success without starting it, so the print runs to its end
    // with no terminal opened.
    const StartHook oldStart = SetStartHook([&](const QString &p, const QStringList &, const QString &) {
        started << p;
        return true;
    });
    // Answers the question about the print target in place of the dialog, which would otherwise
    // wait for a user.
    form.AskPrintTarget = [](int *t) {
        *t = TPrintSelForm::Dos;
        return true;
    };
    QTest::mouseClick(form.PrintBtn, Qt::LeftButton);
    SetStartHook(oldStart);
    SetMessageHook(oldMessage);
    EXPECT_EQ(started.size(), 1) << S(messages.join('\n'));
    // A contractor on several accounts is one line; the date is the day of the print.
    QByteArray golden = ReadAll(MIRT_FIXTURES_DIR "/balances/RAZC.TXT");
    // Without this check a missing golden file and a missing output would both read as empty and
    // compare equal.
    ASSERT_FALSE(golden.isEmpty());
    // The placeholder is as long as a date written dd.MM.yyyy, so the columns of the text do not
    // shift.
    golden.replace("##.##.####", QDate::currentDate().toString("dd.MM.yyyy").toLatin1());
    EXPECT_EQ(ReadAll(QDir(work.dir.path()).filePath("DOSSPR.TXT")), golden);

    QStringList pages;
    // Takes the pages as text in place of showing the report.
    form.ShowLayout = [&](report::Report &r) { pages = r.PageTexts(); };
    form.KontrPage->setCurrentIndex(0);
    ASSERT_TRUE(form.DDSPrnBtn->isEnabled());
    QTest::mouseClick(form.DDSPrnBtn, Qt::LeftButton);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("Справка за текущите задължения към доставчици\n"
                                  "Наименование на контрагента | Задължение | Банка за разплащане | "
                                  "Банков код | Банкова с/ка | Данъчен No | БУЛСТАТ\n"
                                  "Банка по ДДС | Банк.код-ДДС | ДДС-сметка\n"
                                  "Доставчик ЕООД | 75.00 | Банка 1 | BG80BNBG1 | BG111\n"
                                  "ДДС Банка | BNBG | BG99DDS\n"
                                  "75.00\n"))
        << S(pages[0]);
    form.close();
}

// Leaving a box with Return either formats the number or refuses it. A refusal gives a message,
// puts the previous amount back and keeps the focus in the box, so the range never takes a value
// the user did not enter.
TEST_F(RazcFormLists, BalancingRangeShowsLevaAndRefusesWhatIsNoNumber)
{
    // The range boxes showed bare numbers, and a text that was no number silently became the
    // default range.
    TRazcRavnForm form(fb.db(), work.db);
    form.show();
    // Keyboard focus can only be relied on once the window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(S(form.CheckSuma1->text()), "-0.04 лв.");
    EXPECT_EQ(S(form.CheckSuma2->text()), "0.04 лв.");

    form.CheckSuma2->setFocus();
    form.CheckSuma2->selectAll();
    // A space between the thousands and a decimal comma are both accepted, and the text is
    // rewritten with a point and two decimals.
    QTest::keyClicks(form.CheckSuma2, "1 234,5");
    QTest::keyClick(form.CheckSuma2, Qt::Key_Return);
    EXPECT_EQ(S(form.CheckSuma2->text()), "1 234.50 лв.");

    form.CheckSuma1->setFocus();
    form.CheckSuma1->selectAll();
    // The second character is the letter O and not a zero, so the text looks like 10 but is no
    // number.
    QTest::keyClicks(form.CheckSuma1, "1O");
    rec.messages.clear();
    QTest::keyClick(form.CheckSuma1, Qt::Key_Return);
    ASSERT_FALSE(rec.messages.isEmpty());
    EXPECT_EQ(S(rec.messages.last()), "Невалидна сума! Моля коригирайте");
    EXPECT_EQ(S(form.CheckSuma1->text()), "-0.04 лв.");
    EXPECT_EQ(form.focusWidget(), form.CheckSuma1);
    form.close();
}

TEST_F(RazcFormLists, BalancingFormOpensTheDocumentsOfARow)
{
    TRazcRavnForm form(fb.db(), work.db);
    QStringList opened;
    form.showDocuments = [&](const RazcRow &r) { opened << r.smetka + ' ' + r.codes[0]; };
    form.show();
    // The default range of -0.04 to 0.04 would take in none of the debts of 5, 10 and 20; this one
    // covers them. The texts are set without the currency sign, which the form accepts as well.
    form.CheckSuma1->setText("-100");
    form.CheckSuma2->setText("100");
    QTest::mouseClick(form.ProcessBtn, Qt::LeftButton);
    form.KontrPage->setCurrentIndex(1);
    ASSERT_TRUE(form.DocBtn->isEnabled());
    QTest::mouseClick(form.DocBtn, Qt::LeftButton);
    // One click opens one row, the first of the clients' list, and the hook receives its account
    // and contractor code.
    EXPECT_EQ(opened, QStringList({"411 2"}));
    form.close();
}

} // namespace
