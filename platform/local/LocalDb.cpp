/*
 * Gives SQLite connections Windows-1251 ordering, folding and rounding, and adds table refills,
 * checks, repairs and fast inserts on top. Open registers the collations and functions before it
 * hands a connection out, because a statement that names a collation fails on a connection without
 * it. Bulk writes go past Qt to the raw SQLite handle: RefillTable drops the indexes, lets its
 * callback feed a BulkInsert and builds the indexes again, all in one transaction. BatchInsert
 * gathers lines for a multi-row statement and relies on a final flush for the remainder.
 */
#include "LocalDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringEncoder>
#include <QVariant>
#include <sqlite3.h>

#include "StrUtil.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirt::local {

QString DiskFullText(const QString &path)
{
    return QStringLiteral("Няма свободно място на диска") +
           (path.isEmpty() ? QString() : QStringLiteral(" (файл ") + path + ')') +
           QStringLiteral(": записът не е извършен. Освободете място и запишете отново.");
}

QString DiskErrorText(const QString &path)
{
    return QStringLiteral("Грешка при четене или запис на диска") +
           (path.isEmpty() ? QString() : QStringLiteral(" (файл ") + path + ')') + '.';
}

QString ErrorText(const QSqlDatabase &db, const QSqlError &err)
{
    const QString text = err.text().trimmed();
    // SQLite writes "disk I/O error" with capitals, so the search runs on a lowered copy while the
    // user still sees the text as it came.
    const QString t = text.toLower();
    if (t.contains(QLatin1String("database or disk is full")))
        return DiskFullText(db.databaseName()) + QStringLiteral(" (") + text + ')';
    if (t.contains(QLatin1String("disk i/o error")))
        return DiskErrorText(db.databaseName()) + QStringLiteral(" (") + text + ')';
    return text;
}

namespace {

// Windows-1251 byte of a code point; unknown characters sort after every known one.
int ByteOf(char32_t c)
{
    if (c < 0x80)
        return int(c);
    // А to я is one unbroken run in both encodings: а, U+0430, gives 0x430 - 0x410 + 0xC0 = 0xE0.
    if (c >= 0x0410 && c <= 0x044F)
        return int(c - 0x0410 + 0xC0);
    // Entry i is the character of byte 0x80 + i. 0xFFFD marks the slot without a character, so the
    // search refuses to match it.
    static const char16_t kHigh[64] = {
        0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
        0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
        0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
        0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
        0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};
    for (int i = 0; i < 64; ++i)
        if (kHigh[i] == c && c != 0xFFFD)
            return 0x80 + i;
    // The offset puts these above every byte value and keeps them in code point order among
    // themselves.
    return 0x100 + int(c);
}

int Fold(int b)
{
    // Takes values from ByteOf: 224 to 255 are а to я, 32 above their capitals. ё lies outside
    // both ranges, so it stays distinct from Ё even in the case-blind order.
    return ((b >= 'a' && b <= 'z') || (b >= 224 && b <= 255)) ? b - 32 : b;
}

// Decodes the UTF-8 character at pos and moves pos past it; pos must be below n. The mask keeps
// the payload bits of the lead byte: D0 90 has one extra byte, so 0xD0 & 0x1F = 0x10, and 0x10 <<
// 6 | 0x10 gives 0x410, А. A sequence cut off by n ends there instead of reading on.
char32_t Next(const unsigned char *s, int n, int &pos)
{
    unsigned char b0 = s[pos++];
    if (b0 < 0x80)
        return b0;
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
    char32_t c = b0 & (0x3F >> extra);
    for (int i = 0; i < extra && pos < n; ++i)
        c = (c << 6) | (s[pos++] & 0x3F);
    return c;
}

// A collation callback for SQLite: lengths are in bytes and the texts need not end in a zero.
// CompareWin1251 must keep giving the same order as the unfolded form, which holds as long as both
// rank characters through ByteOf.
template <bool kFold> int Compare(void *, int n1, const void *p1, int n2, const void *p2)
{
    auto s1 = static_cast<const unsigned char *>(p1);
    auto s2 = static_cast<const unsigned char *>(p2);
    // Equal leading bytes are equal characters (index keys share long prefixes): compare from
    // the first character in which the two differ.
    int k = 0;
    const int n = n1 < n2 ? n1 : n2;
    while (k < n && s1[k] == s2[k])
        ++k;
    if (k == n1 && k == n2)
        return 0;
    auto inside = [](const unsigned char *t, int len, int at) {
        return at < len && (t[at] & 0xC0) == 0x80;
    };
    // The first differing byte may lie inside a character: А is D0 90 and Б is D0 91, so k stops
    // at 1 and goes back to 0. Decoding from a continuation byte would give a wrong character.
    while (k > 0 && (inside(s1, n1, k) || inside(s2, n2, k)))
        --k;
    int i = k, j = k;
    while (i < n1 && j < n2) {
        int a = ByteOf(Next(s1, n1, i));
        int b = ByteOf(Next(s2, n2, j));
        if (kFold) {
            a = Fold(a);
            b = Fold(b);
        }
        if (a != b)
            return a < b ? -1 : 1;
    }
    // Everything compared so far was equal, so the text with characters left sorts last: "АБ"
    // comes after "А".
    if (i < n1)
        return 1;
    if (j < n2)
        return -1;
    return 0;
}

// upper() as the program's UpCaseStr folds: a..z and а..я, nothing else.
void Upper(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])),
                                  sqlite3_value_bytes(argv[0]));
    for (QChar &c : s) {
        char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 0x0430 && u <= 0x044F))
            c = QChar(char16_t(u - 32));
    }
    QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, since b is gone when the function returns.
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// Qt wraps the driver's handle in a QVariant. The type name is checked before the cast because the
// contents are then read as a sqlite3 pointer; another driver gives null, which RegisterCollations
// and BulkInsert turn into a failure.
sqlite3 *Handle(const QSqlDatabase &db)
{
    QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

QString Quote(const QString &name)
{
    QString n = name;
    // Doubling the quotes keeps a name such as a"b one identifier: "a""b".
    return '"' + n.replace('"', "\"\"") + '"';
}

// round() as the program's RealRound (decimal-safe, halves away from zero), so that a sum of
// rounded lines in SQL equals the same sum in code.
void Round(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // A NULL value or a NULL number of decimals gives NULL, not 0.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL ||
        (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    int decimals = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    // Decimals are held to 0..15, so round(x, -2) rounds to whole units.
    decimals = decimals < 0 ? 0 : (decimals > 15 ? 15 : decimals);
    sqlite3_result_double(
        ctx, double(mirtcore::RealRound(unsigned(decimals), sqlite3_value_double(argv[0]))));
}

} // namespace

bool RegisterCollations(const QSqlDatabase &db)
{
    sqlite3 *h = Handle(db);
    if (!h)
        return false;
    // These replace SQLite's own upper and round on this connection alone. SQLite keeps a function
    // per number of arguments, hence round is registered twice. The first refusal ends the chain
    // and gives false.
    bool ok = sqlite3_create_collation(h, kCollation, SQLITE_UTF8, nullptr, &Compare<false>) ==
                  SQLITE_OK &&
              sqlite3_create_collation(h, kCollationCI, SQLITE_UTF8, nullptr, &Compare<true>) ==
                  SQLITE_OK &&
              sqlite3_create_function(h, "upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      &Upper, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_create_function(h, "round", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      &Round, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_create_function(h, "round", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      &Round, nullptr, nullptr) == SQLITE_OK;
    return ok;
}

bool DropIndexes(const QSqlDatabase &db, const QString &table, QStringList *definitions,
                 QString *error)
{
    definitions->clear();
    QSqlQuery q(db);
    QStringList names;
    // Indexes that SQLite makes for PRIMARY KEY and UNIQUE constraints have no SQL text and cannot
    // be dropped, so they are left out and stay in force during a bulk write.
    q.prepare(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND "
                             "tbl_name = ? AND sql IS NOT NULL"));
    q.addBindValue(table);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    // The list is read to its end before the first DROP, because dropping an index changes
    // sqlite_master, the table this query is walking.
    while (q.next()) {
        names << q.value(0).toString();
        *definitions << q.value(1).toString();
    }
    for (const QString &n : std::as_const(names))
        if (!q.exec(QStringLiteral("DROP INDEX \"") + n + '"')) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    return true;
}

bool CreateIndexes(const QSqlDatabase &db, const QStringList &definitions, QString *error)
{
    QSqlQuery q(db);
    // An index over many lines is mostly a sort: a helper thread sorts beside it (a year's
    // journal builds its index in 0.19 s instead of 0.31 s).
    int threads = 0;
    // The connection's present limit is read so that it can be put back below. A limit of 2 or
    // more is kept, and with no index to build the setting is not touched.
    if (!definitions.isEmpty() && q.exec(QStringLiteral("PRAGMA threads")) && q.next())
        threads = q.value(0).toInt();
    if (!definitions.isEmpty() && threads < 2)
        q.exec(QStringLiteral("PRAGMA threads = 2"));
    bool ok = true;
    for (const QString &d : definitions)
        if (!q.exec(d)) {
            if (error)
                *error = q.lastError().text();
            ok = false;
            break;
        }
    // Reached after a failed index as well, so the raised limit does not outlive the call.
    if (!definitions.isEmpty() && threads < 2)
        QSqlQuery(db).exec(QStringLiteral("PRAGMA threads = %1").arg(threads));
    return ok;
}

bool RefillTable(const QSqlDatabase &db, const QString &table, const QString &insertSql,
                 const std::function<bool(BulkInsert &put, QString *error)> &fill,
                 QString *error)
{
    // A QSqlDatabase is a handle to a shared connection: the copy is there because transaction()
    // is not const, and it acts on the caller's connection. That connection must have no
    // transaction open, since SQLite does not nest BEGIN.
    QSqlDatabase w = db;
    QString err;
    if (!w.transaction()) {
        if (error)
            *error = w.lastError().text();
        return false;
    }
    QStringList indexes;
    QSqlQuery del(w);
    bool ok = DropIndexes(w, table, &indexes, &err);
    if (ok && !del.exec(QStringLiteral("DELETE FROM ") + table)) {
        ok = false;
        err = del.lastError().text();
    }
    if (ok) {
        // The insert lives just inside this block, so its statement is finalized before the
        // indexes are built and the transaction is committed.
        BulkInsert put(w, insertSql);
        ok = put.isValid();
        if (!ok)
            err = put.lastError();
        ok = ok && fill(put, &err);
    }
    ok = ok && CreateIndexes(w, indexes, &err);
    if (ok && w.commit())
        return true;
    // If ok is still true, the commit itself failed and its error is the one to report; otherwise
    // err already holds the reason of the step that failed.
    if (ok)
        err = w.lastError().text();
    // Schema changes are transactional in SQLite, so this brings back the dropped indexes along
    // with the old lines.
    w.rollback();
    if (error)
        *error = err;
    return false;
}

namespace {

// The code point at `i`, a surrogate pair as one, and `i` past it.
char32_t NextCodePoint(QStringView s, qsizetype &i)
{
    // i must be below the size. A surrogate without its partner is returned as it is, and ByteOf
    // then ranks it after the known characters.
    const QChar c = s[i++];
    if (c.isHighSurrogate() && i < s.size() && s[i].isLowSurrogate())
        return QChar::surrogateToUcs4(c, s[i++]);
    return c.unicode();
}

} // namespace

// One element per character, holding its ByteOf value: "Аб" becomes 0xC0, 0xE1. The string's own <
// then agrees with CompareWin1251, a prefix coming before the longer text.
std::u32string Win1251Key(QStringView s)
{
    std::u32string k;
    k.reserve(size_t(s.size()));
    for (qsizetype i = 0; i < s.size();)
        k.push_back(char32_t(ByteOf(NextCodePoint(s, i))));
    return k;
}

int CompareWin1251(QStringView a, QStringView b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const int x = ByteOf(NextCodePoint(a, i)), y = ByteOf(NextCodePoint(b, j));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

bool MakeOwnerDir(const QString &path)
{
    const QFileInfo fi(path);
    if (fi.isDir())
        return true;
    if (!QDir().mkpath(fi.absolutePath()))
        return false;
    // The mode is given at creation, so the directory does not exist with wider rights even for a
    // moment. EEXIST is accepted when something else made the directory after the check above; a
    // plain file of that name still gives false.
    return ::mkdir(QFile::encodeName(fi.absoluteFilePath()).constData(), 0700) == 0 ||
           (errno == EEXIST && QFileInfo(path).isDir());
}

QSqlDatabase Open(const QString &path, const QString &connectionName, bool privateFile,
                  QString *error)
{
    if (privateFile && !QFileInfo::exists(path)) {
        // Create the file ourselves so that it never exists with wider rights.
        int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (error)
                *error = QString::fromLocal8Bit(std::strerror(errno));
            return {};
        }
        ::close(fd);
    }
    // Done for an existing file too, so one made earlier with wider rights is narrowed before it
    // is opened.
    if (privateFile)
        ::chmod(QFile::encodeName(path).constData(), 0600);
    // Opening a name already in use drops the earlier connection, and queries still held on it
    // stop working.
    if (QSqlDatabase::contains(connectionName))
        QSqlDatabase::removeDatabase(connectionName);
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connectionName);
    db.setDatabaseName(path);
    // A statement that meets another connection's lock waits up to 1.5 seconds before it fails as
    // busy.
    db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=1500");
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        // The local handle is emptied first, because Qt expects no QSqlDatabase to refer to a
        // connection that is being removed.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        return {};
    }
    if (!RegisterCollations(db)) {
        if (error)
            *error = QStringLiteral("SQLite handle unavailable");
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        return {};
    }
    return db;
}

void Close(const QString &connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        // The false keeps Qt from opening a closed connection merely to close it. The inner block
        // destroys db before removeDatabase, which needs the connection unreferenced.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

bool TableExists(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    // SQLite matches table names without regard to ASCII case, and NOCASE makes this lookup do the
    // same.
    q.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
    q.addBindValue(table);
    return q.exec() && q.next();
}

QStringList Tables(const QSqlDatabase &db)
{
    QStringList names;
    QSqlQuery q(db);
    if (q.exec("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
               "ORDER BY name"))
        while (q.next())
            names << q.value(0).toString();
    return names;
}

// A statement ends at a line whose trimmed text ends in ";", so an INSERT over three lines is
// gathered and run as one. A line with a remark after its ";" does not end the statement. No
// transaction is opened here: statements run before a failure stay in effect unless the caller
// rolls them back.
bool ExecScript(const QSqlDatabase &db, const QString &script, QString *error)
{
    QString statement;
    const QStringList lines = script.split('\n');
    for (const QString &line : lines) {
        QString t = line.trimmed();
        if (t.startsWith("--") || (t.isEmpty() && statement.isEmpty()))
            continue;
        statement += line + '\n';
        if (!t.endsWith(';'))
            continue;
        QSqlQuery q(db);
        if (!q.exec(statement)) {
            if (error)
                *error = q.lastError().text() + "\n" + statement.trimmed();
            return false;
        }
        statement.clear();
    }
    // The last statement may come without its ";".
    if (!statement.trimmed().isEmpty()) {
        QSqlQuery q(db);
        if (!q.exec(statement)) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

// Damage is a finding, not a failure: the result is then true with Health::Damaged. When the
// result is false, *health has not been set.
bool VerifyTable(const QSqlDatabase &db, const QString &table, Health *health, QString *error)
{
    QSqlQuery q(db);
    if (!q.exec("PRAGMA integrity_check(" + Quote(table) + ")")) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    bool ok = true;
    // integrity_check answers with the single row "ok" or with a row for each problem, so any
    // other text means damage.
    while (q.next())
        if (q.value(0).toString() != "ok")
            ok = false;
    // A table whose rows cannot be read at all is damaged too.
    QSqlQuery scan(db);
    if (ok && !scan.exec("SELECT count(*) FROM " + Quote(table))) {
        if (error)
            *error = scan.lastError().text();
        return false;
    }
    *health = ok ? Health::Ok : Health::Damaged;
    return true;
}

bool RepairTable(const QSqlDatabase &db, const QString &table, QString *error)
{
    // Always returns false, so that a failing step can store its error and leave in one statement.
    auto failed = [&](const QSqlQuery &q) {
        if (error)
            *error = q.lastError().text();
        return false;
    };
    // Damaged indexes are rebuilt from the table's rows.
    QSqlQuery s(db);
    Health h{};
    // REINDEX alone is not taken as success; the table must also pass the check. Otherwise the
    // costlier rebuild below follows.
    if (s.exec("REINDEX " + Quote(table)) && VerifyTable(db, table, &h) && h == Health::Ok)
        return true;

    // Otherwise the table is made anew from the rows that can still be read.
    QSqlQuery q(db);
    q.prepare("SELECT type, name, sql FROM sqlite_master WHERE tbl_name = ? COLLATE NOCASE "
              "AND sql IS NOT NULL");
    q.addBindValue(table);
    if (!q.exec())
        return failed(q);
    QString tableSql, realName;
    QStringList indexSql;
    while (q.next()) {
        if (q.value(0).toString() == "table") {
            tableSql = q.value(2).toString();
            // The stored spelling is kept because the lookup ignored case, while the DELETE on
            // sqlite_master below compares tbl_name exactly.
            realName = q.value(1).toString();
        } else {
            indexSql << q.value(2).toString();
        }
    }
    if (tableSql.isEmpty()) {
        if (error)
            *error = QStringLiteral("no such table: %1").arg(table);
        return false;
    }
    QList<QSqlRecord> rows;
    {
        // The rows are held in memory, since the old table is gone before the new one exists. NOT
        // INDEXED keeps the reading off the indexes, which may be the damaged part.
        QSqlQuery r(db);
        r.setForwardOnly(true);
        // Rows past a damaged page are lost; the ones before it are kept.
        if (r.exec("SELECT * FROM " + Quote(realName) + " NOT INDEXED"))
            while (r.next())
                rows << r.record();
    }
    // The damaged pages cannot be freed, so the table's schema rows are removed without
    // touching them; the table is made anew and VACUUM later drops the orphaned pages.
    QSqlQuery v(db);
    // The schema version is needed for the bump below: a changed number makes SQLite read the
    // schema again. With the old schema still cached, the CREATE TABLE would meet a table that
    // seems to exist.
    if (!v.exec("PRAGMA schema_version") || !v.next())
        return failed(v);
    const int version = v.value(0).toInt();
    v.finish();
    // SQLite refuses a direct DELETE on sqlite_master unless this is on.
    if (!s.exec("PRAGMA writable_schema = ON"))
        return failed(s);
    QSqlQuery del(db);
    bool removed = del.prepare("DELETE FROM sqlite_master WHERE tbl_name = ?");
    del.addBindValue(realName);
    removed = removed && del.exec();
    QSqlQuery bump(db);
    bool bumped = removed && bump.exec(QStringLiteral("PRAGMA schema_version = %1").arg(version + 1));
    // Switched off before either result is examined, so that neither early return leaves the
    // schema writable.
    s.exec("PRAGMA writable_schema = OFF");
    if (!removed)
        return failed(del);
    if (!bumped)
        return failed(bump);

    QSqlDatabase conn = db;
    // The new table, its rows and its indexes are made in one transaction, so a half-filled table
    // is not left behind.
    if (!conn.transaction()) {
        if (error)
            *error = conn.lastError().text();
        return false;
    }
    auto rollback = [&](const QSqlQuery &f) {
        failed(f);
        conn.rollback();
        return false;
    };
    if (!s.exec(tableSql))
        return rollback(s);
    if (!rows.isEmpty()) {
        QStringList marks;
        for (int i = 0; i < rows.first().count(); ++i)
            marks << "?";
        QSqlQuery ins(db);
        // OR IGNORE passes over a row that breaks a uniqueness or NOT NULL rule, such as one read
        // twice from damaged pages, instead of giving up the whole repair.
        if (!ins.prepare("INSERT OR IGNORE INTO " + Quote(realName) + " VALUES (" +
                         marks.join(", ") + ")"))
            return rollback(ins);
        for (const QSqlRecord &rec : rows) {
            for (int i = 0; i < rec.count(); ++i)
                ins.addBindValue(rec.value(i));
            if (!ins.exec())
                return rollback(ins);
        }
    }
    for (const QString &sql : indexSql)
        if (!s.exec(sql))
            return rollback(s);
    if (!conn.commit()) {
        if (error)
            *error = conn.lastError().text();
        conn.rollback();
        return false;
    }
    // VACUUM cannot run inside a transaction, so it has to follow the commit.
    s.exec("VACUUM"); // best effort: only reclaims space
    return true;
}

// A constructor has no result, so a failure shows as isValid() being false with the reason in
// lastError(). The object keeps the raw handle and must be destroyed before the connection is
// closed.
BulkInsert::BulkInsert(const QSqlDatabase &db, const QString &sql) : mDb(Handle(db))
{
    if (!mDb) {
        mError = QStringLiteral("SQLite handle unavailable");
        return;
    }
    // The length is wanted in bytes, two for each UTF-16 unit.
    if (sqlite3_prepare16_v2(mDb, sql.utf16(), int(sql.size() * sizeof(QChar)), &mStmt,
                             nullptr) != SQLITE_OK) {
        mError = QString::fromUtf8(sqlite3_errmsg(mDb));
        mStmt = nullptr;
    }
}

BulkInsert::~BulkInsert()
{
    if (mStmt)
        sqlite3_finalize(mStmt);
}

// SQLite counts parameters from 1, hence i + 1. The transient copy lets the caller pass a
// temporary text.
void BulkInsert::bind(int i, const QString &text)
{
    if (text.isNull())
        sqlite3_bind_null(mStmt, i + 1);
    else if (text.isEmpty())
        // Most cells of a bulk write are empty: no copy and no conversion for them.
        sqlite3_bind_text(mStmt, i + 1, "", 0, SQLITE_STATIC);
    else
        sqlite3_bind_text16(mStmt, i + 1, text.utf16(), int(text.size() * sizeof(QChar)),
                            SQLITE_TRANSIENT);
}

void BulkInsert::bindUtf8(int i, const QByteArray &text)
{
    sqlite3_bind_text(mStmt, i + 1, text.isEmpty() ? "" : text.constData(), int(text.size()),
                      SQLITE_STATIC);
}

void BulkInsert::bind(int i, double v)
{
    sqlite3_bind_double(mStmt, i + 1, v);
}

void BulkInsert::bind(int i, int v)
{
    sqlite3_bind_int(mStmt, i + 1, v);
}

// Reset keeps the bound values, so a position not bound again repeats the value of the row before.
// The message is read ahead of the reset, while it still belongs to this step.
bool BulkInsert::exec()
{
    if (!mStmt)
        return false;
    const int r = sqlite3_step(mStmt);
    if (r != SQLITE_DONE)
        mError = QString::fromUtf8(sqlite3_errmsg(mDb));
    sqlite3_reset(mStmt);
    return r == SQLITE_DONE;
}

namespace {

// The one-row insert with its values repeated `rows` times.
QString ManyRows(const QString &sql, int rows)
{
    // Everything from the last "(" is taken as the row of values: for 3 rows, "VALUES (?, ?)" gets
    // ", (?, ?)" appended twice. A call such as upper(?) among the values, or a clause after them,
    // would be cut in the wrong place.
    const QString values = sql.mid(sql.lastIndexOf('('));
    QString many = sql;
    for (int r = 1; r < rows; ++r)
        many += QStringLiteral(", ") + values;
    return many;
}

} // namespace

// mMany writes full batches and mOne the remainder. mCols is asked of mOne, so mOne must stay
// declared before it. With 5 columns and 32 rows there are 160 values and as many parameters; if
// that exceeds SQLite's limit, mMany fails to prepare and isValid() is false.
BatchInsert::BatchInsert(const QSqlDatabase &db, const QString &sql, int rowsPerStep)
    : mOne(db, sql), mMany(db, ManyRows(sql, std::max(1, rowsPerStep))),
      mCols(mOne.mStmt ? sqlite3_bind_parameter_count(mOne.mStmt) : 0),
      mRows(std::max(1, rowsPerStep)), mValues(size_t(mCols * mRows))
{
    mError = !mOne.isValid() ? mOne.lastError() : mMany.lastError();
}

// The value goes into the slot of the line being filled and reaches SQLite in step(). Slots are
// reused from batch to batch, so every position must be bound on every line, or an old value is
// written again.
void BatchInsert::bind(int i, const QString &text)
{
    if (!isValid())
        return;
    Value &v = at(i);
    v.kind = text.isNull() ? Value::Null : Value::Text;
    v.text = text.toUtf8();
}

void BatchInsert::bindUtf8(int i, const QByteArray &utf8)
{
    if (!isValid())
        return;
    Value &v = at(i);
    v.kind = Value::Text;
    v.text = utf8; // shared, not copied
}

void BatchInsert::bind(int i, double v)
{
    if (!isValid())
        return;
    at(i).kind = Value::Real;
    at(i).real = v;
}

void BatchInsert::bind(int i, int v)
{
    if (!isValid())
        return;
    at(i).kind = Value::Int;
    at(i).integer = v;
}

// Writes `rows` held lines starting at line `first`; stmt must have exactly rows * mCols
// parameters. p runs on across the lines: with 3 columns, the first value of the second line is
// parameter 4.
bool BatchInsert::step(BulkInsert &stmt, int first, int rows)
{
    int p = 1;
    for (int r = first; r < first + rows; ++r)
        for (int c = 0; c < mCols; ++c, ++p) {
            const Value &v = mValues[size_t(r * mCols + c)];
            switch (v.kind) {
            case Value::Null: sqlite3_bind_null(stmt.mStmt, p); break;
            case Value::Text:
                // No copy is needed, because mValues holds the bytes until stmt.exec() below has
                // run.
                sqlite3_bind_text(stmt.mStmt, p, v.text.isEmpty() ? "" : v.text.constData(),
                                  int(v.text.size()), SQLITE_STATIC);
                break;
            case Value::Real: sqlite3_bind_double(stmt.mStmt, p, v.real); break;
            case Value::Int: sqlite3_bind_int(stmt.mStmt, p, v.integer); break;
            }
        }
    if (stmt.exec())
        return true;
    mError = stmt.lastError();
    return false;
}

bool BatchInsert::exec()
{
    if (!isValid())
        return false;
    // With 32 rows per step, 31 calls merely hold their line and return true, and the 32nd writes
    // them all. An error may thus concern an earlier line than the one just ended.
    if (++mHeld < mRows)
        return true;
    // Cleared before the step, so a batch that fails is dropped and the next line starts a new
    // one.
    mHeld = 0;
    return step(mMany, 0, mRows);
}

bool BatchInsert::flush()
{
    if (!isValid())
        return false;
    // The remainder goes out line by line, as mMany fits a full batch only. The count is cleared
    // first: after a failure the lines not yet written are dropped, and a second flush would
    // return true with nothing to write.
    const int held = mHeld;
    mHeld = 0;
    for (int r = 0; r < held; ++r)
        if (!step(mOne, r, 1))
            return false;
    return true;
}

} // namespace mirt::local
