#include "support/TestApp.h"
#include "support/DateFields.h"
#include "Database.h"
#include "DocPrint.h"
#include "EntryDocForm.h"
#include "LocalDb.h"
#include "WorkDb.h"
#include "MainDat.h"
#include "SmallChartSuite.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QStyle>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace mirt;
using namespace mirt::entry;

namespace {

// Each case lists the documents of its own database: one posted by another case would show.
template <class Suite>
class EntryDocFormSuite : public test::SmallChartSuite<Suite>
{
protected:
    using test::SmallChartSuite<Suite>::db;

    int Post(const QString &numb)
    {
        test::DocSpec d;
        d.type = "ПКО";
        d.numb = numb;
        return Post(d, 5);
    }
    // The document with one posting 501 / 702 of the amount.
    int Post(test::DocSpec d, double suma)
    {
        test::Posting p;
        p.dt = {"501", {}, {}};
        p.kt = {"702", {}, {}};
        p.suma = suma;
        d.postings = {p};
        db::WriteGuard g(db().IBTrans());
        QString err;
        const int key = test::postDocument(db(), d, &err);
        EXPECT_GT(key, 0) << err.toStdString();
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

class EntryDocFormTest : public EntryDocFormSuite<EntryDocFormTest>
{
};
class EntryDocColumnsTest : public EntryDocFormSuite<EntryDocColumnsTest>
{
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

// Every title and every shown value is readable whole: each column at least as wide as its
// text in the view's font with the cell's margins.
TEST_F(EntryDocColumnsTest, ColumnsFitTheirTitlesAndValues)
{
    WorkYear = 2024;
    test::DocSpec d;
    d.numb = "0000001234";
    d.arc = "ПРОДАЖБИ";
    d.arcn = "00000000007777";
    d.text = "Доставка на стоки по договор ДГ-2024/118 МММ";
    ASSERT_GT(Post(d, 8888888.88), 0);
    Post("1");
    TEntryDocForm f(db());
    f.engine().PickMonth = 3;
    f.engine().WorkYear = 2024;
    QStringList cut;
    Show(f, [&] {
        const QAbstractItemModel *m = f.GridDoc->model();
        QHeaderView *h = f.GridDoc->horizontalHeader();
        QStyle *st = f.GridDoc->style();
        const int cellMargin = 2 * (st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr,
                                                    f.GridDoc) + 1);
        const int headMargin = 2 * st->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString title = m->headerData(c, Qt::Horizontal).toString();
            if (h->sectionSize(c) < QFontMetrics(h->font()).horizontalAdvance(title) + headMargin)
                cut << title;
            for (int r = 0; r < m->rowCount(); ++r) {
                const QString v = m->index(r, c).data().toString();
                if (f.GridDoc->columnWidth(c) <
                    f.GridDoc->fontMetrics().horizontalAdvance(v) + cellMargin)
                    cut << v;
            }
        }
        EXPECT_EQ(m->rowCount(), 2);
        f.BtnExitClick();
    });
    EXPECT_TRUE(cut.isEmpty()) << cut.join(" | ").toStdString();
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

TEST(DocPrintTest, LayoutsPrintThePostingsAndTheirLines)
{
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(seed::SeedWorkDatabase(dir.path(), &error)) << error.toStdString();
    {
        QSqlDatabase w = local::Open(QDir(dir.path()).filePath(local::kWorkFile), "docprint", false);
        QSqlQuery q(w);
        for (const char *s :
             {"INSERT INTO ESMET (AnalKey, Dt, Smetka, AnalName1, Suma) VALUES (1, 'Дт', '302', '1', 100)",
              "INSERT INTO ESMET (AnalKey, Dt, Smetka, AnalName1, Suma) VALUES (2, 'Кт', '401', '1', 100)",
              "INSERT INTO ENAT (AnalKey, Mat, MatName, Quant, LevaSt, Discount, Akciz, DDS) "
              "VALUES (1, '125', 'Брашно', 10, 100, 5, 2, 20)",
              "INSERT INTO ECONT (Statia, DtSmet, DtName, KtSmet, KtName, Suma) "
              "VALUES (1, '302', 'Материали', '401', 'Доставчици', 100)"})
            ASSERT_TRUE(q.exec(s)) << s;
        TRptEDocForm rec;
        rec.labels.Set(HeadingOf({"", "", "ПКО", "12", "15.03.2024", "15.03.2024", "1", "7", ""}));
        rec.Open(w);
        ASSERT_EQ(rec.model.rowCount(), 2);
        // The line's total: value less discount plus excise and VAT.
        EXPECT_DOUBLE_EQ(rec.model.index(0, 22).data().toDouble(), 117);
        EXPECT_EQ(rec.labels.type->text.toStdString(), "Тип документ: ПКО");
        EXPECT_EQ(rec.PageCount(), 1);
        TRepEContForm cont;
        cont.Open(w);
        EXPECT_EQ(cont.model.rowCount(), 1);
        EXPECT_EQ(cont.PageCount(), 1);
    }
    local::Close("docprint");
}

} // namespace

int main(int argc, char **argv)
{
    return mirt::test::runGuiTests(argc, argv);
}

TEST_F(EntryDocFormTest, TheSelectionsDatesAreTheProgramsOwnFields)
{
    // Every date field of the program is its own: dd.mm.yyyy over the mask with the
    // Bulgarian calendar, never Qt's English date editor.
    TEntryDocForm f(db());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    mirt::test::ExpectNoQtDateEdit(&f, "documents");
    mirt::test::ExpectProgramDateField(f.FromDate, "От дата");
    mirt::test::ExpectProgramDateField(f.ToDate, "До дата");
}
