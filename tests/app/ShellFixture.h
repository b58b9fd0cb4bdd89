// What the shell tests share: a ShellUi that records every message and answers questions
// from a script, and a fresh company directory with the default configuration tables.
#pragma once

#include "LocalDb.h"
#include "MainDat.h"
#include "ShellUi.h"
#include "WorkDb.h"

#include <QDir>
#include <QList>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>

#include <deque>

namespace mirt::test {

class RecordingUi : public shell::ShellUi
{
public:
    struct Msg
    {
        shell::Icon icon;
        QString text;
        QString title;
    };
    QList<Msg> messages;
    QStringList asked;
    std::deque<bool> answers;        // next answers to Ask; empty: No
    std::deque<QString> passwords;   // next passwords; empty: cancel
    QStringList labels;              // every label the message form showed
    int gaugeMax = -1, gaugePos = -1;
    bool gaugeVisible = false;
    bool messOpen = false;

    void Message(shell::Icon icon, const QString &text, const QString &title) override
    {
        messages.append({icon, text, title});
    }
    bool Ask(shell::Icon, const QString &text, const QString &, bool) override
    {
        asked << text;
        if (answers.empty())
            return false;
        bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void MessShow(const QString &caption, const QString &label) override
    {
        messOpen = true;
        labels << caption << label;
    }
    void MessLabel(const QString &label) override { labels << label; }
    void MessGauge(int max, int pos, bool visible) override
    {
        gaugeMax = max;
        gaugePos = pos;
        gaugeVisible = visible;
    }
    void MessClose() override { messOpen = false; }
    bool AskPassword(const QString &, QString *password) override
    {
        if (passwords.empty())
            return false;
        *password = passwords.front();
        passwords.pop_front();
        return true;
    }
    QStringList Texts() const
    {
        QStringList t;
        for (const Msg &m : messages)
            t << m.text;
        return t;
    }
};

// Installs a RecordingUi for the scope.
struct UiScope
{
    UiScope() { shell::SetUi(&ui); }
    ~UiScope() { shell::SetUi(nullptr); }
    RecordingUi ui;
};

// A company directory with the default configuration; BaseDir points at it and the tools are
// the build's.
struct Company
{
    Company()
    {
        dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/mirt-co-XXXXXX");
        BaseDir = dir->path();
        ToolDir = QStringLiteral(MIRT_BIN_DIR);
        seed::ConfigInstall install;
        ok = seed::InstallConfig(BaseDir, &install, &error);
        adminPassword = install.adminPassword;
    }
    QString path() const { return dir->path(); }
    // Runs one statement on the configuration tables.
    bool Exec(const QString &sql, const QVariantList &values = {})
    {
        const QString name = "cfg-" + QUuid::createUuid().toString(QUuid::Id128);
        bool r;
        {
            QSqlDatabase db = local::Open(QDir(path()).filePath(local::kConfigFile), name, true);
            QSqlQuery q(db);
            q.prepare(sql);
            for (const QVariant &v : values)
                q.addBindValue(v);
            r = q.exec();
        }
        local::Close(name);
        return r;
    }
    QVariant Value(const QString &sql)
    {
        const QString name = "cfg-" + QUuid::createUuid().toString(QUuid::Id128);
        QVariant v;
        {
            QSqlDatabase db = local::Open(QDir(path()).filePath(local::kConfigFile), name, true);
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                v = q.value(0);
        }
        local::Close(name);
        return v;
    }
    std::unique_ptr<QTemporaryDir> dir;
    bool ok = false;
    QString error, adminPassword;
};

} // namespace mirt::test
