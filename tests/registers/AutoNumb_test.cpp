#include "AutoNumb.h"
#include "LocalDb.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace mirt::autonumb;

namespace {

TEST(CounterKey, OneMappingForEveryType)
{
    struct
    {
        const char *type, *key;
    } cases[] = {
        {"ДДС-ПР", "ДДС-ПР"}, {"ДДС-ДФ", "ДДС"}, {"ДДС-ДИ", "ДДС"},  {"ДДС-КИ", "ДДС"},
        {"ДДС-МД", "ДДС"},    {"ДДС-КА", "ДДС"}, {"ДДС-КС", "ДДС"},  {"ддс-x", "ДДС"},
        {"ДДС", "ДДС"},       {"ФАКТУРА", "ФАКТУРА"}, {"ДИ", "ФАКТУРА"}, {"КИ", "ФАКТУРА"},
        {"ПРОТ", "ПРОТ"},     {"РКО", "РКО"},    {"ДД", "ДД"},       {"ди", "ди"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CounterKey(c.type), QString(c.key)) << c.type;
    EXPECT_EQ(CounterName("ДДС-ДИ", "x"), "ДДС-ФАКТУРИ(ИЗВЕСТИЯ)");
    EXPECT_EQ(CounterName("ДДС-ПР", "x"), "ДДС-ПРОТОКОЛИ");
    EXPECT_EQ(CounterName("КИ", "x"), "ФАКТУРИ(ИЗВЕСТИЯ)");
    EXPECT_EQ(CounterName("РКО", "Разходен касов ордер"), "Разходен касов ордер");
}

class SyncCountersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QString error;
        db = mirt::local::Open(dir.filePath("MirtMain.db"), "autonumb_test", false, &error);
        ASSERT_TRUE(db.isValid()) << error.toStdString();
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE IF NOT EXISTS AUTONUMB(DocType VARCHAR(20),"
                           "DocName VARCHAR(40),NextNumb VARCHAR(10),PRIMARY KEY (DocType))"));
    }
    void TearDown() override
    {
        db = QSqlDatabase();
        mirt::local::Close("autonumb_test");
    }
    QMap<QString, QString> Rows()
    {
        QMap<QString, QString> r;
        QSqlQuery q(db);
        q.exec("SELECT DocType, DocName, NextNumb FROM AUTONUMB");
        while (q.next())
            r[q.value(0).toString()] = q.value(1).toString() + "|" + q.value(2).toString();
        return r;
    }
    void Put(const QString &key, const QString &name, const QString &next)
    {
        QSqlQuery q(db);
        q.prepare("INSERT INTO AUTONUMB VALUES (?, ?, ?)");
        q.addBindValue(key);
        q.addBindValue(name);
        q.addBindValue(next);
        ASSERT_TRUE(q.exec());
    }
    QTemporaryDir dir;
    QSqlDatabase db;
};

TEST_F(SyncCountersTest, AddsOneCounterPerKey)
{
    QString error;
    ASSERT_TRUE(SyncCounters(db,
                             {{"ДДС-ДФ", "Данъчна фактура"},
                              {"ДДС-ДИ", "Дебитно известие"},
                              {"ДДС-ПР", "Протокол"},
                              {"ДИ", "Дебитно"},
                              {"ФАКТУРА", "Фактура"},
                              {"РКО", "Разходен касов ордер"}},
                             &error))
        << error.toStdString();
    QMap<QString, QString> want{{"ДДС", "ДДС-ФАКТУРИ(ИЗВЕСТИЯ)|1"},
                                {"ДДС-ПР", "ДДС-ПРОТОКОЛИ|1"},
                                {"ФАКТУРА", "ФАКТУРИ(ИЗВЕСТИЯ)|1"},
                                {"РКО", "Разходен касов ордер|1"}};
    EXPECT_EQ(Rows(), want);
}

TEST_F(SyncCountersTest, KeepsNumbersRemovesStaleNeverShared)
{
    Put("ДДС", "ДДС-ФАКТУРИ(ИЗВЕСТИЯ)", "0000000120");
    Put("ДДС-ПР", "ДДС-ПРОТОКОЛИ", "5");
    Put("ФАКТУРА", "ФАКТУРИ(ИЗВЕСТИЯ)", "77");
    Put("ПКО", "Приходен", "9");
    Put("РКО", "Разходен", "31");
    QString error;
    // A new VAT type counts on the existing "ДДС"; "ПКО" left nomenclature 2.
    ASSERT_TRUE(SyncCounters(db, {{"ДДС-ДИ", "Дебитно известие"}, {"РКО", "Разходен"}}, &error))
        << error.toStdString();
    QMap<QString, QString> want{{"ДДС", "ДДС-ФАКТУРИ(ИЗВЕСТИЯ)|0000000120"},
                                {"ДДС-ПР", "ДДС-ПРОТОКОЛИ|5"},
                                {"ФАКТУРА", "ФАКТУРИ(ИЗВЕСТИЯ)|77"},
                                {"РКО", "Разходен|31"}};
    EXPECT_EQ(Rows(), want);
}

TEST_F(SyncCountersTest, FailureChangesNothing)
{
    Put("ПКО", "Приходен", "9");
    QSqlQuery q(db);
    // A trigger that refuses the insert of the second counter.
    ASSERT_TRUE(q.exec("CREATE TRIGGER refuse BEFORE INSERT ON AUTONUMB WHEN NEW.DocType='РКО' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    QString error;
    EXPECT_FALSE(SyncCounters(db, {{"ФАКТУРА", "Фактура"}, {"РКО", "Разходен"}}, &error));
    EXPECT_FALSE(error.isEmpty());
    QMap<QString, QString> want{{"ПКО", "Приходен|9"}};
    EXPECT_EQ(Rows(), want);
}

} // namespace
