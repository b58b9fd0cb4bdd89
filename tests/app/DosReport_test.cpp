#include "DosReport.h"
#include "MirtLibQt.h"
#include "OutputHooksGuard.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small report written the way every report form writes one.
mirt::TDosReport FixtureReport()
{
    mirt::TDosReport rep({6, 20, 12});
    rep.HeadTitle("ОБОРОТНА ВЕДОМОСТ");
    rep.HeadTitle("за месец януари 2024 год.");
    rep.HeadCompany("Фирма „Мирт“ № 1 – ООД");
    rep.Head("Сметка: 401");
    rep.Captions({{"СМЕТКА", "Наименование", "Сума"}});
    rep.EmptyLine();
    rep.EndLine();
    rep.Row({rep.Text(0, "401"), rep.Text(1, "Доставчици"), rep.Number(2, 1234.5, 2)});
    rep.Row({rep.Text(0, "411"), rep.Text(1, "Клиенти «ёлха»"), rep.Number(2, -0.05, 2)});
    rep.Rule();
    rep.Row({rep.Blank(0), rep.Blank(1), rep.Number(2, 1234.45, 2)});
    rep.Rule();
    return rep;
}

// A fake viewer that writes its directory and arguments where the test can read them.
QString FakeViewer(const QString &dir)
{
    QDir().mkpath(dir);
    QString path = QDir(dir).filePath("PAGEVIEW");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\npwd > started.txt\nfor a in \"$@\"; do echo \"$a\" >> started.txt; done\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

class EnvGuard
{
public:
    EnvGuard(const char *name, const char *value) : mName(name)
    {
        if (const char *old = std::getenv(name))
            mOld = old, mHad = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard()
    {
        if (mHad)
            setenv(mName, mOld.c_str(), 1);
        else
            unsetenv(mName);
    }

private:
    const char *mName;
    std::string mOld;
    bool mHad = false;
};

} // namespace

TEST(DosReport, FixtureReportEqualsGoldenFileByteForByte)
{
    HookRecorder hooks;
    QTemporaryDir work;
    mirt::TDosReport rep = FixtureReport();
    EXPECT_EQ(rep.Width(), 42);
    ASSERT_TRUE(rep.Save(work.path()));
    QByteArray golden = ReadAll(MIRT_FIXTURES_DIR "/output/DOSSPR.TXT");
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(ReadAll(work.filePath("DOSSPR.TXT")), golden);
    EXPECT_TRUE(hooks.messages.isEmpty());
    EXPECT_TRUE(hooks.starts.isEmpty());
}

TEST(DosReport, EveryBodyAndRuleLineIsExactlyTheReportWidth)
{
    mirt::TDosReport rep = FixtureReport();
    QList<QByteArray> lines = rep.Bytes().split('\n');
    ASSERT_EQ(lines.takeLast(), QByteArray());
    for (QByteArray l : lines) {
        ASSERT_TRUE(l.endsWith('\r'));
        l.chop(1);
        if (l.startsWith("<Head>"))
            continue;
        for (const char *tag : {"<Title>", "<EmptyLine>", "<EndLine>"})
            if (l.startsWith(tag))
                l = l.mid(int(strlen(tag)));
        EXPECT_EQ(l.size(), rep.Width()) << l.constData();
    }
}

TEST(DosReport, SignsTheDosPageCannotShowBecomeAsciiNotLetters)
{
    mirt::TDosReport rep({30});
    rep.Row({rep.Text(0, "Фактура № 5 „А“ – «Б» Ёж")});
    QByteArray expected = "|" + mirt::ConvToDOS("Фактура") + " N 5 \"" + mirt::ConvToDOS("А") +
                          "\" - \"" + mirt::ConvToDOS("Б") + "\" " + mirt::ConvToDOS("Еж");
    EXPECT_TRUE(rep.Bytes().startsWith(expected)) << rep.Bytes().constData();
    for (char c : rep.Bytes())
        EXPECT_FALSE(static_cast<unsigned char>(c) >= 0xC0) << "a Windows-1251 letter is left";
}

TEST(DosReport, WideReportIsNarrowedToTheViewersLineLimit)
{
    mirt::TDosReport rep({120, 120, 40});
    EXPECT_TRUE(rep.Narrowed());
    EXPECT_EQ(rep.Width(), 255);
    rep.Row({rep.Text(0, "А"), rep.Text(1, "Б"), rep.Number(2, 1.5, 2)});
    rep.Rule();
    for (const QByteArray &l : rep.Bytes().split('\n')) {
        if (!l.isEmpty()) {
            EXPECT_EQ(l.size(), 256); // 255 and CR
        }
    }

    mirt::TDosReport narrow({10, 10});
    EXPECT_FALSE(narrow.Narrowed());
}

TEST(DosReport, NumberTooWideForItsColumnIsNotCut)
{
    mirt::TDosReport rep({5});
    EXPECT_EQ(rep.Number(0, 123456.78, 2), "#####");
    EXPECT_EQ(rep.Number(0, 12.5, 2), "12.50");
}

TEST(DosReport, FileThatCannotBeCreatedShowsTheErrorAndStartsNothing)
{
    struct Case
    {
        const char *name;
        bool stockHint;
    };
    for (Case c : {Case{"plain", false}, Case{"stock views", true}}) {
        SCOPED_TRACE(c.name);
        HookRecorder hooks;
        QTemporaryDir tmp;
        // The work directory is a file: nothing can be created inside it.
        QString notDir = tmp.filePath("WORK");
        QFile(notDir).open(QIODevice::WriteOnly);
        QString programDir = tmp.filePath("bin");
        FakeViewer(programDir);

        mirt::TDosReport rep = FixtureReport();
        EXPECT_FALSE(rep.PageView(notDir, programDir, c.stockHint));
        ASSERT_EQ(hooks.messages.size(), 1);
        EXPECT_EQ(hooks.messages[0].first, mirt::MsgKind::Error);
        QString expected = "Неуспешно създаване на файл за печат DOSSPR.TXT Грешка: " +
                           mirt::DosMessage(3);
        if (c.stockHint)
            expected += ". Вероятно не е затворена друга ДОС-справка.";
        EXPECT_EQ(hooks.messages[0].second, expected);
        EXPECT_TRUE(hooks.starts.isEmpty());
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"WORK"});
    }
}

TEST(DosReport, FailedWriteLeavesNoPartialFile)
{
    HookRecorder hooks;
    QTemporaryDir work;
    // A directory in the way of the finished file.
    QDir(work.path()).mkpath("DOSSPR.TXT/x");
    mirt::TDosReport other({3});
    other.Rule();
    EXPECT_FALSE(other.Save(work.path()));
    EXPECT_EQ(hooks.messages.size(), 1);
    QStringList files = QDir(work.path()).entryList(QDir::Files);
    EXPECT_TRUE(files.isEmpty()) << files.join(",").toStdString(); // no temporary left over
}

TEST(DosReport, ViewerStartsInTheTerminalWithAnArgumentList)
{
    QTemporaryDir tmp;
    QString programDir = tmp.filePath("Program Files/bin"); // blanks stay one argument
    QString viewer = FakeViewer(programDir);
    QString work = tmp.filePath("WORK");
    QDir().mkpath(work);
    QString report = QDir(work).filePath("DOSSPR.TXT");

    struct Case
    {
        const char *setting;
        QString program;
        QStringList args;
    };
    const Case cases[] = {
        {"myterm --title \"PAGE VIEW\" -x {} --hold", "myterm",
         {"--title", "PAGE VIEW", "-x", viewer, report, "--hold"}},
        {"konsole -e", "konsole", {"-e", viewer, report}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting);
        EnvGuard env("MIRTUZA_TERMINAL", c.setting);
        HookRecorder hooks;
        EXPECT_TRUE(mirt::LaunchPageView(work, programDir));
        ASSERT_EQ(hooks.starts.size(), 1);
        EXPECT_EQ(hooks.starts[0].program, c.program);
        EXPECT_EQ(hooks.starts[0].args, c.args);
        EXPECT_EQ(hooks.starts[0].workDir, work);
        EXPECT_TRUE(hooks.messages.isEmpty());
    }
}

TEST(DosReport, DefaultTerminalIsTheDesktopsThenXterm)
{
    EnvGuard env("MIRTUZA_TERMINAL", nullptr);
    QStringList t = mirt::TerminalCommand();
    if (t.isEmpty())
        GTEST_SKIP() << "no terminal emulator installed";
    EXPECT_TRUE(t[0].endsWith("/x-terminal-emulator") || t[0].endsWith("/xterm")) << t[0].toStdString();
    EXPECT_EQ(t.mid(1), QStringList{"-e"});
}

TEST(DosReport, ViewerThatCannotStartTellsHowToStartItByHand)
{
    QTemporaryDir tmp;
    QString work = tmp.filePath("my work");
    QDir().mkpath(work);
    QString programDir = tmp.filePath("bin");
    EnvGuard env("MIRTUZA_TERMINAL", "myterm -e");
    const QString head = "Невъзможно е стартирането на програмата PAGEVIEW.EXE  за печат на "
                         "справката в DOS-режим. Моля стартирайте MS-DOS prompt и изпълнете "
                         "следните команди: \n";
    const QString expected = head + "CD '" + work + "' <клавиш Enter>\n" + programDir +
                             "/PAGEVIEW DOSSPR.TXT <клавиш Enter>";
    {
        SCOPED_TRACE("no viewer in the program directory: nothing is started");
        HookRecorder hooks;
        EXPECT_FALSE(mirt::LaunchPageView(work, programDir));
        EXPECT_TRUE(hooks.starts.isEmpty());
        ASSERT_EQ(hooks.messages.size(), 1);
        EXPECT_EQ(hooks.messages[0].first, mirt::MsgKind::Information);
        EXPECT_EQ(hooks.messages[0].second, expected);
    }
    {
        SCOPED_TRACE("the terminal does not start");
        FakeViewer(programDir);
        HookRecorder hooks(false);
        EXPECT_FALSE(mirt::LaunchPageView(work, programDir));
        EXPECT_EQ(hooks.starts.size(), 1);
        ASSERT_EQ(hooks.messages.size(), 1);
        EXPECT_EQ(hooks.messages[0].second, expected);
    }
}

TEST(DosReport, PageViewRunsTheViewerInTheWorkDirectoryWithoutWaiting)
{
    int argc = 1;
    char name[] = "DosReport_test";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    QString programDir = tmp.filePath("bin");
    FakeViewer(programDir);
    QString work = tmp.filePath("WORK");
    QDir().mkpath(work);
    // A "terminal" that runs the command as it is: the real detached start.
    EnvGuard env("MIRTUZA_TERMINAL", "/usr/bin/env");
    HookRecorder hooks;
    mirt::SetStartHook({});
    ASSERT_TRUE(FixtureReport().PageView(work, programDir));
    QString marker = QDir(work).filePath("started.txt");
    for (int i = 0; i < 500 && ReadAll(marker).count('\n') < 2; ++i)
        QThread::msleep(20);
    QList<QByteArray> got = ReadAll(marker).split('\n');
    ASSERT_GE(got.size(), 2);
    EXPECT_EQ(QString::fromLocal8Bit(got[0]), QDir(work).canonicalPath());
    EXPECT_EQ(QString::fromLocal8Bit(got[1]), QDir(work).filePath("DOSSPR.TXT"));
    EXPECT_TRUE(hooks.messages.isEmpty());
}
