// Statement 5 on a real main database: the pairs and the documents under each in numeric
// order, the order check of the first five fields, the DOS tables balanced to one width with
// their count lines, and the sheet.
#include "Hron5.h"
#include "Hron5Out.h"

#include "HronLedger.h"
#include "OfficeAuto.h"

#include <QRegularExpression>

using namespace mirt::chrono;
using mirt::test::DocSpec;
using mirt::test::DosLines;
using mirt::test::P;

class Hron5Test : public mirt::test::HronLedgerSuite<Hron5Test>
{
protected:
    static void SetUpTestSuite()
    {
        HronLedgerSuite::SetUpTestSuite();
        DocSpec a;
        a.numb = "1";
        a.postings = {P("302", "401", 100), P("501", "702", 10)};
        DocSpec b;
        b.numb = "10";
        b.postings = {P("302", "401", 20)};
        DocSpec c;
        c.numb = "2";
        c.postings = {P("302", "401", 50)};
        PostDocs({a, b, c});
    }
};

TEST(Hron5Order, FirstFiveFieldsOnceEach)
{
    HronState st;
    EXPECT_TRUE(Hron5OrderValid(st));
    st.order = {2, 1, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(Hron5OrderValid(st));
    st.order = {1, 1, 2, 3, 4, 6, 7, 8};
    EXPECT_FALSE(Hron5OrderValid(st));
    st.order = {1, 2, 3, 4, 6, 5, 7, 8};
    EXPECT_FALSE(Hron5OrderValid(st));
}

TEST_F(Hron5Test, PairsWithTheirDocumentsAndOutputs)
{
    HronState st = March();
    TCondBuilder cond(fb->dir());
    SqlText pairs, docs;
    QString err;
    ASSERT_TRUE(ComposeHron5(st, CheckNumSort(db()), cond, &pairs, &docs, &err))
        << err.toStdString();
    QList<Hron5Pair> p;
    QList<Hron5Doc> d;
    ASSERT_TRUE(RunHron5(db(), pairs, docs, 2, &p, &d, &err)) << err.toStdString();
    ASSERT_EQ(p.size(), 2);
    EXPECT_DOUBLE_EQ(p[0].suma, 170);
    EXPECT_EQ(p[0].ktName, "Доставчици");
    QStringList numbers;
    for (const Hron5Doc &x : Hron5DocsOf(d, p[0]))
        numbers << x.numb;
    EXPECT_EQ(numbers, (QStringList{"1", "2", "10"}));

    THron5Out out(p, d, "за месец март 2024 год.", "Мирт ООД", "Иванов", 2);
    const QStringList lines = DosLines(out.Dos().Bytes());
    for (const QString &l : lines.mid(4))
        EXPECT_EQ(l.size() - (l.startsWith('<') ? l.indexOf('>') + 1 : 0), out.Width())
            << l.toStdString();
    EXPECT_EQ(lines.filter(QRegularExpression("^\\| БРОЙ ДОКУМЕНТИ = 3 +170\\.00\\|$")).size(), 1);
    EXPECT_EQ(lines.filter(QRegularExpression("^\\| БРОЙ ДОКУМЕНТИ = 1 +10\\.00\\|$")).size(), 1);
    EXPECT_TRUE(lines.value(lines.size() - 2).startsWith("| ОБЩО ЗА СПРАВКАТА"));
    EXPECT_TRUE(lines.value(lines.size() - 2).endsWith("180.00|"));
    EXPECT_EQ(out.PairWidths().last(), out.DocWidths().last()) << "one value column";

    // The layout printed each pair's header with 0.00 (its sum was taken before its documents
    // were read) and split a pair whose documents were not together in the documents' order
    // into two groups. A pair heads all its documents once, with its value; its footer counts
    // and sums them.
    const QString page = out.Layout()->PageTexts().join('\n');
    EXPECT_EQ(page.count("302 Материали | 401 Доставчици | 170.00\n"), 1) << page.toStdString();
    EXPECT_TRUE(page.contains("О Б Щ О | Брой документи: 3 | 170.00\n")) << page.toStdString();
    EXPECT_TRUE(page.contains("501 Каса в левове | 702 Приходи от продажби | 10.00\n"));

    mirt::StartExcel();
    mirt::office::Worksheet &sh = mirt::ExportSheet("Сметки и док.");
    out.WriteSheet(sh);
    EXPECT_EQ(sh.Value(1, 3).toString(), "ХРОНОЛОГИЧНА ВЕДОМОСТ ПО СМЕТКИ И ДОКУМЕНТИ");
    EXPECT_EQ(sh.Value(4, 1).toString(), "302");
    EXPECT_EQ(sh.Value(4, 7).metaType().id(), QMetaType::Double) << "an amount is a number";
    EXPECT_EQ(sh.DisplayText(4, 7), "170.00");
    EXPECT_EQ(sh.Value(5, 2).toString(), "Описание на документа");
    EXPECT_EQ(sh.Value(6, 3).toString(), "1");
    EXPECT_EQ(sh.Value(9, 1).toString(), "БРОЙ ДОКУМЕНТИ = 3");
}
