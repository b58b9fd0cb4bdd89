// The automatic posting and closing by scheme of the entry form: a small ledger of March 2024
// (an expense account with two analytic levels, stock of two stores), the schemes of each case,
// the rows the grid gets, and the balances after the generated document is saved.
#include "AutoKont.h"
#include "DDSTables.h"
#include "Database.h"
#include "DocSave.h"
#include "Entry.h"
#include "EntrySl.h"
#include "FbFixture.h"
#include "LocalDb.h"
#include "MainDat.h"
#include "RegDb.h"
#include "SysPar.h"
#include "WorkDb.h"
#include "app/ShellFixture.h"
#include "registers/RegTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace mirt;
using namespace mirt::entry;

namespace {
// Gives the UTF-8 bytes of a QString, so that gtest compares them with the Cyrillic literals and
// prints them readably in a failure.
std::string S(const QString &s)
{
    return s.toStdString();
}

// Scheme lines: key, article, side, account, levels.
struct Line
{
    // The texts are UTF-8 literals. Lines with equal key and article form one pair, whose side is
    // the literal Dt or Kt stored in TIPSMET.
    const char *key;
    int statia;
    const char *side, *smetka, *anal1, *anal2;
};
// An asterisk after the key makes the scheme a closing one, and an asterisk after an account marks
// the side whose balances are read. The levels of that side filter it: "12%" is a LIKE pattern and
// takes 12 and 123, "12*" takes 12 alone, and "?ОБЩО" sums over the level and writes ОБЩО in its
// place. On the other side "!1" copies the first level of the closed account. Changing a line here
// changes the expected rows in the cases below.
const Line kSchemes[] = {
    {"ПЛ", 1, "Dt", "501", "", ""},    {"ПЛ", 1, "Kt", "401", "1", ""},
    {"ПЛ", 2, "Dt", "602", "1", "99"}, {"ПЛ", 2, "Kt", "501", "", ""},
    {"ЗАТ*", 1, "Dt", "123", "", ""},  {"ЗАТ*", 1, "Kt", "602*", "", ""},
    {"ЗАТ*", 2, "Dt", "611", "", ""}, // unpaired
    {"ЛК*", 1, "Dt", "123", "", ""},   {"ЛК*", 1, "Kt", "602*", "1", "12%"},
    {"ТЧ*", 1, "Dt", "123", "", ""},   {"ТЧ*", 1, "Kt", "602*", "", "12*"},
    {"ДТ*", 1, "Dt", "602*", "", ""},  {"ДТ*", 1, "Kt", "123", "", ""},
    {"АГ*", 1, "Dt", "123", "", ""},   {"АГ*", 1, "Kt", "602*", "", "?ОБЩО"},
    {"БР*", 1, "Dt", "611", "!1", ""}, {"БР*", 1, "Kt", "602*", "", ""},
    {"СК*", 1, "Dt", "611", "!1", ""}, {"СК*", 1, "Kt", "302*", "", ""},
    {"ПС*", 1, "Dt", "304", "!1", ""}, {"ПС*", 1, "Kt", "302*", "", ""},
    {"ВЛ*", 1, "Dt", "501", "", ""},   {"ВЛ*", 1, "Kt", "503*", "", ""},
    {"ДС*", 1, "Dt", "302*", "", ""},  {"ДС*", 1, "Kt", "611", "!1", ""},
    {"РЕ*", 1, "Dt", "302", "", ""},   {"РЕ*", 1, "Kt", "602*", "", ""},
    {"РЕ*", 2, "Dt", "503", "", ""},   {"РЕ*", 2, "Kt", "302*", "", ""},
    {"РЕ*", 3, "Dt", "611", "", ""},   {"РЕ*", 3, "Kt", "302*", "?X", ""},
    {"РЕ*", 4, "Dt", "999", "", ""},   {"РЕ*", 4, "Kt", "602*", "", ""},
    {"РЕ*", 5, "Dt", "123", "", ""},   {"РЕ*", 5, "Kt", "602*", "2", "11"},
    {"ЛИ*", 1, "Dt", "123", "", ""},   {"ЛИ*", 1, "Kt", "609*", "", ""},
};

// The Firebird database with its chart and schemes is built once and shared, while documents, the
// work database and the form's engine are made anew for each test. The program's settings are
// globals, so SetUp assigns them again each time and a test may change them freely.
class AutoKontTest : public ::testing::Test
{
protected:
    // The chart must be loaded before the extra accounts and schemes are inserted. An ASSERT that
    // fails here leaves the function before the commit, and the write guard then rolls the inserts
    // back.
    static void SetUpTestSuite()
    {
        regtest::App();
        fb = new test::FbDatabase;
        ASSERT_TRUE(fb->ok()) << S(fb->error());
        QString error;
        ASSERT_TRUE(fb->loadSmallChart(&error)) << S(error);
        QStringList warnings;
        ASSERT_TRUE(CheckDDSOper(fb->db(), &warnings)) << S(warnings.join("; "));
        db::Database &d = fb->db();
        db::WriteGuard g(d.IBTrans());
        // The numbers after the count of levels tie each level to a list: the second level of 602
        // uses list 4, the one that gets the codes 11 and 12 here. Codes 99 and 123 are
        // deliberately given no name, because the cases by name check how such codes are shown.
        // SDEF_QUANT is 2 for 304 so that it pairs with the stock account 302, and 0 for 602, 611
        // and 609, which carry no quantities.
        QList<std::pair<QString, QVariantList>> rows = {
            {"INSERT INTO SMETDEF (SDEF_SMETKA, SDEF_NAME, SDEF_ANALS, SDEF_ANAL1, SDEF_ANAL2, "
             "SDEF_QUANT) VALUES (?, ?, ?, ?, ?, ?)",
             {"602", "Разходи за външни услуги", 2, 3, 4, 0}},
            {"INSERT INTO SMETDEF (SDEF_SMETKA, SDEF_NAME, SDEF_ANALS, SDEF_ANAL1, SDEF_ANAL2, "
             "SDEF_QUANT) VALUES (?, ?, ?, ?, ?, ?)",
             {"611", "Разходи за основна дейност", 1, 3, 0, 0}},
            {"INSERT INTO SMETDEF (SDEF_SMETKA, SDEF_NAME, SDEF_ANALS, SDEF_ANAL1, SDEF_ANAL2, "
             "SDEF_QUANT) VALUES (?, ?, ?, ?, ?, ?)",
             {"304", "Стоки", 1, 3, 0, 2}},
            {"INSERT INTO SMETDEF (SDEF_SMETKA, SDEF_NAME, SDEF_ANALS, SDEF_ANAL1, SDEF_ANAL2, "
             "SDEF_QUANT) VALUES (?, ?, ?, ?, ?, ?)",
             {"609", "Други разходи", 1, 4, 0, 0}},
            {"INSERT INTO SMETDEF (SDEF_SMETKA, SDEF_NAME) VALUES (?, ?)",
             {"123", "Печалби и загуби"}},
            {"INSERT INTO NOM VALUES (?, ?, ?, ?, ?)", {4, "11", "Гориво", 11, "ГОРИВО"}},
            {"INSERT INTO NOM VALUES (?, ?, ?, ?, ?)", {4, "12", "Ел. енергия", 12, "ЕЛ. ЕНЕРГИЯ"}},
        };
        // A key recurs on several lines of the table, but OPER takes one row per scheme. The list
        // remembers which keys already have theirs, while every line still gives its own OPERSMET
        // row.
        QStringList keys;
        for (const Line &l : kSchemes) {
            if (!keys.contains(QString::fromUtf8(l.key))) {
                keys << QString::fromUtf8(l.key);
                rows.append({"INSERT INTO OPER VALUES (?, ?)",
                             {QString::fromUtf8(l.key), QStringLiteral("Схема ") + l.key}});
            }
            rows.append({"INSERT INTO OPERSMET (TOPER_KEY, STATIA, TIPSMET, SMETKA, ANAL1, ANAL2) "
                         "VALUES (?, ?, ?, ?, ?, ?)",
                         {QString::fromUtf8(l.key), l.statia, l.side, QString::fromUtf8(l.smetka),
                          QString::fromUtf8(l.anal1), QString::fromUtf8(l.anal2)}});
        }
        // All the inserts share one transaction, so a failing statement leaves neither half a
        // chart nor half a scheme behind.
        for (const auto &r : rows) {
            QSqlQuery q = d.query();
            ASSERT_TRUE(d.exec(q, r.first, r.second)) << S(r.first) << S(d.lastError());
        }
        ASSERT_TRUE(g.commit());
    }
    static void TearDownTestSuite()
    {
        delete fb;
        fb = nullptr;
    }
    // The order matters: the work database is seeded before it is opened, the globals are set
    // before anything reads them, and the ledger is posted before the form's engine is built on
    // both databases. TDocSave comes last because it is built from the other three objects.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(seed::SeedWorkDatabase(work.path(), &error)) << S(error);
        wdb = local::Open(QDir(work.path()).filePath(local::kWorkFile), "autokont", false);
        WorkDir = work.path();
        WorkYear = 2024;
        SysTekMes = 3;
        SysNom = 0;
        SysTotalDec = 2;
        SysMatDec = 3;
        SysValDec = 2;
        SysCenaDec = 4;
        SysDocLock = false;
        SysMesLock = false;
        SysDDSReg = false;
        SysDelRecs = true;
        CurPerson = "Оператор";
        Clean();
        Ledger();
        doc = std::make_unique<TEntryDoc>(fb->db(), wdb);
        ASSERT_TRUE(doc->FormActivate(QDate(2024, 3, 10)));
        proc = std::make_unique<TDBProc>(fb->db(), false);
        dds = std::make_unique<TDDSData>(fb->db());
        save = std::make_unique<TDocSave>(*doc, *proc, *dds);
        // A fixed answer stands in for the dialog, so a save never waits for a user.
        save->AskYesNoCancel = [](const QString &) { return 2; };
    }
    // Objects go in the reverse order of their making, the form before the EntryDb it was built on
    // and the saver before its document. The member handle is emptied before the connection is
    // closed by name, since Qt expects no QSqlDatabase copy to be in use when a connection is
    // removed.
    void TearDown() override
    {
        sl.reset();
        slDb.reset();
        save.reset();
        dds.reset();
        proc.reset();
        doc.reset();
        wdb = QSqlDatabase();
        local::Close("autokont");
        // The connection outlives the test, so a transaction still open here, for instance from a
        // read in Balance, is ended instead of being passed on to the next test.
        if (fb->db().IBTrans().InTransaction())
            fb->db().IBTrans().Rollback();
    }
    // Returns void because gtest's fatal assertions demand it. A failure ends only this helper;
    // the caller goes on with its next statement and the test is still marked as failed.
    static void Exec(const char *sql)
    {
        QSqlQuery q = fb->db().query();
        ASSERT_TRUE(fb->db().exec(q, sql)) << sql << S(fb->db().lastError());
    }
    // Every test starts from the same ledger.
    void Clean()
    {
        db::WriteGuard g(fb->db().IBTrans());
        // Within each group the rows of a document go before its header, so that no row is left
        // pointing to a deleted document. The second group, with names ending in D, gets the same
        // order.
        for (const char *s :
             {"DELETE FROM MDOC", "DELETE FROM VDOC", "DELETE FROM CONT", "DELETE FROM DOC",
              "DELETE FROM MDOCD", "DELETE FROM VDOCD", "DELETE FROM CONTD", "DELETE FROM DOCD"})
            Exec(s);
        ASSERT_TRUE(g.commit());
    }
    // Builds a posting without quantity lines. For stock or currency the caller appends them to
    // the lines of the side that carries them, as Ledger does.
    static test::Posting P(const QString &dt, const QStringList &dtAnal, const QString &kt,
                           const QStringList &ktAnal, double suma)
    {
        test::Posting p;
        p.dt = {dt, dtAnal, {}};
        p.kt = {kt, ktAnal, {}};
        p.suma = suma;
        return p;
    }
    // Saves one document holding all the given postings in its own committed transaction, so the
    // closing later reads it as ordinary saved data. The counter gives each document of a test a
    // number of its own.
    void Post(const QList<test::Posting> &postings)
    {
        test::DocSpec d;
        d.numb = QString::number(++numb);
        d.postings = postings;
        db::WriteGuard g(fb->db().IBTrans());
        QString error;
        ASSERT_GT(test::postDocument(fb->db(), d, &error), 0) << S(error);
        ASSERT_TRUE(g.commit());
    }
    // 602: store 1 / "12" 100, store 1 / "123" 50, store 2 / "12" 30, store 2 / "11" −20;
    // 302: store 1 10 of material 125 for 100, store 2 4 of material 126 for 20; 503: 100 EURO.
    void Ledger()
    {
        test::Posting s1 = P("302", {"1"}, "401", {"2"}, 100);
        s1.dt.lines << test::QtyLine{false, "1125", 10, 100, 0};
        test::Posting s2 = P("302", {"2"}, "401", {"2"}, 20);
        s2.dt.lines << test::QtyLine{false, "1126", 4, 20, 0};
        test::Posting euro = P("503", {}, "501", {}, 195.58);
        euro.dt.lines << test::QtyLine{true, "EURO", 100, 195.58, 1.95583};
        Post({P("602", {"1", "12"}, "401", {"1"}, 100), P("602", {"1", "123"}, "401", {"1"}, 50),
              P("602", {"2", "12"}, "401", {"1"}, 30), P("401", {"1"}, "602", {"2", "11"}, 20), s1,
              s2, euro});
    }
    // The grid's filled rows as "row:account:levels:amount".
    QStringList Rows() const
    {
        QStringList out;
        const PostingGrid &g = const_cast<TEntryDoc &>(*doc).grid();
        for (int r = 1; r <= kGridRows; ++r) {
            if (g.cell(r, 1).isEmpty())
                continue;
            QStringList levels;
            for (int c = 2; c < 2 + g.rowLevels(r); ++c)
                levels << g.cell(r, c);
            out << QString("%1:%2:%3:%4")
                       .arg(r)
                       .arg(g.cell(r, 1), levels.join('/'), g.cell(r, kAmountCol));
        }
        return out;
    }
    // The stock and currency lines as "row:code:quantity:value:name".
    QStringList MatLines()
    {
        QStringList out;
        QSqlQuery q(wdb);
        EXPECT_TRUE(
            q.exec("SELECT AnalKey, Mat, Quant, LevaSt, MatName, WKey FROM EMAT UNION ALL "
                   "SELECT AnalKey, Val, Quant, Suma, ValName || ' ' || Kurs, WKey + 100000 "
                   "FROM EVAL ORDER BY 6"));
        while (q.next())
            out << QString("%1:%2:%3:%4:%5")
                       .arg(q.value(0).toInt())
                       .arg(q.value(1).toString())
                       .arg(q.value(2).toDouble())
                       .arg(q.value(3).toDouble())
                       .arg(q.value(4).toString());
        return out;
    }
    // RunAutoKont and the combo box work with the full entry of the operation list, so the bare
    // key is looked up there. An unknown key is returned unchanged.
    QString Oper(const QString &key) const
    {
        for (const QString &o : doc->operations)
            if (OperKey(o) == key)
                return o;
        return key;
    }
    // Fills in the header fields that a closing does not set. Both dates lie in March 2024, the
    // month that Balance and StockEnd read.
    void Header()
    {
        WorkHeader &h = doc->header;
        h.tip = "МО";
        h.numb = "1";
        h.docDate = h.accDate = "31.03.2024";
        h.arc = "1";
        h.arcN = "9";
    }
    // The month-end balance of an analytic account of March.
    double Balance(const QString &smetka, const QString &a1, const QString &a2 = QString())
    {
        db::ensureRead(fb->db());
        QSqlQuery q = fb->db().query();
        if (!fb->db().exec(
                q,
                "SELECT SUM(A.ANAL_SALDO + A.ANAL_DTOBOROT - A.ANAL_KTOBOROT) FROM LINK "
                "L JOIN ANAL A ON A.ANAL_KEY = L.ANAL_KEY WHERE L.SMETKA = ? AND "
                "L.ANAL1 = ? AND L.ANAL2 = ? AND A.ANAL_YEAR = 2024 AND A.ANAL_MESEC = 3",
                {smetka, a1, a2}) ||
            !q.next())
            return -1e9;
        return q.value(0).toDouble();
    }
    // Computes quantity, not value: opening plus received minus issued, added up over all the
    // stores of account 302. It has the same failure value as Balance.
    double StockEnd(const QString &matKey)
    {
        db::ensureRead(fb->db());
        QSqlQuery q = fb->db().query();
        if (!fb->db().exec(q,
                           "SELECT SUM(MNAL_SALQ + MNAL_PRIHQ - MNAL_RAZHQ) FROM MNAL JOIN LINK ON "
                           "ANAL_KEY = MNAL_ANALKEY WHERE SMETKA = '302' AND MNAL_MAT = ? AND "
                           "MNAL_YEAR = 2024 AND MNAL_MESEC = 3",
                           {matKey}) ||
            !q.next())
            return -1e9;
        return q.value(0).toDouble();
    }

    // Static, because the suite set-up and tear-down run without a fixture object.
    static test::FbDatabase *fb;
    QTemporaryDir work;
    QSqlDatabase wdb;
    // Collects what the user would have been told; the tests compare it with the expected texts
    // and clear it between runs.
    regtest::Recorder rec;
    test::UiScope ui;
    std::unique_ptr<TEntryDoc> doc;
    std::unique_ptr<TDBProc> proc;
    std::unique_ptr<TDDSData> dds;
    std::unique_ptr<TDocSave> save;
    std::unique_ptr<EntryDb> slDb;
    std::unique_ptr<TEntrySlForm> sl;
    // gtest makes a new fixture object for each test, so numbering starts again at 1 after every
    // Clean.
    int numb = 0;
};
test::FbDatabase *AutoKontTest::fb = nullptr;

struct SchemeCase
{
    const char *name;
    const char *key;
    // Copied into options.kodSort: true writes codes into the level cells, false writes names.
    bool byCode;
    QStringList prefill;  // accounts of rows 1, 2, ... before the run
    QStringList rows;     // the grid's filled rows afterwards
    QStringList mat;      // the stock and currency lines
    QStringList messages; // what the user was told, in order
};

// The three texts are compared character for character, including the \r line breaks and the
// spacing around account numbers, so they have to change together with the messages of the
// closing. They belong to articles 1, 2 and 3 of scheme РЕ*: an account without quantities closed
// into stock, materials closed into currency, and aggregation asked for on a stock account.
const char kR1[] = "Не се допуска приключване на сметка без натури в сметка с натури.\rСметка "
                   "602не е се отчита в натура, а сметка 302 се отчита по материали\rМоля "
                   "коригирайте схемата за приключване.";
const char kR2[] = "Не се допуска приключване на сметка с различно отчитане на натура.\rСметка "
                   "302се отчита по материали, а сметка 503 се отчита по валута\rМоля коригирайте "
                   "схемата за приключване.";
const char kR3[] = "Не се допуска приключване на сметка за отчитане в натури със задаване на ниво "
                   "за агрегиране.\rСметка 302 се отчита в натура и е зададено ниво за агрегиране."
                   "\rМоля коригирайте схемата за приключване.";

} // namespace

// Runs the schemes one after another on the same unsaved document. Nothing is saved in between, so
// each case meets the ledger balances unchanged.
TEST_F(AutoKontTest, SchemeCases)
{
    // Each pair takes an odd debit row and an even credit row. Accounts follow the order of their
    // levels, not of the postings. The credit balance of 2/11 stays on the same sides and goes in
    // as −20 instead of swapping debit and credit.
    const QStringList balances602 = {"1:123::100.00",     "2:602:1/12:100.00", "3:123::50.00",
                                     "4:602:1/123:50.00", "5:123::-20.00",     "6:602:2/11:-20.00",
                                     "7:123::30.00",      "8:602:2/12:30.00"};
    // Aggregation gives 100 + 50 = 150 for store 1 and 30 − 20 = 10 for store 2. With the closed
    // account on the debit side the sign turns, so a balance of 100 is posted as −100. Refused
    // pairs use up no rows: the fifth article of РЕ* still starts at row 1. In the last case row 1
    // is taken, so the first free row is 2; a pair must begin on an odd row, so the closing starts
    // at 3 and leaves row 2 empty.
    const SchemeCase cases[] = {
        {"plain scheme copies its lines with their codes",
         "ПЛ",
         true,
         {},
         {"1:501::0", "2:401:1:0", "3:602:1/99:0", "4:501::0"},
         {},
         {}},
        {"plain scheme by name leaves a code without a name empty",
         "ПЛ",
         false,
         {},
         {"1:501::0", "2:401:Доставчик ЕООД:0", "3:602:Склад 1/:0", "4:501::0"},
         {},
         {}},
        {"closing posts every analytic account with a balance, the last odd line ignored",
         "ЗАТ*",
         true,
         {},
         balances602,
         {},
         {}},
        {"a LIKE pattern filters the level",
         "ЛК*",
         true,
         {},
         {"1:123::100.00", "2:602:1/12:100.00", "3:123::50.00", "4:602:1/123:50.00"},
         {},
         {}},
        {"a closing row by name shows a code without a name with a question mark",
         "ЛК*",
         false,
         {},
         {"1:123::100.00", "2:602:Склад 1/Ел. енергия:100.00", "3:123::50.00",
          "4:602:Склад 1/123 ?:50.00"},
         {},
         {}},
        {"a code before an asterisk is an exact code",
         "ТЧ*",
         true,
         {},
         {"1:123::100.00", "2:602:1/12:100.00", "3:123::30.00", "4:602:2/12:30.00"},
         {},
         {}},
        {"the closed line on the debit side posts the balance negated",
         "ДТ*",
         true,
         {},
         {"1:602:1/12:-100.00", "2:123::-100.00", "3:602:1/123:-50.00", "4:123::-50.00",
          "5:602:2/11:20.00", "6:123::20.00", "7:602:2/12:-30.00", "8:123::-30.00"},
         {},
         {}},
        {"an aggregation level sums the balances per higher level",
         "АГ*",
         true,
         {},
         {"1:123::150.00", "2:602:1/ОБЩО:150.00", "3:123::10.00", "4:602:2/ОБЩО:10.00"},
         {},
         {}},
        {"a counter value !1 takes the closed account's first level",
         "БР*",
         true,
         {},
         {"1:611:1:100.00", "2:602:1/12:100.00", "3:611:1:50.00", "4:602:1/123:50.00",
          "5:611:2:-20.00", "6:602:2/11:-20.00", "7:611:2:30.00", "8:602:2/12:30.00"},
         {},
         {}},
        {"stock closed into an account without quantities carries its lines on the closed row",
         "СК*",
         true,
         {},
         {"1:611:1:100.00", "2:302:1:100.00", "3:611:2:20.00", "4:302:2:20.00"},
         {"2:125:10:100:Брашно", "4:126:4:20:Захар"},
         {}},
        {"stock closed into a stock account moves the lines to both rows",
         "ПС*",
         true,
         {},
         {"1:304:1:100.00", "2:302:1:100.00", "3:304:2:20.00", "4:302:2:20.00"},
         {"2:125:10:100:Брашно", "1:125:10:100:Брашно", "4:126:4:20:Захар", "3:126:4:20:Захар"},
         {}},
        {"currency closes with its quantities",
         "ВЛ*",
         true,
         {},
         {"1:501::195.58", "2:503::195.58"},
         {"2:EURO:100:195.58:Евро 1.9558"},
         {}},
        {"stock closed on the debit side takes its quantities out with the negated balance",
         "ДС*",
         true,
         {},
         {"1:302:1:-100.00", "2:611:1:-100.00", "3:302:2:-20.00", "4:611:2:-20.00"},
         {"1:125:-10:-100:Брашно", "3:126:-4:-20:Захар"},
         {}},
        {"refused pairs say why and the other pairs go on",
         "РЕ*",
         true,
         {},
         {"1:123::-20.00", "2:602:2/11:-20.00"},
         {},
         {kR1, kR2, kR3, "Непозната сметка 999"}},
        {"an even first free row starts at the next debit row",
         "ЛК*",
         true,
         {"501"},
         {"1:501::", "3:123::100.00", "4:602:1/12:100.00", "5:123::50.00", "6:602:1/123:50.00"},
         {},
         {}},
    };
    for (const SchemeCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the grid, the quantity lines and the description of the previous case. The
        // description matters too, because a scheme writes its name only when none is there.
        doc->ClearAllFields();
        rec.messages.clear();
        doc->options.kodSort = c.byCode;
        // Sets only the account, so such a row keeps an empty amount and reads back as "1:501::".
        for (int r = 0; r < c.prefill.size(); ++r)
            doc->grid().setCell(r + 1, 1, c.prefill[r]);
        // The empty callback is enough here, since it is called only when no operation is given.
        RunAutoKont(*doc, Oper(QString::fromUtf8(c.key)), {});
        EXPECT_EQ(Rows(), c.rows) << S(Rows().join(" | "));
        EXPECT_EQ(MatLines(), c.mat) << S(MatLines().join(" | "));
        EXPECT_EQ(rec.messages, c.messages) << S(rec.messages.join(" | "));
        EXPECT_EQ(S(doc->header.opis), S(QStringLiteral("Схема ") + c.key));
        // The progress window has to be closed again after refused pairs as well as after a full
        // run.
        EXPECT_FALSE(ui.ui.messOpen);
    }
}

TEST_F(AutoKontTest, ClosingShowsItsProgressAndKeepsTheTotal)
{
    doc->header.opis = "Приключване";
    RunAutoKont(*doc, Oper("ЗАТ*"), {});
    EXPECT_EQ(S(doc->header.opis), "Приключване"); // a description of its own is kept
    // Each pair counts once: 100 + 50 − 20 + 30 = 160.
    EXPECT_EQ(S(doc->header.total), "160.00");
    // Must be fatal, because the lines below index the recorded labels.
    ASSERT_GE(ui.ui.labels.size(), 3);
    EXPECT_EQ(S(ui.ui.labels[0]), "Автоматично приключване....");
    EXPECT_EQ(S(ui.ui.labels[2]), "Дт 123 / Кт 602*");
    EXPECT_FALSE(ui.ui.gaugeVisible);
    EXPECT_FALSE(ui.ui.messOpen);
    EXPECT_EQ(doc->curRow, 1);
    // Without an operation the quantity posting runs.
    bool quantities = false;
    // An empty operation takes the other branch and calls the callback, which does nothing but set
    // the flag.
    RunAutoKont(*doc, QString(), [&] { quantities = true; });
    EXPECT_TRUE(quantities);
}

TEST_F(AutoKontTest, ClosingStopsAtRow200AndAPlainSchemeAtTheGridsEnd)
{
    QList<test::Posting> many;
    // 120 accounts with a balance of 1 each would need 240 rows. The closing stops at row 200,
    // that is after 100 pairs, which explains the total of 100.00.
    for (int i = 1; i <= 120; ++i)
        many << P("609", {QString::number(i)}, "401", {"1"}, 1);
    Post(many);
    RunAutoKont(*doc, Oper("ЛИ*"), {});
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(S(rec.messages[0]), kLimitWarning);
    EXPECT_EQ(Rows().size(), 200);
    EXPECT_TRUE(doc->grid().cell(201, 1).isEmpty());
    EXPECT_EQ(S(doc->header.total), "100.00");
    EXPECT_FALSE(ui.ui.messOpen);

    // Only two rows are left: the plain scheme fills them and says what was left out.
    doc->ClearAllFields();
    rec.messages.clear();
    // Filling row 598 alone moves the start to 599, although all rows above it are empty: the free
    // place is sought after the last filled row. Of the four lines of ПЛ only the first two fit
    // into the 600 rows.
    doc->grid().setCell(598, 1, "501");
    RunAutoKont(*doc, Oper("ПЛ"), {});
    EXPECT_EQ(S(doc->grid().cell(599, 1)), "501");
    EXPECT_EQ(S(doc->grid().cell(600, 1)), "401");
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(S(rec.messages[0]), kSchemeGridFull);
}

// Three closings are collected in one document, each appended below the rows of the one before: 4
// rows for ТЧ*, 4 for СК* and 2 for ВЛ*. They close different accounts, so none depends on
// balances that the others have yet to save.
TEST_F(AutoKontTest, SavedClosingLeavesTheClosedAccountsAtZero)
{
    RunAutoKont(*doc, Oper("ТЧ*"), {});
    RunAutoKont(*doc, Oper("СК*"), {});
    RunAutoKont(*doc, Oper("ВЛ*"), {});
    ASSERT_EQ(Rows().size(), 10);
    Header();
    ASSERT_TRUE(save->BtnSaveDocClick()) << S(rec.messages.join("|"));
    EXPECT_DOUBLE_EQ(Balance("602", "1", "12"), 0);
    EXPECT_DOUBLE_EQ(Balance("602", "2", "12"), 0);
    EXPECT_DOUBLE_EQ(Balance("602", "1", "123"), 50); // outside the pattern
    EXPECT_DOUBLE_EQ(Balance("302", "1"), 0);
    EXPECT_DOUBLE_EQ(Balance("302", "2"), 0);
    EXPECT_DOUBLE_EQ(StockEnd("1125"), 0);
    EXPECT_DOUBLE_EQ(StockEnd("1126"), 0);
    // Store 1 of the stock was closed into 611 through "!1", so its value of 100 has moved there.
    EXPECT_DOUBLE_EQ(Balance("611", "1"), 100);
    EXPECT_DOUBLE_EQ(Balance("503", ""), 0);
    db::ensureRead(fb->db());
    QSqlQuery v = fb->db().query();
    // Repeats the quantity check for currency. The 100 EURO of account 503 are the only currency
    // in the ledger, so no filter by account is needed.
    ASSERT_TRUE(fb->db().exec(v, "SELECT SUM(VNAL_SALQ + VNAL_PRIHQ - VNAL_RAZHQ) FROM VNAL WHERE "
                                 "VNAL_YEAR = 2024 AND VNAL_MESEC = 3"));
    ASSERT_TRUE(v.next());
    EXPECT_DOUBLE_EQ(v.value(0).toDouble(), 0);
    MIRT_EXPECT_CONSISTENT(fb->problems(2024));

    // Run again after the save: nothing is left to close.
    rec.messages.clear();
    RunAutoKont(*doc, Oper("ТЧ*"), {});
    // Holds only if the save has emptied the grid and the new run finds no balance other than zero
    // for code 12.
    EXPECT_TRUE(Rows().isEmpty());
}

// Drives the same closing through the real widgets, from choosing the operation to saving with F2.
// The form has an engine of its own, so it also needs its own TDocSave; the fixture's document
// serves here only to look up the operation entry.
TEST_F(AutoKontTest, TheFormsButtonClosesByTheChosenOperation)
{
    slDb = std::make_unique<EntryDb>(fb->db());
    sl = std::make_unique<TEntrySlForm>(*slDb, nullptr);
    TEntryForm form(fb->db(), wdb, nullptr, sl.get());
    TDocSave formSave(form.engine(), *proc, *dds);
    formSave.AskYesNoCancel = [](const QString &) { return 2; };
    form.docSave = &formSave;
    // This answer is shared by the whole program, not held by the form, so it is taken back at the
    // end of the test.
    CloseAnswer() = [](const QString &) { return 0; };
    form.show();
    form.activateWindow();
    // Focus and key presses reach the widgets reliably only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(form.CBoxOper->isEnabled());
    ASSERT_TRUE(form.BtnAutoKont->isEnabled());
    form.CBoxOper->setFocus();
    // findText gives −1 for a missing entry, which the next check turns into a failure before any
    // key is sent.
    const int target = form.CBoxOper->findText(Oper("ДС*"));
    ASSERT_GT(target, 0);
    // Steps down with the keyboard as a user would, so the form's own handling of a changed
    // selection takes part.
    for (int i = form.CBoxOper->currentIndex(); i < target; ++i)
        QTest::keyClick(form.CBoxOper, Qt::Key_Down);
    ASSERT_EQ(form.CBoxOper->currentIndex(), target);
    QTest::mouseClick(form.BtnAutoKont, Qt::LeftButton);
    // The model counts rows from 0 where the engine's grid counts from 1, but the column numbers
    // agree. Index (2, 2) is therefore the first level of grid row 3, store 2.
    QAbstractItemModel *m = form.GridSmet->model();
    EXPECT_EQ(S(m->index(0, 1).data().toString()), "302");
    EXPECT_EQ(S(m->index(0, kAmountCol).data().toString()), "-100.00");
    EXPECT_EQ(S(m->index(1, 1).data().toString()), "611");
    EXPECT_EQ(S(m->index(2, 2).data().toString()), "2");
    EXPECT_EQ(S(form.EditOpis->text()), "Схема ДС*");
    // The two negated stock balances: −100 − 20 = −120.
    EXPECT_EQ(S(form.EditTotal->text()), "-120.00");

    TEntryDoc &e = form.engine();
    // The header is written straight into the engine behind the form, and RefreshState then lets
    // the form catch up before the save.
    e.header.tip = "МО";
    e.header.numb = "2";
    e.header.docDate = e.header.accDate = "31.03.2024";
    e.header.arc = "1";
    e.header.arcN = "10";
    form.RefreshState();
    form.GridSmet->setFocus();
    // F2 is sent to the grid, and the balances read below are those after this save.
    QTest::keyClick(form.GridSmet, Qt::Key_F2);
    EXPECT_TRUE(rec.messages.isEmpty()) << S(rec.messages.join("|"));
    EXPECT_DOUBLE_EQ(Balance("302", "1"), 0);
    EXPECT_DOUBLE_EQ(Balance("302", "2"), 0);
    EXPECT_DOUBLE_EQ(StockEnd("1125"), 0);
    EXPECT_DOUBLE_EQ(StockEnd("1126"), 0);
    // Crediting 611 with −20 raises its debit balance by 20, so the value of store 2 arrives with
    // the right sign.
    EXPECT_DOUBLE_EQ(Balance("611", "2"), 20);
    MIRT_EXPECT_CONSISTENT(fb->problems(2024));
    form.reject();
    CloseAnswer() = nullptr;
}
