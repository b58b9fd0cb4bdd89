// The start data of the VAT return, the VAT month closing and the export and import of the
// stored returns, on a real database.
#include "DataPacket.h"
#include "Database.h"
#include "DeklClose.h"
#include "DeklStart.h"
#include "DeklSuite.h"
#include "UiRecorder.h"
#include "MainDat.h"
#include "SysPar.h"

using namespace mirt;
using namespace mirt::vat;
using vattest::Lv;
using vattest::S;

namespace {

class DeklStartTest : public vattest::DeklSuite<DeklStartTest>
{
protected:
    void SetUp() override
    {
        WorkYear = 2024;
        SysTekMes = 4;
        SysTotalDec = 2;
        CfgDDS = true;
        Empty({"DDS2007", "DDSREG", "VIESDEKL"});
    }
    static QString Lock(const char *p)
    {
        return Value("SELECT LOCKMES FROM DDS2007 WHERE GODMES = ?", {p}).toString().trimmed();
    }
    DeklStartData Filled(const char *period)
    {
        DeklStartData d;
        QString error;
        EXPECT_TRUE(start.Load(period, &d, &error)) << S(error);
        for (int i = 0; i < 12; ++i) {
            d.taxable[size_t(i)] = Money::Units(1000 + i);
            d.zero[size_t(i)] = Money::Units(10);
            d.exempt[size_t(i)] = Money::Units(1);
        }
        d.startPer = "202311";
        d.startSuma = Lv("120.50");
        d.queue[1].vnos = Lv("200");
        d.queue[1].rest = Lv("79.50");
        d.queue[1].ost = Lv("120.50");
        return d;
    }

    vattest::Recorder rec;
    TDeklStart start{fb->db()};
};

} // namespace

TEST_F(DeklStartTest, RowLabelsOfAPeriod)
{
    DeklStartData d;
    QString error;
    ASSERT_TRUE(start.Load("202402", &d, &error)) << S(error);
    EXPECT_EQ(S(d.queue[0].data), "202311");
    EXPECT_EQ(S(d.queue[3].data), "202402");
    EXPECT_EQ(S(d.months[0]), "202303");
    EXPECT_EQ(S(d.months[10]), "202401");
    EXPECT_EQ(S(d.months[11]), "202402");
    EXPECT_FALSE(d.closed);
}

TEST_F(DeklStartTest, SavedStartDataWriteTheStartMonthAndTwelveTurnoverMonths)
{
    DeklStartData d = Filled("202312");
    ASSERT_TRUE(start.Save(d));
    EXPECT_FALSE(fb->db().IBTrans().InTransaction()); // committed before the message
    EXPECT_EQ(S(rec.messages.last()), "Началните данни за месец 12 на 2023 година са записани успешно.");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DDS2007").toInt(), 12);
    EXPECT_EQ(S(Lock("202312")), "0");
    // The 11 months before the start month.
    EXPECT_DOUBLE_EQ(Value("SELECT OBOROT11 FROM DDS2007 WHERE GODMES = '202312'").toDouble(),
                     1000 * 11 + 55);
    EXPECT_DOUBLE_EQ(Value("SELECT VOD FROM DDS2007 WHERE GODMES = '202312'").toDouble(), 110);
    EXPECT_DOUBLE_EQ(Value("SELECT OST70 FROM DDS2007 WHERE GODMES = '202312'").toDouble(), 120.5);
    EXPECT_EQ(S(Value("SELECT KTDATA FROM DDS2007 WHERE GODMES = '202312'").toString().trimmed()),
              "202311");
    // A turnover month holds only its period and R1..R3.
    EXPECT_EQ(S(Lock("202301")), "");
    EXPECT_DOUBLE_EQ(Value("SELECT R1 FROM DDS2007 WHERE GODMES = '202301'").toDouble(), 1000);
    EXPECT_DOUBLE_EQ(Value("SELECT R3 FROM DDS2007 WHERE GODMES = '202301'").toDouble(), 1);
    EXPECT_DOUBLE_EQ(Value("SELECT K11 FROM DDS2007 WHERE GODMES = '202301'").toDouble(), 0);

    // Read back: the grids as saved; the start month's figures come from its cells (zero).
    DeklStartData back;
    QString error;
    ASSERT_TRUE(start.Load("202312", &back, &error));
    EXPECT_EQ(S(back.startPer), "202311");
    EXPECT_EQ(back.startSuma, Lv("120.50"));
    EXPECT_EQ(back.queue[1], (DeklSlot{"202310", Lv("200"), Lv("79.50"), Lv("120.50")}));
    EXPECT_EQ(back.taxable[0], Money::Units(1000));
    EXPECT_TRUE(back.taxable[11].isZero());
}

TEST_F(DeklStartTest, ChecksBeforeSaving)
{
    const struct
    {
        const char *what;
        std::function<void(DeklStartData &)> change;
        const char *message;
    } cases[] = {
        {"credit without period", [](DeklStartData &d) { d.startPer.clear(); },
         "Не са въведени годината и месеца на данъчния кредит."},
        {"period without credit", [](DeklStartData &d) { d.startSuma = Money(); },
         "Не е въведена сумата на данъчния кредит."},
        {"negative credit", [](DeklStartData &d) { d.startSuma = -Money::Units(1); },
         "Въведеният данъчен кредит за приспадане е отрицателен."},
        {"year of the credit", [](DeklStartData &d) { d.startPer = "202511"; },
         "Невалиден година в период за възникване на данъчни кредит - 2025"},
        {"negative queue", [](DeklStartData &d) { d.queue[2].rest = -Money::Units(1); },
         "В таблицата за приспадането на данъчния кредит е въведена отрицателна сума на ред 3"},
    };
    for (const auto &c : cases) {
        DeklStartData d = Filled("202312");
        c.change(d);
        rec.messages.clear();
        EXPECT_FALSE(start.Save(d)) << c.what;
        ASSERT_EQ(rec.messages.size(), 1) << c.what;
        EXPECT_EQ(S(rec.messages[0]), c.message) << c.what;
    }
    DeklStartData d = Filled("200512");
    EXPECT_FALSE(start.Save(d));
    EXPECT_EQ(S(rec.messages.last()), "Невалиден година в зададения период - 2005");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DDS2007").toInt(), 0);

    // Questions: No stops, Yes goes on.
    d = Filled("202312");
    d.zero.fill(Money());
    d.taxable[4] = -Money::Units(5);
    rec.answers = {false};
    EXPECT_FALSE(start.Save(d));
    EXPECT_EQ(S(rec.questions.last()),
              "Не са въведени достаки с нулева ставка за последните 12 месеца. Ще продължите ли ?");
    rec.answers = {true, true};
    EXPECT_TRUE(start.Save(d));
    EXPECT_EQ(S(rec.questions.last()),
              "В колоната за облагаемите доставки е въведена отрицателна сума на ред 5\n"
              "Моля потвърдете верността на данните ?");
}

TEST_F(DeklStartTest, ClosedStartPeriodNeedsUnlockingAndStaysClosed)
{
    Exec("INSERT INTO DDS2007 (GODMES, LOCKMES, K11) VALUES ('202312', '1', 77)");
    DeklStartData d = Filled("202312");
    EXPECT_TRUE(d.closed);
    rec.answers = {false};
    EXPECT_FALSE(start.Unlock(&d));
    ASSERT_EQ(rec.questions.size(), 1);
    EXPECT_EQ(S(rec.questions[0]),
              "Данните за периода са отчетени! Тяхната промяна може да доведе до нежелани "
              "несъответствия в справките-декларации за месечните периоди.\n"
              "Желаете да отключите периода по ДДС ?");
    CfgDDS = false;
    EXPECT_FALSE(start.Unlock(&d));
    EXPECT_EQ(S(rec.messages.last()), "Нямате права за достъп до тази функция.");
    CfgDDS = true;
    rec.answers = {true};
    ASSERT_TRUE(start.Unlock(&d));
    ASSERT_TRUE(start.Save(d));
    EXPECT_EQ(S(Lock("202312")), "1");
    EXPECT_DOUBLE_EQ(Value("SELECT K11 FROM DDS2007 WHERE GODMES = '202312'").toDouble(), 77);
}

TEST_F(DeklStartTest, ProposedPeriodIsTheLastClosedMonth)
{
    EXPECT_EQ(S(start.ProposedPeriod()), "202312");
    Exec("INSERT INTO DDS2007 (GODMES, LOCKMES) VALUES ('202402', '1')");
    Exec("INSERT INTO DDS2007 (GODMES, LOCKMES) VALUES ('202403', '0')");
    EXPECT_EQ(S(start.ProposedPeriod()), "202402");
}

TEST_F(DeklStartTest, MonthsCloseInOrderOneAtATime)
{
    // January: only start turnovers; February closed; March stored; April missing.
    Exec("INSERT INTO DDS2007 (GODMES, R1) VALUES ('202401', 5)");
    Exec("INSERT INTO DDS2007 (GODMES, LOCKMES) VALUES ('202402', '1')");
    Exec("INSERT INTO DDS2007 (GODMES, LOCKMES) VALUES ('202403', '0')");
    rec.answers = {true, false};
    EXPECT_FALSE(CloseDeklMonth(fb->db()));
    ASSERT_EQ(rec.questions.size(), 2);
    EXPECT_EQ(S(rec.questions[0]),
              "ВНИМАНИЕ! След приключването на месеца по ДДС няма да можете правите корекции на "
              "документите по ДДС за месец март. Ще продължите ли ?");
    EXPECT_EQ(S(rec.questions[1]),
              "ВНИМАНИЕ! След приключването на месеца по ДДС няма да можете правите корекции на "
              "документите по ДДС за месец март. Моля подтвърдете приключването на месеца.");
    EXPECT_EQ(S(Lock("202403")), "0");
    rec.answers = {true, true};
    {
        // The closing said nothing when it was done.
        test::UiRecorder ui;
        EXPECT_TRUE(CloseDeklMonth(fb->db()));
        EXPECT_EQ(ui.messages, QStringList({"Месец март 2024 е приключен по ДДС."}));
    }
    EXPECT_FALSE(fb->db().IBTrans().InTransaction()); // committed
    EXPECT_EQ(S(Lock("202403")), "1");
    // April has no stored return: nothing is closed.
    EXPECT_FALSE(CloseDeklMonth(fb->db()));
    EXPECT_EQ(S(rec.messages.last()), "ВНИМАНИЕ! За месец априлне са подготвени данни по ДДС! "
                                      "Месецът не може да бъде приключен.");
    Exec("INSERT INTO DDS2007 (GODMES, LOCKMES) VALUES ('202404', '1')");
    EXPECT_FALSE(CloseDeklMonth(fb->db()));
    EXPECT_EQ(S(rec.messages.last()),
              "ВНИМАНИЕ! Всички справки до текущия месец април по ДДС са приключени.");
}

TEST_F(DeklStartTest, ExportAndImportAddOnlyMissingMonths)
{
    Exec("INSERT INTO DDS2007 (GODMES, LOCKMES, K11, KTDATA) VALUES ('202401', '1', 12.5, "
         "'202312')");
    Exec("INSERT INTO DDS2007 (GODMES, LOCKMES, K11) VALUES ('202402', '0', 7)");
    Exec("INSERT INTO DDSREG (GODMES, INDDS, BULSTAT, FIRMA, VIDLICE) VALUES ('0', 'BG1', '1', "
         "'Ф', 'R')");
    Exec("INSERT INTO VIESDEKL (GODMES, VIN, VOD, DANPER) VALUES ('202401', 'DE1', 3, '01/2024')");
    QTemporaryDir dir;
    const QString path = dir.filePath("DDS.xml");
    ASSERT_TRUE(ExportDekl(fb->db(), path));
    EXPECT_EQ(S(rec.messages.last()),
              S("Данните от справките-декларации по ДДС са експортирани успешно във файл: " + path));
    EXPECT_TRUE(QFile::exists(DeklSidePath(path, "VIESDEKL")));

    // February changed since, January gone: only January comes back.
    Exec("UPDATE DDS2007 SET K11 = 99 WHERE GODMES = '202402'");
    Exec("DELETE FROM DDS2007 WHERE GODMES = '202401'");
    Exec("DELETE FROM VIESDEKL");
    // Rows for 2006 and for month 13 are passed over and counted.
    datapacket::DataPacket p;
    QString error;
    ASSERT_TRUE(datapacket::Load(path, &p, &error)) << S(error);
    QVariantList bad = p.rows[0];
    bad[0] = QString("200612");
    p.rows << bad;
    bad[0] = QString("202413");
    p.rows << bad;
    ASSERT_TRUE(datapacket::Save(path, p, &error)) << S(error);

    ASSERT_TRUE(ImportDekl(fb->db(), path));
    EXPECT_EQ(S(rec.messages.last()),
              S("Данните от справките-декларации по ДДС са импортирани успешно от файл: " + path +
                "\nДобавени са само липсващи месечни данни.\nПропуснати редове: 2"
                "\nDDS2007, ред 3: периодът \"200612\" не е месец след 2006 г."
                "\nDDS2007, ред 4: периодът \"202413\" не е месец след 2006 г."));
    EXPECT_DOUBLE_EQ(Value("SELECT K11 FROM DDS2007 WHERE GODMES = '202401'").toDouble(), 12.5);
    EXPECT_EQ(S(Lock("202401")), "1");
    EXPECT_DOUBLE_EQ(Value("SELECT K11 FROM DDS2007 WHERE GODMES = '202402'").toDouble(), 99);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DDS2007").toInt(), 2);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM VIESDEKL").toInt(), 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DDSREG").toInt(), 1);

    // A file of another shape is refused whole.
    p.fields.removeLast();
    for (QVariantList &r : p.rows)
        r.removeLast();
    ASSERT_TRUE(datapacket::Save(path, p, &error)) << S(error);
    EXPECT_FALSE(ImportDekl(fb->db(), path));
    EXPECT_TRUE(rec.messages.last().startsWith("Грешка: "));
}

namespace {

// A row of an exported file with some columns changed.
QVariantList Changed(const datapacket::DataPacket &p, QVariantList row,
                     const QList<QPair<const char *, QVariant>> &values)
{
    for (const auto &[col, v] : values) {
        const int i = p.fieldIndex(QString::fromLatin1(col));
        EXPECT_GE(i, 0) << col;
        row[i] = v;
    }
    return row;
}

} // namespace

TEST_F(DeklStartTest, ImportRefusesValuesOutOfRangeAndMonthsClosedOutOfOrder)
{
    Exec("INSERT INTO DDS2007 (GODMES, LOCKMES, K11) VALUES ('202401', '1', 1)");
    Exec("INSERT INTO DDS2007 (GODMES, LOCKMES, K11) VALUES ('202402', '0', 2)");
    Exec("INSERT INTO DDSREG (GODMES, INDDS, BULSTAT, FIRMA, VIDLICE) VALUES ('202402', 'BG1', "
         "'1', 'Ф', 'R')");
    Exec("INSERT INTO VIESDEKL (GODMES, VIN, VOD) VALUES ('202402', 'DE1', 3)");
    QTemporaryDir dir;
    const QString path = dir.filePath("DDS.xml");
    ASSERT_TRUE(ExportDekl(fb->db(), path));
    datapacket::DataPacket dds, reg, vies;
    QString error;
    ASSERT_TRUE(datapacket::Load(path, &dds, &error)) << S(error);
    ASSERT_TRUE(datapacket::Load(DeklSidePath(path, "DDSREG"), &reg, &error)) << S(error);
    ASSERT_TRUE(datapacket::Load(DeklSidePath(path, "VIESDEKL"), &vies, &error)) << S(error);
    const QVariantList month = dds.rows[1], declarant = reg.rows[0], line = vies.rows[0];

    struct Case
    {
        const char *name;
        datapacket::DataPacket *file;
        QVariantList row;
        const char *why; // nullptr: added
    } cases[] = {
        {"January of the next year closed", &dds,
         Changed(dds, month, {{"GODMES", "202501"}, {"LOCKMES", "1"}}), nullptr},
        {"February closed after the January of the same file", &dds,
         Changed(dds, month, {{"GODMES", "202502"}, {"LOCKMES", "1"}}), nullptr},
        {"a month closed after an open one", &dds,
         Changed(dds, month, {{"GODMES", "202403"}, {"LOCKMES", "1"}}),
         "DDS2007, ред %1: месецът е приключен, а месец февруари преди него не е."},
        {"a month closed after a missing one", &dds,
         Changed(dds, month, {{"GODMES", "202504"}, {"LOCKMES", "1"}}),
         "DDS2007, ред %1: месецът е приключен, а месец март преди него не е."},
        {"an open month", &dds, Changed(dds, month, {{"GODMES", "202404"}}), nullptr},
        {"an amount beyond its column", &dds,
         Changed(dds, month, {{"GODMES", "202405"}, {"K11", 1e300}}),
         "DDS2007, ред %1: K11 не е сума."},
        {"a lock that is no flag", &dds,
         Changed(dds, month, {{"GODMES", "202406"}, {"LOCKMES", "2"}}),
         "DDS2007, ред %1: LOCKMES е \"2\" (приключен месец е 1, отворен 0)."},
        {"an open credit period that is no period", &dds,
         Changed(dds, month, {{"GODMES", "202407"}, {"KTDATA", "2024AB"}}),
         "DDS2007, ред %1: KTDATA \"2024AB\" не е период."},
        {"a refund flag beyond its range", &dds,
         Changed(dds, month, {{"GODMES", "202408"}, {"DDS166", 5}}),
         "DDS2007, ред %1: DDS166 е 5 (допустими са 0 и 1)."},
        {"a negative count of documents", &dds,
         Changed(dds, month, {{"GODMES", "202409"}, {"PRODDOCS", -3}}),
         "DDS2007, ред %1: PRODDOCS е отрицателен брой документи."},
        {"declarant data of a new month", &reg, Changed(reg, declarant, {{"GODMES", "202501"}}),
         nullptr},
        {"a declarant kind that is neither", &reg,
         Changed(reg, declarant, {{"GODMES", "202404"}, {"VIDLICE", "X"}}),
         "DDSREG, ред %1: VIDLICE е \"X\" (допустими са R и A)."},
        {"declarant data of a month closed before", &reg,
         Changed(reg, declarant, {{"GODMES", "202401"}}), "DDSREG, ред %1: месец 202401 е приключен."},
        {"a VIES line of a month this file closes", &vies,
         Changed(vies, line, {{"GODMES", "202501"}}), nullptr},
        {"a VIES line of a month closed before", &vies,
         Changed(vies, line, {{"GODMES", "202401"}}), "VIESDEKL, ред %1: месец 202401 е приключен."},
        {"a VIES line without a VAT number", &vies,
         Changed(vies, line, {{"GODMES", "202404"}, {"VIN", ""}}), "VIESDEKL, ред %1: липсва VIN."},
    };
    for (Case &c : cases)
        c.file->rows << c.row;
    ASSERT_TRUE(datapacket::Save(path, dds, &error)) << S(error);
    ASSERT_TRUE(datapacket::Save(DeklSidePath(path, "DDSREG"), reg, &error)) << S(error);
    ASSERT_TRUE(datapacket::Save(DeklSidePath(path, "VIESDEKL"), vies, &error)) << S(error);

    ASSERT_TRUE(ImportDekl(fb->db(), path));
    const QString shown = rec.messages.last();
    int refused = 0;
    for (const Case &c : cases) {
        const QString table = c.file == &dds ? "DDS2007" : c.file == &reg ? "DDSREG" : "VIESDEKL";
        const int fi = c.file->fieldIndex("GODMES");
        const QString period = c.row[fi].toString();
        QString sql = "SELECT COUNT(*) FROM " + table + " WHERE GODMES = ?";
        QVariantList key{period};
        if (c.file == &vies) {
            sql += " AND VIN = ?";
            key << c.row[c.file->fieldIndex("VIN")];
        }
        EXPECT_EQ(Value(sql, key).toInt(), c.why ? 0 : 1) << c.name;
        if (!c.why)
            continue;
        ++refused;
        const int row = int(c.file->rows.indexOf(c.row)) + 1;
        EXPECT_TRUE(shown.contains("\n" + QString::fromUtf8(c.why).arg(row))) << c.name << "\n"
                                                                             << S(shown);
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("\nПропуснати редове: %1\n").arg(refused)))
        << S(shown);
    EXPECT_EQ(S(Lock("202502")), "1");
}
