// The whole program from outside: every form set opened and closed through the main window's
// actions, and a signal while the entry form is open.
#include "Database.h"
#include "FbFixture.h"
#include "Features.h"
#include "LedgerCheck.h"
#include "MainDat.h"
#include "MainForm.h"
#include "ShellFixture.h"
#include "SysPar.h"
#include "registers/RegTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>

using namespace mirt;
using mirt::test::Company;
using mirt::test::UiScope;

namespace {

// What the program wrote on standard error, without the offscreen platform's own notes.
QStringList ErrorLines(const QByteArray &err)
{
    QStringList lines;
    for (const QString &l : QString::fromUtf8(err).split('\n', Qt::SkipEmptyParts))
        if (!l.startsWith(QLatin1String("This plugin does not support")))
            lines << l;
    return lines;
}

// A company after its first start: configuration, work and main databases, the system
// parameters filled in; the driver runs MIRTUZA5 on it.
class ProgramTest : public testing::Test
{
protected:
    void SetUp() override
    {
        regtest::App();
        mirt::test::prepareFirebird();
        ASSERT_TRUE(co.ok) << co.error.toStdString();
        {
            UiScope s;
            shell::ClearFeatures();
            TMirtDat dat;
            MirtDat = &dat;
            QString error;
            ASSERT_TRUE(dat.Session1Startup(&error)) << error.toStdString();
            ASSERT_TRUE(dat.CheckSystem());
            {
                TMainForm f;
                f.FormActivate();
                ASSERT_TRUE(dat.MirtDBDir().isOpen()) << s.ui.Texts().join('\n').toStdString();
                db::Database &d = dat.MirtDBDir();
                db::WriteGuard g(d.IBTrans());
                QSqlQuery q = d.query();
                ASSERT_TRUE(d.exec(q,
                                   "UPDATE SYSPAR SET SYS_NAME = 'Фирма', SYS_BULSTAT = "
                                   "'123456789', SYS_CITY = 'София', SYS_ADR = 'ул. Първа 1', "
                                   "SYS_MOL = 'Иван Иванов', SYS_DDSREG = 0"))
                    << d.lastError().toStdString();
                q.finish();
                ASSERT_TRUE(g.commit());
                f.close();
            }
            MirtDat = nullptr;
        }
        SetAllRights(false);
        for (QString *g : {&CurUserID, &CurWorkID, &CurPersID})
            g->clear();
        runtime.setAutoRemove(true);
    }

    void Start(QProcess &p, const QString &task)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MIRTUZA_HOME", co.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(QStringLiteral(MIRT_DRIVER), {task});
        ASSERT_TRUE(p.waitForStarted());
    }

    QVariant MainValue(const QString &sql)
    {
        db::Database d;
        EXPECT_TRUE(d.open(co.path() + "/DAT/MIRTUZA.FDB", QString())) << d.lastError().toStdString();
        EXPECT_TRUE(d.IBTrans().StartTransaction());
        QSqlQuery q = d.query();
        QVariant v;
        if (d.exec(q, sql) && q.next())
            v = q.value(0);
        q.finish();
        d.IBTrans().Rollback();
        return v;
    }

    Company co;
    QTemporaryDir runtime;
};

TEST_F(ProgramTest, EveryFormSetOpensAndClosesTwiceThroughTheMainWindow)
{
    QProcess p;
    Start(p, "forms");
    ASSERT_TRUE(p.waitForFinished(600000)) << "the driver did not finish";
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QStringList errors = ErrorLines(p.readAllStandardError());
    ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << "crashed after:\n"
                                                    << out.right(400).toStdString();
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    QStringList registered;
    QMap<QString, int> opened, closed;
    for (const QString &line : out.split('\n', Qt::SkipEmptyParts)) {
        const QString word = line.section(' ', 0, 0), name = line.section(' ', 1, 1);
        if (word == "buttons")
            EXPECT_EQ(line.toStdString(), "buttons &Да &Не") << "Qt's own texts in Bulgarian";
        else if (word == "registered")
            registered << name;
        else if (word == "open")
            ++opened[name];
        else if (word == "closed")
            ++closed[name];
        else
            ADD_FAILURE() << line.toStdString();  // a window left behind, or one that stayed
    }
    // The sets that hold the entry form set, and a few others, must be among them.
    for (const char *name : {"OpEntry", "OtcObor", "OtcOborD", "SprAnal", "SprAnalD",
                             "OpRazcLeva", "OpKursR", "SprHron", "SprMat", "DDSDnevnik"})
        EXPECT_TRUE(registered.contains(name)) << name;
    for (const QString &name : registered) {
        EXPECT_EQ(opened.value(name), 2) << name.toStdString();
        EXPECT_EQ(closed.value(name), 2) << name.toStdString();
    }
    // The shell's own actions too.
    for (const char *name : {"OptSysPar", "OpMesEnd", "HlpFirma"})
        EXPECT_EQ(closed.value(name), 2) << name;
}

TEST_F(ProgramTest, SigtermOrSigintInTheEntryFormEndsTheProgramInOrder)
{
    // Also with a question waiting above the form: a modal dialog must not keep the program.
    const struct
    {
        int sig;
        const char *task;
    } cases[] = {{SIGTERM, "entry"}, {SIGINT, "entry"}, {SIGTERM, "question"}};
    for (const auto &c : cases) {
        const int sig = c.sig;
        SCOPED_TRACE(std::string(sig == SIGTERM ? "SIGTERM " : "SIGINT ") + c.task);
        ASSERT_TRUE(
            co.Exec("UPDATE CONFIG SET CFG_PERSON = 'СЧЕТОВОДИТЕЛ' WHERE CFG_USERID = 1"));
        QProcess p;
        Start(p, c.task);
        QByteArray out;
        while (!out.contains("\n") && p.state() == QProcess::Running && p.waitForReadyRead(120000))
            out += p.readAllStandardOutput();
        ASSERT_EQ(out.trimmed(), "ready") << p.readAllStandardError().toStdString();
        ::kill(pid_t(p.processId()), sig);
        ASSERT_TRUE(p.waitForFinished(120000)) << "still running after the signal";
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        const QStringList errors = ErrorLines(p.readAllStandardError());
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

        // The unfinished change was rolled back, the shut-down cleared the workplace's person,
        // and the database opens consistent.
        EXPECT_EQ(MainValue("SELECT SYS_NAME FROM SYSPAR").toString(), "Фирма");
        EXPECT_EQ(co.Value("SELECT CFG_PERSON FROM CONFIG WHERE CFG_USERID = 1").toString(), "");
        db::Database d;
        ASSERT_TRUE(d.open(co.path() + "/DAT/MIRTUZA.FDB", QString())) << d.lastError().toStdString();
        MIRT_EXPECT_CONSISTENT(db::ledgerProblems(d, QDate::currentDate().year(), true));
    }
}

} // namespace
