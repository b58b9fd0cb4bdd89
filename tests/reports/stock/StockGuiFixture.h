// The report fixture for the tests of the forms: an offscreen application and the shell's
// globals of the working month March 2024.
#pragma once

#include "StockFixture.h"

#include "MainDat.h"
#include "SysPar.h"

#include <QApplication>

namespace stocktest {

template <class Suite> class StockGuiSuite : public StockSuite<Suite>
{
protected:
    static void SetUpTestSuite()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!qApp) {
            static int argc = 1;
            static char name[] = "stock_forms";
            static char *argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        StockSuite<Suite>::SetUpTestSuite();
        mirt::WorkDir = StockSuite<Suite>::workDir;
        mirt::WorkYear = 2024;
        mirt::SysTekMes = 3;
    }
};

} // namespace stocktest
