// What the statement forms show above their grids: the framed parameter panel titled
// "ПАРАМЕТРИ" where the sheet has one, and the grids' titles white and bold on RGB 0, 128, 192.
#include "AccountsForms.h"
#include "SmetJurForm.h"
#include "SprAnalForm.h"
#include "SprOborForm.h"
#include "SprOborMForm.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QTableView>

#include <functional>
#include <memory>

using namespace mirt::accounts;

namespace {

// Opens five statement forms in turn, runs each and checks its titles as drawn on the screen. A
// table of cases holds functions that make the form, find its titled panel, list its grids and
// fill them, so one loop serves all the forms. TitleColours grabs a grid's header as an image and
// measures its colours, which tests what is painted and not what a style sheet says. The forms
// share the suite's database and work database, with March as the working month.
class SheetTitlesTest : public mirt::test::AccountsFormSuite<SheetTitlesTest>
{
protected:
    static void SetUpTestSuite()
    {
        AccountsFormSuite::SetUpTestSuite();
        mirt::test::SetWorkingMonth(db(), 3);
    }
};

// Share of the titles' pixels in the title colour, and whether any are white (the text).
void TitleColours(QTableView *grid, double *blue, bool *white, QColor *first)
{
    QHeaderView *h = grid->horizontalHeader();
    const QImage img = h->grab().toImage();
    // The header can be wider than its columns; the empty strip on the right is left out so that
    // it does not lower the share of blue.
    const int width = qMin(img.width(), h->length());
    int inBlue = 0, inWhite = 0, all = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < width; ++x) {
            const QColor c = img.pixelColor(x, y);
            ++all;
            inBlue += qAbs(c.red() - 0) <= 8 && qAbs(c.green() - 128) <= 8 && qAbs(c.blue() - 192) <= 8;
            // The title colour has a lightness of (0 + 192) / 2 = 96, so the background never
            // counts as white and only near-white pixels do.
            inWhite += c.lightness() > 240;
        }
    *first = img.pixelColor(2, img.height() / 2);
    *blue = all ? double(inBlue) / all : 0;
    *white = inWhite > 0;
}

} // namespace

TEST_F(SheetTitlesTest, PanelsAndGridTitlesOfTheSheets)
{
    // The panel title and the coloured grid titles showed only on the analytic
    // correspondences' grid (which now shares them); the other sheets drew plain titles and an
    // untitled panel.
    struct Case
    {
        const char *name;
        std::function<QDialog *()> make;
        std::function<QGroupBox *(QDialog *)> panel; // null: the sheet's panel has no title
        std::function<QList<QTableView *>(QDialog *)> grids;
        std::function<void(QDialog *)> run; // fills a grid whose columns come with its rows
    };
    // These casts are not checked at run time, so a case may name only a function whose class its
    // own form derives from.
    auto anal = [](QDialog *d) { return static_cast<TAnalSheetForm *>(d)->Panel; };
    auto obor = [](QDialog *d) { return static_cast<TOborSheetForm *>(d)->Panel; };
    auto runObor = [](QDialog *d) {
        auto *f = static_cast<TSprOborForm *>(d);
        if (f->StartDate) {
            mirt::test::ReplaceKeys(f->StartDate, "01.03.2024");
            mirt::test::ReplaceKeys(f->EndDate, "31.03.2024");
        }
        QTest::mouseClick(f->BtnProcess, Qt::LeftButton);
    };
    auto oborGrid = [](QDialog *d) {
        return QList<QTableView *>{static_cast<TOborSheetForm *>(d)->GridObor};
    };
    const QString dir = mDir.path();
    auto runAnal = [](QDialog *d) {
        auto *f = static_cast<TSprAnalForm *>(d);
        mirt::test::ReplaceKeys(f->Smetka, "401");
        // StartDate is tested first so that the same function can also run a form without date
        // fields, where only the account is typed.
        if (f->StartDate) {
            mirt::test::ReplaceKeys(f->StartDate, "01.03.2024");
            mirt::test::ReplaceKeys(f->EndDate, "31.03.2024");
        }
        QTest::mouseClick(f->BtnProcess, Qt::LeftButton);
    };
    const Case cases[] = {
        {"analytical sheet by months", [&] { return new TSprAnalForm(db(), mWork, dir); }, nullptr,
         [](QDialog *d) { return QList<QTableView *>{static_cast<TSprAnalForm *>(d)->GridAnal}; },
         runAnal},
        {"analytical sheet for dates", [&] { return new TSprAnalDForm(db(), mWork, dir); }, anal,
         [](QDialog *d) { return QList<QTableView *>{static_cast<TSprAnalForm *>(d)->GridAnal}; },
         runAnal},
        {"consolidated turnover sheet", [&] { return new TSprOborDForm(db(), mWork); }, obor, oborGrid,
         runObor},
        {"turnover sheet by months", [&] { return new TSprOborMForm(db(), mWork); }, obor, oborGrid,
         [](QDialog *d) { QTest::mouseClick(static_cast<TSprOborMForm *>(d)->BtnProcess, Qt::LeftButton); }},
        {"account journal", [&] { return new TSmetJurForm(db(), mWork, dir); }, nullptr,
         [](QDialog *d) { return QList<QTableView *>{static_cast<TSmetJurForm *>(d)->GridAnDoc}; },
         [](QDialog *d) {
             auto *f = static_cast<TSmetJurForm *>(d);
             mirt::test::ReplaceKeys(f->Smetka, "401");
             mirt::test::ReplaceKeys(f->StartDate, "01.03.2024");
             mirt::test::ReplaceKeys(f->EndDate, "31.03.2024");
             QTest::mouseClick(f->BtnProcess, Qt::LeftButton);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> form(c.make());
        form->show();
        // Lets the pending show and layout events run before the form is driven and its header
        // grabbed.
        QApplication::processEvents();
        if (c.run)
            c.run(form.get());
        if (c.panel) {
            EXPECT_EQ(c.panel(form.get())->title(), "ПАРАМЕТРИ");
        }
        // The grids are asked for after the run, because some get their columns only with their
        // rows and a header without columns has no titles to measure.
        for (QTableView *g : c.grids(form.get())) {
            ASSERT_GT(g->horizontalHeader()->count(), 0) << mUi.Texts().join('\n').toStdString();
            double blue = 0;
            bool white = false;
            QColor first;
            TitleColours(g, &blue, &white, &first);
            // The letters and the lines between columns take some of the pixels, so the title
            // colour has to cover more than half of the header, not all of it.
            EXPECT_GT(blue, 0.5) << first.name().toStdString();
            EXPECT_TRUE(white);
        }
        form->reject();
    }
}
