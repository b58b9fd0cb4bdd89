// Posting and closing schemes without their screen: operations (OPER) and their lines
// (OPERSMET), the analytic column titles of a line's account, the removal of empty lines,
// the scheme's first line and the copy of a whole scheme.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace mirt {
namespace db {
class Database;
}

struct OperRow
{
    QString vid, name;
};

struct OperLine
{
    QString operKey;
    int statia = 0;
    QString tipSmet; // "Dt" or "Kt"
    QString smetka;
    QString anal[6];
};

// What the six analytic columns show for a line's account.
struct OperAnalTitles
{
    bool unknown = false;  // the account is not in the chart ("Непозната сметка")
    bool failed = false;   // the chart could not be read (the reason in lastError)
    int levels = 0;        // analytic levels with a title
    int nomCodes[6] = {};  // nomenclature of each level, 0 beyond them
    QString names[6];      // the column titles
};

// The account whose structure a line uses: empty for no account or one beginning with "@"
// (no analytics), the account without a trailing "*" for a pattern.
QString OperStructureAccount(const QString &smetka);
// The line as stored when an account is entered: "@..." clears the analytic codes.
void OperApplyAccount(OperLine *line, const QString &smetka);
// The article and side of a new line of a scheme (the article column is not typed): the
// missing side of the last article, else the next article's debit; 1 "Dt" for no lines.
OperLine NextOperLine(const QString &vid, const QList<OperLine> &lines);
// The operation code as stored: blanks removed.
QString OperNormalizeVid(const QString &vid);

QString OperSaveErrorText(const QString &error);
QString OperLineSaveErrorText(const QString &error);
QString OperDeleteQuestion1(const QString &vid, const QString &name);
QString OperDeleteQuestion2(const QString &name);

class OperDat
{
public:
    explicit OperDat(db::Database &db) : mDb(db) {}

    bool LoadOpers(QList<OperRow> *rows);
    bool LoadLines(const QString &vid, QList<OperLine> *lines);
    QStringList Accounts(); // every SDEF_SMETKA, by code
    OperAnalTitles AnalTitles(const QString &smetka);

    // Writes one operation (insert, or update of the row `oldVid`), committed.
    bool SaveOper(const QString &oldVid, const OperRow &row);
    bool DeleteOper(const QString &vid); // with its lines
    // Writes one line (insert, or the line with the old key), committed.
    bool SaveLine(const OperLine *oldLine, const OperLine &line);
    bool DeleteLine(const OperLine &line);
    bool DeleteLines(const QString &vid);
    // FILL_OPERSMET for a scheme that is still empty, committed.
    bool FillOperSmet(const QString &vid);
    // "DELETE FROM OPERSMET WHERE SMETKA =''", committed.
    bool RemoveEmptyLines();
    // Replaces the lines of `target` by copies of the lines of `source`; nothing changes when
    // the source has none. One write sequence.
    bool PasteScheme(const QString &source, const QString &target);

    QString lastError() const { return mError; }

private:
    db::Database &mDb;
    QString mError;
};

} // namespace mirt
