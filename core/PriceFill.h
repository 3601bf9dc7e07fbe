#pragma once

// What a bill line takes from its ware when a ware code is typed or picked:
// the ware's attributes and a default price chosen by bill kind, grid format,
// source bill and the two price switches.

#include "core/BillKinds.h"
#include "core/LineArithmetic.h"
#include "platform/db/Connection.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

struct WareFillContext
{
    BillLines lines = BillLines::SellFade;
    QString billKind;        // the window's BillListType
    QString billSign;        // the bill's grid format
    QString sourceNo;        // the window's source-number box, empty when none
    QString sourceKindCaption; // the window's source-kind panel ("报价单", "询价单", "订货单")
    int unitSign = 0;        // the working shop
    bool lastSalePrice = false;     // switch 11
    bool lastPurchasePrice = false; // switch 12: also the recent stock price of movements
    QString today;           // "YYYY-MM-DD"
    LineRounding rounding;
};

// The changes to make to the line, in the order they are made.
struct WareFill
{
    bool resetQuantity = false; // Numb := 0 first
    bool clearCode = false; // the code names no usable ware: WareCode := empty, nothing else
    std::optional<WareCostMethod> priceMethod; // for the window's BillLinePriceMethod
    std::vector<std::pair<QString, QVariant>> assignments;
};

WareFill WareCodeFill(platform::db::Connection &db, const WareFillContext &context, const QString &wareCode);

// The ExTaxPrice of the same ware on a stored source bill of the shop that is
// neither reversed nor a draft; none when the bill has no line of the ware or
// the number is no number.
std::optional<platform::Currency> SourceBillPrice(platform::db::Connection &db, const QString &table,
                                                  const QString &sourceKind, const QString &sourceNo, int unitSign,
                                                  const QString &wareCode);
