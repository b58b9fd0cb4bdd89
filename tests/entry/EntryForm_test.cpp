#include "Database.h"
#include "Entry.h"
#include "EntryIssue.h"
#include "EntrySl.h"
#include "FbFixture.h"
#include "LocalDb.h"
#include "MainDat.h"
#include "SysPar.h"
#include "WorkDb.h"
#include "registers/RegTestSupport.h"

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

class EntryFormTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        regtest::App();
        fb = new test::FbDatabase;
        ASSERT_TRUE(fb->ok()) << S(fb->error());
        QString error;
        ASSERT_TRUE(fb->loadSmallChart(&error)) << S(error);
        db::Database &d = fb->db();
        db::WriteGuard g(d.IBTrans());
        for (const char *sql :
             {"INSERT INTO SMETDEF (SDEF_SMETKA, SDEF_NAME, SDEF_ANALS, SDEF_ANAL1, SDEF_ANAL2) "
              "VALUES ('411', 'Клиенти', 2, 3, 8)",
              "INSERT INTO NOM VALUES (3, '7', 'Обект без име', 7, 'ОБЕКТ БЕЗ ИМЕ')"}) {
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
        WorkYear = 2024;
        SysTekMes = 3;
        SysNom = 0;
        SysTotalDec = 2;
        SysDocLock = false;
        SysMesLock = false;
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
        wdb = QSqlDatabase();
        local::Close("entryform");
        if (fb->db().IBTrans().InTransaction())
            fb->db().IBTrans().Rollback();
    }
    void Leave(WorkSet set, const QString &type, const QString &opis)
    {
        EntryWork w(wdb, work.path(), set);
        ASSERT_TRUE(w.CreateWorks());
        w.SaveAllMain({"март", opis, type, "1", "05.03.2024", "05.03.2024", "1", "1", "10.00", true});
        PostingGrid g;
        g.setRowCells(1, {"501", "", "", "", "", "", "", "10", ""});
        g.setRowCells(2, {"702", "", "", "", "", "", "", "10", ""});
        ASSERT_TRUE(w.SaveAllWork(g));
    }

    static test::FbDatabase *fb;
    QTemporaryDir work;
    QSqlDatabase wdb;
    regtest::Recorder rec;
    std::unique_ptr<EntryDb> slDb;
    std::unique_ptr<TEntrySlForm> sl;
    std::unique_ptr<TEntryForm> form;
};
test::FbDatabase *EntryFormTest::fb = nullptr;
} // namespace

TEST_F(EntryFormTest, ActivationShowsTheLeftOverDocument)
{
    Leave(WorkSet::User, "ПКО", "Плащане по фактура");
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(S(form->EditTipDoc->text()), "ПКО");
    EXPECT_EQ(S(form->EditOpis->text()), "Плащане по фактура");
    EXPECT_EQ(S(form->CBoxMesec->currentText()), "март");
    EXPECT_EQ(S(form->StatusLbl->text()), "НОВ!");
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
    form->issueInstalled = true;
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_TRUE(form->FacBtn->isEnabled());
    EXPECT_EQ(S(form->FacBtn->text()), "Издаване о&рдер");
    form->engine().TypeChanged("МО");
    form->RefreshState();
    EXPECT_FALSE(form->FacBtn->isEnabled());
    form->engine().options.autoArcNumb = true;
    form->RefreshState();
    form->Hibernate();
    form->reject();
    EXPECT_TRUE(LoadOptions(work.path(), 0).autoArcNumb);
    EXPECT_TRUE(LoadOptions(work.path(), 0).sortDocDef);
}

TEST_F(EntryFormTest, PreparedDocumentRefusesAVatTypeTypedIntoTheHeader)
{
    Leave(WorkSet::User, "ФАКТУРА", "Документ на потребителя");
    Leave(WorkSet::HandOver, "ПКО", "Плащане");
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
    EXPECT_TRUE(EntryWork(wdb, work.path(), WorkSet::HandOver).IsEmpty("WMAINP"));
}

TEST_F(EntryFormTest, CompoundFormSumsAndRefusals)
{
    TEntrySlDoc &d = sl->engine();
    d.totalDec = 2;
    d.FormActivate();
    EXPECT_EQ(S(d.grid().cell(1, 0)), "Dt");
    EXPECT_EQ(S(d.grid().cell(2, 0)), "Kt");
    d.RBtnSmet = 1;
    d.WriteSides();
    EXPECT_EQ(S(d.grid().cell(1, 0)), "Kt");

    d.curRow = 2;
    d.grid().setCell(2, 1, "302");  // kept in stock quantities
    d.SetSmetStru();
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(S(rec.messages[0]),
              "Не се допуска въвеждане на сметка за отчитане на натури в сложна статия!");
    EXPECT_EQ(S(d.grid().cell(2, 1)), "");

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
    QTimer::singleShot(0, sl.get(), [this] { sl->BtnSaveClick(); });
    form->BtnSlStatiaClick();
    EXPECT_TRUE(d.Accepted);
    // The main account on the debit side, without amount; the correspondent credited.
    EXPECT_EQ(S(form->engine().grid().cell(1, 1)), "501");
    EXPECT_EQ(S(form->engine().grid().cell(1, 8)), "");
    EXPECT_EQ(S(form->engine().grid().cell(2, 1)), "702");
    EXPECT_EQ(S(form->engine().grid().cell(2, 8)), "30");
    EXPECT_EQ(S(form->EditTotal->text()), "30.00");
    form->reject();
}
