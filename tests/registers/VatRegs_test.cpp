// The VAT registers and bank accounts without a database: built-in operations, return
// positions, the checks of typed and imported rows and the buffer files.
#include "BankDat.h"
#include "DDSOperDat.h"
#include "DDSStavDat.h"
#include "DataPacket.h"
#include "OperDat.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace mirt;

namespace {

// The built-in codes form two runs, 101 to 118 for purchases (18 rows) and 201 to 215 for sales
// (15 rows), which gives the 33. Adding or removing a built-in operation changes this count, the
// expected list and the IsBuiltInDDSOper edges together.
TEST(DDSOperSeedTest, ThirtyThreeBuiltInOperationsInTheirOrder)
{
    const QList<DDSOperRow> &seed = DDSOperSeed();
    ASSERT_EQ(seed.size(), 33);
    QList<int> codes;
    for (const DDSOperRow &r : seed)
        codes << r.oper;
    QList<int> expected;
    for (int c = 101; c <= 118; ++c)
        expected << c;
    for (int c = 201; c <= 215; ++c)
        expected << c;
    // Comparing the lists as a whole checks the order as well as the set of codes, so a swapped,
    // missing or repeated row fails here.
    EXPECT_EQ(codes, expected);
    for (const DDSOperRow &r : seed)
        EXPECT_TRUE(IsBuiltInDDSOper(r.oper)) << r.oper;
    // 119 and 216 are the first codes after each run and 100 the last one before the purchases.
    // Other tests here use 119 and 216 as codes free for a user's own operation.
    EXPECT_FALSE(IsBuiltInDDSOper(119));
    EXPECT_FALSE(IsBuiltInDDSOper(216));
    EXPECT_FALSE(IsBuiltInDDSOper(100));

    // The expected values of one built-in row. A perc of -1 marks an exempt supply, which is
    // different from a rate of 0.
    struct Case
    {
        int oper;
        const char *name;
        int perc, dk, dnev, dekl, koef, def;
    };
    // The return position is pinned as stored, because it can't always be derived. Row 118 stores
    // 44 while DeklPosFor(118, 14) gives 43, and row 215 stores 18 while DeklPosFor(215, 25) gives
    // 0.
    const Case cases[] = {
        {101, "Доставки без право на ДК или без данък", 0, 0, 9, 30, 0, 100},
        {102, "Доставки с право на пълен ДК", 20, 1, 10, 31, 0, 101},
        {118, "Годишна корециия по чл.73, ал.8", 0, 0, 14, 44, 0, 0},
        {201, "Облагаеми доставки-20%", 20, 0, 11, 11, 0, 201},
        {206, "Облагаеми доставки-7 %", 7, 0, 17, 13, 0, 0},
        {213, "Освободени доставки", -1, 0, 24, 19, 0, 200},
        {215, "Посредник в тристранна операция", 0, 0, 25, 18, 0, 0},
    };
    for (const Case &c : cases) {
        const DDSOperRow *r = DDSOperSeedRow(c.oper);
        // The row is dereferenced just below, so a code without a row has to end the test here.
        ASSERT_NE(r, nullptr) << c.oper;
        EXPECT_EQ(r->name, QString::fromUtf8(c.name)) << c.oper;
        EXPECT_EQ(r->percDDS, c.perc) << c.oper;
        EXPECT_EQ(r->danKredit, c.dk) << c.oper;
        EXPECT_EQ(r->dnevPos, c.dnev) << c.oper;
        EXPECT_EQ(r->deklPos, c.dekl) << c.oper;
        EXPECT_EQ(r->koefKt, c.koef) << c.oper;
        EXPECT_EQ(r->defOper, c.def) << c.oper;
    }
}

// DeklPosFor takes the code only to choose the purchase or the sale side, then maps the journal
// position within that side. It needs no row for the code: 199, 250 and 350 are not built in.
TEST(DeklPosForTest, ReturnPositionOfEveryJournalPosition)
{
    struct Case
    {
        int oper, dnev, dekl;
    };
    // The side matters because journal position 14 exists on both: 43 for purchase 118, 12 for
    // sale 204. A result of 0 and a result of -1 differ: 117 at position 15 gives 0, while a
    // position that its side doesn't have gives -1. So 99 at position 10 gives -1, since 99 counts
    // as a sale and 10 is a purchase position.
    const Case cases[] = {
        // purchases, and the 300s with them
        {101, 9, 30}, {102, 10, 31}, {199, 12, 32}, {118, 14, 43}, {117, 15, 0},
        {350, 9, 30}, {399, 14, 43}, {150, 11, -1}, {101, 0, -1},
        // everything else is a sale
        {201, 11, 11}, {203, 13, 12}, {204, 14, 12}, {205, 16, 23}, {206, 17, 13},
        {207, 19, 14}, {208, 20, 15}, {209, 21, 16}, {210, 22, 17}, {211, 23, 18},
        {213, 24, 19}, {215, 25, 0}, {250, 9, -1}, {250, 12, -1}, {400, 11, 11},
        {99, 10, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DeklPosFor(c.oper, c.dnev), c.dekl) << c.oper << "/" << c.dnev;
}

// A buffer row holds the texts of the pick lists where the table row holds numbers. The test
// converts in both directions, and the texts must match the list entries exactly because the
// checks and the way back look them up.
TEST(DDSOperBufferTest, BuiltInRowsShowAsTheirListEntries)
{
    // Operation 213 has the rate -1, which shows as "освоб." and not as a number. Its journal
    // position 24 shows as the number followed by the entry's title.
    DDSOperBufRow b = DDSOperToBuffer(*DDSOperSeedRow(213));
    EXPECT_EQ(b.percDDS, QStringLiteral("освоб."));
    EXPECT_EQ(b.danKredit, QStringLiteral("НЕ"));
    EXPECT_EQ(b.dnevPos, QStringLiteral("24 Освободени доставки и освободени ВОП"));
    EXPECT_EQ(b.koefKt, QStringLiteral("стандартно"));
    b = DDSOperToBuffer(*DDSOperSeedRow(102));
    EXPECT_EQ(b.percDDS, "20");
    EXPECT_EQ(b.danKredit, QStringLiteral("ДА"));
    EXPECT_EQ(b.dnevPos, QStringLiteral("10 Доставки с право на пълен ДК"));
    // Every built-in row is a complete, valid buffer row.
    for (const DDSOperRow &r : DDSOperSeed())
        EXPECT_TRUE(CheckDDSOperRow(DDSOperToBuffer(r)).isEmpty()) << r.oper;

    // A journal position no entry carries shows empty, and such a row cannot be posted.
    DDSOperRow odd{150, QStringLiteral("Друга"), 20, 1, 11, 0, 3, 0};
    // Code 150 is a purchase, and 11 is not among the purchase positions, so there is no entry to
    // show. The other fields still convert.
    b = DDSOperToBuffer(odd);
    EXPECT_TRUE(b.dnevPos.isEmpty());
    EXPECT_EQ(b.koefKt, QStringLiteral("добави в числ. и знам."));
    EXPECT_EQ(CheckDDSOperRow(b), QStringLiteral("Моля попълненте всички данни за операцията."));

    // Back to the table: numbers, DEFOPER 0, the return position from the journal position.
    DDSOperBufRow user{216, QStringLiteral("Нова"), QStringLiteral("освоб."),
                       QStringLiteral("НЕ"), DDSSalesPositions()[10], DDSKoefKtItems()[5]};
    DDSOperRow t;
    // The buffer has no field for the return position or DEFOPER, so the conversion has to supply
    // both.
    ASSERT_TRUE(DDSOperFromBuffer(user, &t));
    EXPECT_EQ(t.percDDS, -1);
    EXPECT_EQ(t.danKredit, 0);
    // Entry 10 of the sales list is the one that begins with 24, so the stored number comes from
    // the entry and not from its index.
    EXPECT_EQ(t.dnevPos, 24);
    // Worked out as in DeklPosFor: code 216 is a sale, and sale position 24 goes to return
    // position 19.
    EXPECT_EQ(t.deklPos, 19);
    // Here the stored number equals the index in the list: entry 5 is stored as 5. Reordering
    // DDSKoefKtItems would change the meaning of stored rows.
    EXPECT_EQ(t.koefKt, 5);
    EXPECT_EQ(t.defOper, 0);
}

TEST(DDSOperChecksTest, TypedValues)
{
    const QString codeMsg = QStringLiteral(
        "Моля въведете код от 100 до 199 за покупки\nили код от 200 до 299 за продажби");
    // These values sit at and beyond the outer edges, 100 and 300 among them. The next loop takes
    // the accepted edges, where 199 and 200 are neighbours on different sides.
    for (int bad : {0, 99, 100, 300, 909, 910})
        EXPECT_EQ(CheckDDSOperCode(bad), codeMsg) << bad;
    for (int good : {101, 199, 200, 299})
        EXPECT_TRUE(CheckDDSOperCode(good).isEmpty()) << good;

    const QString pickMsg = QStringLiteral("Моля изберете валидна стойност от списъка");
    // The third argument is the operation's code. The rate has to be one of the listed texts, so a
    // plausible number such as 9 is refused.
    EXPECT_EQ(CheckDDSOperPick(DDSOperColumn::PercDDS, "9", 201), pickMsg);
    EXPECT_TRUE(CheckDDSOperPick(DDSOperColumn::PercDDS, "7", 201).isEmpty());
    // The comparison is case-sensitive: the entry is "ДА", and "да" is not taken for it.
    EXPECT_EQ(CheckDDSOperPick(DDSOperColumn::DanKredit, "да", 101), pickMsg);
    // The journal position must belong to the code's side.
    EXPECT_EQ(CheckDDSOperPick(DDSOperColumn::DnevPos, DDSSalesPositions()[0], 150), pickMsg);
    // The same sales entry that was refused for code 150 passes for 250, so the code decides which
    // of the two lists applies.
    EXPECT_TRUE(CheckDDSOperPick(DDSOperColumn::DnevPos, DDSSalesPositions()[0], 250).isEmpty());
    // An empty text is not a pick either, so a list field can't be cleared by typing.
    EXPECT_EQ(CheckDDSOperPick(DDSOperColumn::KoefKt, "", 101), pickMsg);
}

TEST(DDSOperChecksTest, RestoredAndImportedRowsPassTheTypedChecks)
{
    const DDSOperBufRow good{119, QStringLiteral("Покупки"), "20", QStringLiteral("ДА"),
                             DDSPurchasePositions()[1], DDSKoefKtItems()[0]};
    // Two valid rows, one built in and one user's own, come first in each case below. The row
    // under test is therefore row 3 in the messages, which count from 1.
    QList<DDSOperBufRow> rows{DDSOperToBuffer(*DDSOperSeedRow(101)), good};
    EXPECT_TRUE(CheckDDSOperRows(rows, true).isEmpty());

    struct Case
    {
        const char *name;
        DDSOperBufRow row;
    };
    // Each copy differs from a valid row in one field, except that most keep code 119, which the
    // list already holds.
    DDSOperBufRow code300 = good, wrongSide = good, badPerc = good, changedSeed, noName = good;
    code300.oper = 300;
    wrongSide.dnevPos = DDSSalesPositions()[0];
    badPerc.percDDS = "25";
    changedSeed = DDSOperToBuffer(*DDSOperSeedRow(201));
    // A rate of 7 is a valid pick for a sale, so this row is refused only because it no longer
    // equals the built-in row 201.
    changedSeed.percDDS = "7";
    // A name of spaces counts as empty.
    noName.name = "  ";
    const Case cases[] = {{"code 300", code300},       {"sales position on a purchase", wrongSide},
                          {"rate not in the list", badPerc}, {"built-in row changed", changedSeed},
                          {"empty name", noName},      {"same code twice", good}};
    for (const Case &c : cases) {
        QList<DDSOperBufRow> in = rows;
        in.append(c.row);
        QStringList bad = CheckDDSOperRows(in, true);
        // One message for each bad row, not one for each broken rule: the wrong-side row also
        // repeats code 119 and still yields a single message.
        ASSERT_EQ(bad.size(), 1) << c.name;
        EXPECT_TRUE(bad[0].startsWith(QStringLiteral("Ред 3 "))) << c.name;
    }
    // A restored buffer may keep a row whose position matched no entry; an import may not.
    DDSOperBufRow empty = good;
    empty.oper = 120;
    empty.dnevPos.clear();
    // The second argument tells an import (true) from a restored buffer (false). Only the import
    // insists on a journal position.
    EXPECT_TRUE(CheckDDSOperRows({empty}, false).isEmpty());
    EXPECT_EQ(CheckDDSOperRows({empty}, true).size(), 1);
}

TEST(DDSOperFileTest, ExportImportRoundTripAndRefusedFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("DDSOper.cds");
    QList<DDSOperBufRow> rows;
    for (const DDSOperRow &r : DDSOperSeed())
        rows << DDSOperToBuffer(r);
    // Code 216 goes in front of 101 so that the file is out of order, and the order checked after
    // loading has to come from the load.
    rows.prepend({216, QStringLiteral("Нова"), "0", QStringLiteral("НЕ"),
                  DDSSalesPositions()[5], DDSKoefKtItems()[1]});
    QString error;
    ASSERT_TRUE(SaveDDSOperFile(path, rows, &error)) << error.toStdString();
    QList<DDSOperBufRow> in;
    ASSERT_TRUE(LoadDDSOperFile(path, &in, true, &error)) << error.toStdString();
    ASSERT_EQ(in.size(), 34);
    EXPECT_EQ(in.first().oper, 101); // ordered by code
    EXPECT_EQ(in.last().oper, 216);
    // The whole row is compared, so a field lost on the way through the file shows up here.
    EXPECT_EQ(in.last(), rows.first());

    // A file with one bad row is refused as a whole and the buffer stays as it was.
    rows[0].koefKt = QStringLiteral("нещо");
    // Saving doesn't check the rows; the refusal comes on loading.
    ASSERT_TRUE(SaveDDSOperFile(path, rows, &error));
    // One known row is put in beforehand, so a load that cleared or partly filled the list before
    // failing would change its size.
    QList<DDSOperBufRow> kept{rows[1]};
    EXPECT_FALSE(LoadDDSOperFile(path, &kept, true, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("операция 216"))) << error.toStdString();
    EXPECT_EQ(kept.size(), 1);

    // Another kind of packet is not a VAT operations file.
    QList<BankRow> banks{{1, "B", "C", "D", ""}};
    // This overwrites the same path with a well-formed packet of bank rows, so the refusal can't
    // be put down to a damaged file.
    ASSERT_TRUE(SaveBankBuffer(path, banks, &error));
    EXPECT_FALSE(LoadDDSOperFile(path, &kept, true, &error));
}

// A code of 2^32 + 187 in a buffer file would narrow to 187: each reader refuses its row.
TEST(BufferFileTest, OutOfRangeCodesAreRefusedWithTheFileAndTheRow)
{
    QTemporaryDir dir;
    // The code 187 is in the second row of each list, which is why the errors below are expected
    // to name row 2.
    QList<DDSOperBufRow> opers{DDSOperToBuffer(DDSOperSeed()[0]),
                               {187, QStringLiteral("Нова"), "0", QStringLiteral("НЕ"),
                                DDSPurchasePositions()[0], DDSKoefKtItems()[0]}};
    QList<BankRow> banks{{1, "B", "C", "D", ""}, {187, "B", "C", "E", ""}};
    using Io = std::function<bool(const QString &, QString *)>;
    const Io saveOpers = [&](const QString &p, QString *e) { return SaveDDSOperFile(p, opers, e); };
    const Io loadOpers = [](const QString &p, QString *e) {
        QList<DDSOperBufRow> in;
        return LoadDDSOperFile(p, &in, true, e);
    };
    const Io saveBanks = [&](const QString &p, QString *e) { return SaveBankBuffer(p, banks, e); };
    const Io loadBanks = [](const QString &p, QString *e) {
        QList<BankRow> in;
        return LoadBankBuffer(p, &in, e);
    };
    // Each case saves a file, replaces the digits of one code in its bytes and loads it again. The
    // second case covers the other direction: -65349 is 187 - 65536, so it would become 187 if cut
    // to 16 bits.
    struct Case
    {
        const char *name;
        // These refer to the function objects declared above, which have to live as long as the
        // table.
        const Io &save, &load;
        const char *from, *to;
    } cases[] = {
        {"DDSOPER.CDS", saveOpers, loadOpers, "187,", "4294967483,"},
        {"a VAT operation code below its range", saveOpers, loadOpers, "187,", "-65349,"},
        {"BANKSMET.CDS", saveBanks, loadBanks, "187,", "4294967483,"},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath("buffer.cds");
        QString error;
        ASSERT_TRUE(c.save(path, &error)) << c.name << ": " << error.toStdString();
        // The untouched file must load first; otherwise the refusal below could have a cause other
        // than the changed code.
        ASSERT_TRUE(c.load(path, &error)) << c.name << ": " << error.toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        f.close();
        // Replacing a text that isn't there does nothing, so a change in how the file writes its
        // numbers must fail here and not leave the file unchanged.
        ASSERT_TRUE(bytes.contains(c.from)) << c.name;
        bytes.replace(c.from, c.to);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        // Closing flushes the new bytes to disk before the loader opens the same path.
        f.close();
        EXPECT_FALSE(c.load(path, &error)) << c.name;
        EXPECT_TRUE(error.startsWith(path)) << c.name << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("ред 2"))) << c.name << ": " << error.toStdString();
    }
}

TEST(DDSEUTest, CodesAreTwoLatinLettersStoredUpperCase)
{
    const QString msg = QStringLiteral(
        "Невалиден код! Дължината трябва да бъде 2 символа и да съдържа само латински букви");
    struct Case
    {
        const char *text;
        const char *stored; // nullptr: refused
    };
    // "БГ" is two characters once decoded from UTF-8 and fails for not being Latin; " D" has the
    // right length but a space is not a letter, and it is not trimmed to "D" first.
    const Case cases[] = {{"de", "DE"},  {"De", "DE"}, {"AT", "AT"}, {"D1", nullptr},
                          {"DEU", nullptr}, {"D", nullptr}, {"", nullptr}, {"БГ", nullptr},
                          {" D", nullptr}};
    for (const Case &c : cases) {
        QString stored;
        QString m = CheckDDSEUPrefix(QString::fromUtf8(c.text), &stored);
        if (c.stored) {
            EXPECT_TRUE(m.isEmpty()) << c.text;
            EXPECT_EQ(stored, QString(c.stored)) << c.text;
        } else {
            EXPECT_EQ(m, msg) << c.text;
        }
    }
    double v = 0;
    EXPECT_TRUE(CheckDDSEUStavka("19.5", &v).isEmpty());
    EXPECT_DOUBLE_EQ(v, 19.5);
    // Both the point and the comma are accepted as the decimal separator, so "21,5" reads as 21.5.
    EXPECT_TRUE(CheckDDSEUStavka("21,5", &v).isEmpty());
    EXPECT_DOUBLE_EQ(v, 21.5);
    EXPECT_EQ(CheckDDSEUStavka("abc", &v), QStringLiteral("Моля изпозлвайте цифрови данни!"));

    const QString all = QStringLiteral("Моля въведете всички данни!");
    // A rate of zero or below counts as not entered and gives the same message as an empty country
    // or code.
    EXPECT_EQ(CheckDDSEURow({QStringLiteral("Германия"), "DE", 0}), all);
    EXPECT_EQ(CheckDDSEURow({QStringLiteral("Германия"), "DE", -19}), all);
    EXPECT_EQ(CheckDDSEURow({"", "DE", 19}), all);
    EXPECT_EQ(CheckDDSEURow({QStringLiteral("Германия"), "", 19}), all);
    EXPECT_TRUE(CheckDDSEURow({QStringLiteral("Германия"), "DE", 19}).isEmpty());
}

TEST(DDSEUTest, FileRoundTripAndImportedRowsChecked)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kDDSEUFile);
    QList<DDSEURow> rows{{QStringLiteral("Румъния"), "RO", 19},
                         {QStringLiteral("Австрия"), "AT", 20}};
    QString error;
    ASSERT_TRUE(SaveDDSEUFile(path, rows, &error)) << error.toStdString();
    QList<DDSEURow> in;
    ASSERT_TRUE(LoadDDSEUFile(path, &in, &error));
    ASSERT_EQ(in.size(), 2);
    // Австрия was saved second and comes first after loading, so the rows are sorted by country
    // name and not kept in file order.
    EXPECT_EQ(in[0].prefix, "AT"); // by country
    EXPECT_DOUBLE_EQ(in[1].stavka, 19);

    // A lower-case code in a file is stored upper-cased; a bad code or rate refuses the file.
    rows[0].prefix = "ro";
    ASSERT_TRUE(SaveDDSEUFile(path, rows, &error));
    ASSERT_TRUE(LoadDDSEUFile(path, &in, &error));
    EXPECT_EQ(in[1].prefix, "RO");
    for (DDSEURow bad : {DDSEURow{QStringLiteral("Гърция"), "G1", 24},
                         DDSEURow{QStringLiteral("Гърция"), "EL", 0}}) {
        // The two good rows stay in the file, so one bad row is enough to refuse all of it. The
        // first bad row has a digit in its code, the second a valid code with a rate of 0.
        QList<DDSEURow> withBad = rows;
        withBad << bad;
        ASSERT_TRUE(SaveDDSEUFile(path, withBad, &error));
        QList<DDSEURow> kept{rows[1]};
        EXPECT_FALSE(LoadDDSEUFile(path, &kept, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("Гърция"))) << error.toStdString();
        EXPECT_EQ(kept.size(), 1);
    }
}

// A row is blank when its texts are all empty, whatever its number. It is complete with a positive
// number, a name, a BIC and at least one of the two accounts. A row may be neither, and that is
// what stops a save.
TEST(BankTest, CompletenessAndTheSaveCheck)
{
    struct Case
    {
        const char *name;
        BankRow row;
        bool blank, complete;
    };
    const Case cases[] = {
        {"empty", {}, true, false},
        {"number only", {3, "", "", "", ""}, true, false},
        {"all filled", {1, "Банка", "BIC", "BG11", "BG22"}, false, true},
        {"only a VAT account", {1, "Банка", "BIC", "", "BG22"}, false, true},
        {"no account at all", {1, "Банка", "BIC", "", ""}, false, false},
        {"no BIC", {1, "Банка", "", "BG11", ""}, false, false},
        {"no number", {0, "Банка", "BIC", "BG11", ""}, false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(BankRowBlank(c.row), c.blank) << c.name;
        EXPECT_EQ(BankRowComplete(c.row), c.complete) << c.name;
    }
    QList<BankRow> rows{{1, "A", "B", "C", ""}, {}, {}, {2, "A", "B", "", "D"}};
    // The result is the index of the first row that is neither blank nor complete, or -1. Blank
    // rows are skipped but still counted in the index, so the row appended next is reported as 4.
    EXPECT_EQ(FirstBadBankRow(rows), -1); // blank rows are skipped
    rows.append({-4, "A", "B", "C", ""});
    EXPECT_EQ(FirstBadBankRow(rows), 4);
    // Correcting the number makes this row complete, which leaves the row inserted next, without a
    // BIC, as the bad one.
    rows[4].nomer = 4;
    rows.insert(1, {1, "A", "", "C", ""});
    EXPECT_EQ(FirstBadBankRow(rows), 1);

    // Inner spaces go as well as outer ones, and the letters become upper case.
    EXPECT_EQ(NormalizeBankAccount(" bg80 bnbg 9661 "), "BG80BNBG9661");
}

// The argument is the number of rows already there: with 249 the 250th may still be added, with
// 250 no more.
TEST(BankTest, TheTwoHundredFiftyFirstRowIsRefused)
{
    EXPECT_TRUE(CheckBankNewRow(0).isEmpty());
    EXPECT_TRUE(CheckBankNewRow(249).isEmpty());
    EXPECT_EQ(CheckBankNewRow(250), BankLimitText());
    EXPECT_TRUE(BankLimitText().contains(QStringLiteral("Максимално допустимия брой банкови "
                                                        "сметки е 250.")));
}

// The buffer file holds work in progress, so a blank row must survive saving and loading instead
// of being dropped or refused.
TEST(BankTest, BufferFileKeepsUnsavedEditsAndRefusesBadFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kBankBufferFile);
    QList<BankRow> rows{{2, QStringLiteral("ОББ"), "UBBSBGSF", "BG11UBBS", ""},
                        {1, QStringLiteral("ДСК"), "STSABGSF", "", "BG22STSA"},
                        {}};
    QString error;
    ASSERT_TRUE(SaveBankBuffer(path, rows, &error)) << error.toStdString();
    QList<BankRow> in;
    ASSERT_TRUE(LoadBankBuffer(path, &in, &error)) << error.toStdString();
    ASSERT_EQ(in.size(), 3);
    EXPECT_EQ(in[0].nomer, 0); // a blank row, by number
    EXPECT_EQ(in[1], rows[1]);
    EXPECT_EQ(in[2], rows[0]);

    // A file that a hand edited: accounts are normalised; more than 250 rows are refused.
    datapacket::DataPacket p;
    // The edit goes through the packet functions directly, so SaveBankBuffer takes no part in it
    // and the loader has to normalise the account itself.
    ASSERT_TRUE(datapacket::Load(path, &p));
    p.rows[0][3] = QString("bg11 ubbs");
    ASSERT_TRUE(datapacket::Save(path, p));
    ASSERT_TRUE(LoadBankBuffer(path, &in, &error));
    EXPECT_EQ(in[2].smetka, "BG11UBBS");

    QList<BankRow> many(251, BankRow{1, "A", "B", "C", ""});
    // Saving doesn't apply the limit; loading does, and leaves the caller's list alone when it
    // refuses.
    ASSERT_TRUE(SaveBankBuffer(path, many, &error));
    QList<BankRow> kept{rows[0]};
    EXPECT_FALSE(LoadBankBuffer(path, &kept, &error));
    EXPECT_EQ(kept.size(), 1);
    // Opening for writing alone truncates the file, and the temporary QFile closes it at the end
    // of the statement, which leaves a file of zero bytes.
    QFile(path).open(QIODevice::WriteOnly); // emptied by a crash
    EXPECT_FALSE(LoadBankBuffer(path, &kept, &error));
    EXPECT_EQ(kept.size(), 1);
}

} // namespace

// The next line depends on the article with the highest number. If it has just one side, the new
// line takes the other side under the same number; if it has both, the next article starts with
// "Dt". With no lines the result is article 1, "Dt".
TEST(OperLineTest, NewLineCompletesTheLastArticleOrStartsTheNext)
{
    auto line = [](int statia, const char *side) {
        OperLine l;
        l.operKey = "P1";
        l.statia = statia;
        l.tipSmet = side;
        return l;
    };
    struct Case
    {
        QList<OperLine> lines;
        int statia;
        const char *side;
    };
    // The last case lists article 2 before article 1: the result is 2 "Kt", so the highest number
    // decides and not the position in the list.
    const Case cases[] = {
        {{}, 1, "Dt"},
        {{line(1, "Dt")}, 1, "Kt"},
        {{line(1, "Kt")}, 1, "Dt"},
        {{line(1, "Dt"), line(1, "Kt")}, 2, "Dt"},
        {{line(2, "Dt"), line(1, "Dt"), line(1, "Kt")}, 2, "Kt"},
    };
    for (const Case &c : cases) {
        const OperLine n = NextOperLine("P1", c.lines);
        EXPECT_EQ(n.operKey, "P1");
        EXPECT_EQ(n.statia, c.statia) << c.lines.size();
        EXPECT_EQ(n.tipSmet, c.side) << c.lines.size();
    }
}
