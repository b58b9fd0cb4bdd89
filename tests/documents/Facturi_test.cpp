#include "Facturi.h"

#include "FacPrint.h"

#include "LocalDb.h"
#include "ShellUi.h"
#include "SmallChartSuite.h"
#include "WorkDb.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace mirt;
using namespace mirt::docs;

namespace {

// Records the messages; answers every question with `answer`.
class Recorder : public shell::ShellUi
{
public:
    void Message(shell::Icon, const QString &text, const QString &) override { messages << text; }
    bool Ask(shell::Icon, const QString &text, const QString &, bool) override
    {
        questions << text;
        return answer;
    }
    void MessShow(const QString &, const QString &) override {}
    void MessLabel(const QString &) override {}
    void MessGauge(int, int, bool) override {}
    void MessClose() override {}
    bool AskPassword(const QString &, QString *) override { return false; }
    QStringList messages, questions;
    bool answer = true;
};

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
        ASSERT_TRUE(seed::SeedWorkDatabase(work.path(), &error));
        wdb = local::Open(QDir(work.path()).filePath(local::kWorkFile), "facform", false, &error);
        ASSERT_TRUE(wdb.isValid());
        previous = shell::SetUi(&ui);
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
        shell::SetUi(previous);
        wdb = QSqlDatabase();
        local::Close("facform");
        if (db().IBTrans().InTransaction())
            db().IBTrans().Rollback();
    }
    void Type(FacItemsModel *m, int row, int col, const QString &text)
    {
        ASSERT_TRUE(m->setData(m->index(row, col), text)) << ui.messages.join('|').toStdString();
    }

    QTemporaryDir work;
    QSqlDatabase wdb;
    Recorder ui;
    shell::ShellUi *previous = nullptr;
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

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
