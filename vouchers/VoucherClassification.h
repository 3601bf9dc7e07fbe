#pragma once

#include "core/SqlCondition.h"

#include <QString>

#include <variant>

namespace platform::db {
class Connection;
}

// Which vouchers the classification lists: the untyped ones, all, or those
// of a filter.
enum class VoucherListMode { Untyped = 1, All = 2, Filtered = 3 };

// The condition on Voucher rows (columns unqualified) that a mode selects.
SqlCondition VoucherModeCondition(VoucherListMode mode, const SqlCondition &filter);

// The list of vouchers with this workstation's ticks as State (0 or 1):
// VoucherNo, the type's name as VoucherTypeCode, ADate, Summary, the lister's
// name as Lister.
SqlCondition VoucherListQuery(const QString &computer, const SqlCondition &modeCondition);

// Ticks belong to the workstation: clearing or setting them leaves those of
// every other workstation alone.
void ClearVoucherTicks(platform::db::Connection &db, const QString &computer);
void TickVouchers(platform::db::Connection &db, const QString &computer, const SqlCondition &modeCondition, bool tick);
void ToggleVoucherTick(platform::db::Connection &db, const QString &computer, int voucherNo);
// Gives every voucher this workstation ticked the type (empty: untyped) and
// clears its ticks.
void AssignVoucherType(platform::db::Connection &db, const QString &computer, const QString &typeCode);

// What the filter dialog gathered; empty texts are boxes left empty.
struct VoucherFilterInput
{
    QString startDate, endDate, startNo, endNo, summary, lister;
};
// The filter, or the message that refuses it.
std::variant<SqlCondition, QString> BuildVoucherFilter(const VoucherFilterInput &input);
