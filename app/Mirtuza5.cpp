// MIRTUZA5: the program's start-up, in the order the shell depends on.
#include "BarForm.h"
#include "Database.h"
#include "FeatureList.h"
#include "MainDat.h"
#include "MainForm.h"
#include "PrintSel.h"
#include "ShellUiQt.h"
#include "WorkDb.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

int main(int argc, char **argv)
{
    // The embedded engine's lock directory must be set before the Firebird client loads.
    mirt::db::prepareEmbeddedEnvironment();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("MIRT-UZA 5.1"));
    QApplication::setApplicationDisplayName(QStringLiteral("MIRT-UZA 5.1"));
    QApplication::setQuitOnLastWindowClosed(false);

    mirt::shell::QtShellUi ui;
    mirt::shell::SetUi(&ui);
    mirt::shell::InstallMirtLibReporter();

    auto *splash = new mirt::TSplashForm;
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    mirt::TMirtDat mirtDat;
    mirt::MirtDat = &mirtDat;
    mirt::RegisterAllFeatures();
    MainForm = new mirt::TMainForm;
    MainForm->OnFreeLookupForms = &mirt::FreeLookupForms;
    mirt::CreateGlobalForms();

    delete splash;

    QString error;
    if (!mirtDat.Session1Startup(&error)) {
        ui.Message(mirt::shell::Icon::Error, error);
        return 1;
    }
    // A fresh program directory gets its configuration tables; the generated administrator's
    // password is shown once and kept only as a hash.
    mirt::seed::ConfigInstall install;
    if (!mirt::seed::InstallConfig(mirt::BaseDir, &install, &error)) {
        ui.Message(mirt::shell::Icon::Error, QStringLiteral("Грешка: ") + error);
        return 1;
    }
    if (install.created)
        ui.Message(mirt::shell::Icon::Information,
                   QStringLiteral("Създадена е нова конфигурация в ") + mirt::BaseDir + ".\n" +
                       QStringLiteral("Парола на администратора: ") + install.adminPassword + "\n" +
                       QStringLiteral("Запишете я: тя не се показва повторно."));

    int rc = 0;
    if (mirtDat.CheckSystem()) {
        MainForm->showMaximized();
        // The first activation also runs when the window manager does not activate the window.
        QTimer::singleShot(0, MainForm, [] { MainForm->FormActivate(); });
        rc = app.exec();
    }
    delete MainForm;
    MainForm = nullptr;
    mirt::FreePrintForms();
    mirt::FreeBarForms();
    mirtDat.CloseAll();
    mirt::MirtDat = nullptr;
    return rc;
}
