/*
 * Gives printing a font family whose character map has no lower code points sharing a glyph with a
 * common ideograph. printFamilies finds the installed faces of a family, has copyOf make or reuse
 * a cleaned copy in the cache folder, registers it with Qt and returns the copy's family ahead of
 * the original. cleanCharacterMap does the font work: it reads the table directory and character
 * map, drops the duplicates, writes new cmap and name tables and lets assemble build a single font
 * file. A face that needs no cleaning, or whose copy fails, leaves the original in use.
 */
#include "platform/report/PrintFonts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace platform::report {

namespace {

// Bumped when the copies are made differently, so old ones are not used.
constexpr int CopyVersion = 2;
// Set apart from the original name so that both families can be registered together; copyOf writes
// it into the font and printFamilies returns it, so the two must agree.
const QString CopySuffix = QStringLiteral(" PDF");

// Both ends belong to the range.
constexpr quint32 CommonIdeographsFirst = 0x4E00;
constexpr quint32 CommonIdeographsLast = 0x9FFF;

// Big-endian reads that fail softly: a font that is cut short or malformed
// reads as zeros and is recognised by the bounds checks of the callers.
struct Bytes
{
    const QByteArray &data;
    // Once false it stays false, so a caller can do a series of reads and check once at the end.
    bool ok = true;

    quint32 u8(qint64 pos)
    {
        if (pos < 0 || pos + 1 > data.size()) {
            ok = false;
            return 0;
        }
        return quint8(data.at(pos));
    }
    quint32 u16(qint64 pos) { return (u8(pos) << 8) | u8(pos + 1); }
    quint32 u32(qint64 pos) { return (u16(pos) << 16) | u16(pos + 2); }
};

// The binary-search fields of a font header: the largest power of two not
// above count, and its exponent.
struct SearchRange
{
    quint32 power = 1;
    quint32 exponent = 0;
};

// A count of 10 gives power 8 and exponent 3; a count of 0 gives 1 and 0.
SearchRange searchRange(quint32 count)
{
    SearchRange range;
    while (range.power * 2 <= count) {
        range.power *= 2;
        ++range.exponent;
    }
    return range;
}

void put16(QByteArray &out, quint32 v)
{
    out.append(char((v >> 8) & 0xFF));
    out.append(char(v & 0xFF));
}

void put32(QByteArray &out, quint32 v)
{
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}

// When replacement is not empty it stands for the table's content, and offset and length are
// ignored by assemble.
struct Table
{
    QByteArray tag;
    quint32 offset = 0;
    quint32 length = 0;
    QByteArray replacement; // a table we write ourselves
};

struct Face
{
    quint32 sfntVersion = 0;
    std::vector<Table> tables;

    // The pointer leads into the tables vector, so it holds while the face lives and the vector is
    // not changed.
    const Table *find(const char *tag) const
    {
        for (const Table &t : tables) {
            if (t.tag == tag)
                return &t;
        }
        return nullptr;
    }
};

// Reads the table directory of one face. A collection starts with "ttcf", has its face count at
// byte 8 and a list of 4-byte offsets from byte 12, so face 2 has its offset at byte 20. A plain
// font has face 0 alone.
std::optional<Face> readFace(const QByteArray &file, int faceIndex)
{
    Bytes b{file};
    quint32 start = 0;
    if (file.startsWith("ttcf")) {
        const quint32 count = b.u32(8);
        if (faceIndex < 0 || quint32(faceIndex) >= count)
            return std::nullopt;
        start = b.u32(12 + 4 * faceIndex);
    } else if (faceIndex != 0) {
        return std::nullopt;
    }
    Face face;
    face.sfntVersion = b.u32(start);
    const quint32 count = b.u16(start + 4);
    for (quint32 i = 0; i < count; ++i) {
        const qint64 record = start + 12 + 16 * qint64(i);
        Table table;
        table.tag = file.mid(record, 4);
        table.offset = b.u32(record + 8);
        table.length = b.u32(record + 12);
        // Table offsets count from the start of the file, also inside a collection. The sum is
        // made in 64 bits, since two 32-bit values could wrap and pass the check.
        if (qint64(table.offset) + table.length > file.size())
            return std::nullopt;
        face.tables.push_back(table);
    }
    // Reads past the end gave zeros, and such records pass the size check above, so a directory
    // cut short is caught here.
    if (!b.ok)
        return std::nullopt;
    return face;
}

int faceCount(const QByteArray &file)
{
    if (!file.startsWith("ttcf"))
        return 1;
    Bytes b{file};
    // The cap keeps a damaged count from sending the caller through billions of faces.
    return int(std::min<quint32>(b.u32(8), 64));
}

// A name of the face: Windows Unicode English first, then any Windows
// Unicode, then the Macintosh Roman one.
QString nameOf(const QByteArray &file, const Face &face, int nameId)
{
    const Table *table = face.find("name");
    if (!table)
        return {};
    Bytes b{file};
    const quint32 base = table->offset;
    const quint32 count = b.u16(base + 2);
    const quint32 strings = base + b.u16(base + 4);
    QString windowsAny;
    QString mac;
    for (quint32 i = 0; i < count; ++i) {
        const quint32 r = base + 6 + 12 * i;
        if (int(b.u16(r + 6)) != nameId)
            continue;
        const quint32 platform = b.u16(r);
        const quint32 encoding = b.u16(r + 2);
        const quint32 language = b.u16(r + 4);
        const quint32 length = b.u16(r + 8);
        const QByteArray raw = file.mid(strings + b.u16(r + 10), length);
        if (platform == 3 && (encoding == 1 || encoding == 10)) {
            QString text;
            // The names are stored as big-endian UTF-16; a last odd byte is left out.
            for (int k = 0; k + 1 < raw.size(); k += 2)
                text += QChar(char16_t((quint8(raw.at(k)) << 8) | quint8(raw.at(k + 1))));
            // 0x409 is US English and ends the search; other languages are kept as a second
            // choice, the first one found winning.
            if (language == 0x409)
                return text;
            if (windowsAny.isEmpty())
                windowsAny = text;
        } else if (platform == 1 && encoding == 0 && mac.isEmpty()) {
            mac = QString::fromLatin1(raw);
        }
    }
    return windowsAny.isEmpty() ? mac : windowsAny;
}

// Code point to glyph, from the best Unicode subtable.
std::optional<std::map<quint32, quint32>> readCharacterMap(const QByteArray &file, const Face &face)
{
    const Table *table = face.find("cmap");
    if (!table)
        return std::nullopt;
    Bytes b{file};
    const quint32 base = table->offset;
    const quint32 count = b.u16(base + 2);
    qint64 format12 = -1;
    qint64 format4 = -1;
    for (quint32 i = 0; i < count; ++i) {
        const quint32 r = base + 4 + 8 * i;
        const quint32 platform = b.u16(r);
        const quint32 encoding = b.u16(r + 2);
        const qint64 sub = base + b.u32(r + 4);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (!unicode)
            continue;
        const quint32 format = b.u16(sub);
        if (format == 12 && format12 < 0)
            format12 = sub;
        else if (format == 4 && format4 < 0)
            format4 = sub;
    }
    std::map<quint32, quint32> map;
    // Format 12 is preferred because it can hold code points above 0xFFFF, which format 4 cannot.
    if (format12 >= 0) {
        const quint32 groups = b.u32(format12 + 12);
        // Testing ok in the loop stops a false group count as soon as the reads leave the file.
        for (quint32 g = 0; g < groups && b.ok; ++g) {
            const qint64 at = format12 + 16 + 12 * qint64(g);
            const quint32 first = b.u32(at);
            // The cut at the last Unicode code point bounds the inner loop. A group from 0x4E00 to
            // 0x4E02 with glyph 100 maps to 100, 101 and 102.
            const quint32 last = std::min<quint32>(b.u32(at + 4), 0x10FFFF);
            const quint32 glyph = b.u32(at + 8);
            for (quint32 c = first; c <= last && c >= first; ++c)
                map[c] = glyph + (c - first);
        }
    } else if (format4 >= 0) {
        // The header stores twice the segment count. Four parallel arrays follow: last codes,
        // first codes, deltas and range offsets, with two spare bytes after the first array.
        const quint32 segments = b.u16(format4 + 6) / 2;
        const qint64 ends = format4 + 14;
        const qint64 starts = ends + 2 * segments + 2;
        const qint64 deltas = starts + 2 * segments;
        const qint64 ranges = deltas + 2 * segments;
        for (quint32 s = 0; s < segments && b.ok; ++s) {
            const quint32 end = b.u16(ends + 2 * s);
            const quint32 first = b.u16(starts + 2 * s);
            const quint32 delta = b.u16(deltas + 2 * s);
            const quint32 rangeOffset = b.u16(ranges + 2 * s);
            // Code 0xFFFF is left out because it marks the closing segment.
            for (quint32 c = first; c <= end && c != 0xFFFF; ++c) {
                quint32 glyph = 0;
                if (rangeOffset == 0) {
                    // The addition wraps at 16 bits, which is how negative deltas work: 0x41 +
                    // 0xFFC3 gives glyph 4.
                    glyph = (c + delta) & 0xFFFF;
                } else {
                    // A range offset counts from its own place in the array, so the address starts
                    // there and goes two bytes further for each code after the first.
                    const qint64 at = ranges + 2 * s + rangeOffset + 2 * (c - first);
                    glyph = b.u16(at);
                    if (glyph != 0)
                        glyph = (glyph + delta) & 0xFFFF;
                }
                // Glyph 0 means a missing character, so the code counts as not mapped.
                if (glyph != 0)
                    map[c] = glyph;
            }
        }
    } else {
        return std::nullopt;
    }
    if (!b.ok)
        return std::nullopt;
    return map;
}

// The Basic Multilingual Plane as a format 4 subtable: runs of code points
// whose glyphs follow on each other take a delta, the rest an array of
// glyphs. Empty when it would not fit the format's 64 KB.
QByteArray bmpSubtable(const std::map<quint32, quint32> &map)
{
    struct Segment
    {
        quint32 first;
        quint32 last;
        qint32 delta;           // used when glyphs is empty
        std::vector<quint32> glyphs;
    };
    std::vector<std::pair<quint32, quint32>> codes;
    for (const auto &[code, glyph] : map) {
        // 0xFFFF is reserved for the closing segment, and higher codes do not fit 16 bits.
        if (code < 0xFFFF)
            codes.emplace_back(code, glyph);
    }
    std::vector<Segment> segments;
    // A segment costs 8 bytes and an array entry 2, so five glyphs in a row would take 10 bytes in
    // the array, more than a segment of their own.
    constexpr std::size_t WorthADelta = 5;
    std::size_t i = 0;
    while (i < codes.size()) {
        // A run of consecutive code points.
        std::size_t end = i + 1;
        while (end < codes.size() && codes[end].first == codes[end - 1].first + 1)
            ++end;
        std::size_t k = i;
        while (k < end) {
            std::size_t stretch = k + 1;
            while (stretch < end && codes[stretch].second == codes[stretch - 1].second + 1)
                ++stretch;
            // Codes 0x20 to 0x24 with glyphs 3 to 7 make one segment with delta 3 - 32 = -29,
            // written as 0xFFE3.
            if (stretch - k >= WorthADelta) {
                segments.push_back({codes[k].first, codes[stretch - 1].first,
                                    qint32(codes[k].second) - qint32(codes[k].first), {}});
                k = stretch;
                continue;
            }
            // Glyphs without order go into the array of the segment before
            // when it is one and adjoins.
            if (segments.empty() || segments.back().glyphs.empty() || segments.back().last + 1 != codes[k].first)
                segments.push_back({codes[k].first, codes[k].first - 1, 0, {}});
            // Taken after the push_back, which may move the segments. A new segment starts with
            // last one below first, and last moves up with the glyphs, so the array has one glyph
            // for each code of the segment.
            Segment &open = segments.back();
            for (std::size_t m = k; m < stretch; ++m) {
                open.glyphs.push_back(codes[m].second);
                open.last = codes[m].first;
            }
            k = stretch;
        }
        i = end;
    }
    // The format asks for a last segment that ends at 0xFFFF. Its delta of 1 wraps the code to
    // glyph 0.
    segments.push_back({0xFFFF, 0xFFFF, 1, {}});
    const quint32 count = quint32(segments.size());
    std::size_t arrayLength = 0;
    for (const Segment &s : segments)
        arrayLength += s.glyphs.size();
    // 14 bytes of header and 2 spare bytes, then four 2-byte fields per segment and 2 bytes per
    // array glyph. The length field has 16 bits, hence the limit.
    const std::size_t length = 16 + 8 * std::size_t(count) + 2 * arrayLength;
    if (length > 0xFFFF)
        return {};
    const auto [power, exponent] = searchRange(count);
    QByteArray out;
    put16(out, 4);
    put16(out, quint32(length));
    put16(out, 0);
    // The search fields count in bytes: 10 segments give 20, 16, 3 and 4.
    put16(out, count * 2);
    put16(out, power * 2);
    put16(out, exponent);
    put16(out, count * 2 - power * 2);
    for (const Segment &s : segments)
        put16(out, s.last);
    put16(out, 0);
    for (const Segment &s : segments)
        put16(out, s.first);
    for (const Segment &s : segments)
        put16(out, quint32(s.delta) & 0xFFFF);
    // An array offset counts from the offset's own place to the glyphs.
    std::size_t arrayAt = 0;
    for (quint32 n = 0; n < count; ++n) {
        const Segment &s = segments[n];
        if (s.glyphs.empty()) {
            put16(out, 0);
            continue;
        }
        // The first part steps over the rest of the offset array, the second over the glyphs of
        // earlier segments. With 3 segments, n = 1 and 4 glyphs before, it is 4 + 8 = 12.
        put16(out, quint32(2 * (count - n) + 2 * arrayAt));
        arrayAt += s.glyphs.size();
    }
    for (const Segment &s : segments) {
        for (quint32 glyph : s.glyphs)
            put16(out, glyph);
    }
    return out;
}

// Writes the whole map as a format 12 subtable. A group grows while code and glyph both rise by
// one: 0x20 to 3 and 0x21 to 4 share a group, 0x22 to 9 starts another.
QByteArray fullSubtable(const std::map<quint32, quint32> &map)
{
    struct Group
    {
        quint32 first;
        quint32 last;
        quint32 glyph;
    };
    std::vector<Group> groups;
    for (const auto &[code, glyph] : map) {
        if (!groups.empty()) {
            Group &g = groups.back();
            if (code == g.last + 1 && glyph == g.glyph + (code - g.first)) {
                g.last = code;
                continue;
            }
        }
        groups.push_back({code, code, glyph});
    }
    QByteArray out;
    put16(out, 12);
    put16(out, 0);
    put32(out, 16 + 12 * quint32(groups.size()));
    put32(out, 0);
    put32(out, quint32(groups.size()));
    for (const Group &g : groups) {
        put32(out, g.first);
        put32(out, g.last);
        put32(out, g.glyph);
    }
    return out;
}

// Both Windows Unicode subtables: Qt reads the full one, other readers
// the BMP one; without the BMP one FreeType would make up its own.
QByteArray characterMapTable(const std::map<quint32, quint32> &map)
{
    const QByteArray bmp = bmpSubtable(map);
    if (bmp.isEmpty())
        return {};
    const QByteArray full = fullSubtable(map);
    QByteArray out;
    // The header takes 4 bytes and the two records 8 each, so the first subtable starts at byte 20
    // and the second right after it. Encoding 1 stands before 10 because the records must be
    // sorted.
    put16(out, 0);
    put16(out, 2);
    put16(out, 3);
    put16(out, 1);
    put32(out, 4 + 2 * 8);
    put16(out, 3);
    put16(out, 10);
    put32(out, 4 + 2 * 8 + quint32(bmp.size()));
    return out + bmp + full;
}

// Writes the four names that identify the copy, in rising order of their ids as the table
// requires. The PostScript name may hold no spaces: "My Font PDF" and "Bold" give
// "MyFontPDF-Bold".
QByteArray nameTable(const QString &family, const QString &subfamily)
{
    QString postScript = family + QLatin1Char('-') + subfamily;
    postScript.remove(QLatin1Char(' '));
    const std::pair<int, QString> names[] = {
        {1, family}, {2, subfamily}, {4, family + QLatin1Char(' ') + subfamily}, {6, postScript}};
    QByteArray strings;
    QByteArray out;
    put16(out, 0);
    put16(out, 4);
    // The strings start after the 6-byte header and four 12-byte records; this number must change
    // along with the list above.
    put16(out, 6 + 12 * 4);
    for (const auto &[id, text] : names) {
        QByteArray utf16;
        for (const QChar c : text)
            put16(utf16, c.unicode());
        put16(out, 3);
        put16(out, 1);
        put16(out, 0x409);
        put16(out, quint32(id));
        put16(out, quint32(utf16.size()));
        // The offset counts from the start of the strings, so it is taken before this text is
        // added.
        put16(out, quint32(strings.size()));
        strings += utf16;
    }
    return out + strings;
}

// Adds up big-endian 32-bit words, wrapping on overflow. A short last word is filled with zeros,
// so the sum is the same with or without the padding that assemble adds.
quint32 checksum(const QByteArray &data)
{
    quint32 sum = 0;
    for (qint64 i = 0; i < data.size(); i += 4) {
        quint32 word = 0;
        for (int k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < data.size() ? quint8(data.at(i + k)) : 0);
        sum += word;
    }
    return sum;
}

QByteArray assemble(const QByteArray &file, quint32 sfntVersion, std::vector<Table> tables)
{
    // Readers may search the directory by halves, so the records must be in tag order.
    std::sort(tables.begin(), tables.end(), [](const Table &a, const Table &b) { return a.tag < b.tag; });
    const quint32 count = quint32(tables.size());
    const auto [power, exponent] = searchRange(count);
    QByteArray out;
    put32(out, sfntVersion);
    put16(out, count);
    put16(out, power * 16);
    put16(out, exponent);
    put16(out, count * 16 - power * 16);
    const qint64 directory = out.size();
    // Room for the directory is kept free here, because offsets and checksums are known only as
    // the tables are appended; the loop fills one 16-byte record per table.
    out.resize(directory + 16 * count);
    qint64 headAt = -1;
    for (quint32 i = 0; i < count; ++i) {
        const Table &t = tables[i];
        const QByteArray body = t.replacement.isEmpty() ? file.mid(t.offset, t.length) : t.replacement;
        const qint64 at = out.size();
        if (t.tag == "head")
            headAt = at;
        out += body;
        // Tables start at multiples of four. The padding is not part of the length written to the
        // record.
        while (out.size() % 4)
            out.append('\0');
        QByteArray record;
        record += t.tag;
        QByteArray sumSource = body;
        // Bytes 8 to 11 of head hold the whole file's adjustment, and the table's checksum is
        // defined with them as zero.
        if (t.tag == "head" && sumSource.size() >= 12)
            sumSource.replace(8, 4, QByteArray(4, '\0'));
        put32(record, checksum(sumSource));
        put32(record, quint32(at));
        put32(record, quint32(body.size()));
        out.replace(directory + 16 * i, 16, record);
    }
    // This has to come last, since it sums the finished file, directory included. The field is
    // zeroed first and then set so that the file adds up to 0xB1B0AFBA.
    if (headAt >= 0 && headAt + 12 <= out.size()) {
        out.replace(headAt + 8, 4, QByteArray(4, '\0'));
        QByteArray adjustment;
        put32(adjustment, 0xB1B0AFBAu - checksum(out));
        out.replace(headAt + 8, 4, adjustment);
    }
    return out;
}

// The index is the face's place in a collection and 0 for a plain font; bold comes from the word
// "Bold" in the subfamily name.
struct FaceFile
{
    QString path;
    int index;
    bool bold;
};

// Faces of installed fonts whose family is the given one.
std::vector<FaceFile> facesOf(const QString &family)
{
    std::vector<FaceFile> found;
    QStringList folders;
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << data + QStringLiteral("/fonts");
    folders << QDir::homePath() + QStringLiteral("/.fonts");
    // A folder listed twice would give its faces twice.
    folders.removeDuplicates();
    for (const QString &folder : folders) {
        QDirIterator it(folder, {QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.ttc")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            uchar *mapped = file.map(0, file.size());
            if (!mapped)
                continue;
            // The array points into the mapped file without copying it, so it must not be read
            // after unmap. What goes into found is the path, the index and a flag, none of which
            // refer to the mapping.
            const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), file.size());
            for (int i = 0; i < faceCount(data); ++i) {
                const std::optional<Face> face = readFace(data, i);
                if (face && nameOf(data, *face, 1).compare(family, Qt::CaseInsensitive) == 0)
                    found.push_back({path, i, nameOf(data, *face, 2).contains(QLatin1String("Bold"), Qt::CaseInsensitive)});
            }
            file.unmap(mapped);
        }
    }
    return found;
}

QString cacheFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    return base + QStringLiteral("/report-print-fonts");
}

// The path of the face's copy, made when missing; empty when the face
// needs none or it cannot be made.
QString copyOf(const FaceFile &face, const QString &family)
{
    const QFileInfo info(face.path);
    // The file name of the copy is a hash of all that shapes it. A font that was replaced, another
    // family name or a new CopyVersion leads to a new name, so an old copy is not picked up.
    const QByteArray key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                               .arg(info.canonicalFilePath())
                               .arg(info.size())
                               .arg(info.lastModified().toSecsSinceEpoch())
                               .arg(face.index)
                               .arg(CopyVersion)
                               .arg(family)
                               .toUtf8();
    const QString stem = cacheFolder() + QLatin1Char('/')
                       + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex());
    const QString copy = stem + QStringLiteral(".otf");
    // An empty marker file that records that no copy came out of this face, which spares reading
    // and examining the font again in later runs.
    const QString none = stem + QStringLiteral(".none");
    if (QFileInfo::exists(copy))
        return copy;
    if (QFileInfo::exists(none))
        return {};
    QDir().mkpath(cacheFolder());
    QFile source(face.path);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QByteArray cleaned = cleanCharacterMap(source.readAll(), face.index, family + CopySuffix);
    // QSaveFile puts the file in place on commit, so another process that finds the name does not
    // get a half-written font.
    QSaveFile out(cleaned.isEmpty() ? none : copy);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write(cleaned);
    if (!out.commit() || cleaned.isEmpty())
        return {};
    return copy;
}

} // namespace

// Gives an empty array both when nothing had to be removed and when the font cannot be read or
// rewritten; copyOf treats the two alike.
QByteArray cleanCharacterMap(const QByteArray &fontFile, int faceIndex, const QString &newFamily)
{
    const std::optional<Face> face = readFace(fontFile, faceIndex);
    if (!face || !face->find("head") || !face->find("name"))
        return {};
    std::optional<std::map<quint32, quint32>> map = readCharacterMap(fontFile, *face);
    if (!map)
        return {};
    // For each glyph drawn for a common ideograph, the lowest such one.
    QHash<quint32, quint32> ideographOfGlyph;
    for (const auto &[code, glyph] : *map) {
        if (code < CommonIdeographsFirst || code > CommonIdeographsLast)
            continue;
        // The map runs in rising code order, so the first code seen for a glyph is the lowest and
        // later ones must not replace it.
        auto it = ideographOfGlyph.find(glyph);
        if (it == ideographOfGlyph.end())
            ideographOfGlyph.insert(glyph, code);
    }
    bool removed = false;
    for (auto it = map->begin(); it != map->end();) {
        const auto ideograph = ideographOfGlyph.constFind(it->second);
        // If 0x2F00 and 0x4E00 share a glyph, 0x2F00 goes and 0x4E00 stays. Codes above the
        // ideograph stay too, even with the same glyph.
        if (ideograph != ideographOfGlyph.constEnd() && it->first < ideograph.value()) {
            it = map->erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (!removed)
        return {};
    QString subfamily = nameOf(fontFile, *face, 2);
    if (subfamily.isEmpty())
        subfamily = QStringLiteral("Regular");
    std::vector<Table> tables;
    for (const Table &t : face->tables) {
        // The first two are written anew below; a DSIG signature covers the original bytes and
        // would not match the changed font.
        if (t.tag == "cmap" || t.tag == "name" || t.tag == "DSIG")
            continue;
        tables.push_back(t);
    }
    const QByteArray characterMap = characterMapTable(*map);
    if (characterMap.isEmpty())
        return {};
    tables.push_back({"cmap", 0, 0, characterMap});
    tables.push_back({"name", 0, 0, nameTable(newFamily, subfamily)});
    return assemble(fontFile, face->sfntVersion, std::move(tables));
}

QStringList printFamilies(const QString &family, bool bold)
{
    // Per family: its faces (the font folders are read once), whether a
    // copy of it is registered, and which weights have been looked at.
    struct Known
    {
        std::vector<FaceFile> faces;
        bool registered = false;
        bool weightDone[2] = {false, false};
    };
    // Lasts for the whole process and has no lock, so calls must not overlap between threads.
    static QHash<QString, Known> known;
    const QString key = family.toLower();
    auto found = known.find(key);
    if (found == known.end())
        found = known.insert(key, Known{facesOf(family)});
    Known &entry = found.value();
    if (!entry.weightDone[bold]) {
        // Marked before the work, so a failed copy is not tried again in this process.
        entry.weightDone[bold] = true;
        bool hasWeight = false;
        // The weights are looked at apart, so a family's bold faces are not copied until bold text
        // is asked for.
        for (const FaceFile &face : entry.faces)
            hasWeight = hasWeight || face.bold == bold;
        for (const FaceFile &face : entry.faces) {
            // A family without faces of this weight prints it from its others.
            if (hasWeight && face.bold != bold)
                continue;
            const QString copy = copyOf(face, family);
            if (!copy.isEmpty() && QFontDatabase::addApplicationFont(copy) >= 0)
                entry.registered = true;
        }
    }
    // The copy comes first and the original stays behind it as a fallback. One registered copy of
    // either weight is enough for this.
    return entry.registered ? QStringList{family + CopySuffix, family} : QStringList{family};
}

} // namespace platform::report
