// The selector on screen over a real database: a fresh activation's period, an account's
// analytic rows, the statement choice rule, and statement 1 run from it into its result form.
#include "support/TestApp.h"
#include "support/DateFields.h"
#include "HronFeatures.h"
#include "BarForm.h"
#include "SprHron.h"
#include "SprHron1.h"
#include "SprHron2.h"
#include "SprHron3.h"
#include "SprHron4.h"
#include "SprHron5.h"
#include "SprHron6.h"
#include "SprHron7.h"

#include "LocalDb.h"
#include "MainDat.h"
#include "Mask.h"
#include "OutputHooks.h"
#include "PrintSel.h"
#include "SeededWork.h"
#include "HronLedger.h"
#include "SysPar.h"
#include "WorkDb.h"

#include <QApplication>
#include "DateCalendar.h"
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QProgressBar>
#include <QTimer>

using namespace mirt;
using namespace mirt::chrono;

class SprHronFormTest : public mirt::test::HronLedgerSuite<SprHronFormTest>
{
protected:
    static void SetUpTestSuite()
    {
        HronLedgerSuite::SetUpTestSuite();
        test::DocSpec d = test::sampleDocument();
        d.type = "ПКО";
        d.postings.resize(1);
        PostDocs({d}, {{2, "ПКО", "Приходен касов ордер", 0, "ПКО"}});
    }
    void SetUp() override
    {
        SmallChartSuite::SetUp();
        QString error;
        wdb = test::OpenSeededWork(work.path(), "sprhron", &error);
        ASSERT_TRUE(wdb.isValid()) << error.toStdString();
        WorkYear = 2024;
        previous = SetMessageHook([this](MsgKind, const QString &t) { messages << t; });
    }
    void TearDown() override
    {
        set.reset();
        SetMessageHook(previous);
        wdb = QSqlDatabase();
        local::Close("sprhron");
        if (db().IBTrans().InTransaction())
            db().IBTrans().Rollback();
    }
    // The selector of a fresh form set, shown.
    TSprHronForm &Selector()
    {
        set = CreateHronForms(db(), wdb, work.path(), nullptr);
        SprHronForm->show();
        return *SprHronForm;
    }
    // The same over March 2024 with statement `kind` (0 the first) chosen.
    TSprHronForm &SelectorInMarch(int kind)
    {
        TSprHronForm &f = Selector();
        f.StartMes->setMaximum(12);
        f.EndMes->setMaximum(12);
        f.StartMes->setValue(3);
        f.EndMes->setValue(3);
        f.SprGroup->SetItemIndex(kind);
        return f;
    }
    // Runs the chosen statement; `inResult` runs while its result form is shown and closes it.
    static void Run(TSprHronForm &f, const std::function<void()> &inResult)
    {
        QTimer::singleShot(0, inResult);
        f.SprBtnClick();
    }

    std::unique_ptr<HronFormSet> set;
    QTemporaryDir work;
    QSqlDatabase wdb;
    QStringList messages;
    MessageHook previous;
};

TEST_F(SprHronFormTest, FreshSelectorAndAnAccountsRows)
{
    TSprHronForm &f = Selector();
    EXPECT_EQ(f.Tag, 1);
    EXPECT_EQ(f.StartMes->value(), SysTekMes);
    EXPECT_EQ(f.EndMes->maximum(), SysTekMes);
    EXPECT_EQ(f.StartDate->date(), QDate(2024, SysTekMes, 1));
    EXPECT_EQ(f.EndDate->date().day(), QDate(2024, SysTekMes, 1).daysInMonth());
    EXPECT_FALSE(f.DtSmet->isEnabled()) << "statement 1 filters accounts by fields 6 and 7";
    f.DtSmet->setText("302");
    EXPECT_EQ(f.DtAnal->item(0, 0)->text(), "1 Обекти");
    EXPECT_EQ(f.DtAnal->item(1, 0)->text(), "2 Материали");
    EXPECT_TRUE(f.DtAnal->item(2, 0)->text().isEmpty());
    f.DtAnal->item(0, 1)->setText("1");
    f.DtSmet->setText("3020");
    EXPECT_TRUE(f.DtAnal->item(0, 0)->text().isEmpty()) << "a missing account clears the rows";
    EXPECT_TRUE(f.DtAnal->item(0, 1)->text().isEmpty());
    // The field grid drives the operator lists.
    f.Param->setCurrentCell(7, 1);
    f.Oper1->setCurrentRow(O1Choice);
    EXPECT_EQ(f.Oper1->currentRow(), O1None) << "the amount offers no pick list";
    f.close();
    EXPECT_EQ(f.Tag, 0);
}

TEST_F(SprHronFormTest, StatementOneRunsIntoItsResultForm)
{
    TSprHronForm &f = SelectorInMarch(0);
    // Only the type and the amount.
    for (int r : {1, 2, 3, 4, 5, 6})
        f.SortPar->item(r, 0)->setText(" ");
    int rows = -1;
    QString caption;
    Run(f, [&] {
        rows = int(SprHron1Form->Result().rows.size());
        caption = SprHron1Form->windowTitle();
        SprHron1Form->close();
    });
    EXPECT_EQ(rows, 1) << messages.join('|').toStdString();
    EXPECT_EQ(caption, "Хронологична ведомост по синтетични сметки за месец март 2024 год.");
    ASSERT_EQ(SprHron1Form->Result().rows.value(0),
              (QStringList{"Приходен касов ордер", "100.00"}));
    f.close();
}

TEST_F(SprHronFormTest, CrossStatementRunsIntoItsResultForm)
{
    TSprHronForm &f = Selector();
    f.PeriodGroup->SetItemIndex(1);
    f.StartDate->setDate({2024, 3, 1});
    f.EndDate->setDate({2024, 3, 31});
    f.SprGroup->SetItemIndex(6);
    int rows = -1, total = -1;
    QString caption;
    Run(f, [&] {
        rows = int(SprHron7Form->Rows().size());
        total = SprHron7Form->RowTotal;
        caption = SprHron7Form->windowTitle();
        SprHron7Form->close();
    });
    EXPECT_EQ(rows, 4) << messages.join('|').toStdString();
    EXPECT_EQ(total, 1);
    EXPECT_EQ(caption,
              "Кръстосана ведомост осчетоводена в периода от 01.03.2024 до 31.03.2024 год.");
    f.close();
}

TEST_F(SprHronFormTest, DocumentViewWalksFromDocumentsToAnalytics)
{
    TSprHronForm &f = SelectorInMarch(1);
    int docs = -1, pairs = -1, dtRows = -1, ktRows = -1;
    bool staleAfterPairs = false;
    Run(f, [&] {
        TSprHron2Form &v = *SprHron2Form;
        docs = int(v.Docs().size());
        v.HronPages->setCurrentIndex(TSprHron2Form::SmetSheet);
        pairs = int(v.Pairs().size());
        staleAfterPairs = v.WorkTablesStale();
        v.HronPages->setCurrentIndex(TSprHron2Form::AnalSheet);
        dtRows = v.DtAnalGrid->model()->rowCount();
        ktRows = v.KtAnalGrid->model()->rowCount();
        // Printing from here would cover the current document alone.
        EXPECT_EQ(v.ScopeDocKey(), v.Docs().value(0).key);
        v.HronPages->setCurrentIndex(TSprHron2Form::DocSheet);
        EXPECT_EQ(v.ScopeDocKey(), 0);
        v.close();
    });
    EXPECT_EQ(docs, 1) << messages.join('|').toStdString();
    EXPECT_EQ(pairs, 1);
    EXPECT_TRUE(staleAfterPairs);
    EXPECT_EQ(dtRows, 1);
    EXPECT_EQ(ktRows, 1);
    f.close();
}

// The analytics page named each item through NOM alone, where contractors, currencies and
// materials never are: the contractor cell of 401 stayed empty while its amount showed, so the
// user could not tell whom the document was with.
TEST_F(SprHronFormTest, AnalyticsPageNamesTheContractorAndKeepsItsCaptions)
{
    TSprHronForm &f = SelectorInMarch(1);
    QStringList dtCaps, ktCaps, ktRow;
    Run(f, [&] {
        TSprHron2Form &v = *SprHron2Form;
        QTabBar *tabs = v.HronPages->tabBar();
        const auto click = [&](int page) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
        };
        click(TSprHron2Form::SmetSheet);
        click(TSprHron2Form::AnalSheet);
        const auto caps = [](QTableView *g) {
            QStringList out;
            for (int c = 0; c < g->model()->columnCount(); ++c)
                if (!g->isColumnHidden(c))
                    out << g->model()->headerData(c, Qt::Horizontal).toString();
            return out;
        };
        dtCaps = caps(v.DtAnalGrid);
        ktCaps = caps(v.KtAnalGrid);
        QAbstractItemModel *kt = v.KtAnalGrid->model();
        for (int c = 0; c < kt->columnCount() && kt->rowCount() > 0; ++c)
            if (!v.KtAnalGrid->isColumnHidden(c))
                ktRow << kt->index(0, c).data().toString();
        v.close();
    });
    EXPECT_EQ(ktRow, (QStringList{"401", "Доставчик ЕООД", "100.00"}))
        << messages.join('|').toStdString();
    ASSERT_GE(dtCaps.size(), 3);
    EXPECT_EQ(dtCaps.first(), "Дт сметка");
    EXPECT_EQ(dtCaps.mid(dtCaps.size() - 3),
              (QStringList{"Мярка", "Количество", "Стпйност"}))
        << dtCaps.join('|').toStdString();
    EXPECT_EQ(ktCaps.first(), "Кт сметка");
    EXPECT_EQ(ktCaps.last(), "Стойност");
    f.close();
}

TEST_F(SprHronFormTest, AnalyticCorrespondencesByDates)
{
    TSprHronForm &f = SelectorInMarch(3);
    int headers = -1, dtRows = -1;
    QVariant amountAlign;
    Run(f, [&] {
        TSprHron4Form &v = *SprHron4Form;
        headers = v.HeaderCount();
        v.Hron4Pages->setCurrentIndex(TSprHron4Form::AnalSheet);
        dtRows = v.DtAnalGrid->model()->rowCount();
        const QAbstractItemModel *dt = v.DtAnalGrid->model();
        amountAlign = dt->index(0, dt->columnCount() - 1).data(Qt::TextAlignmentRole);
        EXPECT_EQ(v.FilterKey(), v.Header(0).key);
        v.close();
    });
    EXPECT_EQ(headers, 1) << messages.join('|').toStdString();
    EXPECT_EQ(dtRows, 1);
    // The side's amounts showed left-aligned, unlike every other figure of the program.
    EXPECT_EQ(amountAlign.toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    f.close();
}

TEST_F(SprHronFormTest, SyntheticCorrespondencesByDates)
{
    TSprHronForm &f = SelectorInMarch(2);
    int rows = -1;
    bool print = false;
    Run(f, [&] {
        rows = SprHron3Form->Grid->model()->rowCount();
        print = SprHron3Form->BtnPrint->isEnabled();
        SprHron3Form->close();
    });
    EXPECT_EQ(rows, 1) << messages.join('|').toStdString();
    EXPECT_TRUE(print);
    f.close();
}

TEST_F(SprHronFormTest, SyntheticAccountsAndDocuments)
{
    TSprHronForm &f = SelectorInMarch(4);
    int pairs = -1, docs = -1;
    QStringList told;
    QStringList written;
    Run(f, [&] {
        pairs = int(SprHron5Form->Pairs().size());
        docs = SprHron5Form->GridDoc->model()->rowCount();
        // Documents that can no longer be read are told, and no workbook is written from them.
        QSqlQuery q(wdb);
        EXPECT_TRUE(q.exec("DROP TABLE HR5DOC"));
        messages.clear();
        QTest::mouseClick(SprHron5Form->BtnExcel, Qt::LeftButton);
        told = messages;
        written = QDir(work.path()).entryList({"*.xlsx"});
        SprHron5Form->close();
    });
    EXPECT_EQ(pairs, 1) << messages.join('|').toStdString();
    EXPECT_EQ(docs, 1);
    EXPECT_EQ(told.size(), 1) << told.join('|').toStdString();
    EXPECT_TRUE(told.value(0).contains("HR5DOC")) << told.join('|').toStdString();
    EXPECT_TRUE(written.isEmpty()) << written.join('|').toStdString();
    f.close();
}

TEST_F(SprHronFormTest, AnalyticAccountsAndDocuments)
{
    TSprHronForm &f = SelectorInMarch(5);
    if (!PrintExtForm)
        CreatePrintForms();
    const StartHook oldStart = SetStartHook([](const QString &, const QStringList &, const QString &) {
        return true;
    });
    // F11 on the form, "MS-DOS (A3)" in the print choice: DOSSPR.TXT in the work directory.
    auto printA3 = [&](TSprHron6Form &v) {
        QTimer::singleShot(0, PrintExtForm, [] {
            PrintExtForm->PrintGroup->SetItemIndex(TPrintExtForm::DosA3);
            PrintExtForm->OkBtn->click();
        });
        QKeyEvent key(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
        QApplication::sendEvent(&v, &key);
        QFile file(QDir(work.path()).filePath("DOSSPR.TXT"));
        QStringList lines;
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray &l : file.readAll().split('\n'))
                lines << QString::fromLatin1(l).trimmed();
        return lines;
    };
    int headers = -1, dtRows = -1, docs = -1;
    bool outputs = false;
    QStringList all, one;
    QString barCaption;
    int barMax = -1;
    Run(f, [&] {
        TSprHron6Form &v = *SprHron6Form;
        headers = v.HeaderCount();
        outputs = v.BtnPrint->isEnabled() && v.BtnExcel->isEnabled() && v.BtnWord->isEnabled();
        {
            // The DOS file is written under a progress window of its own caption (it never
            // showed one).
            TBarForm bar;
            TBarForm *const previousBar = BarForm;
            BarForm = &bar;
            all = printA3(v);
            barCaption = bar.windowTitle();
            barMax = bar.BarFld->maximum();
            BarForm = previousBar;
        }
        v.Hron6Pages->setCurrentIndex(TSprHron6Form::AnalSheet);
        dtRows = v.DtAnalGrid->model()->rowCount();
        v.Hron6Pages->setCurrentIndex(TSprHron6Form::DocSheet);
        docs = v.DocGrid->model()->rowCount();
        one = printA3(v);
        v.close();
    });
    SetStartHook(oldStart);
    EXPECT_EQ(barCaption, "Подготовка за печат под ДОС");
    EXPECT_EQ(barMax, 1) << "one header row";
    EXPECT_EQ(headers, 1) << messages.join('|').toStdString();
    EXPECT_EQ(dtRows, 1);
    EXPECT_EQ(docs, 1) << "the document behind the group";
    EXPECT_TRUE(outputs) << "a filled statement offers all its outputs";
    ASSERT_GT(all.size(), 10) << messages.join('|').toStdString();
    EXPECT_EQ(all[4].size(), 7 + 192) << "<Title> and the A3 width";
    EXPECT_EQ(all.filter(QString(192, '=')).size(), 1);
    EXPECT_EQ(one.filter(QString(192, '=')).size(), 1) << "the documents page: the current row";
    f.close();
}

// The grids of statements 4 and 6 show values with the value decimals and quantities with the
// kind's decimals.
TEST(Hron4Grids, FollowTheDecimals)
{
    const int saved = SysTotalDec;
    Hron4Header h;
    h.dt = "302";
    h.kt = "401";
    h.suma = 150.4;
    for (const auto &[dec, text] : {std::pair{0, "150"}, {2, "150.40"}, {3, "150.400"}}) {
        SysTotalDec = dec;
        EXPECT_EQ(Hron4HeadCell(h, 3, Qt::DisplayRole).toString(), text) << dec;
    }
    SysTotalDec = saved;
    EXPECT_EQ(report::FormatMask(Hron4QuantMask(3), 1.2345), "1.235");
    EXPECT_EQ(report::FormatMask(Hron4QuantMask(0), 2.4), "2");
}

int main(int argc, char **argv)
{
    return mirt::test::runGuiTests(argc, argv);
}

TEST_F(SprHronFormTest, TheSelectorsDatesAreTheProgramsOwnFields)
{
    // Every date field of the program is its own: dd.mm.yyyy over the mask with the
    // Bulgarian calendar, never Qt's English date editor.
    TSprHronForm &f = Selector();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    mirt::test::ExpectNoQtDateEdit(&f, "chronological selector");
    for (QLineEdit *d : {static_cast<QLineEdit *>(f.StartDate), static_cast<QLineEdit *>(f.EndDate)})
        if (d->isEnabled())
            mirt::test::ExpectProgramDateField(d, "Документи от / до дата");
}
