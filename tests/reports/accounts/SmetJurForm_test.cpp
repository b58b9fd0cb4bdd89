// The account journal on the screen, driven by keys: a fresh activation at the working month,
// the account typed and the dates typed over their masks, F10 fills the lines and the panel,
// the correspondents item regroups the lines, a title click orders them, a refused run keeps
// the last journal, F11 writes the DOS report, "&Excel" the workbook, and a document opens in
// its view or its editor, after which the journal is built again.
#include "SmetJurForm.h"

#include "AccountsForms.h"
#include "OfficeAuto.h"
#include "OutputHooks.h"
#include "PrintSel.h"
#include "StoredProc.h"
#include "SysPar.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

using namespace mirt::accounts;
using mirt::test::PressKey;
using mirt::test::ReplaceKeys;

namespace {

class SmetJurFormTest : public mirt::test::AccountsFormSuite<SmetJurFormTest>
{
protected:
    static void SetUpTestSuite()
    {
        AccountsFormSuite::SetUpTestSuite();
        mirt::test::PostTwoSided(db());
        mirt::test::SetWorkingMonth(db(), 4);
    }
    void SetUp() override
    {
        AccountsFormSuite::SetUp();
        // F10 offers the print choice only where the shell made it; these cases make their own.
        mirt::FreePrintForms();
        mirt::CfgDoc = true;
        mirt::ToolDir = QStringLiteral(MIRT_BIN_DIR);
        qputenv("MIRTUZA_TERMINAL", "term -e");
        mirt::SetStartHook(
            [this](const QString &program, const QStringList &args, const QString &) {
                mStarted << program + ' ' + args.join(' ');
                return true;
            });
        mirt::SetOpenHook([this](const QString &path) {
            mOpened << path;
            return true;
        });
        mirt::SetMessageHook(
            [this](mirt::MsgKind, const QString &text) { mUi.messages.append({{}, text, {}}); });
    }
    void TearDown() override
    {
        mirt::FreePrintForms();
        mirt::SetStartHook({});
        mirt::SetOpenHook({});
        mirt::SetMessageHook({});
        qunsetenv("MIRTUZA_TERMINAL");
        SprAnDateHooks() = {};
        AccountsFormSuite::TearDown();
    }

    // The account and the period typed, then F10.
    void Process(TSmetJurForm &form, const char *smetka, const char *from, const char *to)
    {
        ReplaceKeys(form.Smetka, QString::fromUtf8(smetka));
        ReplaceKeys(form.StartDate, QString::fromLatin1(from));
        ReplaceKeys(form.EndDate, QString::fromLatin1(to));
        PressKey(form.EndDate, Qt::Key_F10);
    }

    // The lines as the grid shows them: number, accounts, sums and the balance.
    static QStringList Lines(const TSmetJurForm &form)
    {
        const QAbstractItemModel *m = form.GridAnDoc->model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c : {10, 14, 15, 16, 17, 18})
                cells << m->data(m->index(r, c)).toString().trimmed();
            out << cells.join('|');
        }
        return out;
    }

    static QString Panel(const TSmetJurForm &form)
    {
        return QStringList{form.NacLbl->text(), form.NacSaldo->text(), form.DtOborot->text(),
                           form.KtOborot->text(), form.KrLbl->text(), form.KrSaldo->text()}
            .join('|');
    }

    QStringList mStarted, mOpened;
};

TEST_F(SmetJurFormTest, KeysBuildTheJournalAndItsOrder)
{
    TSmetJurForm form(db(), mWork, mDir.path());
    form.show();
    EXPECT_EQ(form.Tag, 1);
    EXPECT_EQ(form.windowTitle(), "Журнал на сметка");
    EXPECT_EQ(form.StartDate->text(), "01.04.2024");
    EXPECT_EQ(form.EndDate->text(), "30.04.2024");
    EXPECT_FALSE(form.BtnPrint->isEnabled());
    EXPECT_FALSE(form.GridAnal->isVisible());
    EXPECT_FALSE(form.SaldaBox->isVisible());
    EXPECT_TRUE(form.SmetFldsIn->isChecked());

    Process(form, "401", "10032024", "20032024");
    EXPECT_EQ(form.GridOpt->item(0, 0)->text(), "1 Контрагенти");
    EXPECT_EQ(form.StartDate->text(), "10.03.2024");
    ASSERT_TRUE(form.BtnPrint->isEnabled()) << mUi.Texts().join('\n').toStdString();
    EXPECT_EQ(Panel(form), "Кт|150.10|34.30|30.50|Кт|146.30");
    EXPECT_EQ(Lines(form), QStringList({
                               "12|302|401|0.00|20.20|Кт 170.30",
                               "7|401|501|30.30|0.00|Кт 140.00",
                               "9|302|401|0.00|0.30|Кт 140.30",
                               "40|302|401|0.00|10.00|Кт 150.30",
                               "40|401|501|4.00|0.00|Кт 146.30",
                           }));
    EXPECT_EQ(form.GridAnDoc->model()->headerData(18, Qt::Horizontal).toString(), "Салдо");
    EXPECT_FALSE(form.GridAnDoc->isColumnHidden(14));

    // Without the correspondents a document is one line, from the rows read before.
    form.SmetFldsIn->trigger();
    EXPECT_TRUE(form.GridAnDoc->isColumnHidden(14));
    EXPECT_EQ(Lines(form).size(), 4);
    EXPECT_EQ(form.journal().Reads(), 1);

    // A click on the title "Салдо" orders the lines by the balance's text.
    form.GridAnDoc->scrollTo(form.GridAnDoc->model()->index(0, 18));
    QHeaderView *h = form.GridAnDoc->horizontalHeader();
    const QPoint title(h->sectionViewportPosition(18) + h->sectionSize(18) / 2, h->height() / 2);
    EXPECT_EQ(h->logicalIndexAt(title), 18);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, title);
    EXPECT_EQ(Lines(form).first(), "7|||30.30|0.00|Кт 140.00");

    // A refused run says why and keeps the journal.
    ReplaceKeys(form.Smetka, "");
    PressKey(form.Smetka, Qt::Key_F10);
    ASSERT_FALSE(mUi.messages.isEmpty());
    EXPECT_EQ(mUi.messages.last().text, "Моля въведете сметка.");
    EXPECT_EQ(Lines(form).size(), 4);
    EXPECT_EQ(Panel(form), "Кт|150.10|34.30|30.50|Кт|146.30");
    form.reject();
    EXPECT_EQ(form.Tag, 0);
}

TEST_F(SmetJurFormTest, F11AndExcelWriteTheOutputs)
{
    TSmetJurForm form(db(), mWork, mDir.path());
    form.show();
    Process(form, "401", "10032024", "20032024");
    ASSERT_TRUE(form.BtnPrint->isEnabled());
    // The print choice of the shell (made after F10, which would ask it too).
    mirt::CreatePrintForms();
    QTimer::singleShot(0, PrintSelForm, [] {
        PrintSelForm->PrintGroup->Button(mirt::TPrintSelForm::Dos)->click();
        PrintSelForm->OkBtn->click();
    });
    PressKey(form.GridAnDoc, Qt::Key_F11);
    QFile f(mDir.filePath("DOSSPR.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), JurDos(form.JournalOutput()).Bytes());
    ASSERT_EQ(mStarted.size(), 1) << mUi.Texts().join('\n').toStdString();
    EXPECT_EQ(mStarted[0], "term -e " MIRT_BIN_DIR "/PAGEVIEW " + f.fileName());

    form.BtnExcel->click();
    ASSERT_EQ(mOpened.size(), 1) << mUi.Texts().join('\n').toStdString();
    EXPECT_TRUE(mOpened[0].endsWith(".xlsx")) << mOpened[0].toStdString();
    EXPECT_TRUE(QFile::exists(mOpened[0]));
    form.reject();
}

// The drill-downs change the ledger, so they have a database of their own.
class SmetJurDrillTest : public SmetJurFormTest
{
};

TEST_F(SmetJurDrillTest, ADocumentOpensInItsViewAndAnEditRebuildsTheJournal)
{
    int viewed = 0;
    QString viewStart, viewEnd;
    SprAnDateHooks().view = [&](int key, const QString &start, const QString &end) {
        viewed = key;
        viewStart = start;
        viewEnd = end;
    };
    int edited = 0;
    SprAnDateHooks().edit = [&](int year, int month, int key) {
        EXPECT_EQ(year, 2024);
        EXPECT_EQ(month, 3);
        edited = key;
        // The document saved with another amount: the old one goes, the new one comes.
        mirt::db::WriteGuard g(db().IBTrans());
        QString err;
        EXPECT_TRUE(mirt::test::deleteDocument(db(), key, true, true, &err)) << err.toStdString();
        EXPECT_GT(mirt::test::postDocument(
                      db(),
                      mirt::test::Doc("7", {2024, 3, 15},
                                      {mirt::test::P("401", "1", "501", "", 50.30)}),
                      &err),
                  0);
        return g.commit();
    };
    TSmetJurForm form(db(), mWork, mDir.path());
    form.show();
    form.SmetFldsIn->trigger();
    Process(form, "401", "10032024", "20032024");
    ASSERT_EQ(Lines(form).size(), 4);
    const QAbstractItemModel *m = form.GridAnDoc->model();
    form.GridAnDoc->setCurrentIndex(m->index(1, 7)); // document 7
    const int key = form.CurrentDocKey();
    ASSERT_GT(key, 0);

    form.AnalView->trigger();
    EXPECT_EQ(viewed, key);
    EXPECT_EQ(viewStart, "10.03.2024");
    EXPECT_EQ(viewEnd, "20.03.2024");

    // Without the right to edit documents the editor does not open.
    mirt::CfgDoc = false;
    form.EditDocMenu->trigger();
    EXPECT_EQ(edited, 0);
    EXPECT_EQ(mUi.messages.last().text, "Нямате право да редактирате документи.");
    mirt::CfgDoc = true;

    form.GridAnDoc->setCurrentIndex(form.GridAnDoc->model()->index(1, 7));
    form.EditDocMenu->trigger();
    EXPECT_EQ(edited, key);
    EXPECT_EQ(Lines(form)[1], "7|||50.30|0.00|Кт 120.00");
    EXPECT_EQ(Panel(form), "Кт|150.10|54.30|30.50|Кт|126.30");

    // Document 9 deleted elsewhere: its line says so and the editor does not open.
    form.GridAnDoc->setCurrentIndex(form.GridAnDoc->model()->index(2, 7));
    const int gone = form.CurrentDocKey();
    {
        mirt::db::WriteGuard g(db().IBTrans());
        QString err;
        ASSERT_TRUE(mirt::test::deleteDocument(db(), gone, true, true, &err)) << err.toStdString();
        ASSERT_TRUE(g.commit());
    }
    edited = 0;
    form.EditDocMenu->trigger();
    EXPECT_EQ(edited, 0);
    EXPECT_EQ(mUi.messages.last().text,
              "Внимание!\rТип документ: ФАКТУРА\r       Номер: 9\r     От дата: 18.03.2024\r"
              "       Архив: 1\r   Арх.номер: 1\rНе е намерен в базата данни");
    EXPECT_EQ(Lines(form).size(), 4);
    form.reject();
}

} // namespace
