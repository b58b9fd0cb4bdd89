// Opening balances and turnovers entered by account: loading from the balance tables, the
// balancing of the totals, save and delete through the procedures with the carry into later
// months, the refusals, and the last-used account restored with its work rows.
#include "BalTestSupport.h"
#include "Opening.h"

#include <QDir>
#include <QFile>

using namespace mirt;
using namespace mirt::bal;
using namespace baltest;

namespace {

// The database comes from the suite and is shared by these tests, while the work database and the
// recorder belong to the fixture object and are new for each test. That is why several tests end
// with Delete(): balances left behind would be loaded by a later test that uses the same account.
class OpeningTest : public BalanceSuite<OpeningTest>
{
protected:
    // The session has to point at the new work directory before a document is created, because
    // FormActivate() restores the last account from a file kept there.
    void SetUp() override
    {
        ASSERT_TRUE(work.db.isValid()) << S(work.error);
        SetSession(work.dir.path());
    }
    // The work tables must exist before FormActivate(), which may read rows back from them. The
    // checks are EXPECT and not ASSERT because a function that returns a value cannot use the
    // fatal form.
    std::unique_ptr<TOpeningDoc> Doc(OpeningMode mode = OpeningMode::Saldo)
    {
        auto d = std::make_unique<TOpeningDoc>(fb->db(), work.db, mode);
        EXPECT_TRUE(d->CreateWTables());
        EXPECT_TRUE(d->FormActivate());
        return d;
    }
    // Chooses the account and month and loads what the database holds.
    std::unique_ptr<TOpeningDoc> Loaded(const QString &smetka, int month = 1,
                                        OpeningMode mode = OpeningMode::Saldo)
    {
        auto d = Doc(mode);
        // The account is chosen first, then the month, and only then does Load() have both to read
        // by.
        EXPECT_EQ(d->SmetStru(smetka), TOpeningDoc::Stru::Ok);
        d->SetMonth(month);
        EXPECT_TRUE(d->Load());
        return d;
    }
    // Starts from NewRow() so that the row takes the defaults of the chosen account, then replaces
    // the side. Only the code of the first level is set; its name stays as NewRow() left it.
    static OpenRow Row(TOpeningDoc &d, const QString &vid, const QString &code, double suma)
    {
        OpenRow r = d.NewRow();
        r.vid = vid;
        r.codes[0] = code;
        r.suma = suma;
        return r;
    }
    WorkDb work{"balances_opening"};
    Recorder rec;
};

// Month 3 is checked next to month 1 because a January balance has to reach the openings of the
// later months too. The comma typed in the box is accepted, and the reloaded text has a point and
// two decimals.
TEST_F(OpeningTest, PlainAccountKeepsTheNetOfItsBoxesWithTheCarryIntoLaterMonths)
{
    auto d = Loaded("501");
    EXPECT_TRUE(d->Plain());
    d->EditDt = "100,50";
    ASSERT_TRUE(d->Save()) << S(rec.messages.join("\n"));
    EXPECT_DOUBLE_EQ(ObOpening(db(), "501", 1), 100.5);
    EXPECT_DOUBLE_EQ(ObOpening(db(), "501", 3), 100.5);

    auto again = Loaded("501");
    EXPECT_EQ(S(again->EditDt), "100.50");
    EXPECT_TRUE(again->EditKt.isEmpty());

    // A credit entry is stored as a negative balance.
    again->EditDt.clear();
    // The debit box was emptied first so that the credit entry stands alone. The stored balance
    // becomes -30 in both months, replacing the earlier 100.5 and not adding to it.
    again->EditKt = "30";
    ASSERT_TRUE(again->Save());
    EXPECT_DOUBLE_EQ(ObOpening(db(), "501", 1), -30);
    EXPECT_DOUBLE_EQ(ObOpening(db(), "501", 3), -30);
    auto third = Loaded("501");
    EXPECT_TRUE(third->EditDt.isEmpty());
    EXPECT_EQ(S(third->EditKt), "30.00");
}

TEST_F(OpeningTest, SaveTellsItsDeletingStepAndAFailedDeleteKeepsTheBalances)
{
    // The whole save ran under "ЗАПИС НА САЛДА..." without its deleting step, and a delete
    // that failed half way was not shown to leave the balances whole.
    auto d = Loaded("401");
    d->rows << Row(*d, "Kt", "1", 200);
    d->Validate();
    // Cleared so that captions recorded before this point do not mix with those of the save, whose
    // exact order is compared.
    rec.progressCaptions.clear();
    ASSERT_TRUE(d->Save()) << S(rec.messages.join("\n"));
    EXPECT_EQ(rec.progressCaptions,
              QStringList({"ЗАПИС НА САЛДА...", "ИЗТРИВАНЕ НА СТАРИ САЛДА...", "ЗАПИС НА САЛДА..."}));

    // A delete the database refuses half way says why and leaves every balance as it was.
    auto exec = [&](const char *sql) {
        // Each statement commits on its own, so the exception is already in the database when the
        // trigger that names it is created. A failed ASSERT leaves only this lambda, not the test.
        db::WriteGuard g(db().IBTrans());
        QSqlQuery q = db().query();
        ASSERT_TRUE(db().exec(q, sql)) << sql << S(db().lastError());
        q.finish();
        ASSERT_TRUE(g.commit());
    };
    exec("CREATE EXCEPTION ANAL_REFUSED 'refused'");
    // Fires only when a balance that is not zero is set to zero, so the delete is refused once it
    // reaches such a record.
    exec("CREATE TRIGGER ANAL_REFUSE FOR ANAL BEFORE UPDATE AS BEGIN IF (OLD.ANAL_SALDO <> 0 "
         "AND NEW.ANAL_SALDO = 0) THEN EXCEPTION ANAL_REFUSED; END");
    rec.messages.clear();
    // The result is kept and checked later, so that the trigger is dropped before a failed
    // assertion can end the test and leave it in the shared database. The trigger goes before the
    // exception, which it depends on.
    const bool deleted = Loaded("401")->Delete();
    exec("DROP TRIGGER ANAL_REFUSE");
    exec("DROP EXCEPTION ANAL_REFUSED");
    EXPECT_FALSE(deleted);
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_TRUE(rec.messages[0].startsWith("Грешка: ")) << S(rec.messages[0]);
    // The credit of 200 is stored as -200 and must still be there in both months, so a refused
    // delete leaves nothing half changed.
    EXPECT_DOUBLE_EQ(ObOpening(db(), "401", 1), -200);
    EXPECT_DOUBLE_EQ(ObOpening(db(), "401", 3), -200);

    // The same call succeeds once the trigger is gone, which shows that the trigger caused the
    // refusal.
    ASSERT_TRUE(Loaded("401")->Delete()) << S(rec.messages.join("\n"));
    EXPECT_DOUBLE_EQ(ObOpening(db(), "401", 1), 0);

    // The turnovers name their own deleting step.
    auto t = Loaded("401", 1, OpeningMode::Oborot);
    // The lambda is called on the spot to build one row; Row() does not fit here because it sets
    // suma and not the turnover sums.
    t->rows << [&] {
        OpenRow r = t->NewRow();
        r.codes[0] = "1";
        r.dtSuma = 10;
        return r;
    }();
    t->Validate();
    rec.progressCaptions.clear();
    ASSERT_TRUE(t->Save()) << S(rec.messages.join("\n"));
    EXPECT_TRUE(rec.progressCaptions.contains("ИЗТРИВАНЕ НА СТАРИ ОБОРОТИ..."))
        << S(rec.progressCaptions.join('|'));
    ASSERT_TRUE(Loaded("401", 1, OpeningMode::Oborot)->Delete());
}

TEST_F(OpeningTest, AnalyticRowsAreSavedSignedAndReloadedBySide)
{
    auto d = Loaded("401");
    d->rows << Row(*d, "Kt", "1", 200) << Row(*d, "Dt", "2", 50.005);
    d->Validate();
    EXPECT_EQ(S(d->EditKt), "149.99");
    EXPECT_EQ(S(d->EditDt), "0");
    ASSERT_TRUE(d->Save()) << S(rec.messages.join("\n"));
    EXPECT_DOUBLE_EQ(ObOpening(db(), "401", 1), -149.99);
    EXPECT_DOUBLE_EQ(ObOpening(db(), "401", 3), -149.99);
    // Firebird does not refresh this selectivity figure as rows are inserted; it is calculated
    // when an index is built or when its statistics are set again.
    EXPECT_GT(Value(db(), "SELECT RDB$STATISTICS FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'PK_ANAL'")
                  .toDouble(),
              0.0)
        << "the balance tables' indexes are measured after the load";

    auto again = Loaded("401");
    ASSERT_EQ(again->rows.size(), 2);
    EXPECT_EQ(S(again->rows[0].vid), "Kt");
    EXPECT_EQ(S(again->rows[0].codes[0]), "1");
    // Only the code was given when the row was made, so the name has been looked up during the
    // load.
    EXPECT_EQ(S(again->rows[0].names[0]), "Доставчик ЕООД");
    EXPECT_DOUBLE_EQ(again->rows[0].suma, 200);
    EXPECT_EQ(S(again->rows[1].vid), "Dt");
    EXPECT_DOUBLE_EQ(again->rows[1].suma, 50.01);
    EXPECT_TRUE(again->EditDt.isEmpty());
    EXPECT_EQ(S(again->EditKt), "149.99");

    // Equal totals show in the credit box.
    again->rows[0].suma = 50.01;
    // Both rows now hold 50.01 on opposite sides, so the difference is zero.
    again->Validate();
    EXPECT_EQ(S(again->EditKt), "0");
    ASSERT_TRUE(again->Delete());
    EXPECT_DOUBLE_EQ(ObOpening(db(), "401", 1), 0);
    // Deleting also has to remove the records that link the account to its analytic keys, not just
    // clear the amounts.
    EXPECT_EQ(Value(db(), "SELECT COUNT(*) FROM LINK WHERE SMETKA = '401'").toInt(), 0);
}

// The row itself gets no amount; it follows from the lines, 195.58 + 18.10 = 213.68. The test
// covers both directions of Recalc(), the refusal of a repeated currency and the carry of the
// quantity into February.
TEST_F(OpeningTest, CurrencyLinesCarryTheRowAndRowsWithoutLinesAreDropped)
{
    auto d = Loaded("503");
    EXPECT_TRUE(d->HasQuant());
    OpenRow r = d->NewRow();
    OpenLine l;
    ASSERT_TRUE(d->SetLineCode(l, "EURO"));
    l.quant = 100;
    l.rate = 1.95583;
    // With 1 as the second argument the value is worked out from quantity and rate: 100 x 1.95583
    // = 195.583, rounded to 195.58.
    d->Recalc(l, 1);
    EXPECT_DOUBLE_EQ(l.value, 195.58);
    r.lines << l;
    EXPECT_FALSE(d->AddChosenLine(r, "EURO"));
    EXPECT_EQ(S(rec.messages.last()), "EURO Евро вече е въведена!");
    ASSERT_TRUE(d->AddChosenLine(r, "USD"));
    r.lines[1].quant = 10;
    r.lines[1].value = 18.1;
    // With 2 the value is kept and the rate is derived from it: 18.1 / 10 = 1.81.
    d->Recalc(r.lines[1], 2);
    EXPECT_DOUBLE_EQ(r.lines[1].rate, 1.81);
    d->rows << r;
    d->Validate();
    EXPECT_EQ(S(d->EditDt), "213.68");
    ASSERT_TRUE(d->Save()) << S(rec.messages.join("\n"));
    EXPECT_DOUBLE_EQ(ObOpening(db(), "503", 1), 213.68);
    EXPECT_DOUBLE_EQ(Value(db(), "SELECT VNAL_SALQ FROM VNAL V JOIN LINK L ON L.ANAL_KEY = "
                                 "V.VNAL_ANALKEY WHERE L.SMETKA = '503' AND VNAL_VAL = 'EURO' AND "
                                 "VNAL_YEAR = 2024 AND VNAL_MESEC = 2")
                         .toDouble(),
                     100);

    auto again = Loaded("503");
    ASSERT_EQ(again->rows.size(), 1);
    ASSERT_EQ(again->rows[0].lines.size(), 2);
    // The reloaded rate is not the 1.95583 that was entered but equals the stored value over the
    // quantity, 195.58 / 100 = 1.9558.
    EXPECT_DOUBLE_EQ(again->rows[0].lines[0].rate, 1.9558);
    EXPECT_EQ(S(again->rows[0].lines[1].name), "Щатски долар");
    EXPECT_DOUBLE_EQ(again->rows[0].suma, 213.68);

    OpenLine bad;
    EXPECT_FALSE(again->SetLineCode(bad, "XXX"));
    EXPECT_EQ(S(rec.messages.last()), "Непознат вид валута!");
    ASSERT_TRUE(again->Delete());
}

// Validate() sets both the side and the amount of the row from its lines. The value is 2.5 x
// 3.3333 = 8.33325, rounded to 8.33; with the status set to 2 the row goes to the credit side and
// so carries -8.33. Nothing is saved, so there is nothing to delete afterwards.
TEST_F(OpeningTest, StockLinesOfAPassiveAccountBalanceToACreditRowWithANegativeAmount)
{
    auto d = Loaded("302");
    d->SmetStatus = 2;  // as a passive account would be
    OpenRow r = d->NewRow();
    r.codes[0] = "1";
    ASSERT_TRUE(d->AddChosenLine(r, "125"));
    // The key of the material is not its code: choosing 125 gives the key 1125.
    EXPECT_EQ(S(r.lines[0].matKey), "1125");
    r.lines[0].quant = 2.5;
    r.lines[0].rate = 3.3333;
    d->Recalc(r.lines[0], 0);
    EXPECT_DOUBLE_EQ(r.lines[0].value, 8.33);
    d->rows << r;
    d->Validate();
    EXPECT_EQ(S(d->rows[0].vid), "Kt");
    EXPECT_DOUBLE_EQ(d->rows[0].suma, -8.33);
    OpenLine bad;
    EXPECT_FALSE(d->SetLineCode(bad, "999"));
    EXPECT_EQ(S(rec.messages.last()), "Непознат вид материал!");
}

TEST_F(OpeningTest, RefusedAccountsAndMonths)
{
    auto d = Doc();
    // The argument may be the code followed by the account name, as a list would show it. A
    // refusal reports its reason and leaves CurSmetka empty.
    EXPECT_EQ(d->SmetStru("303 Материали (група)"), TOpeningDoc::Stru::HasSubAccounts);
    EXPECT_EQ(S(rec.messages.last()),
              "Не се допуска въвеждане на начални салда по сметка със подсметки!");
    EXPECT_TRUE(d->CurSmetka.isEmpty());
    EXPECT_EQ(d->SmetStru("999"), TOpeningDoc::Stru::Unknown);
    EXPECT_EQ(S(rec.messages.last()), "Непозната сметка 999");
    // Months after the working month are blank entries; only January saves balances.
    EXPECT_TRUE(d->monthList[3].isEmpty());
    // monthList counts from 0 and SetMonth() from 1, so entry 3 and month 4 are the same blank
    // month.
    EXPECT_FALSE(d->SetMonth(4));
    ASSERT_EQ(d->SmetStru("501"), TOpeningDoc::Stru::Ok);
    EXPECT_TRUE(d->CanSave());
    d->SetMonth(2);
    EXPECT_FALSE(d->CanSave());
    // Save() refuses by itself, so the rule holds even for a caller that did not ask CanSave().
    EXPECT_FALSE(d->Save());
}

// The rows go only to the work tables and are never saved as balances, so finding 12.34 again
// proves where it came from. The new document is made by Doc() without Load(), which leaves the
// restoring to FormActivate(), and its CreateWTables() must keep the rows that are already stored.
TEST_F(OpeningTest, TheLastAccountComesBackWithItsWorkRows)
{
    {
        // The inner scope destroys the first document, so nothing can survive in memory.
        auto d = Loaded("401");
        d->rows << Row(*d, "Kt", "1", 12.34);
        ASSERT_TRUE(d->StoreWork());
        d->WriteDef();
    }
    QFile f(QDir(work.dir.path()).filePath("SALDA.DEF"));
    ASSERT_TRUE(f.exists());
    auto d = Doc();
    EXPECT_EQ(S(d->CurSmetka), "401");
    EXPECT_EQ(S(d->SmetText), "401 Доставчици");
    ASSERT_EQ(d->rows.size(), 1);
    EXPECT_DOUBLE_EQ(d->rows[0].suma, 12.34);
    EXPECT_EQ(S(d->EditKt), "12.34");
    // Without the file the form starts empty.
    ASSERT_TRUE(f.remove());
    auto fresh = Doc();
    EXPECT_TRUE(fresh->CurSmetka.isEmpty());
    EXPECT_TRUE(fresh->rows.isEmpty());
}

// Levels count from 1 while codes and names count from 0, so level 1 fills the first element. The
// last argument tells whether the text is a code or a name, and the missing half is looked up.
TEST_F(OpeningTest, LevelTextIsLookedUpAndUnknownItemsAreRefused)
{
    auto d = Loaded("401");
    OpenRow r = d->NewRow();
    EXPECT_EQ(S(r.vid), "Kt");
    ASSERT_TRUE(d->SetLevelText(r, 1, "2", true));
    EXPECT_EQ(S(r.names[0]), "Клиент АД");
    ASSERT_TRUE(d->SetLevelText(r, 1, "Доставчик ЕООД", false));
    EXPECT_EQ(S(r.codes[0]), "1");
    EXPECT_FALSE(d->SetLevelText(r, 1, "77", true));
    EXPECT_EQ(S(rec.messages.last()), "Непознат елемент в номенклатура 8-Контрагенти!");
    // An empty text counts as 0, but a text that is only partly a number gives no value, so a
    // typing error can be told from an empty box.
    EXPECT_EQ(TOpeningDoc::ReadAmount("1,5").value(), 1.5);
    EXPECT_EQ(TOpeningDoc::ReadAmount("").value(), 0);
    EXPECT_FALSE(TOpeningDoc::ReadAmount("1x").has_value());
}

TEST_F(OpeningTest, TurnoversOnlyInMonthsWithoutDocumentsAndRoundedOnSave)
{
    // A document in March closes that month for turnovers.
    {
        // The posting stays in the shared database after this test, so March remains closed for
        // turnovers in tests that run later.
        test::DocSpec doc;
        doc.postings = {{{"501", {}, {}}, {"702", {}, {}}, 10}};
        db::WriteGuard g(db().IBTrans());
        QString error;
        ASSERT_GT(test::postDocument(db(), doc, &error), 0) << S(error);
        ASSERT_TRUE(g.commit());
    }
    auto d = Loaded("702", 2, OpeningMode::Oborot);
    EXPECT_EQ(d->OpenMonths, (std::set<int>{1, 2}));
    EXPECT_TRUE(d->CanSave());
    // The half cent is rounded up on saving: 10.005 is stored as 10.01, and 10.01 - 4 = 6.01 is
    // what March opens with.
    d->EditDt = "10.005";
    d->EditKt = "4";
    ASSERT_TRUE(d->Save()) << S(rec.messages.join("\n"));
    EXPECT_DOUBLE_EQ(Value(db(), "SELECT OBOR_DTOBOROT FROM OBOR WHERE OBOR_SMETKA = '702' AND "
                                 "OBOR_YEAR = 2024 AND OBOR_MESEC = 2")
                         .toDouble(),
                     10.01);
    // The month's net carries into the next opening.
    EXPECT_DOUBLE_EQ(ObOpening(db(), "702", 3), 6.01);
    auto again = Loaded("702", 2, OpeningMode::Oborot);
    EXPECT_EQ(S(again->EditDt), "10.01");
    EXPECT_EQ(S(again->EditKt), "4.00");
    again->SetMonth(3);
    EXPECT_FALSE(again->CanSave());

    auto anal = Loaded("401", 2, OpeningMode::Oborot);
    OpenRow r = anal->NewRow();
    r.codes[0] = "1";
    r.dtSuma = 5;
    r.ktSuma = 7.5;
    anal->rows << r;
    anal->Validate();
    // Turnovers are totalled by side and not balanced against each other: with 5 on debit and 7.5
    // on credit the credit box shows 7.50, not 2.50.
    EXPECT_EQ(S(anal->EditKt), "7.50");
    ASSERT_TRUE(anal->Save());
    auto back = Loaded("401", 2, OpeningMode::Oborot);
    ASSERT_EQ(back->rows.size(), 1);
    EXPECT_EQ(S(back->rows[0].vid), "1");
    EXPECT_DOUBLE_EQ(back->rows[0].ktSuma, 7.5);
    ASSERT_TRUE(back->Delete());
    EXPECT_DOUBLE_EQ(Value(db(), "SELECT OBOR_KTOBOROT FROM OBOR WHERE OBOR_SMETKA = '401' AND "
                                 "OBOR_YEAR = 2024 AND OBOR_MESEC = 2")
                         .toDouble(),
                     0);
}

} // namespace
