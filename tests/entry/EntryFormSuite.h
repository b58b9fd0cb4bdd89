// The entry form set as the program creates it, shown offscreen over a fresh company (the small
// chart of accounts, March 2024, by code, amounts of two decimals) and a fresh work database,
// with the keyboard and the rows the work tables hold. Suite is the deriving fixture.
#pragma once

#include "Database.h"
#include "Entry.h"
#include "EntryWork.h"
#include "FbFixture.h"
#include "Keyboard.h"
#include "LocalDb.h"
#include "MainDat.h"
#include "SmallChartSuite.h"
#include "SysPar.h"
#include "WorkDb.h"
#include "registers/RegTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace mirt::test {

template <class Suite>
class EntryFormSuite : public SmallChartSuite<Suite>
{
protected:
    static std::string S(const QString &s) { return s.toStdString(); }

    static void SetUpTestSuite()
    {
        regtest::App();
        SmallChartSuite<Suite>::SetUpTestSuite();
        auto *fb = SmallChartSuite<Suite>::fb;
        QString error;
        ASSERT_TRUE(LoadSysParams(fb->db(), &error)) << S(error);
        db::WriteGuard g(fb->db().IBTrans());
        QSqlQuery q = fb->db().query();
        ASSERT_TRUE(fb->db().exec(q, "UPDATE SYSPAR SET SYS_TEKGOD = 2024, SYS_TEKMES = 3, "
                                     "SYS_TOTALDEC = 2, SYS_NOM = 0, SYS_DDSREG = 0, "
                                     "SYS_MESLOCK = 0, SYS_DOCLOCK = 0"))
            << S(fb->db().lastError());
        q.finish();
        ASSERT_TRUE(g.commit());
        fb->close();
    }
    void SetUp() override
    {
        SmallChartSuite<Suite>::SetUp();
        QString error;
        ASSERT_TRUE(seed::SeedWorkDatabase(work.path(), &error)) << S(error);
        ASSERT_TRUE(dat.ConnectMain(SmallChartSuite<Suite>::fb->path(), QString(), &error))
            << S(error);
        dat.MirtDir = local::Open(QDir(work.path()).filePath(local::kWorkFile), "entryset", false);
        MirtDat = &dat;
        WorkDir = work.path();
        WorkYear = 2024;
        SysTekMes = 3;
        SysNom = byName ? 1 : 0;
        SysTotalDec = 2;
        SysDocLock = SysMesLock = SysDDSReg = false;
        set = entry::CreateEntryForms();
        form = set->form.get();
        // The sub-forms only note the rows they were opened for (a test may put them back).
        subForms = form->engine().showQuantForm;
        form->engine().showQuantForm = [this](entry::QuantProtocol &p) { quantRows << p.RowKey; };
        entry::CloseAnswer() = [](const QString &) { return 0; };
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    void TearDown() override
    {
        form->reject();
        entry::CloseAnswer() = nullptr;
        entry::FreeEntryForms(set);
        MirtDat = nullptr;
        dat.CloseAll();
        dat.MirtDir = QSqlDatabase();
        local::Close("entryset");
    }

    // The keyboard: every key goes to the widget that has the focus.
    static QWidget *Focused() { return QApplication::focusWidget(); }
    // A key with no window active goes to the form, as when a window of its own has closed.
    void Key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        if (!QApplication::focusWidget())
            Activate();
        PressKey(k, m);
    }
    void Type(const QString &text)
    {
        if (!QApplication::focusWidget())
            Activate();
        TypeKeys(text);
    }
    QString Cell(int row, int col) const { return form->engine().grid().cell(row, col); }
    QPair<int, int> Current() const
    {
        const QModelIndex i = form->GridSmet->currentIndex();
        return {i.row() + 1, i.column()};
    }
    // The form active again (after a modal window of its own).
    void Activate()
    {
        if (form->isActiveWindow())
            return;
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    }
    // The grid's cell made current with the focus in the grid.
    void GoTo(int row, int col)
    {
        Activate();
        form->GridSmet->setFocus();
        form->GridSmet->setCurrentIndex(form->GridSmet->model()->index(row - 1, col));
    }
    // The rows the work table holds: "row account level1 amount".
    QStringList StoredRows()
    {
        entry::PostingGrid g;
        entry::EntryWork w(dat.MirtDir, work.path());
        EXPECT_TRUE(w.CreateWorks());
        EXPECT_TRUE(w.LoadWork(g));
        QStringList rows;
        for (int r = 1; r <= 4; ++r)
            if (!g.cell(r, 1).isEmpty())
                rows << QStringLiteral("%1 %2 %3 %4").arg(r).arg(g.cell(r, 1), g.cell(r, 2),
                                                             g.cell(r, entry::kAmountCol));
        return rows;
    }
    // A complete header typed into its fields (the dates keep their defaults).
    void TypeHeader(const QString &numb, const QString &type = QStringLiteral("ПКО"))
    {
        Activate();
        form->EditTipDoc->setFocus();
        Type(type);
        form->EditDocNumb->setFocus();
        Type(numb);
        form->EditArc->setFocus();
        Type("1");
        form->EditArcNumb->setFocus();
        Type("7");
        form->EditOpis->setFocus();
        Type("Плащане");
    }
    // Texts typed where the focus is, each followed by its key.
    void TypeCells(std::initializer_list<std::pair<const char *, Qt::Key>> cells)
    {
        for (const auto &[text, key] : cells) {
            Type(QString::fromUtf8(text));
            Key(key);
        }
    }
    // Debit 501, credit 401 / contractor 1 of 150, typed cell by cell.
    void TypePosting()
    {
        GoTo(1, 1);
        TypeCells({{"501", Qt::Key_Tab}, {"401", Qt::Key_Tab}, {"1", Qt::Key_Return},
                   {"150", Qt::Key_Return}});
    }

    // Set before SetUp by a suite whose company works by names.
    bool byName = false;
    QTemporaryDir work;
    TMirtDat dat;
    std::unique_ptr<entry::EntryFormSet> set;
    entry::TEntryForm *form = nullptr;
    QList<int> quantRows;
    std::function<void(entry::QuantProtocol &)> subForms;
    regtest::Recorder rec;
};

} // namespace mirt::test
