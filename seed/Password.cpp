#include "Password.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>

#include <argon2.h>

namespace mirt::seed {

namespace {

// About a fifth of a second on a desktop: slow enough for a guesser, unnoticed at a login.
constexpr uint32_t kTimeCost = 3;
constexpr uint32_t kMemoryKiB = 64 * 1024;
constexpr uint32_t kLanes = 1;
constexpr size_t kSaltLen = 16;
constexpr size_t kHashLen = 32;

// What HashPassword writes before the salt: a hash that starts otherwise is upgraded.
QString CurrentPrefix()
{
    return QStringLiteral("$argon2id$v=%1$m=%2,t=%3,p=%4$")
        .arg(ARGON2_VERSION_NUMBER)
        .arg(kMemoryKiB)
        .arg(kTimeCost)
        .arg(kLanes);
}

bool ConstantTimeEqual(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char d = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        d |= static_cast<unsigned char>(a[i] ^ b[i]);
    return d == 0;
}

// The salted SHA-256 of earlier builds: "$s1$" + salt hex + "$" + hash hex.
bool CheckLegacy(const QByteArray &password, const QString &stored)
{
    const QStringList parts = stored.split('$');
    if (parts.size() != 4 || parts[1] != QLatin1String("s1"))
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray hash = QCryptographicHash::hash(salt + password, QCryptographicHash::Sha256);
    return ConstantTimeEqual(hash, QByteArray::fromHex(parts[3].toLatin1()));
}

} // namespace

QString HashPassword(const QString &password)
{
    if (password.isEmpty())
        return {};
    const QByteArray pw = password.toUtf8();
    QByteArray salt(kSaltLen, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()),
                                          kSaltLen / sizeof(quint32));
    const size_t len = argon2_encodedlen(kTimeCost, kMemoryKiB, kLanes, kSaltLen, kHashLen,
                                         Argon2_id);
    QByteArray encoded(qsizetype(len), '\0');
    if (argon2id_hash_encoded(kTimeCost, kMemoryKiB, kLanes, pw.constData(), size_t(pw.size()),
                              salt.constData(), kSaltLen, kHashLen, encoded.data(),
                              len) != ARGON2_OK)
        return {};
    return QString::fromLatin1(encoded.constData()); // up to the terminating zero
}

bool CheckPassword(const QString &password, const QString &stored, bool *upgrade)
{
    if (upgrade)
        *upgrade = false;
    if (stored.isEmpty())
        return password.isEmpty();
    const QByteArray pw = password.toUtf8();
    bool ok = false;
    if (stored.startsWith(QLatin1String("$argon2id$"))) {
        // The library recomputes with the stored settings and compares in constant time.
        const QByteArray enc = stored.toLatin1();
        ok = argon2id_verify(enc.constData(), pw.constData(), size_t(pw.size())) == ARGON2_OK;
        if (ok && upgrade)
            *upgrade = !stored.startsWith(CurrentPrefix());
    } else {
        ok = CheckLegacy(pw, stored);
        if (ok && upgrade)
            *upgrade = true;
    }
    return ok;
}

} // namespace mirt::seed
