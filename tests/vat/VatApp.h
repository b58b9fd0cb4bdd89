// The application of the VAT screen tests, offscreen unless the environment names a platform.
#pragma once

#include "support/TestApp.h"
#include <QApplication>

namespace vattest {

inline QApplication &App()
{
    return mirt::test::testApp("vat_test");
}

} // namespace vattest
