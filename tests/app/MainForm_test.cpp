#include "support/TestApp.h"
#include "Database.h"
#include "FbFixture.h"
#include "Features.h"
#include "MainDat.h"
#include "MainForm.h"
#include "PrintSel.h"
#include "Session.h"
#include "ShellFixture.h"
#include "SysPar.h"

#include <gtest/gtest.h>


#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QFile>

using namespace mirt;
using mirt::test::Company;
using mirt::test::UiScope;

namespace {

QApplication &App()
{
    QApplication &app = mirt::test::testApp("MainForm_test");
    mirt::test::prepareFirebird();
    return app;
}

void ResetSession()
{
    for (QString *g : {&CurUserID, &CurUserName, &CurWorkID, &CurWorkPlace, &CurPersID, &CurPerson})
        g->clear();
    SetAllRights(false);
    YearStatus = "W";
    SysTekMes = 1;
}

class MainFormTest : public testing::Test
{
protected:
    void SetUp() override
    {
        App();
        ResetSession();
        shell::ClearFeatures();
    }
    void TearDown() override
    {
        shell::ClearFeatures();
        shell::SetSysParDialog({});
        ResetSession();
    }
    UiScope s;
};

TEST_F(MainFormTest, WholeMenuIsThereAndAnActionWaitsForItsFeature)
{
    SetAllRights(true);
    TMainForm f;
    const std::pair<const char *, const char *> captions[] = {
        {"BazSmet", "&Сметкоплан"},
        {"BazKontr", "&Контрагенти"},
        {"OptSysPar", "&Настройка на средата"},
        {"OpEntry", "&Въвеждане и корекции на единични документи"},
        {"OpRazcVal", "Разчети с контрагенти във валута"},
        {"OpMesEnd", "&Месечно приключване"},
        {"SprAnalDoc", "&По документи"},
        {"SprRef", "А&налитични кореспонденции на сметка"},
        {"DDSSprDekl", "&Справка-декларация по ДДС"},
        {"OtcOborM", "По &месеци"},
        {"SrvUnArc", "&Дезархивиране на БД"},
        {"SrvWork", "Корекция на работни файлове"},
        {"ServDelOldFakt", "И&зтриване на издадени фактури"},
        {"HlpFirma", "&Производител и версия"},
        {"ConfigQuit", "И&зход"},
    };
    for (const auto &[name, caption] : captions) {
        ASSERT_NE(f.Action(name), nullptr) << name;
        EXPECT_EQ(f.Action(name)->text(), QString::fromUtf8(caption)) << name;
    }
    EXPECT_EQ(f.ActionNames().size(), 53);
    EXPECT_EQ(f.Action("OtcOborD")->statusTip(), "Оборотна ведомост за период от дата до дата");

    // Not built yet: disabled. The shell's own actions work from the start.
    EXPECT_FALSE(f.Action("BazSmet")->isEnabled());
    EXPECT_FALSE(f.Action("OptSysPar")->isEnabled());
    for (const char *own : {"OpMesEnd", "SrvWork", "SrvDelDocD", "ServDelOldFakt", "HlpFirma",
                            "ConfigQuit"})
        EXPECT_TRUE(f.Action(own)->isEnabled()) << own;
    EXPECT_FALSE(f.Action("HlpContents")->isVisible());
    EXPECT_FALSE(f.Action("HlpTopic")->isEnabled());

    int runs = 0;
    shell::RegisterFeature("BazSmet", [&] { ++runs; });
    int newMonth = 0;
    shell::SetSysParDialog([&] { return newMonth; });
    f.UpdateActions();
    EXPECT_TRUE(f.Action("BazSmet")->isEnabled());
    EXPECT_TRUE(f.Action("OptSysPar")->isEnabled());
    f.Action("BazSmet")->trigger();
    EXPECT_EQ(runs, 1);

    // The parameters dialog: a new month hides the month closing once it is the twelfth.
    EXPECT_TRUE(f.Action("OpMesEnd")->isVisible());
    f.Action("OptSysPar")->trigger();
    EXPECT_EQ(SysTekMes, 1);
    newMonth = 12;
    f.Action("OptSysPar")->trigger();
    EXPECT_EQ(SysTekMes, 12);
    EXPECT_FALSE(f.Action("OpMesEnd")->isVisible());
}

TEST_F(MainFormTest, RightsDisableTheirActions)
{
    struct Case
    {
        bool *flag;
        std::vector<const char *> actions;
    } cases[] = {
        {&CfgSmetPlan, {"BazSmet"}},
        {&CfgNom, {"BazNoms", "BazKontr", "BazVal", "BazMat"}},
        {&CfgConfig, {"OptSysPar"}},
        {&CfgDoc, {"OpEntry", "OpEntryView"}},
        {&CfgRazceti, {"OpRazcLeva", "OpRazcVal", "OpRazcRav"}},
        {&CfgMesEnd, {"OpMesEnd"}},
        {&CfgAccSpr, {"SprHron", "SprGlav", "SprJur"}},
        {&CfgDDS, {"DDSDnevnik", "DDSOper", "BazDDS"}},
        {&CfgOborVed, {"OtcObor", "OtcOborM"}},
        {&CfgService, {"SrvWork", "SrvDelDocD", "ServDelOldFakt", "SrvArc"}},
        // What refuses anyone but the administrator is disabled for them from the start.
        {&CfgAdmin, {"SrvUnArc", "SrvReorgNom", "SrvArc", "SrvDBCheck", "SrvAnalyze"}},
    };
    TMainForm f;
    for (const QString &name : f.ActionNames())
        shell::RegisterFeature(name, [] {});
    shell::SetSysParDialog([] { return 0; });
    for (const Case &c : cases) {
        SetAllRights(true);
        *c.flag = false;
        f.UpdateActions();
        for (const char *a : c.actions)
            EXPECT_FALSE(f.Action(a)->isEnabled()) << a;
        EXPECT_TRUE(f.Action("HlpFirma")->isEnabled());
        EXPECT_TRUE(f.Action("ConfigQuit")->isEnabled());
    }
    // Without the month-closing right the item is not even shown.
    EXPECT_FALSE(f.Action("OpMesEnd")->isVisible() && !CfgMesEnd);
}

// A company after its configuration check: both databases seeded.
class ActivationTest : public MainFormTest
{
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        ASSERT_TRUE(co.ok) << co.error.toStdString();
        MirtDat = &dat;
        QString error;
        ASSERT_TRUE(dat.Session1Startup(&error));
        ToolDir = QStringLiteral(MIRT_BIN_DIR);
        ASSERT_TRUE(dat.CheckSystem());
        s.ui.messages.clear();
    }
    void TearDown() override
    {
        dat.CloseAll();
        MirtDat = nullptr;
        MainFormTest::TearDown();
    }
    Company co;
    TMirtDat dat;
};

TEST_F(ActivationTest, FirstActivationSetsUpTheSessionAndASecondDoesNotReconnect)
{
    ASSERT_TRUE(co.Exec("UPDATE Users SET UserName = 'Фирма', Bulstat = '123456789'"));
    ASSERT_TRUE(co.Exec("UPDATE CONFIG SET CFG_PERSON = 'X' WHERE CFG_USERID = 1"));
    TMainForm f;
    f.resize(700, 500);
    f.FormActivate();
    EXPECT_EQ(f.Tag, 1);
    ASSERT_TRUE(dat.MirtDBDir().isOpen()) << s.ui.Texts().join("\n").toStdString();
    EXPECT_EQ(dat.MirtDBDir().target(), co.path() + "/DAT/MIRTUZA.FDB");
    EXPECT_EQ(CurUserID, "1");
    EXPECT_EQ(CurUserName, "Фирма");
    EXPECT_EQ(CurWorkID, "1");
    EXPECT_EQ(CurWorkPlace, "СЧЕТОВОДСТВО");
    EXPECT_EQ(CurPerson, "СЧЕТОВОДИТЕЛ");
    EXPECT_EQ(WorkDir, co.path() + "/WORK");
    EXPECT_EQ(DataDir, co.path() + "/DAT");
    EXPECT_EQ(WorkYear, QDate::currentDate().year());
    for (int i = 0; i < 24; ++i)
        EXPECT_TRUE(*RightFlag(i)) << i;
    // A new company: the parameters row was made from Users.dat's data.
    EXPECT_EQ(s.ui.Texts(), QStringList({"Не е направена настройка на системните параметри"}));
    EXPECT_EQ(SysName, "Фирма");
    EXPECT_EQ(SysBulstat, "123456789");
    EXPECT_EQ(SysTekGod, WorkYear);
    ASSERT_NE(PrintSelForm, nullptr);
    EXPECT_EQ(PrintSelForm->PrintGroup->ItemIndex(), SysPrint);
    EXPECT_TRUE(local::TableExists(dat.MirtDir, "AUTONUMB"));
    EXPECT_TRUE(f.windowTitle().startsWith("МИРТ-УЗА 5.1 "));
    EXPECT_TRUE(f.windowTitle().contains("ИНТЕГРИРАНА СЧЕТОВОДНА СИСТЕМА"));
    EXPECT_TRUE(f.Action("OpMesEnd")->isVisible());

    // Month closing from the menu.
    s.ui.answers = {true};
    f.Action("OpMesEnd")->trigger();
    EXPECT_EQ(SysTekMes, 2);
    dat.MirtDBDir().close();
    ASSERT_TRUE(dat.ConnectMain(co.path() + "/DAT/MIRTUZA.FDB", "", nullptr));
    QSqlQuery q = dat.MirtDBDir().query();
    ASSERT_TRUE(dat.MirtDBDir().exec(q, "SELECT SYS_TEKMES FROM SYSPAR") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    q.finish();

    // A second activation (after a modal dialog) does nothing: no new connection.
    dat.MirtDBDir().close();
    f.FormActivate();
    EXPECT_FALSE(dat.MirtDBDir().isOpen());

    f.close();
    EXPECT_EQ(co.Value("SELECT CFG_PERSON FROM CONFIG WHERE CFG_USERID = 1").toString(), "");
}

TEST_F(ActivationTest, RightsComeFromTheSessionPersonsRow)
{
    ASSERT_TRUE(co.Exec("UPDATE CFGITEMS SET CFG_DOC = 0, CFG_MESEND = 0 WHERE CFG_PERSID = 1"));
    shell::RegisterFeature("OpEntry", [] {});
    shell::RegisterFeature("BazSmet", [] {});
    TMainForm f;
    f.FormActivate();
    ASSERT_EQ(CurUserID, "1");
    EXPECT_FALSE(CfgDoc);
    EXPECT_FALSE(CfgMesEnd);
    EXPECT_TRUE(CfgSmetPlan);
    EXPECT_FALSE(f.Action("OpEntry")->isEnabled());
    EXPECT_TRUE(f.Action("BazSmet")->isEnabled());
    EXPECT_FALSE(f.Action("OpMesEnd")->isVisible());
}

TEST_F(ActivationTest, PersonWithAPasswordMustGiveIt)
{
    ASSERT_TRUE(co.Exec("UPDATE CFGITEMS SET CFG_PERSPW = ? WHERE CFG_PERSID = 1",
                        {seed::HashPassword("тайна")}));
    {
        s.ui.passwords = {"a", "b", "c"};
        TMainForm f;
        f.FormActivate();
        EXPECT_TRUE(CurUserID.isEmpty());
        EXPECT_EQ(s.ui.Texts().count("Грешна парола."), 3);
        EXPECT_FALSE(dat.MirtDBDir().isOpen()); // the window closed and took the databases along
    }
    dat.CloseAll();
    s.ui.messages.clear();
    s.ui.passwords = {"грешна", "тайна"};
    TMainForm f;
    f.FormActivate();
    EXPECT_EQ(CurUserID, "1");
    EXPECT_TRUE(dat.MirtDBDir().isOpen());
    EXPECT_EQ(s.ui.Texts().count("Грешна парола."), 1);
}

// Salted SHA-256, as earlier builds stored a password.
QString LegacyHash(const QString &password)
{
    const QByteArray salt = QByteArray::fromHex("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    return "$s1$" + QString::fromLatin1(salt.toHex()) + "$" +
           QString::fromLatin1(
               QCryptographicHash::hash(salt + password.toUtf8(), QCryptographicHash::Sha256)
                   .toHex());
}

TEST_F(ActivationTest, AnOldPasswordHashIsRenewedAtTheNextLogin)
{
    const QString legacy = LegacyHash(QStringLiteral("тайна"));
    ASSERT_TRUE(co.Exec("UPDATE CFGITEMS SET CFG_PERSPW = ? WHERE CFG_PERSID = 1", {legacy}));
    s.ui.passwords = {"грешна", "тайна"};
    {
        TMainForm f;
        f.FormActivate();
        ASSERT_EQ(CurUserID, "1");
    }
    const QString renewed = co.Value("SELECT CFG_PERSPW FROM CFGITEMS WHERE CFG_PERSID = 1").toString();
    EXPECT_TRUE(renewed.startsWith("$argon2id$")) << renewed.toStdString();
    bool upgrade = true;
    EXPECT_TRUE(seed::CheckPassword("тайна", renewed, &upgrade));
    EXPECT_FALSE(upgrade);
    // A hash of the current kind stays as it is.
    dat.CloseAll();
    s.ui.passwords = {"тайна"};
    TMainForm f;
    f.FormActivate();
    EXPECT_EQ(CurUserID, "1");
    EXPECT_EQ(co.Value("SELECT CFG_PERSPW FROM CFGITEMS WHERE CFG_PERSID = 1").toString(), renewed);
}

// The administrator's password was stored but never compared, so anybody with the right could
// run the administrator's work and an old hash was never renewed. It is asked before that work
// once a session, and an old hash is renewed in both configuration tables at the first check.
TEST_F(ActivationTest, TheAdministratorsPasswordIsCheckedAndAnOldHashRenewed)
{
    const QString legacy = LegacyHash(QStringLiteral("админ"));
    ASSERT_TRUE(co.Exec("UPDATE CFGITEMS SET CFG_PERSPW = ? WHERE CFG_USERID = -1", {legacy}));
    ASSERT_TRUE(co.Exec("UPDATE CONFIG SET CFG_PASSWORD = ? WHERE CFG_USERID = -1", {legacy}));
    shell::ForgetAdminPassword();
    s.ui.passwords = {"a", "b", "c"};
    EXPECT_FALSE(shell::CheckAdminPassword());
    EXPECT_EQ(s.ui.Texts().count("Грешна парола."), 3);
    EXPECT_EQ(co.Value("SELECT CFG_PERSPW FROM CFGITEMS WHERE CFG_USERID = -1").toString(), legacy);

    s.ui.passwords = {"грешна", "админ"};
    EXPECT_TRUE(shell::CheckAdminPassword());
    const QString person = co.Value("SELECT CFG_PERSPW FROM CFGITEMS WHERE CFG_USERID = -1").toString();
    const QString place = co.Value("SELECT CFG_PASSWORD FROM CONFIG WHERE CFG_USERID = -1").toString();
    for (const QString &renewed : {person, place}) {
        EXPECT_TRUE(renewed.startsWith("$argon2id$")) << renewed.toStdString();
        bool upgrade = true;
        EXPECT_TRUE(seed::CheckPassword("админ", renewed, &upgrade));
        EXPECT_FALSE(upgrade);
    }
    // Asked once a session: no prompt now (an empty queue would cancel).
    EXPECT_TRUE(shell::CheckAdminPassword());
    // A new session asks again; a hash of the current kind stays.
    shell::ForgetAdminPassword();
    s.ui.passwords = {"админ"};
    EXPECT_TRUE(shell::CheckAdminPassword());
    EXPECT_EQ(co.Value("SELECT CFG_PERSPW FROM CFGITEMS WHERE CFG_USERID = -1").toString(), person);
    s.ui.passwords = {};
    shell::ForgetAdminPassword();
    EXPECT_FALSE(shell::CheckAdminPassword()) << "cancelled";
    for (const auto &m : s.ui.messages)
        EXPECT_FALSE(m.text.contains("админ")) << "a password is never shown";
}

TEST_F(ActivationTest, FailedConnectionEndsTheProgramWithItsMessage)
{
    ASSERT_TRUE(QFile::remove(co.path() + "/DAT/MIRTUZA.FDB"));
    TMainForm f;
    f.FormActivate();
    ASSERT_EQ(s.ui.messages.size(), 1);
    const QString path = co.path() + "/DAT/MIRTUZA.FDB";
    EXPECT_TRUE(s.ui.messages[0].text.startsWith("Връзката към базата данни на МИРТ-УЗА на:\nБаза "
                                                 "данни: " +
                                                 path + "\nне може да бъде установена.\nГрешка: "))
        << s.ui.messages[0].text.toStdString();
    EXPECT_TRUE(CurUserID.isEmpty());
    EXPECT_FALSE(dat.MirtDBDir().isOpen());
}

} // namespace
