#include "FacPrint.h"
#include "RptFacDS.h"
#include "RptFacOF.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mirt::docs;

namespace {

std::string S(const QString &s) { return s.toStdString(); }

FacLine Line(const char *name, double quant, double cena, double dds)
{
    FacLine l;
    l.matName = QString::fromUtf8(name);
    l.quant = quant;
    l.cena = cena;
    l.levaSt = quant * cena;
    l.dds = dds;
    l.total = l.levaSt + dds;
    return l;
}

FacPrintData Data(const char *type)
{
    FacPrintData d;
    d.docType = QString::fromUtf8(type);
    d.docNumb = "0000000201";
    d.docDate = "15.03.2024";
    d.h.payKind = "в брой";
    d.h.firma = "Клиент АД";
    d.h.bulstat = "200300400";
    d.h.danNomer = "BG200300400";
    d.h.bankSmet = "BG18RZBB91550123456789";
    d.h.rateText = "20";
    d.h.danData = "14.03.2024";
    d.params.sysName = "Фирма ООД";
    d.params.sysBulstat = "100200300";
    d.params.ddsNomer = "BG100200300";
    d.params.sysMol = "Иван Иванов";
    return d;
}

} // namespace

TEST(FacPrintTexts, TitlesBasisRateAndDates)
{
    struct Case
    {
        const char *type, *title, *basisLine, *taxEvent;
    };
    const Case cases[] = {
        {"ДДС-ДФ", "Ф А К Т У Р А", "Основание за неначисляване на данък: чл.113, ал.9",
         "Дата на данъчното събитие: 14.03.2024"},
        {"ДДС-ДИ", "ДЕБИТНО ИЗВЕСТИЕ", "Основание за известието: чл.113, ал.9",
         "Дата на данъчното събитие: 15.03.2024"},
        {"ДДС-КИ", "КРЕДИТНО ИЗВЕСТИЕ", "Основание за известието: чл.113, ал.9",
         "Дата на данъчното събитие: 15.03.2024"},
        {"ФАКТУРА", "Ф А К Т У Р А", "Основание за неначисляване на данък: чл.113, ал.9",
         "Дата на данъчното събитие: 14.03.2024"},
        {"ДИ", "ДЕБИТНО  ИЗВЕСТИЕ", "Основание за известието: чл.113, ал.9",
         "Дата на данъчното събитие: 15.03.2024"},
        {"КИ", "КРЕДИТНО  ИЗВЕСТИЕ", "Основание за известието: чл.113, ал.9",
         "Дата на данъчното събитие: 15.03.2024"},
    };
    for (const Case &c : cases) {
        const QString type = QString::fromUtf8(c.type);
        EXPECT_EQ(S(FacTitle(type)), c.title) << c.type;
        EXPECT_EQ(S(FacBasisLine(type, "чл.113, ал.9")), c.basisLine) << c.type;
        EXPECT_EQ(S(FacTaxEventLine(type, "14.03.2024", "15.03.2024")), c.taxEvent) << c.type;
    }
    // An empty basis: nothing in the VAT layout, the bare caption in the other one.
    EXPECT_EQ(S(FacBasisLine("ДДС-ДФ", "")), "");
    EXPECT_EQ(S(FacBasisLine("КИ", "")), "Основание за неначисляване на данък: ");
    EXPECT_EQ(S(FacNoteRef("ДДС-КИ", "0000000100")), "към фактура: 0000000100");
    EXPECT_EQ(S(FacNoteRef("ДДС-ДФ", "0000000100")), "");
    EXPECT_EQ(S(FacRateLine("20", "BG")), "Ставка на данъка: 20 %");
    EXPECT_EQ(S(FacRateLine("20", "99")), "Ставка на данъка: 0 %");
    EXPECT_EQ(S(FacRateLine("20", "DE")), "Ставка на данъка: 0 %");
}

TEST(FacPrintTexts, AmountsInWordsAndForPayment)
{
    EXPECT_EQ(S(FacWords(0.30)), " лв. и 30 ст.");
    EXPECT_EQ(S(FacWords(120)), "сто и двадесет лв.");
    EXPECT_EQ(S(FacWords(-2.5)), "минус два лв. и 50 ст.");
    EXPECT_EQ(S(FacPayText(1234.5)), "1234.50 лв.");
    EXPECT_EQ(S(FacPayText(0)), "0.00 лв.");
}

TEST(FacPrintTexts, LinesNumberOnlyThoseWithATotal)
{
    const QList<FacPrintRow> rows =
        FacPrintRows({Line("А", 1, 10, 2), Line("текст", 0, 0, 0), Line("Б", 2, 5, 2)});
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(S(rows[0].nred), "1");
    EXPECT_EQ(S(rows[1].nred), "");
    EXPECT_TRUE(rows[1].zeroTotal);
    EXPECT_EQ(S(rows[2].nred), "2");  // no gap after the unnumbered line

    EXPECT_EQ(S(FacCenaMask(FacFamily::Vat, 3)), "########0.000");
    EXPECT_EQ(S(FacCenaMask(FacFamily::Other, 2)), "##0.00");
    EXPECT_EQ(S(FacCell(12.5, FacMoneyMask(FacFamily::Vat), false)), "12.50");
    EXPECT_EQ(S(FacCell(0, FacMoneyMask(FacFamily::Vat), false)), "");
    EXPECT_EQ(S(FacCell(12.5, FacMoneyMask(FacFamily::Vat), true)), "12.5");  // "###.##"
    EXPECT_EQ(S(FacCell(2, FacQuantMask(FacFamily::Vat), false)), "2");
    EXPECT_EQ(S(FacSumText(0.004, FacFamily::Vat)), "");
    EXPECT_EQ(S(FacSumText(7, FacFamily::Vat)), "7.00");
    EXPECT_EQ(S(FacSumText(7, FacFamily::Other)), "7.00");
}

TEST(FacLayoutTest, VatInvoiceForExportPrintsNoCustomerIdAndRateZero)
{
    TRepFacDSForm rep;
    FacPrintData d = Data("ДДС-ДФ");
    d.countryPrefix = "99";
    d.h.rateText = "0";
    d.h.polucatel = "Петър";
    d.totalSum = 100.3;
    d.payAmount = 100.3;
    rep.Fill(d, {Line("Стока", 2, 50, 0), Line("Забележка", 0, 0, 0), Line("Услуга", 1, 0.3, 0)});
    EXPECT_EQ(S(rep.TitleLbl->text), "Ф А К Т У Р А");
    EXPECT_EQ(S(rep.OriginalLbl->text), "ОРИГИНАЛ");
    EXPECT_EQ(S(rep.KlientLbl[0]->text), "Клиент АД");
    EXPECT_EQ(S(rep.KlientLbl[1]->text), "");
    EXPECT_EQ(S(rep.KlientLbl[5]->text), "BG18 RZBB 9155 0123 4567 89");
    EXPECT_EQ(S(rep.DostavLbl[2]->text), "BG100200300");
    EXPECT_FALSE(rep.LogoImg->visible);  // no logo file
    ASSERT_EQ(rep.model.rowCount(), 3);
    EXPECT_EQ(S(rep.model.index(2, TFacLayout::ColNRed).data().toString()), "2");
    EXPECT_EQ(S(rep.model.index(0, TFacLayout::ColTotal).data().toString()), "100.00");
    const QStringList &s = rep.summaryLines;
    EXPECT_TRUE(s.contains("Ставка на данъка: 0 %"));
    EXPECT_TRUE(s.contains("ДАНЪЧНА ОСНОВА: 100.30 лв."));
    EXPECT_TRUE(s.contains("НАЧИСЛЕН ДДС: 0.00 лв."));
    EXPECT_TRUE(s.contains("СУМА ЗА ПЛАЩАНЕ: 100.30 лв."));
    EXPECT_TRUE(s.contains("СЛОВОМ: сто лв. и 30 ст."));
    EXPECT_TRUE(s.contains("СЪСТАВИЛ: Иван Иванов"));  // SysMol when the form's field is empty
    EXPECT_EQ(rep.PageCount(), 1);
    QTemporaryDir dir;
    QString error;
    EXPECT_TRUE(rep.SavePdf(dir.filePath("fac.pdf"), &error)) << S(error);
}

TEST(FacLayoutTest, OtherFamilyPrintsNoVatAndACopyHasNoMark)
{
    TRepFacOFForm rep;
    FacPrintData d = Data("КИ");
    d.original = false;
    d.h.oldFakt = "0000000007";
    d.h.basis = "върната стока";
    d.totalSum = 12;
    rep.Fill(d, {Line("Стока", 1, 12, 0)});
    EXPECT_EQ(S(rep.TitleLbl->text), "КРЕДИТНО  ИЗВЕСТИЕ");
    EXPECT_EQ(S(rep.NoteLbl->text), "към фактура: 0000000007");
    EXPECT_EQ(S(rep.OriginalLbl->text), "");
    EXPECT_EQ(S(rep.KlientLbl[1]->text), "200300400");
    EXPECT_EQ(S(rep.DostavLbl[2]->text), "");  // no supplier VAT number here
    const QStringList &s = rep.summaryLines;
    EXPECT_TRUE(s.contains("ТИП ПЛАЩАНЕ: в брой"));
    EXPECT_TRUE(s.contains("Основание за известието: върната стока"));
    EXPECT_TRUE(s.contains("ВСИЧКО: 12.00 лв."));
    EXPECT_FALSE(s.join('|').contains("ДДС"));
    EXPECT_EQ(rep.PageCount(), 1);
}

TEST(FacLayoutTest, ManyLinesRunOverPages)
{
    TRepFacDSForm rep;
    QList<FacLine> lines;
    for (int i = 0; i < 120; ++i)
        lines << Line("Ред", 1, 1, 0.2);
    rep.Fill(Data("ДДС-ДФ"), lines);
    EXPECT_EQ(S(rep.model.index(119, TFacLayout::ColNRed).data().toString()), "120");
    EXPECT_GT(rep.PageCount(), 1);
    EXPECT_TRUE(rep.summaryLines.contains("ВСИЧКО: 144.00 лв."));
}
