/*
 * Converts text between QString and GBK or GB18030 bytes with iconv, always passing through UTF-8.
 * There are two routes: convert() puts "?" for what it cannot convert and goes on, while
 * convertStrict() gives up on the whole input. The length and cut functions do not convert at all;
 * they add up sizes per code point.
 */
#include "platform/text/GbkText.h"

#include <QList>
#include <QStringConverter>

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace platform::text {

namespace {

int characterBytes(char32_t codePoint)
{
    return codePoint < 0x80 ? 1 : 2;
}

// Bytes of the character that begins with lead in a UTF-8 or GBK text.
size_t sourceCharacterBytes(char lead, const char *from)
{
    const auto byte = static_cast<unsigned char>(lead);
    // The lead byte alone decides the size: in GBK any byte from 0x80 up starts a pair, in UTF-8
    // its high bits tell the count.
    if (qstrcmp(from, "UTF-8") != 0)
        return byte >= 0x80 ? 2 : 1;
    if (byte >= 0xF0)
        return 4;
    if (byte >= 0xE0)
        return 3;
    if (byte >= 0xC0)
        return 2;
    return 1;
}

QByteArray convert(const QByteArray &input, const char *to, const char *from)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    // Twice the input is enough either way: a GBK pair grows to at most three UTF-8 bytes, so 10
    // bytes need 15 at most and get 36.
    QByteArray output(input.size() * 2 + 16, '\0');
    char *in = const_cast<char *>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    char *out = output.data();
    size_t outLeft = static_cast<size_t>(output.size());
    while (inLeft > 0) {
        // On an error iconv leaves in and out just past what it did convert, so the loop can carry
        // on from the offending character.
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1))
            continue;
        if (errno == EILSEQ || errno == EINVAL) {
            // A character the target cannot hold becomes one "?", however
            // many bytes it takes in the source.
            const size_t skip = std::min(inLeft, sourceCharacterBytes(*in, from));
            in += skip;
            inLeft -= skip;
            if (outLeft > 0) {
                *out++ = '?';
                --outLeft;
            }
            continue;
        }
        break;
    }
    output.truncate(static_cast<int>(out - output.data()));
    iconv_close(cd);
    return output;
}

// Converts all of input or nothing; the handle is kept per thread, since
// opening one costs more than converting a line.
std::optional<QByteArray> convertStrict(const QByteArray &input, bool encoding)
{
    struct Handle
    {
        iconv_t cd;
        Handle(const char *t, const char *f) : cd(iconv_open(t, f)) {}
        ~Handle()
        {
            if (cd != reinterpret_cast<iconv_t>(-1))
                iconv_close(cd);
        }
    };
    thread_local Handle encoder("GB18030", "UTF-8");
    thread_local Handle decoder("UTF-8", "GB18030");
    iconv_t cd = encoding ? encoder.cd : decoder.cd;
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    // The handle outlives the call and may have stopped midway on a failed input; this puts it
    // back in its initial state.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    QByteArray output(input.size() * 2 + 16, '\0');
    char *in = const_cast<char *>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    char *out = output.data();
    size_t outLeft = static_cast<size_t>(output.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1))
            continue;
        if (errno != E2BIG)
            return std::nullopt;
        // Resizing may move the buffer, so the write position is kept as an offset and the pointer
        // rebuilt from it.
        const auto used = out - output.data();
        output.resize(output.size() * 2);
        out = output.data() + used;
        outLeft = static_cast<size_t>(output.size() - used);
    }
    output.truncate(static_cast<int>(out - output.data()));
    return output;
}

} // namespace

std::optional<QByteArray> toGb18030(const QString &text)
{
    return convertStrict(text.toUtf8(), true);
}

std::optional<QString> fromGb18030(const QByteArray &bytes)
{
    auto utf8 = convertStrict(bytes, false);
    if (!utf8)
        return std::nullopt;
    return QString::fromUtf8(*utf8);
}

int gbkLength(const QString &text)
{
    int bytes = 0;
    // UCS-4 makes a surrogate pair one character, which counts two bytes and not four.
    for (const char32_t c : text.toUcs4())
        bytes += characterBytes(c);
    return bytes;
}

QString gbkLeft(const QString &text, int maxBytes)
{
    QString result;
    int bytes = 0;
    for (const char32_t c : text.toUcs4()) {
        const int size = characterBytes(c);
        // Stops at the first character that does not fit, even if a later one would: "a中文" cut to
        // 4 gives "a中" (1 + 2, then 5 is too many), and "中a" cut to 1 gives nothing.
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        result += QString::fromUcs4(&c, 1);
    }
    return result;
}

QByteArray toGbk(const QString &text)
{
    return convert(text.toUtf8(), "GBK", "UTF-8");
}

QString fromGbk(const QByteArray &bytes)
{
    return QString::fromUtf8(convert(bytes, "UTF-8", "GBK"));
}

} // namespace platform::text
