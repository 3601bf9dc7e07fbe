#pragma once

// The source bills of the goods bills: which table and kind a bill is made
// from, what its head copies and which line fields it takes over.

#include "platform/db/Connection.h"

#include <QString>
#include <QVariantList>

#include <optional>

struct BillSource
{
    QString table; // "Indent", "StockFade", "BorrowLoan"
    QString kind; // "CGDD", "XJD", "JHD", "JRD"
    QString copyFields; // the fields CopySourceBillLines takes over
    QString headColumns; // what the head copies from it: Unit, StorageCode, Clerk, MoneyType, Rate
    // The source's room column whose goods the bill takes over (the rooms of
    // a borrowing or a lending); empty when the bill names its own room.
    QString storeRoomColumn = {};
};

inline const QString InquiryCaption = QStringLiteral("询价单");
inline const QString QuotationCaption = QStringLiteral("报价单");
inline const QString OrderCaption = QStringLiteral("订货单");
inline const QString PlanCaption = QStringLiteral("计划单");

// The source of a kind; sourceKindCaption is the source-kind panel's text
// ("订货单", "询价单" or "报价单"). None for a kind without a source bill.
std::optional<BillSource> BillSourceOf(const QString &kind, const QString &sourceKindCaption);

// Only formal bills that were not reversed serve as source bills.
QString FormalBillCondition(const QString &alias = {});

// The head of a stored source bill of the shop; none when there is none.
std::optional<platform::db::Row> SourceBillHead(
    platform::db::Connection &db, const BillSource &source, int unitSign, int number);

// The ware is a record that is not stopped and, with a source bill, one of
// its wares; with a plan, one of the plan's category.
bool WareAllowedOnLine(platform::db::Connection &db, const QString &wareCode,
    const std::optional<BillSource> &source, int unitSign, int sourceNo);

// The room of the source's goods (storeRoomColumn); empty for a source
// without one.
QString SourceStoreRoom(platform::db::Connection &db, const BillSource &source, int unitSign, int number);

// A lookup's statement, ending in a condition the lookup extends, and the
// values it binds in order.
struct LookupQuery
{
    QString statement;
    QVariantList params;
};

// The registration a mode-5 bill is made from, and the stock its ware
// lookup shows.
struct WareLookupOptions
{
    QString registrationKind = QStringLiteral("QHDJD"); // or a requisition, "YHD"
    std::optional<int> registrationShop; // the working shop when none
    // The quantity shown is the stock of every room that belongs to no shop.
    bool stockOutsideShops = false;
};

// The wares the line grid offers, with their quantity in the store room:
// wares not stopped; with a registration only its wares, else with a source
// bill (sourceNo not 0) only the source's wares, or with a plan the wares of
// its category.
LookupQuery BillWareLookup(const QString &storeRoom, int unitSign, std::optional<int> registrationNo,
    const std::optional<BillSource> &source, int sourceNo, const WareLookupOptions &options = {});

// The formal bills of the source's kind at the shop, of the partner when one
// is given, with the partner's and the clerk's names; of a plan, with its
// category's and its planner's names.
LookupQuery SourceBillLookup(const BillSource &source, int unitSign, const QString &partner);

// The wares a plan's lines offer: records not stopped whose code begins with
// the category (all without one), with their stock summed over the rooms
// that belong to no shop.
LookupQuery PlanWareLookup(const QString &category);
