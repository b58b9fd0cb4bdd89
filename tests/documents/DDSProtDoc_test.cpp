// The VAT self-charge protocol without its screen, on a real database: the stored protocol and
// its lines, the stock lines taken over, the rolled-back save, the delete and the files.
#include "DDSProtDoc.h"

#include "SmallChartSuite.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace mirt;
using namespace mirt::docs;

// GoogleTest finds PrintTo by argument-dependent lookup, so the overload has to stand in the same
// namespace as QString, which these macros open when Qt is built inside one. With it a failed
// comparison shows the text itself.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }
QT_END_NAMESPACE

namespace {

// These values come back in the PROT row of the save test: the firm's name, its VAT number and its
// BULSTAT as DOSTAV, DOSTDAN and DOSTBULSTAT.
ProtParams Params()
{
    ProtParams p;
    p.sysName = "Фирма ООД";
    p.ddsNomer = "BG111222333";
    p.sysBulstat = "111222333";
    p.sysMol = "Иван Иванов";
    return p;
}

// A complete header: ProtRecordOkMessage has nothing to say about it, so a case spoils just the
// field it is about. oldProt stays empty, which means the protocol corrects no other one.
ProtHeader Header()
{
    ProtHeader h;
    h.danData = "14.03.2024";
    h.ddsDost = "DE123456789";
    h.fakDost = "77/10.03.2024";
    h.kontrName = "Lieferant GmbH";
    h.rateText = "20";
    h.basis = "чл.82, ал.2";
    h.sastavil = "Петър Петров";
    return h;
}

// The value starts at 0 and is worked out from quantity and price, rounded to two places: 2 at 30
// gives 60. An empty code makes a free line, one that belongs to no stock material.
ProtLine Line(const QString &code, const QString &name, double quant, double cena)
{
    ProtLine l{code, name, "бр.", quant, cena, 0};
    ProtQuantOrPriceChanged(&l, 2);
    return l;
}

class ProtDocTest : public test::SmallChartSuite<ProtDocTest>
{
protected:
    void SetUp() override
    {
        SmallChartSuite::SetUp();
        doc = std::make_unique<TDDSProtDoc>(db(), Params());
        // The VAT number is committed before the case starts, because ReadKontr and SupplierName
        // are later expected to find this customer with it.
        db::WriteGuard g(db().IBTrans());
        QSqlQuery q = db().query();
        ASSERT_TRUE(db().exec(q, "UPDATE KONTR SET KONT_DAN = 'DE123456789' WHERE KONT_CODE = '1'"));
        ASSERT_TRUE(g.commit());
    }
    void TearDown() override
    {
        // The document refers to the database, so it goes first. A case that stopped halfway may
        // have left a transaction open, and it is rolled back before the cleaning starts its own.
        doc.reset();
        if (db().IBTrans().InTransaction())
            db().IBTrans().Rollback();
        // Each case reads the whole protocol tables: none keeps another's protocols.
        db::WriteGuard g(db().IBTrans());
        // Lines are deleted before the headers they belong to, an order that also holds where a
        // foreign key ties the two tables.
        for (const char *sql : {"DELETE FROM PROTITEM", "DELETE FROM PROT"}) {
            QSqlQuery q = db().query();
            EXPECT_TRUE(db().exec(q, sql)) << db().lastError().toStdString();
        }
        EXPECT_TRUE(g.commit());
    }
    QStringList Rows(const QString &sql, const QVariantList &args = {})
    {
        return test::queryRows(db(), sql, args);
    }

    std::unique_ptr<TDDSProtDoc> doc;
};

} // namespace

TEST(ProtTexts, CompletenessLabelsRateAndFileNames)
{
    ProtHeader h = Header();
    EXPECT_EQ(ProtRecordOkMessage(h), "");
    // Blanks count as missing, just like an empty text. The message names every missing item on a
    // line of its own.
    h.sastavil = "  ";
    h.basis.clear();
    EXPECT_EQ(ProtRecordOkMessage(h),
              "Некоректни или липсващи данни:\n- съставил\n- основание за начисляване на ДДС\n");
    h.sastavil = "Петър";
    // With oldProt filled in, the same missing basis is reported under another name, and
    // ProtBasisLabel switches its caption on the same condition.
    h.oldProt = "0000000007";
    EXPECT_EQ(ProtRecordOkMessage(h), "Некоректни или липсващи данни:\n- основание за нов протокол\n");
    EXPECT_EQ(ProtBasisLabel(""), "Основание за начи-\nсляване на данък");
    EXPECT_EQ(ProtBasisLabel("7"), "Основание за изда-\nване на протокол");

    EXPECT_DOUBLE_EQ(ProtVat(100, 20), 20);
    // The exact tax is 2.005, a number a double cannot hold, so plain rounding could land on 2.00.
    EXPECT_DOUBLE_EQ(ProtVat(10.025, 20), 2.01);  // halves away from zero
    EXPECT_EQ(ProtRateText(20), "20");
    EXPECT_EQ(ProtRateText(9.5), "9.5");

    // Leading zeros are dropped from the file name. A number with a letter in it and an empty
    // number both give the bare Prot.cds, so such protocols share one file name.
    const struct
    {
        const char *numb, *file;
    } files[] = {{"0000000123", "Prot123.cds"}, {"45", "Prot45.cds"}, {"А-12", "Prot.cds"},
                 {"", "Prot.cds"}};
    for (const auto &c : files)
        EXPECT_EQ(ProtWorkFileName(c.numb), c.file) << c.numb;

    ProtLine l{"", "Услуга", "бр.", 3, 0, 0};
    l.cena = 2.505;
    // 3 times 2.505 is 7.515, which becomes 7.52.
    ProtQuantOrPriceChanged(&l, 2);
    EXPECT_DOUBLE_EQ(l.levaSt, 7.52);
    l.levaSt = 10;
    // The other direction: a typed value sets the price, 10 / 3 = 3.33. With quantity 0 there is
    // nothing to divide by and the price becomes 0.
    ProtValueChanged(&l, 2, 2);
    EXPECT_DOUBLE_EQ(l.cena, 3.33);
    l.quant = 0;
    ProtValueChanged(&l, 2, 2);
    EXPECT_DOUBLE_EQ(l.cena, 0);
}

TEST(ProtFiles, BasesWithoutEmptyTextsAndLinesRoundTrip)
{
    QTemporaryDir dir;
    const QString bases = dir.filePath("DDSOSN.CDS");
    EXPECT_TRUE(LoadBases(bases).isEmpty());  // no file yet
    ASSERT_TRUE(SaveBases(bases, {"чл.82, ал.2", "", "  ", "чл.84"}));
    EXPECT_EQ(LoadBases(bases), QStringList({"чл.82, ал.2", "чл.84"}));
    QFile f(bases);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a packet");
    f.close();
    // A file that cannot be read as a packet gives an empty list, the same as a file that does not
    // exist.
    EXPECT_TRUE(LoadBases(bases).isEmpty());

    const QList<ProtLine> lines{Line("1125", "Стока", 2, 10), Line("", "Транспорт", 1, 5.5)};
    QList<ProtLine> back;
    const QString path = dir.filePath("Prot5.cds");
    ASSERT_TRUE(WriteProtLines(path, lines));
    ASSERT_TRUE(ReadProtLines(path, &back));
    EXPECT_EQ(back, lines);
    // The bases file now holds plain text. The read reports failure and leaves the caller's list
    // as it was.
    EXPECT_FALSE(ReadProtLines(bases, &back));  // another file's layout
    EXPECT_EQ(back, lines);
}

TEST_F(ProtDocTest, SavedProtocolReadsBackAndFreeLinesAreNumberedByPlace)
{
    // The sum is 40 + 2 * 30 = 100, and 20 percent of it gives the DDSSUMA of 20 expected below.
    doc->lines = {Line("", "Транспорт", 1, 40), Line("1125", "Стока", 2, 30)};
    ASSERT_TRUE(doc->Save("0000000123", "15.03.2024", Header())) << doc->lastError().toStdString();
    EXPECT_FALSE(db().IBTrans().InTransaction());
    EXPECT_EQ(Rows("SELECT PROTDATE, DANDATE, KORPROT, DOSTAV, DOSTDAN, DOSTBULSTAT, DDSSTAVKA, "
                   "DDSOSN, SUMA, DDSSUMA, SESTAVIL, KONTR_DDSNUMB, KONTR_FAC FROM PROT"),
              QStringList({"2024-03-15|2024-03-14||Фирма ООД|BG111222333|111222333|20|"
                           "чл.82, ал.2|100|20|Петър Петров|DE123456789|77/10.03.2024"}));
    // A free line has no code of its own, so it is stored as WRED and its place in the list. The
    // material keeps its code and takes NRED 2.
    EXPECT_EQ(Rows("SELECT MATCODE, NRED, MATNAME, MATME, QUANT, LEVAST FROM PROTITEM "
                   "WHERE PROTNUMB = ? ORDER BY NRED",
                   {"0000000123"}),
              QStringList({"WRED1|1|Транспорт|бр.|1|40", "1125|2|Стока|бр.|2|60"}));

    ProtHeader h;
    ASSERT_TRUE(doc->LoadStored("0000000123", &h));
    EXPECT_EQ(h.danData, "14.03.2024");
    EXPECT_EQ(h.rateText, "20");
    EXPECT_EQ(h.basis, "чл.82, ал.2");
    EXPECT_EQ(h.ddsDost, "DE123456789");
    EXPECT_EQ(h.fakDost, "77/10.03.2024");
    EXPECT_FALSE(doc->LoadStored("0000000999", &h));

    // Read back, the material keeps its code and the free line is free again; a line put in
    // front of it moves it to position 2.
    ASSERT_EQ(doc->FillLines("0000000123", nullptr), 2);
    EXPECT_EQ(doc->lines[0].matCode, "");
    EXPECT_EQ(doc->lines[1].matCode, "1125");
    EXPECT_DOUBLE_EQ(doc->lines[1].cena, 30);
    EXPECT_DOUBLE_EQ(doc->Sum(), 100);
    doc->lines.prepend(Line("", "Опаковка", 1, 2));
    // Saving under a number already stored replaces its header and lines. With the added line the
    // sum is 102 and the tax 20.4.
    ASSERT_TRUE(doc->Save("0000000123", "15.03.2024", Header())) << doc->lastError().toStdString();
    EXPECT_EQ(Rows("SELECT MATCODE, NRED FROM PROTITEM WHERE PROTNUMB = ? ORDER BY NRED",
                   {"0000000123"}),
              QStringList({"WRED1|1", "WRED2|2", "1125|3"}));
    EXPECT_EQ(Rows("SELECT SUMA, DDSSUMA FROM PROT"), QStringList({"102|20.4"}));

    EXPECT_EQ(doc->SupplierName("DE123456789"), "Доставчик ЕООД");
    EXPECT_EQ(doc->SupplierName("XX000"), "Непознат контрагент");
    ASSERT_TRUE(doc->ReadKontr("1"));
    EXPECT_EQ(doc->ReadKontr("1")->dan, "DE123456789");

    // Delete clears the lines in memory as well as the rows of both tables.
    ASSERT_TRUE(doc->Delete("0000000123"));
    EXPECT_TRUE(doc->lines.isEmpty());
    EXPECT_TRUE(Rows("SELECT * FROM PROT").isEmpty());
    EXPECT_TRUE(Rows("SELECT * FROM PROTITEM").isEmpty());
}

TEST_F(ProtDocTest, StockLinesOfOneMaterialBecomeOneLineOnceAndStoredFreeLinesFollow)
{
    // A stored protocol with a renamed material line and a free line.
    doc->lines = {Line("", "Транспорт", 1, 15), Line("1125", "Стока с ново име", 1, 1)};
    ASSERT_TRUE(doc->Save("0000000124", "15.03.2024", Header()));

    // Material 1125 comes twice with another one between, so merging must not depend on equal
    // codes being neighbours.
    const QList<StockLine> stock{{"1125", "Стока", "кг", 2, 20, 0, 0, 4},
                                 {"1126", "Друга", "бр", 1, 7, 0, 0, 1.4},
                                 {"1125", "Стока", "кг", 3, 30, 0, 0, 6}};
    ASSERT_EQ(doc->FillLines("0000000124", &stock), 3);
    // Quantity and value come from the stock, 2 + 3 = 5 and 20 + 30 = 50, hence the price 10. Name
    // and unit come from the stored line, so a name the user changed survives.
    EXPECT_EQ(doc->lines[0], (ProtLine{"1125", "Стока с ново име", "бр.", 5, 10, 50}));
    EXPECT_EQ(doc->lines[1], (ProtLine{"1126", "Друга", "бр", 1, 7, 7}));
    EXPECT_EQ(doc->lines[2].matName, "Транспорт");
    EXPECT_TRUE(doc->lines[2].matCode.isEmpty());
    // 50 + 7 + 15 = 72, the stored free line included.
    EXPECT_DOUBLE_EQ(doc->Sum(), 72);

    // Saved and taken over again, nothing is there twice.
    ASSERT_TRUE(doc->Save("0000000124", "15.03.2024", Header()));
    ASSERT_EQ(doc->FillLines("0000000124", &stock), 3);
    EXPECT_DOUBLE_EQ(doc->Sum(), 72);
    // Without stock lines the protocol is read from the database alone and must give the same
    // three lines.
    ASSERT_EQ(doc->FillLines("0000000124", nullptr), 3);
    EXPECT_DOUBLE_EQ(doc->Sum(), 72);
}

TEST_F(ProtDocTest, FailedSaveRollsBackAndKeepsTheStoredProtocol)
{
    doc->lines = {Line("1125", "Стока", 1, 10)};
    ASSERT_TRUE(doc->Save("0000000125", "15.03.2024", Header()));
    // Both tables are copied whole, so the comparison at the end would show a changed header, a
    // lost line or a leftover new one.
    const QStringList prot = test::tableRows(db(), "PROT");
    const QStringList items = test::tableRows(db(), "PROTITEM");
    // A unit longer than its column fails after the lines were deleted and the header written.
    doc->lines = {Line("", "Нова", 1, 99), Line("", "Друга", 1, 1)};
    doc->lines[1].matMe = QString(30, 'x');
    ProtHeader h = Header();
    h.sastavil = "Друг";
    EXPECT_FALSE(doc->Save("0000000125", "15.03.2024", h));
    // The message begins and ends with fixed text, and only these two parts are compared.
    EXPECT_TRUE(doc->lastError().startsWith("Грешка ")) << doc->lastError().toStdString();
    EXPECT_TRUE(doc->lastError().endsWith("\nпри опит за запис на протокол: 0000000125"));
    EXPECT_FALSE(db().IBTrans().InTransaction());
    EXPECT_EQ(test::tableRows(db(), "PROT"), prot);
    EXPECT_EQ(test::tableRows(db(), "PROTITEM"), items);
}
