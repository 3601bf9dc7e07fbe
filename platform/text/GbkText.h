#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::text {

// Lengths and cuts that count bytes of the GBK code page: a Chinese (or any
// non-ASCII) character counts two, an ASCII character one.
int gbkLength(const QString &text);
// The longest beginning of text that fits maxBytes, never splitting a character.
QString gbkLeft(const QString &text, int maxBytes);
// Converts to and from GBK bytes (for byte streams such as receipts).
QByteArray toGbk(const QString &text);
QString fromGbk(const QByteArray &bytes);
// GB18030: byte for byte GBK for every GBK character, and every other
// character still has a code. Both report failure (nullopt) instead of
// replacing what they cannot convert.
std::optional<QByteArray> toGb18030(const QString &text);
std::optional<QString> fromGb18030(const QByteArray &bytes);

} // namespace platform::text
