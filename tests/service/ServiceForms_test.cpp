// Offscreen smoke tests of the analysis, integrity check and reorganisation dialogs on a real
// embedded database: activation, one analysis shown in its grid, the repair button following
// the analysed month, and the refusal of a protected nomenclature.
#include "AnalyzeForm.h"
#include "ArcSave.h"
#include "ArcSaveForm.h"
#include "CheckDbForm.h"
#include "ReorgNomForm.h"

#include "Database.h"
#include "FbFixture.h"
#include "MainDat.h"
#include "WorkDb.h"
#include "app/ShellFixture.h"

#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mirt::service;

namespace {

// A process may hold one QApplication, so it is created at the first call and shared by the tests.
// It keeps references to argc and argv, which is why these are static and not locals.
QApplication &App()
{
    static int argc = 1;
    static char name[] = "service_dbforms_test";
    static char *argv[] = {name, nullptr};
    // The platform must be chosen before the QApplication is constructed. A value already set in
    // the environment wins, so the tests can also be run on a visible screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

class ServiceFormsTest : public ::testing::Test
{
protected:
    // Each test gets its own main and work database. The fixture loads the chart through its own
    // connection and closes it before the program's data module opens the same file.
    void SetUp() override
    {
        App();
        ASSERT_TRUE(fb.ok()) << fb.error().toStdString();
        QString err;
        ASSERT_TRUE(fb.loadSmallChart(&err)) << err.toStdString();
        const QString path = fb.path();
        fb.close();
        mirt::MirtDat = new mirt::TMirtDat;
        ASSERT_TRUE(mirt::MirtDat->ConnectMain(path, QString(), &err)) << err.toStdString();
        ASSERT_TRUE(mirt::seed::SeedWorkDatabase(work.path(), &err)) << err.toStdString();
        ASSERT_TRUE(mirt::MirtDat->ConnectWorkDb(work.path(), &err)) << err.toStdString();
        // These are globals of the program. They are set again before each test, so a test that
        // changes the administrator flag does not affect the next one.
        mirt::WorkYear = 2024;
        mirt::CfgAdmin = true;
        old = mirt::shell::SetUi(&ui);
    }
    // The old interface returns while the recording one still exists, and the data module is
    // deleted before the members holding the database files are destroyed.
    void TearDown() override
    {
        mirt::shell::SetUi(old);
        delete mirt::MirtDat;
        mirt::MirtDat = nullptr;
    }

    mirt::test::FbDatabase fb;
    QTemporaryDir work;
    mirt::test::RecordingUi ui;
    mirt::shell::ShellUi *old = nullptr;
};

TEST_F(ServiceFormsTest, AnalysisShowsTheDifferencesOfTheChosenMonth)
{
    auto &db = mirt::MirtDat->MirtDBDir();
    {
        mirt::db::WriteGuard g(db.IBTrans());
        QString err;
        ASSERT_GT(mirt::test::postDocument(db, mirt::test::sampleDocument(), &err), 0)
            << err.toStdString();
        QSqlQuery q = db.query();
        // Falsifies the stored turnover of account 302 after the document was posted, so the
        // balances no longer agree with the postings and the analysis has something to show.
        ASSERT_TRUE(db.exec(q, "UPDATE OBOR SET OBOR_DTOBOROT = 1 WHERE OBOR_SMETKA = '302'"));
        ASSERT_TRUE(g.commit());
    }
    TAnalyzeForm form;
    // The form asks its question while it is being shown, so the answer has to be queued
    // beforehand.
    ui.answers.push_back(true);
    form.show();
    ASSERT_EQ(ui.asked.size(), 1);
    EXPECT_TRUE(form.AnalizBtn->isEnabled());
    EXPECT_FALSE(form.RecoverBtn->isEnabled());
    EXPECT_EQ(form.RecoverBtn->text(), "Корекция\nна докум.");
    // The month box counts from 0, so index 2 is March, the month named in the final message.
    form.MesBox->setCurrentIndex(2);
    form.AnalyzePage->setCurrentIndex(1);
    EXPECT_EQ(form.AnalizBtn->text(), "Анализ на\nбазата данни");
    EXPECT_TRUE(form.FullRecBtn->isEnabled());
    form.AnalizBtnClick();
    EXPECT_EQ(form.AnalDBGrid->model()->rowCount(), 4);
    EXPECT_TRUE(form.RecoverBtn->isEnabled());
    // What was found belongs to March only.
    form.MesBox->setCurrentIndex(3);
    EXPECT_FALSE(form.RecoverBtn->isEnabled());
    form.MesBox->setCurrentIndex(2);
    // March must be analysed again before the repair: changing the month has dropped the earlier
    // result.
    form.AnalizBtnClick();
    // Cleared here so that the comparison below sees just what the repair reports. An empty grid
    // and the message that nothing was found show that the month is checked anew after the
    // correction.
    ui.messages.clear();
    form.RecoverBtnClick();
    EXPECT_EQ(form.AnalDBGrid->model()->rowCount(), 0);
    EXPECT_EQ(ui.Texts(), QStringList{"Не са открити проблеми в базата данни за месец март."});
    form.close();
}

// No answer is queued, so the question on opening counts as refused. That closes the check and its
// repairs but leaves the optimisation and the indexing of names available.
TEST_F(ServiceFormsTest, CheckRefusedLeavesOptimisationAndIndexing)
{
    TCheckDBForm form;
    form.show();
    ASSERT_EQ(ui.asked.size(), 1);
    EXPECT_FALSE(form.CheckBtn->isEnabled());
    EXPECT_FALSE(form.RepairBtn->isEnabled());
    EXPECT_TRUE(form.OptimBtn->isEnabled());
    EXPECT_TRUE(form.ChkNom->isEnabled());
    EXPECT_EQ(form.PageCheck->count(), 6);
    EXPECT_EQ(form.PageCheck->tabText(5), "Некоректни сделкипо ДДС");
    form.close();
}

TEST_F(ServiceFormsTest, CheckReportsABackupModeAnArchiveLeft)
{
    auto &db = mirt::MirtDat->MirtDBDir();
    {
        mirt::db::WriteGuard g(db.IBTrans());
        QSqlQuery q = db.query();
        // Firebird stays in this mode after the commit and after a disconnect, until the backup is
        // ended. This is the state that an interrupted archive leaves behind.
        ASSERT_TRUE(db.exec(q, "ALTER DATABASE BEGIN BACKUP"));
        // Finishes the statement before the transaction it ran in is committed.
        q.finish();
        ASSERT_TRUE(g.commit());
    }
    // The check says so; after an archive, which ends the mode, it has nothing to say of it.
    for (const bool stalled : {true, false}) {
        SCOPED_TRACE(stalled ? "left by a killed archive" : "after an archive");
        TCheckDBForm form;
        ui.answers = {true};
        form.show();
        // Drops what was shown on opening, so the search covers the messages of the check alone.
        ui.messages.clear();
        form.CheckBtnClick();
        EXPECT_EQ(ui.Texts().contains(StalledBackupText()), stalled)
            << ui.Texts().join("|").toStdString();
        form.close();
        QTemporaryDir arc;
        QString err;
        ASSERT_TRUE(ArchiveDatabase(db, QString(), arc.filePath("a.zip"), {}, &err))
            << err.toStdString();
    }
}

// The document of 2023 makes the check ask about the other year's balances. The two inserted rows
// each fill one page: the deal code 98 goes to page 5 and the balance of key 999 to page 3.
TEST_F(ServiceFormsTest, CheckListsAndRepairsPageByPage)
{
    auto &db = mirt::MirtDat->MirtDBDir();
    {
        mirt::db::WriteGuard g(db.IBTrans());
        QString err;
        mirt::test::DocSpec other = mirt::test::sampleDocument();
        other.year = 2023;
        other.date = QDate(2023, 3, 15);
        ASSERT_GT(mirt::test::postDocument(db, other, &err), 0) << err.toStdString();
        const int key = mirt::test::postDocument(db, mirt::test::sampleDocument(), &err);
        ASSERT_GT(key, 0) << err.toStdString();
        QSqlQuery q = db.query();
        ASSERT_TRUE(db.exec(q,
                            "INSERT INTO DNEV (DNEV_YEAR, DNEV_MESEC, DNEV_DOCKEY, "
                            "DNEV_SDELKA) VALUES (2024, 3, ?, 98)",
                            {key}));
        ASSERT_TRUE(db.exec(q, "INSERT INTO ANAL (ANAL_KEY, ANAL_YEAR, ANAL_MESEC) "
                               "VALUES (999, 2024, 1)"));
        ASSERT_TRUE(g.commit());
    }
    TCheckDBForm form;
    // Answers are used in the order of the questions, so the second one belongs to the deletion of
    // balances. The count at the end of the test confirms that the rows of 2023 were kept.
    ui.answers = {true, false}; // into the check; keep the other year's balances
    form.show();
    ASSERT_FALSE(ui.messages.isEmpty());
    EXPECT_TRUE(ui.messages.last().text.startsWith("ВНИМАНИЕ! С тази програма"));
    form.CheckBtnClick();
    ASSERT_EQ(ui.asked.size(), 2);
    EXPECT_TRUE(ui.asked[1].contains("2024")) << ui.asked[1].toStdString();
    EXPECT_EQ(form.PageCheck->currentIndex(), 0);
    EXPECT_FALSE(form.RepairBtn->isEnabled()) << "nothing to repair on an empty page";
    // Changing the page fills its grid and sets the repair button from what was found: disabled on
    // the empty page 0, enabled here with one row, and disabled again once the repair has emptied
    // the page.
    form.PageCheck->setCurrentIndex(5);
    EXPECT_EQ(form.Grids[5]->model()->rowCount(), 1);
    ASSERT_TRUE(form.RepairBtn->isEnabled());
    form.RepairBtnClick();
    EXPECT_EQ(form.Grids[5]->model()->rowCount(), 0);
    EXPECT_FALSE(form.RepairBtn->isEnabled());
    // Analytic balances without an analytic account: for administrators only.
    mirt::CfgAdmin = false;
    form.PageCheck->setCurrentIndex(3);
    EXPECT_EQ(form.Grids[3]->model()->rowCount(), 1);
    EXPECT_FALSE(form.RepairBtn->isEnabled());
    mirt::CfgAdmin = true;
    // The page is already 3, so setting the same index again would send no signal. The handler is
    // called directly to make the form read the changed administrator flag.
    form.PageCheckChange();
    EXPECT_TRUE(form.RepairBtn->isEnabled());
    form.close();
    QSqlQuery q = db.query();
    ASSERT_TRUE(db.exec(q, "SELECT COUNT(*) FROM OBOR WHERE OBOR_YEAR = 2023") && q.next());
    EXPECT_GT(q.value(0).toInt(), 0);
}

// Here the database holds postings of 2023 and none of the working year 2024. Unlike in the test
// above, the check must not offer to delete the other year, since that would remove all the
// balances there are.
TEST_F(ServiceFormsTest, LastYearsDatabaseKeepsItsBalancesAtTheCheck)
{
    auto &db = mirt::MirtDat->MirtDBDir();
    {
        mirt::db::WriteGuard g(db.IBTrans());
        QString err;
        mirt::test::DocSpec last = mirt::test::sampleDocument();
        last.year = 2023;
        last.date = QDate(2023, 3, 15);
        ASSERT_GT(mirt::test::postDocument(db, last, &err), 0) << err.toStdString();
        ASSERT_TRUE(g.commit());
    }
    TCheckDBForm form;
    ui.answers = {true};
    form.show();
    ui.messages.clear();
    form.CheckBtnClick();
    // The one question is the one asked on opening. A second would mean that the deletion was
    // offered after all.
    EXPECT_EQ(ui.asked.size(), 1) << "no question: the other year's balances are not offered";
    ASSERT_EQ(ui.messages.size(), 2) << "the warning, then the check's end";
    EXPECT_TRUE(ui.messages[0].text.contains("не се изтриват"))
        << ui.messages[0].text.toStdString();
    QSqlQuery q = db.query();
    ASSERT_TRUE(db.exec(q, "SELECT COUNT(*) FROM OBOR WHERE OBOR_YEAR = 2023") && q.next());
    EXPECT_GT(q.value(0).toInt(), 0);
    form.close();
}

TEST_F(ServiceFormsTest, CheckShowsItsProgressAndItsEnd)
{
    // The check's bar stayed at "0%" through the whole run and nothing was said at its end, so
    // the user could not tell whether it was still working, nor what it had found.
    TCheckDBForm form;
    ui.answers = {true};
    form.show();
    ui.messages.clear();
    QList<int> values;
    // Connected before the click, because the values sent during the run are the subject of the
    // test; afterwards the bar shows just the last one.
    QObject::connect(form.ProgressBar, &QProgressBar::valueChanged, [&values](int v) { values << v; });
    // A real click, unlike a direct call of the handler, also needs the button to be enabled and
    // connected.
    QTest::mouseClick(form.CheckBtn, Qt::LeftButton);
    ASSERT_FALSE(values.isEmpty());
    // The signal is sent when the value changes, so more than three entries are at least four real
    // movements. The sorted order shows that the bar does not jump back between the steps.
    EXPECT_GT(values.size(), 3) << "the bar moves step by step";
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(form.ProgressBar->value(), 100);
    ASSERT_FALSE(ui.messages.isEmpty());
    EXPECT_EQ(ui.messages.last().icon, mirt::shell::Icon::Information);
    EXPECT_TRUE(ui.messages.last().text.startsWith("Проверката на базата данни приключи."))
        << ui.messages.last().text.toStdString();
    EXPECT_TRUE(ui.messages.last().text.contains("Не са открити несъответствия."));
    EXPECT_EQ(ui.gaugeMax, ui.gaugePos) << "the message form's gauge reached its end";
    form.close();
}

TEST_F(ServiceFormsTest, ArchiveBarReachesItsEndWithTheNotice)
{
    // The archive's bar stayed at 0 % while the database was packed and after it was done, so
    // the user saw no progress beside the notice of success.
    QTemporaryDir base, out;
    // The fixture does not set these two folders, so the test saves them and puts them back
    // itself.
    const QString oldBase = mirt::BaseDir, oldData = mirt::DataDir;
    mirt::BaseDir = base.path();
    // The data folder has to be the one that contains the test database. The archive goes to a
    // separate folder, so the file found there can only come from this run.
    mirt::DataDir = QFileInfo(fb.path()).absolutePath();
    {
        TArcSaveForm form(nullptr);
        form.show();
        form.ArcDir->setText(out.path());
        ui.messages.clear();
        QList<int> values;
        QObject::connect(form.ProgressBar, &QProgressBar::valueChanged,
                         [&values](int v) { values << v; });
        QTest::mouseClick(form.ArcBtn, Qt::LeftButton);
        ASSERT_FALSE(ui.messages.isEmpty());
        EXPECT_TRUE(ui.messages.last().text.startsWith("Успешно създаване на архив"))
            << ui.Texts().join("|").toStdString();
        EXPECT_EQ(form.ProgressBar->value(), 100);
        // The final value alone would not show that the bar was moved to 100 after the connection
        // was made; the recorded values do.
        EXPECT_TRUE(values.contains(100));
        // The field holds the name without its extension, and ".zip" is added when the file is
        // written.
        EXPECT_TRUE(QFileInfo::exists(out.filePath(form.ArcFile->text() + ".zip")));
        form.close();
    }
    mirt::BaseDir = oldBase;
    mirt::DataDir = oldData;
}

TEST_F(ServiceFormsTest, ProtectedNomenclatureIsRefused)
{
    TReorgNomForm form;
    form.show();
    ASSERT_GE(form.NomGrid->rowCount(), 15);
    form.NomGrid->selectRow(2);
    // Rows count from 0, so row 2 is the third one. Its number is asserted because the expected
    // refusal applies to nomenclature 3 itself, not to a position in the grid.
    ASSERT_EQ(form.NomGrid->item(2, 0)->text(), "3");
    form.CheckBtnClick();
    // The whole list of messages is compared, so the refusal must be the one thing said, and the
    // delete button must stay disabled after it.
    EXPECT_EQ(ui.Texts(), QStringList{"Не се допуска изтриване на аналитични елементи от "
                                      "номенклатури с номера оъ 1 до 7"});
    EXPECT_FALSE(form.DeleteBtn->isEnabled());
    form.close();
}

} // namespace
