/*
 * Drives the entry form, the compound posting form, the protocol form and the stock lines form
 * against a company database and a temporary work folder. The database is built once and shared by
 * the tests, while the work folder, the global parameters and the forms are set up anew for each
 * test. Many tests leave a document in the work tables, show the form so that it loads them, and
 * then compare widgets, engine cells and recorded messages. A modal form blocks the call that
 * opens it, so whatever has to happen inside it is queued on a zero timer beforehand.
 */
#include "DDSProt.h"
#include "Database.h"
#include "Entry.h"
#include "EntryIssue.h"
#include "EntrySl.h"
#include "FbFixture.h"
#include "IssueForms.h"
#include "LocalDb.h"
#include "MainDat.h"
#include "QuantForms.h"
#include "SysPar.h"
#include "UiRecorder.h"
#include "WorkDb.h"
#include "registers/RegTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace mirt;
using namespace mirt::entry;

namespace {
std::string S(const QString &s) { return s.toStdString(); }

// What the protocol form showed when it opened.
struct Opened
{
    // Stays false when no protocol form came up, which is how a refused case is told from an
    // opened one.
    bool shown = false;
    QString caption, numb, date, kontrCode, ddsDost, total;
    int rows = 0;
};

// Reads the next protocol form that opens modally, then closes it.
void ReadProtocolForm(Opened *o)
{
    // Must be called before the action that opens the form: the timer fires inside the modal
    // form's own event loop, while the caller is still blocked there.
    QTimer::singleShot(0, qApp, [o] {
        auto *f = qobject_cast<docs::TDDSProtForm *>(QApplication::activeModalWidget());
        // With nothing modal open the callback can run after the caller's Opened has gone out of
        // scope, so this check comes before the first write through o.
        if (!f)
            return;
        o->shown = true;
        o->caption = f->windowTitle();
        o->numb = f->DocNumb;
        o->date = f->DocDate;
        o->kontrCode = f->KontrCode;
        o->ddsDost = f->DDSDost->text();
        o->total = f->TotalVal->text();
        o->rows = f->Items()->rowCount();
        // Ends the modal loop; without it the click or key that opened the form would not return
        // and the test would hang.
        f->reject();
    });
}

class EntryFormTest : public ::testing::Test
{
protected:
    // The rows added here are committed and so are there for each test of the suite; a transaction
    // a test leaves open is rolled back in TearDown.
    static void SetUpTestSuite()
    {
        regtest::App();
        fb = new test::FbDatabase;
        ASSERT_TRUE(fb->ok()) << S(fb->error());
        QString error;
        ASSERT_TRUE(fb->loadSmallChart(&error)) << S(error);
        db::Database &d = fb->db();
        {
            // The parameters row the issued forms reload.
            test::UiRecorder quiet;
            ASSERT_TRUE(LoadSysParams(d, &error)) << S(error);
        }
        db::WriteGuard g(d.IBTrans());
        // Later expectations rest on these rows. Account 411 has two analytical levels, the first
        // taken from list 3, where code 7 has a name to switch to. Contractor 1 gets the VAT
        // number that the protocol must show. The type ДДС-ПР is written with UPDATE OR INSERT,
        // which works whether or not the chart already holds that code.
        for (const char *sql :
             {"INSERT INTO SMETDEF (SDEF_SMETKA, SDEF_NAME, SDEF_ANALS, SDEF_ANAL1, SDEF_ANAL2) "
              "VALUES ('411', 'Клиенти', 2, 3, 8)",
              "INSERT INTO NOM VALUES (3, '7', 'Обект без име', 7, 'ОБЕКТ БЕЗ ИМЕ')",
              "UPDATE SYSPAR SET SYS_NAME = 'Фирма ООД', SYS_MOL = 'Иван Иванов', SYS_DDSREG = 1",
              "UPDATE KONTR SET KONT_DAN = 'DE123456789' WHERE KONT_CODE = '1'",
              "UPDATE OR INSERT INTO NOM VALUES (2, 'ДДС-ПР', 'Протокол по ДДС', 0, "
              "'ПРОТОКОЛ ПО ДДС') MATCHING (NDEF_CODE, NOM_CODE)"}) {
            QSqlQuery q = d.query();
            ASSERT_TRUE(d.exec(q, sql)) << S(d.lastError());
        }
        ASSERT_TRUE(g.commit());
    }
    static void TearDownTestSuite()
    {
        delete fb;
        fb = nullptr;
    }
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(seed::SeedWorkDatabase(work.path(), &error)) << S(error);
        wdb = local::Open(QDir(work.path()).filePath(local::kWorkFile), "entryform", false);
        WorkDir = work.path();
        DataDir = work.path();
        // These are globals that outlive a test, and the issue button test changes the VAT
        // registration, so each one is given its value again here.
        WorkYear = 2024;
        SysTekMes = 3;
        SysNom = 0;
        SysTotalDec = 2;
        SysDocLock = false;
        SysMesLock = false;
        SysDDSReg = true;
        DDSVidReg = 1;
        // Built in order of dependence: the compound form takes a reference to slDb and the entry
        // form a plain pointer to the compound form. TearDown releases the entry form first for
        // the same reason.
        slDb = std::make_unique<EntryDb>(fb->db());
        sl = std::make_unique<TEntrySlForm>(*slDb, nullptr);
        form = std::make_unique<TEntryForm>(fb->db(), wdb, nullptr, sl.get());
        CloseAnswer() = [](const QString &) { return 0; };  // "No": close without saving
    }
    void TearDown() override
    {
        CloseAnswer() = nullptr;
        form.reset();
        sl.reset();
        // The forms and this handle are let go before the named connection is closed, because Qt
        // expects no copies of a connection in use when it is removed.
        wdb = QSqlDatabase();
        local::Close("entryform");
        // Keeps an unfinished transaction of one test from reaching the next through the shared
        // database.
        if (fb->db().IBTrans().InTransaction())
            fb->db().IBTrans().Rollback();
    }
    // A document left in the work tables: a sale for cash, or a purchase (debit 302 object 1,
    // credit 401 contractor 1).
    void Leave(WorkSet set, const QString &type, const QString &opis, bool purchase = false)
    {
        // The set decides which work tables are filled: the user's own document or the one handed
        // over by another part of the program. A form opened later on the same folder finds it
        // there.
        EntryWork w(wdb, work.path(), set);
        ASSERT_TRUE(w.CreateWorks());
        w.SaveAllMain({"март", opis, type, "1", "05.03.2024", "05.03.2024", "1", "1", "10.00", true});
        PostingGrid g;
        // The list starts at column 1, the account, so its eighth value lands in column 8, the
        // amount. Row 1 is the debit side and row 2 the credit side, both with 10.
        g.setRowCells(1, {purchase ? "302" : "501", purchase ? "1" : "", "", "", "", "", "", "10", ""});
        g.setRowCells(2, {purchase ? "401" : "702", purchase ? "1" : "", "", "", "", "", "", "10", ""});
        ASSERT_TRUE(w.SaveAllWork(g));
    }

    // Owned by the suite: created in SetUpTestSuite, deleted and cleared in TearDownTestSuite.
    static test::FbDatabase *fb;
    QTemporaryDir work;
    QSqlDatabase wdb;
    // Messages arrive in two places: the tests of the typing and compound engines read rec, while
    // the refusals of the issue button are read from ui.
    regtest::Recorder rec;
    test::UiRecorder ui;
    std::unique_ptr<EntryDb> slDb;
    std::unique_ptr<TEntrySlForm> sl;
    std::unique_ptr<TEntryForm> form;
};
test::FbDatabase *EntryFormTest::fb = nullptr;
} // namespace

TEST_F(EntryFormTest, ActivationShowsTheLeftOverDocument)
{
    // Has to be stored before show(), since the form reads the work tables when it is activated.
    Leave(WorkSet::User, "ПКО", "Плащане по фактура");
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(S(form->EditTipDoc->text()), "ПКО");
    EXPECT_EQ(S(form->EditOpis->text()), "Плащане по фактура");
    EXPECT_EQ(S(form->CBoxMesec->currentText()), "март");
    EXPECT_EQ(S(form->StatusLbl->text()), "НОВ!");
    // The model counts rows from 0 and the engine's grid from 1, so index(0, 1) is the account of
    // grid row 1.
    EXPECT_EQ(S(form->GridSmet->model()->index(0, 1).data().toString()), "501");
    EXPECT_EQ(S(form->GridSmet->model()->headerData(8, Qt::Horizontal).toString()), "Стойност");
    EXPECT_TRUE(form->ContPrintItem->isEnabled());
    EXPECT_FALSE(form->BtnSaveDoc->isEnabled());  // saving comes with the document buttons
    form->Hibernate();
    form->reject();
    EXPECT_EQ(form->engine().Tag, 0);
}

TEST_F(EntryFormTest, IssueButtonFollowsTheTypeAndTheOptionsOutliveTheForm)
{
    Leave(WorkSet::User, "ПКО", "Плащане по фактура");
    // Set by hand, this lets the button's state be checked without installing what a click would
    // open.
    form->issueInstalled = true;
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_TRUE(form->FacBtn->isEnabled());
    EXPECT_EQ(S(form->FacBtn->text()), "Издаване о&рдер");
    // The type is given to the engine directly, not typed, so RefreshState must follow to bring
    // the button into line.
    form->engine().TypeChanged("МО");
    form->RefreshState();
    EXPECT_FALSE(form->FacBtn->isEnabled());
    form->engine().options.autoArcNumb = true;
    form->RefreshState();
    form->Hibernate();
    form->reject();
    // Read back from the work folder rather than from the form, which shows that the change made
    // in the engine reached the file.
    EXPECT_TRUE(LoadOptions(work.path(), 0).autoArcNumb);
    EXPECT_TRUE(LoadOptions(work.path(), 0).sortDocDef);
}

// The issue button's caption follows the type without widening the form, even at its
// narrowest.
TEST_F(EntryFormTest, IssueCaptionKeepsTheFormsWidth)
{
    Leave(WorkSet::User, "МО", "Плащане по фактура");
    form->issueInstalled = true;
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // At its minimum width the form has no slack, so a longer caption that asked for more room
    // would show up as a wider form.
    form->resize(form->minimumSizeHint().width(), form->height());
    QApplication::processEvents();
    const int width = form->width();
    for (const char *type : {"ПКО", "ДДС-ПР", "ДДС-ДИ", "ФАКТУРА", "МО"}) {
        form->engine().TypeChanged(QString::fromUtf8(type));
        form->RefreshState();
        // Lets the layout settle before the widths are measured; otherwise the old geometry could
        // be compared.
        QApplication::processEvents();
        EXPECT_EQ(form->width(), width) << type << ' ' << S(form->FacBtn->text());
        EXPECT_GE(form->FacBtn->width(), form->FacBtn->sizeHint().width())
            << "the caption is not cut: " << type;
    }
    form->Hibernate();
    form->reject();
}

TEST_F(EntryFormTest, PreparedDocumentRefusesAVatTypeTypedIntoTheHeader)
{
    // Two documents with different descriptions, one in each work set, so the text in EditOpis
    // tells which of them the form loaded.
    Leave(WorkSet::User, "ФАКТУРА", "Документ на потребителя");
    Leave(WorkSet::HandOver, "ПКО", "Плащане");
    // Tag and PreparedDoc are set before show() because activation goes by them: here it loads the
    // hand-over set and switches off the new, compound and print actions.
    form->engine().Tag = 2;
    form->engine().PreparedDoc = true;
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(S(form->EditOpis->text()), "Плащане");
    EXPECT_FALSE(form->BtnNew->isEnabled());
    EXPECT_FALSE(form->BtnSlStatia->isEnabled());
    EXPECT_FALSE(form->ContPrintItem->isEnabled());
    form->EditTipDoc->clear();
    form->EditTipDoc->setFocus();
    // The letters are Cyrillic, so each is sent as the text of an unknown key, straight to the
    // field. The refusal comes during typing, without leaving the field.
    for (QChar ch : QString("ДДС"))
        QTest::sendKeyEvent(QTest::Click, form->EditTipDoc, Qt::Key_unknown, QString(ch),
                            Qt::NoModifier);
    ASSERT_FALSE(rec.messages.isEmpty());
    EXPECT_EQ(S(rec.messages.last()), "Недопустим тип документ за плащане!");
    form->reject();

    // The user's own document is untouched.
    EntryWork user(wdb, work.path());
    ASSERT_TRUE(user.CreateWorks());
    EXPECT_EQ(S(user.LoadMain()->opis), "Документ на потребителя");
    // Closing has emptied the header table of the hand-over set, while the user's set still holds
    // its document.
    EXPECT_TRUE(EntryWork(wdb, work.path(), WorkSet::HandOver).IsEmpty("WMAINP"));
}

TEST_F(EntryFormTest, CompoundFormSumsAndRefusals)
{
    TEntrySlDoc &d = sl->engine();
    d.totalDec = 2;
    d.FormActivate();
    EXPECT_EQ(S(d.grid().cell(1, 0)), "Dt");
    EXPECT_EQ(S(d.grid().cell(2, 0)), "Kt");
    // Moves the main account in row 1 to the credit side; WriteSides then rewrites the side
    // column.
    d.RBtnSmet = 1;
    d.WriteSides();
    EXPECT_EQ(S(d.grid().cell(1, 0)), "Kt");

    // SetSmetStru works on curRow, so the row is chosen first. A refused account is also wiped
    // from its cell.
    d.curRow = 2;
    d.grid().setCell(2, 1, "302");  // kept in stock quantities
    d.SetSmetStru();
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(S(rec.messages[0]),
              "Не се допуска въвеждане на сметка за отчитане на натури в сложна статия!");
    EXPECT_EQ(S(d.grid().cell(2, 1)), "");

    // Each amount is rounded to two decimals before summing: 0.005 becomes 0.01, and two of them
    // match 0.02. Unrounded they would make 0.01, the very main amount that is refused below. The
    // comma typed in row 2 is stored as a point.
    d.grid().setCell(1, 1, "501");
    d.grid().setCell(1, 8, "0.02");
    d.grid().setCell(2, 1, "702");
    d.grid().setCell(2, 8, "0,005");
    d.grid().setCell(3, 1, "702");
    d.grid().setCell(3, 8, "0.005");
    EXPECT_TRUE(d.BtnSaveClick());
    EXPECT_TRUE(d.Accepted);
    EXPECT_EQ(S(d.grid().cell(2, 8)), "0.005");
    d.grid().setCell(1, 8, "0.01");
    EXPECT_FALSE(d.BtnSaveClick());
    EXPECT_EQ(S(rec.messages.last()),
              "Неравнение на сумите между основната и кореспондиращите сметки!");

    // A code without a name survives the switch to names and back.
    d.grid().setCell(4, 1, "411");
    d.curRow = 4;
    d.SetSmetStru();
    d.grid().setCell(4, 2, "7");
    d.grid().setCell(4, 3, "99");  // no such contractor
    d.CodeWork = true;
    // Each call flips CodeWork and rewrites the analytical cells: 7 turns into its name and back,
    // while 99, which has no name to show, stays as typed.
    d.GridOrder();
    EXPECT_FALSE(d.CodeWork);
    EXPECT_EQ(S(d.grid().cell(4, 2)), "Обект без име");
    EXPECT_EQ(S(d.grid().cell(4, 3)), "99");
    d.GridOrder();
    EXPECT_EQ(S(d.grid().cell(4, 2)), "7");
    EXPECT_EQ(S(d.grid().cell(4, 3)), "99");
    d.FormClose();
}

TEST_F(EntryFormTest, AcceptedCompoundPostingLandsInTheGrid)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    TEntrySlDoc &d = sl->engine();
    d.grid().setCell(1, 1, "501");
    d.grid().setCell(1, 8, "30");
    d.grid().setCell(2, 1, "702");
    d.grid().setCell(2, 8, "30");
    // BtnSlStatiaClick does not return until the compound form closes, so the save is queued first
    // and runs once that form is open.
    QTimer::singleShot(0, sl.get(), [this] { sl->BtnSaveClick(); });
    form->BtnSlStatiaClick();
    EXPECT_TRUE(d.Accepted);
    // The main account on the debit side, without amount; the correspondent credited.
    EXPECT_EQ(S(form->engine().grid().cell(1, 1)), "501");
    EXPECT_EQ(S(form->engine().grid().cell(1, 8)), "");
    EXPECT_EQ(S(form->engine().grid().cell(2, 1)), "702");
    EXPECT_EQ(S(form->engine().grid().cell(2, 8)), "30");
    // The amount stands only on the correspondent's row, so the total is 30.00 and not 60.00.
    EXPECT_EQ(S(form->EditTotal->text()), "30.00");
    form->reject();
}

TEST_F(EntryFormTest, IssueButtonOpensTheProtocolOrRefusesByTheVatRegistration)
{
    const std::string notVat = "Недопустим тип документ за лица, които не са регистрирани по ДДС "
                               "или са регистрирани за вътреобщностно придобиване!";
    struct Case
    {
        const char *type;
        bool ddsReg;
        int vidReg;
        bool opens;
    };
    const Case cases[] = {
        {"ДДС-ПР", true, 1, true},
        {"ДДС-ПР", false, 1, false},  // not registered
        {"ДДС-ПР", true, 5, false},   // registered for acquisitions only
        {"ПРОТ", false, 1, true},
        {"ПРОТ", true, 1, true},
    };
    InstallIssueButton(form.get(), fb->db());
    for (const Case &c : cases) {
        // A purchase, so that credit account 401 carries contractor 1, whose code and VAT number
        // the protocol takes over.
        Leave(WorkSet::User, QString::fromUtf8(c.type), "Услуга от ЕС", true);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // Changed after the form is shown: the registration counts at the moment of the click, not
        // at activation.
        SysDDSReg = c.ddsReg;
        DDSVidReg = c.vidReg;
        // The button follows the document type alone, so it is enabled in the refused cases too;
        // the refusal comes on the click.
        ASSERT_TRUE(form->FacBtn->isEnabled()) << c.type;
        EXPECT_EQ(S(form->FacBtn->text()), "Издаване п&ротокол");
        // Cleared so that a message from an earlier case cannot pass for this one's refusal.
        ui.messages.clear();
        Opened o;
        ReadProtocolForm(&o);
        QTest::mouseClick(form->FacBtn, Qt::LeftButton);
        EXPECT_EQ(o.shown, c.opens) << c.type << ' ' << c.ddsReg << ' ' << c.vidReg;
        if (c.opens) {
            EXPECT_EQ(S(o.numb), "1");
            EXPECT_EQ(S(o.date), "05.03.2024");
            EXPECT_EQ(S(o.kontrCode), "1");
            EXPECT_EQ(S(o.ddsDost), "DE123456789");
            EXPECT_EQ(o.rows, 1);  // nothing stored: the new line open for typing
            if (QString::fromUtf8(c.type) == "ДДС-ПР") {
                EXPECT_EQ(S(o.caption), "Протокол по ДДС: 1/05.03.2024");
            }
        } else {
            ASSERT_FALSE(ui.messages.isEmpty()) << c.type;
            EXPECT_EQ(S(ui.messages.last()), notVat);
        }
        form->Hibernate();
        form->reject();
    }
}

TEST_F(EntryFormTest, F10OfTheStockLinesHandsThemToTheProtocol)
{
    TEntryMForm f(fb->db(), wdb, "EMAT");
    QuantProtocol p;
    p.WorkMonth = 3;
    p.DocType = "ДДС-ПР";
    p.DocNumb = "0000000124";
    p.DocDate = "15.03.2024";
    p.Smetka = "302";
    p.DtSide = true;
    p.AnalText = "1";
    p.QuantSet = 2;
    // Ties the protocol to its lines: it equals the AnalKey of the rows inserted below, which must
    // exist before Open reads them.
    p.RowKey = 1;
    p.DocDateValue = QDate(2024, 3, 15);
    p.PartnerCode = "1";
    // The row's lines: two of one material and one of another.
    QSqlQuery q(wdb);
    ASSERT_TRUE(q.exec("INSERT INTO EMAT (AnalKey, Mat, MatName, MatME, Quant, Cena, LevaSt, "
                       "Discount, Akciz, DDS) VALUES (1, '125', 'Брашно', 'кг', 1, 5, 5, 0, 0, 0), "
                       "(1, '126', 'Захар', 'кг', 2, 5, 10, 0, 0, 0), "
                       "(1, '125', 'Брашно', 'кг', 1, 5, 5, 0, 0, 0)"));
    f.Open(p);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_EQ(f.model.rowCount(), 3);
    Opened o;
    ReadProtocolForm(&o);
    f.Grid->setFocus();
    QTest::keyClick(f.Grid, Qt::Key_F10);
    ASSERT_TRUE(o.shown);
    // Lines of one material are merged: the two of 125 at 5.00 make one of 10.00, and 126 adds
    // 10.00, so two rows and 20.00 in all.
    EXPECT_EQ(o.rows, 2);
    EXPECT_EQ(S(o.total), "20.00 лв");
    EXPECT_EQ(S(o.kontrCode), "1");
    f.Finish(p);
}
