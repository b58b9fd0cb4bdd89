#include "LocalDb.h"
#include "WorkDb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <argon2.h>

using namespace mirt;

namespace {
QVariant Scalar(const QString &file, const QString &sql)
{
    QVariant v;
    {
        QSqlDatabase db = local::Open(file, "probe", false);
        QSqlQuery q(db);
        if (q.exec(sql) && q.next())
            v = q.value(0);
    }
    local::Close("probe");
    return v;
}
} // namespace

TEST(WorkDb, SeedingCreatesTheMarkerAndKeepsExistingRows)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(seed::WorkDatabaseSeeded(dir.path()));
    ASSERT_TRUE(seed::SeedWorkDatabase(dir.path(), &error)) << error.toStdString();
    EXPECT_TRUE(seed::WorkDatabaseSeeded(dir.path()));
    const QString file = QDir(dir.path()).filePath(local::kWorkFile);
    {
        QSqlDatabase db = local::Open(file, "w", false);
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("INSERT INTO EDOC (DocType, DocNumb) VALUES ('ФАКТУРА', '1')"));
    }
    local::Close("w");
    ASSERT_TRUE(seed::SeedWorkDatabase(dir.path(), &error));
    EXPECT_EQ(Scalar(file, "SELECT count(*) FROM EDOC").toInt(), 1);
}

TEST(WorkDb, SeedBaseToolSeedsItsCurrentDirectory)
{
    QTemporaryDir dir;
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(MIRT_BIN_DIR "/SEEDBASE", {});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(seed::WorkDatabaseSeeded(dir.path()));
}

namespace {
// A table's columns and its indexes' columns, with the table's name taken out of the index
// names, a line each.
std::string Layout(const QSqlDatabase &db, const QString &table)
{
    QStringList out;
    QSqlQuery q(db);
    q.exec("PRAGMA table_info(" + table + ")");
    while (q.next())
        out << QStringList{q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                           q.value(4).toString(), q.value(5).toString()}
                   .join('|');
    QSqlQuery i(db);
    i.exec("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = '" + table +
           "' ORDER BY name");
    while (i.next()) {
        const QString index = i.value(0).toString();
        out << QString(index).remove(table);
        QSqlQuery c(db);
        c.exec("PRAGMA index_xinfo(" + index + ")");
        while (c.next())
            out << "  " + c.value(2).toString() + "|" + c.value(4).toString();
    }
    return out.join('\n').toStdString();
}
} // namespace

TEST(WorkDb, TablesMadeLikeAnotherAndColumnListsAreSpelledOut)
{
    for (const QString &script : seed::WorkTableScripts())
        for (const QString &line : script.split('\n')) {
            EXPECT_FALSE(line.trimmed().startsWith("COLUMNS")) << line.toStdString();
            EXPECT_FALSE(line.contains(" LIKE ")) << line.toStdString();
        }
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(seed::SeedWorkDatabase(dir.path(), &error)) << error.toStdString();
    {
        QSqlDatabase db = local::Open(QDir(dir.path()).filePath(local::kWorkFile), "w", false);
        const struct { const char *model, *copy; } cases[] = {
            {"EMAT", "ENAT"},   {"EMAT", "EMATP"},   {"EMAT", "EDOCMAT"}, {"EVAL", "EVALP"},
            {"EVAL", "EDOCVAL"}, {"WMAIN", "WMAINP"}, {"WSMET", "WSMETP"},
            {"HR6DTDOC", "HR6KTDOC"}};
        for (const auto &c : cases) {
            const std::string model = Layout(db, c.model);
            EXPECT_GT(model.size(), 100u) << c.model;
            EXPECT_EQ(Layout(db, c.copy), model) << c.copy;
        }
        EXPECT_EQ(seed::WorkTableScript("ENAT").count("CREATE"), 5);
    }
    local::Close("w");
}

TEST(ConfigInstall, WritesDefaultsOnceWithHashedPasswords)
{
    QTemporaryDir dir;
    seed::ConfigInstall r;
    QString error;
    ASSERT_TRUE(seed::InstallConfig(dir.path(), &r, &error)) << error.toStdString();
    ASSERT_TRUE(r.created);
    EXPECT_EQ(r.adminPassword.size(), 10);
    const QString file = QDir(dir.path()).filePath(local::kConfigFile);
    EXPECT_EQ(QFile::permissions(file) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

    EXPECT_EQ(Scalar(file, "SELECT DBDriver FROM Users WHERE UserID = 1").toString(), "Embeded");
    EXPECT_EQ(Scalar(file, "SELECT DBDir FROM Users WHERE UserID = 1").toString(), "");
    QString adminPw = Scalar(file, "SELECT CFG_PASSWORD FROM CONFIG WHERE CFG_USERID = -1").toString();
    QString adminPersPw =
        Scalar(file, "SELECT CFG_PERSPW FROM CFGITEMS WHERE CFG_USERID = -1").toString();
    EXPECT_FALSE(adminPw.contains(r.adminPassword));
    EXPECT_TRUE(seed::CheckPassword(r.adminPassword, adminPw));
    EXPECT_TRUE(seed::CheckPassword(r.adminPassword, adminPersPw));
    EXPECT_FALSE(seed::CheckPassword("wrong", adminPw));
    EXPECT_EQ(Scalar(file, "SELECT count(*) FROM CONFIG WHERE CFG_USERID = 1 AND CFG_WORKID = 1")
                  .toInt(),
              1);
    QString allRights = seed::RightsColumns().join(" + ");
    EXPECT_EQ(Scalar(file, "SELECT " + allRights +
                               " FROM CFGITEMS WHERE CFG_USERID = 1 AND CFG_PERSID = 1 "
                               "AND CFG_PERSPW = ''")
                  .toInt(),
              24);
    EXPECT_EQ(Scalar(file, "SELECT count(*) FROM ENDING").toInt(), 0);

    seed::ConfigInstall again;
    ASSERT_TRUE(seed::InstallConfig(dir.path(), &again, &error));
    EXPECT_FALSE(again.created);
    EXPECT_TRUE(seed::CheckPassword(r.adminPassword,
                                    Scalar(file, "SELECT CFG_PASSWORD FROM CONFIG WHERE "
                                                 "CFG_USERID = -1").toString()));
}

TEST(ConfigInstall, HashesAreSaltedAndEmptyStaysEmpty)
{
    EXPECT_NE(seed::HashPassword("x"), seed::HashPassword("x"));
    EXPECT_EQ(seed::HashPassword(""), "");
    EXPECT_TRUE(seed::CheckPassword("", ""));
    EXPECT_FALSE(seed::CheckPassword("x", ""));
    EXPECT_FALSE(seed::CheckPassword("x", "plain"));
}

namespace {

// A hash as earlier builds stored it: salted SHA-256.
QString LegacyHash(const QString &password)
{
    const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    return "$s1$" + QString::fromLatin1(salt.toHex()) + "$" +
           QString::fromLatin1(
               QCryptographicHash::hash(salt + password.toUtf8(), QCryptographicHash::Sha256)
                   .toHex());
}

// An Argon2id hash made with weaker settings than the program uses now.
QString WeakArgon2(const QString &password)
{
    const QByteArray pw = password.toUtf8(), salt(16, 's');
    char out[128] = {};
    EXPECT_EQ(argon2id_hash_encoded(1, 1024, 1, pw.constData(), size_t(pw.size()), salt.constData(),
                                    size_t(salt.size()), 32, out, sizeof out),
              ARGON2_OK);
    return QString::fromLatin1(out);
}

} // namespace

TEST(Passwords, NewHashesAreArgon2AndOldOnesAskForAnUpgrade)
{
    const QString current = seed::HashPassword("тайна");
    EXPECT_TRUE(current.startsWith("$argon2id$v=19$m=65536,t=3,p=1$")) << current.toStdString();
    EXPECT_FALSE(current.contains("тайна"));
    // One character of the hash changed (to another: a random hash may already hold an 'A').
    const int at = current.size() - 2;
    const QString tampered = QString(current).replace(at, 1, current[at] == 'A' ? "B" : "A");
    struct Case
    {
        const char *name;
        QString stored, given;
        bool accepted, upgrade;
    } cases[] = {
        {"the current kind", current, "тайна", true, false},
        {"the current kind, wrong password", current, "тайнa", false, false},
        {"the current kind, changed by hand", tampered, "тайна", false, false},
        {"salted SHA-256 of earlier builds", LegacyHash("тайна"), "тайна", true, true},
        {"salted SHA-256, wrong password", LegacyHash("тайна"), "тайн", false, false},
        {"Argon2id of weaker settings", WeakArgon2("тайна"), "тайна", true, true},
        {"Argon2id of weaker settings, wrong password", WeakArgon2("тайна"), "x", false, false},
        {"a password kept in clear", "тайна", "тайна", false, false},
        {"no password", "", "", true, false},
    };
    for (const Case &c : cases) {
        bool upgrade = !c.upgrade;
        EXPECT_EQ(seed::CheckPassword(c.given, c.stored, &upgrade), c.accepted) << c.name;
        EXPECT_EQ(upgrade, c.upgrade) << c.name;
    }
}
