#pragma once

// The bill statistics: the lines of one of the 56 bill kinds totalled per
// ware (per ware and currency, per ware and partner) or per payment way,
// account, income or expense item, with the columns the grid shows and the
// totals under it.

#include "core/SqlCondition.h"
#include "platform/db/Connection.h"

#include <QString>
#include <QVariant>

#include <vector>

enum class StatFamily {
    Plans,
    Orders,
    Purchases,
    Sales,
    Consignment,
    StockValued,
    StockQuantity,
    Lending,
    ReceiptPayment,
    IncomeExpense
};

StatFamily StatFamilyOf(int statType);
// The ListType the kind's rows carry ("SPZZDA" for the assembly's own rows).
QString StatKindLiteral(int statType);
// Orders, purchases, sales, consignment and the money families.
bool HasForeignForm(StatFamily family);
bool IsMoneyFamily(StatFamily family);

struct StatColumn
{
    QString field;
    QString title; // without the sort mark
    int width = 0;
};
std::vector<StatColumn> StatColumns(int statType, bool foreign);

// The grid's output column a quantity or amount criterion compares with:
// "Num" ("FactNum" for plans) and "Payment", the sums the grid shows.
QString StatQuantityColumn(int statType);
inline const QString StatAmountColumn = QStringLiteral("Payment");

enum class DraftState { All = 0, Formal = 1, Drafts = 2 };

struct BillStatRequest
{
    int statType = 0;
    bool foreign = false;
    DraftState drafts = DraftState::Formal;
    SqlCondition where;  // on the bill rows, before grouping
    SqlCondition having; // on the grid's sums (StatQuantityColumn, StatAmountColumn)
    int sortColumn = 1;  // 1-based position in the output
    bool descending = true;
};

struct StatStatement
{
    QString sql;
    QVariantList params;
};
StatStatement BillStatSelect(const BillStatRequest &request);

// The totals under the grid; a value that is null has no box of its own
// (or the totals are blank: foreign form, or a group condition).
struct BillStatTotals
{
    QVariant quantity;
    QVariant price;
    QVariant amount;
};
BillStatTotals ReadBillStatTotals(platform::db::Connection &db, const BillStatRequest &request);
