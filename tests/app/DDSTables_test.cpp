// The VAT tables on a real database: creation, the built-in operations, the document kinds,
// the older PROT layout, the default operations of SYSPAREX.
#include "DDSTables.h"
#include "FbTest.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace mirt;

namespace {

class DDSTablesTest : public test::FbTest
{
protected:
    // A database of an older layout has neither the protocol tables nor their procedures
    // (which would keep the tables from being dropped).
    void DropProtocolProcedures()
    {
        for (const char *p : {"UPDATE_PROTITEM", "UPDATE_PROT"})
            ASSERT_TRUE(DbExecDDL(fb.db(), QString("DROP PROCEDURE ") + p, nullptr)) << p;
    }
};

TEST_F(DDSTablesTest, CreatesTheTablesAndSeedsTheBuiltInOperations)
{
    DropProtocolProcedures();
    for (const char *t : {"DDSOPER", "DDS2007", "DDSREG", "VIESDEKL", "PROT", "PROTITEM"}) {
        if (DbTableExists(fb.db(), t)) {
            ASSERT_TRUE(DbExecDDL(fb.db(), QString("DROP TABLE ") + t, nullptr)) << t;
        }
    }
    QStringList warnings;
    ASSERT_TRUE(CheckDDSOper(fb.db(), &warnings));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();

    EXPECT_EQ(DbColumnCount(fb.db(), "DDSOPER"), 8);
    EXPECT_EQ(DbColumnCount(fb.db(), "PROT"), 14);
    EXPECT_EQ(DbColumnCount(fb.db(), "PROTITEM"), 7);
    EXPECT_EQ(DbColumnCount(fb.db(), "VIESDEKL"), 6);
    EXPECT_EQ(DbColumnCount(fb.db(), "DDSREG"), 14);
    EXPECT_TRUE(DbTableExists(fb.db(), "DDS2007"));
    EXPECT_TRUE(DbTableExists(fb.db(), "DDSPAR"));

    EXPECT_EQ(Value("SELECT COUNT(*) FROM DDSOPER").toInt(), 33);
    auto &db = fb.db();
    QSqlQuery q = db.query();
    ASSERT_TRUE(db.exec(q, "SELECT OPER, NAME, PERCDDS, DANKREDIT, DNEVPOS, DEKLPOS, KOEFKT, "
                           "DEFOPER FROM DDSOPER ORDER BY OPER"));
    for (const DDSOperRow &r : DDSOperSeed()) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), r.oper);
        EXPECT_EQ(q.value(1).toString(), r.name) << r.oper;
        EXPECT_EQ(q.value(2).toInt(), r.percDDS) << r.oper;
        EXPECT_EQ(q.value(3).toInt(), r.danKredit) << r.oper;
        EXPECT_EQ(q.value(4).toInt(), r.dnevPos) << r.oper;
        EXPECT_EQ(q.value(5).toInt(), r.deklPos) << r.oper;
        EXPECT_EQ(q.value(6).toInt(), r.koefKt) << r.oper;
        EXPECT_EQ(q.value(7).toInt(), r.defOper) << r.oper;
    }
    q.finish();
    for (const char *code : {"ДДС-КА", "ДДС-КС", "ФАКТУРА", "ДИ", "КИ", "ДДС-ДФ", "ДДС-ДИ",
                             "ДДС-КИ", "ДДС-ПР", "ПКО", "РКО"})
        EXPECT_EQ(Value("SELECT COUNT(*) FROM NOM WHERE NDEF_CODE = 2 AND NOM_CODE = ?",
                        {QString::fromUtf8(code)})
                      .toInt(),
                  1)
            << code;
    EXPECT_EQ(Value("SELECT NOMNAME FROM NOM WHERE NDEF_CODE = 2 AND NOM_CODE = ?",
                    {QStringLiteral("ДИ")})
                  .toString(),
              QStringLiteral("ДЕБИТНО ИЗВЕСТИЕ"));
}

TEST_F(DDSTablesTest, SecondRunRestoresBuiltInsKeepsDefOperAndUserRows)
{
    QStringList warnings;
    ASSERT_TRUE(CheckDDSOper(fb.db(), &warnings));
    ASSERT_TRUE(Exec("UPDATE DDSOPER SET DEFOPER = 7, NAME = 'x', DNEVPOS = 99 WHERE OPER = 201"));
    ASSERT_TRUE(Exec("INSERT INTO DDSOPER VALUES (216, 'Моя', 20, 0, 11, 11, 0, 0)"));
    ASSERT_TRUE(Exec("INSERT INTO DDSOPER VALUES (301, 'Скрита', 0, 0, 9, 30, 0, 0)"));
    ASSERT_TRUE(Exec("DELETE FROM DDSOPER WHERE OPER = 118"));
    const int nomRows = Value("SELECT COUNT(*) FROM NOM").toInt();

    warnings.clear();
    ASSERT_TRUE(CheckDDSOper(fb.db(), &warnings));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DDSOPER").toInt(), 35);
    EXPECT_EQ(Value("SELECT DEFOPER FROM DDSOPER WHERE OPER = 201").toInt(), 7);
    EXPECT_EQ(Value("SELECT NAME FROM DDSOPER WHERE OPER = 201").toString(),
              QStringLiteral("Облагаеми доставки-20%"));
    EXPECT_EQ(Value("SELECT DNEVPOS FROM DDSOPER WHERE OPER = 201").toInt(), 11);
    EXPECT_EQ(Value("SELECT DEKLPOS FROM DDSOPER WHERE OPER = 118").toInt(), 44);
    EXPECT_EQ(Value("SELECT NAME FROM DDSOPER WHERE OPER = 216").toString(),
              QStringLiteral("Моя"));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM NOM").toInt(), nomRows);
}

TEST_F(DDSTablesTest, OlderProtLayoutIsReplacedKeepingItsRows)
{
    DropProtocolProcedures();
    if (DbTableExists(fb.db(), "PROT")) {
        ASSERT_TRUE(DbExecDDL(fb.db(), "DROP TABLE PROT", nullptr));
    }
    ASSERT_TRUE(DbExecDDL(fb.db(),
                          "CREATE TABLE PROT (PROTNUMB VARCHAR(20) NOT NULL PRIMARY KEY, "
                          "PROTDATE DATE, DANDATE DATE, KORPROT VARCHAR(20), DOSTAV VARCHAR(60), "
                          "DOSTDAN VARCHAR(20), DOSTBULSTAT VARCHAR(20), DDSSTAVKA DECIMAL(5,2), "
                          "DDSOsn VARCHAR(60), SUMA DECIMAL(18,6), DDSSUMA DECIMAL(18,6), "
                          "SESTAVIL VARCHAR(40))",
                          nullptr));
    ASSERT_TRUE(Exec("INSERT INTO PROT (PROTNUMB, DOSTAV, SUMA) VALUES ('7', 'Доставчик', 12.5)"));
    ASSERT_EQ(DbColumnCount(fb.db(), "PROT"), 12);
    QStringList warnings;
    ASSERT_TRUE(CheckDDSOper(fb.db(), &warnings));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    EXPECT_EQ(DbColumnCount(fb.db(), "PROT"), 14);
    EXPECT_EQ(Value("SELECT DOSTAV FROM PROT WHERE PROTNUMB = '7'").toString(),
              QStringLiteral("Доставчик"));
    EXPECT_DOUBLE_EQ(Value("SELECT SUMA FROM PROT WHERE PROTNUMB = '7'").toDouble(), 12.5);
}

TEST_F(DDSTablesTest, DefaultOperationGroupsAndTheirCodes)
{
    QStringList warnings;
    ASSERT_TRUE(CheckDDSOper(fb.db(), &warnings));
    QStringList lists[4];
    QString error;
    ASSERT_TRUE(LoadDDSDefaultLists(fb.db(), lists, &error)) << error.toStdString();
    auto codes = [](const QStringList &items) {
        QList<int> out;
        for (int i = 0; i < items.size(); ++i)
            out << DDSDefaultCode(items, i);
        return out;
    };
    EXPECT_EQ(codes(lists[NoDDSIn]), (QList<int>{101, 104, 107, 110, 117, 118}));
    EXPECT_EQ(codes(lists[DDSIn]),
              (QList<int>{102, 103, 105, 106, 108, 109, 111, 112, 113, 114, 115, 116}));
    EXPECT_EQ(codes(lists[NoDDSOut]),
              (QList<int>{207, 208, 209, 210, 211, 212, 213, 214, 215}));
    EXPECT_EQ(codes(lists[DDSOut]), (QList<int>{201, 202, 203, 204, 205, 206}));
    EXPECT_EQ(lists[NoDDSOut][6], QStringLiteral("213 Освободени доставки"));
    EXPECT_EQ(DDSDefaultIndex(lists[NoDDSOut], 213), 6);
    EXPECT_EQ(DDSDefaultIndex(lists[NoDDSOut], 201), -1);
    EXPECT_EQ(DDSDefaultCode(lists[NoDDSOut], -1), -1);

    // No choice in a group stores -1.
    if (!DbTableExists(fb.db(), "SYSPAREX")) {
        ASSERT_TRUE(DbExecDDL(fb.db(),
                              "CREATE TABLE SYSPAREX (CHECKMES INTEGER, USEVAL INTEGER, NODDSIN "
                              "INTEGER, DDSIN INTEGER, NODDSOUT INTEGER, DDSOUT INTEGER)",
                              nullptr));
        ASSERT_TRUE(Exec("INSERT INTO SYSPAREX VALUES(0,0,101,102,213,201)"));
    }
    DDSDefaults d;
    ASSERT_TRUE(ReadDDSDefaults(fb.db(), &d, &error));
    EXPECT_EQ(d.codes[NoDDSIn], 101);
    EXPECT_EQ(d.codes[DDSOut], 201);
    d.codes[DDSIn] = -1;
    ASSERT_TRUE(WriteDDSDefaults(fb.db(), d, &error)) << error.toStdString();
    DDSDefaults back;
    ASSERT_TRUE(ReadDDSDefaults(fb.db(), &back, &error));
    EXPECT_EQ(back.codes[DDSIn], -1);
    EXPECT_EQ(back.codes[NoDDSOut], 213);
}

} // namespace
