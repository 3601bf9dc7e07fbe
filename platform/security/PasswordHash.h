#pragma once

#include <QString>

namespace platform::security {

// Operator passwords are kept only as salted one-way hashes (Argon2id in
// libsodium's self-describing text form, salt and cost included).
QString hashPassword(const QString &password);
// True when password hashes to storedHash. An empty or malformed stored value
// matches nothing, so an account whose password was never set cannot log in.
bool verifyPassword(const QString &password, const QString &storedHash);

} // namespace platform::security
