/*
 * Turns a service code into a salted hash text and checks entries against it. HashFor and Matches
 * share digest(), so the same salt and code give the same bytes; Store writes the text and Load
 * reads it back, or gives the default.
 */
#include "program/ServiceAccessCode.h"

#include "program/SettingsStore.h"
#include "common/SettingsKeys.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>

namespace ServiceAccessCode {

namespace {
// The count is not part of the stored text, so changing it makes existing hashes stop matching.
constexpr int Rounds = 10000;

QByteArray digest(const QByteArray &salt, const QString &code)
{
    QByteArray d = QCryptographicHash::hash(salt + code.toUtf8(), QCryptographicHash::Sha256);
    // The first hash above counts as round one, so this adds 9999 more, each over the salt and the
    // previous digest.
    for (int i = 1; i < Rounds; ++i) d = QCryptographicHash::hash(salt + d, QCryptographicHash::Sha256);
    return d;
}

QString form(const QByteArray &salt, const QByteArray &hash)
{
    return QStringLiteral("sha256:") + QString::fromLatin1(salt.toHex()) + u':' + QString::fromLatin1(hash.toHex());
}
} // namespace

QString HashFor(const QString &code)
{
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    return form(salt, digest(salt, code));
}

QString DefaultHash()
{
    return QStringLiteral("sha256:6b6176726e2d7365727669636521:"
                          "a0dce0e56623350cef7bde3f3f43700bb44ea3704b9729a419a1f53bc8b84c8f");
}

bool Matches(const QString &entry, const QString &storedHash)
{
    const QStringList parts = storedHash.split(u':');
    // Text without exactly three parts and the expected prefix matches no entry.
    if (parts.size() != 3 || parts[0] != QStringLiteral("sha256")) return false;
    const QByteArray salt = QByteArray::fromHex(parts[1].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray actual = digest(salt, entry);
    // Equal lengths are required before the loop indexes both arrays.
    if (actual.size() != expected.size()) return false;
    unsigned char difference = 0; // compare every byte, whatever the first mismatch
    for (int i = 0; i < actual.size(); ++i) difference |= static_cast<unsigned char>(actual[i] ^ expected[i]);
    return difference == 0;
}

QString Load(const SettingsStore &store)
{
    const QString stored = store.ReadIn(SettingsKeys::Service(), SettingsKeys::AccessCode());
    return stored.isEmpty() ? DefaultHash() : stored;
}

void Store(SettingsStore &store, const QString &code)
{
    store.WriteIn(SettingsKeys::Service(), SettingsKeys::AccessCode(), HashFor(code));
}

} // namespace ServiceAccessCode
