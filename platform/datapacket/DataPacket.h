// The program's one file format for dataset files: edit buffers kept in the work directory
// (BANKSMET.CDS, DDSOPER.CDS, DDSENTRY.CDS ...), the register files (DDSEU.CDS) and the
// export/import files of the registers (DDSOper*.cds, DDSSTAV*.cds, rate exports ...).
//
// A packet is a named list of typed fields and rows of values. On disk it is a UTF-8 JSON
// document that describes itself:
//
//   {
//     "format": "MIRTUZA5 data packet",
//     "version": 1,
//     "kind": "DDSOPER",                                   // what the file holds
//     "fields": [ { "name": "Oper", "type": "integer" },
//                 { "name": "Name", "type": "string", "size": 60 }, ... ],
//     "rows": [ [101, "Доставки ..."], ... ]                // one array per row, field order
//   }
//
// Types and their JSON values: "integer" (whole number, within the field's range), "float" (number), "string" (text,
// at most `size` characters when size > 0), "boolean" (true/false), "date" ("yyyy-MM-dd").
// Any value may be null. Numbers never depend on the locale.
//
//   mirt::datapacket::DataPacket p("DDSEU", {{"Strana", FieldType::String, 40}, ...});
//   p.rows.append({"Германия", "DE", 19.0});
//   if (!mirt::datapacket::Save(path, p, &error)) ...      // temp file + rename: all or nothing
//   DataPacket in;
//   if (!mirt::datapacket::Load(path, &in, &error, &expected)) ...  // checks shape and types
//
// Save writes a temporary file beside the target and renames it into place only when every
// byte is written, so a failure (or a crash) leaves the previous file whole. Load refuses a
// file that is not a packet, whose fields differ from the expected ones, or whose rows do not
// fit the fields; the caller still runs each row through its own business checks.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <limits>

namespace mirt::datapacket {

enum class FieldType { Integer, Float, String, Boolean, Date };

struct Field
{
    QString name;
    FieldType type = FieldType::String;
    int size = 0; // strings: the largest length allowed, 0 = any
    // Integers: the values the program takes. Load refuses a value outside (naming its row),
    // so that no reader narrows a number that does not fit; the range is the program's, it is
    // not written to the file. A field read from a file without `expected` takes any value.
    qint64 min = std::numeric_limits<qint32>::min();
    qint64 max = std::numeric_limits<qint32>::max();
};

struct DataPacket
{
    DataPacket() = default;
    DataPacket(const QString &kind, const QList<Field> &fields) : kind(kind), fields(fields) {}

    QString kind;
    QList<Field> fields;
    QList<QVariantList> rows; // values in field order: qint64, double, QString, bool, QDate

    // Index of a field by name (case-insensitive), -1 when absent.
    int fieldIndex(const QString &name) const;
};

// Writes the packet atomically. Rows must match the fields (same checks as Load).
bool Save(const QString &path, const DataPacket &packet, QString *error = nullptr);

// Reads a packet. With `expected`, the file's kind and fields (names case-insensitively,
// types, sizes) must equal the expected ones. On failure `*packet` is left untouched.
bool Load(const QString &path, DataPacket *packet, QString *error = nullptr,
          const DataPacket *expected = nullptr);

// The same on bytes (for tests and for packets that travel in memory).
QByteArray ToBytes(const DataPacket &packet, QString *error = nullptr);
bool FromBytes(const QByteArray &bytes, DataPacket *packet, QString *error = nullptr,
               const DataPacket *expected = nullptr);

} // namespace mirt::datapacket
