// The main of the test binaries that show forms: an offscreen application around the suite.
#include "support/TestApp.h"
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    return mirt::test::runGuiTests(argc, argv);
}
