// The entry form's commands as a user reaches them: keys, buttons, menu items and cell edits on
// the form set the program creates, over a company with stock and currency holdings.
#include "EntryFormSuite.h"

#include "Calculator.h"
#include "DocButtons.h"
#include "DocSave.h"
#include "EntryDocForm.h"
#include "EntrySl.h"
#include "QuantForms.h"
#include "HelpNom.h"
#include "LookupDialog.h"
#include "ChartSession.h"
#include "MatZap.h"
#include "RegForms.h"
#include "RegSession.h"
#include "RegForm.h"
#include "Report.h"
#include "ReportExport.h"
#include "TwoListDialog.h"
#include "ValNom.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolBar>

using namespace mirt;
using namespace mirt::entry;

namespace {

class EntryCommandsTest : public test::EntryFormSuite<EntryCommandsTest>
{
protected:
    static void SetUpTestSuite()
    {
        EntryFormSuite::SetUpTestSuite();
        ASSERT_TRUE(fb->reopen());
        db::Database &d = fb->db();
        db::WriteGuard g(d.IBTrans());
        QSqlQuery q = d.query();
        ASSERT_TRUE(d.exec(q, "UPDATE SYSPAR SET SYS_VALMETOD = 1, SYS_MATMETOD = 1, "
                              "SYS_CENADEC = 2, SYS_VALDEC = 2, SYS_MATDEC = 3"))
            << S(d.lastError());
        q.finish();
        // The holdings of March: 3 units of flour worth 10.00 in store 1, 100 EURO worth
        // 195.58 on the bank account.
        test::DocSpec doc;
        doc.type = QStringLiteral("ПРОТ");
        test::Posting stock;
        stock.dt = {QStringLiteral("302"), {QStringLiteral("1")},
                    {test::QtyLine{false, QStringLiteral("1125"), 3, 10}}};
        stock.kt = {QStringLiteral("401"), {QStringLiteral("1")}, {}};
        stock.suma = 10;
        test::Posting cash;
        cash.dt = {QStringLiteral("503"), {},
                   {test::QtyLine{true, QStringLiteral("EURO"), 100, 195.58, 1.9558}}};
        cash.kt = {QStringLiteral("501"), {}, {}};
        cash.suma = 195.58;
        doc.postings = {stock, cash};
        QString error;
        holdingsDoc = test::postDocument(d, doc, &error);
        ASSERT_GT(holdingsDoc, 0) << S(error);
        ASSERT_TRUE(g.commit());
        fb->close();
    }

    // The lines the stub sub-form "enters" for a row when its kind column opens.
    void EnterLines(int row, const QString &table, const QString &insert, double total)
    {
        form->engine().showQuantForm = [this, row, table, insert, total](QuantProtocol &p) {
            quantRows << p.RowKey;
            QSqlQuery q(dat.MirtDir);
            if (p.RowKey == row && !Lines(table, row).isEmpty())
                p.TotalSum = total;
            else if (p.RowKey == row)
                p.TotalSum = q.exec(insert) ? total : -1;
        };
    }
    // "row mat quant cena levaSt" of the stock lines, "row val quant kurs suma bnb" of the
    // currency lines, in line order.
    QStringList Lines(const QString &table, int row = 0)
    {
        const bool stock = table == form->engine().work().tables().mat;
        QSqlQuery q(dat.MirtDir);
        q.exec((stock ? QStringLiteral("SELECT AnalKey, Mat, Quant, Cena, LevaSt FROM ")
                      : QStringLiteral("SELECT AnalKey, Val, Quant, Kurs, Suma, BNBKurs FROM ")) +
               table + (row ? QStringLiteral(" WHERE AnalKey=%1").arg(row) : QString()) +
               QStringLiteral(" ORDER BY AnalKey, WKey"));
        QStringList out;
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < q.record().count(); ++i)
                f << q.value(i).toString();
            out << f.join(' ');
        }
        return out;
    }
    // Runs `f` on the next modal window once it is shown.
    static void OnModal(const std::function<void(QWidget *)> &f)
    {
        QTimer::singleShot(0, qApp, [f] {
            QWidget *w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            f(w);
        });
    }
    QStringList DocRows(const char *sql) { return test::queryRows(dat.MirtDBDir(), sql); }

    static inline int holdingsDoc = 0;
};

// A company that works by names.
class EntryByNameTest : public EntryCommandsTest
{
protected:
    static void SetUpTestSuite()
    {
        EntryCommandsTest::SetUpTestSuite();
        ASSERT_TRUE(fb->reopen());
        db::WriteGuard g(fb->db().IBTrans());
        QSqlQuery q = fb->db().query();
        ASSERT_TRUE(fb->db().exec(q, "UPDATE SYSPAR SET SYS_NOM = 1")) << S(fb->db().lastError());
        q.finish();
        ASSERT_TRUE(g.commit());
        fb->close();
    }
    EntryByNameTest() { byName = true; }
};

// The register dialogs the choosers open, over the form's database, while a test runs.
struct RegisterForms
{
    explicit RegisterForms(db::Database &d)
    {
        reg::Session().db = &d;
        reg::Session().WorkYear = 2024;
        reg::CreateRegisterForms(nullptr);
    }
    ~RegisterForms()
    {
        reg::FreeRegisterForms();
        reg::Session().db = nullptr;
    }
};

// A company by names with two contractors of one name (codes 1 and 3) and a stored document
// that posts to the second: Dt 401 / contractor 3, Kt 501, 100.00.
class EntrySameNameTest : public EntryByNameTest
{
protected:
    static void SetUpTestSuite()
    {
        EntryByNameTest::SetUpTestSuite();
        ASSERT_TRUE(fb->reopen());
        db::Database &d = fb->db();
        db::WriteGuard g(d.IBTrans());
        QSqlQuery q = d.query();
        ASSERT_TRUE(d.exec(q, "INSERT INTO KONTR (KONT_CODE, KONT_NAME, KONTNAME, KONT_INDEX) "
                              "VALUES ('3', 'Доставчик ЕООД', 'ДОСТАВЧИК ЕООД', 3)"))
            << S(d.lastError());
        q.finish();
        test::DocSpec doc;
        doc.type = QStringLiteral("ПКО");
        doc.numb = QStringLiteral("77");
        test::Posting p;
        p.dt = {QStringLiteral("401"), {QStringLiteral("3")}, {}};
        p.kt = {QStringLiteral("501"), {}, {}};
        p.suma = 100;
        doc.postings = {p};
        QString error;
        sameNameDoc = test::postDocument(d, doc, &error);
        ASSERT_GT(sameNameDoc, 0) << S(error);
        ASSERT_TRUE(g.commit());
        fb->close();
    }
    void SetUp() override
    {
        EntryByNameTest::SetUp();
        registers = std::make_unique<RegisterForms>(dat.MirtDBDir());
    }
    void TearDown() override
    {
        EntryByNameTest::TearDown();
        registers.reset();
    }
    std::unique_ptr<RegisterForms> registers;
    // The stored posting: "dt contractor|amount" of every CONT row of the document 77.
    QStringList Stored()
    {
        return DocRows("SELECT CONT_DTANAL1, CONT_SUMA FROM CONT JOIN DOC ON DOC_KEY = "
                       "CONT_DOCKEY WHERE DOC_NUMB = '77' ORDER BY CONT_KEY");
    }
    // The stored document picked with F9.
    void Pick()
    {
        OnModal([this](QWidget *) {
            TEntryDocForm *p = set->docForm.get();
            p->VidDoc->setCurrentIndex(0);
            for (int r = 0; r < p->GridDoc->model()->rowCount(); ++r) {
                p->GridDoc->setCurrentIndex(p->GridDoc->model()->index(r, 0));
                if (p->currentKey() == sameNameDoc)
                    break;
            }
            p->BtnSelClick();
        });
        GoTo(1, 1);
        Key(Qt::Key_F9);
    }
    // The credit amount typed over and the document saved (F2).
    void ChangeAmountAndSave(const char *amount)
    {
        GoTo(2, kAmountCol);
        Type(QString::fromUtf8(amount));
        Key(Qt::Key_Return);
        Key(Qt::Key_F2);
    }

    static inline int sameNameDoc = 0;
};

} // namespace

TEST_F(EntrySameNameTest, AStoredPostingKeepsItsContractorWhenTwoShareTheName)
{
    // Two contractors may share a name. A stored posting to contractor 3, opened, changed and
    // saved again, went to contractor 1, the first code of that name, without a word: the
    // supplier's balance moved to another firm.
    ASSERT_FALSE(form->engine().options.kodSort);
    ASSERT_EQ(Stored(), QStringList{"3|100"});

    // Picked with F9, switched to codes and back with F11, saved.
    Pick();
    ASSERT_EQ(S(Cell(1, 2)), "Доставчик ЕООД");
    GoTo(1, 1);
    Key(Qt::Key_F11);
    EXPECT_EQ(S(Cell(1, 2)), "3") << "the switch to codes took the first code of the name";
    Key(Qt::Key_F11);
    EXPECT_EQ(S(Cell(1, 2)), "Доставчик ЕООД");
    ChangeAmountAndSave("120");
    EXPECT_EQ(Stored(), QStringList{"3|120"}) << S(rec.messages.join('\n'));

    // Opened from a statement's drill-down.
    form->reject();
    QString shown;
    EditStoredDocument(form->engine(), 2024, 3, sameNameDoc, [&] {
        OnModal([&](QWidget *) {
            shown = Cell(1, 2);
            ChangeAmountAndSave("130");
            if (form->isVisible())
                form->reject();
        });
        form->exec();
    });
    EXPECT_EQ(S(shown), "Доставчик ЕООД");
    EXPECT_EQ(Stored(), QStringList{"3|130"}) << S(rec.messages.join('\n'));

    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    // A second posting with the name typed: the register opens at that name and the row
    // chosen counts.
    GoTo(3, 1);
    bool asked = false;
    Type(QStringLiteral("401"));
    Key(Qt::Key_Tab);
    // The register's window need not become the active one to be answered.
    QTimer::singleShot(0, qApp, [&] {
        auto *d = dynamic_cast<lookup::LookupDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        asked = true;
        QAbstractItemModel *m = d->grid()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            d->grid()->setCurrentIndex(m->index(r, 0));
            if (d->currentValue("KONT_CODE").toString().trimmed() == "3")
                break;
        }
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    });
    Type(QStringLiteral("Доставчик ЕООД"));
    Key(Qt::Key_Return);
    EXPECT_TRUE(asked) << "a name two contractors share was taken without a choice";
    EXPECT_EQ(S(form->engine().grid().code(3, 2)), "3");
    GoTo(4, 1);
    TypeCells({{"501", Qt::Key_Tab}, {"140", Qt::Key_Return}});
    Key(Qt::Key_F2);
    EXPECT_EQ(Stored(), QStringList({"3|130", "3|140"})) << S(rec.messages.join('\n'));
}

TEST_F(EntryCommandsTest, AReviewedDocumentClosesByEveryWayOutWithoutTheTypeChecks)
{
    // A stored document opened for review from a statement could not be closed with "Изход"
    // (the type field's checks ran on leaving it and kept the form), and Esc on a type the
    // register of types lacks opened the type chooser.
    reg::ChartSess().db = &dat.MirtDBDir();
    HelpNomForm = new reg::THelpNomForm(nullptr);
    int key = 0;
    {
        db::Database &d = dat.MirtDBDir();
        db::WriteGuard g(d.IBTrans());
        test::DocSpec doc;
        doc.type = QStringLiteral("ДДС-МД");
        doc.numb = QStringLiteral("0000000005");
        test::Posting p;
        p.dt = {QStringLiteral("501"), {}, {}};
        p.kt = {QStringLiteral("401"), {QStringLiteral("1")}, {}};
        p.suma = 60;
        doc.postings = {p};
        QString error;
        key = test::postDocument(d, doc, &error);
        ASSERT_GT(key, 0) << S(error);
        ASSERT_TRUE(g.commit());
    }
    form->engine().params.sysDDSReg = true;
    form->reject();
    const QList<std::pair<const char *, std::function<void()>>> ways = {
        {"Изход", [this] { QTest::mouseClick(form->BtnExit, Qt::LeftButton); }},
        {"Esc", [this] { Key(Qt::Key_Escape); }},
        {"close box", [this] { form->close(); }}};
    for (const auto &[name, leave] : ways) {
        SCOPED_TRACE(name);
        rec.messages.clear();
        QStringList others;
        bool closed = false;
        EditStoredDocument(form->engine(), 2024, 3, key, [&] {
            OnModal([&](QWidget *) {
                form->EditTipDoc->setFocus();
                // Whatever else opens is noted and closed, so that the test goes on.
                QTimer watch;
                watch.setInterval(20);
                QObject::connect(&watch, &QTimer::timeout, [&] {
                    QWidget *w = QApplication::activeModalWidget();
                    if (auto *d = qobject_cast<QDialog *>(w); d && d != form) {
                        others << w->metaObject()->className();
                        d->reject();
                    }
                });
                watch.start();
                leave();
                watch.stop();
                closed = !form->isVisible();
                if (form->isVisible())
                    form->reject();
            });
            form->exec();
        });
        EXPECT_TRUE(closed);
        EXPECT_TRUE(others.isEmpty()) << S(others.join(' '));
        EXPECT_TRUE(rec.messages.isEmpty()) << S(rec.messages.join('\n'));
    }
    delete HelpNomForm;
    HelpNomForm = nullptr;
    reg::ChartSess().db = nullptr;
}

TEST_F(EntryCommandsTest, F11SwitchesEveryRowBetweenCodesAndNamesAndBack)
{
    PostingGrid &g = form->engine().grid();
    // Store 7 has no name in its nomenclature.
    for (auto [row, acc, level] : {std::tuple{1, "302", "1"}, std::tuple{2, "401", "1"},
                                   std::tuple{3, "302", "7"}, std::tuple{4, "501", ""}}) {
        g.setCell(row, 1, QString::fromUtf8(acc));
        g.setCell(row, 2, QString::fromUtf8(level));
    }
    GoTo(1, 1);
    Key(Qt::Key_F11);
    EXPECT_FALSE(form->engine().options.kodSort);
    EXPECT_FALSE(form->ESmetWork->isChecked());
    EXPECT_FALSE(set->slForm->engine().CodeWork) << "the compound form's switch follows";
    EXPECT_EQ(QStringList({Cell(1, 2), Cell(2, 2), Cell(3, 2), Cell(4, 2)}),
              QStringList({"Склад 1", "Доставчик ЕООД", "7", ""}));
    EXPECT_EQ(StoredRows()[1], "2 401 Доставчик ЕООД ");

    // Back by the grid's menu item: the code without a name comes back as it was.
    form->ESmetWork->trigger();
    EXPECT_TRUE(form->engine().options.kodSort);
    EXPECT_TRUE(form->ESmetWork->isChecked());
    EXPECT_EQ(QStringList({Cell(1, 2), Cell(2, 2), Cell(3, 2)}), QStringList({"1", "1", "7"}));

    // A row whose structure is incomplete stops the switch before any cell changes.
    g.setCell(5, 1, QStringLiteral("302"));
    rec.messages.clear();
    Key(Qt::Key_F11);
    EXPECT_TRUE(form->engine().options.kodSort);
    EXPECT_EQ(S(Cell(1, 2)), "1");
    EXPECT_EQ(rec.messages,
              QStringList{LevelNotFilledText(true, form->engine().db().NomDefName(3), "302", 5)})
        << S(rec.messages.join('\n'));
}

TEST_F(EntryCommandsTest, ADocumentTakenFromTheDeletedArchiveLeavesItWhenSavedAgain)
{
    TypeHeader("31");
    TypePosting();
    Key(Qt::Key_F2);
    const int key = form->engine().LastSavedDocKey;
    ASSERT_GT(key, 0) << S(rec.messages.join('\n'));
    // The picker on the stored or the deleted documents, the document chosen.
    auto pick = [this, key](bool deleted) {
        OnModal([this, key, deleted](QWidget *) {
            TEntryDocForm *p = set->docForm.get();
            p->VidDoc->setCurrentIndex(deleted ? 1 : 0);
            for (int r = 0; r < p->GridDoc->model()->rowCount(); ++r) {
                p->GridDoc->setCurrentIndex(p->GridDoc->model()->index(r, 0));
                if (p->currentKey() == key)
                    break;
            }
            p->BtnSelClick();
        });
        Key(Qt::Key_F9);
    };
    pick(false);
    ASSERT_EQ(S(form->StatusLbl->text()), "ЗАПИСАН!");
    rec.answers = {true, true};  // both questions of the delete
    Key(Qt::Key_F3);
    ASSERT_EQ(S(form->StatusLbl->text()), "ИЗТРИТ!")
        << S(rec.messages.join('\n')) << S(rec.questions.join('\n'));
    EXPECT_EQ(DocRows("SELECT COUNT(*) FROM DOCD"), QStringList{"1"});

    pick(true);
    ASSERT_EQ(S(form->StatusLbl->text()), "ИЗТРИТ!");
    EXPECT_EQ(S(form->EditDocNumb->text()), "31");
    Key(Qt::Key_F2);
    EXPECT_EQ(DocRows("SELECT COUNT(*) FROM DOCD"), QStringList{"0"}) << S(rec.messages.join('\n'));
    EXPECT_EQ(DocRows("SELECT DOC_SUMA FROM DOC WHERE DOC_NUMB = '31'"), QStringList{"150"});
}

TEST_F(EntryCommandsTest, StockLinesFollowF5AndF6AndAStockCreditTakesTheWriteOffPrice)
{
    TypeHeader("3");
    const QString mat = form->engine().work().tables().mat;
    // Debit store 2: 3 kg of flour at 4.00 entered in the row's lines.
    EnterLines(1, mat,
               QStringLiteral("INSERT INTO %1 (AnalKey, Mat, MatName, MatME, Quant, Cena, LevaSt, "
                              "DostSt) VALUES (1, '125', 'Брашно', 'кг', 3, 4, 12, 12)")
                   .arg(mat),
               12);
    GoTo(1, 1);
    TypeCells({{"302", Qt::Key_Tab}, {"2", Qt::Key_Return}});
    ASSERT_EQ(quantRows, QList<int>{1});
    ASSERT_EQ(Current(), qMakePair(2, 1));
    // Credit store 1 and F5: the debit row's lines, priced at the store's holdings; taking the
    // whole stock they take its whole value, and the debit row takes the same prices.
    TypeCells({{"302", Qt::Key_Tab}, {"1", Qt::Key_F5}});
    EXPECT_EQ(Lines(mat), QStringList({"1 125 3 3.33 10", "2 125 3 3.33 10"}))
        << S(rec.messages.join('\n'));
    EXPECT_EQ(S(Cell(2, kAmountCol)), "10.00");
    EXPECT_EQ(S(Cell(1, kAmountCol)), "10.00");
    // F6 on an empty credit row: the previous credit row, lines and all.
    GoTo(4, 1);
    Key(Qt::Key_F6);
    EXPECT_EQ(QStringList({Cell(4, 1), Cell(4, 2), Cell(4, kKindCol)}),
              QStringList({"302", "1", "Матер."}));
    EXPECT_EQ(Lines(mat, 4), QStringList{"4 125 3 3.33 10"});
    EXPECT_EQ(S(form->EditTotal->text()), "20.00");
    EXPECT_TRUE(rec.messages.isEmpty()) << S(rec.messages.join('\n'));
}

TEST_F(EntryCommandsTest, RunningTotalIsTheTotalTheSaveComputes)
{
    // The running "Обща сума" added the stock lines of a debit row and a credit amount once
    // when it was taken from the debit and again when it was confirmed (1320.00 for a 720.00
    // document), while the save and its button gave 720.00.
    TypeHeader("8");
    const QString mat = form->engine().work().tables().mat;
    EnterLines(1, mat,
               QStringLiteral("INSERT INTO %1 (AnalKey, Mat, MatName, MatME, Quant, Cena, LevaSt, "
                              "DostSt) VALUES (1, '125', 'Брашно', 'кг', 10, 12, 120, 120)")
                   .arg(mat),
               120);
    GoTo(1, 1);
    TypeCells({{"302", Qt::Key_Tab}, {"2", Qt::Key_Return}});
    TypeCells({{"401", Qt::Key_Tab}, {"1", Qt::Key_Return}});
    EXPECT_EQ(S(Cell(1, kAmountCol)), "120.00");
    // The debit's amount typed, then the credit cell clicked: it takes the debit's amount.
    GoTo(3, 1);
    TypeCells({{"501", Qt::Key_Tab}});
    GoTo(3, kAmountCol);
    TypeCells({{"600", Qt::Key_Return}});
    GoTo(4, 1);
    TypeCells({{"702", Qt::Key_Return}});
    const QModelIndex credit = form->GridSmet->model()->index(3, kAmountCol);
    QTest::mouseClick(form->GridSmet->viewport(), Qt::LeftButton, {},
                      form->GridSmet->visualRect(credit).center());
    Key(Qt::Key_Return);
    ASSERT_EQ(S(Cell(4, kAmountCol)), "600") << S(rec.messages.join('\n'));
    const QString running = form->EditTotal->text();
    form->BtnReCalc->setFocus();
    QTest::keyClick(form->BtnReCalc, Qt::Key_Space);
    EXPECT_EQ(S(form->EditTotal->text()), "720.00");
    EXPECT_EQ(S(running), "720.00");
}

TEST_F(EntryCommandsTest, CurrencyCopiedOntoACashCreditTakesTheWriteOffRate)
{
    TypeHeader("4");
    const QString val = form->engine().work().tables().val;
    // 50 EURO at 2.00 entered on the debit row.
    EnterLines(1, val,
               QStringLiteral("INSERT INTO %1 (AnalKey, Val, ValName, ValME, Quant, Kurs, Suma, "
                              "DostSt, BNBKurs) VALUES (1, 'EURO', 'Евро', 1, 50, 2, 100, 100, 1.9)")
                   .arg(val),
               100);
    GoTo(1, 1);
    TypeCells({{"503", Qt::Key_Return}, {"503", Qt::Key_Return}});
    ASSERT_EQ(quantRows, QList<int>({1, 2}));
    EXPECT_EQ(Lines(val), QStringList{"1 EURO 50 2 100 1.9"}) << "an empty row copies nothing";
    GoTo(2, 1);
    // The average of the holdings, 195.58 / 100, for the credit row and the debit row of the
    // same kind.
    Key(Qt::Key_F5);
    EXPECT_EQ(Lines(val),
              QStringList({"1 EURO 50 1.9558 97.79 1.95583", "2 EURO 50 1.9558 97.79 1.95583"}));
    EXPECT_EQ(S(Cell(2, kAmountCol)), "97.79");
    EXPECT_EQ(S(form->EditTotal->text()), "97.79");
}

TEST_F(EntryCommandsTest, FixedFieldsKeepTheirValuesIntoTheNextDocument)
{
    OnModal([](QWidget *w) {
        auto *d = qobject_cast<TwoListDialog *>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(S(d->windowTitle()), "Фиксиране на входни полета ");
        for (const char *item : {"1-тип на документа", "4-архив"}) {
            d->left->setCurrentItem(d->left->findItems(QString::fromUtf8(item), Qt::MatchExactly)[0]);
            d->moveRight();
        }
        d->accept();
    });
    form->btnFix->click();
    EXPECT_EQ(S(form->engine().FixedFields), "10010");
    EXPECT_TRUE(form->EditTipDoc->styleSheet().contains("#a6caf0"));
    EXPECT_TRUE(form->EditArc->styleSheet().contains("#a6caf0"));
    EXPECT_FALSE(form->EditOpis->styleSheet().contains("#a6caf0"));

    TypeHeader("20");
    TypePosting();
    Key(Qt::Key_F2);
    ASSERT_GT(form->engine().LastSavedDocKey, 0) << S(rec.messages.join('\n'));
    EXPECT_EQ(QStringList({form->EditTipDoc->text(), form->EditArc->currentText(),
                           form->EditDocNumb->text(), form->EditArcNumb->text(),
                           form->EditOpis->text()}),
              QStringList({"ПКО", "1", "", "", ""}));
}

TEST_F(EntryCommandsTest, KeysAndButtonsOfTheWholeForm)
{
    // Enter and Down go on to the next control, Up back; from the grid's first cell Up
    // leaves the grid.
    form->EditDocNumb->setFocus();
    Key(Qt::Key_Return);
    EXPECT_EQ(Focused(), form->EditDocDate);
    Key(Qt::Key_Down);
    EXPECT_EQ(Focused(), form->AccDate);
    Key(Qt::Key_Up);
    EXPECT_EQ(Focused(), form->EditDocDate);
    GoTo(1, 1);
    Key(Qt::Key_Up);
    EXPECT_FALSE(form->GridSmet->hasFocus());

    // F4 from a header field opens the compound posting.
    bool compound = false;
    QString calculated;
    OnModal([&](QWidget *w) {
        compound = w == set->slForm.get();
        // Its calculator writes into the current row's amount.
        OnModal([](QWidget *c) {
            QTest::keyClicks(c, "5*4");
            QTest::keyClick(c, Qt::Key_Return);
        });
        set->slForm->BtnCalcClick();
        calculated = set->slForm->engine().grid().cell(1, 8);
        rec.answers = {true};
        set->slForm->BtnCancelClick();
    });
    form->EditOpis->setFocus();
    Key(Qt::Key_F4);
    EXPECT_TRUE(compound);
    EXPECT_EQ(S(calculated), "20.00");

    // The calculator's result goes into the amount as if typed there.
    TypeHeader("12");
    TypePosting();
    GoTo(2, kAmountCol);
    OnModal([](QWidget *w) {
        ASSERT_NE(dynamic_cast<widgets::TCalculator *>(w), nullptr);
        QTest::keyClicks(w, "12*3");
        QTest::keyClick(w, Qt::Key_Return);
    });
    form->BtnCalc->click();
    EXPECT_EQ(S(Cell(2, kAmountCol)), "36.00");
    EXPECT_EQ(S(form->EditTotal->text()), "36.00");
    EXPECT_EQ(StoredRows()[1], "2 401 1 36.00");

    // Alt+F5 after a save: the saved document again under the next number.
    Key(Qt::Key_F2);
    ASSERT_GT(form->engine().LastSavedDocKey, 0) << S(rec.messages.join('\n'));
    EXPECT_EQ(S(Cell(1, 1)), "");
    Key(Qt::Key_F5, Qt::AltModifier);
    EXPECT_EQ(S(form->EditDocNumb->text()), "13");
    EXPECT_EQ(S(form->StatusLbl->text()), "НОВ!");
    EXPECT_EQ(S(Cell(2, kAmountCol)), "36.00");

    // "&Изход" closes the form.
    form->BtnExit->click();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(EntryCommandsTest, TheTypeChooserOpensOnADoubleClickAndForAnUnknownType)
{
    reg::ChartSess().db = &dat.MirtDBDir();
    HelpNomForm = new reg::THelpNomForm(nullptr);
    QStringList captions;
    auto cancel = [&captions] {
        OnModal([&captions](QWidget *w) {
            captions << w->windowTitle();
            static_cast<QDialog *>(w)->reject();
        });
    };
    cancel();
    QTest::mouseDClick(form->EditTipDoc, Qt::LeftButton);
    // A type the list of types does not hold, on leaving the field.
    form->EditTipDoc->setFocus();
    Type("НЕЩО");
    cancel();
    Key(Qt::Key_Tab);
    EXPECT_EQ(captions, QStringList({" Тип документи", " Тип документи"}));
    delete HelpNomForm;
    HelpNomForm = nullptr;
    reg::ChartSess().db = nullptr;
}

TEST_F(EntryCommandsTest, TheGridsMenuHoldsEveryCommandAndShowsTheRegisters)
{
    QStringList captions;
    for (QAction *a : form->GridSmet->actions())
        captions << a->text();
    EXPECT_EQ(captions,
              QStringList({"&Автоматично номериране на документи", "Ана&литични сметки по код",
                           "Кон&трол на аналитичните сметки", "&Копиране на контировка",
                           "&Вмъкване на контировка", "&Изтриване на контировка",
                           "И&зтриване на всички контировки", "&Сложна статия",
                           "К&онтиране на количества", "&Печат на кореспонденциите",
                           "&Наличности от материални запаси", "Н&аличности от валута",
                           "К&лавиши за управление",
                           "&Цифрово сортиране на номера, архива и архивния номер на избраните "
                           "документи",
                           "Авто&матично генериране на следващ пореден номер за архива"}));
    for (QAction *a : form->GridSmet->actions())
        EXPECT_TRUE(a->isEnabled()) << S(a->text());

    reg::Session().db = &dat.MirtDBDir();
    reg::Session().WorkYear = 2024;
    reg::CreateRegisterForms(nullptr);
    QList<QWidget *> shown;
    bool exitShown = false;
    for (int i : {10, 11}) {
        OnModal([&](QWidget *w) {
            shown << w;
            auto *r = static_cast<reg::TRegisterForm *>(w);
            exitShown = r->exitButton() && r->exitButton()->isVisible();
            r->reject();
        });
        form->GridSmet->actions()[i]->trigger();
        EXPECT_TRUE(exitShown);
    }
    EXPECT_EQ(shown, QList<QWidget *>({MatForm, ValForm}));
    reg::FreeRegisterForms();
    reg::Session().db = nullptr;
}

TEST_F(EntryCommandsTest, BothPrintsShowTheirPagesAndThePreviewOffersTheExports)
{
    TypeHeader("12");
    TypePosting();
    QStringList pages;
    form->ShowLayout = [&pages](report::Report &r) { pages << r.PageTexts().join('\n'); };
    Key(Qt::Key_F10);
    form->BtnContPrint->click();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("ХРОНОЛОГИЧНА ВЕДОМОСТ ЗА ДОКУМЕНТ")) << S(pages[0]);
    EXPECT_TRUE(pages[0].contains("Тип документ: ПКО")) << S(pages[0]);
    EXPECT_TRUE(pages[0].contains("401 | 1 | 150.00")) << S(pages[0]);
    EXPECT_TRUE(pages[1].contains("КОРЕСПОНДЕНЦИИ В ДОКУМЕНТА")) << S(pages[1]);
    EXPECT_TRUE(pages[1].contains("501 | Каса в левове | 401 | Доставчици | 150.00")) << S(pages[1]);
    EXPECT_TRUE(pages[1].contains("ОБЩА СТОЙНОСТ НА ДОКУМЕНТА | 150.00")) << S(pages[1]);

    // The preview itself, with the five exports.
    form->ShowLayout = [this](report::Report &r) { r.Preview(form); };
    QStringList formats;
    OnModal([&formats](QWidget *w) {
        for (QAction *a : w->findChild<QToolBar *>()->actions())
            if (a->text() == "Експорт")
                for (QAction *f : a->menu()->actions())
                    formats << f->text();
        static_cast<QDialog *>(w)->reject();
    });
    form->BtnContPrint->click();
    QStringList expected;
    for (report::ExportFormat f : {report::ExportFormat::Text, report::ExportFormat::Html,
                                   report::ExportFormat::Csv, report::ExportFormat::Excel,
                                   report::ExportFormat::Rtf})
        expected << report::ExportFilter(f);
    EXPECT_EQ(formats, expected);
}

TEST_F(EntryCommandsTest, AStoredDocumentOpenedByAnotherFeatureKeepsItsMonthAndPrintsNoLines)
{
    form->reject();
    form->engine().showQuantForm = subForms;
    QString monthColour;
    bool monthEnabled = true, printButton = true, printItem = true;
    EditStoredDocument(form->engine(), 2024, 3, holdingsDoc, [&] {
        OnModal([&](QWidget *) {
            monthEnabled = form->CBoxMesec->isEnabled();
            monthColour = form->CBoxMesec->styleSheet();
            // The stock lines of the debit row, from its kind column.
            OnModal([&](QWidget *w) {
                auto *lines = dynamic_cast<TEntryMForm *>(w);
                ASSERT_NE(lines, nullptr);
                printButton = lines->BtnPrint->isEnabled();
                printItem = lines->PrintMenu->isEnabled();
                lines->reject();
            });
            const QModelIndex kind = form->GridSmet->model()->index(0, kKindCol);
            QTest::mouseClick(form->GridSmet->viewport(), Qt::LeftButton, {},
                              form->GridSmet->visualRect(kind).center());
            form->reject();
        });
        form->exec();
    });
    EXPECT_FALSE(monthEnabled);
    EXPECT_TRUE(monthColour.contains("#ffffe1")) << S(monthColour);
    EXPECT_FALSE(printButton);
    EXPECT_FALSE(printItem);
}
