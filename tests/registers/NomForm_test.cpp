#include "support/TestApp.h"
#include "Rights.h"
#include "AutoNumbForm.h"
#include "FbFixture.h"
#include "LocalDb.h"
#include "NomForm.h"
#include "OutputHooks.h"
#include "Prompt.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <QApplication>
#include <QFile>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QLineEdit>

using namespace mirt::nom;

namespace {

// Records what the form tells the user and answers its questions.
class Recorder : public mirt::Prompter
{
public:
    void message(mirt::PromptIcon, const QString &, const QString &text) override
    {
        messages << text;
    }
    bool ask(mirt::PromptIcon, const QString &, const QString &text, bool) override
    {
        questions << text;
        return answer;
    }
    bool input(const QString &, const QString &, QString *text) override
    {
        if (inputs.isEmpty())
            return false;
        *text = inputs.takeFirst();
        return true;
    }
    void progressStart(const QString &caption, const QString &, int) override
    {
        progress << caption;
    }
    QStringList messages, questions, inputs, progress;
    bool answer = true;
};

class NomFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fb.ok()) << fb.error().toStdString();
        QString error;
        ASSERT_TRUE(fb.loadSmallChart(&error)) << error.toStdString();
        old = mirt::SetPrompter(&rec);
        mirt::SetStartHook([](const QString &, const QStringList &, const QString &) { return true; });
        mirt::SetOpenHook([](const QString &) { return true; });
        mirt::SetMessageHook([this](mirt::MsgKind, const QString &t) { rec.messages << t; });
    }
    void TearDown() override
    {
        mirt::SetPrompter(old);
        mirt::SetStartHook({});
        mirt::SetOpenHook({});
        mirt::SetMessageHook({});
    }
    void Exec(const QString &sql, const QVariantList &args = {})
    {
        mirt::db::WriteGuard g(fb.db().IBTrans());
        QSqlQuery q = fb.db().query();
        ASSERT_TRUE(fb.db().exec(q, sql, args)) << fb.db().lastError().toStdString();
        ASSERT_TRUE(g.commit());
    }
    void AddNom(int code, const QString &align = "L")
    {
        QString name = QStringLiteral("Ном %1").arg(code);
        Exec("INSERT INTO NOMDEF VALUES (?, ?, ?, 0, ?)", {code, name, align, name.toUpper()});
    }
    void AddItem(int nom, const QString &code)
    {
        Exec("INSERT INTO NOM VALUES (?, ?, ?, 0, ?)", {nom, code, "Ел " + code, "ЕЛ " + code});
    }
    QStringList NomCodes(TNomForm &f)
    {
        QStringList r;
        for (int i = 0; i < f.NomModel->rowCount(); ++i)
            r << f.NomModel->value(i, "NDEF_CODE").toString();
        return r;
    }
    QStringList ItemCodes(TNomForm &f)
    {
        QStringList r;
        for (int i = 0; i < f.ItemModel->rowCount(); ++i)
            r << f.ItemModel->value(i, "NOM_CODE").toString();
        return r;
    }
    qlonglong Scalar(const QString &sql, const QVariantList &args = {})
    {
        if (!fb.db().IBTrans().InTransaction())
            fb.db().IBTrans().StartTransaction();
        QSqlQuery q = fb.db().query();
        EXPECT_TRUE(fb.db().exec(q, sql, args)) << fb.db().lastError().toStdString();
        return q.next() ? q.value(0).toLongLong() : -1;
    }

    mirt::test::FbDatabase fb;
    TNomDM dm{fb.db()};
    Recorder rec;
    mirt::Prompter *old = nullptr;
};

TEST_F(NomFormTest, FiltersOfBothListsShareTheirMode)
{
    for (int c : {17, 21, 31, 100})
        AddNom(c);
    TNomForm f(dm, true);
    f.FormActivate();
    f.EditNom->setText("1");
    f.BtnSrchNomClick();
    EXPECT_EQ(NomCodes(f), (QStringList{"1", "10", "11", "12", "13", "14", "15", "16", "17", "100"}));
    f.FilterNomClick();
    EXPECT_EQ(NomCodes(f), (QStringList{"1", "10", "11", "12", "13", "14", "15", "16", "17", "21",
                                        "31", "100"}));
    f.BtnSrchNomClick();
    ASSERT_TRUE(f.LocateNom(3) || f.LocateNom(1));
    // The items' contains filter sets the mode the nomenclature list uses next.
    f.EditItem->setText("x");
    f.BtnFilterItemClick();
    EXPECT_EQ(f.NomFilterMode, "F");
    EXPECT_EQ(f.ItemPrintFilter, TNomForm::PrintFilterKind::Contains);
    f.EditItem->setText("xy");
    EXPECT_EQ(f.ItemPrintFilter, TNomForm::PrintFilterKind::None) << "cleared by a box change";
    f.EditNom->setText("");
    EXPECT_EQ(f.NomModel->rowCount(), 20);
}

TEST_F(NomFormTest, ItemsAreAddedCheckedAndUsedOnesRefusedOnDelete)
{
    QString error;
    {
        mirt::db::WriteGuard g(fb.db().IBTrans());
        ASSERT_GT(mirt::test::postDocument(fb.db(), mirt::test::sampleDocument(), &error), 0)
            << error.toStdString();
        ASSERT_TRUE(g.commit());
    }
    TNomForm f(dm, true);
    f.FormActivate();
    ASSERT_TRUE(f.LocateNom(3));
    EXPECT_EQ(ItemCodes(f), (QStringList{"1", "2"}));

    // Item 1 of nomenclature 3 is the object of a posted analytic account.
    ASSERT_TRUE(f.LocateItem("1"));
    EXPECT_FALSE(f.ItemDelete());
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.messages[0], msg::ItemUsed("1", "Склад 1", 3));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOM WHERE NDEF_CODE=3 AND NOM_CODE='1'"), 1);
    ASSERT_TRUE(f.LocateItem("2"));
    EXPECT_TRUE(f.ItemDelete());
    EXPECT_EQ(ItemCodes(f), (QStringList{"1"}));

    // A new item: typed code with blanks, name trimmed; written and committed.
    ASSERT_TRUE(f.ItemInsert());
    int r = f.ItemModel->editRow();
    ASSERT_GE(r, 0);
    EXPECT_TRUE(f.ItemModel->setData(f.ItemModel->index(r, 0), "4 2"));
    EXPECT_TRUE(f.ItemModel->setData(f.ItemModel->index(r, 1), "  Склад 42 "));
    EXPECT_TRUE(f.ItemPost());
    EXPECT_EQ(Scalar("SELECT NOM_INDEX FROM NOM WHERE NDEF_CODE=3 AND NOM_CODE='42'"), 42);
    EXPECT_FALSE(fb.db().IBTrans().InTransaction() &&
                 Scalar("SELECT COUNT(*) FROM NOM WHERE NOM_CODE='42'") != 1);

    // An empty name is refused and the row stays in edit.
    ASSERT_TRUE(f.ItemInsert());
    r = f.ItemModel->editRow();
    f.ItemModel->setData(f.ItemModel->index(r, 0), "43");
    rec.messages.clear();
    EXPECT_FALSE(f.ItemPost());
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.messages[0], ItemCheckMessage(ItemCheck::EmptyName));
    EXPECT_TRUE(f.ItemModel->editing());
    f.ItemModel->cancelEdit();

    // Nomenclatures kept by registers take no new items here.
    ASSERT_TRUE(f.LocateNom(9));
    rec.messages.clear();
    EXPECT_FALSE(f.ItemInsert());
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.messages[0], msg::NoNewRegisterItems());
}

// The nomenclature form wrote a pending item when it closed and, when the write was refused
// (an empty name), closed anyway: the typed item was lost without a choice.
TEST_F(NomFormTest, ARefusedItemOnClosingKeepsTheFormOpenUntilTheUserLeavesIt)
{
    TNomForm f(dm, true);
    f.show();
    ASSERT_TRUE(f.LocateNom(3));
    ASSERT_TRUE(f.ItemInsert());
    f.ItemModel->setData(f.ItemModel->index(f.ItemModel->editRow(), 0), "43");

    rec.answer = false;
    QTest::mouseClick(f.BtnExit, Qt::LeftButton);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.ItemModel->editing());
    ASSERT_FALSE(rec.questions.isEmpty());

    rec.answer = true;
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOM WHERE NOM_CODE='43'"), 0);
}

TEST_F(NomFormTest, RightAlignedCodeRefusesLetters)
{
    AddNom(20, "R");
    Exec("INSERT INTO NOM VALUES (20, '41', 'Ел 41', 41, 'ЕЛ 41')");
    TNomForm f(dm, true);
    f.FormActivate();
    ASSERT_TRUE(f.LocateNom(20));
    ASSERT_TRUE(f.ItemInsert());
    int r = f.ItemModel->editRow();
    EXPECT_EQ(f.ItemModel->value(r, "NOM_CODE").toString(), "42") << "the next after the largest";
    EXPECT_FALSE(f.ItemModel->setData(f.ItemModel->index(r, 0), "A1"));
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.messages[0], msg::BadNumericCode());
}

TEST_F(NomFormTest, RecalcAndPrintInEveryOutput)
{
    AddNom(20, "L");
    for (const char *c : {"10", "2", "7"})
        AddItem(20, c);
    QTemporaryDir work;
    TNomForm f(dm, true);
    f.WorkDir = work.path();
    f.SysName = "Фирма ООД";
    f.FormActivate();
    f.CalcMaxLClick();
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join("|").toStdString();
    EXPECT_EQ(rec.progress, (QStringList{msg::RecalcCaption()}));
    ASSERT_TRUE(f.LocateNom(20));
    EXPECT_EQ(f.CurrentNomAlign(), "R");
    EXPECT_EQ(ItemCodes(f), (QStringList{"2", "7", "10"})) << "right-aligned: by the index";

    QList<NomItemRow> printed;
    // DOSSPR.TXT is written; PAGEVIEW itself is not beside the tests (the user is told).
    f.BtnPrintClick(TNomForm::PrintTarget::Dos, &printed);
    ASSERT_EQ(printed.size(), 3);
    EXPECT_EQ(printed[0].code, "2");
    EXPECT_EQ(printed[2].code, "10");
    QFile dos(work.filePath("DOSSPR.TXT"));
    ASSERT_TRUE(dos.open(QIODevice::ReadOnly));
    QByteArray text = dos.readAll();
    EXPECT_LT(text.indexOf("\n|2 "), text.indexOf("\n|10 ")) << text.toStdString();
    ASSERT_TRUE(f.BtnPrintClick(TNomForm::PrintTarget::Excel, &printed));

    TRptFormNom rep;
    rep.SysName = f.SysName;
    EXPECT_EQ(rep.PageCount(), 1);

    // The print keeps the items' begins-with filter.
    f.EditItem->setText("1");
    f.BtnSrchItemClick();
    f.BtnPrintClick(TNomForm::PrintTarget::Dos, &printed);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].code, "10");
}

TEST_F(NomFormTest, NomenclatureDeleteChecksThenAsks)
{
    AddNom(17);
    AddItem(17, "P");
    TNomForm f(dm, true);
    f.FormActivate();
    ASSERT_TRUE(f.LocateNom(3));
    f.NomDelete(DeleteKind::Def);
    EXPECT_EQ(rec.messages, (QStringList{msg::NomUsed(3, "Обекти")}));
    EXPECT_TRUE(rec.questions.isEmpty()) << "refused before any confirmation";

    ASSERT_TRUE(f.LocateNom(17));
    rec.answer = false;
    f.NomDelete(DeleteKind::Def);
    EXPECT_EQ(rec.questions.last(), msg::ConfirmDeleteNom(17, "Ном 17"));
    EXPECT_TRUE(f.LocateNom(17));
    rec.answer = true;
    f.NomDelete(DeleteKind::Def);
    EXPECT_FALSE(f.LocateNom(17));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOM WHERE NDEF_CODE=17"), 0);

    TNomForm noRight(dm, false);
    noRight.FormActivate();
    ASSERT_TRUE(noRight.LocateNom(4));
    rec.messages.clear();
    noRight.NomDelete(DeleteKind::Nom);
    EXPECT_EQ(rec.messages, (QStringList{mirt::reg::NoRightText()}));
}

TEST_F(NomFormTest, NewNomenclatureIsSavedAndCodeZeroRefused)
{
    TNomForm f(dm, true);
    f.FormActivate();
    ASSERT_TRUE(f.NomInsert());
    int r = f.NomModel->editRow();
    f.NomModel->setData(f.NomModel->index(r, 1), "Нулева");
    EXPECT_FALSE(f.NomPost());
    EXPECT_EQ(rec.messages, (QStringList{msg::ZeroNomCode()}));

    ASSERT_TRUE(f.NomInsert());
    r = f.NomModel->editRow();
    f.NomModel->setData(f.NomModel->index(r, 0), "40");
    f.NomModel->setData(f.NomModel->index(r, 1), "Проекти");
    f.NomModel->setData(f.NomModel->index(r, 2), "дясно");
    EXPECT_TRUE(f.NomPost());
    EXPECT_EQ(f.CurrentNomCode(), 40);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOMDEF WHERE NDEF_CODE=40 AND NDEF_ALIGN='R' AND "
                     "NDEFNAME=?",
                     {"ПРОЕКТИ"}),
              1);
}

TEST_F(NomFormTest, AutoNumbFormBringsCountersInStep)
{
    AddItem(2, "ДДС-ДФ");
    AddItem(2, "РКО");
    QTemporaryDir dir;
    QSqlDatabase work = mirt::local::Open(dir.filePath("MirtMain.db"), "nomform_work", false);
    {
        QSqlQuery q(work);
        ASSERT_TRUE(q.exec("CREATE TABLE AUTONUMB(DocType VARCHAR(20),DocName VARCHAR(40),"
                           "NextNumb VARCHAR(10),PRIMARY KEY (DocType))"));
        ASSERT_TRUE(q.exec("INSERT INTO AUTONUMB VALUES ('ПКО', 'Стар', '5')"));
        mirt::autonumb::TAutoNumbForm f(fb.db(), work);
        ASSERT_TRUE(f.FormActivate());
        QStringList keys;
        for (int i = 0; i < f.Table->rowCount(); ++i)
            keys << f.Table->index(i, 0).data().toString();
        EXPECT_EQ(keys, (QStringList{"ДДС", "РКО"}));
        EXPECT_FALSE(f.Table->flags(f.Table->index(0, 0)) & Qt::ItemIsEditable);
        EXPECT_TRUE(f.Table->setData(f.Table->index(1, 2), "0000000123456"));
        ASSERT_TRUE(q.exec("SELECT NextNumb FROM AUTONUMB WHERE DocType='РКО'"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), "0000000123") << "the column keeps its width";
    }
    work = QSqlDatabase();
    mirt::local::Close("nomform_work");
}

} // namespace

int main(int argc, char **argv)
{
    return mirt::test::runGuiTests(argc, argv);
}
