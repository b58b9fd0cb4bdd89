// The result views' outputs on the fixture's reports: the DOS report file of the balance,
// turnover, detailed and inventory views (headings, widths, cells, totals over member rows
// only) and the Excel sheet of the family.
#include "StockFixture.h"
#include "StockOut.h"

#include "MirtLibQt.h"

using namespace mirt::stock;
using stocktest::StockSuite;

class StockOutTest : public StockSuite<StockOutTest>
{
protected:
    // The file's lines back in Windows text (the DOS shift undone).
    static QStringList Lines(const mirt::TDosReport &rep)
    {
        QByteArray b = rep.Bytes();
        for (char &c : b) {
            const auto u = static_cast<unsigned char>(c);
            if (u >= 0x80 && u <= 0xBF)
                c = char(u + 0x40);
        }
        QStringDecoder dec("windows-1251");
        QStringList out = QString(dec(b)).split(QStringLiteral("\r\n"));
        if (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }
    OutDecimals Dec3() const { return {3, 2, 2}; }
    QList<OutRow> NalRowsOut(bool filtered = true) const
    {
        QList<OutRow> rows;
        for (const NalRow &r : dat->ReadNal(filtered))
            rows << NalOutRow(r, 2);
        return rows;
    }
};

TEST_F(StockOutTest, BalanceFileTotalsOnlyMemberRows)
{
    Open(Family::Stock);
    Group(true, false);
    const PrepResult r = RunReport(0);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    WidenToLabels(dat->NalFields);
    const QList<OutField> cols = NalOutFields(dat->NalFields, false, Dec3());
    QStringList names;
    for (const OutField &c : cols)
        names << c.name;
    EXPECT_EQ(names, QStringList({"FLD1", "FLD2", "FLD3", "ME", "ENDQ", "SrCena", "ENDS"}));
    const QStringList lines = Lines(FamilyDos(r.view.caption, "Фирма ООД", cols, NalRowsOut()));
    int w = 1;
    for (const OutField &c : cols)
        w += c.width + 1;
    ASSERT_GE(lines.size(), 14);
    EXPECT_TRUE(lines[0].startsWith("<Head>"));
    EXPECT_TRUE(lines[0].contains("НАЛИЧНОСТ ОТ МАТЕРИАЛИ КЪМ 31.03.2024"));
    EXPECT_EQ(lines[1], "<Head>" + QString("Фирма ООД").leftJustified(60));
    EXPECT_EQ(lines[2], "<Title>" + QString(w, '-'));
    EXPECT_TRUE(lines[3].startsWith("<Title>|Сметка"));
    EXPECT_EQ(lines[5].size(), QString("<EmptyLine>").size() + w);
    // Five rows, the group rows (302: 9.000, 304: 1.000) left out of the total.
    const QString total = lines[lines.size() - 2];
    EXPECT_TRUE(total.startsWith("|ОБЩО")) << total.toStdString();
    EXPECT_TRUE(total.contains("10.000|")) << total.toStdString();
    EXPECT_TRUE(total.contains("70.50|")) << total.toStdString();
    EXPECT_EQ(total.size(), w);
    EXPECT_EQ(lines.last(), QString(w, '-'));
    // The average price: 40.00 / 4 kg, four decimals; an empty cell for no value.
    EXPECT_TRUE(lines[8].contains("10.0000|")) << lines[8].toStdString();
}

TEST_F(StockOutTest, ZeroPrintsAsAnEmptyCell)
{
    OutField f;
    f.numeric = true;
    f.decimals = 2;
    OutCell c;
    EXPECT_EQ(CellText(f, c), "");
    c.value = Dec::FromDouble(-3.5);
    EXPECT_EQ(CellText(f, c), "-3.50");
    c.empty = true;
    EXPECT_EQ(CellText(f, c), "");
}

TEST_F(StockOutTest, DetailedFileListsTheDocumentsUnderTheirRow)
{
    Open(Family::Stock);
    Period({2024, 3, 1}, {2024, 3, 31});
    const PrepResult r = RunReport(2);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    WidenToLabels(dat->NalFields);
    WidenToLabels(dat->NalDocFields);
    const QList<OutField> cols = NalOutFields(dat->NalFields, false, Dec3());
    const QList<OutField> docCols = NalDocOutFields(dat->NalDocFields, Dec3());
    const QList<OutRow> rows = NalRowsOut();
    QList<QList<OutRow>> docs;
    for (const OutRow &row : rows) {
        QList<OutRow> d;
        for (const NalDocLine &l : dat->ReadNalDoc(row.key))
            d << NalDocOutRow(l);
        docs << d;
    }
    ASSERT_EQ(docs.size(), 2);
    EXPECT_EQ(docs[0].size(), 4);
    const QStringList lines = Lines(DetailDos(r.view.caption, "Фирма", cols, docCols, rows, docs));
    const int w = lines.last().size();
    EXPECT_EQ(lines.last(), QString(w, '='));
    for (const QString &l : lines) {
        if (!l.startsWith('<')) {
            EXPECT_EQ(l.size(), w) << l.toStdString();
        }
    }
    int docLines = 0;
    for (const QString &l : lines)
        if (l.contains("РАЗХОДНА") || l.contains("МЕМОРИАЛ") || l.contains("ФАКТУРА"))
            ++docLines;
    EXPECT_EQ(docLines, 5);
    const QString total = lines[lines.size() - 2];
    EXPECT_TRUE(total.startsWith("|О Б Щ О"));
    EXPECT_TRUE(total.contains(" 100.00 ")) << total.toStdString(); // opening 100 + 0
    EXPECT_TRUE(total.contains(" 30.50 ")) << total.toStdString();  // receipts 10 + 20.50
    EXPECT_TRUE(total.contains(" 70.50 ")) << total.toStdString();  // closing 50 + 20.50
}

TEST_F(StockOutTest, InventoryFileHasTheHandFillColumns)
{
    Open(Family::Stock);
    const PrepResult r = RunReport(13);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    WidenToLabels(dat->NalFields);
    const QList<OutField> cols = NalOutFields(dat->NalFields, false, Dec3());
    const QStringList lines = Lines(InventoryDos(r.view.caption, "Фирма", cols, NalRowsOut(false)));
    int w = 1 + 44;
    for (const OutField &c : cols)
        w += c.width + 1;
    EXPECT_TRUE(lines[3].contains("ПО СЧЕТОВОДНИ ДАННИ"));
    EXPECT_TRUE(lines[3].contains("УСТАНОВЕНА НАЛИЧНОСТ"));
    for (const QString &l : lines) {
        if (l.startsWith("<Head>"))
            continue;
        const QString body = l.startsWith('<') ? l.mid(l.indexOf('>') + 1) : l;
        EXPECT_EQ(body.size(), w) << l.toStdString();
    }
    EXPECT_EQ(lines.last(), QString(w, '='));
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("|ОБЩО"));
    EXPECT_TRUE(lines[lines.size() - 2].contains("70.50|"));
}

TEST_F(StockOutTest, ExcelSheetHasLabelsRowsAndTotals)
{
    Open(Family::Stock);
    Group(true, false);
    const PrepResult r = RunReport(0);
    ASSERT_TRUE(r.ok);
    WidenToLabels(dat->NalFields);
    const QList<OutField> cols = NalOutFields(dat->NalFields, false, Dec3());
    mirt::office::Worksheet sh(QStringLiteral("Наличности1"));
    const int total = FamilySheet(sh, "Потребител", r.view.caption, cols, NalRowsOut());
    EXPECT_EQ(sh.DisplayText(1, 1), "Потребител");
    EXPECT_EQ(sh.DisplayText(1, 2), "НАЛИЧНОСТ ОТ МАТЕРИАЛИ КЪМ 31.03.2024");
    EXPECT_EQ(sh.DisplayText(2, 1), "Сметка");
    EXPECT_EQ(total, 3 + 5);
    EXPECT_EQ(sh.DisplayText(total, 1), "О Б Щ О");
    EXPECT_DOUBLE_EQ(sh.Value(total, 5).toDouble(), 10.0); // ENDQ of the member rows
    EXPECT_DOUBLE_EQ(sh.Value(total, 7).toDouble(), 70.5);
    EXPECT_FALSE(sh.Value(total, 6).isValid() && sh.Value(total, 6).toDouble() != 0); // no price total
}

TEST_F(StockOutTest, MovementFileTotalsTheSalesReport)
{
    Open(Family::Stock);
    const PrepResult r = RunReport(9);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    WidenToLabels(dat->RazhFields);
    const QList<OutField> cols = RazhOutFields(dat->RazhFields, false, Dec3());
    QList<OutRow> rows;
    for (const RazhRow &row : dat->ReadRazh())
        rows << RazhOutRow(row, 2);
    const QStringList lines = Lines(FamilyDos(r.view.caption, "Фирма", cols, rows));
    EXPECT_TRUE(lines[3].contains("Печалба"));
    EXPECT_TRUE(lines[lines.size() - 2].contains("20.00|")) << lines[lines.size() - 2].toStdString();
}

TEST_F(StockOutTest, MovementByDocumentsFileHasTheDocumentsUnderTheItem)
{
    Open(Family::Stock);
    const PrepResult r = RunReport(10); // code 11, the sales report by documents
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    WidenToLabels(dat->RazhFields);
    WidenToLabels(dat->RazhDocQryFields);
    for (int i = 0; i < dat->RazhDocFields.size(); ++i)
        dat->RazhDocQryFields[i].visible = dat->RazhDocFields[i].visible;
    const QList<OutField> cols = RazhOutFields(dat->RazhFields, false, Dec3());
    const QList<OutField> docCols = RazhDocOutFields(dat->RazhDocQryFields, Dec3());
    QList<OutRow> rows;
    QList<QList<OutRow>> docs;
    for (const RazhRow &row : dat->ReadRazh()) {
        rows << RazhOutRow(row, 2);
        QList<OutRow> d;
        for (const RazhDocLine &l : dat->ReadRazhDoc(row.fld, row.valKey))
            d << RazhDocOutRow(l);
        docs << d;
    }
    ASSERT_EQ(rows.size(), 1);
    ASSERT_EQ(docs[0].size(), 2); // the sale and its book value
    const QStringList lines = Lines(RazhDetailDos(r.view.caption, "Фирма", cols, docCols, rows, docs, 11));
    const int w = lines.last().size();
    EXPECT_EQ(lines.last(), QString(w, '='));
    int docLines = 0;
    for (const QString &l : lines) {
        if (l.startsWith("<Head>"))
            continue;
        const QString body = l.startsWith('<') ? l.mid(l.indexOf('>') + 1) : l;
        EXPECT_EQ(body.size(), w) << l.toStdString();
        if (l.contains("ФАКТУРА"))
            ++docLines;
    }
    EXPECT_EQ(docLines, 2);
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("|ОБЩО"));
    EXPECT_TRUE(lines[lines.size() - 2].contains(" 40.00 ")) << lines[lines.size() - 2].toStdString();
}
