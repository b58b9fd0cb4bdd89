// The stored passwords of the configuration tables: Argon2id (libargon2) with a random salt,
// in the library's self-describing encoded form, so that the cost can be raised later and the
// hashes of older builds are still recognised and replaced at the next successful login.
#pragma once

#include <QString>

namespace mirt::seed {

// The encoded Argon2id hash of a password with a fresh salt; an empty password is stored as
// the empty text (no password). Empty as well should the library fail.
QString HashPassword(const QString &password);

// Whether `password` is the one `stored` was made from, compared in constant time. `upgrade`
// (optional) is set when the password is right but the hash is of an older kind or weaker
// settings than HashPassword makes now: the caller then stores HashPassword(password).
bool CheckPassword(const QString &password, const QString &stored, bool *upgrade = nullptr);

} // namespace mirt::seed
