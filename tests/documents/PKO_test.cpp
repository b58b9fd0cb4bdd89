#include "PKO.h"
#include "RptPKO.h"

#include "Database.h"
#include "ShellUi.h"
#include "SmallChartSuite.h"
#include "UiRecorder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

using namespace mirt;
using namespace mirt::docs;

namespace {

std::string S(const QString &s) { return s.toStdString(); }

} // namespace

TEST(CashOrderTexts, CheckWordsAndFigures)
{
    EXPECT_EQ(S(OrderCheckMessage("Иван", "аванс", 10)), "");
    const QString warn = OrderCheckMessage("  ", "аванс", 10);
    EXPECT_TRUE(warn.startsWith("ВНИМАНИЕ!\nВъвеждането на данни в полетата:\n"));
    EXPECT_TRUE(warn.contains("\"Повод за прихода(разхода) на сумата\""));
    EXPECT_TRUE(warn.endsWith("\nе задължително!"));
    EXPECT_FALSE(OrderCheckMessage("Иван", "аванс", 0).isEmpty());
    EXPECT_FALSE(OrderCheckMessage("Иван", " ", 5).isEmpty());

    EXPECT_EQ(S(OrderWords(25)), "двадесет и пет лв.");        // no stotinki: words and " лв."
    EXPECT_EQ(S(OrderWords(1200.05)), "хиляда и двеста лв. и 5 ст.");
    EXPECT_EQ(S(OrderWords(-3)), "три лв.");                    // a cash order has no sign
    EXPECT_EQ(S(OrderFigures(1200.5)), "1200.50");
    EXPECT_TRUE(SameFirm("Клиент  ад", "КЛИЕНТ АД"));
    EXPECT_FALSE(SameFirm("Клиент АД", "Клиент ООД"));
    EXPECT_TRUE(ValidOrderNumber("0000000012"));
    EXPECT_FALSE(ValidOrderNumber("12А"));
    EXPECT_FALSE(ValidOrderNumber(""));
}

class PKOFormTest : public mirt::test::SmallChartSuite<PKOFormTest>
{
protected:
    void SetUp() override
    {
        SmallChartSuite::SetUp();
        db().IBTrans().StartTransaction();
        QSqlQuery q = db().query();
        db().exec(q, "DELETE FROM KASABOOK");
        db().IBTrans().Commit();
    }
    void TearDown() override
    {
        if (db().IBTrans().InTransaction())
            db().IBTrans().Rollback();
    }
    std::unique_ptr<TPKOForm> Form(int kind, const char *numb)
    {
        auto f = std::make_unique<TPKOForm>(db());
        f->OrderKind = kind;
        f->DocType = "РКО";
        f->DocNumb = numb;
        f->DocDate = "15.03.2024";
        f->Partner = "Клиент АД";
        f->Povod = "аванс по договор";
        f->Suma = 150.5;
        f->SysName = "Фирма ООД";
        f->ShowLayout = [this](TOrderLayout &rep) {
            printed << rep.TitleLbl->text + '|' + rep.PersonLbl->text + '|' + rep.SumaLbl->text +
                           '|' + rep.WordsLbl->text + '|' + QString::number(rep.PageCount());
        };
        f->FormActivate();
        return f;
    }
    int Rows(const char *where)
    {
        if (!db().IBTrans().InTransaction())
            db().IBTrans().StartTransaction();
        QSqlQuery q = db().query();
        db().exec(q, QString("SELECT COUNT(*) FROM KASABOOK WHERE ") + where);
        return q.next() ? q.value(0).toInt() : -1;
    }

    test::UiRecorder ui;
    QStringList printed;
};

TEST_F(PKOFormTest, PaymentIsStoredPrintedAndFoundAgainForTheSameFirm)
{
    auto f = Form(kPayment, "0000000012");
    EXPECT_TRUE(f->KasaBookReady);
    EXPECT_EQ(S(f->TitleLbl->text()), "РАЗХОДЕН КАСОВ ОРДЕР");
    EXPECT_EQ(S(f->PersonLbl->text()), "Да се изплати на:");
    EXPECT_EQ(S(f->SaveBtn->text()), "&Запис+печат");
    f->PersonFld->setText("Петър Петров");
    f->CardFld->setText("123456789");
    f->CardDateFld->setText("01.02.2020");
    f->SaveBtnClick();
    ASSERT_EQ(printed.size(), 1) << S(ui.messages.join('|'));
    EXPECT_EQ(S(printed[0]), "РАЗХОДЕН КАСОВ ОРДЕР|Петър Петров|150.50 лв.|сто и петдесет лв. и 50 ст.|1");
    EXPECT_EQ(Rows("STATUS = 2 AND ORDERNUMB = 12 AND SUMA = 150.5 AND CARDDATE = '2020-02-01'"), 1);

    // The same number again: the stored person, card and purpose come back; a save updates.
    auto g = Form(kPayment, "0000000012");
    EXPECT_EQ(S(g->PersonFld->text()), "Петър Петров");
    EXPECT_EQ(S(g->CardDateFld->text()), "01.02.2020");
    g->PovodFld->setText("окончателно плащане");
    g->SaveBtnClick();
    EXPECT_EQ(Rows("STATUS = 2 AND ORDERNUMB = 12 AND POVOD = 'окончателно плащане'"), 1);
    EXPECT_EQ(Rows("1 = 1"), 1);

    // A receipt may share the number.
    auto r = Form(kReceipt, "0000000012");
    EXPECT_EQ(S(r->PersonFld->text()), "Клиент АД");  // not the payment's person
    r->SaveBtnClick();
    EXPECT_EQ(Rows("ORDERNUMB = 12"), 2);
    EXPECT_TRUE(printed.last().startsWith("ПРИХОДЕН КАСОВ ОРДЕР|Клиент АД|"));
}

TEST_F(PKOFormTest, IncompleteOrBadOrdersAndAnOverwriteOfAnotherDate)
{
    auto f = Form(kReceipt, "0000000020");
    f->PovodFld->setText(" ");
    f->SaveBtnClick();
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_TRUE(ui.messages.last().startsWith("ВНИМАНИЕ!"));
    EXPECT_EQ(Rows("1 = 1"), 0);

    // A number with letters cannot be stored: said before the order is printed anyway.
    auto b = Form(kReceipt, "12А");
    b->SaveBtnClick();
    EXPECT_EQ(printed.size(), 1);
    EXPECT_TRUE(ui.messages.last().endsWith("при запис на ордера в таблицата KASABOOK."));
    EXPECT_EQ(Rows("1 = 1"), 0);

    auto first = Form(kReceipt, "0000000021");
    first->SaveBtnClick();
    auto later = Form(kReceipt, "0000000021");
    later->DocDate = "20.03.2024";
    later->DateFld->setText("20.03.2024");
    ui.answer = false;  // keep the older order
    later->SaveBtnClick();
    EXPECT_TRUE(ui.questions.last().startsWith("Ордер No 0000000021 от 15.03.2024 вече е записан."));
    EXPECT_EQ(Rows("ORDERNUMB = 21 AND ORDERDATE = '2024-03-15'"), 1);
}
