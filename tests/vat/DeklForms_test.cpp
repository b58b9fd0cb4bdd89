// Smoke tests of the VAT return forms offscreen: the menu's action is registered, the return
// form processes a month into its cells, the start-data form shows its rows.
#include "DeklDDS.h"
#include "support/DateFields.h"
#include "DateCalendar.h"
#include "DeklStartForm.h"
#include "DeklSuite.h"
#include "Deklar.h"
#include "Features.h"
#include "MainDat.h"
#include "RepDekl.h"
#include "SysPar.h"
#include "UiRecorder.h"

#include <QApplication>
#include <QHeaderView>
#include <QFontMetrics>
#include <QButtonGroup>
#include <QSpinBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace mirt;
using namespace mirt::vat;
using vattest::S;

namespace {

class DeklFormsTest : public vattest::DeklSuite<DeklFormsTest>
{
protected:
    static void SetUpTestSuite()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QApplication::instance()) {
            static int argc = 1;
            static char arg0[] = "deklforms";
            static char *argv[] = {arg0, nullptr};
            new QApplication(argc, argv);
        }
        test::prepareFirebird();
        DeklSuite::SetUpTestSuite();
        Exec("INSERT INTO DDS2007 (GODMES, LOCKMES) VALUES ('202402', '1')");
        Exec("INSERT INTO DNEV (DNEV_YEAR, DNEV_MESEC, DNEV_DOCKEY, DNEV_SDELKA, DNEV_SUMA, "
             "DNEV_DDS) VALUES (2024, 3, 1, 201, 1000, 200)");
    }
    void SetUp() override
    {
        // The forms reload the parameters from the database; the test database has its own.
        ASSERT_TRUE(LoadSysParams(fb->db()));
        WorkYear = 2024;
    }
    vattest::Recorder rec;
};

} // namespace

TEST_F(DeklFormsTest, MenuActionIsRegistered)
{
    shell::ClearFeatures();
    RegisterDeklFeatures();
    EXPECT_TRUE(shell::HasFeature("DDSSprDekl"));
    TDeklDDSForm menu(fb->db());
    EXPECT_EQ(menu.DDSGroup->buttons().size(), 5);
    EXPECT_EQ(menu.DDSGroup->checkedId(), 1);
}

TEST_F(DeklFormsTest, ReturnFormProcessesAMonthIntoItsCells)
{
    // The form reloads the working month from the parameters.
    Exec("UPDATE SYSPAR SET SYS_TEKMES = 3");
    TDeklarForm form(fb->db());
    form.show();
    QApplication::processEvents();
    // February is closed: the return opens on March, the month after it.
    EXPECT_EQ(S(form.textEdit("D0003")->text()), "202403");
    EXPECT_EQ(form.findChild<QSpinBox *>()->value(), 3);
    form.findChild<QSpinBox *>()->setValue(3);
    form.ProcessBtnClick();
    EXPECT_EQ(S(form.textEdit("D0003")->text()), "202403");
    EXPECT_EQ(S(form.cellEdit(11)->text()), "1000.00");
    EXPECT_EQ(S(form.cellEdit(50)->text()), "200.00");
    EXPECT_TRUE(form.cellEdit(11)->isReadOnly());
    EXPECT_FALSE(form.cellEdit(43)->isReadOnly());
    form.cellEdit(43)->setText("50");
    emit form.cellEdit(43)->editingFinished();
    EXPECT_EQ(S(form.cellEdit(40)->text()), "50.00");
    EXPECT_EQ(S(form.cellEdit(50)->text()), "150.00");
    // The VIES tab's column titles were cut: each column is as wide as its title.
    const QTableWidget *vies = nullptr;
    for (const QTableWidget *g : form.findChildren<QTableWidget *>())
        if (g->columnCount() == 6 && g->horizontalHeaderItem(1)->text() == "ИН по ДДС")
            vies = g;
    ASSERT_NE(vies, nullptr);
    const QHeaderView *h = vies->horizontalHeader();
    for (int c = 0; c < vies->columnCount(); ++c) {
        const QString title = vies->horizontalHeaderItem(c)->text();
        EXPECT_GE(h->sectionSize(c), QFontMetrics(h->font()).horizontalAdvance(title)) << S(title);
    }
    form.close();
    Exec("UPDATE SYSPAR SET SYS_TEKMES = 1");
}

TEST_F(DeklFormsTest, StartFormShowsItsRows)
{
    TDeklStartForm form(fb->db());
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(S(form.Period->text()), "202402");
    EXPECT_EQ(S(form.SprGrid->item(3, 0)->text()), "202402");
    EXPECT_EQ(S(form.OborGrid->item(0, 0)->text()), "202303");
    // A closed start month is shown read-only.
    EXPECT_EQ(form.OborGrid->editTriggers(), QAbstractItemView::NoEditTriggers);
    form.close();
}

TEST_F(DeklFormsTest, PrintLayoutsTakeTheShownReturn)
{
    DeklShown d;
    d.header.D0003 = "202403";
    d.header.D0001 = "BG123456789";
    d.header.MOL = "Иван Иванов";
    d.cells[11] = Money::Units(1000);
    TRepDeklMesForm rep;
    rep.Fill(d, false, QDate(2024, 4, 14));
    EXPECT_EQ(S(rep.PeriodLbl->text), "03/2024");
    EXPECT_EQ(S(rep.InDDSLbl->text), "ИН по ДДС: BG123456789");
    EXPECT_EQ(S(rep.Kol.value(11)->text), "1000.00");
    EXPECT_EQ(rep.Kol.size(), 30);
    EXPECT_EQ(S(rep.DeclareLbl->text), "Иван Иванов декларирам, че:");
    EXPECT_EQ(S(rep.DateLbl->text), "14/04/2024");
    EXPECT_EQ(S(rep.MarkLbl->text), "");
    rep.Fill(d, true, QDate(2024, 4, 14));
    EXPECT_EQ(S(rep.MarkLbl->text), "X");
    EXPECT_EQ(rep.PageCount(), 1);

    TRepVIESForm vies;
    vies.Fill(d.header, {{"AT1", Money::Units(5), {}, {}, "03/2024"}}, QDate(2024, 4, 14));
    EXPECT_EQ(vies.cdsVIESRep.rowCount(), 1);
    EXPECT_EQ(S(vies.MarkR->text), "X");
    EXPECT_EQ(vies.PageCount(), 1);
}

TEST_F(DeklFormsTest, SavedCorrectionsAreSaidToBeSaved)
{
    // "Запис на корекциите (F2)" stored the month and said nothing: the user could not tell
    // whether anything was written.
    test::UiRecorder ui;
    Exec("UPDATE SYSPAR SET SYS_TEKMES = 3");
    TDeklarForm form(fb->db());
    form.show();
    QApplication::processEvents();
    auto button = [&form](const char *text) {
        for (QPushButton *b : form.findChildren<QPushButton *>())
            if (b->text() == QString::fromUtf8(text))
                return b;
        ADD_FAILURE() << text;
        return static_cast<QPushButton *>(nullptr);
    };
    QPushButton *save = button("&Запис на корекциите (F2)");
    ASSERT_NE(save, nullptr);
    form.ProcessBtnClick();
    // The declarant's data the return needs.
    for (auto [field, text] : {std::pair{"EIK", "123456789"}, {"D0002", "Мирт ООД"},
                               {"City", "София"}, {"Address", "ул. Първа 1"},
                               {"MOL", "Иван Петров"}, {"Dluznost", "управител"},
                               {"D0001", "BG123456789"}, {"D0004", "7001011234/Иван Петров"}})
        if (QLineEdit *e = form.textEdit(field))
            e->setText(QString::fromUtf8(text));
    EXPECT_EQ(S(form.textEdit("D0003")->text()), "202403") << S(ui.messages.join('|'));
    ui.messages.clear();
    rec.messages.clear();
    ASSERT_TRUE(save->isEnabled() && save->isVisible());
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_EQ(ui.messages.size(), 1) << S(rec.messages.join('|'));
    EXPECT_EQ(S(ui.messages[0]), "Корекциите в справка-декларацията за март 2024 са записани.");
    form.close();
    Exec("DELETE FROM DDS2007 WHERE GODMES = '202403'");
    Exec("UPDATE SYSPAR SET SYS_TEKMES = 1");
}

TEST_F(DeklFormsTest, TheReturnsDateIsTheProgramsOwnField)
{
    // Every date field of the program is its own: dd.mm.yyyy over the mask with the
    // Bulgarian calendar, never Qt's English date editor.
    TDeklarForm form(fb->db());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    mirt::test::ExpectNoQtDateEdit(&form, "return");
    mirt::test::ExpectProgramDateField(form.findChild<mirt::shell::TDateField *>(), "Дата");
}
