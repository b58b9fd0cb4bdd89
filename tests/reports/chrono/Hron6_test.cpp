// Statement 6 on a real main database: one group per accounts, date and document, the two
// sides' analytic, stock and currency rows, a group's value as the smaller side, a posting
// with two stock lines counted once, the selector's stock condition on both sides, the
// document of each group and the four work tables.
#include "Hron4Out.h"
#include "Hron6.h"

#include "Hron4Tables.h"
#include "HronLedger.h"
#include "LocalDb.h"
#include "OfficeAuto.h"
#include "StoredProc.h"
#include "app/OutputHooksGuard.h"
#include "platform/ZipRead.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTemporaryDir>

using namespace mirt::chrono;
using mirt::test::DocSpec;
using mirt::test::Posting;
using mirt::test::QtyLine;

namespace {

Posting Stock(const char *obj, const char *kontr, QList<QtyLine> lines, double suma)
{
    Posting p;
    p.dt = {"302", {obj}, lines};
    p.kt = {"401", {kontr}, {}};
    p.suma = suma;
    return p;
}

QtyLine Mat(const char *key, double q, double v)
{
    return QtyLine{false, key, q, v, 0};
}

DocSpec Doc(const char *numb, QDate date, QList<Posting> ps, const char *type = "ФАКТУРА")
{
    DocSpec d;
    d.numb = numb;
    d.date = date;
    d.type = type;
    d.postings = ps;
    return d;
}

} // namespace

class Hron6Test : public mirt::test::HronLedgerSuite<Hron6Test>
{
protected:
    static void SetUpTestSuite()
    {
        HronLedgerSuite::SetUpTestSuite();
        Posting cash;
        cash.dt = {"503", {}, {QtyLine{true, "EURO", 100, 195.58, 1.95583}}};
        cash.kt = {"501", {}, {}};
        cash.suma = 195.58;
        PostDocs({// Two items on each side of one pair: one group.
                  Doc("1", {2024, 3, 15},
                      {Stock("1", "1", {Mat("1125", 10, 100)}, 100),
                       Stock("2", "2", {Mat("1126", 5, 50)}, 50)}),
                  // Same pair and date, another document: its own group; two stock lines on
                  // one posting.
                  Doc("2", {2024, 3, 15},
                      {Stock("1", "1", {Mat("1125", 2, 60), Mat("1126", 1, 40)}, 100)}),
                  // A type without its name: no document row.
                  Doc("3", {2024, 3, 20}, {cash}, "ПКО")},
                 {{8, "1", "Доставчик ЕООД", 1, "ДОСТАВЧИК ЕООД"},
                  {8, "2", "Клиент АД", 2, "КЛИЕНТ АД"},
                  {2, "ФАКТУРА", "Фактура", 0, "ФАКТУРА"}});
        mirt::db::Database &d = db();
        mirt::db::WriteGuard g(d.IBTrans());
        // An account with all six analytic levels, for the outputs' continuation lines.
        mirt::db::StoredProc sp(d, "UPDATE_SMETDEF");
        sp.setParam("SMETKA", "611");
        sp.setParam("NAME", "Разходи за дейността");
        sp.setParam("STATUS", 1);
        sp.setParam("GODEND", 0);
        sp.setParam("SUBSMETS", 0);
        sp.setParam("ANALS", 6);
        const int noms[] = {3, 5, 4, 6, 7, 16};
        for (int i = 0; i < 6; ++i)
            sp.setParam(QString("ANAL%1").arg(i + 1), noms[i]);
        sp.setParam("QUANT", 0);
        ASSERT_TRUE(sp.ExecProc()) << sp.lastError().toStdString();
        ASSERT_TRUE(g.commit());
    }
    // The fill into a work database of its own, read back.
    Hron6Result Run(const HronState &st)
    {
        QTemporaryDir dir;
        QString err;
        Hron6Result r;
        int last = 0;
        {
            QSqlDatabase work =
                mirt::local::Open(dir.path() + "/MirtMain.db", "hron6-run", false, &err);
            EXPECT_TRUE(work.isValid()) << err.toStdString();
            EXPECT_TRUE(CreateHron6Tables(work, nullptr, &err)) << err.toStdString();
            THron2Dat dat(db());
            dat.euroRate = 1.95583;
            EXPECT_TRUE(RunHron6(db(), dat, fb->dir(), st, work, &err,
                                 [&](int pos, int) { last = pos; }))
                << err.toStdString();
            EXPECT_TRUE(ReadHron6(work, &r, &err)) << err.toStdString();
        }
        mirt::local::Close("hron6-run");
        EXPECT_EQ(last, r.headers.size());
        return r;
    }
    static QList<Hron4Detail> Of(const QList<Hron4Detail> &rows, int key)
    {
        QList<Hron4Detail> out;
        for (const Hron4Detail &d : rows)
            if (d.smetKey == key)
                out << d;
        return out;
    }
};

TEST_F(Hron6Test, GroupsByAccountsDateAndDocument)
{
    const Hron6Result r = Run(March());
    ASSERT_EQ(r.headers.size(), 3);
    const Hron4Header &h1 = r.headers[0];
    EXPECT_EQ(h1.dt, "302");
    EXPECT_EQ(h1.dtName, "Материали");
    EXPECT_EQ(h1.kt, "401");
    EXPECT_EQ(h1.refDate, QDate(2024, 3, 15));
    EXPECT_DOUBLE_EQ(h1.suma, 150) << "the smaller side, never a multiple";
    EXPECT_EQ(r.headers[1].refDate, QDate(2024, 3, 15)) << "another document, its own group";
    EXPECT_DOUBLE_EQ(r.headers[1].suma, 100) << "two stock lines count the posting once";
    EXPECT_EQ(r.headers[2].dt, "503");

    const QList<Hron4Detail> dt1 = Of(r.dt, h1.key), kt1 = Of(r.kt, h1.key);
    ASSERT_EQ(dt1.size(), 2);
    ASSERT_EQ(kt1.size(), 2);
    EXPECT_EQ(dt1[0].anal[0], "Склад 1") << "the stock rows carry their analytic items";
    EXPECT_EQ(dt1[0].matName, "125 Брашно");
    EXPECT_EQ(dt1[0].me, "кг");
    EXPECT_DOUBLE_EQ(dt1[0].quant, 10);
    EXPECT_DOUBLE_EQ(dt1[0].docS, 100);
    EXPECT_EQ(dt1[1].anal[0], "Склад 2");
    EXPECT_EQ(kt1[0].anal[0], "Доставчик ЕООД");
    EXPECT_DOUBLE_EQ(kt1[0].docS + kt1[1].docS, 150);

    const QList<Hron4Detail> dt2 = Of(r.dt, r.headers[1].key);
    ASSERT_EQ(dt2.size(), 2) << "one row per material";
    EXPECT_DOUBLE_EQ(dt2[0].docS + dt2[1].docS, 100);

    const QList<Hron4Detail> cur = Of(r.dt, r.headers[2].key);
    ASSERT_EQ(cur.size(), 1);
    EXPECT_EQ(cur[0].matName, "EURO Евро");
    EXPECT_DOUBLE_EQ(cur[0].quant, 100);
    EXPECT_DOUBLE_EQ(cur[0].docS, 195.58);
    EXPECT_DOUBLE_EQ(cur[0].dds, 195.58) << "the value in euro";
}

TEST_F(Hron6Test, OneDocumentPerGroup)
{
    const Hron6Result r = Run(March());
    ASSERT_EQ(r.docs.size(), 2) << "the type without a name gives no row";
    EXPECT_EQ(r.docs[0].smet, r.headers[0].key);
    EXPECT_EQ(r.docs[0].tip, "ФАКТУРА");
    EXPECT_EQ(r.docs[0].name, "Фактура");
    EXPECT_EQ(r.docs[0].nomer, "1");
    EXPECT_EQ(r.docs[0].data, QDate(2024, 3, 15));
    EXPECT_EQ(r.docs[0].opis, "Доставка");
    EXPECT_DOUBLE_EQ(r.docs[0].docS, 150);
    EXPECT_EQ(r.docs[1].nomer, "2");
}

TEST_F(Hron6Test, StockConditionOnBothSides)
{
    HronState st = March();
    st.dt = {"302", 2, 2, {}};
    st.dt.cells[2] = "126";
    const Hron6Result r = Run(st);
    ASSERT_EQ(r.headers.size(), 2);
    for (const Hron4Detail &d : r.dt)
        EXPECT_EQ(d.matName, "126 Захар");
    EXPECT_DOUBLE_EQ(r.headers[0].suma, 50);
    EXPECT_DOUBLE_EQ(r.headers[1].suma, 40) << "the credit side counts the matching line only";
    for (const Hron4Header &h : r.headers) {
        double kt = 0;
        for (const Hron4Detail &d : Of(r.kt, h.key))
            kt += d.docS;
        EXPECT_DOUBLE_EQ(kt, h.suma);
    }
}

TEST_F(Hron6Test, AnalyticMaskAndEmptyPeriod)
{
    HronState st = March();
    st.kt = {"401", 1, 0, {}};
    st.kt.cells[1] = "%2";
    Hron6Result r = Run(st);
    ASSERT_EQ(r.headers.size(), 1);
    ASSERT_EQ(r.kt.size(), 1);
    EXPECT_EQ(r.kt[0].anal[0], "Клиент АД");
    EXPECT_DOUBLE_EQ(r.headers[0].suma, 50);

    st = March();
    st.period = {true, 2024, 5, 5, {}, {}};
    r = Run(st);
    EXPECT_TRUE(r.headers.isEmpty());
    EXPECT_TRUE(r.docs.isEmpty());
}

TEST_F(Hron6Test, WorkTables)
{
    QTemporaryDir dir;
    QString err, failed;
    QSqlDatabase work = mirt::local::Open(dir.path() + "/MirtMain.db", "hron6-work", false, &err);
    ASSERT_TRUE(work.isValid());
    {
        ASSERT_TRUE(CreateHron6Tables(work, &failed, &err)) << err.toStdString();
        ASSERT_TRUE(CreateHron6Tables(work, &failed, &err)) << "existing tables are used";
        const Hron6Result r = Run(March());
        ASSERT_TRUE(StoreHron6(work, r, &err)) << err.toStdString();
        ASSERT_TRUE(StoreHron6(work, r, &err)) << "emptied and refilled";
        QSqlQuery q(work);
        const std::pair<const char *, qsizetype> counts[] = {{"HR4SMET", r.headers.size()},
                                                             {"HR4DTAN", r.dt.size()},
                                                             {"HR4KTAN", r.kt.size()},
                                                             {"HR6DTDOC", r.docs.size()}};
        for (const auto &[table, n] : counts) {
            ASSERT_TRUE(q.exec(QString("SELECT COUNT(*) FROM ") + table));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toInt(), n) << table;
        }
        ASSERT_TRUE(q.exec("SELECT RefDate, Suma FROM HR4SMET ORDER BY Hr4Key"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), "2024-03-15");
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 150);
        ASSERT_TRUE(q.exec("SELECT Smet, Anal, Tip FROM HR6DTDOC ORDER BY DocKey"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), r.headers[0].key);
        EXPECT_EQ(q.value(1).toInt(), 0);
    }
    work = {};
    mirt::local::Close("hron6-work");
}

TEST(Hron6Caption, Period)
{
    HronPeriod p{true, 2024, 3, 3, {}, {}};
    EXPECT_TRUE(Hron6Caption(p).startsWith("Ведомост по аналитични сметки и документи за месец "));
    p = {false, 2024, 3, 3, {2024, 3, 5}, {2024, 3, 5}};
    EXPECT_TRUE(
        Hron6Caption(p).startsWith("Ведомост по аналитични сметки и документи осчетоводени на "));
}

namespace {

void App()
{
    static int argc = 1;
    static char name[] = "Hron6_test";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}

QString P(const QString &s, int w)
{
    return s.leftJustified(w);
}
} // namespace

// The March groups and one more: the six-level account 611 against the stock account 302,
// after the currency group, so that the stock captions come back after the currency ones.
class Hron6OutTest : public Hron6Test
{
protected:
    void SetUp() override
    {
        Hron6Test::SetUp();
        App();
        res = Run(March());
        ASSERT_EQ(res.headers.size(), 3);
        Hron4Header h;
        h.key = 99;
        h.dt = "611";
        h.dtName = "Разходи за дейността";
        h.kt = "302";
        h.ktName = "Материали";
        h.refDate = QDate(2024, 3, 28);
        h.suma = 12.5;
        res.headers << h;
        Hron4Detail d;
        d.smetKey = 99;
        d.smet = "611";
        for (int i = 0; i < 6; ++i)
            d.anal[size_t(i)] = QString("Ниво %1").arg(i + 1);
        d.docS = 12.5;
        res.dt << d;
        Hron4Detail k;
        k.smetKey = 99;
        k.smet = "302";
        k.anal[0] = "Склад 2";
        k.matName = "126 Захар";
        k.me = "кг";
        k.quant = 2.5;
        k.docS = 12.5;
        res.kt << k;
        prm.period = March().period;
        prm.company = "Мирт ООД";
        prm.user = "Иванов";
        tables = std::make_unique<mirt::test::Hron4Tables>(res, &res.docs);
    }
    void TearDown() override
    {
        tables.reset();
        Hron6Test::TearDown();
    }
    // The outputs over the work tables that hold `res`, as the form builds them.
    QSqlDatabase Work() const { return tables->work; }
    Hron6Result res;
    std::unique_ptr<mirt::test::Hron4Tables> tables;
    Hron4OutParams prm;
    mirt::chrono::THron2Dat &Dat()
    {
        if (!dat)
            dat = std::make_unique<THron2Dat>(db());
        return *dat;
    }
    std::unique_ptr<THron2Dat> dat;
};

TEST_F(Hron6OutTest, DosFileOfBothWidths)
{
    const THron6Out out(Work(), Dat(), prm);
    for (bool a3 : {false, true}) {
        const int W = a3 ? 192 : 152;
        const QStringList lines = mirt::test::DosLines(out.Dos(a3).Bytes());
        ASSERT_GT(lines.size(), 10);
        EXPECT_EQ(lines[1].trimmed(), "<Head>" + QString((W - 32 + 1) / 2, ' ') +
                                          "ПО АНАЛИТИЧНИ СМЕТКИ И ДОКУМЕНТИ");
        for (const QString &l : lines.mid(4))
            EXPECT_EQ(l.size() - (l.startsWith('<') ? l.indexOf('>') + 1 : 0), W) << l.toStdString();
        EXPECT_EQ(lines[5], "<Title>|" + P("ДТ СМЕТКА", a3 ? 71 : 60) + " " + P("КТ СМЕТКА", a3 ? 71 : 60) +
                                " " + P("ДАТА", a3 ? 30 : 12) + " " + P("СТОЙНОСТ", 14) + " |");
        const QStringList body = lines.mid(9);
        // The first group: its accounts, the debit side's captions, rows and total, the
        // credit side, the document block and the closing rule.
        const QString docCaps = a3 ? "|" + P("Тип док.", 20) + " " + P("Номер", 20) + " " + P("Дата", 20) +
                                         " " + P("Архив", 20) + " " + P("Арх.номер", 20) + " " +
                                         P("Описание", 84) + " |"
                                   : "|" + P("Тип док.", 20) + " " + P("Номер", 20) + " " + P("Дата", 10) +
                                         " " + P("Архив", 20) + " " + P("Арх.номер", 20) + " " +
                                         P("Описание", 54) + " |";
        const int caps = int(body.indexOf(docCaps));
        ASSERT_GT(caps, 0);
        EXPECT_TRUE(body[caps + 1].startsWith("|" + P("ФАКТУРА", 20) + " " + P("1", 20) + " " +
                                              P("15.03.2024", a3 ? 20 : 10) + " "));
        EXPECT_EQ(body[caps + 2], QString(W, '='));
        EXPECT_EQ(body.filter(QRegularExpression("^\\|О Б Щ О ")).size(), 2)
            << "the two stock sides with two rows; the single rows have none";
        // The six levels of 611: the first line holds three (A4) or four (A3), the
        // continuation line the rest.
        const int six = int(body.indexOf(QRegularExpression("\\|611 .*Ниво 1.*")));
        ASSERT_GT(six, 0);
        EXPECT_EQ(body[six + 1], "|" + QString(11, ' ') +
                                     (a3 ? P("Ниво 5", 40) + " " + P("Ниво 6", 40) + " " + QString(82, ' ')
                                         : P("Ниво 4", 40) + " " + P("Ниво 5", 40) + " " + P("Ниво 6", 40) + " ") +
                                     QString(a3 ? 14 : 15, ' ') + " |");
        // The currency side leaves the stock currency cells blank.
        const int cur = int(body.indexOf(QRegularExpression("\\|EURO Евро.*")));
        ASSERT_GT(cur, 0);
        EXPECT_EQ(body[cur].mid(1 + (a3 ? 62 : 51) + 6 + (a3 ? 12 : 10) + 1, 5 + (a3 ? 17 : 12) + 1),
                  QString(5 + (a3 ? 17 : 12) + 1, ' '));
        // 501 has neither levels nor a kind: nothing between its two rules.
        EXPECT_EQ(body[cur + 1], QString(W, '-'));
        EXPECT_EQ(body[cur + 2], QString(W, '-'));
    }

    // The A3 file as PAGEVIEW gets it.
    QFile golden(MIRT_FIXTURES_DIR "/chrono/HRON6A3.TXT");
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray want = golden.readAll();
    const QByteArray got = out.Dos(true).Bytes();
    if (got != want) {
        QFile dump(QDir::tempPath() + "/HRON6A3.TXT");
        if (dump.open(QIODevice::WriteOnly))
            dump.write(got);
    }
    EXPECT_EQ(got, want) << "written to " << QDir::tempPath().toStdString() << "/HRON6A3.TXT";

    // From any page but the accounts page: the current header row alone.
    prm.filterKey = res.headers[1].key;
    const QStringList one = mirt::test::DosLines(THron6Out(Work(), Dat(), prm).Dos(false).Bytes()).mid(9);
    EXPECT_EQ(one.filter(QString(152, '=')).size(), 1);
    EXPECT_TRUE(one[0].startsWith("|" + P("302 Материали", 60)));
    EXPECT_TRUE(one.filter(QRegularExpression("^\\|ФАКТУРА +2 ")).size() == 1);
}

TEST_F(Hron6OutTest, ExcelSheetsInNewWorkbooks)
{
    HookRecorder hooks;
    QTemporaryDir dir;
    ResetOfficeExport();
    QString first, second;
    const THron6Out out(Work(), Dat(), prm);
    ASSERT_TRUE(out.ExportExcel(dir.path(), &first));
    ASSERT_TRUE(out.ExportExcel(dir.path(), &second));
    ASSERT_NE(first, second);
    for (const QString &x : {first, second})
        EXPECT_TRUE(QString::fromUtf8(ZipMember(x, "xl/workbook.xml")).contains("name=\"Анал.док.1\""))
            << "each export a new workbook, its sheet numbered 1";
    const QString ss = QString::fromUtf8(ZipMember(first, "xl/sharedStrings.xml"));
    const QString sheet = QString::fromUtf8(ZipMember(first, "xl/worksheets/sheet1.xml"));
    for (const char *t : {"Иванов", "ХРОНОЛОГИЧНА ВЕДОМОСТ", "ПО АНАЛИТИЧНИ СМЕТКИ И ДОКУМЕНТИ",
                          "за месец март 2024 год.", "ДТ СМЕТКА", "НАИМЕНОВАНИЕ", "Обекти", "Склад 1",
                          "Наименование", "Мярка ", "Вал.стойност", "Тип док.", "Арх.номер", "ФАКТУРА",
                          "Доставка", "ОБЩО", "В Евро"})
        EXPECT_TRUE(ss.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(ss.contains("ДАТА")) << "the sheet has no date column";
    // The header's value and a stock row's quantity are numbers, not texts.
    auto number = [&](const QString &cell, const QString &value) {
        return sheet.contains(QRegularExpression("<c r=\"" + cell + "\"[^>]*><v>" + value + "</v></c>"));
    };
    EXPECT_TRUE(number("J5", "150")) << sheet.toStdString();
    EXPECT_TRUE(number("C9", "10"));
    EXPECT_TRUE(number("F9", "100"));
    EXPECT_FALSE(sheet.contains("<f>"));
    EXPECT_TRUE(hooks.messages.isEmpty());
    EXPECT_EQ(hooks.opened.size(), 2);
    // Word takes the sheet's rows as they show.
    QString docx;
    ASSERT_TRUE(out.ExportWord(dir.path(), &docx));
    const QString words = QString::fromUtf8(ZipMember(docx, "word/document.xml"));
    for (const char *t : {"ПО АНАЛИТИЧНИ СМЕТКИ И ДОКУМЕНТИ", "ДТ СМЕТКА", "150.00", "Тип док.", "ФАКТУРА"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(t))) << t;

    mirt::StartExcel();
    mirt::office::Worksheet &sh = mirt::ExportSheet("Анал.док.");
    out.WriteSheet(sh);
    EXPECT_EQ(sh.Value(4, 1).toString(), "ДТ СМЕТКА");
    EXPECT_EQ(sh.Value(4, 10).toString(), "СТОЙНОСТ");
    EXPECT_EQ(sh.DisplayText(5, 10), "150.00");
    EXPECT_EQ(sh.Value(6, 1).toString(), "СМЕТКА");
    EXPECT_EQ(sh.Value(7, 2).toString(), "Мярка ");
    EXPECT_EQ(sh.Value(8, 1).toString(), "302");
    EXPECT_EQ(sh.Value(8, 2).toString(), "Склад 1");
    EXPECT_EQ(sh.Value(9, 1).toString(), "125 Брашно");
    EXPECT_EQ(sh.DisplayText(9, 3), "10.00");
    int docRow = 0;
    for (int r = 5; r < 40 && !docRow; ++r)
        if (sh.Value(r, 1).toString() == "Тип док.")
            docRow = r;
    ASSERT_GT(docRow, 0);
    EXPECT_EQ(sh.Format(docRow, 1).interior, 19);
    EXPECT_EQ(sh.Value(docRow + 1, 1).toString(), "ФАКТУРА");
    EXPECT_EQ(sh.Value(docRow + 1, 3).toString(), "15.03.2024");
    EXPECT_EQ(sh.Value(docRow + 1, 6).toString(), "Доставка");
    EXPECT_FALSE(sh.Value(docRow + 2, 1).isValid()) << "one empty row after the group";
}

TEST_F(Hron6OutTest, LayoutsPrintTheHeaderDocumentAndBothSides)
{
    const THron6Out out(Work(), Dat(), prm);
    const auto land = out.Layout(true);
    const QString l = land->PageTexts().join('\n');
    for (const char *t :
         {"ХРОНОЛОГИЧНА ВЕДОМОСТ ПО АНАЛИТИЧНИ СМЕТКИ И ДОКУМЕНТИ", "за месец март 2024 год.",
          "ДЕБИТ СМЕТКА | КРЕДИТ СМЕТКА | СТОЙНОСТ", "302 Материали | 401 Доставчици | 150.00",
          "Тип док. | Номер и дата на документа | Архив и архивен No | Описание на документа",
          "ФАКТУРА | 1 / 15.03.24 | 1 / 1 | Доставка", "Дт сметка | Обекти\n",
          "Наименование | Мярка | Количество | Валута | Вал.стойност | Отч. стойност | Отстъпка | ДДС | "
          "Акциз | Стойност",
          "302 | Склад 1\n125 Брашно | кг | 10 |", "Кт сметка | Контрагенти | Стойност",
          "401 | Доставчик ЕООД | ", "Дт: 503", "По Фиксинг | В евро | Вал.р-ка",
          "Ниво 1 | Ниво 2 | Ниво 3 | Ниво 4 | Ниво 5 | Ниво 6 | 12.50"})
        EXPECT_TRUE(l.contains(QString::fromUtf8(t))) << t << "\n" << l.toStdString();
    // After the currency group the stock captions are back, and the layouts print no total.
    const qsizetype cur = l.indexOf("По Фиксинг");
    EXPECT_GT(l.indexOf("Отстъпка | ДДС | Акциз", cur), cur);
    EXPECT_FALSE(l.contains("О Б Щ О")) << l.toStdString();

    // The fifth level's caption stands over its column.
    qreal capLeft = -1, valLeft = -2;
    for (const mirt::report::PrintedText &t : land->Texts()) {
        if (t.text == "Номенклатура 7")
            capLeft = t.rect.left();
        if (t.text == "Ниво 5")
            valLeft = t.rect.left();
    }
    EXPECT_DOUBLE_EQ(capLeft, valLeft);

    const QString p = out.Layout(false)->PageTexts().join('\n');
    EXPECT_TRUE(p.contains("Наименование | Мярка | Количество | ДДС | Стойност")) << p.toStdString();
    EXPECT_TRUE(p.contains("Ниво 1 | Ниво 2 | Ниво 3 | 12.50")) << "the portrait layout keeps three levels";
    EXPECT_FALSE(p.contains("Ниво 4"));
    EXPECT_TRUE(p.contains("В евро"));
}
