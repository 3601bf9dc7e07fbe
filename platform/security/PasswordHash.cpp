/*
 * Hashes and checks passwords through libsodium, which both functions initialise first. Failure to
 * hash raises an error, while a stored value that cannot match just gives false.
 */
#include "platform/security/PasswordHash.h"

#include "platform/app/AppError.h"

#include <sodium.h>

namespace platform::security {

namespace {

void ensureSodium()
{
    // The static runs sodium_init once, even with several threads; a result of 1 means it was
    // already initialised.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw AppError(QStringLiteral("ESodium"), QStringLiteral("libsodium could not be initialised"));
}

} // namespace

QString hashPassword(const QString &password)
{
    ensureSodium();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw AppError(QStringLiteral("ESodium"), QStringLiteral("password hash failed (out of memory)"));
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString &password, const QString &storedHash)
{
    const QByteArray stored = storedHash.trimmed().toLatin1();
    // crypto_pwhash_STRBYTES counts the closing zero, so a real hash is always shorter.
    if (stored.isEmpty() || stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    ensureSodium();
    const QByteArray bytes = password.toUtf8();
    // Salt and cost are read from the stored text, so hashes made with other limits still verify.
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size()))
        == 0;
}

} // namespace platform::security
