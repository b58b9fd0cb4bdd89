#include "DDSData.h"

#include "Database.h"
#include "MainDat.h"
#include "SysPar.h"
#include "VatTestSupport.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace mirt;
using namespace mirt::vat;
using vattest::S;

namespace {

QByteArray Bytes(std::initializer_list<int> b)
{
    QByteArray r;
    for (int c : b)
        r += char(c);
    return r;
}

class DDSDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.db.isValid()) << S(work.error);
        ASSERT_TRUE(out.isValid());
        WorkDir = work.dir.path();
        DDSNomer = "BG123456789";
        SysDDSKlon = "0";
        dat = std::make_unique<TDDSDat>(mainDb, work.db);
        dat->OutDrive = out.path();
        TDDSDat::FreeBytes = nullptr;
        ASSERT_TRUE(dat->CreateWTables());
    }
    void TearDown() override { TDDSDat::FreeBytes = nullptr; }

    LedgerRow Row(Ledger ledger)
    {
        LedgerRow r;
        r.INDDS = DDSNomer;
        r.DanPeriod = "202403";
        r.RedNumb = 7;
        r.Vid = "1";
        r.DocNumb = "0000000042";
        r.Data = "15/03/2024";
        r.KontrIN = "BG111111111";
        r.KontrIme = "Клиент";
        r.Stoka = "Стока";
        for (int i = 0; i < Layout(ledger).amounts; ++i)
            r.kol << QVariant();
        return r;
    }

    db::Database mainDb;
    vattest::WorkDb work{"vat_ddsdata"};
    QTemporaryDir out;
    vattest::Recorder rec;
    std::unique_ptr<TDDSDat> dat;
};

} // namespace

TEST(WinToDOS, LowersCyrillicAndGivesTypographicSignsAPlainStandIn)
{
    struct Case
    {
        const char *name;
        QString in;
        QByteArray out;
    } cases[] = {
        {"empty", "", ""},
        {"latin and digits unchanged", "Ab 09-/.", "Ab 09-/."},
        {"capital and small letters lowered by 0x40", "АЯая", Bytes({0x80, 0x9F, 0xA0, 0xBF})},
        {"Ё and ё as Е and е", "Ёё", Bytes({0x85, 0xA5})},
        {"numero sign as N", "№ 5", "N 5"},
        {"quotes and dash", "„А“ – «Б»", Bytes({'"', 0x80, '"', ' ', '-', ' ', '"', 0x81, '"'})},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TDDSDat::WinToDOS(c.in), c.out) << c.name;
    // A ledger line is longer than MirtLib's 255-byte texts.
    const QString longLine = QString(300, QChar(0x0411)) + "x";
    const QByteArray dos = TDDSDat::WinToDOS(longLine);
    ASSERT_EQ(dos.size(), 301);
    EXPECT_EQ(dos, QByteArray(300, char(0x81)) + "x");
}

TEST(QryDnevFilter, EveryTestDecides)
{
    db::Database mainDb;
    vattest::WorkDb work("vat_filter");
    TDDSDat dat(mainDb, work.db);
    dat.DnevYear = 2024;
    dat.FromMes = 3;
    dat.ToMes = 3;
    DnevRow row;
    row.Year = 2024;
    row.Mesec = 3;
    row.Sdelka = 202;
    row.DocType = "ДДС-ДФ";
    row.DocNumb = "6";
    row.DocDate = QDate(2024, 3, 15);
    row.DocArc = "12";
    row.DocArcN = "345";
    row.DanNumb = "BG123";
    row.Bulstat = "123";

    EXPECT_FALSE(dat.QryDnevFilterRecord(row)) << "an empty deal list accepts no row";
    dat.Sdelki = QStringList{"101", "202"};
    EXPECT_TRUE(dat.QryDnevFilterRecord(row));

    struct Case
    {
        const char *name;
        std::function<void(TDDSDat &)> set;
        bool accepted;
    } cases[] = {
        {"type occurs", [](TDDSDat &d) { d.TipDoc = "ДФ"; }, true},
        {"type missing", [](TDDSDat &d) { d.TipDoc = "КИ"; }, false},
        {"numbers compare as text: 6 is above 10", [](TDDSDat &d) { d.FromNumb = "5"; d.ToNumb = "10"; }, false},
        {"lower bound alone", [](TDDSDat &d) { d.FromNumb = "5"; }, true},
        {"upper bound alone", [](TDDSDat &d) { d.ToNumb = "6"; }, true},
        {"date inside", [](TDDSDat &d) { d.FromDate = QDate(2024, 3, 15); d.ToDate = QDate(2024, 3, 15); }, true},
        {"date before", [](TDDSDat &d) { d.FromDate = QDate(2024, 3, 16); }, false},
        {"date after", [](TDDSDat &d) { d.ToDate = QDate(2024, 3, 14); }, false},
        {"archive occurs", [](TDDSDat &d) { d.Arc = "2"; }, true},
        {"archive number missing", [](TDDSDat &d) { d.ArcNumb = "9"; }, false},
        {"VAT number must begin with it", [](TDDSDat &d) { d.DanNumb = "123"; }, false},
        {"VAT number prefix", [](TDDSDat &d) { d.DanNumb = "BG"; }, true},
        {"identification number occurs", [](TDDSDat &d) { d.Bulstat = "23"; }, true},
        {"deal not chosen", [](TDDSDat &d) { d.Sdelki = QStringList{"201"}; }, false},
        {"month outside", [](TDDSDat &d) { d.FromMes = 4; d.ToMes = 12; }, false},
        {"other year", [](TDDSDat &d) { d.DnevYear = 2023; }, false},
    };
    for (const Case &c : cases) {
        TDDSDat d(mainDb, work.db);
        d.Sdelki = dat.Sdelki;
        d.DnevYear = 2024;
        d.FromMes = d.ToMes = 3;
        c.set(d);
        EXPECT_EQ(d.QryDnevFilterRecord(row), c.accepted) << c.name;
    }
}

TEST(DisplayTexts, TenZerosGiveWayToTheIdentificationNumber)
{
    DnevRow r;
    r.DanNumb = "0000000000";
    r.Bulstat = "123456789";
    EXPECT_EQ(S(TDDSDat::DnevDanNumbText(r)), "123456789");
    r.DanNumb = "";
    EXPECT_EQ(S(TDDSDat::DnevDanNumbText(r)), "123456789");
    r.DanNumb = "BG1";
    EXPECT_EQ(S(TDDSDat::DnevDanNumbText(r)), "BG1");
    EXPECT_EQ(S(TDDSDat::ProsKontrINText("0000000000")), "");
    EXPECT_EQ(S(TDDSDat::ProsKontrINText("BG1")), "BG1");
}

TEST_F(DDSDataTest, WorkTablesHaveTheFixedFieldOrderAndExistingOnesAreKept)
{
    for (Ledger l : {Ledger::Purchases, Ledger::Sales}) {
        QSqlRecord rec = work.db.record(Layout(l).table);
        QStringList names;
        for (int i = 0; i < rec.count(); ++i)
            names << rec.fieldName(i);
        EXPECT_EQ(names, LedgerFields(l));
    }
    EXPECT_EQ(LedgerFields(Ledger::Purchases).size(), 18);
    EXPECT_EQ(LedgerFields(Ledger::Sales).size(), 28);
    ASSERT_TRUE(WriteLedgerRows(work.db, Ledger::Purchases, {Row(Ledger::Purchases)}, nullptr));
    ASSERT_TRUE(dat->CreateWTables());
    QList<LedgerRow> rows;
    ASSERT_TRUE(dat->ReadLedger(Ledger::Purchases, &rows, nullptr));
    EXPECT_EQ(rows.size(), 1);
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(DDSDataTest, LedgerLineFieldsAndWidths)
{
    LedgerRow r = Row(Ledger::Purchases);
    r.KontrIme = QString(60, QChar(0x0418)); // 60 letters
    r.kol[0] = 1234.5;
    r.kol[1] = 100.0;
    QString line, error;
    ASSERT_TRUE(TDDSDat::LedgerLine(Ledger::Purchases, r, &line, &error)) << S(error);
    ASSERT_EQ(line.size(), 272);
    EXPECT_EQ(S(line.mid(0, 15)), "BG123456789    ");
    EXPECT_EQ(S(line.mid(15, 6)), "202403");
    EXPECT_EQ(S(line.mid(21, 4)), "0   ");
    EXPECT_EQ(S(line.mid(25, 15)), std::string(14, ' ') + "7");
    EXPECT_EQ(S(line.mid(40, 2)), "01");
    EXPECT_EQ(S(line.mid(42, 20)), "0000000042          ");
    EXPECT_EQ(S(line.mid(62, 10)), "15/03/2024");
    EXPECT_EQ(S(line.mid(87, 50)), S(QString(50, QChar(0x0418))));
    EXPECT_EQ(S(line.mid(167, 15)), std::string(8, ' ') + "1234.50");
    EXPECT_EQ(S(line.mid(182, 15)), std::string(9, ' ') + "100.00");
    EXPECT_EQ(S(line.mid(197, 15)), std::string(11, ' ') + "0.00") << "an empty column writes zero";

    ASSERT_TRUE(TDDSDat::LedgerLine(Ledger::Sales, Row(Ledger::Sales), &line, &error));
    EXPECT_EQ(line.size(), 422);

    // Values that would shift the rest of the line are refused, naming the field.
    struct Case
    {
        const char *name;
        std::function<void(LedgerRow &)> set;
        const char *field;
    } cases[] = {
        {"company VAT number of 16", [](LedgerRow &) { DDSNomer = "BG12345678901234"; }, "ИН по ДДС на фирмата"},
        {"branch of 5", [](LedgerRow &) { SysDDSKlon = "12345"; }, "Клон"},
        {"partner VAT number of 16", [](LedgerRow &x) { x.KontrIN = "BG12345678901234"; }, "ИН по ДДС"},
        {"amount of 16 characters", [](LedgerRow &x) { x.kol[2] = 1e13; }, "ДДС-пълен ДК"},
    };
    for (const Case &c : cases) {
        DDSNomer = "BG123456789";
        SysDDSKlon = "0";
        LedgerRow x = Row(Ledger::Purchases);
        c.set(x);
        error.clear();
        EXPECT_FALSE(TDDSDat::LedgerLine(Ledger::Purchases, x, &line, &error)) << c.name;
        EXPECT_TRUE(error.contains(QString("\"%1\"").arg(c.field))) << c.name << ": " << S(error);
        EXPECT_TRUE(error.contains("POKUPKI.TXT")) << c.name;
    }
    DDSNomer = "BG123456789";
    SysDDSKlon = "0";
}

TEST_F(DDSDataTest, EmptyTableWritesAnEmptyFileAndReportsSuccess)
{
    ASSERT_TRUE(dat->SavePokupki());
    const QString path = QDir(out.path()).filePath("POKUPKI.TXT");
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_TRUE(vattest::ReadAll(path).isEmpty());
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(S(rec.messages[0]), "Успешен запис на файл POKUPKI.TXT!");
    EXPECT_EQ(S(rec.progressCaptions.value(0)), "Подготовка на покупките за запис");
    EXPECT_EQ(rec.progressOpen, 0);
}

TEST_F(DDSDataTest, RefusalsLeaveTheOlderFileUntouched)
{
    const QString path = QDir(out.path()).filePath("PRODAGBI.TXT");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("older");
    }
    LedgerRow bad = Row(Ledger::Sales);
    bad.KontrIN = "BG12345678901234";
    ASSERT_TRUE(WriteLedgerRows(work.db, Ledger::Sales, {Row(Ledger::Sales)}, nullptr));
    // The table engine's sizes: a 16-character VAT number is stored cut to 15.
    ASSERT_TRUE(WriteLedgerRows(work.db, Ledger::Sales, {bad}, nullptr));
    QList<LedgerRow> rows;
    ASSERT_TRUE(dat->ReadLedger(Ledger::Sales, &rows, nullptr));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(S(rows[1].KontrIN), "BG1234567890123");

    // Too little room: No ends the write without a further message.
    TDDSDat::FreeBytes = [](const QString &) { return qint64(100); };
    EXPECT_FALSE(dat->SaveProdagbi());
    ASSERT_EQ(rec.questions.size(), 1);
    EXPECT_TRUE(rec.questions[0].startsWith(
        "ВНИМАНИЕ! На поставената дискета няма достатъчно място за копиране на файл PRODAGBI.TXT\n"
        "Налично свободно пространство: 100.\n"));
    EXPECT_TRUE(rec.messages.isEmpty());
    TDDSDat::FreeBytes = nullptr;

    // A folder that cannot take the file: the open step asks, No gives up with the failure.
    dat->OutDrive = QDir(out.path()).filePath("missing");
    EXPECT_FALSE(dat->SaveProdagbi());
    ASSERT_EQ(rec.questions.size(), 2);
    EXPECT_TRUE(rec.questions[1].startsWith("ВНИМАНИЕ!\nГрешка при запис на файл PRODAGBI.TXT\n"));
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(S(rec.messages[0]), "Неуспешен запис на файл PRODAGBI.TXT!");
    EXPECT_EQ(vattest::ReadAll(path), "older");

    // A company VAT number too long for its field: refused before anything is written.
    dat->OutDrive = out.path();
    DDSNomer = "BG12345678901234";
    EXPECT_FALSE(dat->SaveProdagbi());
    DDSNomer = "BG123456789";
    EXPECT_EQ(vattest::ReadAll(path), "older");
    EXPECT_TRUE(rec.messages.last().contains("ИН по ДДС на фирмата"));

    // Written whole: the older file is replaced.
    EXPECT_TRUE(dat->SaveProdagbi());
    EXPECT_EQ(vattest::ReadAll(path).size(), 2 * 424);
}

TEST_F(DDSDataTest, SortedReadOrdersByTheDateAsYearMonthDay)
{
    LedgerRow a = Row(Ledger::Purchases), b = a, c = a;
    a.Data = "01/04/2024";
    a.DocNumb = "A";
    b.Data = "31/03/2024";
    b.DocNumb = "B";
    c.Data = "15/03/2023";
    c.DocNumb = "C";
    ASSERT_TRUE(WriteLedgerRows(work.db, Ledger::Purchases, {a, b, c}, nullptr));
    QList<LedgerRow> rows;
    ASSERT_TRUE(dat->ReadLedgerSorted(Ledger::Purchases, {}, &rows, nullptr));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(S(rows[0].DocNumb + rows[1].DocNumb + rows[2].DocNumb), "CBA");
    ASSERT_TRUE(dat->ReadLedgerSorted(Ledger::Purchases, {LedgerSort::DocNumb}, &rows, nullptr));
    EXPECT_EQ(S(rows[0].DocNumb + rows[1].DocNumb + rows[2].DocNumb), "ABC");
}
