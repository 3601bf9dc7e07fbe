#pragma once

// Retail orders and their numbering: the counter's work tables, the order
// head, committing an order under a number no other counter holds, the
// counters' reset, and the checks the counter runs before it stores.

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace retail {

enum class OrderStyle { Sale = 0, Return = 1 };

// The prefix of an order kind: the retail prefix, with "TH" for returns.
QString OrderPrefix(const QString &retailPrefix, OrderStyle style);
// The number a new order is offered: the larger of the kind's PosLink counter
// and the highest number stored under the prefix, plus 1.
int NextOrderNumber(platform::db::Connection &db, const QString &prefix);
// "LS_PC" + number padded to ten digits.
QString OrderNumberText(const QString &prefix, int number);

struct WorkTables
{
    QString order;
    QString items;
};
// The two work tables of a counter window, made from PosOrder's and
// PosOrderItems' own definitions.
WorkTables CreateWorkTables(platform::db::Connection &db);
void DropWorkTables(platform::db::Connection &db, const WorkTables &tables);
void ClearWorkTables(platform::db::Connection &db, const WorkTables &tables);

// The head of an order as the counter holds it.
struct OrderHead
{
    QString prefix;
    int linkNo = 0;
    OrderStyle style = OrderStyle::Sale;
    QString moneyName;
    QString cashier; // PS
    QString lister;
    QString orderDate;
    double subtotal = 0;
    double quantity = 0;
    double orderDiscount = 100;
    double received = 0; // SSubTotal
    double change = 0; // ZSubTotal
    QString addSay;
};
// What changed hands for an order after its round-off: a sale's received
// amount less its change; a return's refund, kept in ZSubTotal where the
// counter shows it. A return stored without a refund was paid its exact
// total, as the counter never rounds a refund away to nothing.
double SettledAmount(const OrderHead &head);
// The round-off of an order: its exact total less what changed hands.
double RoundOffOf(const OrderHead &head);
void InsertOrderHead(platform::db::Connection &db, const WorkTables &tables, const OrderHead &head);
void UpdateOrderHead(platform::db::Connection &db, const WorkTables &tables, const OrderHead &head);
// The head of a stored order (table "PosOrder") or of the work order.
std::optional<OrderHead> ReadOrderHead(
    platform::db::Connection &db, const QString &table, const QString &prefix, int linkNo);
// Adds an empty line numbered itemNo.
void AppendItemRow(
    platform::db::Connection &db, const WorkTables &tables, const QString &prefix, int linkNo, int itemNo);

// Stores the work order and its lines in one transaction and returns the
// number it was stored under: the number is taken under a lock on the
// prefix's PosLink row, so it passes both the counter and every order stored
// under the prefix. Lines without a ware are left out. The work tables are
// emptied with it; a failure leaves
// them and PosLink as they were.
// A sale order held to what its counter room can still give (given a
// room): checked under the locks of the room's stock rows of the order's
// wares, and refused whole with StockShortage.
struct SaleStockLimit
{
    QString room;
    bool negativeStockAllowed = false;
    int quantityDecimals = 2;
};
int CommitOrder(
    platform::db::Connection &db, const WorkTables &tables, const QString &prefix, const SaleStockLimit &limit = {});

// Sets every PosLink counter to 0.
void ResetPosLink(platform::db::Connection &db);

// The refusal of the line check before storing, or none: a line with a ware
// and no quantity, or no line with a ware at all. Lines without a ware are
// left out of the order when it is stored.
struct LineProblem
{
    bool missingWare = false; // "货品编码不能为空！"
    bool missingQuantity = false; // "数量不能为空！" as well
};
std::optional<LineProblem> IncompleteItems(platform::db::Connection &db, const WorkTables &tables);
// "实收金额不能为零！" / "实收金额不能小于合计金额！" for a sale order, or none.
std::optional<QString> ReceivedRefusal(double received, double roundedTotal);

// The first incompatibility record all of whose wares are on the lines.
struct TabooHit
{
    int item = 0;
    QString content;
};
std::optional<TabooHit> FindTaboo(
    platform::db::Connection &db, const QString &linesTable, const QString &prefix, int linkNo);
// The short name of the first line's ware whose quantity passes its maximum
// single dose; a SingleMax of 0 or empty sets no limit.
std::optional<QString> FindOverdose(
    platform::db::Connection &db, const QString &linesTable, const QString &prefix, int linkNo);

// A receipt line of a stored order: ware name, price, quantity, amount.
struct ReceiptItem
{
    QString name;
    double price = 0;
    double quantity = 0;
    double amount = 0;
};
QList<ReceiptItem> StoredReceiptItems(platform::db::Connection &db, const QString &prefix, int linkNo);

} // namespace retail
