#include "Facturi.h"

#include "FacPrint.h"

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
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace mirt;
using namespace mirt::docs;

namespace {


using test::PressKey;
using test::TypeKeys;

FacParams Params()
{
    FacParams p;
    p.sysName = "Фирма ООД";
    p.sysMol = "Иван Иванов";
    p.sysBankName = "Банка";
    p.sysBankSmet = "18RZBB91550123456789";
    p.sysBankCode = "RZBBBGSF";
    return p;
}

} // namespace

class FacFormTest : public mirt::test::SmallChartSuite<FacFormTest>
{
protected:
    void SetUp() override
    {
        SmallChartSuite::SetUp();
        QString error;
        wdb = test::OpenSeededWork(work.path(), "facform", &error);
        ASSERT_TRUE(wdb.isValid()) << error.toStdString();
        // The customer of the entry has a Bulgarian identity.
        db().IBTrans().StartTransaction();
        QSqlQuery q = db().query();
        ASSERT_TRUE(db().exec(q,
                              "UPDATE KONTR SET KONT_BULSTAT = '200300400', KONT_DAN = "
                              "'200300400', KONT_CITY = 'Пловдив', KONT_ADRES = 'ул. 2' "
                              "WHERE KONT_CODE = '2'"));
        db().IBTrans().Commit();
    }
    void TearDown() override
    {
        wdb = QSqlDatabase();
        local::Close("facform");
        if (db().IBTrans().InTransaction())
            db().IBTrans().Rollback();
    }
    void Type(FacItemsModel *m, int row, int col, const QString &text)
    {
        ASSERT_TRUE(m->setData(m->index(row, col), text)) << ui.messages.join('|').toStdString();
    }
    void Show(TFacForm &f)
    {
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    void Click(QAbstractButton *b)
    {
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
    }
    // The printed pages of the layout the form shows.
    void CapturePrint(TFacForm &f, QStringList *pages)
    {
        f.AskOriginal = [] { return 1; };
        f.ShowLayout = [pages](TFacLayout &rep) { *pages << rep.PageTexts().join('\n'); };
    }
    int Count(const QString &sql, const QVariantList &args)
    {
        if (!db().IBTrans().InTransaction())
            db().IBTrans().StartTransaction();
        QSqlQuery q = db().query();
        return db().exec(q, sql, args) && q.next() ? q.value(0).toInt() : -1;
    }

    QTemporaryDir work;
    QSqlDatabase wdb;
    test::UiRecorder ui;
};

TEST_F(FacFormTest, NewInvoiceForTheEntrysCustomerIsTypedSavedAndReopened)
{
    {
        TFacForm f(db(), wdb, Params());
        f.DocType = "ДДС-ДФ";
        f.DocNumb = "0000000201";
        f.DocDate = "15.03.2024";
        f.KontrCode = "2";
        f.PayKind = 1;
        f.FormActivate();
        EXPECT_EQ(f.FirmaFld->text(), "Клиент АД");
        EXPECT_EQ(f.DanNomerFld->text(), "BG200300400");
        EXPECT_EQ(f.SastFld->text(), "Иван Иванов");
        EXPECT_EQ(f.BankSmet->text(), "BG18RZBB91550123456789");
        // No stored line: only the new line opened for typing.
        EXPECT_EQ(f.Doc().LineCount(), 0);
        EXPECT_TRUE(f.Items()->HasPending());
        EXPECT_FALSE(f.FacSaved);

        FacItemsModel *m = f.Items();
        ASSERT_EQ(m->AppendLine(), 0);
        Type(m, 0, FacItemsModel::ColName, "Стока");
        Type(m, 0, FacItemsModel::ColQuant, "2");
        Type(m, 0, FacItemsModel::ColCena, "12,50");
        EXPECT_EQ(f.TotalVal->text(), "30.00 лв");
        // A VAT that differs from the rate asks; No keeps the computed one.
        ui.answer = false;
        EXPECT_FALSE(m->setData(m->index(0, FacItemsModel::ColDDS), "4"));
        EXPECT_EQ(ui.questions.size(), 1);
        EXPECT_FALSE(m->setData(m->index(0, FacItemsModel::ColQuant), "две"));
        EXPECT_EQ(ui.messages.last(), "Невалидни данни!");

        // Without the basis of a VAT number outside BG nothing is written.
        f.DanNomerFld->setText("200300400");
        f.SaveBtnClick();
        EXPECT_TRUE(ui.messages.last().startsWith("Некоректни или липсващи данни:"));
        EXPECT_FALSE(f.FacSaved);
        f.DanNomerFld->setText("BG200300400");
        f.Remarks->setText("Бележка");
        f.SaveBtnClick();
        EXPECT_TRUE(f.FacSaved) << ui.messages.join('|').toStdString();
        EXPECT_EQ(f.PayFld->text(), "30.00 лв");
    }
    TFacForm g(db(), wdb, Params());
    g.DocType = "ДДС-ДФ";
    g.DocNumb = "0000000201";
    g.DocDate = "15.03.2024";
    g.FormActivate();
    EXPECT_TRUE(g.FacSaved);
    EXPECT_EQ(g.FirmaFld->text(), "Клиент АД");
    EXPECT_EQ(g.Remarks->text(), "Бележка");
    ASSERT_EQ(g.Items()->rowCount(), 1);
    EXPECT_EQ(g.Items()->lineAt(0).matName, "Стока");
    EXPECT_EQ(g.TotalVal->text(), "30.00 лв");

    ui.answer = true;
    g.FacDelClick();
    EXPECT_EQ(g.Items()->rowCount(), 0);
    EXPECT_TRUE(g.FirmaFld->text().isEmpty());
}

TEST_F(FacFormTest, ExportSetsNinesAndNoVat)
{
    TFacForm f(db(), wdb, Params());
    f.DocType = "ДДС-ДФ";
    f.DocNumb = "0000000202";
    f.DocDate = "15.03.2024";
    f.FormActivate();
    f.cbStrana->setCurrentIndex(f.cbStrana->findText("Износ"));
    EXPECT_EQ(f.CountryPrefix, "99");
    EXPECT_EQ(f.BulstatFld->text(), QString(15, '9'));
    EXPECT_EQ(f.DanNomerFld->text(), QString(15, '9'));
    FacItemsModel *m = f.Items();
    ASSERT_EQ(m->AppendLine(), 0);
    Type(m, 0, FacItemsModel::ColQuant, "1");
    Type(m, 0, FacItemsModel::ColCena, "100");
    EXPECT_DOUBLE_EQ(m->lineAt(0).dds, 0);
    EXPECT_EQ(f.TotalVal->text(), "100.00 лв");
}

TEST_F(FacFormTest, PrintAsksToSaveThenOriginalOrCopyAndCopiesStoredLines)
{
    TFacForm f(db(), wdb, Params());
    f.DocType = "ДДС-ДФ";
    f.DocNumb = "0000000203";
    f.DocDate = "15.03.2024";
    f.KontrCode = "2";
    f.FormActivate();
    FacItemsModel *m = f.Items();
    ASSERT_EQ(m->AppendLine(), 0);
    Type(m, 0, FacItemsModel::ColName, "Стока");
    Type(m, 0, FacItemsModel::ColQuant, "1");
    Type(m, 0, FacItemsModel::ColCena, "10");
    QStringList shown;
    int asked = 0, choice = 0;
    f.AskOriginal = [&] {
        ++asked;
        return choice;
    };
    f.ShowLayout = [&](TFacLayout &rep) {
        shown << rep.TitleLbl->text + '|' + rep.OriginalLbl->text + '|' +
                     QString::number(rep.model.rowCount());
    };
    // Unsaved: Yes saves first, then a copy is printed.
    ui.answer = true;
    f.PrintBitBtnClick();
    EXPECT_TRUE(ui.questions.contains("Запис на фактурата в БД ?"));
    EXPECT_TRUE(f.FacSaved) << ui.messages.join('|').toStdString();
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].toStdString(), "Ф А К Т У Р А||1");
    // Cancelling the original/copy question prints nothing.
    choice = -1;
    f.PrintBitBtnClick();
    EXPECT_EQ(shown.size(), 1);

    // A second invoice takes over the stored lines of the first one.
    TFacForm g(db(), wdb, Params());
    g.DocType = "ДДС-ДФ";
    g.DocNumb = "0000000204";
    g.DocDate = "15.03.2024";
    g.FormActivate();
    g.ChooseStored = [] { return QStringLiteral("0000000203"); };
    g.btnCopyFacClick();
    ASSERT_EQ(g.Items()->rowCount(), 1);
    EXPECT_EQ(g.Items()->lineAt(0).matName, "Стока");
    EXPECT_EQ(g.TotalVal->text(), "12.00 лв");
    EXPECT_EQ(g.PayFld->text(), "12.00 лв");
    EXPECT_FALSE(g.FacSaved);
}

TEST_F(FacFormTest, ACompanyWithoutVatPrintsWithoutTheOriginalQuestion)
{
    FacParams p = Params();
    p.ddsReg = false;
    TFacForm f(db(), wdb, p);
    f.DocType = "ФАКТУРА";
    f.DocNumb = "0000000205";
    f.DocDate = "15.03.2024";
    f.KontrCode = "2";
    f.FormActivate();
    FacItemsModel *m = f.Items();
    ASSERT_EQ(m->AppendLine(), 0);
    Type(m, 0, FacItemsModel::ColName, "Услуга");
    Type(m, 0, FacItemsModel::ColQuant, "1");
    Type(m, 0, FacItemsModel::ColCena, "10");
    int asked = 0;
    f.AskOriginal = [&] { return ++asked, 1; };
    QString title;
    f.ShowLayout = [&](TFacLayout &rep) {
        title = rep.TitleLbl->text;
        EXPECT_EQ(rep.family, FacFamily::Other);
    };
    ui.answer = false;  // print without saving
    f.PrintBitBtnClick();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(title.toStdString(), "Ф А К Т У Р А");
    EXPECT_FALSE(f.FacSaved);
}

TEST_F(FacFormTest, NewInvoiceTypedByKeysWithTwoLinesIsSavedAndPrintedAgain)
{
    QStringList pages;
    {
        TFacForm f(db(), wdb, Params());
        f.DocType = "ДДС-ДФ";
        f.DocNumb = "0000000210";
        f.DocDate = "15.03.2024";
        f.KontrCode = "2";
        CapturePrint(f, &pages);
        Show(f);
        // An invoice shows the date of the tax event, not the row of the note's reference.
        for (QFormLayout *l : f.findChildren<QFormLayout *>())
            if (l->indexOf(f.OldFakt) >= 0) {
                EXPECT_TRUE(l->labelForField(f.OldFakt)->isHidden());
                EXPECT_FALSE(l->labelForField(f.DanData)->isHidden());
            }
        // The customer is known: the first line is open for its description.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->parentWidget(), f.Grid->viewport());
        EXPECT_EQ(f.Grid->currentIndex().column(), int(FacItemsModel::ColName));
        EXPECT_EQ(f.Grid->columnWidth(FacItemsModel::ColName), 860);
        TypeKeys("Брашно");
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(f.CurrSizeLbl->text(), "   06  ");
        EXPECT_EQ(f.Grid->columnWidth(FacItemsModel::ColName), 215);
        TypeKeys("кг");
        PressKey(Qt::Key_Tab);
        TypeKeys("2");
        PressKey(Qt::Key_Tab);
        TypeKeys("12,50");
        PressKey(Qt::Key_Return);
        EXPECT_EQ(f.TotalVal->text(), "30.00 лв");

        // Insert: a new line numbered after the first, the cursor on its number.
        PressKey(Qt::Key_Insert);
        ASSERT_EQ(f.Items()->rowCount(), 2);
        EXPECT_EQ(f.Grid->currentIndex().column(), int(FacItemsModel::ColNRed));
        EXPECT_EQ(f.Items()->lineAt(1).nred, 2);
        PressKey(Qt::Key_Tab);
        TypeKeys("Захар");
        // F2 in the name column posts the line.
        PressKey(Qt::Key_F2);
        EXPECT_EQ(f.Doc().LineCount(), 2);
        EXPECT_EQ(f.CurrSizeLbl->text(), "   05  ");
        PressKey(Qt::Key_Tab);
        PressKey(Qt::Key_Tab);
        TypeKeys("1");
        PressKey(Qt::Key_Tab);
        TypeKeys("10");
        PressKey(Qt::Key_Return);
        EXPECT_EQ(f.TotalVal->text(), "42.00 лв");
        EXPECT_FALSE(f.FacSaved);

        Click(f.SaveBtn);
        EXPECT_TRUE(f.FacSaved) << ui.messages.join('|').toStdString();
        EXPECT_EQ(Count("SELECT COUNT(*) FROM FAKSTOKI WHERE FACNUMB = ? AND NRED < 32000",
                        {"0000000210"}),
                  2);
        const int asked = int(ui.questions.size());
        Click(f.PrintBitBtn);
        EXPECT_EQ(ui.questions.size(), asked);  // saved: printed without the question
        f.close();
    }
    // The stored invoice printed again.
    TFacForm g(db(), wdb, Params());
    g.DocType = "ДДС-ДФ";
    g.DocNumb = "0000000210";
    g.DocDate = "15.03.2024";
    CapturePrint(g, &pages);
    Show(g);
    EXPECT_TRUE(g.FacSaved);
    Click(g.PrintBitBtn);
    ASSERT_EQ(pages.size(), 2);
    for (const QString &page : pages)
        for (const char *text : {"Клиент АД", "1 | Брашно | кг | 2 | 12.50 | 25.00 | 5.00 | 30.00",
                                 "2 | Захар |", "НАЧИСЛЕН ДДС: 7.00 лв.", "ВСИЧКО: 42.00 лв.",
                                 "СЛОВОМ: четиридесет и два лв."})
            EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << "\n" << page.toStdString();
    g.close();
}

TEST_F(FacFormTest, ChooserButtonsNavigatorAndPopupItems)
{
    TFacForm f(db(), wdb, Params());
    f.DocType = "ДДС-ДФ";
    f.DocNumb = "0000000211";
    f.DocDate = "15.03.2024";
    QStringList asked;
    f.ChooseKontr = [&asked](int mode, const QString &search) -> std::optional<KontrChoice> {
        asked << QString::number(mode) + '|' + search;
        return KontrChoice{"2", "200300400", "Клиент АД"};
    };
    Show(f);
    // No customer yet: the ID first. Enter there presses no button.
    EXPECT_EQ(QApplication::focusWidget(), f.BulstatFld);
    PressKey(Qt::Key_Return);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('|').toStdString();
    TypeKeys("2003");
    Click(f.BulstatBtn);
    EXPECT_EQ(f.KontrCode, "2");
    EXPECT_EQ(f.FirmaFld->text(), "Клиент АД");
    EXPECT_EQ(f.CityFld->text(), "Пловдив");
    f.DanNomerFld->setText("BG2003");
    Click(f.DanNomerBtn);
    Click(f.BtnKontr);
    EXPECT_EQ(asked, QStringList({"2|2003", "3|BG2003", "1|"}));

    // The navigator's add opens a new line; left untouched it goes.
    QAction *add = nullptr;
    for (QAction *a : f.Navigator->actions())
        if (a->toolTip() == "Добавяне")
            add = a;
    ASSERT_NE(add, nullptr);
    add->trigger();
    ASSERT_EQ(f.Items()->rowCount(), 1);
    PressKey(Qt::Key_Tab);
    TypeKeys("Услуга");
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(f.Doc().LineCount(), 1);
    add->trigger();
    EXPECT_EQ(f.Items()->rowCount(), 2);
    f.Grid->setCurrentIndex(f.Items()->index(0, FacItemsModel::ColName));
    EXPECT_EQ(f.Items()->rowCount(), 1);

    // A line renumbered moves to its place and the cursor goes with it; a number in use is
    // refused.
    add->trigger();
    PressKey(Qt::Key_Tab);
    TypeKeys("Стока");
    PressKey(Qt::Key_Tab);
    ASSERT_EQ(f.Doc().LineCount(), 2);
    f.Grid->setCurrentIndex(f.Items()->index(0, FacItemsModel::ColNRed));
    TypeKeys("3");
    PressKey(Qt::Key_Return);
    EXPECT_EQ(f.Items()->lineAt(0).matName, "Стока");
    EXPECT_EQ(f.Items()->lineAt(1).nred, 3);
    EXPECT_EQ(f.Grid->currentIndex().row(), 1);
    f.Grid->setCurrentIndex(f.Items()->index(1, FacItemsModel::ColNRed));
    TypeKeys("2");
    PressKey(Qt::Key_Return);
    EXPECT_EQ(ui.messages.last(), "Във фактурата е въведен пореден номер: 2\nМоля коригирайте.");
    EXPECT_EQ(f.Items()->lineAt(1).nred, 3);

    ui.answer = true;
    f.FacItemsDelItem->trigger();
    EXPECT_EQ(ui.questions.last(), "Изтриване на всички позиции от фактурата.\nМоля подтвърдете ?");
    EXPECT_EQ(f.Doc().LineCount(), 0);
    f.FacDelItem->trigger();
    EXPECT_EQ(ui.questions.last(), "Изтриване на фактурата от базата данни.\nМоля подтвърдете ?");
    EXPECT_TRUE(f.FirmaFld->text().isEmpty());
    f.close();
}

TEST_F(FacFormTest, CustomersBankComesFromTheRegister)
{
    // The customer's IBAN, BIC and bank come from the register for a bank transfer, whether the
    // form opens with it or the user chooses it in the payment list.
    db().IBTrans().StartTransaction();
    QSqlQuery q = db().query();
    ASSERT_TRUE(db().exec(q,
                          "UPDATE KONTR SET KONT_BANKA = 'Първа банка', KONT_BANKSMET = "
                          "'80BNBG96611020345678', KONT_BANKCODE = 'BNBGBGSD' WHERE KONT_CODE = '2'"));
    db().IBTrans().Commit();
    for (const int payKind : {0, 1}) {
        SCOPED_TRACE(payKind);
        TFacForm f(db(), wdb, Params());
        f.DocType = "ДДС-ДФ";
        f.DocNumb = "0000000211";
        f.DocDate = "15.03.2024";
        f.KontrCode = "2";
        f.PayKind = payKind;
        Show(f);
        if (payKind == 0) {
            // Cash at first; the user then chooses the bank transfer in the list.
            EXPECT_TRUE(f.BankSmetFld->text().isEmpty());
            f.TipPayFld->setFocus();
            QTest::keyClick(f.TipPayFld, Qt::Key_Down);
            ASSERT_EQ(f.TipPayFld->currentIndex(), 1);
        }
        EXPECT_EQ(f.BankSmetFld->text(), "BG80BNBG96611020345678");
        EXPECT_EQ(f.BankKodFld->text(), "BNBGBGSD");
        EXPECT_EQ(f.BankaFld->text(), "Първа банка");
        f.FacSaved = true;
        f.close();
    }
}
