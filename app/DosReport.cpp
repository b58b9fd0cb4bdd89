#include "DosReport.h"

#include "DosErr.h"
#include "MirtLibQt.h"
#include "OutputHooks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace mirt {
namespace {

const QString ReportName = QStringLiteral("DOSSPR.TXT");

int Cap(int n) { return std::clamp(n, 0, 255); }

// Writes bytes to path through a temporary file beside it, so that a failed write never
// leaves half a report behind; 0 or the DOS code of the failure.
int WriteWhole(const QString &path, const QByteArray &bytes)
{
    static std::atomic<unsigned> counter{0};
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = target + ".tmp" + QByteArray::number(getpid()) + "-" +
                            QByteArray::number(counter++);
    int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return mirtcore::DosCodeOfErrno(errno);
    int err = 0;
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        p += n;
        left -= n;
    }
    if (::close(fd) != 0 && !err)
        err = errno;
    if (!err && ::rename(temp.constData(), target.constData()) != 0)
        err = errno;
    if (err) {
        ::unlink(temp.constData());
        return mirtcore::DosCodeOfErrno(err);
    }
    return 0;
}

QString ShellWord(const QString &s)
{
    if (!s.isEmpty() && !s.contains(QRegularExpression("[^A-Za-z0-9_./-]")))
        return s;
    QString q = s;
    q.replace("'", "'\\''");
    return "'" + q + "'";
}

} // namespace

bool FitDosWidths(QList<int> &widths, int maxWidth)
{
    bool narrowed = false;
    for (int &w : widths) {
        if (w < 1) {
            w = 1;
        }
    }
    auto total = [&] {
        int t = 1;
        for (int w : widths)
            t += w + 1;
        return t;
    };
    for (int t = total(); t > maxWidth; --t) {
        auto widest = std::max_element(widths.begin(), widths.end());
        if (widest == widths.end() || *widest <= 1)
            break;
        --*widest;
        narrowed = true;
    }
    return narrowed;
}

TDosReport::TDosReport(QList<int> widths, QChar inner, QChar edge)
    : mWidths(std::move(widths)), mInner(inner), mEdge(edge)
{
    mNarrowed = FitDosWidths(mWidths);
    mW = 1;
    for (int w : mWidths)
        mW += w + 1;
}

void TDosReport::Put(const QString &line)
{
    mBytes += ConvToDOS(line.left(MaxLine));
    mBytes += "\r\n";
    ++mLines;
}

void TDosReport::HeadTitle(const QString &text) { Put("<Head>" + PrnTitle(Cap(mW), text, ' ')); }
void TDosReport::HeadCompany(const QString &name) { Put("<Head>" + mirt::Pad(name, 60)); }
void TDosReport::Head(const QString &text) { Put("<Head>" + text); }
void TDosReport::TitleRule() { Put("<Title>" + ConstStr('-', Cap(mW))); }

void TDosReport::TitleRow(const QStringList &captions, CaptionAlign align)
{
    QStringList cells;
    for (int c = 0; c < mWidths.size(); ++c) {
        QString cap = c < captions.size() ? captions[c] : QString();
        cells << (align == CaptionAlign::Centre ? PrnTitle(Cap(mWidths[c]), cap, ' ')
                                                : mirt::Pad(cap, Cap(mWidths[c])));
    }
    Put("<Title>" + Cells(cells));
}

void TDosReport::Captions(const QList<QStringList> &rows, CaptionAlign align)
{
    TitleRule();
    for (const QStringList &r : rows)
        TitleRow(r, align);
    TitleRule();
}

void TDosReport::EmptyLine()
{
    QStringList cells;
    for (int c = 0; c < mWidths.size(); ++c)
        cells << Blank(c);
    Put("<EmptyLine>" + Cells(cells));
}

void TDosReport::EndLine() { Put("<EndLine>" + ConstStr('-', Cap(mW))); }

QString TDosReport::Text(int c, const QString &text) const
{
    return mirt::Pad(text, Cap(mWidths.value(c)));
}

QString TDosReport::Number(int c, double value, int decimals) const
{
    const int w = Cap(mWidths.value(c));
    QString s = LeftPad(Trim(RealToStr(w, Cap(decimals), true, value)), w);
    // Cutting a number would print a different number.
    return s.size() > w ? QString(w, '#') : s;
}

QString TDosReport::Blank(int c) const { return ConstStr(' ', Cap(mWidths.value(c))); }

QString TDosReport::Cells(const QStringList &cells) const
{
    QString line(mEdge);
    for (int c = 0; c < mWidths.size(); ++c) {
        const int w = mWidths[c];
        QString cell = c < cells.size() ? cells[c] : QString();
        cell = cell.left(w);
        if (cell.size() < w)
            cell += QString(w - cell.size(), ' ');
        line += cell;
        line += c + 1 < mWidths.size() ? mInner : mEdge;
    }
    if (mWidths.isEmpty())
        line += mEdge;
    return line;
}

void TDosReport::Row(const QStringList &cells) { Put(Cells(cells)); }
void TDosReport::Rule() { Put(ConstStr('-', Cap(mW))); }
void TDosReport::Line(const QString &text) { Put(text); }
void TDosReport::Tagged(const QString &tag, const QString &text) { Put(tag + text); }

bool TDosReport::Save(const QString &workDir, bool stockHint) const
{
    int code = WriteWhole(QDir(workDir).filePath(ReportName), mBytes);
    if (code == 0)
        return true;
    QString text = "Неуспешно създаване на файл за печат DOSSPR.TXT Грешка: " + DosMessage(code);
    if (stockHint)
        text += ". Вероятно не е затворена друга ДОС-справка.";
    ShowMessage(MsgKind::Error, text);
    return false;
}

bool TDosReport::PageView(const QString &workDir, const QString &programDir, bool stockHint) const
{
    if (!Save(workDir, stockHint))
        return false;
    if (mNarrowed)
        ShowMessage(MsgKind::Warning,
                    "ВНИМАНИЕ! Справката е по-широка от 255 знака: колоните са стеснени "
                    "за печат в DOS-режим.");
    return LaunchPageView(workDir, programDir);
}

QStringList TerminalCommand()
{
    const QString setting = qEnvironmentVariable("MIRTUZA_TERMINAL").trimmed();
    if (!setting.isEmpty())
        return QProcess::splitCommand(setting);
    for (const char *name : {"x-terminal-emulator", "xterm"}) {
        QString exe = QStandardPaths::findExecutable(name);
        if (!exe.isEmpty())
            return {exe, "-e"};
    }
    return {};
}

bool LaunchPageView(const QString &workDir, const QString &programDir)
{
    const QString binDir = programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir;
    const QString viewer = QDir(QFileInfo(binDir).absoluteFilePath()).filePath("PAGEVIEW");
    const QString dir = QFileInfo(workDir).absoluteFilePath();
    const QString report = QDir(dir).filePath(ReportName);

    bool started = false;
    QFileInfo exe(viewer);
    QStringList term = TerminalCommand();
    if (exe.isFile() && exe.isExecutable() && !term.isEmpty()) {
        QStringList args;
        bool placed = false;
        for (const QString &a : term.mid(1)) {
            if (a == "{}") {
                args << viewer << report;
                placed = true;
            } else {
                args << a;
            }
        }
        if (!placed)
            args << viewer << report;
        started = StartDetached(term.first(), args, dir);
    }
    if (started)
        return true;
    ShowMessage(MsgKind::Information,
                "Невъзможно е стартирането на програмата PAGEVIEW.EXE  за печат на справката в "
                "DOS-режим. Моля стартирайте MS-DOS prompt и изпълнете следните команди: \n"
                "CD " + ShellWord(dir) + " <клавиш Enter>\n" + ShellWord(viewer) +
                    " DOSSPR.TXT <клавиш Enter>");
    return false;
}

} // namespace mirt
