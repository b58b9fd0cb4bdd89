// The DOS print of the ledgers from their templates: the template's sections and widths, the
// rows and totals laid out to the widths, the company's number and period in the heading, and
// DOSSPR.TXT written for the viewer.
#include "DnevDos.h"

#include "MainDat.h"
#include "MirtLibQt.h"
#include "OutputHooks.h"
#include "SysPar.h"
#include "VatTestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace mirt;
using namespace mirt::vat;
using vattest::S;

namespace {

// The DOS code page back to text, so that the expectations read as text.
QStringList DosLines(const QByteArray &bytes)
{
    QByteArray win = bytes;
    for (char &c : win) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0xBF)
            c = char(b + 0x40);
    }
    QStringDecoder dec("windows-1251");
    QStringList lines = QString(dec.decode(win)).split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

LedgerRow Row(Ledger l, int red, const QString &numb, const QString &kin, const QString &name,
              QList<double> kol)
{
    LedgerRow r;
    r.DanPeriod = "202403";
    r.RedNumb = red;
    r.Klon = 0;
    r.Vid = "01";
    r.DocNumb = numb;
    r.Data = "05/03/2024";
    r.KontrIN = kin;
    r.KontrIme = name;
    r.Stoka = "Стоки";
    for (int i = 0; i < Layout(l).amounts; ++i)
        r.kol << (i < kol.size() ? QVariant(kol[i]) : QVariant());
    return r;
}

class DnevDosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DDSNomer = "BG123456789";
        DDSDluznost = "Управител";
        SysMol = "Иван Петров";
        oldHook = SetMessageHook([this](MsgKind, const QString &t) { shown << t; });
        oldStart = SetStartHook([this](const QString &p, const QStringList &a, const QString &) {
            started << p << a;
            return true;
        });
    }
    void TearDown() override
    {
        SetMessageHook(oldHook);
        SetStartHook(oldStart);
    }
    QStringList shown, started;
    MessageHook oldHook;
    StartHook oldStart;
    vattest::Recorder rec;
};

// Purchases: 14 widths; the names of 6, the amounts of 8; W = 103.
QString PokTpl()
{
    return QStringLiteral("коментар, без етикет\n"
                      "<HEADS>ДНЕВНИК\n"
                      "<HEADS>заменя се\n"
                      "<HEADS>заменя се\n"
                      "<heads>малки букви: не се чете\n"
                      "<TITLES>") + QString(103, '-') + QStringLiteral("\n"
                      "<TITLES>|заглавие\n"
                      "<BODYLN>|-1-|\n"
                      "<FIELDS>0101010101010101010101010101\n"
                      "<FIELDS>0302021005040608080808080808\n");
}

} // namespace

TEST_F(DnevDosTest, TemplateSectionsAreReadByExactTagsAndTheLastWidthsWin)
{
    const LedgerTemplate t = ParseLedgerTemplate(Ledger::Purchases, PokTpl());
    EXPECT_EQ(S(t.heads.join('|')), "ДНЕВНИК|заменя се|заменя се");
    EXPECT_EQ(t.titles.size(), 2);
    EXPECT_EQ(S(t.body.join('|')), "|-1-|");
    EXPECT_EQ(t.widths, (QList<int>{3, 2, 2, 10, 5, 4, 6, 8, 8, 8, 8, 8, 8, 8}));
    EXPECT_EQ(LedgerDosWidth(t), 1 + 88 + 14);

    // Sales read 23 widths; a missing line leaves zeros, which the print refuses.
    const LedgerTemplate s = ParseLedgerTemplate(Ledger::Sales, "<HEADS>a\n<TITLES>-\n");
    EXPECT_EQ(s.widths.size(), 23);
    TDosReport rep({});
    QString error;
    EXPECT_FALSE(LedgerDosReport(Ledger::Sales, s, {}, "202403", &rep, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(DnevDosTest, PurchasesPrintRowsToTheWidthsWithoutTheGoods)
{
    const LedgerTemplate t = ParseLedgerTemplate(Ledger::Purchases, PokTpl());
    const QList<LedgerRow> rows = {
        Row(Ledger::Purchases, 1, "0000000101", "BG111", "Доставчик Алфа", {0, 1000.004, 200.005}),
        Row(Ledger::Purchases, 12, "00000001020304", "BG22", "Бета", {0, 0.004, 0.004, 12345678.9})};
    TDosReport rep({});
    QString error;
    ASSERT_TRUE(LedgerDosReport(Ledger::Purchases, t, rows, "202403", &rep, &error)) << S(error);
    const QStringList l = DosLines(rep.Bytes());
    const int w = 103;
    const QString rule = QString(103, '-');
    QStringList expected = {
        "<Head>" + PrnTitle(w, "ДНЕВНИК", ' '),
        "<Head>ИН по ЗДДС: BG123456789",
        "<Head>Дамъчен период: 03/2024",
        "<Title>" + rule,
        "<Title>|заглавие",
        "<EmptyLine>" + QString(w, ' '),
        "<EndLine>" + QString(w, ' '),
        "|-1-|",
        rule,
        "|1  |0 |01|0000000101|05/03|BG11|Достав|    0.00| 1000.00|  200.01|    0.00|    0.00|    0.00|    0.00|",
        "|12 |0 |01|0000000102|05/03|BG22|Бета  |    0.00|    0.00|    0.00|########|    0.00|    0.00|    0.00|",
        rule,
        "|ОБЩ|  |  |          |     |    |      |    0.00| 1000.00|  200.01|########|    0.00|    0.00|    0.00|",
        rule,
        QString(w, ' '), QString(w, ' '), QString(w, ' '),
    };
    for (int i = 0; i < expected.size(); ++i) {
        ASSERT_LT(i, l.size());
        EXPECT_EQ(S(l[i]), S(expected[i])) << "line " << i;
    }
    ASSERT_EQ(l.size(), expected.size() + 2);
    // The signatures end 29 and 9 characters before the end of the rule line.
    const QString sig = l[l.size() - 2];
    EXPECT_EQ(sig.size(), w);
    EXPECT_EQ(sig.indexOf("Управител: Иван Петров") + 22, w - 29);
    const QString seal = l.last();
    EXPECT_EQ(seal.indexOf("Подпис и печат: ") + 16, w - 9);
}

TEST_F(DnevDosTest, SalesTotalsAreTheSumsOfThePrintedCellsAndTenZerosPrintBlank)
{
    QString tpl = "<HEADS>ПРОДАЖБИ\n<HEADS>\n<HEADS>\n<TITLES>" + QString(40, '=') + "\n<FIELDS>020202040206";
    for (int i = 0; i < 17; ++i)
        tpl += "06";
    const LedgerTemplate t = ParseLedgerTemplate(Ledger::Sales, tpl);
    const QList<LedgerRow> rows = {Row(Ledger::Sales, 1, "1", "0000000000", "Без име", {0.005, 0.005}),
                                   Row(Ledger::Sales, 2, "2", "BG9", "Без име", {0.005, 1})};
    TDosReport rep({});
    QString error;
    ASSERT_TRUE(LedgerDosReport(Ledger::Sales, t, rows, "202312", &rep, &error)) << S(error);
    const QStringList l = DosLines(rep.Bytes());
    EXPECT_EQ(S(l[2]), "<Head>Дамъчен период: 12/2023");
    const QString zeros = "  0.00|  0.00|  0.00|  0.00|  0.00|  0.00|  0.00|  0.00|  0.00|  0.00|  0.00|  0.00|  0.00|  0.00|  0.00|";
    EXPECT_EQ(S(l[7]), S("|1 |0 |01|1   |05|      |  0.01|  0.01|" + zeros)) << "no name, no goods";
    EXPECT_EQ(S(l[8]), S("|2 |0 |01|2   |05|BG9   |  0.01|  1.00|" + zeros));
    EXPECT_EQ(S(l[10]), S("|ОБ|  |  |    |  |      |  0.02|  1.01|" + zeros));
}

TEST_F(DnevDosTest, PageViewWritesTheReportOrTellsWhereTheTemplateIsMissing)
{
    QTemporaryDir base, bin, work;
    ASSERT_TRUE(base.isValid() && bin.isValid() && work.isValid());
    const QList<LedgerRow> rows = {Row(Ledger::Purchases, 1, "1", "BG1", "Алфа", {1})};

    EXPECT_FALSE(LedgerPageView(Ledger::Purchases, rows, "202403", base.path(), work.path(), bin.path()));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("В директория: " + base.path() +
                                    "не е намерен формуляра с дневника на покупките: DNEVPOK.FRM\n"))
        << S(shown[0]);
    EXPECT_FALSE(QFile::exists(QDir(work.path()).filePath("DOSSPR.TXT")));

    // The shipped template beside the program serves when the company has none of its own.
    QFile f(QDir(bin.path()).filePath("DNEVPOK.FRM"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QStringEncoder enc("windows-1251");
    f.write(enc.encode(PokTpl()));
    f.close();
    shown.clear();
    EXPECT_EQ(S(FindLedgerTemplate(Ledger::Purchases, base.path(), bin.path())), S(f.fileName()));
    LedgerPageView(Ledger::Purchases, rows, "202403", base.path(), work.path(), bin.path());
    const QByteArray file = vattest::ReadAll(QDir(work.path()).filePath("DOSSPR.TXT"));
    EXPECT_TRUE(DosLines(file).value(1) == "<Head>ИН по ЗДДС: BG123456789");
    EXPECT_EQ(S(rec.progressCaptions.join('|')), "Подготовка за печат");
}

TEST(DnevDosShipped, ShippedTemplatesFitTheViewerAndCarryEveryWidth)
{
    for (Ledger l : {Ledger::Purchases, Ledger::Sales}) {
        LedgerTemplate t;
        ASSERT_TRUE(ReadLedgerTemplate(l, QStringLiteral(MIRT_SOURCE_DIR "/vat/templates/") + LedgerTemplateName(l), &t));
        EXPECT_FALSE(t.widths.contains(0));
        EXPECT_LE(LedgerDosWidth(t), 255);
        EXPECT_GE(t.heads.size(), 3);
        ASSERT_FALSE(t.titles.isEmpty());
        for (const QString &line : t.titles + t.body)
            EXPECT_EQ(line.size(), LedgerDosWidth(t)) << S(line);
    }
}
