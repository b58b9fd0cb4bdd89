// Statement 5 on a real main database: the pairs and the documents under each in numeric
// order, the order check of the first five fields, the DOS tables balanced to one width with
// their count lines, and the sheet.
#include "Hron5.h"
#include "Hron5Out.h"

#include "HronLedger.h"
#include "LocalDb.h"
#include "MirtLibQt.h"
#include "OfficeAuto.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace mirt::chrono;
using mirt::test::DocSpec;
using mirt::test::DosLines;
using mirt::test::P;

class Hron5Test : public mirt::test::HronLedgerSuite<Hron5Test>
{
protected:
    static void SetUpTestSuite()
    {
        HronLedgerSuite::SetUpTestSuite();
        DocSpec a;
        a.numb = "1";
        a.postings = {P("302", "401", 100), P("501", "702", 10)};
        DocSpec b;
        b.numb = "10";
        b.postings = {P("302", "401", 20)};
        DocSpec c;
        c.numb = "2";
        c.postings = {P("302", "401", 50)};
        // April: postings of one document and pair with amounts in ten-thousandths, and two
        // numbers that are one number to the numeric order.
        DocSpec d;
        d.month = 4;
        d.date = QDate(2024, 4, 10);
        d.numb = "01";
        d.postings = {P("302", "401", 0.3333), P("302", "401", 0.3333), P("302", "401", 0.3333),
                      P("501", "702", 2.005)};
        DocSpec e = d;
        e.numb = "1";
        e.postings = {P("302", "401", 1.125), P("302", "401", 1.125)};
        DocSpec f = d;
        f.numb = "7";
        f.text = "Друга доставка";
        f.postings = {P("501", "702", 4), P("302", "401", 0.00005)};
        PostDocs({a, b, c, d, e, f});
    }
    // The layouts need a GUI application.
    static void GuiApp()
    {
        static int argc = 1;
        static char name[] = "Hron5_test";
        static char *argv[] = {name, nullptr};
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
    }
    static bool ComposeMarch(SqlText *pairs, SqlText *docs, QString *error)
    {
        TCondBuilder cond(fb->dir());
        return ComposeHron5(March(), CheckNumSort(db()), cond, pairs, docs, error);
    }
};

TEST(Hron5Order, FirstFiveFieldsOnceEach)
{
    HronState st;
    EXPECT_TRUE(Hron5OrderValid(st));
    st.order = {2, 1, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(Hron5OrderValid(st));
    st.order = {1, 1, 2, 3, 4, 6, 7, 8};
    EXPECT_FALSE(Hron5OrderValid(st));
    st.order = {1, 2, 3, 4, 6, 5, 7, 8};
    EXPECT_FALSE(Hron5OrderValid(st));
}

TEST_F(Hron5Test, PairsWithTheirDocumentsAndOutputs)
{
    HronState st = March();
    TCondBuilder cond(fb->dir());
    SqlText pairs, docs;
    QString err;
    ASSERT_TRUE(ComposeHron5(st, CheckNumSort(db()), cond, &pairs, &docs, &err))
        << err.toStdString();
    QList<Hron5Pair> p;
    QList<Hron5Doc> d;
    ASSERT_TRUE(RunHron5(db(), pairs, docs, 2, &p, &d, &err)) << err.toStdString();
    ASSERT_EQ(p.size(), 2);
    EXPECT_DOUBLE_EQ(p[0].suma, 170);
    EXPECT_EQ(p[0].ktName, "Доставчици");
    QStringList numbers;
    for (const Hron5Doc &x : Hron5DocsOf(d, p[0]))
        numbers << x.numb;
    EXPECT_EQ(numbers, (QStringList{"1", "2", "10"}));

    THron5Out out(p, d, "за месец март 2024 год.", "Мирт ООД", "Иванов", 2);
    const QStringList lines = DosLines(out.Dos().Bytes());
    for (const QString &l : lines.mid(4))
        EXPECT_EQ(l.size() - (l.startsWith('<') ? l.indexOf('>') + 1 : 0), out.Width())
            << l.toStdString();
    EXPECT_EQ(lines.filter(QRegularExpression("^\\| БРОЙ ДОКУМЕНТИ = 3 +170\\.00\\|$")).size(), 1);
    EXPECT_EQ(lines.filter(QRegularExpression("^\\| БРОЙ ДОКУМЕНТИ = 1 +10\\.00\\|$")).size(), 1);
    EXPECT_TRUE(lines.value(lines.size() - 2).startsWith("| ОБЩО ЗА СПРАВКАТА"));
    EXPECT_TRUE(lines.value(lines.size() - 2).endsWith("180.00|"));
    EXPECT_EQ(out.PairWidths().last(), out.DocWidths().last()) << "one value column";

    // The layout printed each pair's header with 0.00 (its sum was taken before its documents
    // were read) and split a pair whose documents were not together in the documents' order
    // into two groups. A pair heads all its documents once, with its value; its footer counts
    // and sums them.
    const QString page = out.Layout()->PageTexts().join('\n');
    EXPECT_EQ(page.count("302 Материали | 401 Доставчици | 170.00\n"), 1) << page.toStdString();
    EXPECT_TRUE(page.contains("О Б Щ О | Брой документи: 3 | 170.00\n")) << page.toStdString();
    EXPECT_TRUE(page.contains("501 Каса в левове | 702 Приходи от продажби | 10.00\n"));

    mirt::StartExcel();
    mirt::office::Worksheet &sh = mirt::ExportSheet("Сметки и док.");
    out.WriteSheet(sh);
    EXPECT_EQ(sh.Value(1, 3).toString(), "ХРОНОЛОГИЧНА ВЕДОМОСТ ПО СМЕТКИ И ДОКУМЕНТИ");
    EXPECT_EQ(sh.Value(4, 1).toString(), "302");
    EXPECT_EQ(sh.Value(4, 7).metaType().id(), QMetaType::Double) << "an amount is a number";
    EXPECT_EQ(sh.DisplayText(4, 7), "170.00");
    EXPECT_EQ(sh.Value(5, 2).toString(), "Описание на документа");
    EXPECT_EQ(sh.Value(6, 3).toString(), "1");
    EXPECT_EQ(sh.Value(9, 1).toString(), "БРОЙ ДОКУМЕНТИ = 3");
}

// The form held every document of the period in memory; it now keeps them in the work table
// HR5DOC and its outputs read them from there. What they print must stay what the documents
// in memory printed: the DOS file, the sheet and the layout's pages, line for line; and a
// second run replaces the table's lines instead of adding to them.
TEST_F(Hron5Test, DocumentsFromTheWorkTablePrintAsFromMemory)
{
    GuiApp();
    SqlText pairs, docs;
    QString err;
    ASSERT_TRUE(ComposeMarch(&pairs, &docs, &err)) << err.toStdString();
    QList<Hron5Pair> p, tp;
    QList<Hron5Doc> d;
    ASSERT_TRUE(RunHron5(db(), pairs, docs, 2, &p, &d, &err)) << err.toStdString();
    QTemporaryDir dir;
    {
        QSqlDatabase work =
            mirt::local::Open(dir.path() + "/MirtMain.db", "hron5-work", false, &err);
        ASSERT_TRUE(work.isValid()) << err.toStdString();
        for (int run = 0; run < 2; ++run)
            ASSERT_TRUE(RunHron5Into(db(), pairs, docs, 2, work, &tp, &err)) << err.toStdString();
        ASSERT_EQ(tp.size(), p.size());
        QList<Hron5Doc> read;
        ASSERT_TRUE(ReadHron5Docs(work, -1, [&](const Hron5Doc &x) { read << x; }, &err));
        ASSERT_EQ(read.size(), d.size()) << "the second run replaced the first";
        QStringList numbers;
        ASSERT_TRUE(ReadHron5Docs(
            work, tp[0].no, [&](const Hron5Doc &x) { numbers << x.numb; }, &err));
        EXPECT_EQ(numbers, (QStringList{"1", "2", "10"}));

        const THron5Out mem(p, d, "за месец март 2024 год.", "Мирт ООД", "Иванов", 2);
        const THron5Out table(tp, work, "за месец март 2024 год.", "Мирт ООД", "Иванов", 2);
        EXPECT_EQ(table.Dos().Bytes(), mem.Dos().Bytes());
        EXPECT_EQ(table.DocWidths(), mem.DocWidths());
        const QStringList pages = mem.Layout()->PageTexts();
        ASSERT_FALSE(pages.isEmpty());
        EXPECT_EQ(table.Layout()->PageTexts(), pages);
        QList<QVariantList> sheets;
        for (const THron5Out *o : {&mem, &table}) {
            mirt::StartExcel();
            mirt::office::Worksheet &sh = mirt::ExportSheet("Сметки и док.");
            o->WriteSheet(sh);
            QVariantList cells;
            for (int row = 1; row <= 12; ++row)
                for (int col = 1; col <= 7; ++col)
                    cells << sh.Value(row, col);
            sheets << cells;
        }
        EXPECT_EQ(sheets[1], sheets[0]);
    }
    mirt::local::Close("hron5-work");
}

// The documents are read as postings in the statement's order and summed as they come, where
// the server grouped them before ordering: the documents and their sums must be those of the
// grouped query itself, or the figures would change with the faster read.
TEST_F(Hron5Test, OrderedReadSumsTheDocumentsTheServerWouldGroup)
{
    HronState st = March();
    st.period.startMes = st.period.endMes = 4;
    TCondBuilder cond(fb->dir());
    SqlText pairs, docs;
    QString err;
    ASSERT_TRUE(ComposeHron5(st, CheckNumSort(db()), cond, &pairs, &docs, &err));
    QList<Hron5Pair> p;
    QList<Hron5Doc> d;
    ASSERT_TRUE(RunHron5(db(), pairs, docs, 2, &p, &d, &err)) << err.toStdString();
    QStringList ordered, grouped;
    for (const Hron5Doc &x : d)
        ordered << QStringList{x.type, x.numb, x.date.toString(Qt::ISODate), x.arc, x.arcn,
                               x.text, x.dt, x.kt, QString::number(x.suma, 'f', 2)}
                       .join('|');
    QSqlQuery q = db().query();
    ASSERT_TRUE(db().exec(q,
                          "SELECT DOC_TYPE,DOC_NUMB,DOC_DATE,DOC_ARC,DOC_ARCN,DOC_TEXT,"
                          "CONT_DTSMET,CONT_KTSMET,SUM(CONT_SUMA) FROM DOC INNER JOIN CONT ON "
                          "DOC_KEY=CONT_DOCKEY WHERE DOC_YEAR=2024 AND DOC_MESEC=4 GROUP BY "
                          "DOC_TYPE,DOC_NUMB,DOC_DATE,DOC_ARC,DOC_ARCN,DOC_TEXT,CONT_DTSMET,"
                          "CONT_KTSMET"))
        << db().lastError().toStdString();
    while (q.next())
        grouped << QStringList{q.value(0).toString(), q.value(1).toString(),
                               q.value(2).toDate().toString(Qt::ISODate), q.value(3).toString(),
                               q.value(4).toString(), q.value(5).toString(),
                               q.value(6).toString(), q.value(7).toString(),
                               QString::number(mirt::RealRound(2, q.value(8).toDouble()), 'f', 2)}
                       .join('|');
    // The pairs come from the same read: those of the pairs' query, its order and its sums.
    QStringList pairRows, queried;
    for (const Hron5Pair &x : p)
        pairRows << x.dt + '|' + x.dtName + '|' + x.kt + '|' + x.ktName + '|' +
                        QString::number(x.suma, 'f', 2);
    QSqlQuery pq = db().query();
    ASSERT_TRUE(db().exec(pq, pairs.text(), pairs.values)) << db().lastError().toStdString();
    while (pq.next()) {
        auto name = [&](const QString &smet) {
            QSqlQuery n = db().query();
            return db().exec(n, "SELECT SDEF_NAME FROM SMETDEF WHERE SDEF_SMETKA = ?", {smet}) &&
                           n.next()
                       ? n.value(0).toString()
                       : QString();
        };
        queried << pq.value(0).toString() + '|' + name(pq.value(0).toString()) + '|' +
                       pq.value(1).toString() + '|' + name(pq.value(1).toString()) + '|' +
                       QString::number(mirt::RealRound(2, pq.value(2).toDouble()), 'f', 2);
    }
    EXPECT_EQ(pairRows, queried);
    ASSERT_EQ(ordered.size(), 5);
    EXPECT_TRUE(ordered.contains("ФАКТУРА|01|2024-04-10|1|1|Доставка|302|401|1.00"))
        << ordered.join('\n').toStdString();
    EXPECT_TRUE(ordered.contains("ФАКТУРА|1|2024-04-10|1|1|Доставка|302|401|2.25"));
    QStringList sorted = ordered;
    sorted.sort();
    grouped.sort();
    EXPECT_EQ(sorted, grouped);
    // By number: 01 and 1 before 7.
    EXPECT_TRUE(ordered.last().contains("|7|")) << ordered.join('\n').toStdString();
}

// The outputs read the documents back from HR5DOC, but a failed read was dropped: the DOS file
// was written and shown, the sheet saved and the layout printed with the documents read so
// far, as if the statement were whole. A failed read is now kept for the form to tell, and the
// outputs give nothing: no DOS text and no file, no workbook saved.
TEST_F(Hron5Test, OutputsOfAnUnreadableTableSayIt)
{
    GuiApp();
    SqlText pairs, docs;
    QString err;
    ASSERT_TRUE(ComposeMarch(&pairs, &docs, &err)) << err.toStdString();
    QTemporaryDir dir, out;
    {
        QSqlDatabase work =
            mirt::local::Open(dir.path() + "/MirtMain.db", "hron5-lost", false, &err);
        ASSERT_TRUE(work.isValid()) << err.toStdString();
        QList<Hron5Pair> p;
        ASSERT_TRUE(RunHron5Into(db(), pairs, docs, 2, work, &p, &err)) << err.toStdString();
        const THron5Out measured(p, work, "за месец март 2024 год.", "Мирт ООД", "Иванов", 2);
        EXPECT_TRUE(measured.lastError().isEmpty()) << measured.lastError().toStdString();
        EXPECT_FALSE(measured.Dos().Bytes().isEmpty());
        QSqlQuery q(work);
        ASSERT_TRUE(q.exec("DROP TABLE HR5DOC"));

        // Lost after the measuring, and before it.
        const THron5Out late(p, work, "за месец март 2024 год.", "Мирт ООД", "Иванов", 2);
        for (const THron5Out *o : {&measured, &late}) {
            EXPECT_TRUE(o->Dos().Bytes().isEmpty()) << "no statement from part of its documents";
            EXPECT_FALSE(o->lastError().isEmpty());
            EXPECT_FALSE(o->PageView(out.path()));
            QString saved;
            EXPECT_FALSE(o->ExportExcel(out.path(), &saved));
            EXPECT_TRUE(saved.isEmpty());
        }
        EXPECT_TRUE(QDir(out.path()).isEmpty()) << "neither DOSSPR.TXT nor a workbook written";
        late.Layout();
        EXPECT_FALSE(late.lastError().isEmpty());
    }
    mirt::local::Close("hron5-lost");
}

// The lines are written by a thread of their own while the documents are read: a line that
// cannot be written must still fail the run with its reason, and the table keep its old lines.
TEST_F(Hron5Test, ALineThatCannotBeWrittenFailsTheRunAndKeepsTheTable)
{
    SqlText pairs, docs;
    QString err;
    ASSERT_TRUE(ComposeMarch(&pairs, &docs, &err)) << err.toStdString();
    QTemporaryDir dir;
    {
        QSqlDatabase work =
            mirt::local::Open(dir.path() + "/MirtMain.db", "hron5-refused", false, &err);
        ASSERT_TRUE(work.isValid()) << err.toStdString();
        QList<Hron5Pair> p;
        ASSERT_TRUE(RunHron5Into(db(), pairs, docs, 2, work, &p, &err)) << err.toStdString();
        auto lines = [&work] {
            QSqlQuery q(work);
            return q.exec("SELECT COUNT(*) FROM HR5DOC") && q.next() ? q.value(0).toInt() : -1;
        };
        const int before = lines();
        ASSERT_GT(before, 1);
        QSqlQuery q(work);
        ASSERT_TRUE(q.exec("CREATE TRIGGER HR5REFUSE BEFORE INSERT ON HR5DOC WHEN NEW.Nomer = "
                           "'2' BEGIN SELECT RAISE(ABORT, 'ред отказан'); END"))
            << q.lastError().text().toStdString();
        err.clear();
        EXPECT_FALSE(RunHron5Into(db(), pairs, docs, 2, work, &p, &err));
        EXPECT_TRUE(err.contains("ред отказан")) << err.toStdString();
        EXPECT_EQ(lines(), before);
    }
    mirt::local::Close("hron5-refused");
}
