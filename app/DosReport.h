// The DOS report file DOSSPR.TXT that PAGEVIEW shows and prints, and the start of PAGEVIEW.
//
// A report form describes its columns once and writes its lines in order:
//
//     mirt::TDosReport rep({12, 30, 14});               // W = 1 + sum(w + 1) = 59
//     rep.HeadTitle("ОБОРОТНА ВЕДОМОСТ");
//     rep.HeadTitle(periodText);
//     rep.HeadCompany(SysName);
//     rep.Captions({{"СМЕТКА", "НАИМЕНОВАНИЕ", "СУМА"}});  // rule, caption rows, rule
//     rep.EmptyLine();
//     rep.EndLine();
//     rep.Row({rep.Text(0, "401"), rep.Text(1, name), rep.Number(2, sum, SysTotalDec)});
//     rep.Rule();
//     rep.Row({rep.Blank(0), rep.Blank(1), rep.Number(2, total, SysTotalDec)});
//     rep.Rule();
//     rep.PageView(WorkDir);                             // write DOSSPR.TXT, start PAGEVIEW
//
// Every line goes through MirtLib's ConvToDOS (the MIK code page; signs that it cannot show
// become ASCII stand-ins) and ends in CR LF. Lines are cut at 255 characters, the viewer's
// limit; a report wider than that has its widest columns narrowed so that every line keeps
// one width (the form is told with a warning).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace mirt {

enum class CaptionAlign { Centre, Left };

class TDosReport
{
public:
    static constexpr int MaxLine = 255;

    // inner: between two cells; edge: before the first and after the last cell.
    explicit TDosReport(QList<int> widths, QChar inner = QChar('|'), QChar edge = QChar('|'));

    int Width() const { return mW; }
    const QList<int> &Widths() const { return mWidths; }
    // The widths had to be narrowed to keep the lines within MaxLine.
    bool Narrowed() const { return mNarrowed; }

    // Page header lines: "<Head>" + PrnTitle(W, text), "<Head>" + Pad(name, 60), or any text.
    void HeadTitle(const QString &text);
    void HeadCompany(const QString &name);
    void Head(const QString &text);
    // Column titles: "<Title>" + W dashes; a caption row; rule, rows and rule together.
    void TitleRule();
    void TitleRow(const QStringList &captions, CaptionAlign align = CaptionAlign::Centre);
    void Captions(const QList<QStringList> &rows, CaptionAlign align = CaptionAlign::Centre);
    // Filler row of blank cells and the closing rule.
    void EmptyLine();
    void EndLine();

    // Cells fitted to column c: text Pad-ded, a number right-aligned by RealToStr, blanks.
    QString Text(int c, const QString &text) const;
    QString Number(int c, double value, int decimals) const;
    QString Blank(int c) const;
    // A body line of cells (each fitted to its column), an untagged dash rule, any line.
    void Row(const QStringList &cells);
    void Rule();
    void Line(const QString &text);
    // A line with one of the tags "<Head>", "<Title>", "<EmptyLine>", "<EndLine>".
    void Tagged(const QString &tag, const QString &text);

    // The file's bytes as they are written.
    QByteArray Bytes() const { return mBytes; }
    int LineCount() const { return mLines; }

    // Writes <workDir>/DOSSPR.TXT (whole or not at all). On failure shows
    // "Неуспешно създаване на файл за печат DOSSPR.TXT Грешка: " + DosMessage (with the
    // stock views' hint when stockHint) and returns false.
    bool Save(const QString &workDir, bool stockHint = false) const;
    // Save, then start PAGEVIEW on the file; false when either failed (the user was told).
    bool PageView(const QString &workDir, const QString &programDir = QString(),
                  bool stockHint = false) const;

private:
    QString Cells(const QStringList &cells) const;
    void Put(const QString &line);

    QList<int> mWidths;
    QChar mInner, mEdge;
    int mW = 1;
    bool mNarrowed = false;
    QByteArray mBytes;
    int mLines = 0;
};

// Narrows the widest columns until 1 + sum(w + 1) <= maxWidth; true when it had to.
bool FitDosWidths(QList<int> &widths, int maxWidth = TDosReport::MaxLine);

// The terminal that PAGEVIEW runs in: MIRTUZA_TERMINAL split as an argument list (blanks
// part words, double quotes group them), where the word "{}" stands for the command (appended when absent); else "x-terminal-emulator -e",
// else "xterm -e". Empty when none is found.
QStringList TerminalCommand();

// Starts <programDir>/PAGEVIEW <workDir>/DOSSPR.TXT in the terminal, current directory
// workDir, without waiting (programDir defaults to the program's own directory). When it
// cannot start, tells the user how to start it by hand and returns false.
bool LaunchPageView(const QString &workDir, const QString &programDir = QString());

} // namespace mirt
