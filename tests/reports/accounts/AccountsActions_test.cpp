// The main window's actions of the turnover sheet by months and of the account journal on a
// fresh company: enabled once the account statements register them, each opens its form with
// the form set around it and frees the whole set when the form closes.
#include "AccountsForms.h"
#include "PrintSel.h"
#include "Features.h"
#include "MainForm.h"
#include "PrintSel.h"

#include <QAction>
#include <QDialog>
#include <QTimer>

namespace mirt::accounts {
void RegisterFeatures();
}

namespace {

using namespace mirt;

TEST(AccountsActions, MonthSheetAndJournalOpenAndCloseFromTheMainWindow)
{
    test::prepareFirebird();
    test::UiScope ui;
    test::Company co;
    ASSERT_TRUE(co.ok) << co.error.toStdString();
    TMirtDat dat;
    MirtDat = &dat;
    QString error;
    ASSERT_TRUE(dat.Session1Startup(&error)) << error.toStdString();
    ASSERT_TRUE(dat.CheckSystem());
    shell::ClearFeatures();
    accounts::RegisterFeatures();
    {
        TMainForm f;
        f.FormActivate();
        ASSERT_TRUE(dat.MirtDBDir().isOpen()) << ui.ui.Texts().join('\n').toStdString();
        const struct
        {
            const char *action, *caption;
        } cases[] = {{"OtcOborM", "Оборотна ведомост по месеци"},
                     {"SprJur", "Журнал на сметка"}};
        for (const auto &c : cases) {
            QAction *a = f.Action(c.action);
            ASSERT_NE(a, nullptr) << c.action;
            EXPECT_TRUE(a->isEnabled()) << c.action;
            QString shown;
            QTimer::singleShot(0, &f, [&shown] {
                if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                    shown = d->windowTitle();
                    d->reject();
                }
            });
            a->trigger();
            EXPECT_EQ(shown, QString::fromUtf8(c.caption)) << c.action;
        }
        f.close();
    }
    shell::ClearFeatures();
    // The session's print choice goes with it, as the program frees it at its end.
    FreePrintForms();
    dat.CloseAll();
    MirtDat = nullptr;
    // The session's global forms would outlive the test: a later test's F10 would meet the
    // print choice and wait for it.
    FreePrintForms();
}

} // namespace
