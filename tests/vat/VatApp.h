// The application of the VAT screen tests, offscreen unless the environment names a platform.
#pragma once

#include <QApplication>

namespace vattest {

inline QApplication &App()
{
    static int argc = 1;
    static char name[] = "vat_test";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

} // namespace vattest
