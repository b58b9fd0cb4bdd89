// Shared pieces of the VAT tests: a prompter that records what the user would have seen and
// answers with prepared replies, and a work database in a temporary directory.
#pragma once

#include "LocalDb.h"
#include "Prompt.h"

#include <QByteArray>
#include <QFile>
#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <string>

namespace vattest {

inline std::string S(const QString &s) { return s.toStdString(); }

class Recorder : public mirt::Prompter
{
public:
    Recorder() { mOld = mirt::SetPrompter(this); }
    ~Recorder() override { mirt::SetPrompter(mOld); }
    void message(mirt::PromptIcon icon, const QString &, const QString &text) override
    {
        icons << int(icon);
        messages << text;
    }
    bool ask(mirt::PromptIcon, const QString &, const QString &text, bool) override
    {
        questions << text;
        if (answers.empty())
            return false;
        bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void beep() override { ++beeps; }
    void progressStart(const QString &caption, const QString &, int maximum) override
    {
        progressCaptions << caption;
        progressMax = maximum;
        ++progressOpen;
    }
    void progressStep() override { ++progressSteps; }
    void progressEnd() override { --progressOpen; }

    QStringList messages, questions, progressCaptions;
    QList<int> icons;
    std::deque<bool> answers;
    int beeps = 0, progressMax = 0, progressSteps = 0, progressOpen = 0;

private:
    mirt::Prompter *mOld;
};

inline QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A work database file in its own temporary directory, open as connection `name`.
struct WorkDb
{
    explicit WorkDb(const QString &name) : name(name)
    {
        db = mirt::local::Open(dir.filePath("MirtMain.db"), name, true, &error);
    }
    ~WorkDb()
    {
        db = QSqlDatabase();
        mirt::local::Close(name);
    }
    QTemporaryDir dir;
    QString name, error;
    QSqlDatabase db;
};

} // namespace vattest
