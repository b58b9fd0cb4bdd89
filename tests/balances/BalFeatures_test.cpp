// The main window's actions of this folder: each opens its form on the session's databases and
// frees its whole form set afterwards (the entry form set of the settlements and the
// revaluation included) without deleting any form twice.
#include "BalTestSupport.h"
#include "Features.h"
#include "MainForm.h"
#include "app/ShellFixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTimer>

using namespace mirt;
using namespace baltest;

namespace mirt::bal {
// Declared here by hand, so name, namespace and signature must match the definition or the test
// won't link.
void RegisterFeatures();
}

namespace {

TEST(BalFeaturesTest, EachActionOpensItsFormAndFreesItsSet)
{
    test::FbDatabase fb;
    ASSERT_TRUE(fb.ok()) << S(fb.error());
    QString error;
    ASSERT_TRUE(fb.loadSmallChart(&error)) << S(error);
    ASSERT_TRUE(AddAccounts(fb.db(), &error)) << S(error);
    QTemporaryDir work;
    TMirtDat dat;
    ASSERT_TRUE(dat.ConnectMain(fb.path(), QString(), &error)) << S(error);
    ASSERT_TRUE(dat.ConnectWorkDb(work.path(), &error)) << S(error);
    // The global points at a local object, so it is set back to null below, before `dat` goes out
    // of scope.
    MirtDat = &dat;
    test::UiScope ui;
    SetAllRights(true);
    shell::ClearFeatures();
    bal::RegisterFeatures();
    const struct
    {
        const char *action, *title;
    } cases[] = {{"OpSalda", " Начални салда по сметките"},
                 {"OpObor", "Обороти по сметката за месеца"},
                 {"OpRazcLeva", "Разчети с контрагенти в лева"},
                 {"OpRazcVal", "Разчети с контрагенти във валута"},
                 {"OpRazcRav", "Равнение на разчети с контрагенти в лева"},
                 {"OpKursR", "Преоценка на валута, задължения и вземания"}};
    // Declared outside the block because the timer callbacks fill it by reference and it is
    // compared after the window is gone.
    QStringList titles;
    {
        // The inner block destroys the main window while the features, the global and the
        // connections still stand.
        TMainForm main;
        main.UpdateActions();
        for (const auto &c : cases) {
            SCOPED_TRACE(c.action);
            QAction *a = main.Action(QString::fromLatin1(c.action));
            ASSERT_NE(a, nullptr);
            ASSERT_TRUE(a->isEnabled());
            // Queued before the trigger because a modal form holds trigger() until it closes; the
            // zero timer then fires inside the form's own event loop, notes the title and rejects
            // it.
            QTimer::singleShot(0, &main, [&titles] {
                if (QWidget *w = QApplication::activeModalWidget()) {
                    titles << w->windowTitle();
                    if (auto *d = qobject_cast<QDialog *>(w))
                        d->reject();
                }
            });
            a->trigger();
        }
    }
    shell::ClearFeatures();
    MirtDat = nullptr;
    dat.CloseAll();
    QStringList expected;
    for (const auto &c : cases)
        expected << QString::fromUtf8(c.title);
    // Compares order and count too: an action that opens no modal window leaves five titles
    // against six, and a message box in a form's place shows up by its own title.
    EXPECT_EQ(titles, expected);
}

} // namespace
