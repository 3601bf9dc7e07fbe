#pragma once

// The figures "生成计划" writes on a plan line: the ware's stock, the
// quantity its stock limits suggest, and the partner and clerk of the best
// earlier purchase or sale of the ware.

#include "platform/db/Connection.h"

#include <QString>

inline const QString PurchasePlanKind = QStringLiteral("CGJHD");
inline const QString SalesPlanKind = QStringLiteral("XSJHD");

// The ware's stock in the rooms that belong to no shop (a shop's counter is
// not stock the head store plans with).
double WareStockOutsideShops(platform::db::Connection &db, const QString &wareCode);

struct PlanLineFigures
{
    double stock = 0;
    double planned = 0; // negative when the stock is already past the limit
    QString partner; // empty when the ware was never bought (sold) at the shop
    QString clerk;
};

// A purchase plan asks for what lacks up to the upper limit, a sales plan
// offers what lies above the lower limit. Partner and clerk come from the
// shop's purchase at the lowest price with tax (sale at the highest), the
// most recent of equal ones; drafts and reversed bills count too.
PlanLineFigures GeneratePlanLine(
    platform::db::Connection &db, const QString &planKind, const QString &wareCode, int unitSign);
