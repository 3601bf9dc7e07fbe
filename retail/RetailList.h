#pragma once

// The retail order list: its filter as a bound condition, the list statement,
// and the clean-up of collected orders.

#include "core/SqlCondition.h"
#include "platform/db/Connection.h"

#include <QList>
#include <QString>

#include <optional>

namespace retail {

struct RetailFilterInput
{
    bool collected = false; // 已汇总, else 未汇总
    QString dateFrom;
    QString dateTo;
    QString numberFrom;
    QString numberTo;
    QString cashier;
    QString moneyName;
    bool returns = false; // 退货单, else 零售单
};

struct RetailFilterRefusal
{
    QString text;
    int focusEdit = 0; // 1 Edit1 (from date), 3 Edit3 (from number)
};

// The refusal of the filter dialog's input, or none.
std::optional<RetailFilterRefusal> CheckRetailFilter(const RetailFilterInput &input);
// The filter over the columns of RetailListSql (the cashier's code is PSCode).
SqlCondition RetailFilterCondition(const RetailFilterInput &input);

enum class RetailListMode { Find, Clear, Collect };

// The list statement: the orders that meet condition (after the mode's own),
// sorted by one of the grid's fields when sortField names one.
QString RetailListSql(
    RetailListMode mode, const SqlCondition &condition, const QString &sortField = {}, bool descending = false);
// The fields the list may be sorted by.
bool IsRetailListSortField(const QString &field);

struct OrderKey
{
    QString prefix;
    int linkNo = 0;
};

// Deletes exactly the given collected orders with their lines, in one
// transaction; resets the counters when no collected order is left.
void CleanSelectedOrders(platform::db::Connection &db, const QList<OrderKey> &orders);
// Deletes every collected order with its lines, in one transaction, and
// resets the counters. Open orders stay, whatever their numbers.
void CleanAllCollectedOrders(platform::db::Connection &db);

} // namespace retail
