// The registers on a real embedded database: what is refused, what is derived on save, and
// what a posted document shows in the holdings.
#include "KontrDb.h"
#include "MatDb.h"
#include "RegRules.h"
#include "SmallChartSuite.h"
#include "ValDb.h"
#include "DataPacket.h"
#include "RateTestSupport.h"
#include "VKursDb.h"

#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <cmath>

using namespace mirt::reg;

namespace {

// One database serves the whole suite, so rows and settings written by one test are still there
// for the next. A test that changes something others depend on has to put it back, and tests that
// insert rows use codes and dates of their own.
class RegDbTest : public mirt::test::SmallChartSuite<RegDbTest>
{
protected:
    static void SetUpTestSuite()
    {
        SmallChartSuite::SetUpTestSuite();
        // A failed ASSERT in the base only leaves the base function. Without this check the setup
        // would go on to use a database that may not have been opened.
        if (HasFatalFailure())
            return;
        QString error;
        mirt::db::WriteGuard g(fb->db().IBTrans());
        ASSERT_GT(mirt::test::postDocument(fb->db(), mirt::test::sampleDocument(), &error), 0)
            << error.toStdString();
        ASSERT_TRUE(g.commit());
    }
    // Gives the first column of the first row. A failed query and an empty result both return an
    // invalid QVariant, which toInt() turns into 0 and toString() into an empty text.
    static QVariant One(const QString &sql, const QVariantList &values = {})
    {
        EXPECT_TRUE(mirt::db::ensureRead(db()));
        QSqlQuery q = db().query();
        if (!db().exec(q, sql, values) || !q.next())
            return QVariant();
        return q.value(0);
    }
    // Sets how a nomenclature's codes are aligned and the length of its longest code; the tests
    // use 8 for contractors and 11 for materials. The ASSERTs leave only this helper, so the
    // calling test continues after a failure.
    static void SetAlign(int nom, const char *align, int maxLen)
    {
        mirt::db::WriteGuard g(db().IBTrans());
        QSqlQuery q = db().query();
        ASSERT_TRUE(db().exec(q, "UPDATE NOMDEF SET NDEF_ALIGN = ?, NDEF_MAXLEN = ? WHERE NDEF_CODE = ?",
                              {align, maxLen, nom}))
            << db().lastError().toStdString();
        ASSERT_TRUE(g.commit());
    }
};

} // namespace

TEST_F(RegDbTest, UsedContractorCannotBeDeleted)
{
    KontrDb k(db());
    Outcome used = k.CheckDelete("1", "Доставчик");
    EXPECT_FALSE(used.ok);
    EXPECT_EQ(used.message.toStdString(),
              "Код: 1-Доставчик от номенклатура: 8-Контрагенти се използва в аналитични "
              "сметки.\rИзтриването се отхвърля.");
    // CheckDelete only answers the question; the contractor must still be in the table.
    EXPECT_EQ(One("SELECT COUNT(*) FROM KONTR WHERE KONT_CODE = '1'").toInt(), 1);

    // A new contractor has no analytic accounts, so the same check lets it go and the deletion
    // succeeds.
    ASSERT_TRUE(k.Save({{"KONT_CODE", "777"}, {"KONT_NAME", "Временен"}}).ok);
    EXPECT_TRUE(k.CheckDelete("777", "Временен").ok);
    EXPECT_TRUE(k.Delete("777").ok);
    EXPECT_EQ(One("SELECT COUNT(*) FROM KONTR WHERE KONT_CODE = '777'").toInt(), 0);
}

TEST_F(RegDbTest, TooLongValuesAreRefusedBeforeTheDatabase)
{
    KontrDb k(db());
    Outcome o = k.Save({{"KONT_CODE", "501"}, {"KONT_NAME", "Име"}, {"KONT_CITY", QString(41, 'x')}});
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.kind, 1);
    EXPECT_TRUE(o.message.contains("\"Населено място\"")) << o.message.toStdString();
    // This is the word that opens the register's message for a failed save in the database. The
    // spelling has to match that message letter for letter, Latin k included, or the search would
    // find nothing and the check would hold for any message.
    EXPECT_FALSE(o.message.contains("Грешka")) << "the database was reached";

    MatDb m(db());
    o = m.Save(1, {{"MAT_CODE", "900"}, {"MAT_NAME", QString(45, QChar(u'Ж'))}});
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.message.contains("\"Наименование\"")) << o.message.toStdString();

    ValDb v(db());
    // Five characters are one too many here: the longest currency code the suite uses is the
    // four-character EURO.
    o = v.Save({{"VAL_CODE", "EUROS"}, {"VAL_NAME", "Евро"}});
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.message.contains("\"Вид\"")) << o.message.toStdString();

    // The refused rows must not have been stored either, whatever the messages said.
    EXPECT_EQ(One("SELECT COUNT(*) FROM KONTR WHERE KONT_CODE = '501'").toInt(), 0);
    EXPECT_EQ(One("SELECT COUNT(*) FROM MAT WHERE MAT_CODE = '900'").toInt(), 0);
    // The entry cuts a contractor's name to 40 characters.
    QString cut, msg;
    // Blanks are trimmed before the cut. Cutting first would keep two blanks and 38 letters, and
    // trimming would then leave 38 instead of 40.
    ASSERT_TRUE(KontrDb::EnterField("KONT_NAME", "  " + QString(45, 'N') + " ", false, &cut, &msg));
    EXPECT_EQ(cut, QString(40, 'N'));
}

TEST_F(RegDbTest, HoldingsOfAPostedMaterialAndCurrency)
{
    bool ok = false;
    QString error;
    // The second argument selects the register: false reads materials by the key MatKey builds
    // from kind and code, true reads currencies by their code.
    QList<Holding> mat = ReadHoldings(db(), false, 2024, 12, MatKey(1, "125"), &ok, &error);
    ASSERT_TRUE(ok) << error.toStdString();
    ASSERT_EQ(mat.size(), 1);
    EXPECT_EQ(mat[0].smetka, "302");
    EXPECT_DOUBLE_EQ(mat[0].quant, 10);
    EXPECT_DOUBLE_EQ(mat[0].value, 100);
    // The price agrees with value divided by quantity: 100 / 10 = 10.
    EXPECT_DOUBLE_EQ(mat[0].price, 10);
    EXPECT_GE(mat[0].maxAnals, 1);

    QList<Holding> val = ReadHoldings(db(), true, 2024, 12, "EURO", &ok, &error);
    ASSERT_TRUE(ok) << error.toStdString();
    ASSERT_EQ(val.size(), 1);
    EXPECT_EQ(val[0].smetka, "503");
    EXPECT_DOUBLE_EQ(val[0].quant, 100);
    EXPECT_DOUBLE_EQ(val[0].value, 195.58);

    // Nothing held: the register answers with its message instead of the form.
    EXPECT_TRUE(ReadHoldings(db(), false, 2024, 12, MatKey(1, "126"), &ok).isEmpty());
    // Holding nothing is not a failure: the list is empty but ok stays true, which is how a caller
    // tells it from a failed read.
    EXPECT_TRUE(ok);
    EXPECT_TRUE(ReadHoldings(db(), true, 2024, 12, "USD", &ok).isEmpty());

    StockDecimals d;
    // The array counts from 0 while kinds count from 1, so index 4 is kind 5. Its mask gets one
    // decimal, and kind 1 keeps the default three.
    d.kind[4] = 1; // young animals
    EXPECT_EQ(DisplayMask(QuantDecimals(MatKey(5, "1"), d)), "### ### ##0.0");
    EXPECT_EQ(DisplayMask(QuantDecimals(MatKey(1, "1"), d)), "### ### ##0.000");
}

TEST_F(RegDbTest, ContractorSaveDerivesAndRaises)
{
    // Right alignment makes the code a number, which is why "ABC" and "0" are refused below. The
    // longest length starts at 1 so that the 15-digit code has something to raise.
    SetAlign(8, "R", 1);
    KontrDb k(db());
    EXPECT_TRUE(k.Align().right);
    Outcome o = k.Save({{"KONT_CODE", "ABC"}, {"KONT_NAME", "Буквен"}});
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.focusField, "KONT_CODE");
    EXPECT_FALSE(k.Save({{"KONT_CODE", "0"}, {"KONT_NAME", "Нула"}}).ok);
    // focusField names the entry to return to; an empty code and an empty name each point to their
    // own field.
    EXPECT_EQ(k.Save({{"KONT_CODE", ""}, {"KONT_NAME", "x"}}).focusField, "KONT_CODE");
    EXPECT_EQ(k.Save({{"KONT_CODE", "5"}, {"KONT_NAME", ""}}).focusField, "KONT_NAME");

    // A 15-digit code keeps its number in the 64-bit index and raises the longest code.
    ASSERT_TRUE(k.Save({{"KONT_CODE", "123456789012345"}, {"KONT_NAME", "Дълъг код"}}).ok);
    // The value is far above 2147483647, the largest 32-bit integer, so both the column and the
    // conversion here need 64 bits.
    EXPECT_EQ(One("SELECT KONT_INDEX FROM KONTR WHERE KONT_CODE = '123456789012345'").toLongLong(),
              123456789012345LL);
    // KONTNAME was not passed to Save: it is derived from KONT_NAME in capitals, Cyrillic letters
    // included.
    EXPECT_EQ(One("SELECT KONTNAME FROM KONTR WHERE KONT_CODE = '123456789012345'").toString(),
              "ДЪЛЪГ КОД");
    EXPECT_EQ(One("SELECT NDEF_MAXLEN FROM NOMDEF WHERE NDEF_CODE = 8").toInt(), 15);
    // The proposed code is the largest number in use plus one.
    EXPECT_EQ(k.NewRow(true).value("KONT_CODE").toString(), "123456789012346");
    // A duplicate code fails in the database with the register's message.
    o = k.Save({{"KONT_CODE", "1"}, {"KONT_NAME", "Друг"}});
    // Contractor 1 already exists. Nothing in the values is wrong by itself, so the refusal comes
    // from the database and carries its text between the two fixed parts.
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.message.startsWith("ВНИМАНИЕ! Грешka ->> ")) << o.message.toStdString();
    EXPECT_TRUE(o.message.endsWith(" <<- при запис в базата данни! Вероятна причина дублиране на "
                                   "запис."));
    // An edit renames through the old key.
    ASSERT_TRUE(k.Save({{"KONT_CODE", "123456789012345"}, {"KONT_NAME", "Преименуван"}},
                       "123456789012345")
                    .ok);
    // The second argument of Save is the key the row had before the edit; with it the existing row
    // is updated, where the same code without it would be a duplicate.
    EXPECT_EQ(One("SELECT KONT_NAME FROM KONTR WHERE KONT_CODE = '123456789012345'").toString(),
              "Преименуван");
    // The long code has to go before PrefilledRow is called, which expects 3 as the next free
    // number.
    EXPECT_TRUE(k.Delete("123456789012345").ok);
    // The setting lives in the shared database and outlasts this test. PrefilledRow also shows
    // that the next number is worked out under left alignment.
    SetAlign(8, "L", 15);

    // The pre-filled contractor takes the next free number with its identification numbers.
    Row r = k.PrefilledRow("123456789", "BG123456789");
    EXPECT_EQ(r.value("KONT_CODE").toString(), "3");
    EXPECT_EQ(r.value("KONT_BULSTAT").toString(), "123456789");
    EXPECT_EQ(r.value("KONT_DAN").toString(), "BG123456789");
}

TEST_F(RegDbTest, MaterialKeysAndNextCode)
{
    SetAlign(11, "R", 3);
    MatDb m(db());
    // The small chart has materials 125 and 126 of kind 1: production starts empty.
    EXPECT_EQ(m.NewRow(1, true, 20).value("MAT_CODE").toString(), "127");
    // Each kind is numbered on its own: kind 1 has reached 126, yet kind 2 starts at 1.
    EXPECT_EQ(m.NewRow(2, true, 20).value("MAT_CODE").toString(), "1");
    ASSERT_TRUE(m.Save(2, {{"MAT_CODE", "99"}, {"MAT_NAME", "Болт"}, {"MAT_METOD", "FIFO"}}).ok);
    // The next code is counted as a number, so 99 is followed by 100 although it has one more
    // digit.
    EXPECT_EQ(m.NewRow(2, true, 20).value("MAT_CODE").toString(), "100");
    // The last argument of NewRow is the percentage that the new row takes into MAT_DDSPROC.
    EXPECT_DOUBLE_EQ(m.NewRow(2, true, 20).value("MAT_DDSPROC").toDouble(), 20);
    EXPECT_EQ(m.NewRow(2, true, 20).value("MAT_ME").toString(), "Бр.");
    // Code 125 is already used in kind 1. The key puts the kind before the code, 3 and "125"
    // giving "3125", so the same code can exist in several kinds.
    ASSERT_TRUE(m.Save(3, {{"MAT_CODE", "125"}, {"MAT_NAME", "Стока"}}).ok);
    EXPECT_EQ(One("SELECT MAT_KEY FROM MAT WHERE MAT_VID = 3 AND MAT_CODE = '125'").toString(),
              "3125");
    EXPECT_EQ(One("SELECT MAT_INDEX FROM MAT WHERE MAT_VID = 3 AND MAT_CODE = '125'").toLongLong(),
              3125);
    // Save was given "FIFO" for this material but stores "Средна": the passed method is not kept
    // for this row.
    EXPECT_EQ(One("SELECT MAT_METOD FROM MAT WHERE MAT_VID = 2 AND MAT_CODE = '99'").toString(),
              "Средна");
    // Only the kind's rows are printed, the kind bound.
    const QList<Row> kind3 = m.PrintRows(3, "MAT_CODE", "", 'S');
    ASSERT_EQ(kind3.size(), 1);
    EXPECT_EQ(kind3[0].value("MAT_NAME").toString(), "Стока");
    // 'S' matches from the start of the name and 'F' anywhere in it. "ОЛ" lies inside "БОЛТ", so
    // 'F' finds it and 'S' does not. The lower-case "бол" is found as well, though MATNAME holds
    // capitals.
    EXPECT_EQ(m.PrintRows(2, "MATNAME", "бол", 'S').size(), 1);
    EXPECT_EQ(m.PrintRows(2, "MATNAME", "ОЛ", 'F').size(), 1);
    EXPECT_EQ(m.PrintRows(2, "MATNAME", "ОЛ", 'S').size(), 0);
    // A column name from outside the list never reaches the SQL.
    EXPECT_FALSE(m.PrintRows(1, "MAT_CODE; DELETE FROM MAT", "", 'S').isEmpty());
}

TEST_F(RegDbTest, CurrencyDefaultsAndUnits)
{
    ValDb v(db());
    // The second argument chooses the default valuation method: 1 gives "Средна", 2 gives
    // "Фиксинг".
    Row r = v.NewRow(false, 1);
    EXPECT_EQ(r.value("VAL_METOD").toString(), "Средна");
    EXPECT_EQ(r.value("VAL_ME").toInt(), 1);
    EXPECT_EQ(v.NewRow(false, 2).value("VAL_METOD").toString(), "Фиксинг");
    ASSERT_TRUE(v.Save({{"VAL_CODE", "JPY"}, {"VAL_NAME", "Йена"}, {"VAL_ME", 100}}).ok);
    int me = 0;
    // Outputs the caller does not want may be null; here only the unit count is asked for.
    ASSERT_TRUE(v.Rate("JPY", nullptr, &me));
    EXPECT_EQ(me, 100);
    EXPECT_EQ(One("SELECT VALNAME FROM VAL WHERE VAL_CODE = 'JPY'").toString(), "ЙЕНА");
    // An unknown currency is reported by the return value, with both outputs left out.
    EXPECT_FALSE(v.Rate("XXX", nullptr, nullptr));
}

TEST_F(RegDbTest, TodaysRateBecomesTheCurrentRate)
{
    VKursDb k(db());
    // The current day is passed in, so the result does not depend on the clock of the machine.
    const QDate today(2024, 6, 3);
    ASSERT_TRUE(k.Save({{"VALK_DATA", QDate(2024, 6, 1)}, {"VALK_VAL", "USD"}, {"VALK_BNBKURS", 1.7}},
                       {}, {}, today)
                    .ok);
    const double before = One("SELECT VAL_BNB FROM VAL WHERE VAL_CODE = 'USD'").toDouble();
    // The rate saved above is dated two days before "today", so it goes into the rate table but
    // must leave the currency's current rate alone.
    EXPECT_NE(before, 1.7);
    ASSERT_TRUE(k.Save({{"VALK_DATA", today}, {"VALK_VAL", "USD"}, {"VALK_BNBKURS", 1.8123456}}, {},
                       {}, today)
                    .ok);
    // The rate is dated today, so it is copied to the currency, and all seven decimals survive.
    EXPECT_DOUBLE_EQ(One("SELECT VAL_BNB FROM VAL WHERE VAL_CODE = 'USD'").toDouble(), 1.8123456);

    // The date is checked first; the currency is looked up once there is one.
    EXPECT_EQ(k.Save({{"VALK_VAL", "USD"}}).message, "Моля въведете датата.");
    EXPECT_EQ(k.Save({{"VALK_DATA", today}, {"VALK_VAL", "ZZZ"}}).message, "Непознат вид валута.");
    // Date and currency together identify a rate, so a second USD rate for the same day is refused
    // even though its value differs.
    Outcome dup = k.Save({{"VALK_DATA", today}, {"VALK_VAL", "USD"}, {"VALK_BNBKURS", 2.0}}, {}, {},
                         today);
    EXPECT_FALSE(dup.ok);
    EXPECT_TRUE(dup.message.endsWith("Вероятна причина дублиране на запис."));
}

TEST_F(RegDbTest, ExportThenImportAddsNothing)
{
    VKursDb k(db());
    // "Today" is set to a day far from the rate's date, so this save does not change the current
    // EURO rate.
    ASSERT_TRUE(k.Save({{"VALK_DATA", QDate(2024, 1, 2)}, {"VALK_VAL", "EURO"}, {"VALK_BNBKURS", 1.95583}},
                       {}, {}, QDate(2000, 1, 1))
                    .ok);
    const QString path = fb->dir() + "/ValKurs.xml";
    QString msg;
    ASSERT_TRUE(k.ExportXml(path, &msg)) << msg.toStdString();
    EXPECT_EQ(msg, "Данните за валутните курсове са експортирани успешно във файл: " + path);
    // The whole table is kept as text, so any added, lost or altered row shows up in the
    // comparisons below.
    const QStringList before = mirt::test::tableRows(db(), "VKURS");
    // Every row of the file is already in the table. Such rows count neither as added nor as
    // failed, hence the two zeros in the message.
    ASSERT_TRUE(k.ImportXml(path, &msg)) << msg.toStdString();
    EXPECT_EQ(msg, "Данните за валутните курсове са импортирани успешно от файл: " + path +
                       "\rДобавени са само липсващите данни.\rДобавени редове: 0\rНеуспешни "
                       "редове: 0");
    EXPECT_EQ(mirt::test::tableRows(db(), "VKURS"), before);

    // Into an empty table the same file brings every rate back.
    {
        mirt::db::WriteGuard g(db().IBTrans());
        QSqlQuery q = db().query();
        ASSERT_TRUE(db().exec(q, "DELETE FROM VKURS"));
        ASSERT_TRUE(g.commit());
    }
    int steps = 0;
    // The callback runs once per row of the file, which the step count below compares with the
    // number of exported rates.
    ASSERT_TRUE(k.ImportXml(path, &msg, [&](int, int) { ++steps; })) << msg.toStdString();
    EXPECT_EQ(mirt::test::tableRows(db(), "VKURS"), before);
    EXPECT_EQ(steps, before.size());

    // A file that is not an export is refused with the import's message.
    QFile f(fb->dir() + "/other.xml");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Well-formed XML, but without the structure of an export, so the refusal does not come from
    // broken markup.
    f.write("<x/>");
    f.close();
    EXPECT_FALSE(k.ImportXml(f.fileName(), &msg));
    EXPECT_TRUE(msg.startsWith("Грешка: ")) << msg.toStdString();
    EXPECT_TRUE(msg.endsWith("\rпри опит за импорт на валутните курсове от файл: " + f.fileName()));
}

TEST_F(RegDbTest, RateFilesLoadWholeOrNotAtAll)
{
    VKursDb k(db());
    // The file object is local to the lambda, so its destructor flushes and closes the file before
    // the import opens the returned path.
    auto write = [&](const QString &name, const QByteArray &text) {
        QFile f(fb->dir() + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    };
    QString msg;
    // Variant I; an unknown currency and a zero rate are skipped by the database.
    ASSERT_TRUE(k.ImportRateFile(write("bnb.csv", "5.3.2024;USD;1,5\r\n5.3.2024;ZZZ;2\r\n"
                                                  "6.3.2024;USD;0\r\n"),
                                 ";", true, &msg))
        << msg.toStdString();
    // The row went through both conversions: "5.3.2024" was read as a date and "1,5" as 1.5.
    EXPECT_DOUBLE_EQ(One("SELECT VALK_BNBKURS FROM VKURS WHERE VALK_DATA = ? AND VALK_VAL = 'USD'",
                         {QDate(2024, 3, 5)})
                         .toDouble(),
                     1.5);
    // The zero rate leaves no row for its date, yet the import as a whole succeeded.
    EXPECT_EQ(One("SELECT COUNT(*) FROM VKURS WHERE VALK_DATA = ?", {QDate(2024, 3, 6)}).toInt(), 0);
    // Variant II: the code from the file name.
    ASSERT_TRUE(k.ImportRateFile(write("usd.csv", "7.3.2024;1,6\n"), ";", false, &msg))
        << msg.toStdString();
    // The lines hold no currency, so the name usd.csv matters here: it is what makes this a USD
    // rate.
    EXPECT_EQ(One("SELECT COUNT(*) FROM VKURS WHERE VALK_DATA = ? AND VALK_VAL = 'USD'",
                  {QDate(2024, 3, 7)})
                  .toInt(),
              1);

    // Taken after the good loads; the comparison further down shows that neither of the two
    // failing files left a trace.
    const QStringList before = mirt::test::tableRows(db(), "VKURS");
    // A broken line 2: nothing of line 1 is loaded.
    EXPECT_FALSE(k.ImportRateFile(write("bad.csv", "8.3.2024;USD;1,5\n8.3.2024 EURO 2\n"), ";", true,
                                  &msg));
    EXPECT_TRUE(msg.startsWith("Нарушена структура на запис: 2\r")) << msg.toStdString();
    // The database fails on row 2: row 1 is rolled back and the failure is reported.
    const QString longCode = QString(25, 'X');
    const QString failing = write("fail.csv", "9.3.2024;USD;1,5\n9.3.2024;" + longCode.toLatin1() +
                                                  ";2\n");
    EXPECT_FALSE(k.ImportRateFile(failing, ";", true, &msg));
    EXPECT_TRUE(msg.startsWith("Грешка: ")) << msg.toStdString();
    EXPECT_TRUE(msg.endsWith("\rпри опит за зареждане на валутните курсове от файл: " + failing))
        << msg.toStdString();
    EXPECT_EQ(mirt::test::tableRows(db(), "VKURS"), before);
    // A file that cannot be opened.
    EXPECT_FALSE(k.ImportRateFile(fb->dir() + "/missing.csv", ";", true, &msg));
    // This message ends without the file's path, unlike the one for a failure during loading.
    EXPECT_TRUE(msg.endsWith("\rпри опит за зареждане на валутните курсове.")) << msg.toStdString();
}

namespace {

// Rates that read as numbers and dates but cannot be meant; the working year is 2024.
struct BadRate
{
    const char *name;
    const char *line; // variant I: date;code;rate
    // The same date and rate as in the text line, already typed, because the XML test builds its
    // rows from values and not from text.
    QDate date;
    double rate;
    // The words that must follow the row number in the import's message.
    const char *why;
};
// Shared by the rate-file and the XML test. The "year 24" case has both a bad date and a negative
// rate but expects the date as the reason, so the date is judged first. The dates 31.12.1989 and
// 1.1.2026 lie one day outside the accepted range on either side.
const BadRate kBadRates[] = {
    {"an endless rate", "11.3.2024;USD;inf", QDate(2024, 3, 11), HUGE_VAL, "курсът inf"},
    {"not a number", "12.3.2024;USD;nan", QDate(2024, 3, 12), std::nan(""), "курсът nan"},
    {"a negative rate", "13.3.2024;USD;-1,5", QDate(2024, 3, 13), -1.5, "курсът -1.5"},
    {"an absurd rate", "14.3.2024;USD;1e308", QDate(2024, 3, 14), 1e308, "курсът 1e+308"},
    {"year 24", "05.03.0024;USD;-2,5", QDate(24, 3, 5), -2.5, "датата 05.03.0024"},
    {"the first year of the calendar", "08.03.0001;USD;1,5", QDate(1, 3, 8), 1.5,
     "датата 08.03.0001"},
    {"before the lev's rates", "31.12.1989;USD;1,5", QDate(1989, 12, 31), 1.5,
     "датата 31.12.1989"},
    {"after the next year", "1.1.2026;USD;1,5", QDate(2026, 1, 1), 1.5, "датата 01.01.2026"},
};

// Counts the rates of a day in all currencies, so a test needs dates that no other test uses.
int RatesOn(mirt::db::Database &db, const QDate &date)
{
    EXPECT_TRUE(mirt::db::ensureRead(db));
    QSqlQuery q = db.query();
    EXPECT_TRUE(db.exec(q, "SELECT COUNT(*) FROM VKURS WHERE VALK_DATA = ?", {date}) && q.next());
    return q.value(0).toInt();
}

// Runs one statement in a transaction of its own and commits it. A failed ASSERT returns from
// here, not from the calling test.
void Exec(mirt::db::Database &db, const QString &sql)
{
    mirt::db::WriteGuard g(db.IBTrans());
    QSqlQuery q = db.query();
    ASSERT_TRUE(db.exec(q, sql)) << db.lastError().toStdString();
    ASSERT_TRUE(g.commit());
}

} // namespace

TEST_F(RegDbTest, RateFileRowsOutOfRangeAreRefusedByRowAndTheOthersStored)
{
    // The second argument is the working year, which sets the last accepted date to the end of
    // 2025.
    VKursDb k(db(), 2024);
    // A good row stands before and after the bad ones, so the test sees that loading goes on past
    // a refusal.
    QByteArray text = "10.3.2024;USD;1,51\n";
    for (const BadRate &c : kBadRates)
        text += QByteArray(c.line) + "\n";
    text += "20.3.2024;USD;1,52\n";
    QFile f(fb->dir() + "/ranges.csv");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    QString msg;
    RateCounts counts;
    // Refused values do not fail the import: it returns true and lists the rows. A line with a
    // broken structure, by contrast, rejects the whole file.
    ASSERT_TRUE(k.ImportRateFile(f.fileName(), ";", true, &msg, {}, &counts)) << msg.toStdString();
    EXPECT_TRUE(msg.startsWith("Следните редове не са заредени:\r")) << msg.toStdString();
    for (int i = 0; i < int(std::size(kBadRates)); ++i) {
        const BadRate &c = kBadRates[i];
        EXPECT_TRUE(msg.contains(QStringLiteral("\rРед %1: ").arg(i + 2) + c.why))
            << c.name << ": " << msg.toStdString();
        EXPECT_EQ(RatesOn(db(), c.date), 0) << c.name;
    }
    EXPECT_EQ(RatesOn(db(), QDate(2024, 3, 10)), 1);
    EXPECT_EQ(RatesOn(db(), QDate(2024, 3, 20)), 1);
    EXPECT_EQ(counts.added, 2);
    EXPECT_EQ(counts.failed, int(std::size(kBadRates)));
    // The 8 is written out in the expected text, so adding a case to kBadRates means changing it
    // here too.
    EXPECT_TRUE(msg.endsWith("\rОстаналите редове са заредени от файл: " + f.fileName() +
                             "\rДобавени редове: 2\rНеуспешни редове: 8"))
        << msg.toStdString();
}

TEST_F(RegDbTest, XmlImportReportsEachFailingRowAndKeepsTheOthers)
{
    // The trigger makes the insert for 2 April fail inside the database, after the import's own
    // checks have let the row through.
    regtest::RefuseRatesOn(db(), QDate(2024, 4, 2));
    namespace dp = mirt::datapacket;
    dp::DataPacket p = VKursDb::XmlLayout();
    p.rows << QVariantList{QDate(2024, 4, 1), "USD", 0.0, 1.71};
    for (const BadRate &c : kBadRates)
        if (std::isfinite(c.rate)) // the file format itself holds finite numbers only
            p.rows << QVariantList{c.date, "USD", 0.0, c.rate};
    // The last three rows are one refused by the trigger, one with no rate and a good one, so a
    // success follows both kinds of failure.
    p.rows << QVariantList{QDate(2024, 4, 2), "USD", 0.0, 1.72}
           << QVariantList{QDate(2024, 4, 3), "USD", 0.0, QVariant()}
           << QVariantList{QDate(2024, 4, 4), "USD", 0.0, 1.74};
    const QString path = fb->dir() + "/failing.xml";
    QString error;
    ASSERT_TRUE(dp::Save(path, p, &error)) << error.toStdString();

    VKursDb k(db(), 2024);
    QString msg;
    RateCounts counts;
    // As with the rate file, failing rows do not make the import return false; the counts and the
    // message report them.
    EXPECT_TRUE(k.ImportXml(path, &msg, {}, &counts)) << msg.toStdString();
    // The trigger goes first because it uses the exception. Both are removed before the results
    // are checked, as the database is shared with the other tests.
    Exec(db(), "DROP TRIGGER T_NO_RATE");
    Exec(db(), "DROP EXCEPTION E_NO_RATE");
    EXPECT_EQ(RatesOn(db(), QDate(2024, 4, 1)), 1);
    EXPECT_EQ(RatesOn(db(), QDate(2024, 4, 4)), 1);
    for (const QDate &d : {QDate(2024, 4, 2), QDate(2024, 4, 3)})
        EXPECT_EQ(RatesOn(db(), d), 0) << d.toString().toStdString();
    // Ten rows are written: a good one, six finite bad rates and the last three. Two are good, so
    // bad is 8, which is also the number of the row the trigger refuses; bad + 1 is the row
    // without a rate.
    const int bad = int(p.rows.size()) - 2;
    EXPECT_EQ(counts.added, 2);
    EXPECT_EQ(counts.failed, bad);
    EXPECT_TRUE(msg.startsWith("Грешка: Ред 2: ")) << msg.toStdString();
    // The database's own text names the failing row.
    const QString dbFailure = msg.section(QStringLiteral("\rРед %1: ").arg(bad), 1);
    EXPECT_TRUE(dbFailure.contains("курсът е отказан")) << msg.toStdString();
    EXPECT_TRUE(msg.contains(QStringLiteral("\rРед %1: липсва дата, валута или курс.").arg(bad + 1)))
        << msg.toStdString();
    EXPECT_TRUE(msg.endsWith("\rпри опит за импорт на валутните курсове от файл: " + path +
                             QStringLiteral("\rДобавени редове: 2\rНеуспешни редове: %1").arg(bad)))
        << msg.toStdString();
}
