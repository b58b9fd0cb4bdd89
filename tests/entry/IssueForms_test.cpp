// Issuing from the entry form and its stock lines offscreen on a real database: the issue
// button opens the VAT self-charge protocol for "ДДС-ПР" and "ПРОТ" with the document's fields,
// the type's VAT refusals stop it, and F10 of the stock lines hands the row's lines over.
#include "DDSProt.h"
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

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace mirt;
using namespace mirt::entry;

namespace {

// Gives gtest a std::string in UTF-8, so that a failed comparison prints the Cyrillic text
// readably.
std::string S(const QString &s) { return s.toStdString(); }

// What the protocol form showed when it opened.
struct Opened
{
    // Stays false when no protocol form was the active modal window, which is how a refused click
    // is told from an opened form.
    bool shown = false;
    QString caption, numb, date, kontrCode, ddsDost, total;
    int rows = 0;
};

// Reads the next protocol form that opens modally, then closes it.
void ReadProtocolForm(Opened *o)
{
    // The caller arms this before the click or key, because the call that opens a modal form does
    // not return until that form closes; the timer then fires inside the form's own event loop. It
    // looks once and does not retry. The lambda keeps the bare pointer, so the Opened must outlive
    // the timer.
    QTimer::singleShot(0, qApp, [o] {
        auto *f = qobject_cast<docs::TDDSProtForm *>(QApplication::activeModalWidget());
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
        // Ends the modal loop so the waiting click or key can return; the values are copied out
        // before this.
        f->reject();
    });
}

class IssueFormsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The application object comes first: the forms need a widget application, and a process
        // can hold just one.
        regtest::App();
        fb = new test::FbDatabase;
        ASSERT_TRUE(fb->ok()) << S(fb->error());
        QString error;
        ASSERT_TRUE(fb->loadSmallChart(&error)) << S(error);
        db::Database &d = fb->db();
        {
            // The parameters row the forms reload.
            test::UiRecorder quiet;
            ASSERT_TRUE(LoadSysParams(d, &error)) << S(error);
        }
        db::WriteGuard g(d.IBTrans());
        // An UPDATE that matches no row still succeeds, so the SYSPAR row and contractor 1 must
        // already exist. The VAT number set here is the one expected later in DDSDost, and the NOM
        // name is the one expected in the caption.
        for (const char *sql :
             {"UPDATE SYSPAR SET SYS_NAME = 'Фирма ООД', SYS_MOL = 'Иван Иванов', SYS_DDSREG = 1",
              "UPDATE KONTR SET KONT_DAN = 'DE123456789' WHERE KONT_CODE = '1'",
              "INSERT INTO NOM VALUES (2, 'ДДС-ПР', 'Протокол по ДДС', 0, 'ПРОТОКОЛ ПО ДДС')"}) {
            QSqlQuery q = d.query();
            ASSERT_TRUE(d.exec(q, sql)) << sql << S(d.lastError());
        }
        // Committed because the tests share these rows, while TearDown rolls back a transaction
        // left open.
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
        wdb = local::Open(QDir(work.path()).filePath(local::kWorkFile), "issueforms", false);
        WorkDir = work.path();
        DataDir = work.path();
        // These are globals that outlive a test, and the first test changes the two VAT ones, so
        // they are set afresh each time. Year 2024 and month 3 match the documents' date,
        // 15.03.2024.
        WorkYear = 2024;
        SysTekMes = 3;
        SysNom = 0;
        SysDocLock = false;
        SysMesLock = false;
        SysDDSReg = true;
        DDSVidReg = 1;
    }
    void TearDown() override
    {
        // The member's handle is dropped first, since Qt wants no live copy of a connection when
        // it is removed.
        wdb = QSqlDatabase();
        local::Close("issueforms");
        if (fb->db().IBTrans().InTransaction())
            fb->db().IBTrans().Rollback();
    }
    // A document of the type left in the work tables: debit 302 / credit 401 (contractor 1).
    void Leave(const QString &type)
    {
        EntryWork w(wdb, work.path(), WorkSet::User);
        ASSERT_TRUE(w.CreateWorks());
        w.SaveAllMain({"март", "Услуга от ЕС", type, "0000000123", "15.03.2024", "15.03.2024", "1",
                       "1", "100.00", true});
        PostingGrid g;
        g.setRowCells(1, {"302", "1", "", "", "", "", "", "100", ""});
        g.setRowCells(2, {"401", "1", "", "", "", "", "", "100", ""});
        ASSERT_TRUE(w.SaveAllWork(g));
    }
    // The entry form on the left document, its issue button working.
    void Open()
    {
        // The stock form refers to slDb and the entry form to sl, so they are built in this order.
        // Opening again replaces slDb, so Close must have freed the earlier forms first.
        slDb = std::make_unique<EntryDb>(fb->db());
        sl = std::make_unique<TEntrySlForm>(*slDb, nullptr);
        form = std::make_unique<TEntryForm>(fb->db(), wdb, nullptr, sl.get());
        // Answers the closing question with 0 in code, so that no dialog waits for a person.
        CloseAnswer() = [](const QString &) { return 0; };
        InstallIssueButton(form.get(), fb->db());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void Close()
    {
        form->Hibernate();
        form->reject();
        form.reset();
        sl.reset();
        // Cleared last, so the prepared answer still holds while the form is being rejected.
        CloseAnswer() = nullptr;
    }

    static test::FbDatabase *fb;
    QTemporaryDir work;
    QSqlDatabase wdb;
    regtest::Recorder rec;
    test::UiRecorder ui;
    // Declared in order of dependence: if an assertion skips Close, destruction runs backwards,
    // form first and slDb last.
    std::unique_ptr<EntryDb> slDb;
    std::unique_ptr<TEntrySlForm> sl;
    std::unique_ptr<TEntryForm> form;
};
test::FbDatabase *IssueFormsTest::fb = nullptr;

} // namespace

TEST_F(IssueFormsTest, IssueButtonOpensTheProtocolOrRefusesByTheVatRegistration)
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
    // "ДДС-ПР" opens only in the case with registration and kind 1; "ПРОТ" opens with or without
    // registration.
    const Case cases[] = {
        {"ДДС-ПР", true, 1, true},
        {"ДДС-ПР", false, 1, false},  // not registered
        {"ДДС-ПР", true, 5, false},   // registered for acquisitions only
        {"ПРОТ", false, 1, true},
        {"ПРОТ", true, 1, true},
    };
    for (const Case &c : cases) {
        Leave(QString::fromUtf8(c.type));
        Open();
        // Set after Open, so the outcome depends on the values in force at the click.
        SysDDSReg = c.ddsReg;
        DDSVidReg = c.vidReg;
        // The button is enabled in the refused cases too: the refusal comes on the click.
        ASSERT_TRUE(form->FacBtn->isEnabled()) << c.type;
        EXPECT_EQ(S(form->FacBtn->text()), "Издаване п&ротокол");
        // Drops earlier messages, so that the last one read below belongs to this click.
        ui.messages.clear();
        Opened o;
        ReadProtocolForm(&o);
        QTest::mouseClick(form->FacBtn, Qt::LeftButton);
        EXPECT_EQ(o.shown, c.opens) << c.type << ' ' << c.ddsReg << ' ' << c.vidReg;
        if (c.opens) {
            EXPECT_EQ(S(o.numb), "0000000123");
            EXPECT_EQ(S(o.date), "15.03.2024");
            EXPECT_EQ(S(o.kontrCode), "1");
            EXPECT_EQ(S(o.ddsDost), "DE123456789");
            EXPECT_EQ(o.rows, 1);  // nothing stored: the new line open for typing
            if (QString::fromUtf8(c.type) == "ДДС-ПР") {
                EXPECT_EQ(S(o.caption), "Протокол по ДДС: 0000000123/15.03.2024");
            }
        } else {
            // Must stop the test here, as last() on an empty list is invalid.
            ASSERT_FALSE(ui.messages.isEmpty()) << c.type;
            EXPECT_EQ(S(ui.messages.last()), notVat);
        }
        Close();
    }
}

TEST_F(IssueFormsTest, F10OfTheStockLinesHandsThemToTheProtocol)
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
    p.RowKey = 1;
    p.DocDateValue = QDate(2024, 3, 15);
    p.PartnerCode = "1";
    f.Open(p);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    for (const char *code : {"125", "126"}) {
        f.NewLineClick();
        // The new line is taken to be the last one. The Mc column numbers count from 1 and the
        // model's from 0, hence the - 1 below.
        const int row = f.model.rowCount() - 1;
        ASSERT_TRUE(f.model.setData(f.model.index(row, McMat - 1), QString(code)));
        ASSERT_TRUE(f.model.setData(f.model.index(row, McQuant - 1), QString("2")));
        ASSERT_TRUE(f.model.setData(f.model.index(row, McCena - 1), QString("5")));
    }
    Opened o;
    ReadProtocolForm(&o);
    f.Grid->setFocus();
    QTest::keyClick(f.Grid, Qt::Key_F10);
    ASSERT_TRUE(o.shown);
    EXPECT_EQ(o.rows, 2);
    // Two lines of 2 at 5 each: 2 * 5 + 2 * 5 = 20.00.
    EXPECT_EQ(S(o.total), "20.00 лв");
    EXPECT_EQ(S(o.kontrCode), "1");
    f.Finish(p);

    // Another type is no protocol's: F10 opens nothing.
    p.DocType = "МО";
    TEntryMForm g(fb->db(), wdb, "EMAT");
    g.Open(p);
    // Called directly instead of through the key, so the returned false itself shows that the type
    // was turned down.
    EXPECT_FALSE(g.ProtocolPrint());
    g.Finish(p);
}
