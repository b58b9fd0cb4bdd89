// The analytic correspondences of an account: the level selections, the lines and sums of the
// debit and the credit side by the shown levels and correspondent accounts, the checks before a
// run, and the postings read again only when the account, the dates or the side changed.
#include "SprRef.h"

#include "RefLedger.h"

#include "MirtLibQt.h"

#include <QSqlQuery>

using namespace mirt::accounts;

namespace {

class SprRefTest : public mirt::test::RefLedger<SprRefTest>
{
protected:
    // Returns an engine ready to run, with every level at its default selection and the order by
    // code. Tests then change single parameters before calling Process.
    TSprRefDat Engine(const char *smetka, RefSide side, const char *from = "10.03.2024",
                      const char *to = "20.03.2024")
    {
        TSprRefDat e(db(), mWork, mDir.path());
        e.params.startText = from;
        e.params.endText = to;
        e.params.smetka = smetka;
        e.params.side = side;
        e.params.byCode = true;
        SmetStru s;
        // EXPECT and not ASSERT, because ASSERT needs a function returning void. An unknown
        // account is reported, but the engine is still returned.
        EXPECT_TRUE(GetRefStru(db(), smetka, &s));
        e.params.grid = DefaultGrid(s);
        return e;
    }
    // SPRANAL line by line: the level texts up to the last one filled, "|" and the
    // correspondent account, a blank and the sum.
    QStringList Lines()
    {
        QStringList out;
        for (const RefLine &l : ReadRefLines(mWork)) {
            // Entries 0 to 5 are the levels and entry 6 is the correspondent account, so a line
            // must have at least seven. Only empty levels at the end are dropped. A subtotal has
            // no account and reads "1 Склад 1| 75.75"; a detail line reads "1 Склад 1|2 ?|401
            // 20.20".
            QStringList levels(l.anal.begin(), l.anal.begin() + 6);
            while (!levels.isEmpty() && levels.last().isEmpty())
                levels.removeLast();
            out << levels.join('|') + '|' + l.anal[6] + ' ' + QString::number(l.suma, 'f', 2);
        }
        return out;
    }
    // Reads the stored turnover for March 2024 only, so the run it is compared with must cover
    // that whole month. Without a row it returns -1.
    double Turnover(const char *smetka, bool debit)
    {
        QSqlQuery q = db().query();
        // The column name is put into the text because a placeholder can stand only for a value;
        // the account itself is bound.
        EXPECT_TRUE(db().exec(q,
                              QString("SELECT %1 FROM OBOR WHERE OBOR_SMETKA = ? AND OBOR_YEAR = 2024 "
                                      "AND OBOR_MESEC = 3")
                                  .arg(debit ? "OBOR_DTOBOROT" : "OBOR_KTOBOROT"),
                              {smetka}));
        return q.next() ? q.value(0).toDouble() : -1;
    }
};

// Needs no ledger, so it is a plain TEST. With "%12" the digits must follow something: "0123"
// passes and "123" does not. With "12%3" the part after the percent sign is ignored, so "1245"
// passes. Without a percent sign the whole code must match.
TEST(SprRefCheck, LevelSelections)
{
    // The codes accepted by "избор". They must match in full, leading zero included: "0123"
    // passes, "123" and "012" do not. Letters in a selection are raised to capitals but the code
    // is compared as it stands, so "ab%" takes "ABc" and refuses "abc".
    const QStringList picks = {"12", "0123"};
    struct Case
    {
        const char *selection, *code;
        bool passes;
    } cases[] = {
        {"%12", "0123", true},   {"%12", "123", false},  {"%12", "1212", true},
        {"12%", "12", true},     {"12%", "123", true},   {"12%3", "1245", true},
        {"12", "12", true},      {"12", "123", false},   {"ab%", "abc", false},
        {"ab%", "ABc", true},    {"%", "1", false},      {"избор", "0123", true},
        {"избор", "123", false}, {"избор", "012", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RefLevelPasses(QString::fromUtf8(c.selection), c.code, picks), c.passes)
            << c.selection << " " << c.code;
}

TEST_F(SprRefTest, DebitLinesBySelectionsOrderAndContractorTexts)
{
    // Each case changes the defaults of a fresh engine. Hiding a level merges its lines: with no
    // level shown, account 401 gives 15.15 + 20.20 = 35.35, while the total stays 106.05. A
    // selection by code narrows the total as well, to 30.30 for object 2.
    struct Case
    {
        const char *name;
        std::function<void(SprRefParams &)> set;
        QStringList lines;
    } cases[] = {
        {"both levels: a subtotal before each object, contractor 1 by its number",
         [](SprRefParams &) {},
         {"1 Склад 1| 75.75", "1 Склад 1|121212121 Доставчик ЕООД|401 15.15",
          "1 Склад 1|121212121 Доставчик ЕООД|503 40.40", "1 Склад 1|2 ?|401 20.20",
          "2 Склад 2| 30.30", "2 Склад 2|121212121 Доставчик ЕООД|501 30.30", "яя ОБЩО| 106.05"}},
        {"objects not shown: the contractors alone, without subtotals",
         [](SprRefParams &p) { p.grid[0].filter = "не"; },
         {"121212121 Доставчик ЕООД|401 15.15", "121212121 Доставчик ЕООД|501 30.30",
          "121212121 Доставчик ЕООД|503 40.40", "2 ?|401 20.20", "яя ОБЩО| 106.05"}},
        {"no level shown: one line per correspondent account",
         [](SprRefParams &p) { p.grid[0].filter = p.grid[1].filter = "НЕ"; },
         {"|401 35.35", "|501 30.30", "|503 40.40", "яя ОБЩО| 106.05"}},
        {"one object by its code",
         [](SprRefParams &p) { p.grid[0].filter = "2"; },
         {"2 Склад 2| 30.30", "2 Склад 2|121212121 Доставчик ЕООД|501 30.30", "яя ОБЩО| 30.30"}},
        {"by name, contractors by code",
         [](SprRefParams &p) {
             // Ordering by name puts the name before the code in the text too, which is why "? 2"
             // comes ahead of "Доставчик ЕООД 1".
             p.byCode = false;
             p.kontByCode = true;
             p.grid[0].filter = "1";
         },
         {"Склад 1 1| 75.75", "Склад 1 1|? 2|401 20.20", "Склад 1 1|Доставчик ЕООД 1|401 15.15",
          "Склад 1 1|Доставчик ЕООД 1|503 40.40", "яя ОБЩО| 75.75"}},
    };
    for (const Case &c : cases) {
        // A new engine for each case, so neither the parameters nor the postings of the previous
        // case carry over.
        TSprRefDat e = Engine("602", RefSide::Debit);
        c.set(e.params);
        const RunResult r = e.Process();
        ASSERT_TRUE(r.ok) << c.name << ": " << r.message.toStdString();
        EXPECT_EQ(Lines(), c.lines) << c.name;
    }
}

TEST_F(SprRefTest, PickListOfTheContractors)
{
    TSprRefDat e = Engine("602", RefSide::Debit);
    // Has to be written before the run, into the same folder the engine was given. The entry is
    // matched by its code 2 alone: the line it lets through reads "2 ?", without the name.
    ASSERT_TRUE(PickLists(mDir.path()).Write(2, {"2 Клиент АД"}));
    e.params.grid[1].filter = "избор";
    ASSERT_TRUE(e.Process().ok);
    EXPECT_EQ(Lines(), (QStringList{"1 Склад 1| 20.20", "1 Склад 1|2 ?|401 20.20",
                                    "яя ОБЩО| 20.20"}));
}

TEST_F(SprRefTest, EachSideSumsToTheAccountsTurnoverOfTheMonth)
{
    for (RefSide side : {RefSide::Debit, RefSide::Credit}) {
        // The full month, because the turnover it is checked against is kept by month.
        TSprRefDat e = Engine("602", side, "01.03.2024", "31.03.2024");
        ASSERT_TRUE(e.Process().ok);
        const QList<RefLine> lines = ReadRefLines(mWork);
        ASSERT_FALSE(lines.isEmpty());
        ASSERT_TRUE(lines.last().total);
        double details = 0;
        for (const RefLine &l : lines)
            if (l.Detail())
                details += l.suma;
        const double turnover = Turnover("602", side == RefSide::Debit);
        EXPECT_DOUBLE_EQ(lines.last().suma, turnover);
        EXPECT_NEAR(details, turnover, 1e-9) << "each posting counted once";
    }
    // The postings on the credit side inside the period.
    TSprRefDat e = Engine("602", RefSide::Credit);
    ASSERT_TRUE(e.Process().ok);
    EXPECT_EQ(Lines(), (QStringList{"2 Склад 2| 7.00", "2 Склад 2|2 ?|401 7.00", "яя ОБЩО| 7.00"}));
}

TEST_F(SprRefTest, ItemsWithoutAListAndItemsMissingFromTheirNomenclature)
{
    // The code keeps its leading blanks, and with no name to add the text ends in the blank that
    // separates them. Having a single level, the account gets no subtotal line.
    TSprRefDat e = Engine("603", RefSide::Debit);
    ASSERT_TRUE(e.Process().ok);
    EXPECT_EQ(Lines(), (QStringList{"        77 |401 1.00", "яя ОБЩО| 1.00"}));
    EXPECT_EQ(ReadRefLines(mWork).value(0).code[0], "        77");

    // Equal start and end dates are a valid period and include the postings of that day. Object 9
    // has no name, so its text is the code and a blank.
    TSprRefDat m = Engine("602", RefSide::Debit, "22.03.2024", "22.03.2024");
    ASSERT_TRUE(m.Process().ok);
    EXPECT_EQ(Lines(), (QStringList{"9 | 2.00", "9 |2 ?|401 2.00", "яя ОБЩО| 2.00"}));
    EXPECT_EQ(ReadRefLines(mWork).value(1).code[0], "9") << "the line keeps the posting's code";

    // A period without postings is still a successful run; it leaves just the total line, with
    // 0.00.
    TSprRefDat none = Engine("602", RefSide::Debit, "01.02.2024", "29.02.2024");
    ASSERT_TRUE(none.Process().ok);
    EXPECT_EQ(Lines(), (QStringList{"яя ОБЩО| 0.00"}));
}

TEST_F(SprRefTest, ChecksBeforeARun)
{
    // Each row is one refusal, with the field that should get the focus. Only the reversed period
    // counts as an error; the other refusals leave that flag false. Accounts 501 and 503 are in
    // the chart but have no analytic levels.
    struct Case
    {
        const char *smetka, *from, *to;
        RefSide side;
        const char *message;
        Focus focus;
        bool error;
    } cases[] = {
        {"602", "20.03.2024", "10.03.2024", RefSide::Debit,
         "Неправилно зададен период!\rКрайната дата на периода е по-малка от началната.",
         Focus::EndDate, true},
        {"", "10.03.2024", "20.03.2024", RefSide::Debit, "Моля въведете сметка.", Focus::Smetka,
         false},
        {"999", "10.03.2024", "20.03.2024", RefSide::Debit, "В сметкоплана не е намерена сметка 999",
         Focus::Smetka, false},
        {"501", "10.03.2024", "20.03.2024", RefSide::Debit,
         "Сметка 501 не е аналитична. Моля използвайте главна книга.", Focus::Smetka, false},
        {"503", "10.03.2024", "20.03.2024", RefSide::Debit,
         "Сметка 503 не е аналитична. Моля използвайте главна книга.", Focus::Smetka, false},
        {"602", "10.03.2024", "20.03.2024", RefSide::None,
         "Моля изберете вида на интересуващата ви кореспонденция.", Focus::Side, false},
    };
    for (const Case &c : cases) {
        // Built without Engine(), so the level grid stays at its default: each of these refusals
        // has to come without one.
        TSprRefDat e(db(), mWork, mDir.path());
        e.params.smetka = c.smetka;
        e.params.startText = c.from;
        e.params.endText = c.to;
        e.params.side = c.side;
        const RunResult r = e.Process();
        EXPECT_FALSE(r.ok) << c.message;
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_EQ(r.focus, c.focus) << c.message;
        EXPECT_EQ(r.error, c.error) << c.message;
        // The refusal comes before any posting is read.
        EXPECT_EQ(e.Reads(), 0) << c.message;
    }
}

TEST_F(SprRefTest, PostingsAreReadAgainOnlyForAnotherAccountPeriodOrSide)
{
    TSprRefDat e = Engine("602", RefSide::Debit);
    ASSERT_TRUE(e.Process().ok);
    // Order, level selection and contractor text only affect how the held postings are walked, so
    // the counter stays at 1. With the contractors hidden, object 1 and account 401 merge into
    // 15.15 + 20.20 = 35.35.
    e.params.byCode = false;
    e.params.grid[1].filter = "НЕ";
    e.params.kontByCode = true;
    ASSERT_TRUE(e.Process().ok);
    EXPECT_EQ(e.Reads(), 1) << "the order and the selections walk the last postings again";
    EXPECT_EQ(Lines().value(0), "Склад 1 1|401 35.35");
    e.params.endText = "31.03.2024";
    ASSERT_TRUE(e.Process().ok);
    e.params.side = RefSide::Credit;
    ASSERT_TRUE(e.Process().ok);
    // One reading for the first run, one for the new end date and one for the other side.
    EXPECT_EQ(e.Reads(), 3);
    // Forces a reading although no parameter has changed, so the counter goes from 3 to 4.
    e.NeedRequery = true; // a new activation
    ASSERT_TRUE(e.Process().ok);
    EXPECT_EQ(e.Reads(), 4);
}

} // namespace
