#include "Database.h"
#include "EntryDocForm.h"
#include "MainDat.h"
#include "SmallChartSuite.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace mirt;
using namespace mirt::entry;

namespace {

class EntryDocFormTest : public test::SmallChartSuite<EntryDocFormTest>
{
protected:
    int Post(const QString &numb)
    {
        test::DocSpec d;
        d.type = "ПКО";
        d.numb = numb;
        test::Posting p;
        p.dt = {"501", {}, {}};
        p.kt = {"702", {}, {}};
        p.suma = 5;
        d.postings = {p};
        db::WriteGuard g(db().IBTrans());
        QString err;
        const int key = test::postDocument(db(), d, &err);
        EXPECT_TRUE(g.commit());
        return key;
    }
    // Shows the picker modally and runs `act` inside it.
    int Show(TEntryDocForm &f, const std::function<void()> &act)
    {
        QTimer::singleShot(0, &f, act);
        return f.exec();
    }
};

TEST_F(EntryDocFormTest, ChoiceAndCancelHandBackTheKey)
{
    WorkYear = 2024;
    const int k1 = Post("1"), k2 = Post("2");
    TEntryDocForm f(db());
    f.engine().PickMonth = 3;
    f.engine().WorkYear = 2024;
    // Positioned on the second document; F4 in the grid chooses it.
    f.engine().SelDocKey = k2;
    EXPECT_EQ(Show(f, [&] { QTest::keyClick(f.GridDoc, Qt::Key_F4); }), QDialog::Accepted);
    EXPECT_EQ(f.engine().SelDocKey, k2);
    // Cancel hands back 0 even when opened positioned on a document.
    f.engine().SelDocKey = k1;
    EXPECT_EQ(Show(f, [&] { f.BtnExitClick(); }), QDialog::Rejected);
    EXPECT_EQ(f.engine().SelDocKey, 0);
    // The kept filter survives the next showing; "Изтрити" lists the deleted at once.
    f.engine().filter.fromNumb = "2";
    int rows = -1, deletedRows = -1;
    Show(f, [&] {
        rows = f.GridDoc->model()->rowCount();
        f.VidDoc->setCurrentIndex(1);
        deletedRows = f.GridDoc->model()->rowCount();
        f.BtnSelClick();
    });
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(deletedRows, 0);
    EXPECT_EQ(f.engine().ShowDeleted, 1);
    EXPECT_EQ(f.engine().SelDocKey, 0);  // nothing to choose
    EXPECT_EQ(f.engine().filter.fromNumb.toStdString(), "2");
}

TEST(KbdFormTest, ShowsTheKeyLines)
{
    TKbdForm k;
    const QStringList lines = k.Memo->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines.first().toStdString(), "Tab     - преместване по полетата на");
    EXPECT_EQ(lines.last().toStdString(), "Alt+F5 -  копиране на предходен документ");
    EXPECT_TRUE(k.Memo->isReadOnly());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
