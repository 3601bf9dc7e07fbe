/*
 * Turns the kind code of a stock movement bill into decisions: which stored room column each head
 * room goes to, what the head must contain, how room codes are checked and which grid columns
 * appear. The answers come from comparing the code with short literal lists, so nothing is kept
 * between calls. StoredRoomsOfKind and HeadRoomsOfKind are counterparts and have to be changed
 * together, or a stored bill reads back with its rooms swapped. An unlisted code raises no error
 * but falls through to a default, so a new kind has to be considered in each list.
 */
#include "bills/StockMoveRules.h"

#include <initializer_list>

namespace {

// The match is exact and case-sensitive and nothing is trimmed: "jrd" or "JRD " is in no list, so
// the bare code has to be passed.
bool isOneOf(const QString &kind, std::initializer_list<const char *> codes)
{
    for (const char *code : codes) {
        if (kind == QLatin1String(code))
            return true;
    }
    return false;
}

// SPTJD is left out on purpose of the mapping: it fills both columns, so the callers that read the
// incoming side test it separately.
bool isIncoming(const QString &kind)
{
    return isOneOf(kind, { "SZD", "BYD", "JRD", "JCHRD" });
}

bool isOutgoing(const QString &kind)
{
    return isOneOf(kind, { "JZD", "BSD", "JCD", "JRHCD", "ZYD" });
}

bool isTwoRoom(const QString &kind)
{
    return isOneOf(kind, { "TJDBD", "YJDBD", "PHDRD", "PHDCD" });
}

} // namespace

// The tests do not overlap, so their order is free. For "TJDBD" with storage " 01 " and
// cameStorage "02" the result is comeStorageCode "02" and outStorageCode "01". An empty optional
// means the kind has no room columns, which differs from columns holding blank text.
std::optional<StoredRoomColumns> StoredRoomsOfKind(const QString &kind, const StockMoveRooms &head)
{
    const QString storage = head.storage.trimmed();
    const QString came = head.cameStorage.trimmed();
    if (isIncoming(kind))
        return StoredRoomColumns { storage, QString() };
    if (isOutgoing(kind))
        return StoredRoomColumns { QString(), storage };
    if (kind == QLatin1String("SPTJD"))
        return StoredRoomColumns { storage, storage };
    if (isTwoRoom(kind))
        return StoredRoomColumns { came, storage };
    // Only the incoming room is kept here; whatever stands in head.storage is dropped.
    if (kind == QLatin1String("YHD"))
        return StoredRoomColumns { came, QString() };
    return std::nullopt;
}

// Undoes StoredRoomsOfKind: the "TJDBD" columns "02" and "01" come back as storage "01" and
// cameStorage "02". An unlisted kind gives two empty rooms.
StockMoveRooms HeadRoomsOfKind(const QString &kind, const QString &comeStorageCode, const QString &outStorageCode)
{
    const QString come = comeStorageCode.trimmed();
    const QString out = outStorageCode.trimmed();
    if (isIncoming(kind) || kind == QLatin1String("SPTJD"))
        return { come, QString() };
    if (isOutgoing(kind))
        return { out, QString() };
    if (isTwoRoom(kind))
        return { out, come };
    if (kind == QLatin1String("YHD"))
        return { out, come };
    return {};
}

// Must agree with the side StoredRoomsOfKind fills for a single room: "BYD" is read from
// ComeStorageCode, "BSD" from OutStorageCode.
QString StorageColumnOfKind(const QString &kind)
{
    return isIncoming(kind) || kind == QLatin1String("SPTJD") ? QStringLiteral("ComeStorageCode")
                                                              : QStringLiteral("OutStorageCode");
}

bool StockMoveNeedsPartner(const QString &kind)
{
    return isOneOf(kind, { "JRD", "JCD", "JRHCD", "JCHRD" });
}

bool StockMoveShowsStorage(const QString &kind)
{
    return !isOneOf(kind, { "QHDJD", "YHD", "PHDRD" });
}

// Required exactly where it is shown, so the head check cannot complain about a room the user has
// no field for.
bool StockMoveNeedsStorage(const QString &kind)
{
    return StockMoveShowsStorage(kind);
}

bool StockMoveShowsCameStorage(const QString &kind)
{
    return isOneOf(kind, { "TJDBD", "YJDBD", "YHD", "PHDRD" });
}

bool StockMoveHasClerk(const QString &kind)
{
    return !isOneOf(kind, { "JZD", "SZD" });
}

bool StockMoveGoodsLeave(const QString &kind)
{
    return isOneOf(kind, { "JZD", "BSD", "JCD", "ZYD", "SPTJD", "TJDBD", "YJDBD", "JRHCD" });
}

bool StockMoveShowsValues(const QString &kind)
{
    return isOneOf(kind, { "TJDBD", "YJDBD", "SPTJD", "PHDRD", "PHDCD" });
}

// An empty result means that the code goes unchecked, not that it is invalid.
std::optional<HeaderCodeRule> StorageRuleOfKind(const QString &kind)
{
    if (isOneOf(kind, { "TJDBD", "YJDBD" }))
        return TransferRoomCodeRule();
    if (isOneOf(kind, { "QHDJD", "YHD", "PHDRD", "PHDCD" }))
        return std::nullopt;
    // Goods of the other kinds move in and out of the rooms that belong to
    // no shop.
    return StoreRoomCodeRule();
}

// Only TJDBD makes use of unitSign. A rule comes back even for kinds without an incoming room, so
// StockMoveShowsCameStorage has to say whether it applies.
HeaderCodeRule CameStorageRuleOfKind(const QString &kind, int unitSign)
{
    if (kind == QLatin1String("TJDBD"))
        return TransferInRoomCodeRule(unitSign);
    return TransferRoomCodeRule();
}

// Reports one fault at a time, the partner before the rooms; text made only of spaces counts as
// empty.
QString StockMoveHeadFault(const QString &kind, const QString &partner, const StockMoveRooms &rooms)
{
    if (StockMoveNeedsPartner(kind) && partner.trimmed().isEmpty())
        return QStringLiteral("单位不能为空！");
    const bool noStorage = rooms.storage.trimmed().isEmpty();
    const bool noCame = rooms.cameStorage.trimmed().isEmpty();
    // YHD is missing from this list so that its empty incoming room gets the more exact message
    // below.
    if ((StockMoveNeedsStorage(kind) && noStorage) || (isOneOf(kind, { "TJDBD", "YJDBD", "PHDRD" }) && noCame))
        return QStringLiteral("仓库不能为空！");
    if (kind == QLatin1String("YHD") && noCame)
        return QStringLiteral("要货仓库不能为空！");
    return {};
}

std::vector<BillGridColumn> StockMoveGridColumns(const QString &kind, const QString &layoutFlags)
{
    const bool registration = isOneOf(kind, { "QHDJD", "YHD" });
    const bool values = StockMoveShowsValues(kind);
    // The switches are compared as whole strings, so any value other than the three named ones
    // keeps both columns.
    const bool remark = layoutFlags != QLatin1String("C0") && layoutFlags != QLatin1String("00");
    const bool shelfLife = layoutFlags != QLatin1String("0D") && layoutFlags != QLatin1String("00");
    // These three kinds still get the batch column, only without its button.
    const bool batchButton = !isOneOf(kind, { "JRD", "JRHCD", "JCHRD" });
    std::vector<BillGridColumn> columns {
        { QStringLiteral("货品编码"), QStringLiteral("WareCode"), false, true, 70 },
        { QStringLiteral("货品名称"), QStringLiteral("WareName"), true, false, 120 },
        { QStringLiteral("规格"), QStringLiteral("Standard"), true, false, 84 },
        { QStringLiteral("剂型"), QStringLiteral("Type"), true, false, 56 },
        { QStringLiteral("单位"), QStringLiteral("CountUnit"), true, false, 44 },
        { QStringLiteral("生产厂家"), QStringLiteral("Address"), true, false, 80 },
    };
    // The order of the push_back calls is the order on screen. With both optional columns on, YHD
    // gets 6 + quantity + remark = 8 columns, and TJDBD gets 6 + batch, quantity, price, amount,
    // shelf life, date and remark = 13.
    if (!registration)
        columns.push_back({ QStringLiteral("批号"), QStringLiteral("BatchNumb"), false, batchButton, 72 });
    columns.push_back({ QStringLiteral("数量"), QStringLiteral("Numb"), false, true, 60 });
    if (values) {
        // A same-price transfer moves the cost price.
        columns.push_back({ QStringLiteral("单价"), QStringLiteral("Price"), kind == QLatin1String("TJDBD"),
            isOneOf(kind, { "YJDBD", "SPTJD" }), 72 });
        columns.push_back({ QStringLiteral("金额"), QStringLiteral("PaymentAndTax"), true, false, 84 });
    }
    if (!registration) {
        if (shelfLife)
            columns.push_back({ QStringLiteral("有效期"), QStringLiteral("UsefulLife"), true, false, 54 });
        columns.push_back({ QStringLiteral("生产日期"), QStringLiteral("ValidDate"), true, true, 86 });
    }
    if (remark)
        columns.push_back({ QStringLiteral("备注"), QStringLiteral("Remark"), false, false, 90 });
    return columns;
}
