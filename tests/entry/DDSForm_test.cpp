/*
 * Drives the VAT dialog with key events and grid edits, then checks the widgets together with the
 * TDDSData record behind them. One database serves the whole suite, while the form, the message
 * recorder and the work folder are new for each test. The record is filled first, FormActivate
 * then carries its proposal into the boxes and the grid, and show follows. F2 confirms, F12
 * cancels but keeps the input for the next FormActivate, and the close box keeps nothing.
 */
#include "DDSForm.h"
#include "DDSTables.h"
#include "FbFixture.h"
#include "MainDat.h"
#include "SysPar.h"
#include "registers/RegTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace mirt;
using namespace mirt::entry;

namespace {
std::string S(const QString &s) { return s.toStdString(); }

class DDSFormTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Qt widgets can't be built before the application object exists, so this comes first.
        regtest::App();
        fb = new test::FbDatabase;
        ASSERT_TRUE(fb->ok()) << S(fb->error());
        QString error;
        ASSERT_TRUE(fb->loadSmallChart(&error)) << S(error);
        QStringList warnings;
        ASSERT_TRUE(CheckDDSOper(fb->db(), &warnings));
        db::WriteGuard g(fb->db().IBTrans());
        QSqlQuery q = fb->db().query();
        // Gives contractor 1 the nine-character ID and the VAT number that the lookups below type
        // and expect back.
        ASSERT_TRUE(fb->db().exec(q, "UPDATE KONTR SET KONT_BULSTAT='123456789', "
                                     "KONT_DAN='BG123456789' WHERE KONT_CODE='1'"));
        // The change must be committed here, because TearDown rolls back whatever transaction is
        // still open.
        ASSERT_TRUE(g.commit());
    }
    static void TearDownTestSuite()
    {
        delete fb;
        fb = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        WorkDir = work.path();
        SysTotalDec = 2;
        DDSVidReg = 1;
        form = std::make_unique<TDDSForm>(fb->db());
        // The record is filled before FormActivate runs: its 100 and 20 are the proposed base and
        // VAT, and Predmet becomes the text of EditOpis.
        TDDSData &d = form->data();
        d.WYear = 2024;
        d.WMonth = 3;
        d.TipDoc = "ДДС-ДФ";
        d.Sdelka = 201;
        d.Suma = 100;
        d.DDS = 20;
        d.Predmet = "Стоки";
    }
    void TearDown() override
    {
        // The form works on the shared database, so it goes before the leftover transaction is
        // rolled back.
        form.reset();
        if (fb->db().IBTrans().InTransaction())
            fb->db().IBTrans().Rollback();
    }
    void Type(QLineEdit *e, const QString &text)
    {
        // One key event per character makes the box pass through each length in turn, which the
        // lookup at nine and thirteen depends on; setText would change it in one jump.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    int Row(int oper)
    {
        // The index in Deals also serves as the grid row, so the model has to show the deals in
        // the same order. A code outside the list gives -1.
        for (int i = 0; i < form->data().Deals.size(); ++i)
            if (form->data().Deals[i].oper == oper)
                return i;
        return -1;
    }

    static test::FbDatabase *fb;
    QTemporaryDir work;
    regtest::Recorder rec;
    std::unique_ptr<TDDSForm> form;
};
test::FbDatabase *DDSFormTest::fb = nullptr;

TEST_F(DDSFormTest, TheNinthCharacterLooksTheIdUp)
{
    form->FormActivate();
    form->show();
    // Starts the count of characters at zero, so that the digit 9 really is the ninth.
    form->Bulstat->clear();
    Type(form->Bulstat, "12345678");
    EXPECT_TRUE(form->KontrName->text().isEmpty());
    Type(form->Bulstat, "9");
    EXPECT_EQ(form->KontrName->text(), "Доставчик ЕООД");
    EXPECT_EQ(form->DanNomer->text(), "BG123456789");
    EXPECT_TRUE(form->cbReg->isChecked());
    EXPECT_EQ(form->data().KontCode, "1");
    // Ten to twelve characters look nothing up; the thirteenth does.
    Type(form->Bulstat, "123");
    EXPECT_EQ(form->KontrName->text(), "Доставчик ЕООД");
    Type(form->Bulstat, "4");
    EXPECT_EQ(form->KontrName->text(), "Доставчик ЕООД");  // unknown ID, the code's contractor
    // The unknown thirteen-character ID isn't written to the register; it waits as one change for
    // contractor 1.
    EXPECT_EQ(form->data().PendingKontr().size(), 1);
}

TEST_F(DDSFormTest, ContractorChangeIsConfirmed)
{
    TDDSData &d = form->data();
    d.KontCode = "2";
    d.KontName = "Клиент АД";
    form->FormActivate();
    form->show();
    rec.answers = {false};
    Type(form->Bulstat, "123456789");
    // Nine keys raise a single question, since only the ninth triggers the lookup.
    ASSERT_EQ(rec.questions.size(), 1);
    EXPECT_EQ(rec.captions.last(), "Промяна на контрагент по ДДС");
    EXPECT_TRUE(rec.questions.first().contains("Контрагентът въведен в документа е:\r2 Клиент АД"));
    EXPECT_EQ(d.KontCode, "2");
    EXPECT_EQ(form->KontrName->text(), "Клиент АД");

    // Yes takes the contractor of the ID.
    form->Bulstat->clear();
    rec.answers = {true};
    Type(form->Bulstat, "123456789");
    EXPECT_EQ(d.KontCode, "1");
    EXPECT_EQ(form->KontrName->text(), "Доставчик ЕООД");
}

TEST_F(DDSFormTest, CancelledInputComesBack)
{
    form->FormActivate();
    form->show();
    EXPECT_EQ(form->SumaFld->text(), "100.00");
    EXPECT_EQ(form->EditOpis->text(), "Стоки");
    Type(form->Bulstat, "123456789");
    const QModelIndex base = form->GridDDS->model()->index(Row(208), 2);
    // Column 2 is the base and takes a decimal comma: 30,50 on deal 208 added to the proposed 100
    // on deal 201 makes 130.50.
    ASSERT_TRUE(form->GridDDS->model()->setData(base, "30,50", Qt::EditRole));
    EXPECT_EQ(form->SumaFld->text(), "130.50");
    form->EditOpis->setText("Стоки и услуги");
    QTest::keyClick(form->GridDDS, Qt::Key_F12);
    EXPECT_TRUE(form->data().Cancelled);
    EXPECT_EQ(form->data().Tag, 1);
    EXPECT_FALSE(form->isVisible());

    // Shown again for the same deal: the input is back.
    form->FormActivate();
    form->show();
    // Deal and amounts of the document are unchanged since F12, which is the condition for getting
    // the input back.
    EXPECT_EQ(form->EditOpis->text(), "Стоки и услуги");
    EXPECT_EQ(form->SumaFld->text(), "130.50");
    EXPECT_EQ(form->Bulstat->text(), "123456789");
    EXPECT_EQ(form->GridDDS->model()->index(Row(208), 2).data().toString(), "30.50");

    // F2 confirms; the totals are the lines' and the kept input is dropped.
    form->GridDDS->setFocus();
    QTest::keyClick(form->GridDDS, Qt::Key_F2);
    EXPECT_TRUE(form->data().Saved) << S(rec.messages.join("|"));
    // Deals 201 and 208 both carry amounts, and more than one filled line is saved as deal 99.
    EXPECT_EQ(form->data().Sdelka, 99);
    EXPECT_EQ(form->data().Tag, 0);
}

TEST_F(DDSFormTest, CloseBoxKeepsNothing)
{
    form->FormActivate();
    form->show();
    form->close();
    // Neither flag is set and Tag stays 0, so the caller can tell this from F2 and F12, and the
    // next opening has nothing to restore.
    EXPECT_FALSE(form->data().Saved);
    EXPECT_FALSE(form->data().Cancelled);
    EXPECT_EQ(form->data().Tag, 0);
}

} // namespace

TEST_F(DDSFormTest, ABaseTypedGivesItsVatAndACorrectedDocumentIsProposedAfresh)
{
    // Changing a base left its VAT cell as it was; after a dialog cancelled with F12 and a
    // corrected document, the next dialog kept the stale figures and the stray keys typed
    // into the ID box instead of the document's own.
    form->FormActivate();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QModelIndex base = form->GridDDS->model()->index(Row(201), 2);
    ASSERT_TRUE(form->GridDDS->model()->setData(base, "250", Qt::EditRole));
    // Column 3 is the VAT: at 20 percent the base of 250 gives 50.00 without the cell being typed.
    EXPECT_EQ(form->GridDDS->model()->index(Row(201), 3).data().toString(), "50.00");
    EXPECT_EQ(form->DDSFld->text(), "50.00");
    form->Bulstat->clear();
    Type(form->Bulstat, "12jk");
    QTest::keyClick(form->GridDDS, Qt::Key_F12);
    ASSERT_EQ(form->data().Tag, 1);

    // The document corrected: 1000.00 / 200.00 proposed, the dialog starts from them.
    form->data().Suma = 1000;
    form->data().DDS = 200;
    form->FormActivate();
    form->show();
    EXPECT_EQ(form->GridDDS->model()->index(Row(201), 2).data().toString(), "1000.00");
    EXPECT_EQ(form->GridDDS->model()->index(Row(201), 3).data().toString(), "200.00");
    EXPECT_EQ(form->SumaFld->text(), "1000.00");
    // The document has no ID of its own, so the box must be empty; 12jk here would mean that the
    // cancelled input survived the change from 100 to 1000.
    EXPECT_TRUE(form->Bulstat->text().isEmpty()) << S(form->Bulstat->text());
    form->BtnCancelClick();
}
