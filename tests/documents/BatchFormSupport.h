// The batch editor's screen under test, offscreen: the form set over the suite's database, the
// register choosers as the user answers them, keys as the keyboard gives them.
#pragma once

#include "BatchTestSupport.h"

#include "EntrViewForm.h"
#include "EntrViewModels.h"
#include "EntrViewSave.h"
#include "KbdMulti.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace batchtest {

using namespace mirt;
using namespace mirt::documents;

// The register choosers as the user answers them.
class Choosers : public entry::EntryChoosers
{
public:
    std::optional<QString> Account(const QString &search) override
    {
        calls << "account " + search;
        return account;
    }
    std::optional<QString> Item(int nom, const QString &caption, bool,
                                const QString &search) override
    {
        calls << QString("item %1 %2 %3").arg(nom).arg(caption, search);
        return item;
    }
    // The item the user chooses among several of one name (none: the chooser above answers).
    std::optional<entry::ItemPick> Pick(int nom, const QString &caption, bool byCode,
                                        const QString &search) override
    {
        if (!pick)
            return EntryChoosers::Pick(nom, caption, byCode, search);
        calls << QString("pick %1 %2").arg(nom).arg(search);
        return pick;
    }
    std::optional<QString> account, item;
    std::optional<entry::ItemPick> pick;
    QStringList calls;
};

class BatchFormTest : public batchtest::BatchTest
{
protected:
    static void SetUpTestSuite()
    {
        regtest::App();
        batchtest::BatchTest::SetUpTestSuite();
    }
    void Renew() override
    {
        auto c = std::make_unique<Choosers>();
        choosers = c.get();
        set = CreateEntryViewForms(fb->db(), wdb, std::move(c));
        form = set->form.get();
        set->save->AskYesNoCancel = [](const QString &) { return 2; };
    }
    void TearDown() override
    {
        if (form->isVisible())
            form->reject();
        set.reset();
        batchtest::BatchTest::TearDown();
    }
    void Show()
    {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    // Keys as the keyboard gives them, to whatever has the focus.
    static void Key(int key, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), m);
    }
    static void Type(const QString &text)
    {
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                QString(ch), Qt::NoModifier);
    }
    static void TypeInto(QWidget *w, const QString &text)
    {
        w->setFocus();
        Type(text);
    }
    static QStringList Column(QTableView *g, int col)
    {
        QStringList out;
        for (int r = 0; r < g->model()->rowCount(); ++r)
            out << g->model()->index(r, col).data().toString();
        return out;
    }
    static std::pair<int, int> Cursor(QTableView *g)
    {
        return {g->currentIndex().row(), g->currentIndex().column()};
    }
    static bool Focused(QWidget *w)
    {
        QWidget *f = QApplication::focusWidget();
        return f && (f == w || w->isAncestorOf(f));
    }
    // A document of March: debit `dt` / credit `kt` (with its analytic code) for the amount.
    int PostDoc(const QString &numb, const QString &dt, const QString &kt, double suma,
                const QStringList &ktAnal = {}, const QDate &date = QDate(2024, 3, 15),
                const QString &type = "ФАКТУРА")
    {
        test::DocSpec d;
        d.numb = numb;
        d.type = type;
        d.date = date;
        d.month = date.month();
        test::Posting p;
        p.dt = {dt, {}, {}};
        p.kt = {kt, ktAnal, {}};
        p.suma = suma;
        d.postings << p;
        return Post(d);
    }
    QList<BatchLine> WorkLines() { return form->engine().work().Lines(form->engine().curDoc); }
    // A popup item of a grid by its caption.
    static QAction *MenuItem(QWidget *grid, const char *caption)
    {
        for (QAction *a : grid->actions())
            if (a->text() == QString::fromUtf8(caption))
                return a;
        ADD_FAILURE() << caption;
        return new QAction(grid);
    }

    std::unique_ptr<EntryViewFormSet> set;
    TEntryViewForm *form = nullptr;
    Choosers *choosers = nullptr;
};

// Runs `f` on the modal dialog of type T as soon as it shows (the form under test waits in its
// event loop meanwhile); `seen` tells whether it showed.
template <class T> void WhenModal(std::function<void(T &)> f, bool *seen = nullptr, int tries = 50)
{
    QTimer::singleShot(0, qApp, [f, seen, tries] {
        if (auto *d = dynamic_cast<T *>(QApplication::activeModalWidget())) {
            if (seen)
                *seen = true;
            f(*d);
            return;
        }
        if (tries > 0)
            WhenModal<T>(f, seen, tries - 1);
    });
}

// Lets the watchers of WhenModal that found no dialog run out, so that none outlives what it
// looks at.
inline void DrainModalWatchers()
{
    for (int i = 0; i < 60; ++i)
        QCoreApplication::processEvents();
}

} // namespace batchtest
