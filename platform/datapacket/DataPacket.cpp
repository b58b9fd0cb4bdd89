/*
 * Turns a DataPacket into JSON bytes and back, and moves those bytes to and from files. Writing
 * goes from Save through ToBytes to ToJson for each value; reading goes from Load through
 * FromBytes to FromJson. Both directions hold values to the same Field limits and stop at the
 * first bad one, naming its row and field. The functions share no state: the reason for a refusal
 * travels up through `why`, and SetError hands the finished sentence to the caller.
 */
#include "DataPacket.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cmath>

namespace mirt::datapacket {

namespace {

// Compared exactly on reading, as is kVersion, so changing either one makes the files already
// written unreadable.
const char *kFormat = "MIRTUZA5 data packet";
constexpr int kVersion = 1;
// JSON numbers are doubles: whole numbers beyond 2^53 would not survive the trip.
constexpr double kMaxExactInt = 9007199254740992.0;

// These names are stored in the files and TypeFromName looks them up again, so renaming one breaks
// existing packets.
const char *TypeName(FieldType t)
{
    switch (t) {
    case FieldType::Integer:
        return "integer";
    case FieldType::Float:
        return "float";
    case FieldType::String:
        return "string";
    case FieldType::Boolean:
        return "boolean";
    case FieldType::Date:
        return "date";
    }
    return "string";
}

// Tries each type's written name, so the two directions cannot drift apart. A new FieldType has to
// be added to this list as well as to TypeName's switch. On an unknown name `*t` keeps its old
// value.
bool TypeFromName(const QString &s, FieldType *t)
{
    for (FieldType c : {FieldType::Integer, FieldType::Float, FieldType::String,
                        FieldType::Boolean, FieldType::Date}) {
        if (s == QLatin1String(TypeName(c))) {
            *t = c;
            return true;
        }
    }
    return false;
}

void SetError(QString *error, const QString &text)
{
    // `error` is optional throughout, while the `why` pointers of the helpers are written without
    // a test and must not be null.
    if (error)
        *error = text;
}

// `row` counts from 0 and the message from 1, so index 0 reads "ред 1".
QString RowText(int row, const Field &f)
{
    return QStringLiteral("ред %1, поле %2").arg(row + 1).arg(f.name);
}

bool InRange(qlonglong n, const Field &f, QString *why)
{
    // Both bounds belong to the range: with 0 to 100, the values 0 and 100 pass and 101 is
    // refused.
    if (n >= f.min && n <= f.max)
        return true;
    *why = QStringLiteral("%1 е извън допустимите граници от %2 до %3").arg(n).arg(f.min).arg(f.max);
    return false;
}

// A value of the program's side checked against its field, as JSON.
bool ToJson(const QVariant &v, const Field &f, QJsonValue *out, QString *why)
{
    // Null is accepted for every type before any other check, so a field's range or size never
    // makes it mandatory.
    if (!v.isValid() || v.isNull()) {
        *out = QJsonValue::Null;
        return true;
    }
    switch (f.type) {
    case FieldType::Integer: {
        bool ok = false;
        qlonglong n = v.toLongLong(&ok);
        if (!ok || double(n) > kMaxExactInt || double(n) < -kMaxExactInt) {
            *why = QStringLiteral("не е цяло число");
            return false;
        }
        // The range is checked on the integer itself, after the limit that JSON numbers set for
        // every field.
        if (!InRange(n, f, why))
            return false;
        *out = QJsonValue(n);
        return true;
    }
    case FieldType::Float: {
        bool ok = false;
        double d = v.toDouble(&ok);
        // JSON has no notation for NaN or infinity, so they are refused here instead of being lost
        // in the file.
        if (!ok || !std::isfinite(d)) {
            *why = QStringLiteral("не е число");
            return false;
        }
        *out = QJsonValue(d);
        return true;
    }
    case FieldType::String: {
        QString s = v.toString();
        // The length is counted in QString's UTF-16 units, so a character outside the basic plane
        // takes two.
        if (f.size > 0 && s.size() > f.size) {
            *why = QStringLiteral("е по-дълго от %1 знака").arg(f.size);
            return false;
        }
        *out = QJsonValue(s);
        return true;
    }
    case FieldType::Boolean:
        *out = QJsonValue(v.toBool());
        return true;
    case FieldType::Date: {
        QDate d = v.toDate();
        // QVariant gives an invalid date for a value it cannot convert, which is how a wrong type
        // shows up here.
        if (!d.isValid()) {
            *why = QStringLiteral("не е дата");
            return false;
        }
        *out = QJsonValue(d.toString(Qt::ISODate));
        return true;
    }
    }
    return false;
}

// Stricter than ToJson: the JSON type has to match and nothing is converted. The text "5" is
// refused for an integer field, although ToJson would take a QVariant holding that text.
bool FromJson(const QJsonValue &j, const Field &f, QVariant *out, QString *why)
{
    if (j.isNull()) {
        *out = QVariant();
        return true;
    }
    switch (f.type) {
    case FieldType::Integer: {
        if (!j.isDouble()) {
            *why = QStringLiteral("не е цяло число");
            return false;
        }
        double d = j.toDouble();
        // JSON does not tell integers from fractions, so 3.0 passes as 3 and 3.5 is refused. The
        // magnitude must be tested before the casts below, because converting a double that does
        // not fit qlonglong is undefined.
        if (d != std::floor(d) || std::fabs(d) > kMaxExactInt) {
            *why = QStringLiteral("не е цяло число");
            return false;
        }
        if (!InRange(qlonglong(d), f, why))
            return false;
        *out = QVariant(qlonglong(d));
        return true;
    }
    case FieldType::Float:
        if (!j.isDouble()) {
            *why = QStringLiteral("не е число");
            return false;
        }
        *out = QVariant(j.toDouble());
        return true;
    case FieldType::String: {
        if (!j.isString()) {
            *why = QStringLiteral("не е текст");
            return false;
        }
        QString s = j.toString();
        if (f.size > 0 && s.size() > f.size) {
            *why = QStringLiteral("е по-дълго от %1 знака").arg(f.size);
            return false;
        }
        *out = QVariant(s);
        return true;
    }
    case FieldType::Boolean:
        if (!j.isBool()) {
            *why = QStringLiteral("не е логическа стойност");
            return false;
        }
        *out = QVariant(j.toBool());
        return true;
    case FieldType::Date: {
        // A value that is not text becomes an invalid date, so both kinds of mistake end in the
        // same refusal.
        QDate d = j.isString() ? QDate::fromString(j.toString(), Qt::ISODate) : QDate();
        if (!d.isValid()) {
            *why = QStringLiteral("не е дата");
            return false;
        }
        *out = QVariant(d);
        return true;
    }
    }
    return false;
}

// Compares position by position, so the same fields in another order do not match; rows carry no
// names and depend on that order. The ranges are left out because a file does not hold them.
bool SameFields(const QList<Field> &a, const QList<Field> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i].name.compare(b[i].name, Qt::CaseInsensitive) != 0 || a[i].type != b[i].type ||
            a[i].size != b[i].size)
            return false;
    }
    return true;
}

} // namespace

// With names that differ only in case, the first one is found.
int DataPacket::fieldIndex(const QString &name) const
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// An empty result means failure. A packet without rows still yields the JSON header, so Save can
// tell the two apart by isEmpty alone.
QByteArray ToBytes(const DataPacket &packet, QString *error)
{
    QJsonArray fields;
    for (const Field &f : packet.fields) {
        QJsonObject o{{"name", f.name}, {"type", TypeName(f.type)}};
        // A size of 0 is left out of the file, and FromBytes reads the missing key back as 0.
        if (f.size > 0)
            o.insert("size", f.size);
        fields.append(o);
    }
    QJsonArray rows;
    for (int r = 0; r < packet.rows.size(); ++r) {
        const QVariantList &row = packet.rows[r];
        // Has to come before the loop below, which indexes the fields by the row's column.
        if (row.size() != packet.fields.size()) {
            SetError(error, QStringLiteral("Ред %1 има %2 стойности вместо %3.")
                                .arg(r + 1)
                                .arg(row.size())
                                .arg(packet.fields.size()));
            return {};
        }
        QJsonArray values;
        for (int c = 0; c < row.size(); ++c) {
            QJsonValue v;
            QString why;
            if (!ToJson(row[c], packet.fields[c], &v, &why)) {
                SetError(error, QStringLiteral("Невалидна стойност (%1): %2.")
                                    .arg(RowText(r, packet.fields[c]), why));
                return {};
            }
            values.append(v);
        }
        rows.append(values);
    }
    QJsonObject top{{"format", kFormat}, {"version", kVersion}, {"kind", packet.kind},
                    {"fields", fields},  {"rows", rows}};
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

// Everything is collected in the local `in` and assigned only at the end, which is what keeps
// `*packet` unchanged on each early return.
bool FromBytes(const QByteArray &bytes, DataPacket *packet, QString *error,
               const DataPacket *expected)
{
    const QString notPacket = QStringLiteral("Файлът не е във формата на данните на програмата.");
    QJsonParseError perr;
    QJsonDocument doc = QJsonDocument::fromJson(bytes, &perr);
    if (doc.isNull() || !doc.isObject()) {
        SetError(error, notPacket);
        return false;
    }
    QJsonObject top = doc.object();
    if (top.value("format").toString() != QLatin1String(kFormat)) {
        SetError(error, notPacket);
        return false;
    }
    // A missing or non-numeric version reads as 0 and is refused here too.
    if (top.value("version").toInt() != kVersion) {
        SetError(error, QStringLiteral("Файлът е от неподдържана версия на формата."));
        return false;
    }
    DataPacket in;
    in.kind = top.value("kind").toString();
    if (!top.value("fields").isArray() || !top.value("rows").isArray()) {
        SetError(error, notPacket);
        return false;
    }
    for (const QJsonValue &fv : top.value("fields").toArray()) {
        // An entry that is not an object turns into an empty one, and the empty name then refuses
        // it below.
        QJsonObject o = fv.toObject();
        Field f;
        f.name = o.value("name").toString();
        f.size = o.value("size").toInt(0);
        // Replaces Field's 32-bit default range, which would be too narrow for a file read without
        // `expected`: 3000000000 passes here, but an expected field with the default range refuses
        // it.
        f.min = qint64(-kMaxExactInt);
        f.max = qint64(kMaxExactInt);
        if (f.name.isEmpty() || !TypeFromName(o.value("type").toString(), &f.type) ||
            f.size < 0) {
            SetError(error, notPacket);
            return false;
        }
        in.fields.append(f);
    }
    if (expected) {
        if (in.kind != expected->kind || !SameFields(in.fields, expected->fields)) {
            SetError(error, QStringLiteral("Файлът не съдържа очакваните данни (\"%1\").")
                                .arg(expected->kind));
            return false;
        }
        // Also brings in the program's ranges, so it must happen before the rows are read:
        // FromJson checks each value against `in.fields`.
        in.fields = expected->fields; // the program's spelling of the names
    }
    const QJsonArray rows = top.value("rows").toArray();
    for (int r = 0; r < rows.size(); ++r) {
        const QJsonArray values = rows[r].toArray();
        // The count alone is not enough: a row that is no array converts to an empty one and would
        // match a packet with no fields.
        if (!rows[r].isArray() || values.size() != in.fields.size()) {
            SetError(error, QStringLiteral("Ред %1 не съответства на полетата на файла.")
                                .arg(r + 1));
            return false;
        }
        QVariantList row;
        row.reserve(values.size());
        for (int c = 0; c < values.size(); ++c) {
            QVariant v;
            QString why;
            if (!FromJson(values[c], in.fields[c], &v, &why)) {
                SetError(error, QStringLiteral("Невалидна стойност (%1): %2.")
                                    .arg(RowText(r, in.fields[c]), why));
                return false;
            }
            row.append(v);
        }
        in.rows.append(row);
    }
    *packet = in;
    return true;
}

bool Save(const QString &path, const DataPacket &packet, QString *error)
{
    QString why;
    // The bytes are complete before the file is opened, so a packet that fails its checks never
    // touches the disk.
    QByteArray bytes = ToBytes(packet, &why);
    if (bytes.isEmpty()) {
        SetError(error, why);
        return false;
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        SetError(error, QStringLiteral("Файлът %1 не може да бъде записан: %2")
                            .arg(path, f.errorString()));
        return false;
    }
    // The short-circuit keeps a partly written file from being committed. The error text is taken
    // before cancelWriting drops the temporary file.
    if (f.write(bytes) != bytes.size() || !f.commit()) {
        SetError(error, QStringLiteral("Файлът %1 не може да бъде записан: %2")
                            .arg(path, f.errorString()));
        f.cancelWriting();
        return false;
    }
    return true;
}

bool Load(const QString &path, DataPacket *packet, QString *error, const DataPacket *expected)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        SetError(error, QStringLiteral("Файлът %1 не може да бъде отворен: %2")
                            .arg(path, f.errorString()));
        return false;
    }
    QString why;
    if (!FromBytes(f.readAll(), packet, &why, expected)) {
        // Puts the path in front, since FromBytes knows nothing of files and its messages do not
        // say which one was refused.
        SetError(error, path + ": " + why);
        return false;
    }
    return true;
}

} // namespace mirt::datapacket
