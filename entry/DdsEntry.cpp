/*
 * Writes the VAT deal lines to a data-packet file and reads them back. Layout describes the
 * columns for both directions: SaveDdsEntry builds its rows in that order, and LoadDdsEntry hands
 * the same layout to the reader and takes the values by position. Lines that were read must pass
 * CheckDdsLines before the caller's list is replaced; saving does not run that check.
 */
#include "DdsEntry.h"

#include "DataPacket.h"

#include <QDir>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace mirt::entry {

using mirt::datapacket::DataPacket;
using mirt::datapacket::FieldType;

namespace {

// The deal table's 16-bit fields, the code within its field range.
DataPacket Layout()
{
    // The range of a signed 16-bit integer. Rows are built and read by index, so a new field needs
    // the same position here, in SaveDdsEntry and in LoadDdsEntry.
    constexpr qint64 lo = -32768, hi = 32767;
    return DataPacket(QStringLiteral("DDSENTRY"),
                      {{"Oper", FieldType::Integer, 0, 101, 909},
                       {"Name", FieldType::String, 60},
                       {"PercDDS", FieldType::Integer, 0, lo, hi},
                       {"DanKredit", FieldType::Integer, 0, lo, hi},
                       {"DnevPos", FieldType::Integer, 0, lo, hi},
                       {"DeklPos", FieldType::Integer, 0, lo, hi},
                       {"KoefKt", FieldType::Integer, 0, lo, hi},
                       {"DefOper", FieldType::Integer, 0, lo, hi},
                       {"Suma", FieldType::Float, 0},
                       {"DDS", FieldType::Float, 0}});
}

// What the journal's amount columns hold (NUMERIC(18,4)).
constexpr double kMaxAmount = 1e14;

} // namespace

QStringList CheckDdsLines(const QList<DdsLine> &lines)
{
    QStringList out;
    QSet<int> seen;
    for (int i = 0; i < lines.size(); ++i) {
        const DdsLine &l = lines[i];
        QString why;
        // The chain gives a line one reason at most, the first that applies. A zero passes the
        // sign test: base 100 with VAT 0 is accepted, base 100 with VAT -20 is refused.
        if (seen.contains(l.oper))
            why = QStringLiteral("операцията се повтаря.");
        else if (!std::isfinite(l.suma) || !std::isfinite(l.dds) ||
                 std::fabs(l.suma) >= kMaxAmount || std::fabs(l.dds) >= kMaxAmount)
            why = QStringLiteral("сумата или ДДС не е валидна сума.");
        else if (l.percDDS < 1 && l.dds != 0)
            why = QStringLiteral("ДДС при операция без ставка.");
        else if ((l.suma > 0 && l.dds < 0) || (l.suma < 0 && l.dds > 0))
            why = QStringLiteral("сумата и ДДС са с различни знаци.");
        // Refused lines are recorded too, so a later line with the same code still counts as a
        // repeat.
        seen.insert(l.oper);
        if (!why.isEmpty())
            out << QStringLiteral("ред %1 (операция %2): ").arg(i + 1).arg(l.oper) + why;
    }
    return out;
}

QString DdsEntryPath(const QString &workDir) { return QDir(workDir).filePath(kDdsEntryFile); }

bool SaveDdsEntry(const QString &path, const QList<DdsLine> &lines, QString *error)
{
    DataPacket p = Layout();
    // Names are cut to the 60 characters that the field holds.
    for (const DdsLine &l : lines)
        p.rows.append({qint64(l.oper), l.name.left(60), qint64(l.percDDS), qint64(l.danKredit),
                       qint64(l.dnevPos), qint64(l.deklPos), qint64(l.koefKt),
                       qint64(l.defOper), l.suma, l.dds});
    return mirt::datapacket::Save(path, p, error);
}

bool LoadDdsEntry(const QString &path, QList<DdsLine> *lines, QString *error)
{
    const DataPacket expected = Layout();
    DataPacket p;
    if (!mirt::datapacket::Load(path, &p, error, &expected))
        return false;
    // Collected in a local list, so that a refusal below leaves the caller's lines as they were.
    QList<DdsLine> out;
    for (const QVariantList &r : p.rows) {
        DdsLine l;
        l.oper = r.value(0).toInt();
        l.name = r.value(1).toString();
        l.percDDS = r.value(2).toInt();
        l.danKredit = r.value(3).toInt();
        l.dnevPos = r.value(4).toInt();
        l.deklPos = r.value(5).toInt();
        l.koefKt = r.value(6).toInt();
        l.defOper = r.value(7).toInt();
        l.suma = r.value(8).toDouble();
        l.dds = r.value(9).toDouble();
        out << l;
    }
    const QStringList bad = CheckDdsLines(out);
    if (!bad.isEmpty()) {
        if (error)
            *error = path + ": " + bad.join("; ");
        return false;
    }
    // Repeated codes were refused above, so the result does not depend on the order in the file.
    std::stable_sort(out.begin(), out.end(),
                     [](const DdsLine &a, const DdsLine &b) { return a.oper < b.oper; });
    *lines = out;
    return true;
}

} // namespace mirt::entry
