// The first activation of the main window, on the engine side: the connection to the main
// database, the session's user and rights, the work database; and the end of the session.
// The main window runs them once, in this order, between them presetting its print choosers.
#pragma once

#include <QString>

namespace mirt::shell {

// Reads user 1 of Users.dat, sets WorkYear, WorkDir, DataDir, the company defaults and
// YearStatus, and connects the main database (embedded file, or Host:<file> when Users.dat
// names a server). On failure shows the connection message and returns false: the program
// ends.
bool ConnectDatabase();
// The main database's target of this configuration (the file, or "host:file").
QString DatabaseTarget();

// The session globals of user 1, workplace 1, person 1 and that person's 24 rights from
// CFGITEMS. When the person has a password it is asked first; false when the user cannot
// give it (the session globals stay empty and the program ends).
bool SetSessionUser();

// The administrator's password (CFGITEMS.CFG_PERSPW of the administrator), asked before the
// administrator's work (the database service: check, analysis, reorganisation, archive and
// restore, which also write the configuration's archive) the first time in a session; an old
// hash is renewed at the first successful check, in CFGITEMS and in CONFIG. False when the
// user cancels or fails three times.
bool CheckAdminPassword();
// The next administrator's work asks again (a new session).
void ForgetAdminPassword();

// Points MirtDir at WorkDir and verifies the work tables.
void OpenWorkDatabase();

// Shut-down: clears the session's person in CONFIG (only when a session was set up) and
// closes both databases.
void CloseSession();

} // namespace mirt::shell
