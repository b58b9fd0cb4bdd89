#include "DdsEntry.h"

#include "DataPacket.h"

#include <QDir>

#include <algorithm>

namespace mirt::entry {

using mirt::datapacket::DataPacket;
using mirt::datapacket::FieldType;

static DataPacket Layout()
{
    return DataPacket(QStringLiteral("DDSENTRY"),
                      {{"Oper", FieldType::Integer, 0},
                       {"Name", FieldType::String, 60},
                       {"PercDDS", FieldType::Integer, 0},
                       {"DanKredit", FieldType::Integer, 0},
                       {"DnevPos", FieldType::Integer, 0},
                       {"DeklPos", FieldType::Integer, 0},
                       {"KoefKt", FieldType::Integer, 0},
                       {"DefOper", FieldType::Integer, 0},
                       {"Suma", FieldType::Float, 0},
                       {"DDS", FieldType::Float, 0}});
}

QString DdsEntryPath(const QString &workDir) { return QDir(workDir).filePath(kDdsEntryFile); }

bool SaveDdsEntry(const QString &path, const QList<DdsLine> &lines, QString *error)
{
    DataPacket p = Layout();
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
    std::stable_sort(out.begin(), out.end(),
                     [](const DdsLine &a, const DdsLine &b) { return a.oper < b.oper; });
    *lines = out;
    return true;
}

} // namespace mirt::entry
