/*
 * Converts a shop's store-room list to and from its stored text. Nothing is escaped, so a name
 * holding "#" would not survive: "01@A#B#" reads back as room 01 named "A".
 */
#include "masterdata/ShopStoreRoomList.h"

namespace masterdata {

StoreRoomEntry StoreRoomEntry::fromText(const QString &text)
{
    // The first "@" separates, so "01@A@B" gives code "01" and name "A@B". Without one, the whole
    // text is the code.
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at < 0)
        return {text, {}};
    return {text.left(at), text.mid(at + 1)};
}

QList<StoreRoomEntry> parseStoreRoomList(const QString &text)
{
    QList<StoreRoomEntry> entries;
    if (!text.contains(QLatin1Char('@')) || !text.contains(QLatin1Char('#')))
        return entries;
    // Every entry ends at its "#"; a trailing piece without one is no entry.
    QStringList pieces = text.split(QLatin1Char('#'));
    // For "01@A#02@B#" the split yields "01@A", "02@B" and an empty last piece, which is dropped.
    pieces.removeLast();
    for (const QString &piece : pieces) {
        if (piece.contains(QLatin1Char('@')))
            entries << StoreRoomEntry::fromText(piece);
    }
    return entries;
}

QString formatStoreRoomList(const QList<StoreRoomEntry> &entries)
{
    QString text;
    for (const StoreRoomEntry &entry : entries)
        text += entry.text() + QLatin1Char('#');
    return text;
}

} // namespace masterdata
