// The system parameters dialog on a real database and configuration tables, offscreen: a
// save and a new opening show the same values; the checks refuse saving and closing.
#include "support/TestApp.h"
#include "FbFixture.h"
#include "LocalDb.h"
#include "OutputHooksGuard.h"
#include "PrintSel.h"
#include "SysParForm.h"
#include "SysParEx.h"
#include "UiRecorder.h"
#include "WorkDb.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QSqlQuery>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirt;

namespace {

QApplication &App()
{
    return mirt::test::testApp("SysPar_test");
}

class SysParFormTest : public testing::Test
{
protected:
    void SetUp() override
    {
        App();
        fb = std::make_unique<test::FbDatabase>();
        ASSERT_TRUE(fb->ok()) << fb->error().toStdString();
        seed::ConfigInstall inst;
        QString error;
        ASSERT_TRUE(seed::InstallConfig(base.path(), &inst, &error)) << error.toStdString();
        cfg = local::Open(base.filePath(local::kConfigFile), "syspar_cfg", true, &error);
        ASSERT_TRUE(cfg.isValid()) << error.toStdString();
        form = std::make_unique<TSysParForm>();
        form->Session.db = &fb->db();
        form->Session.configConnection = "syspar_cfg";
        form->Session.curUserID = 1;
        form->Session.curHost = "host1";
        form->Session.dataDir = base.filePath("DAT");
    }
    void TearDown() override
    {
        form.reset();
        cfg = QSqlDatabase();
        local::Close("syspar_cfg");
    }
    QVariant Db(const QString &sql)
    {
        auto &db = fb->db();
        if (!db.IBTrans().InTransaction())
            db.IBTrans().StartTransaction();
        QSqlQuery q = db.query();
        return db.exec(q, sql) && q.next() ? q.value(0) : QVariant();
    }
    QVariant Cfg(const QString &sql)
    {
        QSqlQuery q(cfg);
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }
    void Open()
    {
        form->show();
        QApplication::processEvents();
        ASSERT_EQ(form->Tag, 1);
    }
    void FillCompany(bool registered)
    {
        form->EditBulstat->setText("123456789");
        form->EditName->setText(QStringLiteral("Мирт ООД"));
        form->EditCity->setText(QStringLiteral("София"));
        form->EditAdres->setText(QStringLiteral("ул. Първа 1"));
        form->EditMol->setText(QStringLiteral("Иван Петров"));
        form->edDluznost->setText(QStringLiteral("управител"));
        form->EditBankSmet->setText(" bg80 bnbg 9661 ");
        form->CBoxDDSReg->setCurrentIndex(registered ? 0 : 1);
        form->cbVidReg->setCurrentIndex(3); // "чл. 99-ВОП"
        form->edINDDS->setText("BG123456789");
        form->EditPhone->setText("0888");
        form->EditDDSIn->setText("01.02.2024");
        form->edEGN->setText("7001011234");
        form->EditDDSMol->setText(QStringLiteral("Иван Петров"));
        form->EditKlon->setText("3");
        form->CBoxVal->setEditText(QStringLiteral("Фиксинг"));
        form->EditMatDec->setValue(4);
        form->EditTekGod->setValue(2024);
        form->EditTekMes->setValue(5);
        form->PrnGroup->SetItemIndex(1);
    }
    QTemporaryDir base;
    std::unique_ptr<test::FbDatabase> fb;
    QSqlDatabase cfg;
    std::unique_ptr<TSysParForm> form;
};

TEST_F(SysParFormTest, SaveAndReopenRoundTrip)
{
    HookRecorder hooks;
    Open();
    EXPECT_EQ(Db("SELECT COUNT(*) FROM DDSOPER").toInt(), 33); // CheckDDSOper ran
    EXPECT_EQ(Db("SELECT DDSOUT FROM SYSPAREX").toInt(), 201);  // SYSPAREX made
    FillCompany(true);
    form->RestrictOldPeriod->click();
    form->MesLockDef->setValue(4);
    form->EditBankSmet->setFocus();
    form->EditName->setFocus(); // leaving the IBAN normalises it
    EXPECT_EQ(form->EditBankSmet->text(), "BG80BNBG9661");
    ASSERT_TRUE(form->BtnSaveClick()) << (hooks.messages.isEmpty()
                                              ? std::string()
                                              : hooks.messages.last().second.toStdString());
    EXPECT_FALSE(form->BtnSave->isEnabled());

    EXPECT_EQ(Db("SELECT SYS_NAME FROM SYSPAR").toString(), QStringLiteral("Мирт ООД"));
    EXPECT_EQ(Db("SELECT SYS_DANNOMER FROM SYSPAR").toString(), "BG123456789");
    EXPECT_EQ(Db("SELECT SYS_BANKSMET FROM SYSPAR").toString(), "BG80BNBG9661");
    EXPECT_EQ(Db("SELECT SYS_DDSIN FROM SYSPAR").toDate(), QDate(2024, 2, 1));
    EXPECT_TRUE(Db("SELECT SYS_DDSOUT FROM SYSPAR").isNull());
    EXPECT_EQ(Db("SELECT SYS_VALMETOD FROM SYSPAR").toInt(), 2);
    EXPECT_EQ(Db("SELECT SYS_MATMETOD FROM SYSPAR").toInt(), 1);
    EXPECT_EQ(Db("SELECT SYS_MESLOCK FROM SYSPAR").toInt(), 1);
    EXPECT_EQ(Db("SELECT CHECKMES FROM SYSPAREX").toInt(), 4);
    EXPECT_EQ(Db("SELECT DANKT FROM DDSPAR").toInt(), 0);
    EXPECT_EQ(Db("SELECT VIDREG FROM DDSPAR").toInt(), 3);
    EXPECT_EQ(Db("SELECT DLUZNOST FROM DDSPAR").toString(), QStringLiteral("управител"));
    EXPECT_EQ(Cfg("SELECT UserName FROM Users WHERE UserID = 1").toString(),
              QStringLiteral("Мирт ООД"));
    EXPECT_EQ(Cfg("SELECT DanNomer FROM Users WHERE UserID = 1").toString(), "BG123456789");
    EXPECT_EQ(Cfg("SELECT Status FROM ENDING WHERE UserID = 1 AND AccYear = 2024").toString(),
              "W");
    EXPECT_EQ(PrintSelForm->PrintGroup->ItemIndex(), 1);
    EXPECT_EQ(PrintExtForm->PrintGroup->ItemIndex(), 2);

    form->close();
    EXPECT_EQ(form->Tag, 0);
    EXPECT_EQ(form->NewTekMes, 5); // month 1 at opening, 5 saved

    // A new showing loads what was saved; the saved year is now fixed.
    form = std::make_unique<TSysParForm>();
    form->Session.db = &fb->db();
    form->Session.configConnection = "syspar_cfg";
    Open();
    EXPECT_EQ(form->EditName->text(), QStringLiteral("Мирт ООД"));
    EXPECT_EQ(form->cbVidReg->currentIndex(), 3);
    EXPECT_EQ(form->EditDDSIn->text(), "01.02.2024");
    EXPECT_EQ(form->EditKlon->text(), "3");
    EXPECT_EQ(form->CBoxVal->currentText(), QStringLiteral("Фиксинг"));
    EXPECT_EQ(form->CBoxMat->currentText(), QStringLiteral("Средна"));
    EXPECT_EQ(form->EditMatDec->value(), 4);
    EXPECT_EQ(form->EditTekMes->value(), 5);
    EXPECT_TRUE(form->RestrictOldPeriod->isChecked());
    EXPECT_EQ(form->MesLockDef->value(), 4);
    EXPECT_EQ(form->PrnGroup->ItemIndex(), 1);
    EXPECT_TRUE(form->EditTekGod->isReadOnly());
    EXPECT_FALSE(form->EditTekMes->isReadOnly());
    EXPECT_FALSE(form->BtnSave->isEnabled());

    // Lowering the month below the lock month lowers the lock month.
    form->EditTekMes->setValue(3);
    EXPECT_EQ(form->MesLockDef->value(), 2);
    form->close();
    EXPECT_EQ(form->NewTekMes, 0); // changed but not saved
}

TEST_F(SysParFormTest, ChecksRefuseSavingAndClosing)
{
    HookRecorder hooks;
    Open();
    FillCompany(true);
    form->EditAdres->clear();
    EXPECT_FALSE(form->BtnSaveClick());
    ASSERT_FALSE(hooks.messages.isEmpty());
    EXPECT_TRUE(hooks.messages.last().second.startsWith(
        QStringLiteral("ВНИМАНИЕ! Не са въведени данни в едно от следните полета")));
    form->close();
    EXPECT_EQ(form->Tag, 1); // the dialog stays open
    EXPECT_TRUE(Db("SELECT COUNT(*) FROM SYSPAR").toInt() == 0);

    form->EditAdres->setText("1");
    form->EditDDSIn->clear();
    EXPECT_FALSE(form->BtnSaveClick());
    EXPECT_TRUE(hooks.messages.last().second.startsWith(
        QStringLiteral("ВНИМАНИЕ! За лица регистрирани по ДДС")));

    // Not registered: saved without the VAT data, the VAT columns cleared.
    form->CBoxDDSReg->setCurrentIndex(1);
    form->RestrictOldPeriod->setChecked(true);
    form->MesLockDef->setValue(0);
    EXPECT_FALSE(form->BtnSaveClick());
    EXPECT_TRUE(hooks.messages.last().second.startsWith(
        QStringLiteral("ВНИМАНИЕ! При включена забрана")));
    form->RestrictOldPeriod->setChecked(false);
    ASSERT_TRUE(form->BtnSaveClick());
    EXPECT_EQ(Db("SELECT SYS_DDSREG FROM SYSPAR").toInt(), 0);
    EXPECT_EQ(Db("SELECT SYS_DDSPERC FROM SYSPAR").toInt(), 0);
    EXPECT_TRUE(Db("SELECT SYS_DDSKLON FROM SYSPAR").isNull());
    EXPECT_EQ(Db("SELECT DANKT FROM DDSPAR").toInt(), -1);
    EXPECT_EQ(Db("SELECT SYS_DANNOMER FROM SYSPAR").toString(), "BG123456789");
    // Switching back to "ДА" with a rate of 0 offers 20.
    form->CBoxDDSReg->setCurrentIndex(0);
    EXPECT_EQ(form->EditDDSPerc->value(), 20);
    form->close(); // registered without a registration date: refused
    EXPECT_EQ(form->Tag, 1);
    form->EditDDSIn->setText("01.02.2024");
    form->close();
    EXPECT_EQ(form->Tag, 0);
}

TEST_F(SysParFormTest, DefaultOperationsDialogStoresTheChoices)
{
    HookRecorder hooks;
    TSysparExForm ex;
    form->Session.exForm = &ex;
    Open();
    ASSERT_TRUE(form->DDSParBtn->isEnabled());
    QTimer::singleShot(0, &ex, [&] {
        EXPECT_EQ(ex.NoDDSOutGroup->ItemIndex(), 6); // 213 of the new SYSPAREX row
        ex.DDSInGroup->SetItemIndex(-1);
        ex.DDSOutGroup->SetItemIndex(1); // 202
        ex.close();
    });
    form->DDSParBtnClick();
    EXPECT_EQ(Db("SELECT DDSIN FROM SYSPAREX").toInt(), -1);
    EXPECT_EQ(Db("SELECT DDSOUT FROM SYSPAREX").toInt(), 202);
    EXPECT_EQ(Db("SELECT NODDSIN FROM SYSPAREX").toInt(), 101);
}

} // namespace

namespace {

// The keyboard: each character into the field that has the focus.
void TypeInto(QWidget *w, const QString &text)
{
    w->setFocus();
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

TEST_F(SysParFormTest, CompanyTypedInIsSavedWholeByTheSaveButton)
{
    HookRecorder hooks;
    Open();
    EXPECT_FALSE(form->BtnSave->isEnabled());
    TypeInto(form->EditBulstat, "123456789");
    EXPECT_TRUE(form->BtnSave->isEnabled()) << "typing is a change to save";
    TypeInto(form->EditName, QStringLiteral("Мирт ООД"));
    TypeInto(form->EditCity, QStringLiteral("София"));
    TypeInto(form->EditAdres, QStringLiteral("ул. Първа 1"));
    TypeInto(form->EditMol, QStringLiteral("Иван Петров"));
    TypeInto(form->EditBankSmet, "bg80 bnbg 9661 1020 3456 78");  // a Bulgarian IBAN, 22
    TypeInto(form->EditPhone, "0888");
    TypeInto(form->EditDDSIn, "01022024");
    TypeInto(form->edEGN, "7001011234");
    TypeInto(form->EditDDSMol, QStringLiteral("Иван Петров"));
    TypeInto(form->EditKlon, "1a2б");  // a branch is a number: letters are not taken
    EXPECT_EQ(form->EditKlon->text().toStdString(), "12");
    form->cbVidReg->setFocus();
    QTest::keyClick(form->cbVidReg, Qt::Key_Home);
    EXPECT_EQ(form->cbVidReg->currentIndex(), 0);
    form->BtnSave->setFocus();
    QTest::keyClick(form->BtnSave, Qt::Key_Space);
    EXPECT_FALSE(form->BtnSave->isEnabled()) << hooks.messages.value(0).second.toStdString();
    EXPECT_EQ(Db("SELECT SYS_BANKSMET FROM SYSPAR").toString().toStdString(),
              "BG80BNBG96611020345678");
    EXPECT_EQ(Db("SELECT SYS_DDSKLON FROM SYSPAR").toInt(), 12);
    EXPECT_EQ(Db("SELECT SYS_DDSIN FROM SYSPAR").toDate(), QDate(2024, 2, 1));
    EXPECT_EQ(Db("SELECT SYS_NAME FROM SYSPAR").toString(), QStringLiteral("Мирт ООД"));
}

// Both date fields pick their day from the calendar "Избор на дата": the registration date by
// the field's button, the end of registration by Alt+Down; the day chosen is a change to save.
TEST_F(SysParFormTest, DateFieldsTakeTheirDayFromTheCalendar)
{
    HookRecorder hooks;
    Open();
    FillCompany(true);
    ASSERT_TRUE(form->BtnSaveClick()) << hooks.messages.value(0).second.toStdString();
    ASSERT_FALSE(form->BtnSave->isEnabled());
    QStringList titles;
    // Each calendar opens on the field's date; the earlier month, then Enter.
    auto pick = [&] {
        QWidget *dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        titles << dlg->windowTitle();
        for (QToolButton *b : dlg->findChildren<QToolButton *>())
            if (b->toolTip() == QStringLiteral("Предходен месец"))
                b->click();
        auto *days = dlg->findChild<QCalendarWidget *>()->findChild<QTableView *>();
        ASSERT_NE(days, nullptr);
        QTest::keyClick(days, Qt::Key_Return);
    };
    QTimer::singleShot(0, pick);
    QToolButton *button = nullptr;
    for (QToolButton *b : form->EditDDSIn->findChildren<QToolButton *>())
        if (b->isVisible())
            button = b;
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(form->EditDDSIn->text(), "01.01.2024");
    EXPECT_TRUE(form->BtnSave->isEnabled()) << "a chosen day is a change to save";

    form->EditDDSOut->setText("10.06.2024");
    QTimer::singleShot(0, pick);
    QTest::keyClick(form->EditDDSOut, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(form->EditDDSOut->text(), "10.05.2024");
    EXPECT_EQ(titles, QStringList({"Избор на дата", "Избор на дата"}));

    form->BtnSaveClick();
    EXPECT_FALSE(form->BtnSave->isEnabled()) << hooks.messages.value(0).second.toStdString();
    EXPECT_EQ(Db("SELECT SYS_DDSIN FROM SYSPAR").toDate(), QDate(2024, 1, 1));
    EXPECT_EQ(Db("SELECT SYS_DDSOUT FROM SYSPAR").toDate(), QDate(2024, 5, 10));
}

} // namespace

namespace {

TEST_F(SysParFormTest, FirstSettingSaysItIsSavedAndThenOffersTheVatDefaults)
{
    // The parameters were saved without a word, and in a new company "ДДС-параметри" stayed
    // disabled although the registration was "ДА": the default VAT operations could not be
    // chosen until the program was started again.
    HookRecorder hooks;
    form->Session.sysParEmpty = true;  // the first setting, opened by the parameters' load
    Open();
    EXPECT_FALSE(form->DDSParBtn->isEnabled());
    FillCompany(true);
    QTest::mouseClick(form->BtnSave, Qt::LeftButton);
    ASSERT_FALSE(hooks.messages.isEmpty());
    EXPECT_EQ(hooks.messages.last().first, MsgKind::Information);
    EXPECT_EQ(hooks.messages.last().second.toStdString(), "Системните параметри са записани.");
    ASSERT_TRUE(form->DDSParBtn->isEnabled());
    QString title;
    QStringList headings;
    QTimer::singleShot(0, form.get(), [&] {
        auto *ex = qobject_cast<TSysparExForm *>(QApplication::activeModalWidget());
        ASSERT_NE(ex, nullptr);
        title = ex->windowTitle();
        for (QLabel *l : ex->findChildren<QLabel *>())
            headings << l->text();
        ex->DDSOutGroup->SetItemIndex(1);
        QTest::mouseClick(ex->OkBtn, Qt::LeftButton);
    });
    QTest::mouseClick(form->DDSParBtn, Qt::LeftButton);
    EXPECT_EQ(title.toStdString(), "Параметри по подразбиране");
    EXPECT_EQ(Db("SELECT DDSOUT FROM SYSPAREX").toInt(), 202);
    // The sales groups speak of sales.
    EXPECT_TRUE(headings.contains("При въвеждане на продажби, за които е посочена сметка,\nпо ДДС "
                                  "продажбите да се приемат по подразбиране като:"))
        << headings.join('|').toStdString();
    EXPECT_EQ(headings.filter("покупките").size(), 2) << "the two purchase groups only";
}

TEST_F(SysParFormTest, VatDefaultsCancelledKeepTheStoredChoice)
{
    // The dialog had no button to confirm or cancel: whatever the radio buttons showed when it
    // was closed was written.
    HookRecorder hooks;
    Open();
    TSysparExForm *seen = nullptr;
    QTimer::singleShot(0, form.get(), [&] {
        seen = qobject_cast<TSysparExForm *>(QApplication::activeModalWidget());
        ASSERT_NE(seen, nullptr);
        seen->DDSOutGroup->SetItemIndex(1);
        QTest::mouseClick(seen->CancelBtn, Qt::LeftButton);
    });
    form->DDSParBtnClick();
    ASSERT_NE(seen, nullptr);
    EXPECT_NE(Db("SELECT DDSOUT FROM SYSPAREX").toInt(), 202);
}

TEST_F(SysParFormTest, ClosingWithUnsavedChangesAsks)
{
    // Closing the parameters with typed changes dropped them without a question.
    HookRecorder hooks;
    test::UiRecorder ui;
    Open();
    FillCompany(false);
    ASSERT_TRUE(form->BtnSave->isEnabled());
    ui.choice = shell::Choice::Cancel;
    QTest::keyClick(form.get(), Qt::Key_Escape);
    ASSERT_EQ(ui.questions.size(), 1);
    EXPECT_TRUE(ui.questions[0].endsWith("Запис на системните параметри ?"));
    EXPECT_TRUE(form->isVisible());
    ui.choice = shell::Choice::Yes;
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Db("SELECT SYS_NAME FROM SYSPAR").toString(), QStringLiteral("Мирт ООД"));
}

} // namespace
