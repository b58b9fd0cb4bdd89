// The turnover sheet by months on the screen, driven by keys: the month range bounded by the
// working month, F10 fills the sheet with the first rows of the blocks coloured, a second F10
// without a change does nothing, grouping turns the drill-downs off, and a row opens its
// account's documents and analytical sheet for its month.
#include "SprOborMForm.h"

#include "AccountsForms.h"
#include "SprAnDateForm.h"
#include "SprAnalForm.h"
#include "OfficeAuto.h"
#include "OutputHooks.h"
#include "SysPar.h"
#include "platform/ZipRead.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>

using namespace mirt::accounts;
using mirt::test::PressKey;
using mirt::test::ReplaceKeys;

namespace {

class SprOborMFormTest : public mirt::test::AccountsFormSuite<SprOborMFormTest>
{
protected:
    static void SetUpTestSuite()
    {
        AccountsFormSuite::SetUpTestSuite();
        mirt::test::PostApril(db());
        mirt::test::SetWorkingMonth(db(), 4);
    }

    static QStringList Codes(const TSprOborMForm &form)
    {
        const QAbstractItemModel *m = form.GridObor->model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->data(m->index(r, 1)).toString() + '/' + m->data(m->index(r, 3)).toString();
        return out;
    }

    int MemOborRows()
    {
        QSqlQuery q(mWork);
        EXPECT_TRUE(q.exec("SELECT COUNT(*) FROM MEMOBOR") && q.next());
        return q.value(0).toInt();
    }
};

TEST_F(SprOborMFormTest, KeysBuildTheSheetOnceForEachChange)
{
    TSprOborMForm form(db(), mWork);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Оборотна ведомост по месеци");
    EXPECT_EQ(form.Tag, 1);
    EXPECT_EQ(form.StartMes->maximum(), 4);
    EXPECT_EQ(form.EndMes->value(), 4);
    EXPECT_FALSE(form.BtnPrint->isEnabled());
    ReplaceKeys(form.StartMes, "7"); // beyond the working month
    EXPECT_EQ(form.StartMes->value(), 4);
    ReplaceKeys(form.StartMes, "2");
    PressKey(form.StartMes, Qt::Key_F10);
    ASSERT_TRUE(form.BtnPrint->isEnabled()) << mUi.Texts().join('\n').toStdString();
    EXPECT_EQ(Codes(form), QStringList({"302/2", "/3", "/4", "ОБЩО/", "401/2", "/3", "/4", "ОБЩО/",
                                        "501/3", "/4", "ОБЩО/"}));
    const QAbstractItemModel *m = form.GridObor->model();
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), "Месец");
    EXPECT_EQ(m->data(m->index(6, 9)).toString(), "1124.80");
    EXPECT_EQ(m->data(m->index(4, 1), Qt::BackgroundRole).value<QColor>(), QColor(0xff, 0xff, 0xe1));
    EXPECT_FALSE(m->data(m->index(5, 1), Qt::BackgroundRole).isValid());
    EXPECT_TRUE(form.GridObor->isColumnHidden(0));

    // Without a change F10 leaves the sheet alone; a changed account builds it anew.
    QSqlQuery q(mWork);
    ASSERT_TRUE(q.exec("DELETE FROM MEMOBOR"));
    PressKey(form.GridObor, Qt::Key_F10);
    EXPECT_EQ(MemOborRows(), 0);
    ReplaceKeys(form.Smetka, "401");
    PressKey(form.Smetka, Qt::Key_F10);
    EXPECT_EQ(Codes(form), QStringList({"401/2", "/3", "/4", "ОБЩО/"}));

    // Grouping by the first three characters; the drill-downs are off meanwhile.
    ReplaceKeys(form.Smetka, "");
    QTest::keyClick(form.GroupCheck, Qt::Key_Space);
    EXPECT_TRUE(form.BrZnak->isEnabled());
    EXPECT_FALSE(form.DocView->isEnabled());
    ReplaceKeys(form.StartMes, "4");
    PressKey(form.StartMes, Qt::Key_F10);
    EXPECT_EQ(Codes(form), QStringList({"302/4", "401/4", "501/4"}));

    // A reversed range is refused.
    QTest::keyClick(form.GroupCheck, Qt::Key_Space);
    ReplaceKeys(form.EndMes, "3");
    PressKey(form.EndMes, Qt::Key_F10);
    ASSERT_FALSE(mUi.messages.isEmpty());
    EXPECT_EQ(mUi.messages.last().text,
              "Неправилно зададен период!\rКрайният месец от периода е по-малък от началния.");
    form.reject();
    EXPECT_EQ(form.Tag, 0);
}

TEST_F(SprOborMFormTest, RowsOpenTheirAccountsDocumentsAndAnalyticalSheet)
{
    TSprObDateForm obDate(db(), mWork);
    TSprAnDateForm anDate(db(), mWork, mDir.path());
    TSprAnalForm anal(db(), mWork, mDir.path());
    anal.DocForm = &anDate;
    TSprOborMForm form(db(), mWork);
    form.ObDateForm = &obDate;
    form.AnalForm = &anal;
    form.show();
    ReplaceKeys(form.StartMes, "2");
    PressKey(form.StartMes, Qt::Key_F10);
    ASSERT_EQ(form.GridObor->model()->rowCount(), 11);

    // March of 401: the documents of the month, then its analytical sheet for the month.
    form.GridObor->setCurrentIndex(form.GridObor->model()->index(5, 1));
    QString start, end, smetka;
    QTimer::singleShot(0, &obDate, [&] {
        start = obDate.StartDate->text();
        end = obDate.EndDate->text();
        smetka = obDate.Smetka->text();
        obDate.reject();
    });
    form.DocView->trigger();
    EXPECT_EQ(start, "01.03.2024");
    EXPECT_EQ(end, "31.03.2024");
    EXPECT_EQ(smetka, "401");
    int from = 0, to = 0;
    QTimer::singleShot(0, &anal, [&] {
        from = anal.StartMes->value();
        to = anal.EndMes->value();
        smetka = anal.Smetka->text();
        anal.reject();
    });
    form.AnalView->trigger();
    EXPECT_EQ(from, 3);
    EXPECT_EQ(to, 3);
    EXPECT_EQ(smetka, "401");

    // A block's total leads to the whole range.
    form.GridObor->setCurrentIndex(form.GridObor->model()->index(7, 1));
    QTimer::singleShot(0, &obDate, [&] {
        start = obDate.StartDate->text();
        end = obDate.EndDate->text();
        obDate.reject();
    });
    form.DocView->trigger();
    EXPECT_EQ(start, "01.02.2024");
    EXPECT_EQ(end, "30.04.2024");

    // 501 has no analytic levels: a warning, and nothing opens.
    form.GridObor->setCurrentIndex(form.GridObor->model()->index(9, 1));
    form.AnalView->trigger();
    EXPECT_FALSE(anal.isVisible());
    ASSERT_FALSE(mUi.messages.isEmpty());
    EXPECT_EQ(mUi.messages.last().text, "Сметката не е аналитична!");
    form.reject();
}

TEST_F(SprOborMFormTest, EachExcelExportOfOneActivationIsItsOwnWorkbook)
{
    // The second export of one activation used to go on in the first export's workbook, so
    // the user got a file with both sheets and the second run's figures beside stale ones.
    QStringList opened, told;
    const mirt::OpenHook old = mirt::SetOpenHook([&](const QString &p) {
        opened << p;
        return true;
    });
    const mirt::MessageHook oldMsg =
        mirt::SetMessageHook([&](mirt::MsgKind, const QString &t) { told << t; });
    TSprOborMForm form(db(), mWork);
    form.show();
    ReplaceKeys(form.StartMes, "2");
    QTest::mouseClick(form.BtnProcess, Qt::LeftButton);
    ASSERT_TRUE(form.BtnExcel->isEnabled()) << mUi.Texts().join('\n').toStdString();
    QTest::mouseClick(form.BtnExcel, Qt::LeftButton);
    ReplaceKeys(form.Smetka, "401");
    QTest::mouseClick(form.BtnProcess, Qt::LeftButton);
    QTest::mouseClick(form.BtnExcel, Qt::LeftButton);
    mirt::SetOpenHook(old);
    mirt::SetMessageHook(oldMsg);
    EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    ASSERT_EQ(opened.size(), 2) << mUi.Texts().join('\n').toStdString();
    EXPECT_NE(opened[0], opened[1]);
    for (const QString &path : opened) {
        const QString book = QString::fromUtf8(ZipMember(path, "xl/workbook.xml"));
        EXPECT_EQ(book.count("<sheet "), 1) << path.toStdString() << book.toStdString();
        EXPECT_TRUE(book.contains("name=\"Об.ведомост-месеци1\"")) << book.toStdString();
    }
    form.reject();
}

} // namespace
