// Several workplaces saving into one company at once: starts `processes` copies of
// mirt_save_loop on the database, lets them go together and gathers what they report.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <memory>
#include <vector>

namespace mirt::test {

struct WorkplacesResult
{
    int saved = 0;
    int refused = 0;
    QStringList refusals; // the refused documents with the messages of their save
    double seconds = 0;   // from the common start to the last document
    QList<int> saveMs;    // how long each stored document's save took
    QString error;        // a workplace that could not run
};

// `workTemp`: where the workplaces keep their work databases (default: the temporary
// directory).
inline WorkplacesResult RunWorkplaces(const QString &saveLoop, const QString &target,
                                      const QString &password, int processes, int count,
                                      int pause = 0, const QString &workTemp = QString())
{
    WorkplacesResult r;
    std::vector<std::unique_ptr<QProcess>> ps;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!workTemp.isEmpty())
        env.insert(QStringLiteral("TMPDIR"), workTemp);
    for (int w = 1; w <= processes; ++w) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->start(saveLoop, {target, password, QString::number(w), QString::number(count),
                            QString::number(pause)});
        ps.push_back(std::move(p));
    }
    for (auto &p : ps) {
        while (!p->canReadLine())
            if (!p->waitForReadyRead(60000)) {
                r.error = QStringLiteral("a workplace did not start: ") +
                          QString::fromLocal8Bit(p->readAllStandardError());
                for (auto &k : ps)
                    k->kill();
                return r;
            }
        p->readLine();
    }
    QElapsedTimer t;
    t.start();
    // Written through at once, so that every workplace starts now and not when its turn to
    // be waited for comes.
    for (auto &p : ps) {
        p->write("go\n");
        p->waitForBytesWritten(10000);
    }
    for (auto &p : ps) {
        p->closeWriteChannel();
        if (!p->waitForFinished(600000) || p->exitCode() != 0)
            r.error = QStringLiteral("a workplace failed: ") +
                      QString::fromLocal8Bit(p->readAllStandardError());
    }
    r.seconds = t.nsecsElapsed() / 1e9;
    for (auto &p : ps)
        for (const QString &line : QString::fromUtf8(p->readAllStandardOutput()).split('\n')) {
            if (line.startsWith(QLatin1String("saved "))) {
                ++r.saved;
                const QStringList w = line.split(' ');
                if (w.size() >= 5)
                    r.saveMs << w.at(3).toInt();
            }
            else if (line.startsWith(QLatin1String("refused "))) {
                ++r.refused;
                r.refusals << line;
            }
        }
    return r;
}

} // namespace mirt::test
