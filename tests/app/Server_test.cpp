// The program on a Firebird server: a private server on 127.0.0.1 with its own security
// database, and a company whose Users.dat names it.
#include "Database.h"
#include "FbFixture.h"
#include "MainDat.h"
#include "MainDbCreator.h"
#include "Session.h"
#include "ShellFixture.h"
#include "SysPar.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace mirt;

namespace {

const char *const kFbRoot = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
const char *const kServer = "/usr/sbin/firebird";
const QString kPassword = QStringLiteral("s3cret-pw");

int FreePort()
{
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

// A private server: its own configuration, security database and lock directory.
class PrivateServer
{
public:
    bool Start(QString *error)
    {
        const QString d = dir.path();
        QDir().mkpath(d + "/intl");
        QDir().mkpath(d + "/lock");
        for (const char *f : {"intl/fbintl.conf", "intl/libfbintl.so"})
            if (!QFile::copy(QString(kFbRoot) + "/" + f, d + "/" + f)) {
                *error = QString("cannot copy ") + f;
                return false;
            }
        port = FreePort();
        QFile conf(d + "/firebird.conf");
        conf.open(QIODevice::WriteOnly);
        conf.write(QString("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\n"
                           "SecurityDatabase = %2/security3.fdb\n")
                       .arg(port)
                       .arg(d)
                       .toUtf8());
        conf.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FIREBIRD", d);
        env.insert("FIREBIRD_LOCK", d + "/lock");
        QProcess isql;
        isql.setProcessEnvironment(env);
        isql.start("isql-fb", {"-q", "-user", "SYSDBA"});
        isql.write(QString("CREATE DATABASE '%1/security3.fdb';\nCREATE USER SYSDBA PASSWORD '%2' "
                           "USING PLUGIN Srp;\nCOMMIT;\n")
                       .arg(d, kPassword)
                       .toUtf8());
        isql.closeWriteChannel();
        if (!isql.waitForFinished(30000) || isql.exitCode() != 0) {
            *error = "isql-fb: " + QString::fromLocal8Bit(isql.readAllStandardError());
            return false;
        }
        server.setProcessEnvironment(env);
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start(kServer, {});
        if (!server.waitForStarted(10000)) {
            *error = "firebird did not start";
            return false;
        }
        // Ready once the port accepts connections.
        for (int i = 0; i < 100; ++i) {
            int s = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(port);
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            const bool up = ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
            ::close(s);
            if (up)
                return true;
            QThread::msleep(50);
        }
        *error = "firebird does not listen: " + QString::fromLocal8Bit(server.readAll());
        return false;
    }
    ~PrivateServer()
    {
        if (server.state() == QProcess::NotRunning)
            return;
        server.terminate();
        if (!server.waitForFinished(3000)) {
            server.kill();
            server.waitForFinished(3000);
        }
    }
    QString Host() const { return QString("localhost/%1").arg(port); }

    QTemporaryDir dir{QDir::tempPath() + "/mirt-fbsrv-XXXXXX"};
    QProcess server;
    int port = 0;
};

class ServerTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        mirt::test::prepareFirebird();
        if (!QFileInfo::exists(kServer))
            return;
        srv = new PrivateServer;
        QString error;
        if (!srv->Start(&error)) {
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
        if (!QFileInfo::exists(kServer))
            GTEST_SKIP() << "no Firebird server installed";
        ASSERT_NE(srv, nullptr) << startError.toStdString();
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
    static PrivateServer *srv;
    static QString startError;
    mirt::test::Company co;
    mirt::test::UiScope s;
    TMirtDat dat;
};
PrivateServer *ServerTest::srv = nullptr;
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
