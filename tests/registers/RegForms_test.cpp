// The register forms offscreen on a fresh database: activation rules of the chooser protocol.
#include "DateFields.h"
#include "support/TestApp.h"
#include "FbFixture.h"
#include "Kontr.h"
#include "MatInfo.h"
#include "MatZap.h"
#include "Prompt.h"
#include "RegForms.h"
#include "RegSession.h"
#include "RateTestSupport.h"
#include "ValNom.h"
#include "VKurs.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <deque>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace mirt::reg;

namespace {

struct Recorder : mirt::Prompter
{
    QStringList messages;
    void message(mirt::PromptIcon, const QString &, const QString &text) override
    {
        messages << text;
    }
    // Every question is recorded; `answers` answers them in turn, then No.
    bool ask(mirt::PromptIcon, const QString &, const QString &text, bool) override
    {
        questions << text;
        if (answers.empty())
            return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    QStringList questions;
    std::deque<bool> answers;
};

class RegFormsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fb.ok()) << fb.error().toStdString();
        ASSERT_TRUE(fb.loadSmallChart());
        Session().db = &fb.db();
        Session().WorkYear = 2024;
        mirt::SetPrompter(&rec);
        CreateRegisterForms(nullptr);
    }
    void TearDown() override
    {
        FreeRegisterForms();
        mirt::SetPrompter(nullptr);
        Session().db = nullptr;
    }
    QVariant One(const QString &sql)
    {
        mirt::db::ensureRead(fb.db());
        QSqlQuery q = fb.db().query();
        return fb.db().exec(q, sql) && q.next() ? q.value(0) : QVariant();
    }
    mirt::test::FbDatabase fb;
    Recorder rec;
};

// Answers the next file dialog with `path` as soon as the form shows it.
void AnswerFileDialog(const QString &path, int tries = 100)
{
    QTimer::singleShot(0, qApp, [path, tries] {
        auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!d) {
            if (tries > 0)
                AnswerFileDialog(path, tries - 1);
            return;
        }
        d->selectFile(path);
        QMetaObject::invokeMethod(d, "accept");
    });
}

// The button with the caption, among the form's own.
QPushButton *ButtonOf(QWidget *form, const QString &caption)
{
    for (QPushButton *b : form->findChildren<QPushButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

} // namespace

TEST_F(RegFormsTest, RateImportGoesOnPastAFailingRowAndShowsTheCounts)
{
    // The database refuses the middle row of the file.
    regtest::RefuseRatesOn(fb.db(), QDate(2024, 5, 2));
    namespace dp = mirt::datapacket;
    dp::DataPacket p = VKursDb::XmlLayout();
    for (int day = 1; day <= 3; ++day)
        p.rows << QVariantList{QDate(2024, 5, day), "USD", 0.0, 1.7 + day / 100.0};
    const QString path = fb.dir() + "/Valkurs.xml";
    QString error;
    ASSERT_TRUE(dp::Save(path, p, &error)) << error.toStdString();

    VKursForm->show();
    QPushButton *import = ButtonOf(VKursForm, QStringLiteral("&Импорт"));
    ASSERT_NE(import, nullptr);
    AnswerFileDialog(path);
    import->setFocus();
    QTest::keyClick(import, Qt::Key_Space);
    ASSERT_FALSE(rec.messages.isEmpty());
    const QString shown = rec.messages.last();
    EXPECT_TRUE(shown.startsWith("Грешка: Ред 2: ")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("\rпри опит за импорт на валутните курсове от файл: " + path +
                               "\rДобавени редове: 2\rНеуспешни редове: 1"))
        << shown.toStdString();
    EXPECT_EQ(One("SELECT COUNT(*) FROM VKURS WHERE VALK_DATA IN ('2024-05-01', '2024-05-03')")
                  .toInt(),
              2);
    EXPECT_EQ(One("SELECT COUNT(*) FROM VKURS WHERE VALK_DATA = '2024-05-02'").toInt(), 0);
    // The register shows what was added.
    EXPECT_EQ(VKursForm->model()->rowCount(), 2);
    VKursForm->reject();
}

// The rate grids showed a stored rate as its shortest text: "1.7" in one row beside
// "1.95583" in the next, so the user could not compare rates digit by digit.
TEST_F(RegFormsTest, RateGridsShowEveryRateWithSixDecimals)
{
    const auto shown = [](QAbstractItemModel *m, const QString &title) {
        QStringList out;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == title)
                for (int r = 0; r < m->rowCount(); ++r)
                    out << m->index(r, c).data().toString();
        return out;
    };
    {
        mirt::db::Database &d = fb.db();
        mirt::db::ensureRead(d);
        QSqlQuery q = d.query();
        ASSERT_TRUE(d.exec(q, "INSERT INTO VKURS (VALK_DATA, VALK_VAL, VALK_KURS, VALK_BNBKURS) "
                              "VALUES ('2024-05-01', 'EURO', 0, 1.7)"))
            << d.lastError().toStdString();
        ASSERT_TRUE(d.exec(q, "UPDATE VAL SET VAL_BNB = 1.7 WHERE VAL_CODE = 'EURO'"));
        ASSERT_TRUE(d.IBTrans().Commit());
    }
    VKursForm->show();
    EXPECT_EQ(shown(VKursForm->model(), "Курс БНБ"), QStringList{"1.700000"});
    VKursForm->reject();
    ValForm->show();
    const QStringList vals = shown(ValForm->model(), "Курс БНБ");
    EXPECT_TRUE(vals.contains("1.700000")) << vals.join('|').toStdString();
    for (const QString &v : vals)
        EXPECT_EQ(v.section('.', 1).size(), 6) << v.toStdString();
    ValForm->reject();
}

TEST_F(RegFormsTest, ContractorActivation)
{
    // No sort mode, no search text: identification-number order at the first row.
    KontrForm->show();
    EXPECT_EQ(KontrForm->KontrSortField(), "KONT_BULSTAT");
    EXPECT_EQ(KontrForm->currentRow(), 0);
    EXPECT_EQ(KontrForm->Tag, 1);
    KontrForm->reject();
    EXPECT_EQ(KontrForm->Tag, 0);

    // A whole identification number nobody has starts a new row carrying it.
    KontrSortMode = 2;
    KontrSearchText = "987654321";
    KontrForm->show();
    EXPECT_TRUE(KontrForm->model()->editingNew());
    EXPECT_EQ(KontrForm->model()->editRecord().value("KONT_BULSTAT").toString(), "987654321");
    KontrForm->model()->cancelEdit();
    KontrForm->reject();
    EXPECT_EQ(KontrSortMode, 0);
    EXPECT_TRUE(KontrSearchText.isEmpty());
}

TEST_F(RegFormsTest, PrefilledContractorIsSavedWithItsName)
{
    KontrNewBulstat = "111222333";
    KontrNewDanNomer = "BG111222333";
    KontrForm->Tag = 99;
    KontrForm->show();
    ASSERT_TRUE(KontrForm->model()->editingNew());
    EXPECT_EQ(KontrForm->model()->editRecord().value("KONT_CODE").toString(), "3");
    KontrForm->model()->setEditValue("KONT_NAME", "Нов контрагент");
    ASSERT_TRUE(KontrForm->postEdit()) << rec.messages.join("|").toStdString();
    EXPECT_EQ(KontrForm->GetBulstat(), "111222333");
    EXPECT_EQ(KontrForm->GetName(), "Нов контрагент");
    EXPECT_EQ(One("SELECT KONT_DAN FROM KONTR WHERE KONT_CODE = '3'").toString(), "BG111222333");
    KontrForm->accept();
}

TEST_F(RegFormsTest, ContractorTakesAWholeIbanAndItsPanelTakesNoTyping)
{
    // A 22-character Bulgarian IBAN typed into the contractors' grid was refused ("допуска
    // най-много 20 знака", a column of 20), and the fields above the grid looked editable but
    // dropped what was typed into them.
    KontrForm->setMode(mirt::lookup::LookupDialog::Mode::Editor);
    KontrForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(KontrForm));
    const int row = KontrForm->model()->find("KONT_CODE", "1");
    ASSERT_GE(row, 0);
    QTableView *g = KontrForm->grid();
    g->setFocus();
    g->setCurrentIndex(KontrForm->model()->index(row, KontrForm->model()->columnOf("KONT_BANKSMET")));
    const QString iban = QStringLiteral("BG80BNBG96611020345678");
    for (QChar ch : iban)
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(ch),
                            Qt::NoModifier);
    ASSERT_TRUE(KontrForm->postEdit()) << rec.messages.join("|").toStdString();
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.messages.join("|").toStdString();
    EXPECT_EQ(One("SELECT KONT_BANKSMET FROM KONTR WHERE KONT_CODE = '1'").toString(), iban);
    const int shown = KontrForm->model()->find("KONT_CODE", "1");
    EXPECT_EQ(KontrForm->model()->value(shown, "KONT_BANKSMET").toString(), iban);

    // The panel's fields are read-only and look so.
    const QList<QLineEdit *> panel = KontrForm->findChildren<QLineEdit *>("KONT_NAME");
    ASSERT_EQ(panel.size(), 1);
    QLineEdit *name = panel[0];
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_EQ(name->palette().color(QPalette::Base), KontrForm->palette().color(QPalette::Window));
    const QString before = name->text();
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QStringLiteral("Х"), Qt::NoModifier);
    EXPECT_EQ(name->text(), before);
    KontrForm->reject();
}

TEST_F(RegFormsTest, RateTypedWithItsDateAndFiveDecimals)
{
    // The rates' cell editors were Qt's own: the date in English ("1 Nov 2026"), refused as
    // an invalid date when written back, and the rate in a spin box of two decimals, so
    // 1.95583 was stored as 1.95.
    VKursForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(VKursForm));
    QToolBar *nav = VKursForm->navigator();
    QTest::mouseClick(nav->widgetForAction(nav->actions()[4]), Qt::LeftButton); // "+"
    ASSERT_TRUE(VKursForm->model()->editingNew());
    const int row = VKursForm->currentRow();
    auto cell = [&](const char *field, const QString &text) {
        const QRect r = VKursForm->grid()->visualRect(
            VKursForm->model()->index(row, VKursForm->model()->columnOf(field)));
        QTest::mouseClick(VKursForm->grid()->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseClick(VKursForm->grid()->viewport(), Qt::LeftButton, {}, r.center());
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                QString(ch), Qt::NoModifier);
        QLineEdit *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        return e ? e->displayText() : QString();
    };
    EXPECT_EQ(cell("VALK_DATA", "02112026"), "02.11.2026");
    // The date cell's editor is the program's date field, calendar and all.
    mirt::test::ExpectProgramDateField(qobject_cast<QLineEdit *>(QApplication::focusWidget()),
                                       "rate date");
    mirt::test::ExpectNoQtDateEdit(VKursForm, "rates");
    // The form active again after the calendar (the offscreen platform hands it back by events).
    VKursForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(VKursForm));
    EXPECT_EQ(cell("VALK_VAL", "USD"), "USD");
    EXPECT_EQ(cell("VALK_BNBKURS", "1,95583"), "1,95583");
    QTest::mouseClick(nav->widgetForAction(nav->actions()[7]), Qt::LeftButton); // "✓"
    EXPECT_FALSE(VKursForm->model()->editing()) << rec.messages.join("|").toStdString();
    EXPECT_DOUBLE_EQ(One("SELECT VALK_BNBKURS FROM VKURS WHERE VALK_VAL = 'USD' AND "
                         "VALK_DATA = '2026-11-03'").toDouble(),
                     1.95583);
    VKursForm->reject();
}

TEST_F(RegFormsTest, HalfFilledRowAsksBeforeItIsDropped)
{
    // A new row without its name was dropped without a word when the register closed: what the
    // user had typed into it was lost.
    // A whole identification number nobody has starts a new row carrying it.
    KontrSortMode = 2;
    KontrSearchText = "111222444";
    KontrForm->show();
    ASSERT_TRUE(KontrForm->model()->editingNew());
    KontrForm->model()->setEditValue("KONT_CITY", "Пловдив");
    ASSERT_TRUE(KontrForm->model()->editModified());
    rec.questions.clear();
    rec.answers = {true};  // complete it
    QTest::keyClick(KontrForm, Qt::Key_Escape);
    ASSERT_EQ(rec.questions.size(), 1);
    EXPECT_EQ(rec.questions[0], "Редът не е попълнен (код и наименование) и няма да бъде "
                                "записан.\nЖелаете ли да го допълните?");
    EXPECT_TRUE(KontrForm->isVisible());
    EXPECT_TRUE(KontrForm->model()->editing()) << "the row stays to be completed";
    EXPECT_EQ(KontrForm->model()->editRecord().value("KONT_CITY").toString(), "Пловдив");
    rec.answers = {false};  // leave it
    KontrForm->reject();
    EXPECT_FALSE(KontrForm->isVisible());
    EXPECT_EQ(One("SELECT COUNT(*) FROM KONTR WHERE KONT_BULSTAT = '111222444'").toInt(), 0);
}

TEST_F(RegFormsTest, KindChangeAndHoldingsMessage)
{
    MatForm->show();
    EXPECT_EQ(MatKind, 1);
    const int kind1 = MatForm->model()->rowCount();
    EXPECT_EQ(kind1, 2); // materials 125 and 126 of the small chart
    MatForm->CBoxVid->setCurrentText("Стоки");
    EXPECT_EQ(MatKind, 3);
    EXPECT_EQ(MatForm->model()->rowCount(), 0);
    MatForm->CBoxVid->setCurrentText("Материали");
    ASSERT_EQ(MatForm->model()->rowCount(), 2);
    MatForm->setCurrentRow(0);
    const QString name = MatForm->GetName();
    // Nothing posted: the message instead of the holdings form.
    MatForm->ShowHoldings();
    ASSERT_FALSE(rec.messages.isEmpty());
    EXPECT_EQ(rec.messages.last(), "Няма наличности от " + name + ".");
    MatForm->reject();
}

QStringList Column(const mirt::lookup::LookupDialog &d, const QString &field)
{
    QStringList out;
    for (int r = 0; r < d.model()->rowCount(); ++r)
        out << d.model()->value(r, field).toString();
    return out;
}

TEST_F(RegFormsTest, ContractorOrderButtonsPanelAndIdentificationLength)
{
    {
        mirt::db::WriteGuard g(fb.db().IBTrans());
        QSqlQuery q = fb.db().query();
        ASSERT_TRUE(fb.db().exec(q, "INSERT INTO KONTR (KONT_CODE, KONT_NAME, KONTNAME, KONT_INDEX, "
                                    "KONT_BULSTAT, KONT_DAN) VALUES ('3', 'Артекс', 'АРТЕКС', 3, "
                                    "'000111', 'BG000111')"));
        ASSERT_TRUE(g.commit());
    }
    KontrForm->show();
    struct Case
    {
        const char *button, *sortField;
        QStringList codes;
    };
    const Case cases[] = {{"&По име", "KONTNAME", {"3", "1", "2"}},
                          {"По код", "KONT_INDEX", {"1", "2", "3"}}, // the contractors' codes are numbers
                          {"По идент. No по ДДС", "KONT_DAN", {"1", "2", "3"}},
                          {"По идент. No", "KONT_BULSTAT", {"1", "2", "3"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        QPushButton *b = ButtonOf(KontrForm, c.button);
        ASSERT_NE(b, nullptr);
        KontrForm->searchBox()->setText("Д");
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(KontrForm->KontrSortField(), c.sortField);
        EXPECT_EQ(Column(*KontrForm, "KONT_CODE"), c.codes);
        EXPECT_TRUE(KontrForm->searchBox()->text().isEmpty()) << "an order starts the search afresh";
    }
    // The read-only panel follows the current row.
    auto *name = KontrForm->findChild<QLineEdit *>("KONT_NAME");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->isReadOnly());
    KontrForm->setCurrentRow(2);
    EXPECT_EQ(name->text(), KontrForm->GetName());
    // The search box's caption, and the exchange rates' own.
    EXPECT_EQ(KontrForm->findChild<QLabel *>()->text(), "Филтър");
    EXPECT_EQ(VKursForm->findChild<QLabel *>()->text(), "&Шаблон");
    // The register's buttons squeezed the search box to the width of two letters.
    KontrForm->resize(KontrForm->minimumSizeHint());
    QApplication::processEvents();
    const QFontMetrics fm(KontrForm->searchBox()->font());
    EXPECT_GE(KontrForm->searchBox()->width(), fm.horizontalAdvance(QStringLiteral("0000000000")));
    KontrForm->reject();

    // Identification numbers take 15 characters in the register editor.
    KontrForm->setMode(mirt::lookup::LookupDialog::Mode::Editor);
    KontrForm->show();
    for (const char *field : {"KONT_BULSTAT", "KONT_DAN"}) {
        SCOPED_TRACE(field);
        const QModelIndex i = KontrForm->model()->index(0, KontrForm->model()->columnOf(field));
        KontrForm->grid()->setFocus();
        KontrForm->grid()->setCurrentIndex(i);
        KontrForm->grid()->edit(i);
        auto *editor = KontrForm->grid()->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->maxLength(), 15);
        KontrForm->model()->cancelEdit();
        KontrForm->grid()->setFocus();
    }
    KontrForm->reject();
    KontrForm->setMode(mirt::lookup::LookupDialog::Mode::Chooser);
}

TEST_F(RegFormsTest, StockEditPanelEditsTheRowAndHalfFilledRowsAreDroppedOnClosing)
{
    MatForm->setMode(mirt::lookup::LookupDialog::Mode::Editor);
    MatForm->show();
    ASSERT_EQ(MatForm->model()->rowCount(), 2);
    MatForm->setCurrentRow(1);
    auto *name = MatForm->findChild<QLineEdit *>("MAT_NAME");
    auto *method = MatForm->findChild<QLineEdit *>("MAT_METOD");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(method, nullptr);
    EXPECT_TRUE(method->isReadOnly());
    EXPECT_FALSE(name->isReadOnly());
    name->setFocus();
    name->selectAll();
    for (QChar ch : QString("  Рафинирана захар "))
        QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(MatForm->model()->editing());
    ASSERT_TRUE(MatForm->postEdit()) << rec.messages.join("|").toStdString();
    EXPECT_EQ(One("SELECT MAT_NAME FROM MAT WHERE MAT_KEY = '1126'").toString(), "Рафинирана захар");

    // A new row with a code and no name is dropped on closing, without a warning.
    const int before = int(rec.messages.size());
    ASSERT_TRUE(MatForm->insertRow());
    MatForm->model()->setEditValue("MAT_CODE", "777");
    MatForm->reject();
    EXPECT_EQ(rec.messages.size(), before);
    EXPECT_EQ(One("SELECT COUNT(*) FROM MAT WHERE MAT_CODE = '777'").toInt(), 0);
    MatForm->setMode(mirt::lookup::LookupDialog::Mode::Chooser);
}

int main(int argc, char **argv)
{
    return mirt::test::runGuiTests(argc, argv);
}
