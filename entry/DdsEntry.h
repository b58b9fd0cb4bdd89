// DDSENTRY.CDS: the VAT deal lines the VAT journal dialog hands over to the save of a
// several-deal document (deal 99). The whole deal table, zero lines included, in the
// program's data-packet format, written atomically.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace mirt::entry {

inline constexpr const char *kDdsEntryFile = "DDSENTRY.CDS";

struct DdsLine
{
    int oper = 0;  // DDSOPER.OPER
    QString name;  // 60
    int percDDS = 0, danKredit = 0, dnevPos = 0, deklPos = 0, koefKt = 0, defOper = 0;
    double suma = 0;
    double dds = 0;
};

// <workDir>/DDSENTRY.CDS
QString DdsEntryPath(const QString &workDir);
// Writes the lines (temporary file, then rename).
bool SaveDdsEntry(const QString &path, const QList<DdsLine> &lines, QString *error);
// Reads the lines, ordered by Oper. False (lines untouched) for a missing or foreign file, or
// one whose lines CheckDdsLines refuses; the error names the file and the rows.
bool LoadDdsEntry(const QString &path, QList<DdsLine> *lines, QString *error);

// The checks a line passed when the dialog took it: no code twice, amounts that are amounts,
// no VAT on a deal without a rate, base and VAT of one sign. One text per refused line.
QStringList CheckDdsLines(const QList<DdsLine> &lines);

} // namespace mirt::entry
