// The opening prints by what their pages say: the grouped layouts with each analytic row over
// its lines, the zero cells left blank, the summaries, the titles and window captions by kind,
// the analytic rows in code or name order and the level lines left out when they are empty.
#include "OpeningRep.h"

#include <gtest/gtest.h>

using namespace mirt::bal;

namespace {

// gtest prints a std::string as readable text when a comparison fails, so the Cyrillic
// expectations go through this conversion.
std::string S(const QString &s) { return s.toStdString(); }

// Fills only the balance fields; the debit and credit turnover fields keep the defaults of
// OpenLine. Turnover() below is its counterpart for the other mode.
OpenLine Line(const QString &code, const QString &name, const QString &me, double quant, double rate,
              double value)
{
    OpenLine l;
    l.code = code, l.name = name, l.me = me, l.quant = quant, l.rate = rate, l.value = value;
    return l;
}

// Counterpart of Line() for turnovers. The quantity and the sum of each side are separate
// arguments in the order debit quantity, debit sum, credit quantity, credit sum; the unit is fixed
// and quant, rate and value stay unset.
OpenLine Turnover(const QString &code, const QString &name, double dq, double ds, double kq, double ks)
{
    OpenLine l;
    l.code = code, l.name = name, l.me = "кг";
    l.dtQuant = dq, l.dtSuma = ds, l.ktQuant = kq, l.ktSuma = ks;
    return l;
}

// The two lists run in parallel: the loop is bounded by codes alone, so names must be at least as
// long, and a level that is not used needs an empty string in both. Turnover tests pass 0 for suma
// and set dtSuma and ktSuma afterwards.
OpenRow Row(const QString &vid, const QStringList &codes, const QStringList &names, double suma)
{
    OpenRow r;
    r.vid = vid;
    for (int i = 0; i < codes.size(); ++i) {
        r.codes[i] = codes[i];
        r.names[i] = names[i];
    }
    r.suma = suma;
    return r;
}

// Builds the settings that the tests share and leaves rows, current, byCode and the month sheet to
// the caller. The three decimal settings show up in the expected texts: 50 prints as 50.00, a
// quantity of 10 as 10.000 and a unit price of 15 as 15.0000, while currency rates print with six
// decimals.
TOpeningPrintData Data(OpeningMode mode, const QString &smet, int levels, int quantSet)
{
    TOpeningPrintData d;
    d.mode = mode;
    d.smetText = smet;
    d.month = "януари";
    d.analLevels = levels;
    // Six names, so levels must lie between 0 and 6; a larger number would read past the end of
    // the array.
    const char *names[] = {"Контрагенти", "Обекти", "Договори", "Сделки", "Партиди", "Складове"};
    for (int i = 0; i < levels; ++i)
        d.levelNames[i] = QString::fromUtf8(names[i]);
    d.quantSet = quantSet;
    d.totalDec = 2;
    d.quantDec = 3;
    d.cenaDec = 4;
    return d;
}

// Sets the firm name before the text is built, because it opens the first line of the page. With
// no pages value(0) gives an empty string, so a comparison fails instead of indexing out of range.
QString Page(TBalLayout &rep)
{
    rep.SysName = "Мирт ООД";
    const QStringList pages = rep.PageTexts();
    return pages.value(0);
}

// Rows and lines are both entered in the reverse of their printed order, so the expected text
// proves the sorting: Алфа comes before Бета although it was added second, and CHF before EUR.
TEST(OpeningRep, GroupedCurrencyBalancesPrintEachRowOverItsLinesWithZeroCellsBlank)
{
    TOpeningPrintData d = Data(OpeningMode::Saldo, "402 Доставчици валута", 1, 1);
    OpenRow a = Row("Kt", {"12"}, {"Бета ЕООД"}, 391.17);
    a.lines << Line("USD", "Щатски долар", "1", 200, 1.955850, 391.17);
    // The row amount of 50 deliberately differs from the sum of its lines, 50 + 20 = 70. The page
    // shows 50.00, so the heading of a row takes its own suma and is not added up from the lines.
    OpenRow b = Row("Kt", {"7"}, {"Алфа ООД"}, 50);
    b.lines << Line("EUR", "Евро", "1", 0, 0, 50) << Line("CHF", "Швейцарски франк", "1", 10, 2, 20);
    d.rows << a << b;
    std::unique_ptr<TBalLayout> rep = OpeningLayout(d, OpeningPrint::Grouped);
    // The cast checks which form class was picked for a balance with quantSet 1; a wrong choice
    // would otherwise show only as a text difference.
    ASSERT_NE(dynamic_cast<TRepSalVForm *>(rep.get()), nullptr);
    EXPECT_EQ(S(rep->Title()), "АНАЛИТИЧНА НАЧАЛНА ВЕДОМОСТ НА СМЕТКА 402 Доставчици валута");
    // Rows by name, each with its side and amount; lines by code; no quantity or rate for EUR.
    EXPECT_EQ(S(Page(*rep)), "Мирт ООД | Стр. 1\n"
                             "АНАЛИТИЧНА НАЧАЛНА ВЕДОМОСТ НА СМЕТКА 402 Доставчици валута\n"
                             "Месец: януари\n"
                             "КОД | НАИМЕНОВАНИЕ | МЯРКА | КОЛИЧЕСТВО | ВАЛ. КУРС | СТОЙНОСТ\n"
                             "Алфа ООД | Kt | 50.00 кт\n"
                             "CHF | Швейцарски франк | 1 | 10.000 | 2.000000 | 20.00\n"
                             "EUR | Евро | 1 | 50.00\n"
                             "Бета ЕООД | Kt | 391.17 кт\n"
                             "USD | Щатски долар | 1 | 200.000 | 1.955850 | 391.17\n");
}

// The names decide the order, so Двор prints above Склад. The first three level names share a line
// with the sums and the fourth gets its own line, which is left out for the second row because its
// name is empty. The totals are 100 + 0.1 = 100.10 and 40 + 0.2 = 40.20.
TEST(OpeningRep, GroupedStockTurnoversSumTheRowsAndShowTheSecondLevelLineOnlyWhenUsed)
{
    TOpeningPrintData d = Data(OpeningMode::Oborot, "302 Материали", 4, 2);
    OpenRow a = Row("1", {"1", "2", "3", "4"}, {"Цех", "Склад", "Рафт", "Кутия"}, 0);
    a.dtSuma = 100, a.ktSuma = 40;
    a.lines << Turnover("125", "Брашно", 10, 100, 4, 40);
    // The third level has a code but no name, and the page shows nothing for it: the grouped
    // layout prints names, not codes.
    OpenRow b = Row("1", {"1", "2", "3", ""}, {"Цех", "Двор", "", ""}, 0);
    b.dtSuma = 0.1, b.ktSuma = 0.2;
    // The debit quantity is 0 while its sum is 0.1, so only the quantity cell disappears and the
    // line reads 0.10, 0.500, 0.20.
    b.lines << Turnover("130", "Захар", 0, 0.1, 0.5, 0.2);
    d.rows << a << b;
    std::unique_ptr<TBalLayout> rep = OpeningLayout(d, OpeningPrint::Grouped);
    ASSERT_NE(dynamic_cast<TRepOboMForm *>(rep.get()), nullptr);
    EXPECT_EQ(S(Page(*rep)), "Мирт ООД | Стр. 1\n"
                             "АНАЛИТИЧНИ ОБОРОТИ НА СМЕТКА302 Материали\n"
                             "Месец: януари\n"
                             "КОД | НАИМЕНОВАНИЕ | МЕРНА ЕД. | ДЕБИТ КОЛИЧ-ВО | ДЕБИТ СТОЙНОСТ | "
                             "КРЕДИТ КОЛИЧ-ВО | КРЕДИТ СТОЙНОСТ\n"
                             "Цех | Двор | 0.10 | 0.20\n"
                             "130 | Захар | кг | 0.10 | 0.500 | 0.20\n"
                             "Цех | Склад | Рафт | 100.00 | 40.00\n"
                             "Кутия\n"
                             "125 | Брашно | кг | 10.000 | 100.00 | 4.000 | 40.00\n"
                             "ОБЩA  СТОЙНОСТ | 100.10 | 40.20\n");
}

// Each case gives the mode, the quantity kind and the form, then two texts: the title printed on
// the page and the caption that Title() returns. They are the same except for the grouped balances
// of kind 7, where the caption has a wording of its own.
TEST(OpeningRep, TitlesAndCaptionsFollowTheKindAndTheForm)
{
    struct Case
    {
        OpeningMode mode;
        int quantSet;
        OpeningPrint what;
        const char *title, *caption;
    };
    const Case cases[] = {
        {OpeningMode::Saldo, 2, OpeningPrint::Lines, "АНАЛИТИЧНА НАЧАЛНА ВЕДОМОСТ НА МАТЕРИАЛИТЕ",
         "АНАЛИТИЧНА НАЧАЛНА ВЕДОМОСТ НА МАТЕРИАЛИТЕ"},
        {OpeningMode::Saldo, 6, OpeningPrint::Lines, "АНАЛИТИЧНА НАЧАЛНА ВЕДОМОСТ НА МЛАДИ ЖИВОТНИ",
         "АНАЛИТИЧНА НАЧАЛНА ВЕДОМОСТ НА МЛАДИ ЖИВОТНИ"},
        {OpeningMode::Oborot, 4, OpeningPrint::Lines, "АНАЛИТИЧНИ ОБОРОТИ НА СТОКИТЕ",
         "АНАЛИТИЧНИ ОБОРОТИ НА СТОКИТЕ"},
        {OpeningMode::Oborot, 1, OpeningPrint::Lines, "АНАЛИТИЧНИ ОБОРОТИ НА ВАЛУТАТА",
         "АНАЛИТИЧНИ ОБОРОТИ НА ВАЛУТАТА"},
        {OpeningMode::Saldo, 7, OpeningPrint::Grouped, "АНАЛИТИЧНА НАЧАЛНА ВЕДОМОСТ НА СМЕТКА 304 Животни",
         "Аналитична начална ведомост - животни за угояване"},
        {OpeningMode::Oborot, 1, OpeningPrint::Grouped,
         "АНАЛИТИЧНА ВЕДОМОСТ ПО ОБОРОТИ НА СМЕТКА 304 Животни",
         "АНАЛИТИЧНА ВЕДОМОСТ ПО ОБОРОТИ НА СМЕТКА 304 Животни"},
        {OpeningMode::Saldo, 0, OpeningPrint::AnalRows, " Аналичини салда по сметка",
         " Аналичини салда по сметка"},
    };
    // One row without lines is enough here, since only the headings are compared. The index in
    // current must point at an existing row for the forms that print a single one.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        TOpeningPrintData d = Data(c.mode, "304 Животни", 1, c.quantSet);
        d.rows << Row("Dt", {"1"}, {"Ферма"}, 10);
        d.current = 0;
        std::unique_ptr<TBalLayout> rep = OpeningLayout(d, c.what);
        EXPECT_EQ(S(rep->Title()), c.caption);
        // The second line of the page is taken, because the first holds the firm name and the page
        // number.
        EXPECT_EQ(S(Page(*rep).section('\n', 1, 1)), c.title);
    }
}

// Only the row at d.current is printed, with two level names on the first line and the third
// below. The lines come out by code, 125 before 130, and 150 + 0.5 gives the total 150.50.
TEST(OpeningRep, LineLayoutHeadsTheRowWithItsSideAndLevelNamesAndSumsTheValues)
{
    TOpeningPrintData d = Data(OpeningMode::Saldo, "302 Материали", 3, 2);
    OpenRow r = Row("Dt", {"1", "2", "3"}, {"Цех", "Склад", "Рафт"}, 150.5);
    r.lines << Line("130", "Захар", "кг", 2, 0.25, 0.5) << Line("125", "Брашно", "кг", 10, 15, 150);
    // The first row is there to be left out: if the layout ignored current, Друг would appear on
    // the page.
    d.rows << Row("Dt", {"9"}, {"Друг"}, 1) << r;
    d.current = 1;
    std::unique_ptr<TBalLayout> rep = OpeningLayout(d, OpeningPrint::Lines);
    ASSERT_NE(dynamic_cast<TRepSMatForm *>(rep.get()), nullptr);
    EXPECT_EQ(S(Page(*rep)), "Мирт ООД | Стр. 1\n"
                             "АНАЛИТИЧНА НАЧАЛНА ВЕДОМОСТ НА МАТЕРИАЛИТЕ\n"
                             "Сметка: 302 Материали | Месец: януари | Dt\n"
                             "Цех | Склад\n"
                             "Рафт\n"
                             "КОД | НАИМЕНОВАНИЕ | МЯРКА | КОЛИЧЕСТВО | ЕДИН. ЦЕНА | СТОЙНОСТ\n"
                             "125 | Брашно | кг | 10.000 | 15.0000 | 150.00\n"
                             "130 | Захар | кг | 2.000 | 0.2500 | 0.50\n"
                             "ОБЩА СТОЙНОСТ | 150.50\n");
}

// The codes and the names sort in opposite directions, Алфа having code 2 and Бета code 1, so the
// two cases cannot pass with the same order. Zero amounts print as 0.00 here, unlike the blank
// cells of the grouped layouts.
TEST(OpeningRep, AnalyticRowsFollowTheViewsOrderAndLeaveOutEmptyLevelLines)
{
    TOpeningPrintData d = Data(OpeningMode::Oborot, "401 Доставчици", 3, 0);
    OpenRow a = Row("1", {"2", "1", ""}, {"Алфа", "Склад", ""}, 0);
    a.dtSuma = 10;
    OpenRow b = Row("1", {"1", "1", "7"}, {"Бета", "Склад", "Договор 7"}, 0);
    b.ktSuma = 5.25;
    d.rows << a << b;
    struct Case
    {
        bool byCode;
        const char *rows;
    };
    const Case cases[] = {
        {false, "Алфа | Склад | 10.00 | 0.00\nБета | Склад | 0.00 | 5.25\nДоговор 7\n"},
        {true, "1 | 1 | 0.00 | 5.25\n7\n2 | 1 | 10.00 | 0.00\n"},
    };
    // The same data serves both cases and only byCode changes. It switches the printed text as
    // well as the order: the level cells show codes in one case and names in the other.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.byCode);
        d.byCode = c.byCode;
        std::unique_ptr<TBalLayout> rep = OpeningLayout(d, OpeningPrint::AnalRows);
        ASSERT_NE(dynamic_cast<TRepAnOboForm *>(rep.get()), nullptr);
        EXPECT_EQ(S(Page(*rep)), "Мирт ООД | Стр. 1\n"
                                 "АНАЛИТИЧНИ ОБОРОТИ ПО СМЕТКА \n"
                                 "Сметка: 401 Доставчици | Месец: януари\n"
                                 "Контрагенти | Обекти | ДТ ОБОРОТ | КТ ОБОРОТ\n"
                                 "Договори\n" +
                                     std::string(c.rows) + "ОБЩО ЗА СМЕТКАТА: | 10.00 | 5.25\n");
    }
}

// The last field of a sheet line decides whether its amounts are printed. Account 30 has it false
// and shows only code and name, while 302 and 401 print both sides, a zero included. The heading
// is sheetTitle as given, so the account text may stay empty.
TEST(OpeningRep, MonthSheetPrintsAccountsWithSubAccountsWithoutValuesAndSumsTheOthers)
{
    TOpeningPrintData d = Data(OpeningMode::Saldo, "", 0, 0);
    d.sheetTitle = "НАЧАЛНИ САЛДА ЗА МЕСЕЦ ЯНУАРИ";
    d.sheet = {{"30", "Материали", 0, 0, false}, {"302", "Материали", 120.5, 0, true},
               {"401", "Доставчици", 0, 20.25, true}};
    std::unique_ptr<TBalLayout> rep = OpeningLayout(d, OpeningPrint::MonthSheet);
    ASSERT_NE(dynamic_cast<TRepAnalSForm *>(rep.get()), nullptr);
    EXPECT_EQ(S(Page(*rep)), "Мирт ООД | Стр. 1\n"
                             "НАЧАЛНИ САЛДА ЗА МЕСЕЦ ЯНУАРИ\n"
                             "СМЕТКА | НАИМЕНОВАНИЕ НА СМЕТКАТА | ДТ САЛДО | КТ САЛДО\n"
                             "30 | Материали\n"
                             "302 | Материали | 120.50 | 0.00\n"
                             "401 | Доставчици | 0.00 | 20.25\n"
                             "ОБЩО ЗА МЕСЕЦА | 120.50 | 20.25\n");
}

} // namespace
