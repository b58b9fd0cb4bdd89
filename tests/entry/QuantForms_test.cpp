// The currency and stock sub-forms offscreen on a fresh company, driven by keys into their
// grids: the register choosers (F1, the ellipsis, several marked rows), the popup menu, the
// calculator, the holdings (F4), the sales write-off, the prints and the invoice hand-over.
#include "QuantForms.h"
#include "UiRecorder.h"

#include "Calculator.h"
#include "Facturi.h"
#include "LocalDb.h"
#include "MainDat.h"
#include "QtWarnings.h"
#include "MatInfo.h"
#include "MatZap.h"
#include "RegForms.h"
#include "RegSession.h"
#include "Report.h"
#include "SmallChartSuite.h"
#include "StoredProc.h"
#include "SysPar.h"
#include "SysParDat.h"
#include "ValNom.h"
#include "WorkDb.h"
#include "registers/RegTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace mirt;
using namespace mirt::entry;

namespace {

std::string S(const QString &s) { return s.toStdString(); }

// Runs `f` on the modal dialog of type T as soon as it shows (the form under test waits in
// its event loop meanwhile).
template <class T>
void WhenModal(std::function<void(T &)> f, int tries = 200)
{
    QTimer::singleShot(0, qApp, [f, tries] {
        if (auto *d = dynamic_cast<T *>(QApplication::activeModalWidget())) {
            f(*d);
            return;
        }
        if (tries > 0)
            WhenModal<T>(f, tries - 1);
    });
}

class QuantFormsTest : public test::SmallChartSuite<QuantFormsTest>
{
protected:
    static void SetUpTestSuite()
    {
        regtest::App();  // before the database's fixture makes a core application
        SmallChartSuite::SetUpTestSuite();
        ASSERT_TRUE(SysParDat(db()).CheckSysParEx());
        QString error;
        db::WriteGuard g(db().IBTrans());
        test::DocSpec d = test::sampleDocument();
        d.date = QDate(2024, 3, 1);
        ASSERT_GT(test::postDocument(db(), d, &error), 0) << S(error);
        // A sale of 4 of 125 this month, not yet written off.
        test::DocSpec sale;
        sale.numb = "0000000077";
        sale.date = QDate(2024, 3, 20);
        test::Posting p;
        p.dt = {"401", {"2"}, {}};
        p.kt = {"702", {}, {}};
        p.kt.lines << test::QtyLine{false, "1125", 4, 40, 0};
        p.suma = 40;
        sale.postings << p;
        ASSERT_GT(test::postDocument(db(), sale, &error), 0) << S(error);
        for (const char *s :
             {"INSERT INTO NOM VALUES (2, 'МО', 'Мемориален ордер', 0, 'МЕМОРИАЛЕН ОРДЕР')",
              "INSERT INTO NOM VALUES (2, 'ФАКТУРА', 'Фактура', 0, 'ФАКТУРА')",
              "INSERT INTO MAT (MAT_VID, MAT_CODE, MAT_NAME, MAT_ME, MAT_KEY, MAT_INDEX, MATNAME, "
              "MAT_CENA) VALUES (1, '124', 'Царевица', 'кг', '1124', 1124, 'ЦАРЕВИЦА', 2)",
              "UPDATE MAT SET MAT_CENA = 3.5 WHERE MAT_KEY = '1125'"}) {
            QSqlQuery q = db().query();
            ASSERT_TRUE(db().exec(q, s)) << S(db().lastError());
        }
        ASSERT_TRUE(g.commit());
    }
    void SetUp() override
    {
        SmallChartSuite::SetUp();
        QString error;
        ASSERT_TRUE(seed::SeedWorkDatabase(work.path(), &error)) << S(error);
        wdb = local::Open(QDir(work.path()).filePath(local::kWorkFile), "quantforms", false);
        WorkDir = work.path();
        WorkYear = 2024;
        SysTekMes = 3;
        SysTotalDec = 2;
        SysValDec = 2;
        SysCenaDec = 2;
        SysMatDec = 3;
        SysValMetod = 1;
        SysMatMetod = 1;
        SysDDSReg = false;
        SysExUseVal = false;
        CfgConfig = true;
        reg::Session().db = &db();
        reg::Session().WorkYear = 2024;
        reg::CreateRegisterForms(nullptr);
    }
    void TearDown() override
    {
        reg::FreeRegisterForms();
        reg::Session().db = nullptr;
        wdb = QSqlDatabase();
        local::Close("quantforms");
        if (db().IBTrans().InTransaction())
            db().IBTrans().Rollback();
    }
    int Link(const QString &smetka, const QString &anal1 = QString())
    {
        if (!db().IBTrans().InTransaction())
            db().IBTrans().StartTransaction();
        QSqlQuery q = db().query();
        if (!db().exec(q, "SELECT ANAL_KEY FROM LINK WHERE SMETKA=? AND ANAL1=?", {smetka, anal1}) ||
            !q.next())
            return 0;
        return q.value(0).toInt();
    }
    QuantProtocol Protocol(const char *smetka, int kind, bool dt, const char *anal1 = "")
    {
        QuantProtocol p;
        p.WorkMonth = 3;
        p.DocType = "МО";
        p.DocNumb = "7";
        p.DocDate = "15.03.2024";
        p.Smetka = smetka;
        p.DtSide = dt;
        p.AnalText = anal1;
        p.QuantSet = kind;
        p.RowKey = 1;
        p.DocDateValue = QDate(2024, 3, 15);
        p.LinkKey = Link(smetka, anal1);
        return p;
    }
    // The form open and shown, its grid focused.
    void Show(TQuantForm &f, const QuantProtocol &p)
    {
        f.Open(p);
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.Grid->setFocus();
    }
    // The form active again after a dialog it showed has closed (the offscreen platform hands
    // the activation back by events).
    static void Back(TQuantForm &f)
    {
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        ASSERT_EQ(QApplication::focusWidget(), f.Grid);
    }
    // Each character to the widget that has the focus, as the keyboard gives it.
    static void Type(const QString &text)
    {
        for (QChar ch : text) {
            QWidget *w = QApplication::focusWidget();
            ASSERT_NE(w, nullptr) << "typing " << S(text);
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    static void Key(int key, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget *w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr) << "key " << std::hex << key;
        QTest::keyClick(w, Qt::Key(key), m);
    }
    static QString Cell(TQuantForm &f, int row, int col)
    {
        return f.model.index(row, col - 1).data().toString();
    }
    static int Col(TQuantForm &f) { return f.Grid->currentIndex().column() + 1; }
    int Rows(const QString &table)
    {
        QSqlQuery q(wdb);
        q.prepare("SELECT COUNT(*) FROM " + table + " WHERE AnalKey=1");
        return q.exec() && q.next() ? q.value(0).toInt() : -1;
    }
    // The stock register shown by F1: the rows of the codes marked in this order, then F4.
    static void MarkAndChoose(const QStringList &codes)
    {
        WhenModal<reg::TMatForm>([codes](reg::TMatForm &m) {
            m.grid()->setFocus();
            for (const QString &c : codes) {
                m.setCurrentRow(m.model()->find("MAT_CODE", c));
                QTest::keyClick(m.grid(), Qt::Key_Space);
            }
            QTest::keyClick(m.grid(), Qt::Key_F4);
        });
    }

    QApplication &app = regtest::App();
    QTemporaryDir work;
    QSqlDatabase wdb;
    regtest::Recorder rec;
};

TEST_F(QuantFormsTest, CurrencyLinesFromTheKeysTheEllipsisAndTheCalculator)
{
    TEntryVForm f(db(), wdb, "EVAL");
    QuantProtocol p = Protocol("503", 1, true);
    Show(f, p);
    EXPECT_EQ(S(f.windowTitle()), "Валута");
    EXPECT_EQ(S(f.NewMenu->text()), "&Ноз ред");
    // A typed code fills the line and the next step goes to the quantity.
    Key(Qt::Key_Insert);
    ASSERT_EQ(f.model.rowCount(), 1);
    Type("XXX");
    Key(Qt::Key_Tab);
    EXPECT_EQ(S(rec.messages.last()), "Непознат вид валута!");
    EXPECT_EQ(Col(f), VcVal);
    Type("USD");
    Key(Qt::Key_Tab);
    EXPECT_EQ(S(Cell(f, 0, VcName)), "Щатски долар");
    EXPECT_EQ(Col(f), VcQuant);
    Type("100");
    Key(Qt::Key_Return);
    EXPECT_EQ(Col(f), VcKurs);
    Type("1,8");
    Key(Qt::Key_Return);
    EXPECT_EQ(S(Cell(f, 0, VcSuma)), "180.00");
    EXPECT_EQ(S(Cell(f, 0, VcKurs)), "1.800000");

    // The ellipsis of a new line's code opens the currencies; the chosen one fills it.
    Key(Qt::Key_Insert);
    ASSERT_EQ(f.model.rowCount(), 2);
    const QRect cell = f.Grid->visualRect(f.model.index(1, VcVal - 1));
    WhenModal<reg::TValForm>([](reg::TValForm &v) {
        EXPECT_EQ(v.focusWidget(), v.grid());  // marked by the keys
        v.setCurrentRow(v.model()->find("VAL_CODE", "EURO"));
        QTest::keyClick(v.grid(), Qt::Key_F4);
    });
    QTest::mouseClick(f.Grid->viewport(), Qt::LeftButton, {},
                      QPoint(cell.right() - 4, cell.center().y()));
    Back(f);
    ASSERT_EQ(f.model.rowCount(), 2);
    EXPECT_EQ(S(Cell(f, 1, VcVal)), "EURO");
    EXPECT_EQ(S(Cell(f, 1, VcBNBKurs)), "1.955830");
    EXPECT_EQ(Col(f), VcQuant);
    // The calculator's result goes into the current column.
    WhenModal<widgets::TCalculator>([](widgets::TCalculator &c) {
        QTest::keyClicks(&c, "2*5");
        QTest::keyClick(&c, Qt::Key_Return);
    });
    f.BtnCalc->click();
    Back(f);
    EXPECT_EQ(S(Cell(f, 1, VcQuant)), "10.00");
    EXPECT_EQ(S(Cell(f, 1, VcSuma)), "19.56");
    // F3 deletes the current line; the row gets the value of the one left.
    Key(Qt::Key_F3);
    ASSERT_EQ(f.model.rowCount(), 1);
    Key(Qt::Key_F12);
    EXPECT_FALSE(f.isVisible());
    f.Finish(p);
    EXPECT_DOUBLE_EQ(p.TotalSum, 180);
    EXPECT_TRUE(p.Changed);
    EXPECT_EQ(Rows("EVAL"), 1);

    // Alt+F3 deletes every line of the row after its question.
    TEntryVForm g(db(), wdb, "EVAL");
    QuantProtocol again = Protocol("503", 1, true);
    Show(g, again);
    ASSERT_EQ(g.model.rowCount(), 1);
    rec.answers = {true};
    Key(Qt::Key_F3, Qt::AltModifier);
    EXPECT_EQ(S(rec.questions.last()), "Изтриване на всички натури от списъка ?");
    EXPECT_EQ(g.model.rowCount(), 0);
    g.Finish(again);
    EXPECT_DOUBLE_EQ(again.TotalSum, 0);
    EXPECT_EQ(Rows("EVAL"), 0);
}

TEST_F(QuantFormsTest, StockF1WithTwoMarkedItemsGivesTwoLinesWithTheirPrices)
{
    test::QtWarnings qt;
    TEntryMForm f(db(), wdb, "EMAT");
    // A write-off from 302/1, which holds 10 of 125 worth 100.00 and nothing of 124.
    QuantProtocol p = Protocol("302", 2, false, "1");
    Show(f, p);
    EXPECT_EQ(S(f.windowTitle()), "Материали");
    EXPECT_EQ(S(f.model.headerData(McCena - 1, Qt::Horizontal, Qt::DisplayRole).toString()), "Отч.цена");
    EXPECT_TRUE(f.Grid->isColumnHidden(McVal - 1));
    EXPECT_TRUE(f.Grid->isColumnHidden(McDDS - 1));  // not registered for VAT
    MarkAndChoose({"124", "125"});
    Key(Qt::Key_F1);
    Back(f);
    ASSERT_EQ(f.model.rowCount(), 2) << S(rec.messages.join('|'));
    EXPECT_EQ(S(Cell(f, 0, McMat)), "124");
    EXPECT_EQ(S(Cell(f, 0, McCena)), "0.00");
    EXPECT_EQ(S(Cell(f, 1, McMat)), "125");
    EXPECT_EQ(S(Cell(f, 1, McName)), "Брашно");
    EXPECT_EQ(S(Cell(f, 1, McCena)), "10.00");  // the average of the holdings
    EXPECT_EQ(Col(f), McQuant);
    EXPECT_EQ(MatKind, 1);
    EXPECT_FALSE(MatForm->multiSelect());  // the register's own mode again
    // The cells turn red when the holdings do not cover the quantity.
    Type("12");
    Key(Qt::Key_Tab);
    EXPECT_EQ(S(Cell(f, 1, McLevaSt)), "120.00");
    EXPECT_EQ(f.model.index(1, McQuant - 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(f.model.index(0, McQuant - 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    EXPECT_EQ(S(f.NalQuant->text()), "10.000");
    // The same material again is refused.
    f.Grid->setCurrentIndex(f.model.index(1, McMat - 1));
    MarkAndChoose({"125"});
    Key(Qt::Key_F1);
    Back(f);
    EXPECT_EQ(f.model.rowCount(), 2);
    EXPECT_EQ(S(rec.messages.last()), "Код: 125 Брашно вече е въведен!");
    // The title of the name column orders the lines by name.
    QTest::mouseClick(f.Grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(f.Grid->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(S(Cell(f, 0, McName)), "Брашно");
    EXPECT_EQ(S(Cell(f, 1, McName)), "Царевица");
    // The currency option shows and hides the currency columns.
    f.ValSetMenu->trigger();
    EXPECT_TRUE(SysExUseVal) << S(rec.messages.join('|'));
    EXPECT_FALSE(f.Grid->isColumnHidden(McVal - 1));
    f.ValSetMenu->trigger();
    EXPECT_FALSE(f.ValSetMenu->isChecked());
    EXPECT_TRUE(f.Grid->isColumnHidden(McKurs - 1));
    f.Finish(p);
    EXPECT_DOUBLE_EQ(p.TotalSum, 120);
    // A second opening of the same form connects nothing twice.
    f.close();
    Show(f, p);
    EXPECT_EQ(f.model.rowCount(), 2);
    EXPECT_TRUE(qt.messages.isEmpty()) << S(qt.messages.join('\n'));
}

TEST_F(QuantFormsTest, SalesWriteOffFromThePopupMenu)
{
    TEntryMForm f(db(), wdb, "EMAT");
    QuantProtocol p = Protocol("302", 2, false, "1");
    p.SalesLinkKey = Link("702");
    ASSERT_GT(p.SalesLinkKey, 0);
    Show(f, p);
    ASSERT_TRUE(f.Grid->actions().contains(f.OtcMatItem));
    EXPECT_EQ(S(f.OtcMatItem->text()), "&Отчитане на продажби");
    f.OtcMatItem->trigger();
    ASSERT_EQ(f.model.rowCount(), 1);
    EXPECT_EQ(S(Cell(f, 0, McMat)), "125");
    EXPECT_EQ(S(Cell(f, 0, McQuant)), "4.000");
    EXPECT_EQ(S(Cell(f, 0, McCena)), "10.00");
    EXPECT_EQ(S(Cell(f, 0, McLevaSt)), "40.00");
    // Run again: the row already writes the sale off, and says so (it said nothing).
    test::UiRecorder ui;
    f.OtcMatItem->trigger();
    EXPECT_EQ(f.model.rowCount(), 1);
    EXPECT_EQ(S(Cell(f, 0, McQuant)), "4.000");
    EXPECT_EQ(ui.messages, QStringList({"Продажбите за месеца вече са отчетени по този ред."}));
    f.Finish(p);
    EXPECT_DOUBLE_EQ(p.TotalSum, 40);
    EXPECT_EQ(Rows("EMAT"), 1);
}

TEST_F(QuantFormsTest, F4ShowsTheHoldingsOfTheCurrentItem)
{
    struct Seen
    {
        QString caption;
        int rows = -1;
        QString smetka;
    };
    auto watch = [](Seen *seen) {
        WhenModal<reg::THoldingsForm>([seen](reg::THoldingsForm &h) {
            seen->caption = h.windowTitle();
            seen->rows = h.Model()->rowCount();
            seen->smetka = h.Model()->item(0, 0) ? h.Model()->item(0, 0)->text() : QString();
            h.accept();
        });
    };
    {
        TEntryVForm v(db(), wdb, "EVAL");
        Show(v, Protocol("503", 1, false));
        Key(Qt::Key_Insert);
        Type("EURO");
        Key(Qt::Key_Tab);
        Seen seen;
        watch(&seen);
        Key(Qt::Key_F4);
        Back(v);
        EXPECT_EQ(S(seen.caption), "НАЛИЧНОСТ ОТ ЕВРО ЗА МЕСЕЦ март");
        EXPECT_EQ(seen.rows, 1);
        EXPECT_EQ(S(seen.smetka), "503");
        EXPECT_FALSE(ValInfoForm->Filtered);
    }
    TEntryMForm m(db(), wdb, "EMAT");
    QuantProtocol p = Protocol("302", 2, false, "1");
    Show(m, p);
    MarkAndChoose({"124", "125"});
    Key(Qt::Key_F1);
    Back(m);
    ASSERT_EQ(m.model.rowCount(), 2);
    Seen seen;
    watch(&seen);
    Key(Qt::Key_F4);  // on 125, where the fill left the cursor
    Back(m);
    EXPECT_EQ(S(seen.caption), "НАЛИЧНОСТ ОТ БРАШНО ЗА МЕСЕЦ март");
    EXPECT_EQ(seen.rows, 1);
    EXPECT_EQ(S(seen.smetka), "302");
    // No holdings: the message, and no form.
    m.Grid->setCurrentIndex(m.model.index(0, 0));
    Key(Qt::Key_F4);
    EXPECT_EQ(S(rec.messages.last()), "Няма наличности от Царевица за месец март.");
    m.Finish(p);
}

TEST_F(QuantFormsTest, PrintLayoutsShowALinePerLineAndTheTotals)
{
    QStringList pages;
    auto capture = [&](report::Report &r) { pages = r.PageTexts(); };
    {
        TEntryMForm m(db(), wdb, "EMAT");
        m.ShowLayout = capture;
        QuantProtocol p = Protocol("302", 2, true, "1");
        p.AnalText = "Склад 1";
        Show(m, p);
        m.FldOpis->setText("Доставка по договор");
        // Code, quantity and price, each closed by Tab (the hidden columns are stepped over).
        for (const char *line : {"125 4 2.5", "126 2 3"}) {
            Key(Qt::Key_Insert);
            for (const QString &part : QString::fromUtf8(line).split(' ')) {
                Type(part);
                Key(Qt::Key_Tab);
            }
        }
        ASSERT_EQ(m.model.rowCount(), 2) << S(rec.messages.join('|'));
        Key(Qt::Key_F10);
        ASSERT_EQ(pages.size(), 1);
        const QString page = pages[0];
        EXPECT_TRUE(page.contains("МЕМОРИАЛЕН ОРДЕР No 7 / 15.03.2024")) << S(page);
        EXPECT_TRUE(page.contains("Получил: Склад 1")) << S(page);
        EXPECT_TRUE(page.contains("Доставил: ")) << S(page);
        EXPECT_TRUE(page.contains("Код | Наименование | Мярка | Количество | Цена | Стойност | "
                                  "Отстъп. | ДДС | Общо"))
            << S(page);
        // Quantities print with the kind's decimals, as the grid shows them: the print gave "4"
        // where the screen said "4.000".
        EXPECT_EQ(m.model.index(0, McQuant - 1).data().toString(), "4.000");
        EXPECT_TRUE(page.contains("125 | Брашно | кг | 4.000 | 2.50 | 10.00 | 0.00 | 0.00 | 10.00")) << S(page);
        EXPECT_TRUE(page.contains("126 | Захар | кг | 2.000 | 3.00 | 6.00 | 0.00 | 0.00 | 6.00")) << S(page);
        EXPECT_TRUE(page.contains("О Б Щ О | 16.00 | 0.00 | 0.00 | 16.00")) << S(page);
        EXPECT_TRUE(page.contains("ДОСТАВИЛ: | Подпис: ___________________________")) << S(page);
        EXPECT_TRUE(page.contains("Доставка по договор")) << S(page);
        // A VAT type prints as a warehouse receipt.
        m.doc.DocType = "ДДС-МД";
        Key(Qt::Key_F10);
        EXPECT_TRUE(pages.value(0).contains("СКЛАДОВА РАЗПИСКА  No 7 / 15.03.2024")) << S(pages.value(0));
        m.Finish(p);
    }
    TEntryVForm v(db(), wdb, "EVAL");
    v.ShowLayout = capture;
    QuantProtocol p = Protocol("503", 1, true);
    p.DocType = "ВХ";
    Show(v, p);
    Key(Qt::Key_Insert);
    for (const char *part : {"EURO", "100", "1.9"}) {
        Type(QString::fromUtf8(part));
        Key(Qt::Key_Tab);
    }
    v.BtnPrint->click();
    ASSERT_EQ(pages.size(), 1);
    const QString page = pages[0];
    EXPECT_TRUE(page.contains("ДОКУМЕНТ No 7/15.03.2024")) << S(page);
    EXPECT_TRUE(page.contains("Вид | Наименование | Мярка | Количество | Курс | Стойност | Курс БНБ | Вал.разл."))
        << S(page);
    // The difference on paper: the value less the value at the central-bank rate.
    EXPECT_TRUE(page.contains("EURO | Евро | 1 | 100.00 | 1.900000 | 190.00 | 1.9558 | -5.58")) << S(page);
    EXPECT_TRUE(page.contains("О Б Щ О | 190.00 | -5.58")) << S(page);
    EXPECT_TRUE(page.contains("ПРЕДАЛ: | Подпис: ___________________________")) << S(page);
    v.Finish(p);
}

TEST_F(QuantFormsTest, InvoiceTakesOverTheLinesOfASalesRow)
{
    TEntryMForm m(db(), wdb, "EMAT");
    QuantProtocol p = Protocol("702", 2, false);
    p.DocType = "ФАКТУРА";
    p.PartnerCode = "2";
    Show(m, p);
    MarkAndChoose({"125", "124"});
    Key(Qt::Key_F1);
    Back(m);
    ASSERT_EQ(m.model.rowCount(), 2);
    for (int row : {0, 1}) {
        m.Grid->setCurrentIndex(m.model.index(row, McQuant - 1));
        Type("2");
        Key(Qt::Key_Tab);
    }
    EXPECT_EQ(S(Cell(m, 0, McLevaSt)), "7.00");  // the register's selling price
    // Ordered by name, the invoice takes the lines in that order.
    m.GridMatTitleBtnClick(1);
    QStringList names;
    double total = 0;
    QString type, kontr, caption;
    m.ShowFacForm = [&](docs::TFacForm &f) {
        f.FormActivate();
        for (const docs::FacLine &l : f.Doc().Lines())
            names << l.matName;
        total = f.TotalSum;
        type = f.DocType;
        kontr = f.KontrCode;
        caption = f.windowTitle();
    };
    Key(Qt::Key_F10);
    EXPECT_EQ(names, QStringList({"Брашно", "Царевица"})) << S(rec.messages.join('|'));
    EXPECT_DOUBLE_EQ(total, 11);
    EXPECT_EQ(S(type), "ФАКТУРА");
    EXPECT_EQ(S(kontr), "2");
    EXPECT_EQ(S(caption), "Фактура: 7/15.03.2024");
    m.Finish(p);
}

} // namespace

TEST_F(QuantFormsTest, TheFirstCharactersTypedIntoANewLineLandInItsCode)
{
    // A click into an empty sub-form made no line (only the pop-up "Нов ред" did), and the
    // characters typed into a new line's code after a click went missing: in the currency and
    // the stock sub-forms alike, the click makes the line and every character lands.
    test::QtWarnings qt;
    TEntryVForm val(db(), wdb, "EVAL");
    TEntryMForm mat(db(), wdb, "EMAT");
    const struct
    {
        const char *form;
        TQuantForm *f;
        QuantProtocol p;
        int code;
        const char *typed;
    } cases[] = {
        {"currency", &val, Protocol("503", 1, true), VcVal, "USD"},
        {"stock", &mat, Protocol("302", 2, false, "1"), McMat, "125"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.form);
        Show(*c.f, c.p);
        ASSERT_EQ(c.f->model.rowCount(), 0);
        // A click into the empty grid makes the first line, its code current.
        QTest::mouseClick(c.f->Grid->viewport(), Qt::LeftButton, {}, QPoint(30, 10));
        ASSERT_EQ(c.f->model.rowCount(), 1);
        EXPECT_EQ(Col(*c.f), c.code);
        // A click on the code cell, then the code typed.
        const QRect cell = c.f->Grid->visualRect(c.f->model.index(0, c.code - 1));
        QTest::mouseClick(c.f->Grid->viewport(), Qt::LeftButton, {}, cell.center());
        Type(c.typed);
        Key(Qt::Key_Tab);
        EXPECT_EQ(S(Cell(*c.f, 0, c.code)), c.typed) << S(rec.messages.join("|"));
        // Delete the line, and an empty grid takes a typed character as its first line too.
        rec.answers = {true};
        Key(Qt::Key_F3, Qt::AltModifier);
        ASSERT_EQ(c.f->model.rowCount(), 0);
        c.f->Grid->setFocus();
        Type(c.typed);
        Key(Qt::Key_Tab);
        ASSERT_EQ(c.f->model.rowCount(), 1);
        EXPECT_EQ(S(Cell(*c.f, 0, c.code)), c.typed) << S(rec.messages.join("|"));
        c.f->close();
    }
    EXPECT_TRUE(qt.messages.isEmpty()) << S(qt.messages.join('\n'));
}

TEST_F(QuantFormsTest, SalesWriteOffWithoutStoredSalesSaysWhy)
{
    // On the write-off row of a document not yet saved, whose own rows hold the sale,
    // "Отчитане на продажби" did nothing and said nothing: the sale is not in the database yet.
    test::UiRecorder ui;
    TEntryMForm f(db(), wdb, "EMAT");
    QuantProtocol p = Protocol("302", 2, false, "1");
    p.SalesLinkKey = 0;  // no stored sale behind the row
    Show(f, p);
    f.OtcMatItem->trigger();
    EXPECT_EQ(f.model.rowCount(), 0);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith("Няма записани продажби за месеца"))
        << S(ui.messages[0]);
    EXPECT_TRUE(ui.messages[0].contains("след като документът бъде записан"));
    f.Finish(p);
}

