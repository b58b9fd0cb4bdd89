// Ledger preparation from posted VAT documents, and the ledger files of the result compared
// byte for byte with golden files.
#include "DBUnit.h"
#include "DDSTables.h"
#include "Database.h"
#include "Dnev.h"
#include "FbFixture.h"
#include "MainDat.h"
#include "SysPar.h"
#include "VatJournalSupport.h"
#include "VatTestSupport.h"

#include <QDir>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace mirt;
using namespace mirt::vat;
using vattest::S;

namespace {

// One document to post. A plain deal has its code in sdelka, while code 99 takes its codes and
// amounts from lines, and suma and dds then hold their sums.
struct Doc
{
    QString type, numb;
    QDate date;
    QString dan, bul, name, pred;
    int sdelka = 0;
    double suma = 0, dds = 0;
    QList<entry::DdsLine> lines; // deal 99
};

entry::DdsLine Line(int oper, double suma, double dds)
{
    entry::DdsLine l;
    l.oper = oper;
    l.percDDS = 20; // as DDSOPER gives the deal: a line with VAT has a rate
    l.suma = suma;
    l.dds = dds;
    return l;
}

// The small journal: purchases, sales, a several-deal document with lines on both sides,
// the documents each side skips, and one outside the period.
QList<Doc> Journal()
{
    return {
        {"ДДС-ДФ", "0000000101", {2024, 3, 5}, "BG111111111", "111111111", "Доставчик „Алфа“ ООД", "Материали № 5", 102, 1000, 200, {}},
        {"ДДС-КИ", "0000000102", {2024, 3, 10}, "0000000000", "222222222", "  Бета ЕТ  ", "Услуга", 101, 1234.5, 0, {}},
        {"ДДС-ДФ", "0000000103", {2024, 3, 12}, "BG333333333", "333333333", "Гама АД", "Смесена доставка", 99, 900, 180,
         {Line(102, 300, 60), Line(103, 100, 20), Line(201, 500, 100)}},
        {"ДДС-КА", "0000000104", {2024, 3, 13}, "", "444", "Каса", "", 101, 50, 0, {}},
        {"ФАКТУРА", "0000000105", {2024, 3, 14}, "BG1", "1", "Непознат", "", 102, 10, 2, {}},
        {"ДДС-ДФ", "0000000106", {2024, 3, 16}, "BG1", "1", "Без код", "", 150, 10, 2, {}},
        {"ДДС-ДФ", "0000000107", {2024, 4, 4}, "BG1", "1", "Април", "", 102, 10, 2, {}},
        {"ДДС-ДФ", "0000000108", {2024, 3, 17}, "BG1", "1", "Извън страната", "", 99, 10, 0, {Line(301, 10, 0)}},
        {"ДДС-ДФ", "0000000201", {2024, 3, 6}, "BG444444444", "444444444", "Клиент Делта ООД", "Стоки", 201, 2000, 400, {}},
        {"ДДС-КА", "0000000202", {2024, 3, 7}, "", "", "Касов отчет", "Оборот", 213, 150, 0, {}},
        {"ДДС-ДФ", "0000000203", {2024, 3, 8}, "0000000000", "", "Анулиран", "", 0, 0, 0, {}},
        {"ДДС-ДИ", "0000000204", {2024, 3, 9}, "BG555555555", "555555555",
         "Търговска къща за строителни материали и обзавеждане ЕООД", "Строителни материали и обзавеждане за дома", 206, 100, 7, {}},
        {"ДДС-ДФ", "0000000205", {2024, 3, 11}, "BG666666666", "666666666", "Епсилон", "Две сделки", 99, 150, 30,
         {Line(201, 100, 20), Line(202, 50, 10)}},
        {"ДДС-ДФ", "0000000206", {2024, 3, 18}, "BG1", "1", "Непознат код", "", 450, 10, 2, {}},
    };
}

// The journal goes through the program's own posting once for the suite, and every test prepares
// its ledgers from it in a new work database. A test that changes the shared tables has to restore
// them.
class DnevTest : public vattest::VatLedgerSuite<DnevTest>
{
protected:
    static void SetUpTestSuite()
    {
        // Called without documents: the ledger starts empty and the loop below fills it.
        SetUpLedger();
        QString error;
        handOver = new QTemporaryDir;
        WorkDir = handOver->path();
        WorkYear = 2024;
        SysDDSReg = true;
        SysDelRecs = false;
        entry::TDBProc proc(fb->db(), false);
        for (const Doc &d : Journal()) {
            proc.DocType = d.type;
            proc.DocNumb = d.numb;
            proc.DocDate = proc.AccDate = d.date.toString("dd.MM.yyyy");
            proc.DocArc = "1";
            proc.DocArcN = d.numb.right(3);
            proc.DocText = d.name;
            // The document carries the amount with VAT, while the journal fields below keep base
            // and VAT apart: 1000 + 200 gives 1200 for number 101.
            proc.DocSuma = d.suma + d.dds;
            proc.DocLabel = "ДОКУМЕНТ: " + d.numb;
            proc.DnevSdelka = d.sdelka;
            proc.DnevDan = d.dan;
            proc.DnevBul = d.bul;
            proc.DnevName = d.name;
            proc.DnevPred = d.pred;
            proc.DnevSuma = d.suma;
            proc.DnevDDS = d.dds;
            // The lines of a several-deal document reach the posting through a file, which has to
            // be written before ProcessDnev runs.
            if (d.sdelka == 99) {
                ASSERT_TRUE(entry::SaveDdsEntry(proc.DdsEntryFile(), d.lines, &error)) << S(error);
            }
            // Document and journal entry share one transaction. ProcessDoc runs first because it
            // yields the key that ProcessDnev attaches the entry to.
            db::WriteGuard g(fb->db().IBTrans());
            bool ok = false;
            int key = 0;
            proc.ProcessDoc(2024, d.date.month(), key, 0, ok);
            ASSERT_TRUE(ok) << S(d.numb);
            proc.ProcessDnev(2024, d.date.month(), key, ok);
            ASSERT_TRUE(ok) << S(d.numb);
            ASSERT_TRUE(g.commit()) << S(g.lastError());
            proc.RemoveDdsEntry();
        }
    }
    static void TearDownTestSuite()
    {
        // This static method hides the base class's one, so that must be called by name or the
        // suite's shared database would not be released.
        VatLedgerSuite::TearDownTestSuite();
        delete handOver;
        handOver = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(work.db.isValid()) << S(work.error);
        WorkDir = work.dir.path();
        // The ledgers read these globals and other tests change them, so they are set again before
        // each test.
        DDSNomer = "BG123456789";
        SysDDSKlon = "0";
        SysTotalDec = 2;
        dat = std::make_unique<TDDSDat>(fb->db(), work.db);
        ASSERT_TRUE(dat->CreateWTables());
        led = std::make_unique<DnevLedgers>(*dat);
        led->Year = 2024;
        // January to March: the start is earlier than the first document, and the end leaves out
        // number 107 of 4 April.
        led->FromMes = 1;
        led->ToMes = 3;
    }
    void TearDown() override
    {
        if (fb->db().IBTrans().InTransaction())
            fb->db().IBTrans().Rollback();
    }
    QList<LedgerRow> Rows(Ledger l)
    {
        QList<LedgerRow> rows;
        QString error;
        EXPECT_TRUE(dat->ReadLedger(l, &rows, &error)) << S(error);
        return rows;
    }
    // The amounts of a row as "Kol<n>=value" for the touched columns.
    static QString Amounts(const LedgerRow &r)
    {
        // List index 0 is column 9, so kol[1] prints as "Kol10". Nulls are skipped but a stored
        // zero would be printed, which lets the tests tell an untouched column from an empty sum.
        QStringList out;
        for (int i = 0; i < r.kol.size(); ++i)
            if (!r.kol[i].isNull())
                out << QString("Kol%1=%2").arg(9 + i).arg(r.kol[i].toDouble());
        return out.join(' ');
    }

    static inline QTemporaryDir *handOver = nullptr;
    vattest::WorkDb work{"vat_dnev"};
    vattest::Recorder rec;
    std::unique_ptr<TDDSDat> dat;
    // Declared after dat, so it is destroyed before the object it refers to.
    std::unique_ptr<DnevLedgers> led;
};

} // namespace

TEST_F(DnevTest, PurchaseLedgerFromTheJournal)
{
    ASSERT_TRUE(led->PreparePok());
    const QList<LedgerRow> rows = Rows(Ledger::Purchases);
    // Numbers 101, 102 and 103. The others have a sales code, are skipped, or fall in April.
    ASSERT_EQ(rows.size(), 3);
    struct Want
    {
        int red;
        const char *vid, *numb, *data, *kontrIN, *name, *stoka, *amounts;
    } want[] = {
        {1, "01", "0000000101", "05/03/2024", "BG111111111", "Доставчик „Алфа“ ООД", "Материали № 5", "Kol10=1000 Kol11=200"},
        {2, "03", "0000000102", "10/03/2024", "222222222", "Бета ЕТ", "Услуга", "Kol9=1234.5"},
        {3, "01", "0000000103", "12/03/2024", "BG333333333", "Гама АД", "Смесена доставка",
         "Kol10=300 Kol11=60 Kol12=100 Kol13=20"},
    };
    for (int i = 0; i < 3; ++i) {
        const LedgerRow &r = rows[i];
        const Want &w = want[i];
        EXPECT_EQ(r.RedNumb, w.red);
        EXPECT_EQ(S(r.INDDS), "BG123456789");
        // The period of a row is the last month of the range, although the range starts in
        // January.
        EXPECT_EQ(S(r.DanPeriod), "202403");
        EXPECT_EQ(r.Klon, 0);
        EXPECT_EQ(S(r.Vid), w.vid);
        EXPECT_EQ(S(r.DocNumb), w.numb);
        EXPECT_EQ(S(r.Data), w.data);
        EXPECT_EQ(S(r.KontrIN), w.kontrIN);
        EXPECT_EQ(S(r.KontrIme), w.name);
        EXPECT_EQ(S(r.Stoka), w.stoka);
        EXPECT_EQ(S(Amounts(r)), w.amounts) << w.numb;
    }
    // 1000 + 1234.5 + 300 + 100 = 2634.5, and 200 + 60 + 20 = 280. The sales line of 103 is not
    // counted.
    EXPECT_DOUBLE_EQ(double(LedgerTotalBase), 2634.5);
    EXPECT_DOUBLE_EQ(double(LedgerTotalDDS), 280);
    // A cash-register report leaves the purchases silently; the other two skips warn.
    ASSERT_EQ(rec.messages.size(), 2) << S(rec.messages.join("\n---\n"));
    EXPECT_EQ(S(rec.messages[0]),
              "Невалиден тип документ в дмевника на покупките!Тип документ: ФАКТУРА\r"
              "        Номер: 0000000105\r         Дата: 14.03.2024\rДокументът се пропуска.");
    EXPECT_EQ(S(rec.messages[1]),
              "Невалиден тип доставка в дмевника на покупките!   Тип документ: ДДС-ДФ\r"
              "          Номер: 0000000106\r           Дата: 16.03.2024\rКод на доставка: 150\r"
              "Документът се пропуска.");
}

TEST_F(DnevTest, SalesLedgerFromTheJournal)
{
    ASSERT_TRUE(led->PrepareProd());
    const QList<LedgerRow> rows = Rows(Ledger::Sales);
    // The rows follow the document date, so 103 of 12 March comes after 205 of 11 March.
    ASSERT_EQ(rows.size(), 6);
    struct Want
    {
        const char *vid, *numb, *kontrIN, *amounts;
    } want[] = {
        {"01", "0000000201", "BG444444444", "Kol9=2000 Kol10=400 Kol11=2000 Kol12=400"},
        {"81", "0000000202", "", "Kol24=150"},
        {"01", "0000000203", "", ""},
        {"02", "0000000204", "BG555555555", "Kol9=100 Kol10=7 Kol17=100 Kol18=7"},
        {"01", "0000000205", "BG666666666", "Kol9=150 Kol10=30 Kol11=150 Kol12=30"},
        {"01", "0000000103", "BG333333333", "Kol9=500 Kol10=100 Kol11=500 Kol12=100"},
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rows[i].RedNumb, i + 1);
        EXPECT_EQ(S(rows[i].Vid), want[i].vid);
        EXPECT_EQ(S(rows[i].DocNumb), want[i].numb);
        EXPECT_EQ(S(rows[i].KontrIN), want[i].kontrIN);
        EXPECT_EQ(S(Amounts(rows[i])), want[i].amounts) << want[i].numb;
    }
    // The work table keeps the engine's sizes: a long name is cut to 50, the text to 30.
    EXPECT_EQ(rows[3].KontrIme.size(), 50);
    EXPECT_EQ(S(rows[3].Stoka), "Строителни материали и обзавеж");
    EXPECT_EQ(S(rows[2].KontrIme), "Анулиран");
    // 2000 + 150 + 100 + 150 + 500 = 2900. The 150 of the cash-register report counts although its
    // row leaves Kol9 empty. The VAT is 400 + 7 + 30 + 100 = 537.
    EXPECT_DOUBLE_EQ(double(LedgerTotalBase), 2900);
    EXPECT_DOUBLE_EQ(double(LedgerTotalDDS), 537);
    // One warning, for code 450. Number 105, of an unknown type, has a purchase code and is
    // reported by the purchases alone.
    ASSERT_EQ(rec.messages.size(), 1) << S(rec.messages.join("\n---\n"));
    EXPECT_EQ(S(rec.messages[0]),
              "Невалиден тип доставка в дмевника на продажбите!  Тип докуемент: ДДС-ДФ\r"
              "          Номер: 0000000206\r           Дата: 18.03.2024\rКод на доставка: 450\r"
              "Документът се пропуска.");
}

TEST_F(DnevTest, EachRunRebuildsItsTableAndAnEmptyPeriodLeavesNothing)
{
    ASSERT_TRUE(led->PreparePok());
    // The second run must replace the rows of the first. Appending would give six rows, or numbers
    // that go on from 4.
    ASSERT_TRUE(led->PreparePok());
    EXPECT_EQ(Rows(Ledger::Purchases).size(), 3);
    EXPECT_EQ(Rows(Ledger::Purchases).first().RedNumb, 1);
    // No document is posted in May. The run still succeeds, and it clears both the rows and the
    // totals that the previous run left.
    led->FromMes = led->ToMes = 5;
    ASSERT_TRUE(led->PreparePok());
    EXPECT_TRUE(Rows(Ledger::Purchases).isEmpty());
    EXPECT_EQ(double(LedgerTotalBase), 0);
    EXPECT_EQ(double(LedgerTotalDDS), 0);
    // April alone: the period's last month names the rows.
    led->FromMes = led->ToMes = 4;
    ASSERT_TRUE(led->PreparePok());
    // The one April document, number 107.
    ASSERT_EQ(Rows(Ledger::Purchases).size(), 1);
    EXPECT_EQ(S(Rows(Ledger::Purchases).first().DanPeriod), "202404");
}

TEST_F(DnevTest, ACodePointingOutsideTheLedgerIsRefused)
{
    {
        db::WriteGuard g(fb->db().IBTrans());
        QSqlQuery q = fb->db().query();
        // DNEVPOS is the ledger column a deal's amount goes to. Code 101 normally points to 9,
        // which is why number 102 shows its amount in Kol9.
        ASSERT_TRUE(fb->db().exec(q, "UPDATE DDSOPER SET DNEVPOS = 16 WHERE OPER = 101"));
        ASSERT_TRUE(g.commit());
    }
    // The result is kept and checked after the column is restored. An ASSERT here would leave the
    // changed code in the shared database for the tests that follow.
    const bool ok = led->PreparePok();
    {
        db::WriteGuard g(fb->db().IBTrans());
        QSqlQuery q = fb->db().query();
        ASSERT_TRUE(fb->db().exec(q, "UPDATE DDSOPER SET DNEVPOS = 9 WHERE OPER = 101"));
        ASSERT_TRUE(g.commit());
    }
    ASSERT_TRUE(ok);
    const QList<LedgerRow> rows = Rows(Ledger::Purchases);
    // Numbers 101 and 103 remain, as 102 is the purchase with code 101.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(S(rows[1].DocNumb), "0000000103");
    EXPECT_EQ(rows[1].RedNumb, 2) << "the skipped document takes no running number";
    // The two usual warnings and the new one. It comes first because 102 is dated 10 March, before
    // the other two skipped documents.
    ASSERT_EQ(rec.messages.size(), 3);
    EXPECT_TRUE(rec.messages[0].startsWith(
        "Кодът на доставка 101 сочи колона 16, която липсва в дневника на покупките!"))
        << S(rec.messages[0]);
    // 1000 + 300 + 100 = 1400: the refused document adds nothing to the totals.
    EXPECT_DOUBLE_EQ(double(LedgerTotalBase), 1400);
}

TEST_F(DnevTest, LedgerFilesMatchTheGoldenFilesByteForByte)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    dat->OutDrive = out.path();
    QString shown;
    // The hook is static and captures a local variable, so it must be cleared before the test
    // returns.
    TDDSDat::ShowTextFile = [&shown](const QString &path) { shown = path; };

    ASSERT_TRUE(led->PreparePok());
    ASSERT_TRUE(led->PrepareProd());
    // Drops the warnings of the preparation, so that the check below sees just the two messages
    // about writing.
    rec.messages.clear();
    // The purchases are written in the DOS format and the sales in the Windows one, so the two
    // golden files cover both.
    dat->OutFormat = 1; // MS-DOS
    ASSERT_TRUE(dat->SavePokupki());
    EXPECT_TRUE(shown.isEmpty()) << "only the Windows format is shown";
    dat->OutFormat = 0; // Windows
    ASSERT_TRUE(dat->SaveProdagbi());
    EXPECT_EQ(S(shown), S(QDir(out.path()).filePath("PRODAGBI.TXT")));
    TDDSDat::ShowTextFile = nullptr;
    EXPECT_EQ(S(rec.messages.join("|")),
              "Успешен запис на файл POKUPKI.TXT!|Успешен запис на файл PRODAGBI.TXT!");

    for (const char *name : {"POKUPKI.TXT", "PRODAGBI.TXT"}) {
        const QByteArray got = vattest::ReadAll(QDir(out.path()).filePath(name));
        const QByteArray want = vattest::ReadAll(QString(MIRT_FIXTURES_DIR) + "/vat/" + name);
        // Two empty arrays would compare equal, so a golden file that could not be read must stop
        // the test here.
        ASSERT_FALSE(want.isEmpty()) << name;
        // The size is checked apart from the content, which tells a missing or extra record from a
        // changed byte.
        EXPECT_EQ(got.size(), want.size()) << name;
        EXPECT_TRUE(got == want) << name << "\n" << got.toStdString();
    }
}
