// A private Firebird server on 127.0.0.1 for the server tests and benchmarks: its own
// configuration, security database (SYSDBA with the given password) and lock directory;
// stopped with TERM, then KILL.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mirt::test {

// Runs a private Firebird server process out of a temporary directory and reports it ready once
// its port accepts connections. Start lays out the directory, creates the security database with
// isql-fb, and then launches the server and polls it. Stop and Restart work on the same process
// object, port and files, so Restart needs an earlier successful Start.
class FbServer
{
public:
    static constexpr const char *kRoot = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
    static constexpr const char *kBinary = "/usr/sbin/firebird";

    // False with `error` when no server can run here (none installed, or it does not start).
    bool Start(const QString &password, QString *error)
    {
        if (!QFileInfo::exists(kBinary)) {
            *error = "no Firebird server installed";
            return false;
        }
        const QString d = dir.path();
        QDir().mkpath(d + "/intl");
        QDir().mkpath(d + "/lock");
        // FIREBIRD will point at this directory, so the character set files are copied into it.
        // QFile::copy does not overwrite, so a second Start on the same object fails here.
        for (const char *f : {"intl/fbintl.conf", "intl/libfbintl.so"})
            if (!QFile::copy(QString(kRoot) + "/" + f, d + "/" + f)) {
                *error = QString("cannot copy ") + f;
                return false;
            }
        // The port goes into firebird.conf, which is why Restart comes back at the address Host()
        // already gave out.
        port = FreePort();
        QFile conf(d + "/firebird.conf");
        if (!conf.open(QIODevice::WriteOnly)) {
            *error = "cannot write firebird.conf";
            return false;
        }
        conf.write(QString("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\n"
                           "SecurityDatabase = %2/security3.fdb\n")
                       .arg(port)
                       .arg(d)
                       .toUtf8());
        // Closing flushes the file before isql-fb and the server read it.
        conf.close();
        // isql-fb and the server share this environment and so the same configuration. The
        // environment of the test process is left alone.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FIREBIRD", d);
        env.insert("FIREBIRD_LOCK", d + "/lock");
        QProcess isql;
        isql.setProcessEnvironment(env);
        isql.start("isql-fb", {"-q", "-user", "SYSDBA"});
        // SYSDBA has to exist before the server takes logins. The two-argument arg() replaces both
        // places in one pass, so a "%1" inside the password stays as it is.
        isql.write(QString("CREATE DATABASE '%1/security3.fdb';\nCREATE USER SYSDBA PASSWORD '%2' "
                           "USING PLUGIN Srp;\nCOMMIT;\n")
                       .arg(d, password)
                       .toUtf8());
        // isql-fb reads statements until its input ends; without this it would keep waiting and
        // run into the timeout below.
        isql.closeWriteChannel();
        if (!isql.waitForFinished(30000) || isql.exitCode() != 0) {
            *error = "isql-fb: " + QString::fromLocal8Bit(isql.readAllStandardError());
            return false;
        }
        server.setProcessEnvironment(env);
        // With the channels merged, the readAll() in the last error message also holds what the
        // server wrote to standard error.
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start(kBinary, {});
        if (!server.waitForStarted(10000)) {
            *error = "firebird did not start";
            return false;
        }
        // A started process does not listen yet, so the port is tried up to 100 times with 50 ms
        // between, about 5 seconds in all.
        for (int i = 0; i < 100; ++i) {
            if (Listening())
                return true;
            QThread::msleep(50);
        }
        *error = "firebird does not listen: " + QString::fromLocal8Bit(server.readAll());
        return false;
    }
    // The destructor's body runs before the members are destroyed, so the server has been stopped
    // when its directory is deleted.
    ~FbServer() { Stop(); }
    // Stops the server (a server that went down under the workplaces).
    void Stop()
    {
        // Covers a server that was never started or is already stopped, so a test may call Stop
        // itself before the destructor does.
        if (server.state() == QProcess::NotRunning)
            return;
        server.terminate();
        if (!server.waitForFinished(3000)) {
            server.kill();
            server.waitForFinished(3000);
        }
    }
    // Starts the stopped server again on the same port and files.
    bool Restart()
    {
        // The environment and channel mode set by Start are still held by the process object, so
        // they are not set again.
        server.start(kBinary, {});
        if (!server.waitForStarted(10000))
            return false;
        for (int i = 0; i < 100; ++i) {
            if (Listening())
                return true;
            QThread::msleep(50);
        }
        return false;
    }
    QString Host() const { return QString("localhost/%1").arg(port); }

    QTemporaryDir dir{QDir::tempPath() + "/mirt-fbsrv-XXXXXX"};
    QProcess server;
    int port = 0;

private:
    // Port 0 in the zeroed address lets the system pick a free port, and getsockname reads back
    // which one. The socket is then closed so that the server can bind the number; 0 is returned
    // when that fails.
    static int FreePort()
    {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        int p = 0;
        if (::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
            ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &n) == 0)
            p = ntohs(a.sin_port);
        ::close(s);
        return p;
    }
    // A completed connection to the loopback port is the sign of readiness; nothing is sent over
    // it.
    bool Listening() const
    {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool up = ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
        ::close(s);
        return up;
    }
};

} // namespace mirt::test

// In a test body: starts `srv`, or skips the test on a machine where no server can be started.
#define MIRT_START_SERVER_OR_SKIP(srv, password)                                                \
    do {                                                                                        \
        QString whyNot_;                                                                        \
        if (!(srv).Start(password, &whyNot_))                                                   \
            GTEST_SKIP() << "no Firebird server can be started here: " << whyNot_.toStdString(); \
    } while (0)
