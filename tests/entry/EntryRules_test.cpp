#include "DdsEntry.h"
#include "EntryRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirt::entry;
using mirt::reg::AccountStru;

namespace {
std::string S(const QString &s)
{
    return s.toStdString();
}
} // namespace

TEST(EntryRules, DocumentTypeTable)
{
    struct Case
    {
        const char *type;
        bool vat, padded;
        int maxLen;
        const char *counter;
        const char *proposed; // from NextNumb "43"
        const char *left;     // "123" after leaving the number
    } cases[] = {
        {"ФАКТУРА", false, true, 20, "ФАКТУРА", "0000000043", "0000000123"},
        {"ДИ", false, true, 20, "ФАКТУРА", "0000000043", "0000000123"},
        {"КИ", false, true, 20, "ФАКТУРА", "0000000043", "0000000123"},
        {"ПРОТ", false, true, 20, "ПРОТ", "0000000043", "0000000123"},
        {"ДДС-ДФ", true, true, 10, "ДДС", "0000000043", "0000000123"},
        {"ДДС-МД", true, true, 20, "ДДС", "0000000043", "123"},
        {"ДДС-КА", true, true, 10, "ДДС", "0000000043", "0000000123"},
        {"ДДС-ПР", true, true, 10, "ДДС-ПР", "0000000043", "0000000123"},
        {"ддс-xx", false, true, 10, "ДДС", "0000000043", "0000000123"},
        {"ПКО", false, false, 20, "ПКО", "43", "123"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const TypeRoles r = Roles(QString::fromUtf8(c.type));
        EXPECT_EQ(r.vatJournal, c.vat);
        EXPECT_EQ(r.padded, c.padded);
        EXPECT_EQ(r.numberMaxLen, c.maxLen);
        EXPECT_EQ(S(r.counterKey), c.counter);
        EXPECT_EQ(S(ProposedNumber(QString::fromUtf8(c.type), "43")), c.proposed);
        EXPECT_EQ(S(NumberOnLeave(QString::fromUtf8(c.type), "123")), c.left);
    }
    // Empty and over-long numbers stay as they are.
    EXPECT_EQ(S(NumberOnLeave("ФАКТУРА", "")), "");
    EXPECT_EQ(S(NumberOnLeave("ФАКТУРА", "123456789012")), "123456789012");
}

TEST(EntryRules, DefaultDates)
{
    struct Case
    {
        QDate today;
        int workYear, month;
        const char *expected;
    } cases[] = {
        {QDate(2024, 3, 15), 2024, 3, "15.03.2024"}, // today in the working month
        {QDate(2024, 4, 2), 2024, 3, "31.03.2024"},  // another month: its last day
        {QDate(2025, 2, 10), 2024, 2, "29.02.2024"}, // leap year
        {QDate(2024, 2, 10), 2023, 2, "28.02.2023"}, // same month, another year
        {QDate(2024, 1, 1), 2024, 11, "30.11.2024"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(S(DefaultDate(c.today, c.workYear, c.month)), c.expected) << c.expected;
    EXPECT_EQ(S(PartialDate(3, 2024)), "  .03.2024");
    EXPECT_TRUE(DateEmpty("  .  .    "));
    EXPECT_TRUE(DateEmpty(""));
    EXPECT_FALSE(DateEmpty("  .03.2024"));
    EXPECT_TRUE(DateComplete("15.03.2024"));
    EXPECT_FALSE(DateComplete("  .03.2024"));
}

TEST(EntryRules, YearsAndDateColours)
{
    EXPECT_TRUE(DocDateYearOk(2025, 2024));
    EXPECT_TRUE(DocDateYearOk(2023, 2024));
    EXPECT_FALSE(DocDateYearOk(2026, 2024));
    EXPECT_TRUE(AccDateYearOk(2024, 2024));
    EXPECT_FALSE(AccDateYearOk(2025, 2024));
    EXPECT_EQ(S(QString::fromUtf8(kBadDocYear)),
              "Невалидна година в датата на документа\rМоля Коригирайте.");

    DateColors c = CheckDateColors("15.03.2024", "20.03.2024", 3, 2024);
    EXPECT_EQ(c.docDate, DateColor::Window);
    EXPECT_EQ(c.accDate, DateColor::Window);
    c = CheckDateColors("15.02.2024", "20.03.2024", 3, 2024);
    EXPECT_EQ(c.docDate, DateColor::Red);
    EXPECT_EQ(c.accDate, DateColor::Yellow);
    c = CheckDateColors("15.03.2023", "20.04.2024", 3, 2024);
    EXPECT_EQ(c.docDate, DateColor::Red);
    EXPECT_EQ(c.accDate, DateColor::Red);

    EXPECT_EQ(MonthIndex("март"), 3);
    EXPECT_EQ(MonthIndex("декември"), 12);
    EXPECT_EQ(MonthIndex(""), 0);
    EXPECT_EQ(MonthIndex("мартт"), 0);
}

TEST(EntryRules, RowLabelsAndCopySources)
{
    EXPECT_EQ(S(RowLabel(1)), "Dt   1");
    EXPECT_EQ(S(RowLabel(2)), "Kt   2");
    EXPECT_EQ(S(RowLabel(600)), "Kt 600");
    struct Case
    {
        int row, f5, f6;
    } cases[] = {
        {1, 0, 0}, {2, 1, 0}, {3, 1, 2}, {4, 1, 2}, {5, 3, 4}, {6, 3, 4}, {600, 597, 598},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(F5Source(c.row), c.f5) << c.row;
        EXPECT_EQ(F6Source(c.row), c.f6) << c.row;
    }
    EXPECT_EQ(S(KindLabel(1)), "Валута");
    EXPECT_EQ(S(KindLabel(7)), "Жив.уг");
    EXPECT_EQ(S(KindLabel(8)), "");
    EXPECT_EQ(KindOfLabel("Стоки"), 4);
}

TEST(EntryRules, ObjectLevelIsTheLastOfNomenclature3Or5)
{
    struct Case
    {
        AccountStru s;
        int level, nom;
    } cases[] = {
        {{2, {3, 5, 0, 0, 0, 0}, 2}, 2, 5},
        {{3, {5, 8, 3, 0, 0, 0}, 0}, 3, 3},
        {{1, {8, 0, 0, 0, 0, 0}, 0}, 1, 8},
        {{0, {0, 0, 0, 0, 0, 0}, 1}, 0, 0},
    };
    for (const Case &c : cases) {
        ObjectOfAccount o = mirt::entry::GetObjectLevel(c.s);
        EXPECT_EQ(o.level, c.level);
        EXPECT_EQ(o.nom, c.nom);
        EXPECT_EQ(o.quantKind, c.s.quant);
    }
}

TEST(EntryRules, AmountsAsTyped)
{
    bool ok = false;
    QString norm;
    EXPECT_DOUBLE_EQ(ReadAmount(" 12,50 ", &ok, &norm), 12.5);
    EXPECT_TRUE(ok);
    EXPECT_EQ(S(norm), "12.50");
    ReadAmount("12a", &ok);
    EXPECT_FALSE(ok);
    ReadAmount("1.2.3", &ok);
    EXPECT_FALSE(ok);
    EXPECT_DOUBLE_EQ(ReadAmount("", &ok), 0);
    EXPECT_TRUE(ok);
}

TEST(EntryRules, CompoundSumsRoundCorrespondentsFirst)
{
    // Two half-stotinka correspondents round up each to a stotinka: two in all, where the
    // unrounded sum would round to one.
    QList<CompoundLine> lines = {
        {"411", {}, "0.02"},  {"702", {}, "0,005"},
        {"703", {}, "0.005"}, {"", {}, "99"}, // no account: not counted
        {"704", {}, "x1"},                    // not a number: reported, counts 0
    };
    CompoundSums s = SumCompound(lines, 2);
    EXPECT_EQ(S(s.osnSuma), "0.02");
    EXPECT_EQ(S(s.korSuma), "0.02");
    ASSERT_EQ(s.errors.size(), 1);
    EXPECT_EQ(S(s.errors[0]), "Невалидна сума: x1 на ред 5");
    EXPECT_EQ(S(s.amounts[1]), "0.005");
    lines[0].amount = "0.03";
    s = SumCompound(lines, 2);
    EXPECT_NE(s.osnSuma, s.korSuma);
}

TEST(EntryRules, CompoundTransferSidesAndTheRow600Stop)
{
    QList<CompoundLine> lines = {
        {"411", {"1"}, "30"}, {"702", {"A"}, "10"}, {"", {}, ""}, {"703", {"B"}, "20"}};
    CompoundTransfer credit = TransferCompound(3, lines, true);
    ASSERT_EQ(credit.rows.size(), 4);
    EXPECT_EQ(credit.rows[0].row, 3);
    EXPECT_EQ(S(credit.rows[0].line.account), "702");
    EXPECT_EQ(S(credit.rows[1].line.account), "411");
    EXPECT_EQ(S(credit.rows[1].line.amount), "10");
    EXPECT_EQ(S(credit.rows[1].line.levels[0]), "1");
    EXPECT_EQ(credit.rows[3].row, 6);
    EXPECT_FALSE(credit.stopped);

    CompoundTransfer debit = TransferCompound(1, lines, false);
    EXPECT_EQ(S(debit.rows[0].line.account), "411");
    EXPECT_EQ(S(debit.rows[0].line.amount), "");
    EXPECT_EQ(S(debit.rows[1].line.account), "702");
    EXPECT_EQ(S(debit.rows[1].line.amount), "10");

    // 599 correspondents from row 597: two postings fit, the rest is refused.
    QList<CompoundLine> many = {{"411", {}, ""}};
    for (int i = 0; i < 598; ++i)
        many.append({"702", {}, "1"});
    CompoundTransfer full = TransferCompound(597, many, true);
    EXPECT_EQ(full.rows.size(), 4);
    EXPECT_EQ(full.rows.last().row, 600);
    EXPECT_TRUE(full.stopped);

    EXPECT_EQ(FirstFreeRow([](int r) { return r <= 3 ? QString("411") : QString(); }), 5);
    EXPECT_EQ(FirstFreeRow([](int r) { return r <= 4 ? QString("411") : QString(); }), 5);
    EXPECT_EQ(FirstFreeRow([](int) { return QString("411"); }), 0);
    EXPECT_EQ(FirstFreeRow([](int) { return QString(); }), 1);
    // A gap before filled rows is not used: the transfer would overwrite rows 7 and 8.
    EXPECT_EQ(
        FirstFreeRow([](int r) { return r <= 4 || r == 7 || r == 8 ? QString("411") : QString(); }),
        9);
    EXPECT_EQ(FirstFreeRow([](int r) { return r <= 598 ? QString("411") : QString(); }), 599);
    EXPECT_EQ(FirstFreeRow([](int r) { return r == 599 ? QString("411") : QString(); }), 0);
}

TEST(EntryRules, PartnerOfTheDocument)
{
    // 302 / 411 (contractor level 2), 702 / 401 (contractor level 1).
    auto structure = [](const QString &acc) -> std::optional<AccountStru> {
        if (acc == "411")
            return AccountStru{2, {3, 8, 0, 0, 0, 0}, 0};
        if (acc == "401")
            return AccountStru{1, {8, 0, 0, 0, 0, 0}, 0};
        if (acc == "302" || acc == "702" || acc == "501")
            return AccountStru{1, {3, 0, 0, 0, 0, 0}, 2};
        return std::nullopt;
    };
    QStringList looked;
    auto find = [&](bool byCode, const QString &v) -> std::optional<Partner> {
        looked << (byCode ? "c:" : "n:") + v;
        if (byCode && v == "7")
            return Partner{"7", "123456789", "Доставчик ООД", "123456789"};
        if (!byCode && v == "Клиент АД")
            return Partner{"9", "DE999", "Клиент АД", "555"};
        return std::nullopt;
    };
    QList<GridRow> rows(kGridRows + 1);
    rows[1] = {"501", {"1"}, "10"};
    rows[2] = {"411", {"1", "8"}, ""}; // no credit amount: skipped
    rows[3] = {"302", {"1"}, "10"};
    rows[4] = {"411", {"1", " 7 "}, "10"};

    std::optional<Partner> p = FindPartner(rows, true, structure, find);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(S(p->code), "7");
    EXPECT_EQ(S(p->danNomer), "BG123456789");
    EXPECT_EQ(looked, QStringList({"c:7"}));

    rows[4] = {"411", {"1", "Клиент АД"}, "10"};
    p = FindPartner(rows, false, structure, find);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(S(p->danNomer), "DE999"); // a foreign VAT number stays

    rows[4] = {"702", {"1"}, "10"};
    EXPECT_FALSE(FindPartner(rows, true, structure, find).has_value());
}

TEST(EntryRules, CodeWithoutANameIsKept)
{
    auto nameOf = [](const QString &c) { return c == "1" ? QString("Обект 1") : QString(); };
    auto codeOf = [](const QString &n) { return n == "Обект 1" ? QString("1") : QString(); };
    AnalCell named = ConvertCell({"1", ""}, true, nameOf, codeOf);
    EXPECT_EQ(S(named.text), "Обект 1");
    AnalCell orphan = ConvertCell({"77", ""}, true, nameOf, codeOf);
    EXPECT_EQ(S(orphan.text), "77");
    EXPECT_EQ(S(ConvertCell(orphan, false, nameOf, codeOf).text), "77");
    EXPECT_EQ(S(ConvertCell(named, false, nameOf, codeOf).text), "1");
    EXPECT_EQ(S(ConvertCell({"непознат", ""}, false, nameOf, codeOf).text), "непознат");
}

TEST(DdsEntry, LinesTheDialogWouldRefuseAreNotLoaded)
{
    QTemporaryDir dir;
    const QString path = DdsEntryPath(dir.path());
    const DdsLine good{202, "Продажби 20%", 20, 0, 11, 11, 0, 0, 100, 20};
    struct Case
    {
        const char *name;
        DdsLine line;
        QByteArray from, to; // a hand edit of the written file
    } cases[] = {
        {"a code of 2^32 + 101", {187, "Покупки", 20, 1, 10, 31, 0, 0, 10, 2}, "187,",
         "4294967397,"},
        {"a rate beyond 16 bits", {187, "Покупки", 19, 1, 10, 31, 0, 0, 10, 2}, "19,", "65555,"},
        {"VAT on a deal without a rate", {187, "Освободени", 0, 0, 9, 30, 0, 0, 10, 2}, {}, {}},
        {"base and VAT of different signs", {187, "Покупки", 20, 1, 10, 31, 0, 0, -10, 2}, {}, {}},
        {"the same code twice", {202, "Продажби 20%", 20, 0, 11, 11, 0, 0, 5, 1}, {}, {}},
        {"an amount beyond the journal's columns", {187, "Покупки", 20, 1, 10, 31, 0, 0, 1e300, 2e299},
         {}, {}},
    };
    for (const Case &c : cases) {
        QString error;
        ASSERT_TRUE(SaveDdsEntry(path, {good, c.line}, &error)) << c.name << ": " << S(error);
        if (!c.from.isEmpty()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            QByteArray bytes = f.readAll();
            f.close();
            ASSERT_TRUE(bytes.contains(c.from)) << c.name << ": " << bytes.toStdString();
            bytes.replace(c.from, c.to);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        QList<DdsLine> back{good};
        EXPECT_FALSE(LoadDdsEntry(path, &back, &error)) << c.name;
        EXPECT_TRUE(error.startsWith(path)) << c.name << ": " << S(error);
        EXPECT_TRUE(error.contains("ред 2")) << c.name << ": " << S(error);
        EXPECT_EQ(back.size(), 1) << c.name;
    }
}

TEST(DdsEntry, RoundTripKeepsTheTenFieldsInOperOrder)
{
    QTemporaryDir dir;
    const QString path = DdsEntryPath(dir.path());
    QList<DdsLine> lines = {{202, "Продажби 20%", 20, 0, 1, 2, 3, 0, 100.5, 20.1},
                            {101, "Покупки", 20, 1, 0, 0, 0, 1, 0, 0}};
    QString error;
    ASSERT_TRUE(SaveDdsEntry(path, lines, &error)) << S(error);
    QList<DdsLine> back;
    ASSERT_TRUE(LoadDdsEntry(path, &back, &error)) << S(error);
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].oper, 101);
    EXPECT_EQ(back[1].oper, 202);
    EXPECT_EQ(S(back[1].name), "Продажби 20%");
    EXPECT_EQ(back[1].deklPos, 2);
    EXPECT_DOUBLE_EQ(back[1].suma, 100.5);
    EXPECT_DOUBLE_EQ(back[1].dds, 20.1);

    // A foreign file is refused and the lines are left alone.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a packet");
    f.close();
    EXPECT_FALSE(LoadDdsEntry(path, &back, &error));
    EXPECT_EQ(back.size(), 2);
    EXPECT_FALSE(LoadDdsEntry(QDir(dir.path()).filePath("none.cds"), &back, &error));
}
