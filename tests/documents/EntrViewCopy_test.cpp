// The batch editor's clipboard, quantities, prints and issuing, through its screen offscreen:
// keys and popup items into the real grids, the work tables and the ledger read back.
#include "BatchFormSupport.h"

#include "DDSProt.h"
#include "Facturi.h"
#include "QuantForms.h"
#include "Report.h"
#include "UiRecorder.h"

#include <QHeaderView>
#include <QLabel>

using namespace mirt;
using namespace mirt::documents;
using batchtest::S;
using batchtest::WhenModal;

namespace {

class BatchCopyTest : public batchtest::BatchFormTest
{
protected:
    static void SetUpTestSuite()
    {
        BatchFormTest::SetUpTestSuite();
        // The parameters row that the issued forms reload.
        test::UiRecorder quiet;
        QString error;
        ASSERT_TRUE(LoadSysParams(fb->db(), &error)) << S(error);
    }
    void Renew() override
    {
        BatchFormTest::Renew();
        // The layouts are read, not previewed.
        form->ShowLayout = [this](report::Report &r) { pages = r.PageTexts(); };
    }
    // Rows of a query on the ledger as "a|b|c" lines.
    QStringList Rows(const QString &sql, const QVariantList &v = {})
    {
        db::ensureRead(fb->db());
        return test::queryRows(fb->db(), sql, v);
    }
    // What the ledger holds of a document: its postings in their order (the batch numbers them
    // afresh), stock lines and currency lines.
    QStringList Ledger(int docKey)
    {
        return Rows("SELECT CONT_DTSMET, CONT_DTANAL1, CONT_KTSMET, CONT_KTANAL1, "
                    "CONT_SUMA FROM CONT WHERE CONT_DOCKEY=? ORDER BY CONT_STATIA",
                    {docKey}) +
               Rows("SELECT MDOC_MAT, MDOC_QUANT, MDOC_DOCST, MDOC_TIPKONT, MDOC_ANALKEY FROM MDOC "
                    "WHERE MDOC_DOCKEY=? ORDER BY MDOC_TIPKONT, MDOC_MAT",
                    {docKey}) +
               Rows("SELECT VDOC_VAL, VDOC_QUANT, VDOC_DOCST, VDOC_TIPKONT FROM VDOC "
                    "WHERE VDOC_DOCKEY=? ORDER BY VDOC_TIPKONT",
                    {docKey});
    }
    QList<entry::MatLine> MatRows(qint64 contKey)
    {
        return form->engine().work().MatLines(contKey);
    }
    QString Status() { return form->GridDoc->model()->index(0, DcStatus).data().toString(); }
    void TypeCell(QTableView *grid, int row, int col, const QString &text)
    {
        grid->setCurrentIndex(grid->model()->index(row, col));
        Type(text);
        Key(Qt::Key_Tab);
    }
    // The text of the pages as one, to look for lines in.
    QString Printed() const { return pages.join('\n'); }

    QStringList pages;
};

} // namespace

TEST_F(BatchCopyTest, CopiedDocumentPastedIntoAnotherMonthIsStoredAsTheSameDocument)
{
    // Two stock lines with rows of their own, and a currency line.
    test::DocSpec spec = test::sampleDocument();
    test::Posting more;
    more.dt = {"302", {"2"}, {}};
    more.dt.lines << test::QtyLine{false, "1126", 5, 30, 0}
                  << test::QtyLine{false, "1125", 3, 27, 0};
    more.kt = {"401", {"1"}, {}};
    more.suma = 57;
    spec.postings << more;
    const int original = Post(spec);
    Show();
    Key(Qt::Key_F9);
    ASSERT_EQ(form->docModel().rowCount(), 1);
    Key(Qt::Key_F5);
    Key(Qt::Key_F6);
    // The copy: a new document without number and archive number, not stored in any month.
    ASSERT_EQ(form->docModel().rowCount(), 2);
    EXPECT_EQ(Cursor(form->GridDoc), std::make_pair(1, int(DcNumb)));
    const BatchDoc copy = *form->engine().CurrentDoc();
    EXPECT_EQ(copy.Status, StNew);
    EXPECT_EQ(copy.OldMesec, 0);
    EXPECT_EQ(copy.DocKey, 0);
    EXPECT_EQ(S(copy.DocNumb), "");
    EXPECT_EQ(S(copy.DocArcN), "");
    EXPECT_EQ(S(copy.DocText), "Доставка");
    EXPECT_EQ(Column(form->GridCont, LcSmetka),
              (QStringList{"302", "401", "503", "501", "302", "401"}));
    EXPECT_EQ(Column(form->GridCont, LcSuma),
              (QStringList{"100.00", "100.00", "195.58", "195.58", "57.00", "57.00"}));

    Type("2");
    Key(Qt::Key_Tab);
    TypeCell(form->GridDoc, 1, DcNewMesec, "2");
    TypeCell(form->GridDoc, 1, DcArcN, "5");
    rec.answers = {true}; // the document date lies in another month than the accounting date
    Key(Qt::Key_F2);
    EXPECT_EQ(rec.messages, QStringList{}) << S(rec.messages.join("\n"));
    const int stored = form->engine().CurrentDoc()->DocKey;
    ASSERT_GT(stored, 0);
    EXPECT_NE(stored, original);
    EXPECT_EQ(
        Rows("SELECT DOC_MESEC, DOC_NUMB, DOC_ARCN, CAST(DOC_SUMA AS NUMERIC(15, 2)) FROM DOC "
             "WHERE DOC_KEY=?",
             {stored}),
        QStringList{"2|0000000002|5|352.58"});
    EXPECT_EQ(Rows("SELECT DOC_MESEC FROM DOC WHERE DOC_KEY=?", {original}), QStringList{"3"});
    const QStringList copied = Ledger(stored);
    EXPECT_EQ(copied.size(), 3 + 3 + 1) << S(copied.join("\n"));
    EXPECT_EQ(copied, Ledger(original));
    MIRT_EXPECT_CONSISTENT(fb->problems(2024));

    // Under automatic numbering the pasted copy is numbered at once.
    QSqlQuery q(wdb);
    ASSERT_TRUE(q.exec("INSERT INTO AUTONUMB (DocType, DocName, NextNumb) "
                       "VALUES ('ФАКТУРА', 'Фактура', '7')"));
    form->GridDoc->setFocus();
    form->AutoNumbMenu->trigger();
    Key(Qt::Key_F6);
    ASSERT_EQ(form->docModel().rowCount(), 3);
    EXPECT_EQ(S(form->engine().CurrentDoc()->DocNumb), "0000000007");
    form->AutoNumbMenu->trigger();

    // A document typed but not saved keeps its compound posting in the copy.
    TEntryViewDoc &e = form->engine();
    ASSERT_TRUE(e.NewDocument());
    const qint64 typed = e.curDoc;
    for (BatchLine l : {BatchLine{typed, 0, 1, "Дт", "501", {}, 0, {}, {}},
                        BatchLine{typed, 0, 1, "Кт", "702", {}, 80, {}, {}},
                        BatchLine{typed, 0, 1, "Кт", "4532", {}, 20, {}, {}}})
        ASSERT_TRUE(e.work().PutLine(l));
    form->Refresh();
    form->GridDoc->setFocus();
    MenuItem(form->GridDoc, "Ко&пие на текущия документ")->trigger();
    ASSERT_EQ(form->docModel().rowCount(), 5);
    EXPECT_EQ(Column(form->GridCont, LcDt), (QStringList{"Дт", "Кт", "Кт"}));
    EXPECT_EQ(Column(form->GridCont, LcStatia), (QStringList{"1", "1", "1"}));
    EXPECT_EQ(Column(form->GridCont, LcSmetka), (QStringList{"501", "4532", "702"}));
    EXPECT_EQ(Column(form->GridCont, LcSuma), (QStringList{"0.00", "20.00", "80.00"}));

    // Without the copy tables the keys and the items do nothing.
    e.MemTablesOk = false;
    form->Refresh();
    EXPECT_FALSE(MenuItem(form->GridDoc, "&Копиране на документ")->isEnabled());
    Key(Qt::Key_F5);
    Key(Qt::Key_F6);
    EXPECT_EQ(form->docModel().rowCount(), 5);
}

TEST_F(BatchCopyTest, OneLineIsCopiedAndPastedWithItsStockRows)
{
    Post(test::sampleDocument());
    Show();
    Key(Qt::Key_F9);
    Key(Qt::Key_F7);
    ASSERT_EQ(Cursor(form->GridCont), std::make_pair(0, int(LcStatia)));
    Key(Qt::Key_F5);
    // Past the last line a new one opens (the debit of posting 3); F6 fills it.
    form->GridCont->setCurrentIndex(form->lineModel().index(3, LcSuma));
    Key(Qt::Key_Tab);
    ASSERT_EQ(Cursor(form->GridCont), std::make_pair(4, int(LcStatia)));
    Key(Qt::Key_F6);
    QList<BatchLine> lines = WorkLines();
    ASSERT_EQ(lines.size(), 5);
    const BatchLine pasted = lines[4];
    EXPECT_EQ(pasted.Statia, 3);
    EXPECT_EQ(S(pasted.Dt), "Дт");
    EXPECT_EQ(S(pasted.Smetka), "302");
    EXPECT_EQ(S(pasted.AnalName[0]), "1");
    EXPECT_DOUBLE_EQ(pasted.Suma, 100);
    EXPECT_EQ(S(pasted.Naturi), "Матер.");
    const QList<entry::MatLine> rows = MatRows(pasted.ContKey);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(S(rows[0].mat), "125");
    EXPECT_DOUBLE_EQ(rows[0].quant, 10);
    EXPECT_DOUBLE_EQ(rows[0].levaSt, 100);
    EXPECT_EQ(MatRows(lines[0].ContKey).size(), 1); // the original keeps its own
    EXPECT_TRUE(Focused(form->GridCont));
    EXPECT_EQ(Cursor(form->GridCont).first, 4);
    EXPECT_EQ(S(Status()), "ПРОМЕНЕН");

    // "К&опие на текущата работна контировка": the credit line of posting 1 again, as the
    // credit of posting 3.
    form->GridCont->setCurrentIndex(form->lineModel().index(1, LcSmetka));
    MenuItem(form->GridCont, "К&опие на текущата работна контировка")->trigger();
    lines = WorkLines();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[5].Statia, 3);
    EXPECT_EQ(S(lines[5].Dt), "Кт");
    EXPECT_EQ(S(lines[5].Smetka), "401");
    EXPECT_EQ(S(lines[5].AnalName[0]), "1");
    EXPECT_DOUBLE_EQ(lines[5].Suma, 100);
    EXPECT_EQ(Cursor(form->GridCont).first, 5);

    // A line of another kind keeps its own amount and rows: the currency line pasted onto the
    // stock line takes nothing but what fits its account.
    form->GridCont->setCurrentIndex(form->lineModel().index(2, LcStatia));
    Key(Qt::Key_F5);
    form->GridCont->setCurrentIndex(form->lineModel().index(4, LcStatia));
    Key(Qt::Key_F6);
    const BatchLine kept = WorkLines()[4];
    EXPECT_EQ(S(kept.Smetka), "302");
    EXPECT_EQ(S(kept.Naturi), "Матер.");
    EXPECT_DOUBLE_EQ(kept.Suma, 100);
    EXPECT_EQ(MatRows(kept.ContKey).size(), 1);
    EXPECT_TRUE(form->engine().work().ValLines(kept.ContKey).isEmpty());
}

TEST_F(BatchCopyTest, QuantityPostingCopiesTheRowsAndPricesTheCreditStockLineForWriteOff)
{
    // Object 2 holds 20 of material 125 for 60: its stock price is 3.
    test::DocSpec stock;
    stock.numb = "0000000050";
    test::Posting in;
    in.dt = {"302", {"2"}, {test::QtyLine{false, "1125", 20, 60, 0}}};
    in.kt = {"401", {"1"}, {}};
    in.suma = 60;
    stock.postings << in;
    Post(stock);
    Show();
    TEntryViewDoc &e = form->engine();
    ASSERT_TRUE(e.NewDocument());
    BatchDoc d = *e.CurrentDoc();
    d.DocType = "ФАКТУРА";
    d.DocNumb = "0000000051";
    ASSERT_TRUE(e.work().PutDoc(d));
    // A transfer from object 2 to object 1 with the rows on the debit line only, and a
    // currency posting with its rows on the debit line.
    BatchLine dt{d.WKey, 0, 1, "Дт", "302", {"1"}, 50, "Матер.", {}};
    BatchLine kt{d.WKey, 0, 1, "Кт", "302", {"2"}, 0, "Матер.", {}};
    BatchLine vdt{d.WKey, 0, 2, "Дт", "503", {}, 195.58, "Валута", {}};
    BatchLine vkt{d.WKey, 0, 2, "Кт", "503", {}, 0, "Валута", {}};
    for (BatchLine *l : {&dt, &kt, &vdt, &vkt})
        ASSERT_TRUE(e.work().PutLine(*l));
    entry::MatLine m;
    m.analKey = int(dt.ContKey);
    m.mat = "125";
    m.matName = "Брашно";
    m.matME = "кг";
    m.quant = 10;
    m.val = "USD";
    m.valCena = 2;
    m.valSt = 20;
    m.kurs = 2.5;
    m.cena = 5;
    m.levaSt = m.dostSt = 50;
    m.discountProc = 10;
    m.discount = 5;
    m.ddsProc = 20;
    m.dds = 9;
    ASSERT_TRUE(e.work().AddMat(m));
    entry::ValLine v;
    v.analKey = int(vdt.ContKey);
    v.val = "EURO";
    v.valName = "Евро";
    v.quant = 100;
    v.kurs = 1.95583;
    v.suma = v.dostSt = 195.58;
    v.bnbKurs = 1.95583;
    ASSERT_TRUE(e.work().AddVal(v));
    form->Refresh();
    Key(Qt::Key_F7);
    // "К&онтиране" without an operation posts the quantities.
    ASSERT_EQ(S(form->CBoxOper->currentText()), "");
    QTest::mouseClick(form->BtnAutoCont, Qt::LeftButton);
    EXPECT_TRUE(rec.messages.isEmpty()) << S(rec.messages.join("\n"));

    const QList<entry::MatLine> priced = MatRows(kt.ContKey);
    ASSERT_EQ(priced.size(), 1);
    const entry::MatLine &p = priced[0];
    EXPECT_EQ(S(p.mat), "125");
    EXPECT_DOUBLE_EQ(p.quant, 10);
    EXPECT_EQ(S(p.val), "");
    EXPECT_DOUBLE_EQ(p.valCena + p.valSt + p.kurs, 0);
    EXPECT_DOUBLE_EQ(p.cena, 3);
    EXPECT_DOUBLE_EQ(p.levaSt, 30);
    EXPECT_DOUBLE_EQ(p.dostSt, 30);
    EXPECT_DOUBLE_EQ(p.discountProc + p.discount + p.akciz + p.ddsProc + p.dds, 0);
    // The debit line keeps its delivery; the currency rows go over as they are.
    EXPECT_DOUBLE_EQ(MatRows(dt.ContKey).at(0).cena, 5);
    const QList<entry::ValLine> vals = e.work().ValLines(vkt.ContKey);
    ASSERT_EQ(vals.size(), 1);
    EXPECT_DOUBLE_EQ(vals[0].quant, 100);
    EXPECT_DOUBLE_EQ(vals[0].suma, 195.58);
    EXPECT_EQ(Column(form->GridCont, LcSuma), (QStringList{"50.00", "30.00", "195.58", "195.58"}));
    EXPECT_EQ(Cursor(form->GridCont).first, 3);

    // Without its analytic value the credit line cannot be priced, and says so.
    kt = *e.work().Line(kt.ContKey);
    kt.AnalName[0].clear();
    ASSERT_TRUE(e.work().PutLine(kt));
    form->Refresh();
    MenuItem(form->GridCont, "К&онтиране на количества")->trigger();
    ASSERT_FALSE(rec.messages.isEmpty());
    EXPECT_EQ(S(rec.messages.last()),
              "Не е попълнено полето за аналичиност Обекти в структурата на сметка 302. Цената "
              "за изписване не може да бъде определена.");
    EXPECT_DOUBLE_EQ(MatRows(kt.ContKey).at(0).levaSt, 50);
}

TEST_F(BatchCopyTest, F12OpensTheLinesStockRowsAndTheirTotalComesBack)
{
    Post(test::sampleDocument());
    Show();
    Key(Qt::Key_F9);
    Key(Qt::Key_F7);
    const qint64 line = WorkLines().at(0).ContKey;
    bool seen = false;
    entry::QuantProtocol opened;
    int rows = 0;
    WhenModal<entry::TEntryMForm>(
        [&](entry::TEntryMForm &f) {
            opened = f.doc;
            rows = f.LineCount();
            // 20 instead of 10 at the price of 10, as the cell edit commits it; F12 to the
            // sub-form's grid (its own keys are its tests').
            f.model.setData(f.model.index(0, entry::McQuant - 1), QStringLiteral("20"),
                            Qt::EditRole);
            QTest::keyClick(f.Grid, Qt::Key_F12);
        },
        &seen);
    Key(Qt::Key_F12);
    ASSERT_TRUE(seen);
    EXPECT_EQ(opened.RowKey, int(line));
    EXPECT_EQ(S(opened.Smetka), "302");
    EXPECT_TRUE(opened.DtSide);
    EXPECT_EQ(S(opened.AnalText), "1");
    EXPECT_EQ(S(opened.DocNumb), "0000000001");
    EXPECT_EQ(S(opened.PartnerCode), "1");
    EXPECT_GT(opened.LinkKey, 0);
    EXPECT_EQ(rows, 1);
    EXPECT_DOUBLE_EQ(WorkLines().at(0).Suma, 200);
    EXPECT_DOUBLE_EQ(MatRows(line).at(0).quant, 20);
    EXPECT_EQ(S(Status()), "ПРОМЕНЕН");
    // The next line current at its first column.
    EXPECT_EQ(Cursor(form->GridCont), std::make_pair(1, int(LcStatia)));

    // The currency line opens its currency rows.
    Show();
    form->GridCont->setFocus();
    form->GridCont->setCurrentIndex(form->lineModel().index(2, LcStatia));
    const BatchLine cash = WorkLines().at(2);
    seen = false;
    WhenModal<entry::TEntryVForm>(
        [&](entry::TEntryVForm &f) {
            opened = f.doc;
            rows = f.LineCount();
            f.reject();
        },
        &seen);
    Key(Qt::Key_F12);
    ASSERT_TRUE(seen);
    EXPECT_EQ(opened.RowKey, int(cash.ContKey));
    EXPECT_EQ(opened.QuantSet, 1);
    EXPECT_EQ(S(opened.Smetka), "503");
    EXPECT_EQ(rows, 1);
    EXPECT_DOUBLE_EQ(WorkLines().at(2).Suma, 195.58);

    // A line without its analytic value opens nothing.
    BatchLine l = WorkLines().at(0);
    l.AnalName[0].clear();
    ASSERT_TRUE(form->engine().work().PutLine(l));
    form->Refresh();
    Show(); // the offscreen platform hands the activation back by events
    form->GridCont->setFocus();
    form->GridCont->setCurrentIndex(form->lineModel().index(0, LcNaturi));
    seen = false;
    WhenModal<entry::TEntryMForm>([](entry::TEntryMForm &f) { f.reject(); }, &seen, 5);
    Key(Qt::Key_F1);
    batchtest::DrainModalWatchers();
    EXPECT_FALSE(seen);
    ASSERT_FALSE(rec.messages.isEmpty());
    EXPECT_EQ(S(rec.messages.last()), "Не са попълнени всички полета за аналитичност в "
                                      "структурата на сметка 302. Въвеждането на количества не се "
                                      "допуска.");
}

TEST_F(BatchCopyTest, PrintsOfTheDocumentAndOfTheBatch)
{
    Post(test::sampleDocument());
    Post(Simple("0000000002", 40));
    Show();
    Key(Qt::Key_F9);
    ASSERT_EQ(form->docModel().rowCount(), 2);
    Key(Qt::Key_F10);
    const QString doc = Printed();
    for (const char *text :
         {"ХРОНОЛОГИЧНА ВЕДОМОСТ ЗА ДОКУМЕНТ", "Тип документ: ФАКТУРА", "Номер: 0000000001",
          "Дата: 15.03.2024", "Описание: Доставка", "Брашно", "EURO"})
        EXPECT_TRUE(doc.contains(QString::fromUtf8(text))) << text << "\n" << S(doc);

    pages.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::AltModifier);
    ASSERT_FALSE(pages.isEmpty());
    QStringList lines = pages.join('\n').split('\n');
    for (QString &l : lines)
        l = l.simplified();
    auto at = [&](const QString &start) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(start))
                return i;
        return -1;
    };
    const int first = at("ФАКТУРА | Доставка | 0000000001");
    const int second = at("ФАКТУРА | Доставка | 0000000002");
    ASSERT_GE(first, 0) << S(lines.join("\n"));
    ASSERT_GT(second, first);
    EXPECT_EQ(S(lines[first]),
              "ФАКТУРА | Доставка | 0000000001 | 15.03.2024 | 1 | 1 | 295.58 | НАЛИЧЕН | 3 | 3");
    // Its four lines, each on one row (no levels beyond the third).
    EXPECT_EQ(second - first, 5) << S(lines.join("\n"));
    EXPECT_EQ(S(lines[first + 1]), "1 | Дт | 302 | 1 | 100.00");
    EXPECT_EQ(S(lines[first + 4]), "2 | Кт | 501 | 195.58");
    ASSERT_GE(at("О Б Щ О"), 0);
    EXPECT_EQ(S(lines[at("О Б Щ О")]), "О Б Щ О | 335.58");
    EXPECT_GE(at("РАБОТНА ПАРТИДА ОТ ДОКУМЕНТИ"), 0);
}

TEST_F(BatchCopyTest, IssuesTheInvoiceOrProtocolOfTheDocumentThatItsTypeAndRegistrationAllow)
{
    test::UiRecorder ui;
    struct Case
    {
        const char *type;
        bool ddsReg;
        int vidReg;
        const char *opens; // "invoice", "protocol" or the refusal
    } cases[] = {
        {"ФАКТУРА", false, 1, "invoice"},
        {"ДДС-ДФ", true, 1, "invoice"},
        {"ДДС-ПР", true, 1, "protocol"},
        {"ДДС-ДФ", false, 1,
         "Недопустим тип документ за лица, които не са регистрирани по ДДС или са регистрирани "
         "за вътреобщностно придобиване!"},
        {"ФАКТУРА", true, 1, "Недопустим тип документ за лица, които са регистрирани по ДДС!"},
        {"ПКО", false, 1,
         "Недопустим тип документ за операция \"Фактуриране\".\nМоля използвайте ДДС-ДФ, ДДС-ДИ "
         "и ДДС-КИ за лица регистрирани по ДДС и ФАКТУРА, ДИ (дебитно известие) или КИ (кредитно "
         "известие) за лица нерегистрирани по ДДС."},
    };
    Post(test::sampleDocument());
    Show();
    Key(Qt::Key_F9);
    for (const Case &c : cases) {
        const QString type = QString::fromUtf8(c.type);
        ASSERT_TRUE(form->engine().SetDocField("DocType", type));
        form->Refresh();
        SysDDSReg = c.ddsReg;
        DDSVidReg = c.vidReg;
        ui.messages.clear();
        QString caption, numb, date, kontr, kind;
        WhenModal<QDialog>([&](QDialog &w) {
            if (auto *f = dynamic_cast<docs::TFacForm *>(&w)) {
                kind = "invoice";
                numb = f->DocNumb;
                date = f->DocDate;
                kontr = f->KontrCode;
            } else if (auto *f = dynamic_cast<docs::TDDSProtForm *>(&w)) {
                kind = "protocol";
                numb = f->DocNumb;
                date = f->DocDate;
                kontr = f->KontrCode;
            }
            caption = w.windowTitle();
            w.reject();
        });
        MenuItem(form->GridDoc, "&Фактуриране и ДДС-протоколи")->trigger();
        batchtest::DrainModalWatchers();
        const QString expected = QString::fromUtf8(c.opens);
        if (expected == "invoice" || expected == "protocol") {
            EXPECT_EQ(S(kind), S(expected)) << c.type;
            EXPECT_EQ(S(numb), "0000000001") << c.type;
            EXPECT_EQ(S(date), "15.03.2024") << c.type;
            EXPECT_EQ(S(kontr), "1") << c.type; // the contractor of 401
            EXPECT_TRUE(ui.messages.isEmpty()) << c.type << S(ui.messages.join("\n"));
        } else {
            EXPECT_EQ(S(kind), "") << c.type;
            ASSERT_FALSE(ui.messages.isEmpty()) << c.type;
            EXPECT_EQ(S(ui.messages.last()), c.opens);
        }
        if (type == "ФАКТУРА" && expected == "invoice") {
            EXPECT_EQ(S(caption), "Фактура: 0000000001/15.03.2024");
        }
    }
    // An empty header field is named, and the cursor goes to it.
    BatchDoc d = *form->engine().CurrentDoc();
    d.DocArcN.clear();
    ASSERT_TRUE(form->engine().work().PutDoc(d));
    form->Refresh();
    MenuItem(form->GridDoc, "&Фактуриране и ДДС-протоколи")->trigger();
    ASSERT_FALSE(rec.messages.isEmpty());
    EXPECT_EQ(S(rec.messages.last()), "Непопълнено поле: Арх.номер");
    EXPECT_EQ(Cursor(form->GridDoc), std::make_pair(0, int(DcArcN)));
}

TEST_F(BatchCopyTest, InvoiceFromTheBatchNamesItsTypeAndKeepsRoomForItsLines)
{
    // An invoice issued from the batch for a type without a name in the nomenclature was
    // captioned ": 0000000002/15.12.2026", and its one-row line grid sat above two bare
    // numbers ("00", "43") that said nothing of what they count.
    test::UiRecorder ui;
    Post(test::sampleDocument());
    Show();
    Key(Qt::Key_F9);
    SysDDSReg = true;
    DDSVidReg = 1;
    struct Seen
    {
        QString caption, counted;
        int rows = 0;
        bool countersShown = false;
    };
    for (const char *type : {"ДДС-ДИ", "ДДС-ДФ"}) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(form->engine().SetDocField("DocType", QString::fromUtf8(type)));
        form->Refresh();
        Seen seen;
        WhenModal<QDialog>([&seen](QDialog &w) {
            if (auto *f = dynamic_cast<docs::TFacForm *>(&w)) {
                seen.caption = w.windowTitle();
                seen.rows = f->Grid->viewport()->height() / f->Grid->verticalHeader()->defaultSectionSize();
                seen.countersShown = f->SizesBox->isVisible();
                QStringList texts;
                for (QLabel *l : f->SizesBox->findChildren<QLabel *>())
                    texts << l->text().trimmed();
                seen.counted = texts.join(' ');
            }
            w.reject();
        });
        MenuItem(form->GridDoc, "&Фактуриране и ДДС-протоколи")->trigger();
        batchtest::DrainModalWatchers();
        EXPECT_FALSE(seen.caption.startsWith(':')) << S(seen.caption);
        EXPECT_TRUE(seen.caption.endsWith(": 0000000001/15.03.2024")) << S(seen.caption);
        EXPECT_GE(seen.rows, 6) << "room for several lines";
        EXPECT_TRUE(seen.countersShown);
        EXPECT_EQ(S(seen.counted), "Дължина на наименованието: 00 препоръчителна най-много: 43");
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << S(ui.messages.join('|'));
}

