// The program on a Firebird server: a private server on 127.0.0.1 with its own security
// database, and a company whose Users.dat names it.
#include "Database.h"
#include "FbFixture.h"
#include "FbServer.h"
#include "MainDat.h"
#include "MainDbCreator.h"
#include "Session.h"
#include "ShellFixture.h"
#include "SysPar.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace mirt;

namespace {

const QString kPassword = QStringLiteral("s3cret-pw");

class ServerTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        mirt::test::prepareFirebird();
        srv = new mirt::test::FbServer;
        QString error;
        if (!srv->Start(kPassword, &error)) {
            startError = error;
            delete srv;
            srv = nullptr;
        }
    }
    static void TearDownTestSuite()
    {
        delete srv;
        srv = nullptr;
    }
    void SetUp() override
    {
        if (!srv)
            GTEST_SKIP() << "no Firebird server can be started here: " << startError.toStdString();
        ASSERT_TRUE(co.ok);
        QDir().mkpath(co.path() + "/DAT");
        const auto r = seed::createMainDatabase(co.path() + "/DAT/MIRTUZA.FDB");
        ASSERT_EQ(r.status, seed::CreateStatus::Created) << r.message.toStdString();
        MirtDat = &dat;
        QString error;
        ASSERT_TRUE(dat.Session1Startup(&error));
    }
    void TearDown() override
    {
        dat.CloseAll();
        MirtDat = nullptr;
    }
    static mirt::test::FbServer *srv;
    static QString startError;
    mirt::test::Company co;
    mirt::test::UiScope s;
    TMirtDat dat;
};
mirt::test::FbServer *ServerTest::srv = nullptr;
QString ServerTest::startError;

TEST_F(ServerTest, ConfiguredServerIsReachedWithThePasswordAfterTheAt)
{
    ASSERT_TRUE(co.Exec("UPDATE Users SET DBDriver = 'Firebird', Host = ?, DBDir = ?",
                        {srv->Host(), "@" + kPassword}));
    ASSERT_TRUE(dat.CheckSystem());
    EXPECT_TRUE(dat.ServerMode);
    ASSERT_TRUE(shell::ConnectDatabase()) << s.ui.Texts().join("\n").toStdString();
    const QString target = srv->Host() + ":" + co.path() + "/DAT/MIRTUZA.FDB";
    EXPECT_EQ(dat.MirtDBDir().target(), target);
    ASSERT_TRUE(shell::SetSessionUser());
    // The parameters are made and read over the network.
    QString error;
    ASSERT_TRUE(LoadSysParams(&error)) << error.toStdString();
    EXPECT_EQ(SysTekMes, 1);
    QSqlQuery q = dat.MirtDBDir().query();
    ASSERT_TRUE(dat.MirtDBDir().exec(q, "SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE "
                                        "MON$ATTACHMENT_ID = CURRENT_CONNECTION") &&
                q.next());
    EXPECT_FALSE(q.value(0).toString().trimmed().isEmpty()); // a network attachment
}

TEST_F(ServerTest, WrongPasswordIsTheConnectionMessageAndNeverShowsThePassword)
{
    ASSERT_TRUE(co.Exec("UPDATE Users SET DBDriver = 'Firebird', Host = ?, DBDir = '@not-it'",
                        {srv->Host()}));
    ASSERT_TRUE(dat.CheckSystem());
    EXPECT_FALSE(shell::ConnectDatabase());
    ASSERT_EQ(s.ui.messages.size(), 1);
    const QString text = s.ui.messages[0].text;
    EXPECT_TRUE(text.startsWith("Връзката към базата данни на МИРТ-УЗА на:\nБаза данни: " +
                                srv->Host() + ":" + co.path() + "/DAT/MIRTUZA.FDB\n"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("not-it"));
}

} // namespace
