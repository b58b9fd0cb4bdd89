// Statement 2 on a real main database: the document query with its joins, numeric order and
// account conditions, the pairs of a document, the analytic, stock and currency lines of each
// side, and the four work tables filled from them.
#include "Hron2.h"
#include "Hron2Out.h"

#include "HronLedger.h"
#include "LocalDb.h"
#include "OfficeAuto.h"

#include <QSqlQuery>
#include <QTemporaryDir>

using namespace mirt::chrono;
using mirt::test::DocSpec;
using mirt::test::DosLines;
using mirt::test::Posting;
using mirt::test::QtyLine;

// Three documents, posted once for the suite, serve all the tests. The tests read them from the
// main database and write only to work tables in directories of their own.
class Hron2Test : public mirt::test::HronLedgerSuite<Hron2Test>
{
protected:
    static void SetUpTestSuite()
    {
        // The base's static set-up is hidden by this one and has to be called by name before the
        // documents are posted.
        HronLedgerSuite::SetUpTestSuite();
        DocSpec a = mirt::test::sampleDocument();
        DocSpec b;
        b.numb = "10";
        Posting s2;
        // The posting for the second store is made first and stands first in the document. The
        // lines are expected by store, so a result in posting order would show.
        s2.dt = {"302", {"2"}, {QtyLine{false, "1126", 3, 30, 0}}};
        s2.kt = {"401", {"2"}, {}};
        s2.suma = 30;
        Posting s1;
        s1.dt = {"302", {"1"}, {QtyLine{false, "1125", 1, 5, 0}}};
        s1.kt = {"401", {"1"}, {}};
        s1.suma = 5;
        Posting cash;
        cash.dt = {"501", {}, {}};
        cash.kt = {"702", {}, {}};
        cash.suma = 12;
        // 30 + 5 + 12 = 47 is the document's total in the outputs. The first two postings share
        // the accounts 302 and 401 and so form one pair.
        b.postings = {s2, s1, cash};
        DocSpec c;
        c.numb = "9";
        c.postings = {cash};
        // Changes the copy held by this document; the cash posting of the document before keeps
        // its 12.
        c.postings[0].suma = 7;
        a.numb = "1";
        // The numbers are posted as 1, 10, 9. keys follows this order, so keys[1] is document 10,
        // while in the sorted list that document comes last.
        PostDocs({a, b, c},
                 {{8, "1", "Доставчик ЕООД", 1, "ДОСТАВЧИК ЕООД"},
                  {8, "2", "Клиент АД", 2, "КЛИЕНТ АД"}},
                 &keys);
    }

    QList<Hron2Doc> Docs(const HronState &st, int *count = nullptr)
    {
        TCondBuilder cond(fb->dir());
        SqlText q;
        QString err;
        // EXPECT and not ASSERT, because a function that returns a value cannot use the fatal
        // macros.
        EXPECT_TRUE(ComposeHron2(st, CheckNumSort(db()), cond, &q, &err)) << err.toStdString();
        QList<Hron2Doc> docs;
        EXPECT_TRUE(LoadHron2Docs(db(), q, &docs, &err))
            << err.toStdString() << q.text().toStdString();
        // The count is made from the same composed statement, so it can be compared with the
        // number of loaded documents.
        if (count) {
            EXPECT_TRUE(CountHron2(db(), q, count, &err)) << err.toStdString();
        }
        return docs;
    }
    static QStringList Numbers(const QList<Hron2Doc> &docs)
    {
        QStringList n;
        for (const Hron2Doc &d : docs)
            n << d.numb;
        return n;
    }
    // Static, because GoogleTest makes a new fixture object for each test while the set-up that
    // fills the keys runs once.
    static inline QList<int> keys;
};

TEST_F(Hron2Test, DocumentsInNumericOrderAndCounted)
{
    int count = 0;
    const QList<Hron2Doc> docs = Docs(March(), &count);
    // As text the order would be 1, 10, 9.
    EXPECT_EQ(Numbers(docs), (QStringList{"1", "9", "10"}));
    // Document 10 has three postings, so counting joined rows would give more than 3.
    EXPECT_EQ(count, 3) << "documents, not joined rows";
    EXPECT_EQ(docs[0].type, "ФАКТУРА");
    EXPECT_DOUBLE_EQ(docs[0].suma, 295.58);
    EXPECT_EQ(docs[0].date, QDate(2024, 3, 15));
}

TEST_F(Hron2Test, TheFiveDocumentFieldsMustLead)
{
    HronState st = March();
    // Fields 5 and 6 have changed places, so an account stands among the first five and the
    // statement is refused.
    st.order = {1, 2, 3, 4, 6, 5, 7, 8};
    TCondBuilder cond(fb->dir());
    SqlText q;
    QString err;
    EXPECT_FALSE(ComposeHron2(st, {}, cond, &q, &err));
    EXPECT_EQ(err, Hron2OrderMessage());
    // The first five may stand in any order among themselves. Reversed, field 1, the document
    // type, becomes the last sort key.
    st.order = {5, 4, 3, 2, 1, 6, 7, 8};
    EXPECT_TRUE(ComposeHron2(st, {}, cond, &q, &err));
    EXPECT_EQ(q.lines.last(), ",DOC_TYPE");
}

TEST_F(Hron2Test, StockItemConditionJoinsTheStockLines)
{
    HronState st = March();
    st.dt.smet = "302";
    st.dt.analCount = 2;
    st.dt.quant = 2;
    // With two analytic levels the cell at index 2 holds the stock item. The item posted as "1125"
    // is found as "125".
    st.dt.cells[2] = "125";
    EXPECT_EQ(Numbers(Docs(st)), (QStringList{"1", "10"}));
    st.dt.cells[2] = "126";
    // Item 126 was posted in document 10 alone, so document 1 drops out.
    EXPECT_EQ(Numbers(Docs(st)), (QStringList{"10"}));
    // The debit account with currency, the credit account with stock: both joins.
    HronState both = March();
    // The members are the account, its number of analytic levels, the kind of quantity (1 for
    // currency, 2 for stock) and the cells, left empty here. Joins are thus needed even without a
    // condition on a cell.
    both.dt = {"503", 1, 1, {}};
    both.kt = {"302", 2, 2, {}};
    TCondBuilder cond(fb->dir());
    SqlText q;
    ASSERT_TRUE(ComposeHron2(both, {}, cond, &q, nullptr));
    EXPECT_TRUE(q.text().contains(
        "INNER JOIN MDOC ON DOC_KEY=MDOC_DOCKEY INNER JOIN VDOC ON DOC_KEY=VDOC_DOCKEY"));
}

TEST_F(Hron2Test, PairsAndTheirSides)
{
    THron2Dat dat(db());
    // The rate is for one unit of euro: 100 * 1.95583 = 195.583, which gives the 195.58 expected
    // below for the currency line.
    dat.euroRate = 1.95583;
    dat.euroUnits = 1;
    QList<Hron2Pair> pairs;
    QString err;
    ASSERT_TRUE(dat.Pairs(keys[1], &pairs, &err)) << err.toStdString();
    // Three postings give two pairs, because those with the same debit and credit account are
    // added: 30 + 5 = 35.
    ASSERT_EQ(pairs.size(), 2);
    EXPECT_EQ(pairs[0].dtSmet, "302");
    EXPECT_EQ(pairs[0].ktName, "Доставчици");
    EXPECT_DOUBLE_EQ(pairs[0].suma, 35);
    EXPECT_EQ(pairs[0].dtQuant, 2);
    EXPECT_EQ(pairs[1].dtSmet, "501");

    QList<Hron2Line> lines;
    // The fourth argument chooses the side, true for debit. The lines split the pair's 35 again by
    // store and item, into 5 and 30.
    ASSERT_TRUE(dat.Lines(keys[1], "302", "401", true, &lines, &err)) << err.toStdString();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].names[0], "Склад 1");
    EXPECT_EQ(lines[0].matName, "125 Брашно");
    EXPECT_EQ(lines[0].me, "кг");
    EXPECT_DOUBLE_EQ(lines[0].quant, 1);
    EXPECT_DOUBLE_EQ(lines[0].docS, 5);
    EXPECT_EQ(lines[1].names[0], "Склад 2");
    // Each line also carries the account on the opposite side of the pair.
    EXPECT_EQ(lines[1].other, "401");
    // The credit side carries no quantities: one line per analytic combination.
    ASSERT_TRUE(dat.Lines(keys[1], "302", "401", false, &lines, &err));
    ASSERT_EQ(lines.size(), 2);
    // The sum is compared, so the check does not depend on the order of the two partners.
    EXPECT_DOUBLE_EQ(lines[0].docS + lines[1].docS, 35);
    EXPECT_TRUE(lines[0].matName.isEmpty());
    // Currency: the central bank's and the euro's values and the difference.
    ASSERT_TRUE(dat.Lines(keys[0], "503", "501", true, &lines, &err)) << err.toStdString();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].matName, "Евро");
    EXPECT_DOUBLE_EQ(lines[0].quant, 100);
    EXPECT_DOUBLE_EQ(lines[0].docS, 195.58);
    // A currency line uses the fields of a stock line for its own figures: otsS and dds carry the
    // two values, akciz their difference, which is 0 here because both are 195.58.
    EXPECT_DOUBLE_EQ(lines[0].otsS, 195.58);
    EXPECT_DOUBLE_EQ(lines[0].dds, 195.58);
    EXPECT_DOUBLE_EQ(lines[0].akciz, 0);
    EXPECT_TRUE(lines[0].valCode.isEmpty());
    EXPECT_DOUBLE_EQ(lines[0].valS, 0);
    // An account with neither levels nor quantities: one line with the value.
    ASSERT_TRUE(dat.Lines(keys[1], "501", "702", true, &lines, &err));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_DOUBLE_EQ(lines[0].docS, 12);
}

TEST_F(Hron2Test, WorkTablesHoldEveryDocumentWithItsPairsAndLines)
{
    QTemporaryDir dir;
    QString err, failed;
    QSqlDatabase work = mirt::local::Open(dir.path() + "/MirtMain.db", "hron2-work", false, &err);
    ASSERT_TRUE(work.isValid()) << err.toStdString();
    {
        ASSERT_TRUE(CreateHron2Tables(work, &failed, &err)) << err.toStdString();
        THron2Dat dat(db());
        const QList<Hron2Doc> docs = Docs(March());
        ASSERT_TRUE(BuildHron2Tables(work, dat, docs, &err)) << err.toStdString();
        // docs is in numeric order, so mid(1, 1) is document 9, which has a single pair. The
        // counts of 1 below show that the rows of the first build are gone.
        ASSERT_TRUE(BuildHron2Tables(work, dat, docs.mid(1, 1), &err)) << "emptied and refilled";
        QSqlQuery q(work);
        // Gives -1 when there is no row, so a query that fails cannot pass for a count of 0.
        auto count = [&](const QString &sql) {
            EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
            return q.next() ? q.value(0).toInt() : -1;
        };
        EXPECT_EQ(count("SELECT COUNT(*) FROM HR2DOCS"), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM HR2SMET"), 1);
        ASSERT_TRUE(BuildHron2Tables(work, dat, docs, &err)) << err.toStdString();
        EXPECT_EQ(count("SELECT COUNT(*) FROM HR2DOCS"), 3);
        // Two pairs each for documents 1 and 10 and one for document 9.
        EXPECT_EQ(count("SELECT COUNT(*) FROM HR2SMET"), 5);
        EXPECT_EQ(count("SELECT COUNT(*) FROM HR2SMET WHERE ContKey <> DocKey"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM HR2DTAN WHERE ContKey <> DocKey"), 0);
        // The pair of 302 and 401 has two lines on each side: two stores on the debit side and two
        // partners on the credit side.
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM HR2DTAN WHERE DocKey = %1 AND DtSmet = '302'")
                            .arg(keys[1])),
                  2);
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM HR2KTAN WHERE DocKey = %1 AND DtSmet = '302'")
                            .arg(keys[1])),
                  2);
        // Ordered by SysKey to take the line of the first store, whose item is 125.
        ASSERT_TRUE(
            q.exec(QString("SELECT ValSuma, MatName FROM HR2DTAN WHERE DocKey = %1 ORDER BY SysKey")
                       .arg(keys[1])));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(1).toString(), "125 Брашно");
        // The leading blank belongs to the stored text, and the portrait layout prints it as it
        // is.
        EXPECT_EQ(q.value(0).toString(), " 0") << "no currency code, the value's text";
    }
    // The inner block has ended the queries and the outputs. The handle goes next, and then the
    // connection can be closed by name.
    work = {};
    mirt::local::Close("hron2-work");
}

namespace {

// Pads on the right to n characters. A longer text is not cut, so the expected line would come out
// too long.
QString P(const QString &s, int n)
{
    return s.leftJustified(n);
}
// Pads on the left, for amounts and their captions.
QString L(const QString &s, int n)
{
    return s.rightJustified(n);
}

} // namespace

TEST_F(Hron2Test, OutputsOfOneDocument)
{
    QTemporaryDir dir;
    QString err, failed;
    QSqlDatabase work = mirt::local::Open(dir.path() + "/MirtMain.db", "hron2-out", false, &err);
    ASSERT_TRUE(work.isValid()) << err.toStdString();
    {
        ASSERT_TRUE(CreateHron2Tables(work, &failed, &err)) << err.toStdString();
        THron2Dat dat(db());
        ASSERT_TRUE(BuildHron2Tables(work, dat, Docs(March()), &err)) << err.toStdString();
        Hron2OutParams prm;
        prm.period = March().period;
        prm.company = "Мирт ООД";
        prm.user = "Иванов";
        // Limits the outputs to document 10. A key of 0 takes in all the documents of the tables,
        // as at the end of this test.
        prm.scopeDocKey = keys[1];
        THron2Out out(work, dat, prm);
        ASSERT_TRUE(out.error().isEmpty()) << out.error().toStdString();
        const QStringList lines = DosLines(out.Dos(false).Bytes());
        // After the four heading lines each line must be 153 characters wide. A marker such as
        // <Title> is not counted: its length up to and including the bracket is taken off.
        for (const QString &l : lines.mid(4))
            EXPECT_EQ(l.size() - (l.startsWith('<') ? l.indexOf('>') + 1 : 0), 153)
                << l.toStdString();
        const QStringList body = lines.mid(9);
        // Stops the test before the fixed indexes below would read past the end of the list.
        ASSERT_GE(body.size(), 16);
        // The fields take 20 + 60 + 20 + 10 + 10 + 10 + 14 = 144 characters; six blanks between
        // them and three characters of frame make 153.
        EXPECT_EQ(body[0], "|" + P("ФАКТУРА", 20) + " " + P("Доставка", 60) + " " + P("10", 20) +
                               " " + P("15.03.2024", 10) + " " + P("1", 10) + " " + P("1", 10) +
                               " " + L("47.00", 14) + " |");
        EXPECT_EQ(body[1], QString(153, '-'));
        // The pair's line has two account fields of 67 and the amount of 14: 148, plus two blanks
        // and three characters of frame.
        EXPECT_EQ(body[2], "|" + P("302 Материали", 67) + " " + P("401 Доставчици", 67) + " " +
                               L("35.00", 14) + " |");
        EXPECT_EQ(body[3], "|" + P("СМЕТКА", 10) + " " + P("Обекти", 40) + " " + QString(82, ' ') +
                               QString(16, ' ') + " |");
        EXPECT_EQ(body[4], "|" + P("302", 10) + " " + P("Склад 1", 40) + " " + QString(82, ' ') +
                               QString(16, ' ') + " |");
        EXPECT_EQ(body[5], "|" + P("Наименование", 51) + " Мярка " + L("Количество", 10) + " " +
                               L("Вал.", 4) + " " + L("Вал.стойност", 12) + " " +
                               L("Стойност", 12) + " " + L("Доставна ст.", 12) + " " +
                               L("Отстъпка", 12) + " " + L("ДДС", 12) + " " + L("Акциз", 11) +
                               " |");
        EXPECT_TRUE(
            body[6].startsWith("|" + P("125 Брашно", 51) + " " + P("кг", 5) + " " + L("1.00", 10)));
        EXPECT_TRUE(body[7].startsWith("|" + P("ОБЩО", 51) + " " + QString(6, ' ') + L("1.00", 10)))
            << "a single row still gets its subtotal";
        // The next store opens with its own analytic line after the subtotal of the first.
        EXPECT_EQ(body[8].mid(1, 14), P("302", 10) + " " + "Скл");
        // The credit side without quantities: its values in the analytic rows.
        int kt = body.indexOf("|" + P("СМЕТКА", 10) + " " + P("Контрагенти", 40) + " " +
                              QString(82, ' ') + QString(16, ' ') + " |");
        // indexOf gives -1 when the caption is missing, and the lines after it would then be read
        // from the wrong place.
        ASSERT_GT(kt, 0);
        EXPECT_EQ(body[kt + 1], "|" + P("401", 10) + " " + P("Доставчик ЕООД", 40) + " " +
                                    QString(82, ' ') + L("5.00", 16) + " |");
        EXPECT_EQ(body[kt + 2], "|" + P("401", 10) + " " + P("Клиент АД", 40) + " " +
                                    QString(82, ' ') + L("30.00", 16) + " |");
        EXPECT_EQ(body[kt + 3], QString(153, '-')) << "between two pairs";
        EXPECT_TRUE(body[kt + 4].startsWith("|501 Каса в левове "));
        EXPECT_EQ(body[kt + 5], QString(153, '=')) << "nothing under a pair of plain accounts";

        // The A3 form follows the same rule with 193 characters.
        const QStringList a3 = DosLines(out.Dos(true).Bytes());
        for (const QString &l : a3.mid(4))
            EXPECT_EQ(l.size() - (l.startsWith('<') ? l.indexOf('>') + 1 : 0), 193)
                << l.toStdString();

        // The spreadsheet is started before the sheet is asked for, because the sheet belongs to
        // it.
        mirt::StartExcel();
        mirt::office::Worksheet &sh = mirt::ExportSheet("Анал.хрон.вед");
        out.WriteSheet(sh);
        EXPECT_EQ(sh.Value(2, 3).toString(), "ПО ДОКУМЕНТИ И АНАЛИТИЧНИ СМЕТКИ");
        EXPECT_EQ(sh.Value(4, 10).toString(), "СТОЙНОСТ");
        EXPECT_EQ(sh.Value(5, 3).toString(), "10");
        EXPECT_EQ(sh.Value(5, 10).metaType().id(), QMetaType::Double) << "an amount is a number";
        // The cell holds the number 47, and the two decimals come from its display format.
        EXPECT_EQ(sh.DisplayText(5, 10), "47.00");
        EXPECT_EQ(sh.Value(6, 1).toString(), "302");
        EXPECT_EQ(sh.Value(6, 4).toString(), "Доставчици");
        EXPECT_EQ(sh.Value(7, 1).toString(), "Сметка");
        EXPECT_EQ(sh.Value(7, 2).toString(), "Обекти");
        EXPECT_EQ(sh.Value(9, 3).toString(), "Количество") << "the A3 titles";
        EXPECT_EQ(sh.Value(10, 1).toString(), "125 Брашно");
        EXPECT_EQ(sh.Value(11, 1).toString(), "ОБЩО");

        // The layouts' bands: the document, the pair with the stock captions its debit
        // account needs, each side's lines with their quantity rows or values, nothing under
        // a pair of plain accounts, and the total of the pairs.
        const QString land = out.Layout(true)->PageTexts().join('\n');
        // The whole run of bands is compared as one text, so a missing band or a changed order
        // fails the test. The pair of plain accounts is followed directly by the total: 35.00 +
        // 12.00 = 47.00.
        EXPECT_TRUE(land.contains(
            "ХРОНОЛОГИЧНА ВЕДОМОСТ ПО ДОКУМЕНТИ И АНАЛИТИЧНИ СМЕТКИ\nза месец март 2024 год.\n"
            "ТИП ДОКУМЕНТ | НОМЕР И ДАТА НА ДОКУМЕНТА | АРХИВ И АРХИВЕН No | СТОЙНОСТ\n"
            "ФАКТУРА | Доставка | 10 / 15.03.24 | 1 / 1 | 47.00\n"
            "302 Материали | 401 Доставчици | 35.00\n"
            "Вид материален  запас  |  Мярка  | Количество |  Валутна ст.  | Отчет. ст.  |  Отстъпка  "
            "|  ДДС  |  Акциз  | Стойност\n"
            "302 | Склад 1\n125 Брашно | кг | 1 |  0.00 | 5.00 | 0.00 | 0.00 | 0.00 | 5.00\n"
            "302 | Склад 2\n126 Захар | кг | 3 |  0.00 | 30.00 | 0.00 | 0.00 | 0.00 | 30.00\n"
            "401 | Доставчик ЕООД | 5.00\n401 | Клиент АД | 30.00\n"
            "501 Каса в левове | 702 Приходи от продажби | 12.00\nО  Б  Щ   О | 47.00\n"))
            << land.toStdString();
        const QString port = out.Layout(false)->PageTexts().join('\n');
        EXPECT_TRUE(port.contains("ХРОНОЛОГИЧНА ВЕДОМОСТ\nПО ДОКУМЕНТИ И АНАЛИТИЧНИ СМЕТКИ\n"));
        EXPECT_TRUE(port.contains(" Мярка  | Колич-во | ")) << port.toStdString();
        EXPECT_TRUE(port.contains("125 Брашно | кг | 1 |  0 | 5.00")) << "the stored currency value";
        // Every document of the tables when no document is chosen.
        prm.scopeDocKey = 0;
        // The parameters go in through the constructor, so the changed scope needs a second output
        // object over the same tables.
        THron2Out all(work, dat, prm);
        int docs = 0;
        // The comparison adds 1 for a document and 0 for the other kinds of item.
        for (const Hron2Item &it : all.Items())
            docs += it.kind == Hron2Item::Doc;
        EXPECT_EQ(docs, 3);
    }
    work = {};
    mirt::local::Close("hron2-out");
}
