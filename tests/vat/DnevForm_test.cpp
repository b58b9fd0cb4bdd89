// The VAT journals dialog over posted VAT documents: the filter fields from the controls, the
// journal's columns and orders (archives by number only when every one is numeric), the
// control sums, the ledgers prepared and written, the work tables removed on close.
#include "DnevForm.h"
#include "support/DateFields.h"
#include "DnevPok.h"

#include "DDSTables.h"
#include "FbFixture.h"
#include "LocalDb.h"
#include "MainDat.h"
#include "MirtLibQt.h"
#include "OutputHooks.h"
#include "SysPar.h"
#include "VatJournalSupport.h"
#include "VatApp.h"
#include "VatTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

using namespace mirt;
using namespace mirt::vat;
using vattest::App;
using vattest::S;

namespace {

// The documents are posted once and shared by the suite, while the work database, the output
// folder and the TDDSDat are new for each test. A test may therefore change filters and work
// tables freely, but must not alter the posted documents.
class DnevFormTest : public vattest::VatLedgerSuite<DnevFormTest>
{
protected:
    static void SetUpTestSuite()
    {
        App();
        using vattest::Spec;
        // Four March documents and one from February. Numbers and archives run in different
        // orders, and archives 9 and 10 to 12 sort differently as text and as numbers. The "A1" of
        // February makes a range that includes that month non-numeric.
        const QList<vattest::VatDoc> docs = {
            {Spec("ДДС-ДФ", "0000000015", {2024, 3, 5}, "9", "2"), true, 102, "BG111", "111", "Алфа", "Стоки", 100, 20, {}, 0},
            {Spec("ДДС-ДФ", "0000000009", {2024, 3, 6}, "10", "1"), true, 201, "BG222", "222", "Бета", "Стоки", 50, 10, {}, 0},
            {Spec("ДДС-КИ", "0000000016", {2024, 3, 7}, "11", "3"), true, 102, "0000000000", "333", "Гама", "", -10, -2, {}, 0},
            {Spec("ДДС-ДФ", "0000000020", {2024, 3, 8}, "12", "4"), true, 0, "", "", "Анулиран", "", 0, 0, {}, 0},
            {Spec("ДДС-ДФ", "0000000030", {2024, 2, 8}, "A1", "5"), true, 201, "BG444", "444", "Февруари", "", 7, 1, {}, 0},
        };
        SetUpLedger(docs);
    }
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs on an invalid work
        // database.
        ASSERT_TRUE(work.db.isValid()) << S(work.error);
        WorkDir = work.dir.path();
        dat = std::make_unique<TDDSDat>(fb->db(), work.db);
        // The lambda captures this, so the earlier hook is kept and put back in TearDown.
        // Otherwise a later message would call into a destroyed fixture.
        oldMessage = SetMessageHook([this](MsgKind, const QString &t) { shown << t; });
    }
    void TearDown() override
    {
        SetMessageHook(oldMessage);
        // The database outlives the test, so a transaction left open by the form's reads is closed
        // here and cannot reach the next test.
        if (fb->db().IBTrans().InTransaction())
            fb->db().IBTrans().Rollback();
    }
    // The form after activation on March 2024.
    std::unique_ptr<TDnevForm> Open()
    {
        auto f = std::make_unique<TDnevForm>(*dat);
        f->OutDrive->setText(out.path() + "/");
        // ReloadParams is set before show(), because activation calls it and takes the year, month
        // and decimals from these globals. Set later, the form would open on other parameters.
        f->ReloadParams = [] {
            WorkYear = 2024;
            SysTekMes = 3;
            SysTotalDec = 2;
            DDSNomer = "BG123456789";
            SysDDSKlon = "0";
        };
        f->show();
        return f;
    }
    // Joins one column over the model's rows in their present order, through the journal's own
    // cell text. It reads the row and not the grid, so it also works for a column the current
    // layout hides.
    static QString Column(TDnevForm &f, DnevCol c)
    {
        QStringList out;
        for (const DnevRow &r : f.Model->rows())
            out << DnevCellText(r, c);
        return out.join(',');
    }

    vattest::WorkDb work{"vat_dnevform"};
    QTemporaryDir out;
    vattest::Recorder rec;
    // Declared after work, so it is destroyed before the database it refers to.
    std::unique_ptr<TDDSDat> dat;
    MessageHook oldMessage;
    QStringList shown;
};

} // namespace

TEST(DnevJournal, FilterFieldsFromTheControls)
{
    // An invalid connection is enough: the cases use dat for its filter fields and touch no work
    // table.
    QSqlDatabase none;
    struct Case
    {
        // The type is upper-cased before it is judged, so "ддс-дф" counts as a VAT type and "15"
        // is padded to "0000000015". " 20 " loses its spaces first. An empty bound is not padded
        // to ten zeros.
        const char *name, *tip, *from, *to, *wantFrom, *wantTo;
    } cases[] = {
        {"VAT types keep ten-digit numbers", "ддс-дф", "15", " 20 ", "0000000015", "0000000020"},
        {"other types keep the text", "фак", "15", "", "15", ""},
        {"empty bounds stay empty", "ДДС-ДФ", "", "", "", ""},
    };
    test::FbDatabase fb;
    ASSERT_TRUE(fb.ok());
    TDDSDat dat(fb.db(), none);
    for (const Case &c : cases) {
        DnevControls k;
        k.year = 2024;
        k.fromMes = 2;
        k.toMes = 3;
        k.tipDoc = QString::fromUtf8(c.tip);
        k.fromNumb = QString::fromUtf8(c.from);
        k.toNumb = QString::fromUtf8(c.to);
        // The text of an untouched date mask: dots and blanks without digits. It has to give an
        // invalid date, not an error or a default day.
        k.fromDate = "  .  .    ";
        k.toDate = "31.03.2024";
        k.danNumb = "bg1";
        // The deal code is the text before the first blank, so "99  Кобинирани" gives "99" and the
        // words after it do not matter.
        k.checkedDeals = {"0   Анулирани", "99  Кобинирани", "102 Доставка"};
        SetFilters(dat, k);
        EXPECT_EQ(S(dat.FromNumb), c.wantFrom) << c.name;
        EXPECT_EQ(S(dat.ToNumb), c.wantTo) << c.name;
        EXPECT_EQ(S(dat.TipDoc), S(mirt::UpCaseStr(QString::fromUtf8(c.tip)))) << c.name;
        EXPECT_FALSE(dat.FromDate.isValid());
        EXPECT_EQ(dat.ToDate, QDate(2024, 3, 31));
        EXPECT_EQ(S(dat.DanNumb), "BG1");
        EXPECT_EQ(S(dat.Sdelki.join('|')), "0|99|102");
        EXPECT_EQ(dat.DnevYear, 2024);
        EXPECT_EQ(dat.FromMes, 2);
    }
    // One trailing separator is dropped, slash or backslash alike. The root "/" stays, since
    // stripping it would leave an empty place.
    EXPECT_EQ(S(NormalizeOutDrive("/media/disk/")), "/media/disk");
    EXPECT_EQ(S(NormalizeOutDrive("A:\\")), "A:");
    EXPECT_EQ(S(NormalizeOutDrive("/")), "/");

    DnevControls k;
    k.year = 2024;
    k.fromMes = k.toMes = 3;
    k.tipDoc = "ДДС-ДФ";
    k.fromNumb = "1";
    k.fromDate = "01.03.2024";
    k.toDate = "  .  .    ";
    // Equal months give the "за месец" form. The empty upper number and the blank upper date add
    // nothing to the line, so a set bound appears without its partner.
    EXPECT_EQ(S(SelectionLine(k)), "Година: 2024  за месец: мартТип док.:ДДС-ДФ от номер>=1 от дата>=01.03.2024");
    k.fromMes = 1;
    // Cut to 40 characters, the text ends inside the second month's name. That is enough to show
    // the switch to the "от месец" and "до месец" form.
    EXPECT_EQ(S(SelectionLine(k).left(40)), "Година: 2024  от месец:януари до месец:м");
}

TEST_F(DnevFormTest, ActivationShowsTheMonthWithEveryDealCheckedAndItsSums)
{
    auto f = Open();
    EXPECT_TRUE(f->WTables);
    EXPECT_TRUE(f->BtnPok->isEnabled());
    ASSERT_GE(f->Sdelki->count(), 3);
    EXPECT_EQ(S(f->Sdelki->item(0)->text()), "0   Анулирани");
    EXPECT_EQ(S(f->Sdelki->item(1)->text()), "99  Кобинирани");
    EXPECT_EQ(f->Sdelki->item(2)->checkState(), Qt::Checked);
    // The type comes first, so number 16 of type ДДС-КИ stands after number 20 of type ДДС-ДФ. The
    // February document, number 30, is outside the month.
    EXPECT_EQ(S(Column(*f, DnevCol::DocNumb)), "0000000009,0000000015,0000000020,0000000016")
        << "type, number, date, archive";
    EXPECT_EQ(S(Column(*f, DnevCol::DanNumb)), "BG222,BG111,,333") << "ten zeros show the identification number";
    // 100 + 50 - 10 + 0 = 140 and 20 + 10 - 2 = 28, together 168. The negative document lowers the
    // sums and the annulled one adds nothing.
    EXPECT_EQ(S(f->SumiForm->SumaFld->text()), "140.00");
    EXPECT_EQ(S(f->SumiForm->DDSFld->text()), "28.00");
    EXPECT_EQ(S(f->SumiForm->TotalFld->text()), "168.00");
    EXPECT_EQ(S(dat->DanPeriod), "202403");
    EXPECT_EQ(S(dat->OutDrive), S(out.path())) << "the trailing separator goes";
    EXPECT_EQ(dat->OutFormat, 1);

    // No deal code checked: an empty journal, zero sums.
    for (int i = 0; i < f->Sdelki->count(); ++i)
        f->Sdelki->item(i)->setCheckState(Qt::Unchecked);
    f->BtnFilterClick();
    EXPECT_EQ(f->Model->rowCount(), 0);
    EXPECT_EQ(S(f->SumiForm->TotalFld->text()), "0.00");

    f->close();
    EXPECT_FALSE(local::TableExists(work.db, "Pok2007")) << "the work tables go with the dialog";
    EXPECT_EQ(f->Tag, 0);
}

TEST_F(DnevFormTest, ArchivesSortAsNumbersOnlyWhenEveryOneIsNumeric)
{
    auto f = Open();
    // The highest archive compared as a number: 12. As text, "9" would be the highest.
    EXPECT_EQ(f->Max().arc, 12);
    f->GridTitleClick(3); // Архив
    EXPECT_EQ(S(Column(*f, DnevCol::DocArc)), "9,10,11,12");

    // February's "A1" makes the archives of the range text.
    f->FromMes->setCurrentIndex(1);
    // The index counts from zero, so 1 is February. The end month is still March, and the range
    // now covers both months.
    f->MonthChanged();
    // Zero tells that the archives are not all numeric, and the click below then sorts them as
    // text, with "10" before "9" and letters last.
    EXPECT_EQ(f->Max().arc, 0);
    EXPECT_EQ(S(dat->DanPeriod), "202403");
    f->GridTitleClick(3);
    EXPECT_EQ(S(Column(*f, DnevCol::DocArc)), "10,11,12,9,A1");

    // The tax period follows the end month: it stayed 202403 when the start month moved and
    // becomes 202402 now.
    f->ToMes->setCurrentIndex(1);
    f->MonthChanged();
    EXPECT_EQ(S(dat->DanPeriod), "202402");
}

TEST_F(DnevFormTest, TheColumnChooserSetsTheColumnsAndTheirOrder)
{
    auto f = Open();
    // The chooser's lists carried the sort dialog's titles "&Изключени" and "&Включени".
    QString hiddenTitle, chosenTitle;
    // Queued before the click, because click() does not return while the chooser's modal loop
    // runs. The lambda runs inside that loop, and reject() ends it.
    QTimer::singleShot(0, qApp, [&] {
        auto *d = qobject_cast<TSortListForm *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        hiddenTitle = d->ExcludedLbl->text();
        chosenTitle = d->IncludedLbl->text();
        d->reject();
    });
    f->BtnFields->click();
    EXPECT_EQ(S(hiddenTitle), "&Скрити колони");
    EXPECT_EQ(S(chosenTitle), "&Избрани колони");

    // Stands in for the dialog, and returning true means it was accepted. A single blank entry is
    // not a column, so the form must refuse the choice.
    f->ChooseColumns = [](QStringList &hidden, QStringList &chosen) {
        hidden << chosen;
        chosen = {" "};
        return true;
    };
    f->BtnFieldsClick();
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(S(rec.messages[0]), "Не сте избрали нито една колона.\nПреоформянето на таблицата се отхвърля.");
    EXPECT_EQ(f->Model->columnCount(), 12) << "the last layout stays";

    // The order of the list becomes the order of the columns. The headers are the journal's own:
    // the entry "12 Сума+ДДС" shows as "Общо".
    f->ChooseColumns = [](QStringList &, QStringList &chosen) {
        chosen = {" 7 Име", "12 Сума+ДДС", "10 Сума"};
        return true;
    };
    f->BtnFieldsClick();
    ASSERT_EQ(f->Model->columnCount(), 3);
    EXPECT_EQ(S(f->Model->headerData(0, Qt::Horizontal).toString()), "Наименование");
    EXPECT_EQ(S(f->Model->headerData(1, Qt::Horizontal).toString()), "Общо");
    // The rows now follow the first chosen column, the name. By number they stood as Бета, Алфа,
    // Анулиран, Гама.
    EXPECT_EQ(S(Column(*f, DnevCol::Name)), "Алфа,Анулиран,Бета,Гама");

    auto rep = f->MakeLayout();
    EXPECT_EQ(rep->PageCount(), 1);
}

TEST_F(DnevFormTest, LedgerButtonsPrepareShowAndWriteTheLedgers)
{
    auto f = Open();
    QList<Ledger> shownViews;
    // Replaces the modal view, so each button returns at once and the list records which ledger it
    // would have shown.
    f->ShowLedgerView = [&](Ledger l) { shownViews << l; };
    f->BtnPokClick();
    f->BtnProdClick();
    ASSERT_EQ(shownViews.size(), 2);
    QList<LedgerRow> rows;
    QString error;
    ASSERT_TRUE(dat->ReadLedger(Ledger::Purchases, &rows, &error)) << S(error);
    // The two documents with deal 102, Алфа and Гама. The February document is outside the period.
    EXPECT_EQ(rows.size(), 2);
    ASSERT_TRUE(dat->ReadLedger(Ledger::Sales, &rows, &error)) << S(error);
    EXPECT_EQ(rows.size(), 2) << "the sale and the annulled document";

    f->BtnDiskClick();
    // Every row is a record of fixed length, so the size proves the row count: 548 bytes for two
    // purchases and 848 for two sales.
    EXPECT_EQ(vattest::ReadAll(QDir(out.path()).filePath("POKUPKI.TXT")).size(), 2 * 274);
    EXPECT_EQ(vattest::ReadAll(QDir(out.path()).filePath("PRODAGBI.TXT")).size(), 2 * 424);

    TDnevViewForm view(*dat, Ledger::Sales);
    // NRed is looked up as a running number, which starts at 1, so 2 selects grid row 1. Number 7
    // is past the two rows and the search reports false.
    view.NRed->setValue(2);
    EXPECT_TRUE(view.BtnFindClick());
    EXPECT_EQ(view.Grid->currentIndex().row(), 1);
    view.NRed->setValue(7);
    EXPECT_FALSE(view.BtnFindClick());

    // An empty output place stops the ledger buttons with the warning.
    rec.messages.clear();
    f->OutDrive->setText(QString());
    shownViews.clear();
    f->BtnPokClick();
    EXPECT_TRUE(shownViews.isEmpty());
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(S(rec.messages[0]), "ВНИМАНИЕ! Моля изберете изходното устройство за запис на файлове по ДДС.");
}

TEST_F(DnevFormTest, TheFiltersDatesAreTheProgramsOwnFields)
{
    // Every date field of the program is its own: dd.mm.yyyy over the mask with the
    // Bulgarian calendar, never Qt's English date editor.
    auto f = Open();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    mirt::test::ExpectNoQtDateEdit(f.get(), "ledgers");
    mirt::test::ExpectProgramDateField(f->FromDate, "Документи от дата");
    mirt::test::ExpectProgramDateField(f->ToDate, "Документи до дата");
}

TEST_F(DnevFormTest, TheControlSumsStayAboveAndUsableWhileALedgerViewIsOpen)
{
    // The control sums opened behind the modal ledger views and could not be reached while a
    // view was open: a modal window blocks every window that is not its own.
    auto f = Open();
    QApplication::processEvents();
    ASSERT_TRUE(f->SumiForm->isVisible());
    bool ownedByView = false, visible = false, viewSumsOwned = false;
    // Runs inside the modal loop that BtnPokClick opens. It only records flags there, and closing
    // the view lets the button return so that they can be checked.
    QTimer::singleShot(0, [&] {
        QWidget *view = QApplication::activeModalWidget();
        ASSERT_NE(view, nullptr);
        QApplication::processEvents();
        QWindow *modal = QGuiApplication::modalWindow();
        visible = f->SumiForm->isVisible();
        // The sums are a window of their own and not a child of the view, so transient parents
        // must be counted. That link is what exempts a window from modal blocking.
        ownedByView = modal && f->SumiForm->windowHandle() &&
                      modal->isAncestorOf(f->SumiForm->windowHandle(), QWindow::IncludeTransients);
        // The view's own sums ride on it too.
        if (auto *ledger = qobject_cast<TPokupForm *>(view))
            viewSumsOwned = ledger->SumiForm->isVisible() && ledger->SumiForm->parentWidget() == ledger;
        view->close();
    });
    f->BtnPokClick();
    EXPECT_TRUE(visible);
    EXPECT_TRUE(ownedByView) << "КОНТРОЛНИ СУМИ is blocked by the view";
    EXPECT_TRUE(viewSumsOwned) << "СУМИ НА ПОКУПКИТЕ";
    // A widget left under the view would be deleted along with it, and the dialog would hold a
    // dead pointer.
    EXPECT_EQ(f->SumiForm->parentWidget(), f.get()) << "the sums go back to the journals dialog";
    EXPECT_TRUE(f->SumiForm->isVisible());
}
