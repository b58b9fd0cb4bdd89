// Statement 3 on a real main database: sums per account pair and document date, the DOS file
// as wide as the longest account texts with its group and total lines, and the sheet.
#include "Hron3.h"
#include "Hron3Out.h"

#include "HronLedger.h"
#include "OfficeAuto.h"

using namespace mirt::chrono;
using mirt::test::DosLines;
using mirt::test::DocSpec;
using mirt::test::P;

// Posts three documents once for the suite and takes them through statement 3: the SQL is
// composed, run into rows, and those same rows go to one output object that makes both the DOS
// text and the sheet. A stage works on the result of the one before, so the ASSERT checks stop the
// test before anything reads missing rows.
class Hron3Test : public mirt::test::HronLedgerSuite<Hron3Test>
{
protected:
    static void SetUpTestSuite()
    {
        // This method hides the base one of the same name, so the base setup runs only through
        // this call.
        HronLedgerSuite::SetUpTestSuite();
        DocSpec a;
        a.postings = {P("302", "401", 100), P("501", "702", 10)};
        DocSpec b;
        b.numb = "2";
        b.postings = {P("302", "401", 50)};
        DocSpec c;
        c.numb = "3";
        c.date = {2024, 3, 20};
        c.postings = {P("302", "401", 20)};
        PostDocs({a, b, c});
    }
};

TEST_F(Hron3Test, SumsPerPairAndDateAndTheirOutputs)
{
    HronState st = March();
    TCondBuilder cond(fb->dir());
    SqlText q;
    QString err;
    ASSERT_TRUE(ComposeHron3(st, cond, &q, &err)) << err.toStdString();
    QList<Hron3Row> rows;
    ASSERT_TRUE(RunHron3(db(), q, 2, &rows, &err)) << err.toStdString();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].DtText(), "302 Материали");
    EXPECT_EQ(rows[0].date, QDate(2024, 3, 15));
    EXPECT_DOUBLE_EQ(rows[0].suma, 150) << "two postings of one date";
    EXPECT_EQ(rows[1].date, QDate(2024, 3, 20));
    EXPECT_EQ(rows[2].KtText(), "702 Приходи от продажби");

    THron3Out out(rows, "за месец март 2024 год.", "Мирт ООД", "Иванов", 2);
    // The widest texts of both columns come from the 501/702 pair: L is 17 and R is 23, against 13
    // and 14 for the 302/401 pair.
    const int L = QString("501 Каса в левове").size(),
              R = QString("702 Приходи от продажби").size();
    EXPECT_EQ(out.LeftWidth(), L);
    EXPECT_EQ(out.RightWidth(), R);
    const QStringList lines = DosLines(out.Dos().Bytes());
    const QString rule(L + R + 3, '-');
    auto row = [&](const QString &a, const QString &b) {
        return "|" + a.leftJustified(L) + "|" + b.leftJustified(R) + "|";
    };
    // A width of 3 pads nothing here: "10.00" already has 5 characters, so amounts start at the
    // column's left edge.
    auto amount = [&](const QString &a) { return a.rightJustified(3); };
    const QStringList body = lines.mid(10);
    // The pair 302/401 totals 150 + 20 = 170, the pair 501/702 totals 10, and the last line adds
    // them to 180.
    const QStringList expected = {
        row("302 Материали", "401 Доставчици"),
        row("15.03.2024", amount("150.00")),
        row("20.03.2024", amount("20.00")),
        row("Общо", amount("170.00")),
        rule,
        row("501 Каса в левове", "702 Приходи от продажби"),
        row("15.03.2024", amount("10.00")),
        row("Общо", amount("10.00")),
        rule,
        row("О Б Щ О", amount("180.00")),
        rule,
    };
    EXPECT_EQ(body, expected);
    EXPECT_EQ(lines[5], "<Title>|" + QString("Дт сметка").leftJustified(L) + "|" +
                            QString("Кт сметка").leftJustified(R) + "|");

    mirt::StartExcel();
    mirt::office::Worksheet &sh = mirt::ExportSheet("Хрон.вед.по дати");
    out.WriteSheet(sh);
    EXPECT_EQ(sh.Value(2, 2).toString(), "ПО ДАТИ ЗА СИНТЕТИЧНИ СМЕТКИ");
    // Row 6 heads the first pair, rows 7 and 8 hold its two dates, and row 9 its total.
    EXPECT_EQ(sh.Value(6, 1).toString(), "302 Материали");
    EXPECT_DOUBLE_EQ(sh.Value(7, 2).toDouble(), 150) << "the amount as a number";
    EXPECT_EQ(sh.Value(9, 1).toString(), "Общо");
    EXPECT_EQ(sh.Value(9, 2).metaType().id(), QMetaType::Double) << "an amount is a number";
    EXPECT_EQ(sh.DisplayText(9, 2), "170.00");
}
