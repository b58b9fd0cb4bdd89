// The central bank's rate files: delimited text lines of a date, a currency (unless the file
// name carries it) and a rate. The whole file is read and checked before anything is loaded.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace mirt::reg {

struct RateLine
{
    int lineNo = 0; // 1-based line of the file
    QDate date;
    QString dateText; // "dd.mm.yyyy"
    QString code;
    double rate = 0;
    QString rateText; // as the file wrote it, "," turned into "."
};

struct RateFileResult
{
    bool ok = false;
    int badLine = 0;   // 1-based number of the first line that broke the structure
    QString message;   // the error text for the user when !ok
    QList<RateLine> lines;
};

// The largest rate a register of leva per currency unit can mean; anything above is a typo or
// a broken file.
inline constexpr double kMaxRate = 10000000.0;
inline constexpr int kFirstRateYear = 1990;

// Why a rate read from a file may not be stored: a date outside 1990 .. workYear + 1, or a rate
// that is not a finite number above zero and below kMaxRate. A zero rate passes: the database
// skips it, as the file's description tells the user. Empty when the rate may be stored.
QString RateProblem(const QDate &date, double rate, int workYear);

// "5.3.2024" -> "05.03.2024": one-digit day or month get a leading "0", at most ten characters.
QString NormaliseRateDate(const QString &text);
// Variant II: the currency is the file name without its folder, up to the first ".", upper-cased.
QString RateFileCurrency(const QString &filePath);

// Parses every line. Variant I (codeInFile): date, code, rate; variant II: date, rate, with
// the code given. Blank lines are skipped. A line without the separators it needs, or whose
// date or rate cannot be read, fails the whole file, naming its number.
RateFileResult ParseRateLines(const QStringList &lines, const QString &separator, bool codeInFile,
                              const QString &fileCode = QString());

} // namespace mirt::reg
