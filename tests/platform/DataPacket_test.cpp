#include "DataPacket.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirt::datapacket;

namespace {

DataPacket Sample()
{
    DataPacket p("TEST", {{"Code", FieldType::Integer},
                          {"Name", FieldType::String, 10},
                          {"Rate", FieldType::Float},
                          {"Flag", FieldType::Boolean},
                          {"Day", FieldType::Date}});
    p.rows.append({qlonglong(101), QStringLiteral("Доставки"), 19.5, true, QDate(2024, 2, 29)});
    p.rows.append({qlonglong(-1), QString(), 0.1, false, QVariant()});
    return p;
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DataPacket, RoundTripKeepsEveryTypeAndNull)
{
    QTemporaryDir dir;
    QString path = dir.filePath("t.cds");
    QString error;
    ASSERT_TRUE(Save(path, Sample(), &error)) << error.toStdString();
    DataPacket expected = Sample();
    DataPacket in;
    ASSERT_TRUE(Load(path, &in, &error, &expected)) << error.toStdString();
    ASSERT_EQ(in.rows.size(), 2);
    EXPECT_EQ(in.rows[0][0].toLongLong(), 101);
    EXPECT_EQ(in.rows[0][1].toString(), QStringLiteral("Доставки"));
    EXPECT_DOUBLE_EQ(in.rows[0][2].toDouble(), 19.5);
    EXPECT_TRUE(in.rows[0][3].toBool());
    EXPECT_EQ(in.rows[0][4].toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(in.rows[1][0].toLongLong(), -1);
    EXPECT_TRUE(in.rows[1][4].isNull());
    EXPECT_DOUBLE_EQ(in.rows[1][2].toDouble(), 0.1);
    // The file names itself and its fields: it can be read without knowing them.
    DataPacket any;
    ASSERT_TRUE(Load(path, &any, &error));
    EXPECT_EQ(any.kind, "TEST");
    EXPECT_EQ(any.fieldIndex("rate"), 2);
    EXPECT_TRUE(ReadAll(path).contains("\"format\": \"MIRTUZA5 data packet\""));
}

TEST(DataPacket, RefusesFilesThatAreNotTheExpectedPacket)
{
    DataPacket expected = Sample();
    QByteArray good = ToBytes(Sample());
    ASSERT_FALSE(good.isEmpty());
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    QByteArray otherKind = good;
    otherKind.replace("\"kind\": \"TEST\"", "\"kind\": \"OTHER\"");
    QByteArray otherType = good;
    otherType.replace("\"type\": \"float\"", "\"type\": \"string\"");
    QByteArray badValue = good;
    badValue.replace("101", "\"x\"");
    QByteArray fraction = good;
    fraction.replace("101", "101.5");
    QByteArray wrapping = good;
    wrapping.replace("101", "4294967397"); // 2^32 + 101: would narrow to 101
    QByteArray tooLong = good;
    tooLong.replace("Доставки", "Доставки по ДДС");
    QByteArray badDate = good;
    badDate.replace("2024-02-29", "2023-02-29");
    const Case cases[] = {
        {"not json", "CDS\x01\x02 binary"},
        {"truncated", good.left(good.size() / 2)},
        {"foreign json", R"({"rows": []})"},
        {"other kind", otherKind},
        {"other field type", otherType},
        {"text in an integer field", badValue},
        {"fraction in an integer field", fraction},
        {"an integer beyond the field's range", wrapping},
        {"string over its size", tooLong},
        {"impossible date", badDate},
    };
    for (const Case &c : cases) {
        DataPacket in = Sample();
        in.rows.clear();
        QString error;
        EXPECT_FALSE(FromBytes(c.bytes, &in, &error, &expected)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_TRUE(in.rows.isEmpty()) << c.name << ": a refused file changes nothing";
    }
}

TEST(DataPacket, FailedSaveLeavesThePreviousFileWhole)
{
    QTemporaryDir dir;
    QString path = dir.filePath("t.cds");
    ASSERT_TRUE(Save(path, Sample()));
    QByteArray before = ReadAll(path);

    DataPacket bad = Sample();
    bad.rows.append({qlonglong(1), QStringLiteral("12345678901"), 1.0, true, QDate()});
    QString error;
    EXPECT_FALSE(Save(path, bad, &error));
    EXPECT_FALSE(error.isEmpty());
    DataPacket wide = Sample();
    wide.rows.append({qlonglong(1) << 40, QString(), 1.0, true, QDate()});
    EXPECT_FALSE(Save(path, wide, &error));
    DataPacket shortRow = Sample();
    shortRow.rows.append(QVariantList{qlonglong(1)});
    EXPECT_FALSE(Save(path, shortRow, &error));
    EXPECT_EQ(ReadAll(path), before);
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"t.cds"});

    EXPECT_FALSE(Save(dir.filePath("missing/t.cds"), Sample(), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(DataPacket, IntegersAreHeldToTheirFieldsRange)
{
    DataPacket expected("R", {{"Code", FieldType::Integer, 0, 101, 909}});
    DataPacket p = expected;
    p.rows = {{qlonglong(101)}, {qlonglong(909)}};
    QString error;
    DataPacket in;
    ASSERT_TRUE(FromBytes(ToBytes(p), &in, &error, &expected)) << error.toStdString();
    // A file read without knowing its fields takes any whole number.
    DataPacket any("R", {{"Code", FieldType::Integer, 0, 0, qint64(1) << 50}});
    any.rows = {{qlonglong(1) << 40}};
    ASSERT_TRUE(FromBytes(ToBytes(any), &in, &error)) << error.toStdString();
    EXPECT_EQ(in.rows[0][0].toLongLong(), qlonglong(1) << 40);
    for (qlonglong v : {100LL, 910LL, 4294967397LL}) {
        p.rows = {{qlonglong(101)}, {v}};
        any.rows = p.rows;
        EXPECT_TRUE(ToBytes(p).isEmpty()) << v;
        EXPECT_FALSE(FromBytes(ToBytes(any), &in, &error, &expected)) << v;
        EXPECT_TRUE(error.contains(QStringLiteral("ред 2, поле Code"))) << error.toStdString();
    }
}

} // namespace
