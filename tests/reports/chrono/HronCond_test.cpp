// The condition builders of the chronological statements: every operator, the pick lists, the
// analytic patterns and the refusals, as SQL text with its bound values.
#include "HronCond.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace mirt::chrono;

namespace {

std::string S(const QString &s) { return s.toStdString(); }

void WriteFile(const QString &path, const QString &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QStringEncoder enc("windows-1251");
    f.write(enc(text));
}

struct Case
{
    const char *name;
    int field;
    FieldFilter f;
    const char *sql;
    QVariantList values;
};

} // namespace

TEST(HronCond, OperatorsOfOneField)
{
    QTemporaryDir dir;
    TCondBuilder b(dir.path());
    const Case cases[] = {
        {"no operator", FldNumb, {O1None, O2None, "5", ""}, "", {}},
        {"equal", FldNumb, {O1Eq, O2None, "5", ""}, "DOC_NUMB = ?", {"5"}},
        {"equal with an empty pattern adds nothing", FldNumb, {O1Eq, O2None, "", ""}, "", {}},
        {"less", FldArc, {O1Lt, O2None, "7", ""}, "DOC_ARC < ?", {"7"}},
        {"less or equal", FldArcN, {O1Le, O2None, "7", ""}, "DOC_ARCN <= ?", {"7"}},
        {"not equal", FldDtSmet, {O1Ne, O2None, "401", ""}, "CONT_DTSMET <> ?", {"401"}},
        {"greater alone", FldNumb, {O1Gt, O2None, "3", "9"}, "DOC_NUMB > ?", {"3"}},
        {"greater and less", FldNumb, {O1Gt, O2Lt, "3", "9"}, "(DOC_NUMB > ? AND DOC_NUMB < ?)",
         {"3", "9"}},
        {"greater or equal and less or equal", FldKtSmet, {O1Ge, O2Le, "3", "9"},
         "(CONT_KTSMET >= ? AND CONT_KTSMET <= ?)", {"3", "9"}},
        {"greater with empty first pattern keeps the second", FldSuma, {O1Gt, O2Lt, "", "100"},
         "DOC_SUMA < ?", {100.0}},
        {"greater with both empty adds nothing", FldNumb, {O1Gt, O2Lt, "", ""}, "", {}},
        {"from-to", FldNumb, {O1From, O2To, "2", "10"}, "DOC_NUMB BETWEEN ? AND ?", {"2", "10"}},
        {"from with one pattern adds nothing", FldNumb, {O1From, O2To, "2", ""}, "", {}},
        {"starts with", FldType, {O1Starts, O2None, "ФАК", ""}, "DOC_TYPE LIKE ?", {"ФАК%"}},
        {"contains, the user's wildcards stay", FldType, {O1Contains, O2None, "a_b%", ""},
         "DOC_TYPE LIKE ?", {"%a_b%%"}},
        {"quote in a pattern is only a value", FldNumb, {O1Eq, O2None, "1' OR '1'='1", ""},
         "DOC_NUMB = ?", {"1' OR '1'='1"}},
        {"date compared as a date", FldDate, {O1Ge, O2None, "05.03.2024", ""}, "DOC_DATE >= ?",
         {QDate(2024, 3, 5)}},
        {"date pattern with starts with is the date", FldDate, {O1Starts, O2None, "05.03.2024", ""},
         "DOC_DATE = ?", {QDate(2024, 3, 5)}},
        {"amount compared as a number", FldSuma, {O1Eq, O2None, "12,50", ""}, "DOC_SUMA = ?", {12.5}},
        {"amount offers no from", FldSuma, {O1From, O2To, "1", "2"}, "", {}},
        {"amount offers no choice", FldSuma, {O1Choice, O2None, "", ""}, "", {}},
        {"amount offers no pattern", FldSuma, {O1Starts, O2None, "1", ""}, "", {}},
        {"operator out of range", FldNumb, {42, O2None, "1", ""}, "", {}},
    };
    for (const Case &c : cases) {
        SqlCond out;
        ASSERT_TRUE(b.MakeWhere(c.field, c.f, &out)) << c.name << ": " << S(b.error());
        EXPECT_EQ(S(out.text), c.sql) << c.name;
        EXPECT_EQ(out.values, c.values) << c.name;
    }
    SqlCond out;
    ASSERT_TRUE(b.MakeWhere(0, {O1Eq, O2None, "1", ""}, &out));
    EXPECT_TRUE(out.isEmpty()) << "a field out of range has no column";
}

TEST(HronCond, Refusals)
{
    QTemporaryDir dir;
    TCondBuilder b(dir.path());
    SqlCond out;
    EXPECT_FALSE(b.MakeWhere(FldDate, {O1Eq, O2None, "31.02.2024", ""}, &out));
    EXPECT_EQ(S(b.error()), "Невалиден формат на поле за дата на документа");
    EXPECT_FALSE(b.MakeWhere(FldDate, {O1From, O2To, "01.01.2024", "2024-12-31"}, &out));
    EXPECT_FALSE(b.MakeWhere(FldSuma, {O1Gt, O2None, "сто", ""}, &out));
    EXPECT_FALSE(b.error().isEmpty());
    // A pick list that cannot be read stops the composition.
    EXPECT_FALSE(b.MakeWhere(FldType, {O1Choice, O2None, "", ""}, &out));
    EXPECT_TRUE(b.error().contains("PARLIST1.TXT"));
    Filters fs;
    fs[FldType] = {O1Choice, O2None, "", ""};
    mirt::chrono::SqlText sql;
    EXPECT_FALSE(b.FilterBlock(fs, 0, &sql));
}

TEST(HronCond, ChoiceListsAreBoundCodeByCode)
{
    QTemporaryDir dir;
    TCondBuilder b(dir.path());
    WriteFile(PickListPath(dir.path(), "PARLIST", FldType),
              "ФАКТУРА 1 Фактура 0 ФАКТУРА\r\nПКО\r\n   \r\nRKO', 'X\r\n");
    SqlCond out;
    ASSERT_TRUE(b.MakeWhere(FldType, {O1Choice, O2None, "", ""}, &out)) << S(b.error());
    EXPECT_EQ(S(out.text), "DOC_TYPE IN (?, ?, ?)");
    EXPECT_EQ(out.values, QVariantList({"ФАКТУРА", "ПКО", "RKO',"}));
    EXPECT_TRUE(b.warnings().isEmpty());

    WriteFile(PickListPath(dir.path(), "PARLIST", FldDate), "01.03.2024\r\n15.03.2024 x\r\n");
    ASSERT_TRUE(b.MakeWhere(FldDate, {O1Choice, O2None, "", ""}, &out));
    EXPECT_EQ(S(out.text), "DOC_DATE IN (?, ?)");
    EXPECT_EQ(out.values, QVariantList({QDate(2024, 3, 1), QDate(2024, 3, 15)}));

    // An empty list selects nothing and says so.
    WriteFile(PickListPath(dir.path(), "PARLIST", FldNumb), "\r\n");
    ASSERT_TRUE(b.MakeWhere(FldNumb, {O1Choice, O2None, "", ""}, &out));
    EXPECT_EQ(S(out.text), "1 = 0");
    EXPECT_TRUE(out.values.isEmpty());
    ASSERT_EQ(b.warnings().size(), 1);
    EXPECT_TRUE(b.warnings().first().contains("Номер документ"));
}

TEST(HronCond, LongListsAreChunked)
{
    QStringList codes;
    for (int i = 0; i < InChunk * 2 + 3; ++i)
        codes << QString::number(i);
    const SqlCond c = InList("CONT_DTSMET", codes, "1");
    EXPECT_EQ(c.values.size(), codes.size());
    EXPECT_EQ(c.values.first().toString(), "10");
    EXPECT_EQ(c.text.count(" IN ("), 3);
    EXPECT_EQ(c.text.count('?'), codes.size());
    EXPECT_TRUE(c.text.startsWith("(CONT_DTSMET IN (?"));
    EXPECT_TRUE(c.text.contains(") OR CONT_DTSMET IN (?"));
    EXPECT_TRUE(InList("X", {}).isEmpty());
}

TEST(HronCond, FilterBlockJoinsFieldsInNumberOrder)
{
    QTemporaryDir dir;
    TCondBuilder b(dir.path());
    Filters fs;
    fs[FldSuma] = {O1Gt, O2None, "10", ""};
    fs[FldDtSmet] = {O1Eq, O2None, "401", ""};
    fs[FldKtSmet] = {O1Starts, O2None, "50", ""};
    fs[FldType] = {O1Eq, O2None, "ПКО", ""};

    SqlText andSql;
    ASSERT_TRUE(b.FilterBlock(fs, 0, &andSql));
    EXPECT_EQ(andSql.lines, QStringList({"AND DOC_TYPE = ?", "AND CONT_DTSMET = ?",
                                         "AND CONT_KTSMET LIKE ?", "AND DOC_SUMA > ?"}));
    EXPECT_EQ(andSql.values, QVariantList({"ПКО", "401", "50%", 10.0}));

    SqlText orSql;
    ASSERT_TRUE(b.FilterBlock(fs, 1, &orSql));
    EXPECT_EQ(orSql.lines, QStringList({"AND DOC_TYPE = ?", "AND (CONT_DTSMET = ?",
                                        "OR CONT_KTSMET LIKE ?)", "AND DOC_SUMA > ?"}));

    // "ИЛИ" with only one account condition forms no group.
    fs[FldKtSmet] = {};
    SqlText lone;
    ASSERT_TRUE(b.FilterBlock(fs, 1, &lone));
    EXPECT_EQ(lone.lines, QStringList({"AND DOC_TYPE = ?", "AND CONT_DTSMET = ?", "AND DOC_SUMA > ?"}));
}

TEST(HronCond, AnalyticPatterns)
{
    QTemporaryDir dir;
    TCondBuilder b(dir.path());
    struct
    {
        const char *cell, *prefix, *sql, *value;
    } cases[] = {
        {"%12", "", "CONT_DTANAL1 LIKE ?", "%12"},   // ends with 12
        {"12%", "", "CONT_DTANAL1 LIKE ?", "12%"},   // begins with 12
        {"12", "", "CONT_DTANAL1 = ?", "12"},        // the code 12 only
        {"1%2", "", "CONT_DTANAL1 LIKE ?", "1%2"},
        {"%125", "1", "CONT_DTANAL1 LIKE ?", "%1125"}, // kind digit before the code part
        {"125", "1", "CONT_DTANAL1 = ?", "1125"},
        {"12%", "3", "CONT_DTANAL1 LIKE ?", "312%"},
    };
    for (const auto &c : cases) {
        SqlCond out;
        ASSERT_TRUE(b.AnalCond("CONT_DTANAL1", QString::fromUtf8(c.cell), c.prefix, "", &out));
        EXPECT_EQ(S(out.text), c.sql) << c.cell;
        EXPECT_EQ(out.values, QVariantList({QString::fromUtf8(c.value)})) << c.cell;
    }
    SqlCond none;
    ASSERT_TRUE(b.AnalCond("CONT_DTANAL1", "", "", "", &none));
    EXPECT_TRUE(none.isEmpty());
}

TEST(HronCond, AccountAndAnalyticBlock)
{
    QTemporaryDir dir;
    TCondBuilder b(dir.path());
    WriteFile(PickListPath(dir.path(), "DTLIST", 2), "125 Брашно\r\n126 Захар\r\n");
    AccountSide dt;
    dt.smet = "302";
    dt.analCount = 2; // object level, then the stock row of materials
    dt.quant = 2;
    dt.cells[1] = "1";
    dt.cells[2] = "избор";
    AccountSide kt;
    kt.smet = "401";
    kt.analCount = 1;
    kt.cells[1] = "%7";

    SqlText sql;
    ASSERT_TRUE(b.MakeExtWhere(dt, kt, 1, &sql)) << S(b.error());
    EXPECT_EQ(sql.lines, QStringList({"AND CONT_DTSMET = ?", "AND CONT_KTSMET = ?",
                                      "AND CONT_DTANAL1 = ?", "AND MDOC_MAT IN (?, ?)",
                                      "AND CONT_KTANAL1 LIKE ?"}));
    EXPECT_EQ(sql.values, QVariantList({"302", "401", "1", "1125", "1126", "%7"}));

    // The same account on both sides: one line, joined by the combination.
    AccountSide same = kt;
    same.smet = "302";
    same.analCount = 0;
    SqlText andSql, orSql;
    AccountSide dt2;
    dt2.smet = "302";
    ASSERT_TRUE(b.MakeExtWhere(dt2, same, 0, &andSql));
    ASSERT_TRUE(b.MakeExtWhere(dt2, same, 1, &orSql));
    EXPECT_EQ(andSql.lines, QStringList({"AND (CONT_DTSMET = ? AND CONT_KTSMET = ?)"}));
    EXPECT_EQ(orSql.lines, QStringList({"AND (CONT_DTSMET = ? OR CONT_KTSMET = ?)"}));

    // A currency row compares VDOC_VAL without a prefix.
    AccountSide val;
    val.smet = "503";
    val.analCount = 1;
    val.quant = 1;
    val.cells[1] = "EURO";
    SqlText v;
    ASSERT_TRUE(b.MakeExtWhere(val, {}, 0, &v));
    EXPECT_EQ(v.lines, QStringList({"AND CONT_DTSMET = ?", "AND VDOC_VAL = ?"}));
    EXPECT_EQ(v.values, QVariantList({"503", "EURO"}));
}

TEST(HronCond, PeriodConditionAndWording)
{
    HronPeriod m{true, 2024, 3, 3, {}, {}};
    EXPECT_EQ(S(PeriodCond(m).text), "DOC_YEAR = ? AND DOC_MESEC BETWEEN ? AND ?");
    EXPECT_EQ(PeriodCond(m).values, QVariantList({2024, 3, 3}));
    EXPECT_EQ(S(PeriodText(m)), "за месец март 2024 год.");
    m.startMes = 1;
    EXPECT_EQ(S(PeriodText(m)), "за периода от месец януари до месец март 2024 год.");
    HronPeriod d{false, 2024, 1, 1, QDate(2024, 3, 1), QDate(2024, 3, 31)};
    EXPECT_EQ(S(PeriodCond(d).text), "DOC_ACCDATE >= ? AND DOC_ACCDATE <= ?");
    EXPECT_EQ(S(PeriodText(d)), "осчетоводени в периода от 01.03.2024 до 31.03.2024 год.");
    d.endDate = d.startDate;
    EXPECT_EQ(S(PeriodText(d, "осчетоводена")), "осчетоводена на 01.03.2024 год.");
}

TEST(HronCond, ChangeCoversTheValues)
{
    SqlText a, b;
    a.add("WHERE DOC_YEAR = ?", {2024});
    b.add("WHERE DOC_YEAR = ?", {2024});
    EXPECT_FALSE(IsChange(a, b));
    b.values[0] = 2023;
    EXPECT_TRUE(IsChange(a, b)) << "same text, another value";
    b = a;
    b.add("AND DOC_SUMA > ?", {1.0});
    EXPECT_TRUE(IsChange(a, b));
}

TEST(HronCond, PickListFiles)
{
    QTemporaryDir dir;
    const QString path = PickListPath(dir.path(), "KTLIST", 3);
    EXPECT_TRUE(path.endsWith("/KTLIST3.TXT"));
    const QStringList memo = MemoLines({"401 Доставчици", "411", "  ", "503"});
    EXPECT_EQ(memo, QStringList({"401 Доставчици", "411"}));
    QString err;
    ASSERT_TRUE(WritePickList(path, memo, &err)) << S(err);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("401 \xc4\xee\xf1\xf2\xe0\xe2\xf7\xe8\xf6\xe8\r\n411\r\n"));
    QStringList codes;
    ASSERT_TRUE(ReadPickList(path, &codes, &err));
    EXPECT_EQ(codes, QStringList({"401", "411"}));
}
