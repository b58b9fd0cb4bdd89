// DEKLAR.TXT and VIES.TXT byte for byte, their field checks and their writing.
#include "DDSData.h"
#include "DeklFile.h"
#include "VatTestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirt::vat;
using vattest::S;

namespace {

Money Lv(const char *text)
{
    Money m;
    EXPECT_TRUE(Money::Parse(QString::fromLatin1(text), &m)) << text;
    return m;
}

QByteArray Win(const QString &s)
{
    QStringEncoder enc("windows-1251");
    return enc.encode(s);
}

DeklShown Sample()
{
    DeklShown d;
    d.header.D0001 = "BG123456789";
    d.header.D0002 = "Фирма ООД";
    d.header.D0003 = "202403";
    d.header.D0004 = "7001010000/Петър Петров";
    d.prodDocs = 12;
    d.pokDocs = 0;
    d.cells[1] = Lv("1000");
    d.cells[11] = Lv("1000");
    d.cells[20] = Lv("200");
    d.cells[21] = Lv("200");
    d.cells[31] = Lv("500.5");
    d.cells[41] = Lv("100.1");
    d.cells[33] = Lv("1");
    d.cells[40] = Lv("100.1");
    d.cells[50] = Lv("99.9");
    d.cells[71] = Lv("99.9");
    d.cells[43] = Lv("-3.456");
    return d;
}

// The expected line, built field by field from the widths of the format.
QString Expected(const DeklShown &d)
{
    auto lp = [](const QString &s, int w) { return s.rightJustified(w, ' '); };
    QString l = d.header.D0001.leftJustified(15) + d.header.D0002.left(50).leftJustified(50) +
                d.header.D0003 + d.header.D0004.left(50).leftJustified(50) +
                lp(QString::number(d.prodDocs), 15) + lp(QString::number(d.pokDocs), 15);
    for (int c : {1, 20, 11, 21, 12, 22, 23, 13, 24, 14, 15, 16, 17, 18, 19, 30, 31, 41, 32, 42, 43})
        l += lp(d.cells[c].text(2), 15);
    l += lp(d.cells[33].text(2), 4);
    for (int c : {40, 50, 60, 70, 71, 80, 81, 82})
        l += lp(d.cells[c].text(2), 15);
    return l;
}

} // namespace

TEST(DeklarFile, LineFieldByField)
{
    const DeklShown d = Sample();
    QString line, error;
    ASSERT_TRUE(DeklarLine(d, &line, &error)) << S(error);
    EXPECT_EQ(S(line), S(Expected(d)));
    EXPECT_EQ(line.size(), 15 + 50 + 6 + 50 + 2 * 15 + 21 * 15 + 4 + 8 * 15);
    // The period always begins at column 66; an empty count is 14 blanks and "0".
    EXPECT_EQ(S(line.mid(65, 6)), "202403");
    EXPECT_EQ(S(line.mid(136, 15)), "              0");
    EXPECT_EQ(S(line.mid(121, 15)), "             12");
    EXPECT_EQ(S(line.mid(151 + 20 * 15, 15)), "          -3.46");
    EXPECT_EQ(S(line.mid(151 + 21 * 15, 4)), "1.00");
}

TEST(DeklarFile, LongNamesAreCutWideFieldsRefused)
{
    DeklShown d = Sample();
    d.header.D0002 = QString(60, QChar(u'Я'));
    d.header.D0004 = QString(55, 'x');
    QString line, error;
    ASSERT_TRUE(DeklarLine(d, &line, &error)) << S(error);
    EXPECT_EQ(S(line.mid(15, 50)), S(QString(50, QChar(u'Я'))));
    EXPECT_EQ(S(line.mid(65, 6)), "202403");

    d.header.D0001 = "BG1234567890123X";
    EXPECT_FALSE(DeklarLine(d, &line, &error));
    EXPECT_EQ(S(error), "ВНИМАНИЕ! Полето \"ИН по ДДС\" не се побира в 15 знака: "
                        "\"BG1234567890123X\".\nЗаписът на файл DEKLAR.TXT се отказва.");
    d = Sample();
    d.cells[33] = Lv("10");
    EXPECT_FALSE(DeklarLine(d, &line, &error));
    EXPECT_NE(error.indexOf("01-33"), -1);
    d = Sample();
    d.cells[11] = Lv("1234567890123.5");
    EXPECT_FALSE(DeklarLine(d, &line, &error));
    EXPECT_NE(error.indexOf("01-11"), -1);
}

TEST(DeklarFile, CodePages)
{
    const DeklShown d = Sample();
    QByteArray win, dos;
    QString error;
    ASSERT_TRUE(DeklarBytes(d, 0, &win, &error));
    ASSERT_TRUE(DeklarBytes(d, 1, &dos, &error));
    EXPECT_EQ(win, Win(Expected(d)) + "\r\n");
    EXPECT_EQ(dos, TDDSDat::WinToDOS(Expected(d)) + " \r\n");
    // "Ф" (0xD4) lowered by 0x40.
    EXPECT_EQ(uchar(dos[15]), 0x94);
}

TEST(DeklarFile, WrittenIntoTheFolderWithoutQuestions)
{
    vattest::Recorder rec;
    QTemporaryDir dir;
    QString shown;
    TDDSDat::ShowTextFile = [&](const QString &p) { shown = p; };
    ASSERT_TRUE(SaveDeklarFile(Sample(), dir.path(), 0));
    EXPECT_TRUE(rec.questions.isEmpty());
    EXPECT_EQ(vattest::ReadAll(dir.filePath("DEKLAR.TXT")), Win(Expected(Sample())) + "\r\n");
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(S(rec.messages[0]), S("Файл DEKLAR.TXT е записан на " + dir.path()));
    EXPECT_EQ(S(shown), S(dir.filePath("DEKLAR.TXT")));
    TDDSDat::ShowTextFile = nullptr;
}

TEST(DeklarFile, TooLittleRoomAsksAndNoKeepsTheOldFile)
{
    vattest::Recorder rec;
    QTemporaryDir dir;
    {
        QFile old(dir.filePath("DEKLAR.TXT"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    DeklFreeBytes = [](const QString &) -> qint64 { return 6009; };
    rec.answers = {false};
    EXPECT_FALSE(SaveDeklarFile(Sample(), dir.path(), 1));
    DeklFreeBytes = nullptr;
    ASSERT_EQ(rec.questions.size(), 1);
    EXPECT_EQ(S(rec.questions[0]),
              "ВНИМАНИЕ! На поставената дискета няма достатъчно място за запис на файл DEKLAR.TXT\n"
              "Налично свободно пространство: 6009.\n"
              "Моля, поставете друга дискета или запишете файла на твърдия диск.Ще продължите ли ?");
    EXPECT_EQ(vattest::ReadAll(dir.filePath("DEKLAR.TXT")), QByteArray("old"));
}

TEST(DeklarFile, MissingFolderIsReported)
{
    vattest::Recorder rec;
    QTemporaryDir dir;
    DeklFreeBytes = [](const QString &) -> qint64 { return 100000; };
    EXPECT_FALSE(SaveDeklarFile(Sample(), dir.filePath("none"), 1));
    DeklFreeBytes = nullptr;
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(S(rec.messages[0]),
              "ВНИМАНИЕ! Неуспешен запис на файл DEKLAR.TXT. Вероятна причина: повреден диск или "
              "недостатъчно място на избраното устройство Наличното свободно пространство е 100000. ");
}

namespace {

DeklHeader ViesHeader()
{
    DeklHeader h;
    h.D0001 = "BG123456789";
    h.D0002 = "Фирма ООД";
    h.D0003 = "202403";
    h.City = "София";
    h.Address = "ул. Първа 1";
    h.EGNLice = "7001010000";
    h.ImeLice = "Петър Петров";
    h.CityLice = "Пловдив";
    h.PKLice = "4000";
    h.AdrLice = "ул. Втора 2";
    h.Representative = false;
    return h;
}

QList<ViesRow> ViesRows()
{
    return {{"AT999", {}, Lv("50"), {}, "03/2024"},
            {"DE123456789", Lv("1010.5"), {}, Lv("200"), "03/2024"}};
}

} // namespace

TEST(ViesFile, RecordsByteForByte)
{
    QStringList lines;
    QString error;
    ASSERT_TRUE(ViesLines(ViesHeader(), ViesRows(), &lines, &error)) << S(error);
    auto pad = [](const QString &s, int w) { return s.leftJustified(w, ' '); };
    auto lp = [](const QString &s, int w) { return s.rightJustified(w, ' '); };
    const QStringList want = {
        "VHR03/2024" + lp("2", 5),
        "VDR" + pad("7001010000", 15) + pad("Петър Петров", 150) + pad("Пловдив", 50) + "4000" +
            pad("ул. Втора 2", 150) + "A",
        "VTR" + pad("BG123456789", 15) + pad("Фирма ООД", 150) + pad("София,ул. Първа 1", 200),
        "TTR" + lp("1260.50", 12) + lp("1010.50", 12),
        "VIR" + lp("1", 5) + pad("AT999", 15) + lp("0.00", 12) + lp("50.00", 12) + lp("0.00", 12) +
            "03/2024",
        "VIR" + lp("2", 5) + pad("DE123456789", 15) + lp("1010.50", 12) + lp("0.00", 12) +
            lp("200.00", 12) + "03/2024",
    };
    ASSERT_EQ(lines.size(), want.size());
    for (int i = 0; i < want.size(); ++i)
        EXPECT_EQ(S(lines[i]), S(want[i])) << i;

    vattest::Recorder rec;
    QTemporaryDir dir;
    ASSERT_TRUE(SaveViesFile(ViesHeader(), ViesRows(), dir.path(), 1));
    EXPECT_EQ(vattest::ReadAll(dir.filePath("VIES.TXT")), Win(want.join("\r\n") + "\r\n"));
    EXPECT_EQ(S(rec.messages.last()), "Успешен запис на файл VIES.TXT!");
}

TEST(ViesFile, AddressWiderThanItsFieldIsRefused)
{
    DeklHeader h = ViesHeader();
    h.Address = QString(196, 'a'); // "София," + 196 = 202 characters
    QStringList lines;
    QString error;
    EXPECT_FALSE(ViesLines(h, ViesRows(), &lines, &error));
    EXPECT_NE(error.indexOf("Адрес на фирмата"), -1);
    QList<ViesRow> rows = ViesRows();
    rows[1].vin = QString(16, 'D');
    EXPECT_FALSE(ViesLines(ViesHeader(), rows, &lines, &error));
    EXPECT_NE(error.indexOf("на ред 2"), -1);
}

TEST(ViesFile, TotalsCountEveryRow)
{
    const ViesTotals t = ViesCount(ViesRows());
    EXPECT_EQ(S(t.all.text()), "1260.50");
    EXPECT_EQ(S(t.vod.text()), "1010.50");
    EXPECT_EQ(t.rows, 2);
}
