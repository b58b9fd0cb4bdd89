// MIRTDB: creates an empty main database MIRTUZA.FDB in the current directory.
// Exit codes: 0 created, 1 the file already exists (left untouched), 2 failure.
#include "MainDbCreator.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("MIRTUZA.FDB"));
    const mirt::seed::CreateResult r = mirt::seed::createMainDatabase(path);
    QTextStream(r.status == mirt::seed::CreateStatus::Created ? stdout : stderr)
        << r.message << Qt::endl;
    switch (r.status) {
    case mirt::seed::CreateStatus::Created:
        return 0;
    case mirt::seed::CreateStatus::AlreadyExists:
        return 1;
    default:
        return 2;
    }
}
