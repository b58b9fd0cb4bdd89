#include "Program.h"

#include "BarForm.h"
#include "Database.h"
#include "FeatureList.h"
#include "MainDat.h"
#include "MainForm.h"
#include "ShellUiQt.h"
#include "SignalQuit.h"
#include "WorkDb.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

namespace mirt {

namespace {

// Qt's own dialogs and buttons (file dialogs, Yes/No/Cancel) in Bulgarian.
void LoadQtTranslations(QApplication &app)
{
    auto *t = new QTranslator(&app);
    if (t->load(QStringLiteral("qtbase_bg"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(t);
    else
        delete t;
}

} // namespace

void PrepareProgram()
{
    // The embedded engine's lock directory must be set before the Firebird client loads.
    db::prepareEmbeddedEnvironment();
}

int RunProgram(QApplication &app, const ProgramHooks &hooks)
{
    QApplication::setApplicationName(QStringLiteral("MIRT-UZA 5.1"));
    QApplication::setApplicationDisplayName(QStringLiteral("MIRT-UZA 5.1"));
    QApplication::setQuitOnLastWindowClosed(false);
    LoadQtTranslations(app);
    // A signal leaves every event loop; the forms unwind and the shut-down below runs in order.
    // Each open window is hidden while its form still exists, so that no form set frees a form
    // that is still shown (no dialog opens any more once the loops are left).
    shell::InstallSignalQuit([] {
        QCoreApplication::exit(0);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != MainForm && w->isVisible())
                w->hide();
    });

    shell::QtShellUi ui;
    shell::SetUi(&ui);
    shell::InstallMirtLibReporter();

    auto *splash = new TSplashForm;
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    TMirtDat mirtDat;
    MirtDat = &mirtDat;
    RegisterAllFeatures();
    MainForm = new TMainForm;
    MainForm->OnFreeLookupForms = &FreeLookupForms;
    CreateGlobalForms();

    delete splash;

    auto end = [&mirtDat](int rc) {
        delete MainForm;
        MainForm = nullptr;
        FreeGlobalForms();
        mirtDat.CloseAll();
        MirtDat = nullptr;
        shell::SetUi(nullptr);
        return rc;
    };

    QString error;
    if (!mirtDat.Session1Startup(&error)) {
        ui.Message(shell::Icon::Error, error);
        return end(1);
    }
    // A fresh program directory gets its configuration tables; the generated administrator's
    // password is shown once and kept only as a hash.
    seed::ConfigInstall install;
    if (!seed::InstallConfig(BaseDir, &install, &error)) {
        ui.Message(shell::Icon::Error, db::errorMessage(error));
        return end(1);
    }
    if (install.created)
        ui.Message(shell::Icon::Information,
                   QStringLiteral("Създадена е нова конфигурация в ") + BaseDir + ".\n" +
                       QStringLiteral("Парола на администратора: ") + install.adminPassword + "\n" +
                       QStringLiteral("Запишете я: тя не се показва повторно."));

    int rc = 0;
    if (!shell::SignalQuitRequested() && mirtDat.CheckSystem() && !shell::SignalQuitRequested()) {
        MainForm->showMaximized();
        // The first activation also runs when the window manager does not activate the window.
        QTimer::singleShot(0, MainForm, [&hooks] {
            MainForm->FormActivate();
            if (hooks.started && MainForm->isVisible() && !shell::SignalQuitRequested())
                hooks.started(*MainForm);
        });
        rc = app.exec();
        // Left by a signal: the main window closes as the user would close it.
        if (MainForm->isVisible())
            MainForm->close();
        if (shell::SignalQuitRequested())
            rc = 0;
    }
    return end(rc);
}

} // namespace mirt
