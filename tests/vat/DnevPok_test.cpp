// The ledger views over a prepared work table: the counting column, title clicks and the sort
// dialog re-sort from the fixed keys, the sums window, F10 writes the ledger file.
#include "DnevPok.h"

#include "Dnev.h"
#include "FbFixture.h"
#include "MainDat.h"
#include "Office.h"
#include "OfficeAuto.h"
#include "OutputHooks.h"
#include "SysPar.h"
#include "VatApp.h"
#include "VatTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace mirt;
using namespace mirt::vat;
using vattest::App;
using vattest::S;

namespace {

// Builds a row for March 2024 with one amount, ten times its running number. Rows 1, 2 and 3 carry
// 10, 20 and 30, which is the 60.00 expected of the totals.
LedgerRow Row(Ledger l, const char *vid, const char *numb, const char *data, const char *kin,
              const char *name, int red)
{
    LedgerRow r;
    r.DanPeriod = "202403";
    r.RedNumb = red;
    r.Vid = vid;
    r.DocNumb = numb;
    r.Data = data;
    r.KontrIN = kin;
    r.KontrIme = name;
    // Fills the list to the ledger's number of amounts with nulls, meaning untouched columns. The
    // index below needs the list to be that long.
    for (int i = 0; i < Layout(l).amounts; ++i)
        r.kol << QVariant();
    r.kol[1] = 10.0 * red;
    return r;
}

// The rows are written straight into the work tables, so the views are tested without preparing a
// ledger. The database connection is shared by the suite and everything else is made anew for each
// test.
class ViewTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        App();
        fb = new test::FbDatabase;
        ASSERT_TRUE(fb->ok()) << S(fb->error());
    }
    static void TearDownTestSuite()
    {
        delete fb;
        fb = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(work.db.isValid());
        WorkDir = work.dir.path();
        dat = std::make_unique<TDDSDat>(fb->db(), work.db);
        // The work tables must exist before WriteLedgerRows fills them below.
        ASSERT_TRUE(dat->CreateWTables());
        ASSERT_TRUE(out.isValid());
        dat->OutDrive = out.path();
        // Both ledgers get the same three rows, chosen so that the orders differ. The running
        // number gives Вега, Алфа, Бета, the date gives Бета, Алфа, Вега, and the name gives Алфа,
        // Бета, Вега.
        for (Ledger l : {Ledger::Purchases, Ledger::Sales})
            ASSERT_TRUE(WriteLedgerRows(
                work.db, l,
                {Row(l, "03", "0000000009", "20/03/2024", "0000000000", "Вега", 1),
                 Row(l, "01", "0000000010", "05/03/2024", "BG2", "Алфа", 2),
                 Row(l, "01", "0000000002", "05/04/2023", "BG3", "Бета", 3)},
                nullptr));
        // Preparing a ledger sets these globals, and here nothing is prepared. The values differ
        // from the rows' sum of 60, so the sums window shows whether it reads the globals.
        LedgerTotalBase = 1234.5;
        LedgerTotalDDS = 246.9;
        oldMessage = SetMessageHook([this](MsgKind, const QString &t) { shown << t; });
    }
    void TearDown() override
    {
        SetMessageHook(oldMessage);
        if (fb->db().IBTrans().InTransaction())
            fb->db().IBTrans().Rollback();
    }
    // Takes the displayed text and not the stored value, so the counting column and the hidden ten
    // zeros are checked as the user sees them.
    static QString Column(TPokupForm &f, int column)
    {
        QStringList out;
        for (int r = 0; r < f.Model->rowCount(); ++r)
            out << f.Model->index(r, column).data().toString();
        return out.join(',');
    }

    static inline test::FbDatabase *fb = nullptr;
    MessageHook oldMessage;
    QStringList shown; // messages of the output kit
    vattest::WorkDb work{"vat_views"};
    QTemporaryDir out;
    vattest::Recorder rec;
    std::unique_ptr<TDDSDat> dat;
};

} // namespace

TEST_F(ViewTest, ActivationShowsTheRowsInTheStandardOrderWithTheSums)
{
    TPokupForm f(*dat);
    f.show();
    EXPECT_EQ(f.Tag, 1);
    EXPECT_EQ(S(f.windowTitle()), "Дневник на покупките: 3 документа.");
    // Compared as plain text, "05/03/2024" would come before "05/04/2023". Sorting by year first
    // puts the 2023 document on top.
    EXPECT_EQ(S(Column(f, 2)), "0000000002,0000000010,0000000009") << "date as year, month, day";
    EXPECT_EQ(S(Column(f, 0)), "1,2,3") << "No counts the rows in the grid's order";
    EXPECT_EQ(S(f.Model->headerData(0, Qt::Horizontal).toString()), "No");
    EXPECT_EQ(S(f.Model->headerData(5, Qt::Horizontal).toString()), "Контрагент");
    EXPECT_EQ(S(f.Model->headerData(8, Qt::Horizontal).toString()), "Сума-пълен ДК");
    EXPECT_EQ(S(f.SumiForm->windowTitle()), "СУМИ НА ПОКУПКИТЕ");
    EXPECT_EQ(S(f.SumiForm->SumaFld->text()), "1234.50");
    EXPECT_EQ(S(f.SumiForm->DDSFld->text()), "246.90");
    EXPECT_EQ(S(f.SumiForm->TotalFld->text()), "1481.40");
    // The number in a key's label is also its grid column: 3 is the date and 5 the name. Title
    // clicks rely on this match.
    EXPECT_EQ(S(f.SortIncluded.join('|')), "3 дата|2 номер на документ|4 Идент.номер");
    EXPECT_EQ(S(f.SortExcluded.join('|')), "1 вид документ|5 Име");
    f.close();
    EXPECT_EQ(f.Tag, 0);
}

TEST_F(ViewTest, TitleClicksAndTheSortDialogReorderFromTheFixedKeys)
{
    TProdForm f(*dat);
    f.show();
    EXPECT_EQ(S(Column(f, 4)), "BG3,BG2,") << "ten zeros show as empty in the sales view";
    f.DBGridTitleBtnClick(5); // name
    EXPECT_EQ(S(Column(f, 5)), "Алфа,Бета,Вега");
    // A click replaces the whole key list with the one column, and the other four keys move to the
    // excluded side.
    EXPECT_EQ(S(f.SortIncluded.join('|')), "5 Име");
    EXPECT_EQ(f.SortExcluded.size(), 4);
    // Amounts start at grid column 7 and have no sort key, so the click leaves both rows and keys
    // as they were.
    f.DBGridTitleBtnClick(8); // an amount column does nothing
    EXPECT_EQ(S(Column(f, 5)), "Алфа,Бета,Вега");
    EXPECT_EQ(S(Column(f, 0)), "1,2,3");

    // This counter hides the fixture's message list of the same name within the test.
    int shown = 0;
    // The first call moves every key out and accepts, which the form must refuse with a message.
    // The second call returns two keys, so the loop ends.
    f.SortDialog = [&shown](QStringList &excluded, QStringList &included) {
        ++shown;
        excluded << included;
        included.clear();
        if (shown == 2)
            included = {"1 вид документ", "2 номер на документ"};
        return true;
    };
    f.BtnSortClick();
    EXPECT_EQ(shown, 2) << "no key included: asked again";
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(S(rec.messages[0]), "Моля изберете поне едно поле за сортиране.");
    // Type, then number: 01 with 2, 01 with 10, then 03 with 9. The order by name before it was
    // 10, 2, 9, so the new keys did take effect.
    EXPECT_EQ(S(Column(f, 2)), "0000000002,0000000010,0000000009");
    EXPECT_EQ(S(Column(f, 1)), "01,01,03");
}

TEST_F(ViewTest, F10WritesTheLedgerFile)
{
    DDSNomer = "BG123456789";
    SysDDSKlon = "0";
    TProdForm f(*dat);
    f.show();
    // The parameters were reloaded at activation; pin the company's number for the file.
    DDSNomer = "BG123456789";
    SysDDSKlon = "0";
    QTest::keyClick(&f, Qt::Key_F10);
    const QByteArray file = vattest::ReadAll(QDir(out.path()).filePath("PRODAGBI.TXT"));
    // Three records of 424 bytes each, 1272 in all.
    EXPECT_EQ(file.size(), 3 * 424);
    EXPECT_EQ(S(rec.messages.join('|')), "Успешен запис на файл PRODAGBI.TXT!");
}

TEST_F(ViewTest, PrintsTakeTheTableOrTheCurrentViewCopy)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    // The print finds its template under BaseDir, so the test points it to a folder holding a copy
    // of the purchases form.
    BaseDir = base.path();
    ASSERT_TRUE(QFile::copy(MIRT_SOURCE_DIR "/vat/templates/DNEVPOK.FRM",
                            QDir(base.path()).filePath("DNEVPOK.FRM")));
    QStringList started;
    // Returning true reports a successful start without running a program.
    const StartHook oldStart = SetStartHook([&](const QString &p, const QStringList &, const QString &) {
        started << p;
        return true;
    });
    TPokupForm f(*dat);
    f.show();
    f.DBGridTitleBtnClick(5); // by name: Алфа, Бета, Вега
    // The stubs below hold these by reference, so assigning new values later changes the answers
    // for the second print.
    int kind = TSprSelForm::CurrentView, target = TPrintSelForm::Dos;
    f.AskReportKind = [&](int *k) { *k = kind; return true; };
    f.AskPrintTarget = [&](int *t) { *t = target; return true; };
    f.BtnPrintClick();
    SetStartHook(oldStart);
    const QByteArray dos = vattest::ReadAll(QDir(WorkDir).filePath("DOSSPR.TXT"));
    // The file is in the DOS code page, so the names are converted before the search. A missing
    // name gives -1, which the chain of comparisons rejects.
    const int a = dos.indexOf(TDDSDat::WinToDOS("Алфа")), b = dos.indexOf(TDDSDat::WinToDOS("Бета")),
              v = dos.indexOf(TDDSDat::WinToDOS("Вега"));
    EXPECT_TRUE(a > 0 && a < b && b < v) << "the rows in the grid's order";
    EXPECT_FALSE(f.ViewChanged) << "the copy is made";

    // The standard format prints the table in key order; the layout shows the labels.
    kind = TSprSelForm::Standard;
    target = TPrintSelForm::Windows;
    int pages = 0;
    QStringList names;
    f.ShowLayout = [&](report::Report &layout) {
        pages = layout.PageCount();
        // The report's model holds the name in column 6, one further than the grid.
        for (int r = 0; r < layout.Model()->rowCount(); ++r)
            names << layout.Model()->index(r, 6).data().toString();
    };
    // Set after show(), since activation reloads the parameters and would overwrite it.
    DDSNomer = "BG999";
    f.BtnPrintClick();
    EXPECT_EQ(pages, 1);
    // The grid is still sorted by name, yet the standard kind follows the running numbers 1, 2, 3.
    EXPECT_EQ(S(names.join(',')), "Вега,Алфа,Бета");

    // The model is empty, so the labels cannot depend on its rows.
    LedgerRowsModel model(Ledger::Purchases, {});
    auto rep = f.MakeLayout(&model);
    EXPECT_EQ(S(rep->DanNLbl->text), "ИН по ЗДДС: BG999");
    EXPECT_EQ(S(rep->PeriodLbl->text), "ДАНЪЧЕН ПЕРИОД: 03/2024");
    // A number longer than ten characters gets a blank after the tenth, and one of exactly ten
    // gets none at its end.
    EXPECT_EQ(S(PrintDocNumb("00000000011234")), "0000000001 1234");
    EXPECT_EQ(S(PrintDocNumb("0000000001")), "0000000001");
}

TEST_F(ViewTest, ExcelAndWordExportTheLedgerSheet)
{
    QStringList opened;
    const OpenHook oldOpen = SetOpenHook([&](const QString &p) {
        opened << p;
        return true;
    });
    TProdForm f(*dat);
    f.show();
    f.AskReportKind = [](int *k) { *k = TSprSelForm::Standard; return true; };
    EXPECT_TRUE(f.BtnExcelClick());
    EXPECT_TRUE(f.BtnWordClick());
    SetOpenHook(oldOpen);
    ASSERT_EQ(opened.size(), 3);
    EXPECT_TRUE(opened[0].endsWith(".xlsx")) << S(opened[0]);
    EXPECT_TRUE(opened[2].endsWith(".docx")) << S(opened[2]);

    office::Workbook book;
    office::Worksheet &sh = book.AddSheet("Продажби1");
    QList<LedgerRow> rows;
    QString error;
    ASSERT_TRUE(dat->ReadLedger(Ledger::Sales, &rows, &error));
    DDSNomer = "BG1";
    // Returns the sheet row of the totals. The checks below count from it and need no fixed row
    // number.
    const int total = WriteLedgerSheet(Ledger::Sales, rows, "202403", sh);
    EXPECT_EQ(S(sh.DisplayText(1, 9)), "ДНЕВНИК НА ПРОДАЖБИТЕ");
    EXPECT_EQ(S(sh.DisplayText(2, 1)), "ИН по ЗДДС: BG1");
    EXPECT_EQ(S(sh.DisplayText(3, 1)), "ОТЧЕТЕН ПЕРИОД: 03/2024");
    EXPECT_EQ(S(sh.DisplayText(5, 9)), "Общ размер");
    EXPECT_EQ(S(sh.DisplayText(total, 1)), " ОБЩО ");
    // Amounts begin in sheet column 9, so column 10 is kol[1], the one amount the test rows fill.
    EXPECT_DOUBLE_EQ(sh.Value(total, 10).toDouble(), 60.0) << "10 + 20 + 30";
    // The totals follow the data directly, so three rows up is the first document. As a number,
    // "0000000009" would lose its leading zeros.
    EXPECT_EQ(sh.Value(total - 3, 4).typeId(), QMetaType::QString) << "numbers of documents stay text";
}

TEST_F(ViewTest, PrintedLedgersTotalAsTheGridInBothReportKinds)
{
    // The printed ledgers' "О Б Щ О" row read 0.00 in every column while the grid, Excel and
    // the DOS file were right: the report engine summed a value the ledger's rows did not give.
    // A ledger printed for the tax office must carry its totals.
    for (Ledger l : {Ledger::Purchases, Ledger::Sales}) {
        for (int kind : {int(TSprSelForm::Standard), int(TSprSelForm::CurrentView)}) {
            // Names the ledger and the report kind in a failure, as the same checks run four
            // times.
            SCOPED_TRACE(std::string(l == Ledger::Purchases ? "покупки " : "продажби ") +
                         (kind == TSprSelForm::Standard ? "стандартен" : "в текущия вид"));
            std::unique_ptr<TPokupForm> f = l == Ledger::Purchases
                                                ? std::make_unique<TPokupForm>(*dat)
                                                : std::make_unique<TProdForm>(*dat);
            f->show();
            f->AskReportKind = [&](int *k) { *k = kind; return true; };
            f->AskPrintTarget = [](int *t) { *t = TPrintSelForm::Windows; return true; };
            QString page;
            f->ShowLayout = [&](report::Report &r) { page = r.PageTexts().join('\n'); };
            f->BtnPrintClick();
            QStringList totals;
            // The expected totals are added up from the grid's displayed amounts, from column 7
            // on. An empty cell converts to 0.
            for (int c = 7; c < f->Model->columnCount(); ++c) {
                double sum = 0;
                for (int r = 0; r < f->Model->rowCount(); ++r)
                    sum += f->Model->index(r, c).data().toString().toDouble();
                totals << QString::number(sum, 'f', 2);
            }
            // Makes sure the expected line holds a real sum. If all were zero, a report full of
            // zeros would pass.
            ASSERT_TRUE(totals.contains("60.00")) << S(totals.join(' '));
            const QString line = "О Б Щ О | " + totals.join(" | ");
            // The line break pins the end of the row, so a printed row with further columns would
            // not match.
            EXPECT_TRUE(page.contains(line + '\n')) << S(line) << "\n" << S(page);
            f->close();
        }
    }
}

TEST_F(ViewTest, TheReportKindIsAskedUnderItsOwnCaption)
{
    // The ledger's print asked "Печат под" twice in a row: the report kind, then the target.
    TSprSelForm kind;
    EXPECT_EQ(S(kind.windowTitle()), "Вид справка");
    EXPECT_EQ(S(kind.PrintGroup->title()), "  Вид справка  ");
    // Creates the shared PrintSelForm, which must exist before the lines below use it.
    CreatePrintForms();
    EXPECT_EQ(S(PrintSelForm->PrintGroup->title()), "  Печат под  ");
    // The letter-spaced caption is shown whole.
    EXPECT_GE(PrintSelForm->minimumWidth(),
              QFontMetrics(PrintSelForm->font()).horizontalAdvance("В и д   п е ч а т"));
}
