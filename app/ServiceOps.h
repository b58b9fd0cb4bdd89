// The service commands the main window runs itself: the month closing, the empty work
// database, the purge of deleted documents and of old invoices. Each command owns its write
// sequence: it commits at its end, rolls back on failure and reports success only after the
// commit. The questions and messages go through Ui(), so tests drive them without a screen.
#pragma once

#include <QDate>
#include <QString>

namespace mirt::db {
class Database;
}

namespace mirt::shell {

// "&Месечно приключване": reloads the parameters, asks, moves the working month on.
void OpMesEnd(db::Database &db);

// "Корекция на работни файлове": asks, then empties the work database of `workDir` (every
// table but the document numbering AUTONUMB goes) and seeds it again, waiting for SEEDBASE.
void SrvWork(const QString &workDir);

// Engine steps, also used by the posting module.
bool DelDocD(db::Database &db, QString *error);
bool DelOldFakt(db::Database &db, const QDate &before, QString *error);

// "&Изчистване на изтритите документи" and "И&зтриване на издадени фактури": the questions,
// the work and its messages.
void SrvDelDocD(db::Database &db);
void ServDelOldFakt(db::Database &db, int workYear);

} // namespace mirt::shell
