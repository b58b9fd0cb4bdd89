// MIRTUZA5: the program.
#include "Program.h"

#include <QApplication>

int main(int argc, char **argv)
{
    mirt::PrepareProgram();
    QApplication app(argc, argv);
    return mirt::RunProgram(app);
}
