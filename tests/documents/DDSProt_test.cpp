// The VAT self-charge protocol's form offscreen on a real database, driven by keys: the stock
// lines taken over, lines typed, saved, printed (the layout's page text), reopened and deleted;
// the completeness check and a failed save that keeps the lines. The layout by its page text.
#include "DDSProt.h"
#include "support/DateFields.h"
#include "RptProt.h"

#include "LocalDb.h"
#include "ShellUi.h"
#include "UiRecorder.h"
#include "Keyboard.h"
#include "SmallChartSuite.h"
#include "WorkDb.h"
#include "SeededWork.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include "DateCalendar.h"
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace mirt;
using namespace mirt::docs;

namespace {

std::string S(const QString &s) { return s.toStdString(); }


// Unlike the header's rate, which is text, ddsPerc is a number. A new form shows it in DDSStavka
// as "20".
ProtParams Params()
{
    ProtParams p;
    p.sysName = "Фирма ООД";
    p.ddsNomer = "BG111222333";
    p.sysBulstat = "111222333";
    p.sysMol = "Иван Иванов";
    p.ddsPerc = 20;
    return p;
}

// Every text of every page of the layout, one string.
QString Printed(TRepProtForm &rep) { return rep.PageTexts().join('\n'); }

using test::PressKey;
using test::TypeKeys;

class ProtFormTest : public test::SmallChartSuite<ProtFormTest>
{
protected:
    void SetUp() override
    {
        SmallChartSuite::SetUp();
        QString error;
        // The work database lives in the case's own temporary folder under the connection name
        // "protform", and TearDown has to close it by that same name.
        wdb = test::OpenSeededWork(work.path(), "protform", &error);
        ASSERT_TRUE(wdb.isValid()) << S(error);
        db::WriteGuard g(db().IBTrans());
        QSqlQuery q = db().query();
        ASSERT_TRUE(db().exec(q, "UPDATE KONTR SET KONT_DAN = 'DE123456789' WHERE KONT_CODE = '1'"));
        ASSERT_TRUE(g.commit());
    }
    void TearDown() override
    {
        // Qt warns when a connection is removed while a handle to it still exists, so the
        // fixture's handle is emptied before the close.
        wdb = QSqlDatabase();
        local::Close("protform");
        if (db().IBTrans().InTransaction())
            db().IBTrans().Rollback();
    }
    // A form for customer 1 with everything set before it is shown. rowKey picks the stock lines
    // by their AnalKey in EMAT, and total is the sum handed over with them. With both left at 0
    // the form has only stored lines or those kept in its work file to start from.
    std::unique_ptr<TDDSProtForm> Form(const char *numb, double total = 0, int rowKey = 0)
    {
        auto f = std::make_unique<TDDSProtForm>(db(), Params());
        f->DocNumb = numb;
        f->DocDate = "15.03.2024";
        f->KontrCode = "1";
        f->TotalSum = total;
        f->RowKey = rowKey;
        f->Work = wdb;
        f->WorkPath = work.path();
        f->BasesPath = QDir(work.path()).filePath("DDSOSN.CDS");
        // Takes the place of showing the layout: each print adds one string with all its page
        // texts.
        f->ShowLayout = [this](TRepProtForm &rep) { printed << Printed(rep); };
        // Stands in for the customer chooser. It notes the mode and the search text it was called
        // with and always picks customer 2.
        f->ChooseKontr = [this](int mode, const QString &search) -> std::optional<KontrChoice> {
            chooser << QString::number(mode) + '|' + search;
            return KontrChoice{"2", "BG200300400", "Клиент АД"};
        };
        return f;
    }
    void Show(TDDSProtForm &f)
    {
        // The cases type to whatever control has the focus, and Qt gives the focus only inside an
        // active window, so the form has to be active before any key is sent.
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    QStringList Rows(const QString &sql, const QVariantList &args = {})
    {
        return test::queryRows(db(), sql, args);
    }
    // The focus moves to the button first, so the field or cell being left gets its focus-out
    // before the press, as it does for a user at the keyboard.
    void Click(QPushButton *b)
    {
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
    }

    QTemporaryDir work;
    QSqlDatabase wdb;
    test::UiRecorder ui;
    QStringList printed, chooser;
};

} // namespace

TEST(ProtLayout, PartiesLinesVatAndTotal)
{
    TRepProtForm rep;
    // The header is left empty here and filled below. Its sastavil stays unset, and the page then
    // names sysMol as the one who drew the protocol up.
    ProtPrintData d{"0000000123", "15.03.2024", {}, Params()};
    d.h.danData = "14.03.2024";
    d.h.ddsDost = "DE123456789";
    d.h.fakDost = "77/10.03.2024";
    d.h.kontrName = "Lieferant GmbH";
    d.h.rateText = "20";
    d.h.basis = "чл.82, ал.2";
    // The values add up to 50 + 0 + 50 = 100, so the tax is 20.00 and the total 120.00. The middle
    // line has a quantity but no value.
    const QList<ProtLine> lines{{"125", "Брашно", "кг", 5, 10, 50},
                                {"", "Мостра", "бр.", 1, 0, 0},
                                {"", "Транспорт", "курс", 1, 50, 50}};
    rep.Fill(d, lines);
    const QString page = Printed(rep);
    for (const char *text :
         {"П Р О Т О К О Л", "Стр. 1", "Номер: 0000000123", "Дата: 15.03.2024", "ПОЛУЧАТЕЛ",
          "ДОСТАВЧИК", "Фирма ООД", "BG111222333", "111222333", "Lieferant GmbH",
          "DE123456789", "77/10.03.2024", "Вид на стоката /услугата/", "Единична цена",
          "О Б Щ О | 100.00",
          "Дата на данъчното събитие: 14.03.2024", "ДАНЪЧНА ОСНОВА: 100.00 лв.",
          "Ставка на данъка: 20 %", "НАЧИСЛЕН ДДС: 20.00 лв.",
          "Основание за начисляване на данък: чл.82, ал.2", "ВСИЧКО: 120.00 лв.",
          "СЪСТАВИЛ:Иван Иванов", "ПОДПИС:  _________________________________"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << "\n" << S(page);
    EXPECT_FALSE(page.contains("към протокол:"));
    // The line of no value has no number and prints no zeros; the numbering goes on.
    const QStringList rows = page.split('\n');
    // The list is searched for whole rows, not parts of them. "Мостра | бр. | 1" therefore also
    // proves that no number stands before the name and no price or value after the quantity.
    for (const char *row : {"1 | Брашно | кг | 5 | 10.00 | 50.00", "Мостра | бр. | 1",
                            "2 | Транспорт | курс | 1 | 50.00 | 50.00"})
        EXPECT_TRUE(rows.contains(QString::fromUtf8(row))) << row;

    // A protocol that corrects another names it and the basis of the new one.
    d.h.oldProt = "0000000100";
    d.h.sastavil = "Петър Петров";
    // The same layout is filled a second time and has to show the new header. The basis now
    // appears under its other caption because oldProt is set.
    rep.Fill(d, lines);
    const QString again = Printed(rep);
    EXPECT_TRUE(again.contains("към протокол: 0000000100"));
    EXPECT_TRUE(again.contains("Основание за нов протокол: чл.82, ал.2"));
    EXPECT_TRUE(again.contains("СЪСТАВИЛ:Петър Петров"));
}

TEST_F(ProtFormTest, StockLinesTakenOverAndTypedLinesAreSavedPrintedReopenedAndDeleted)
{
    QSqlQuery q(wdb);
    // Only the three rows with AnalKey 1 belong to the form opened below. The last row repeats
    // material 126 under key 2, so taking it by mistake would change both the quantity and the
    // total.
    ASSERT_TRUE(q.exec("INSERT INTO EMAT (AnalKey, Mat, MatName, MatME, Quant, LevaSt) VALUES "
                       "(1, '125', 'Брашно', 'кг', 2, 20), (1, '126', 'Захар', 'кг', 1, 30), "
                       "(1, '125', 'Брашно', 'кг', 3, 30), (2, '126', 'Друг ред', 'кг', 9, 9)"));
    {
        // 80 is the sum of the three rows, 20 + 30 + 30.
        std::unique_ptr<TDDSProtForm> f = Form("0000000123", 80, 1);
        Show(*f);
        // What a new protocol starts with: VAT number and name from the customer's record, the tax
        // date from DocDate, the preparer from sysMol and the rate from ddsPerc.
        EXPECT_EQ(S(f->DDSDost->text()), "DE123456789");
        EXPECT_EQ(S(f->KontrName->text()), "Доставчик ЕООД");
        EXPECT_EQ(S(f->DanData->date().toString("dd.MM.yyyy")), "15.03.2024");
        EXPECT_EQ(S(f->SastFld->text()), "Иван Иванов");
        EXPECT_EQ(S(f->DDSStavka->text()), "20");
        // Two lines of one material are one line; the first opens for typing its name.
        ASSERT_EQ(f->Items()->rowCount(), 2);
        // 2 + 3 = 5 for a value of 20 + 30 = 50, which makes the price 10.00.
        EXPECT_EQ(S(f->Items()->index(0, ProtItemsModel::ColQuant).data().toString()), "5.00");
        EXPECT_EQ(S(f->Items()->index(0, ProtItemsModel::ColCena).data().toString()), "10.00");
        EXPECT_EQ(S(f->TotalVal->text()), "80.00 лв");
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // An open cell editor is a child of the grid's viewport, so this shows that the cell is
        // being edited and not merely selected.
        EXPECT_EQ(QApplication::focusWidget()->parentWidget(), f->Grid->viewport());
        EXPECT_EQ(f->Grid->currentIndex().column(), int(ProtItemsModel::ColName));

        // A new free line typed by keys: Insert, the name, Tab to each cell, Enter to the end.
        PressKey(Qt::Key_Insert);
        ASSERT_EQ(f->Items()->rowCount(), 3);
        EXPECT_EQ(f->Grid->currentIndex().row(), 2);
        TypeKeys("Транспорт");
        PressKey(Qt::Key_Tab);
        TypeKeys("курс");
        PressKey(Qt::Key_Tab);
        TypeKeys("2");
        PressKey(Qt::Key_Tab);
        // The decimal comma is accepted. 2 * 12.5 = 25.00 fills the value, and the total grows
        // from 80 to 105.
        TypeKeys("12,5");
        PressKey(Qt::Key_Return);
        EXPECT_EQ(f->Grid->currentIndex().column(), int(ProtItemsModel::ColLevaSt));
        EXPECT_EQ(S(f->Items()->index(2, ProtItemsModel::ColLevaSt).data().toString()), "25.00");
        EXPECT_EQ(S(f->TotalVal->text()), "105.00 лв");
        // A number that is not one is refused and leaves the line as it was.
        TypeKeys("x");
        PressKey(Qt::Key_Return);
        EXPECT_EQ(S(ui.messages.last()), "Невалидни данни!");
        // The current cell is moved from the value back to the name of the typed line before the
        // next steps.
        f->Grid->setFocus();
        f->Grid->setCurrentIndex(f->Items()->index(2, ProtItemsModel::ColName));

        // Enter in a field presses no button; without a basis nothing is written.
        const qsizetype shown = ui.messages.size();
        f->OldProt->setFocus();
        PressKey(Qt::Key_Return);
        EXPECT_EQ(ui.messages.size(), shown);
        Click(f->SaveBtn);
        EXPECT_EQ(S(ui.messages.last()),
                  "Некоректни или липсващи данни:\n- основание за начисляване на ДДС\n");
        EXPECT_TRUE(Rows("SELECT * FROM PROT").isEmpty());
        // The basis was the only item missing. Once it is typed into the combo box, the same
        // button saves.
        f->DDSOsn->setFocus();
        TypeKeys("чл.82, ал.2");
        f->FakDost->setFocus();
        TypeKeys("77/10.03.2024");
        Click(f->SaveBtn);
        EXPECT_EQ(S(ui.messages.last()), "Успешен запис на протокола");
        EXPECT_TRUE(f->ProtSaved);
        // The work file only keeps lines that did not reach the database, so a successful save
        // leaves none behind.
        EXPECT_FALSE(QFile::exists(f->ProtWorkFile));
        // The header carries the typed supplier invoice and the sum of all three lines: 105, with
        // 20 percent of it, 21, as tax.
        EXPECT_EQ(Rows("SELECT DOSTDAN, DDSOSN, SUMA, DDSSUMA, KONTR_DDSNUMB, KONTR_FAC FROM PROT "
                       "WHERE PROTNUMB = ?",
                       {"0000000123"}),
                  QStringList({"BG111222333|чл.82, ал.2|105|21|DE123456789|77/10.03.2024"}));
        // The stock lines keep their material codes, while the typed one is stored as WRED3 after
        // its place in the list.
        EXPECT_EQ(Rows("SELECT MATCODE, NRED, MATNAME, QUANT, LEVAST FROM PROTITEM "
                       "WHERE PROTNUMB = ? ORDER BY NRED",
                       {"0000000123"}),
                  QStringList({"125|1|Брашно|5|50", "126|2|Захар|1|30", "WRED3|3|Транспорт|2|25"}));

        // Saved: the print asks nothing and prints the print copy.
        const int asked = int(ui.questions.size());
        // Printing right after the save must not raise another question, so the number of
        // questions is compared. The page shows 105 + 21 = 126.00.
        Click(f->PrintBitBtn);
        EXPECT_EQ(ui.questions.size(), asked);
        ASSERT_EQ(printed.size(), 1);
        for (const char *text : {"Име   | Фирма ООД", "Доставчик ЕООД", "DE123456789",
                                 "2 | Захар | кг | 1 | 30.00 | 30.00",
                                 "3 | Транспорт | курс | 2 | 12.50 | 25.00",
                                 "НАЧИСЛЕН ДДС: 21.00 лв.", "ВСИЧКО: 126.00 лв."})
            EXPECT_TRUE(printed[0].contains(QString::fromUtf8(text))) << text << S(printed[0]);
        EXPECT_TRUE(QFile::exists(QDir(work.path()).filePath("PRITEMS.CDS")));
        Click(f->QuitBitBtn);
    }
    // The typed basis is offered from now on.
    EXPECT_EQ(LoadBases(QDir(work.path()).filePath("DDSOSN.CDS")), QStringList({"чл.82, ал.2"}));

    // Reopened from the entry form: the stored lines and header.
    std::unique_ptr<TDDSProtForm> g = Form("0000000123");
    Show(*g);
    ASSERT_EQ(g->Items()->rowCount(), 3);
    EXPECT_EQ(S(g->Items()->index(2, ProtItemsModel::ColName).data().toString()), "Транспорт");
    EXPECT_EQ(S(g->DDSOsn->currentText()), "чл.82, ал.2");
    EXPECT_EQ(S(g->FakDost->text()), "77/10.03.2024");
    EXPECT_EQ(S(g->TotalVal->text()), "105.00 лв");
    // The basis saved by the first form is now the first entry of the list.
    EXPECT_EQ(g->DDSOsn->findText("чл.82, ал.2"), 0);

    // The supplier's button chooses by VAT number.
    QTest::mouseClick(g->DDSDostBtn, Qt::LeftButton);
    // The chooser was called in mode 3 with the VAT number that stood in the field. Its answer
    // then replaces both the number and the name.
    EXPECT_EQ(chooser, QStringList({"3|DE123456789"}));
    EXPECT_EQ(S(g->DDSDost->text()), "BG200300400");
    EXPECT_EQ(S(g->KontrName->text()), "Клиент АД");
    // A typed VAT number nobody has names an unknown supplier.
    g->DDSDost->setFocus();
    g->DDSDost->selectAll();
    TypeKeys("XX1");
    // Leaving the field starts the lookup, which is why the focus has to move before the name is
    // checked.
    g->FakDost->setFocus();
    EXPECT_EQ(S(g->KontrName->text()), "Непознат контрагент");

    // A declined question leaves the stored protocol alone. After a confirmed one the header, the
    // lines, the grid and the total are all emptied.
    ui.answer = false;
    g->ProtDelItem->trigger();
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM PROT"), QStringList({"1"}));
    ui.answer = true;
    g->ProtDelItem->trigger();
    EXPECT_EQ(S(ui.questions.last()), "Изтриване на протокола от базата данни.\nМоля подтвърдете ?");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM PROT"), QStringList({"0"}));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM PROTITEM"), QStringList({"0"}));
    EXPECT_EQ(g->Items()->rowCount(), 0);
    EXPECT_EQ(S(g->TotalVal->text()), "0.00 лв");
    g->reject();
}

TEST_F(ProtFormTest, AFailedSaveKeepsTheLinesInTheWorkFileForTheNextOpening)
{
    // The database refuses one line's name.
    for (const char *ddl : {"CREATE EXCEPTION PROT_REFUSED 'refused'",
                            "CREATE TRIGGER PROTITEM_REFUSE FOR PROTITEM BEFORE INSERT AS BEGIN "
                            "IF (NEW.MATNAME = 'Грешка') THEN EXCEPTION PROT_REFUSED; END"}) {
        // Each statement is committed by itself, because the trigger names the exception, which
        // must already exist.
        db::WriteGuard g(db().IBTrans());
        QSqlQuery q = db().query();
        ASSERT_TRUE(db().exec(q, ddl)) << S(db().lastError());
        ASSERT_TRUE(g.commit());
    }
    {
        std::unique_ptr<TDDSProtForm> f = Form("0000000126");
        Show(*f);
        ASSERT_EQ(f->Items()->rowCount(), 1);  // the new line, open for its name
        TypeKeys("Стока");
        PressKey(Qt::Key_Insert);
        TypeKeys("Грешка");
        // Tab ends the editing of the name, so the text is in the line before the focus goes to
        // the basis.
        PressKey(Qt::Key_Tab);
        f->DDSOsn->setFocus();
        // The completeness check would stop a protocol without a basis before the database was
        // ever asked.
        TypeKeys("чл.82");
        // An untouched new line is not a line of the protocol.
        f->Grid->setFocus();
        PressKey(Qt::Key_Insert);
        // The grid counts the untouched line too: two typed ones and the empty one make 3.
        ASSERT_EQ(f->Items()->rowCount(), 3);
        Click(f->SaveBtn);
        EXPECT_TRUE(ui.messages.last().endsWith("\nпри опит за запис на протокол: 0000000126"))
            << S(ui.messages.last());
        EXPECT_FALSE(f->ProtSaved);
        EXPECT_TRUE(Rows("SELECT * FROM PROT WHERE PROTNUMB = '0000000126'").isEmpty());
        // The lines are kept in a file named after the protocol's number without its leading
        // zeros, 0000000126 giving Prot126.cds.
        EXPECT_TRUE(QFile::exists(QDir(work.path()).filePath("Prot126.cds")));
        f->reject();
    }
    std::unique_ptr<TDDSProtForm> g = Form("0000000126");
    Show(*g);
    // No such protocol is stored, so these lines can only come from the work file. There are two
    // of them, since the empty third line was not kept.
    ASSERT_EQ(g->Items()->rowCount(), 2);
    EXPECT_EQ(S(g->Items()->index(0, ProtItemsModel::ColName).data().toString()), "Стока");
    EXPECT_EQ(S(g->Items()->index(1, ProtItemsModel::ColName).data().toString()), "Грешка");
    ui.answer = true;
    // This empties the list of lines after one question, and the total follows to 0.00.
    g->ProtItemsDelItem->trigger();
    EXPECT_EQ(S(ui.questions.last()), "Изтриване на всички позиции от протокола.\nМоля подтвърдете ?");
    EXPECT_EQ(g->Items()->rowCount(), 0);
    EXPECT_EQ(S(g->TotalVal->text()), "0.00 лв");
    g->reject();
    // The trigger goes before the exception it uses. Both have to go, or a later case in the same
    // database would have its lines refused as well.
    for (const char *ddl : {"DROP TRIGGER PROTITEM_REFUSE", "DROP EXCEPTION PROT_REFUSED"}) {
        db::WriteGuard gd(db().IBTrans());
        QSqlQuery q = db().query();
        ASSERT_TRUE(db().exec(q, ddl)) << S(db().lastError());
        ASSERT_TRUE(gd.commit());
    }
}

TEST_F(ProtFormTest, TheProtocolsDateIsTheProgramsOwnField)
{
    // Every date field of the program is its own: dd.mm.yyyy over the mask with the
    // Bulgarian calendar, never Qt's English date editor.
    std::unique_ptr<TDDSProtForm> f = Form("0000000123", 80, 1);
    Show(*f);
    // The first check goes through the whole form, so a Qt date editor added to it anywhere would
    // be found. The second looks at the tax date field alone.
    mirt::test::ExpectNoQtDateEdit(f.get(), "protocol");
    mirt::test::ExpectProgramDateField(f->DanData, "Дата");
}
