// VAT operation codes, bank accounts and posting schemes on a real database.
#include "BankDat.h"
#include "DDSOperDat.h"
#include "OperDat.h"
#include "VatRegsFixture.h"

using namespace mirt;

namespace {

// Adds one row builder to the shared fixture; the tests reach the database through the inherited
// fb, Exec and Value.
class VatRegsDbTest : public regtest::VatRegsFixture
{
protected:
    // Builds a row that Save accepts, so a test can spoil one field and know what caused the
    // refusal. The position is the second entry of DnevPosList(oper), so it depends on the code:
    // 119 is stored with DEKLPOS 31, while 217 gets DNEVPOS 13 and DEKLPOS 12.
    static DDSOperBufRow UserRow(int oper, const QString &name)
    {
        return {oper, name, "20", QStringLiteral("ДА"),
                DnevPosList(oper)[1], DDSKoefKtItems()[0]};
    }
};

TEST_F(VatRegsDbTest, CodesInUseBuiltInsAndUnusedCodesOnDelete)
{
    ASSERT_TRUE(Exec("INSERT INTO DDSOPER VALUES (119, 'Свободна', 20, 1, 10, 31, 0, 0)"));
    ASSERT_TRUE(Exec("INSERT INTO DDSOPER VALUES (120, 'В дневника', 20, 1, 10, 31, 0, 0)"));
    ASSERT_TRUE(Exec("INSERT INTO DDSOPER VALUES (216, 'В сделките', 20, 0, 11, 11, 0, 0)"));
    // 120 is referenced from DNEV and 216 from DNEVDDS, so a usage check that looked at only one
    // of the two tables would let the other code be deleted.
    ASSERT_TRUE(Exec("INSERT INTO DNEV (DNEV_YEAR, DNEV_MESEC, DNEV_DOCKEY, DNEV_SDELKA) "
                     "VALUES (2024, 3, 1, 120)"));
    ASSERT_TRUE(Exec("INSERT INTO DNEVDDS (DNEVDDS_YEAR, DNEVDDS_MESEC, DNEVDDS_DOCKEY, "
                     "DNEVDDS_SDELKA) VALUES (2024, 3, 2, 216)"));
    DDSOperDat dat(fb.db());
    struct Case
    {
        int oper;
        const char *name;
        bool refused;
        QString message;
    };
    // Built-in codes and codes in use are refused with different texts. 119 is the control case:
    // nothing refers to it, so Delete returns an empty message and the row goes.
    const Case cases[] = {
        {118, "Годишна", true, DDSOperBuiltInDeleteText(118, QStringLiteral("Годишна"))},
        {215, "Посредник", true, DDSOperBuiltInDeleteText(215, QStringLiteral("Посредник"))},
        {120, "В дневника", true, DDSOperUsedText(120, QStringLiteral("В дневника"))},
        {216, "В сделките", true, DDSOperUsedText(216, QStringLiteral("В сделките"))},
        {119, "Свободна", false, QString()},
    };
    for (const Case &c : cases) {
        bool refused = false;
        QString m = dat.Delete(c.oper, QString::fromUtf8(c.name), &refused);
        EXPECT_EQ(refused, c.refused) << c.oper;
        EXPECT_EQ(m, c.message) << c.oper;
        // The row count proves the outcome independently of the flag: a refused code must still be
        // stored, a deleted one must not.
        EXPECT_EQ(Value("SELECT COUNT(*) FROM DDSOPER WHERE OPER = ?", {c.oper}).toInt(),
                  c.refused ? 1 : 0)
            << c.oper;
    }
    EXPECT_TRUE(DDSOperUsedText(120, "X").contains(
        QStringLiteral(" се използва в дневниците по ДДС.\nОперацията не може да бъде изтрита.")));
}

TEST_F(VatRegsDbTest, SaveWritesUserRowsLeavesBuiltInsAndHiddenRowsAlone)
{
    // The last value in these two inserts is DEFOPER. The 9 on row 119 is there to show later that
    // Save keeps it.
    ASSERT_TRUE(Exec("INSERT INTO DDSOPER VALUES (305, 'Скрита', 1, 1, 1, 1, 1, 5)"));
    ASSERT_TRUE(Exec("INSERT INTO DDSOPER VALUES (119, 'Стара', 0, 0, 9, 30, 0, 9)"));
    DDSOperDat dat(fb.db());
    QList<DDSOperBufRow> rows;
    ASSERT_TRUE(dat.Load(&rows)) << dat.lastError().toStdString();
    ASSERT_EQ(rows.size(), 34); // 305 is never shown
    for (const DDSOperBufRow &r : rows)
        EXPECT_LT(r.oper, 300);

    // Changes only 119 in the loaded list, so the built-in rows go through Save as they were read.
    for (DDSOperBufRow &r : rows) {
        if (r.oper == 119)
            r = UserRow(119, QStringLiteral("Нова"));
    }
    rows << UserRow(217, QStringLiteral("Продажба"));
    ASSERT_TRUE(dat.Save(rows)) << dat.lastError().toStdString();
    EXPECT_EQ(Value("SELECT NAME FROM DDSOPER WHERE OPER = 119").toString(),
              QStringLiteral("Нова"));
    // DEFOPER survives the update of an existing row (still 9), while the newly inserted 217
    // starts with 0.
    EXPECT_EQ(Value("SELECT DEFOPER FROM DDSOPER WHERE OPER = 119").toInt(), 9);
    EXPECT_EQ(Value("SELECT DEKLPOS FROM DDSOPER WHERE OPER = 119").toInt(), 31);
    EXPECT_EQ(Value("SELECT DNEVPOS FROM DDSOPER WHERE OPER = 217").toInt(), 13);
    EXPECT_EQ(Value("SELECT DEKLPOS FROM DDSOPER WHERE OPER = 217").toInt(), 12);
    EXPECT_EQ(Value("SELECT DEFOPER FROM DDSOPER WHERE OPER = 217").toInt(), 0);
    EXPECT_EQ(Value("SELECT DEKLPOS FROM DDSOPER WHERE OPER = 118").toInt(), 44);
    // 305 was not in the list given to Save, yet it remains: absence from the list does not delete
    // a hidden row.
    EXPECT_EQ(Value("SELECT NAME FROM DDSOPER WHERE OPER = 305").toString(),
              QStringLiteral("Скрита"));
}

TEST_F(VatRegsDbTest, FailedSaveLeavesNothingHalfWritten)
{
    DDSOperDat dat(fb.db());
    QList<DDSOperBufRow> rows{UserRow(121, QStringLiteral("Първа")),
                              UserRow(122, QStringLiteral("Втора"))};
    DDSOperBufRow bad = UserRow(123, QStringLiteral("Трета"));
    // The rate is the only difference from a valid row. It sits last, so the two good rows before
    // it would be stored if Save wrote rows before checking them all.
    bad.percDDS = "25";
    rows << bad;
    EXPECT_FALSE(dat.Save(rows));
    EXPECT_TRUE(dat.lastError().contains(QStringLiteral("операция 123")));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DDSOPER WHERE OPER IN (121, 122, 123)").toInt(), 0);

    // A database failure after some rows: every row of the sequence is rolled back.
    ASSERT_TRUE(Exec("CREATE EXCEPTION NO_122 'refused'"));
    // Rejects the second row inside the database, after 121 has been inserted, which exercises the
    // rollback rather than the check of the rows.
    ASSERT_TRUE(Exec("CREATE TRIGGER DDSOPER_NO122 FOR DDSOPER BEFORE INSERT AS BEGIN "
                     "IF (NEW.OPER = 122) THEN EXCEPTION NO_122; END"));
    // Without the bad rate the list passes the check, so this failure can come only from the
    // trigger.
    rows.removeLast();
    EXPECT_FALSE(dat.Save(rows));
    // Fails only if a transaction is still open and 121 is visible in it; with no open transaction
    // the query is skipped.
    EXPECT_FALSE(fb.db().IBTrans().InTransaction() &&
                 Value("SELECT COUNT(*) FROM DDSOPER WHERE OPER = 121").toInt() != 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DDSOPER WHERE OPER = 121").toInt(), 0);
}

TEST_F(VatRegsDbTest, BankTableCreatedAndReplacedInOneTransaction)
{
    BankDat dat(fb.db());
    // Drops an existing table first so that EnsureTable really has to create it.
    if (DbTableExists(fb.db(), "BANK")) {
        ASSERT_TRUE(DbExecDDL(fb.db(), "DROP TABLE BANK", nullptr));
    }
    ASSERT_TRUE(dat.EnsureTable()) << dat.lastError().toStdString();
    EXPECT_EQ(DbColumnCount(fb.db(), "BANK"), 5);
    // A second call must succeed when the table is already there.
    ASSERT_TRUE(dat.EnsureTable());

    QList<BankRow> rows{{2, QStringLiteral("ОББ"), "UBBS BGSF", "bg11 ubbs", ""},
                        {},
                        {},
                        {1, QStringLiteral("ДСК"), "STSABGSF", "", "BG22"}};
    ASSERT_TRUE(dat.Save(rows)) << dat.lastError().toStdString(); // blank rows skipped
    QList<BankRow> in;
    ASSERT_TRUE(dat.Load(&in));
    ASSERT_EQ(in.size(), 2);
    // Load orders by number: 2 was saved first, but 1 comes back first.
    EXPECT_EQ(in[0].nomer, 1);
    // Bank code and account are normalised: "UBBS BGSF" loses its space, and "bg11 ubbs" also
    // becomes upper case.
    EXPECT_EQ(in[1].bankCode, "UBBSBGSF");
    EXPECT_EQ(in[1].smetka, "BG11UBBS");

    // Two rows with one number: the save fails and BANK keeps its rows.
    QList<BankRow> dup{{5, "A", "B", "C", ""}, {5, "D", "E", "F", ""}};
    EXPECT_FALSE(dat.Save(dup));
    EXPECT_FALSE(dat.lastError().isEmpty());
    ASSERT_TRUE(dat.Load(&in));
    EXPECT_EQ(in.size(), 2);
    // The rejected list also has two rows, so the count alone would not reveal a replacement; the
    // bank name does.
    EXPECT_EQ(in[0].banka, QStringLiteral("ДСК"));
}

TEST_F(VatRegsDbTest, SchemesTitlesEmptyLinesAndPaste)
{
    ASSERT_TRUE(fb.loadSmallChart());
    OperDat dat(fb.db());
    ASSERT_TRUE(dat.SaveOper("", {" P 1 ", QStringLiteral("Плащане")}));
    // P2 never gets lines and later serves as the empty source for a paste.
    ASSERT_TRUE(dat.SaveOper("", {"P2", QStringLiteral("Празна")}));
    ASSERT_TRUE(dat.SaveOper("", {"P3", QStringLiteral("Цел")}));
    QList<OperRow> opers;
    ASSERT_TRUE(dat.LoadOpers(&opers));
    ASSERT_EQ(opers.size(), 3);
    EXPECT_EQ(opers[0].vid, "P1"); // blanks removed

    ASSERT_TRUE(dat.FillOperSmet("P1")) << dat.lastError().toStdString();
    OperLine l1{"P1", 1, "Dt", "401", {"1"}};
    OperLine l2{"P1", 1, "Kt", "501", {}};
    OperLine empty{"P1", 2, "Dt", "", {}};
    ASSERT_TRUE(dat.SaveLine(nullptr, l1));
    ASSERT_TRUE(dat.SaveLine(nullptr, l2));
    // SaveLine accepts this line; RemoveEmptyLines is what removes it, taking three saved lines
    // down to two.
    ASSERT_TRUE(dat.SaveLine(nullptr, empty));
    EXPECT_FALSE(dat.SaveLine(nullptr, l1)); // same article, side and account
    EXPECT_FALSE(dat.lastError().isEmpty());
    ASSERT_TRUE(dat.RemoveEmptyLines());
    QList<OperLine> lines;
    ASSERT_TRUE(dat.LoadLines("P1", &lines));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].tipSmet, "Dt");
    EXPECT_EQ(lines[0].anal[0], "1");

    // Titles from the line's account; "@..." has none, "...*" uses the account's structure.
    OperAnalTitles t = dat.AnalTitles("401");
    EXPECT_FALSE(t.unknown);
    ASSERT_GE(t.levels, 1);
    EXPECT_EQ(t.nomCodes[0], 8);
    EXPECT_EQ(t.names[0], QStringLiteral("Контрагенти"));
    OperAnalTitles star = dat.AnalTitles("401*");
    EXPECT_EQ(star.levels, t.levels);
    EXPECT_EQ(star.names[0], t.names[0]);
    EXPECT_EQ(dat.AnalTitles("@401").levels, 0);
    EXPECT_FALSE(dat.AnalTitles("@401").unknown);
    EXPECT_TRUE(dat.AnalTitles("999").unknown);
    // A missing account sets unknown but not failed, which keeps it distinct from a lookup that
    // went wrong.
    EXPECT_FALSE(dat.AnalTitles("999").failed);
    OperLine at = l1;
    // Moving the line from 401 to an "@" account must clear the analytic value "1" it carried, as
    // such an account has no levels.
    OperApplyAccount(&at, "@411");
    EXPECT_TRUE(at.anal[0].isEmpty());

    // Paste copies every line; pasting from an empty scheme changes nothing.
    ASSERT_TRUE(dat.PasteScheme("P1", "P3"));
    ASSERT_TRUE(dat.LoadLines("P3", &lines));
    ASSERT_EQ(lines.size(), 2);
    // Copied lines are rekeyed to the target scheme and keep their accounts.
    EXPECT_EQ(lines[1].operKey, "P3");
    EXPECT_EQ(lines[1].smetka, "501");
    ASSERT_TRUE(dat.PasteScheme("P2", "P3"));
    ASSERT_TRUE(dat.LoadLines("P3", &lines));
    EXPECT_EQ(lines.size(), 2);

    ASSERT_TRUE(dat.DeleteOper("P1"));
    // Deleting a scheme takes its lines with it.
    ASSERT_TRUE(dat.LoadLines("P1", &lines));
    EXPECT_TRUE(lines.isEmpty());
}

} // namespace
