// SEEDBASE: seeds an empty work database in the current directory; with --config DIR it
// writes the default configuration tables of a program directory when they are missing.
#include "WorkDb.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString error;
    if (args.size() == 2 && args[0] == "--config") {
        mirt::seed::ConfigInstall result;
        if (!mirt::seed::InstallConfig(args[1], &result, &error)) {
            std::fprintf(stderr, "SEEDBASE: %s\n", qUtf8Printable(error));
            return 1;
        }
        if (result.created)
            std::printf("Конфигурацията е създадена. Парола на администратора: %s\n",
                        qUtf8Printable(result.adminPassword));
        else
            std::printf("Конфигурацията вече съществува.\n");
        return 0;
    }
    if (!args.isEmpty()) {
        std::fprintf(stderr, "Употреба: SEEDBASE [--config <директория на програмата>]\n");
        return 2;
    }
    if (!mirt::seed::SeedWorkDatabase(QDir::currentPath(), &error)) {
        std::fprintf(stderr, "SEEDBASE: %s\n", qUtf8Printable(error));
        return 1;
    }
    std::printf("Работната база данни е създадена в %s\n", qUtf8Printable(QDir::currentPath()));
    return 0;
}
