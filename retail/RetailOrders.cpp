/*
 * Carries an order from a counter's scratch tables into PosOrder and PosOrderItems and answers the
 * questions asked about it on the way. The head and its lines are built up in the two tables named
 * by WorkTables; CommitOrder then numbers them, copies them over and empties them inside one
 * transaction. A table name cannot be bound as a parameter, so names given by callers pass through
 * checked() before they are formatted into SQL, while values are bound. The amount helpers work on
 * an OrderHead and touch no database.
 */
#include "retail/RetailOrders.h"

#include "retail/CounterStock.h"

#include "core/SampleTables.h"
#include "core/StockLimit.h"
#include "core/TempTable.h"
#include "core/TextHelpers.h"

#include <QRegularExpression>

#include <algorithm>

namespace retail {

using platform::db::Connection;
using platform::db::Transaction;

namespace {

// CommitOrder uses this list for both sides of its INSERT ... SELECT, so a column filled in the
// work order but left out here would not reach PosOrder.
const QString orderColumns = QStringLiteral(
    "PreFix, OrderLinkNo, OrderStyle, OrderName, StoreName, MoneyName, PS, Ordertype, OrderDate, Subtotal, Quantity, "
    "OrderState, OrderDiscount, IsCollect, SSubTotal, ZSubTotal, AddSay, Lister");
const QString itemColumns = QStringLiteral(
    "PreFix, OrderLinkNo, OrderItemNo, Cargoid, Unitname, Price, Quantity, Amount, Discount, Disprice");

// Only scratch names made by CreateTempTable, or the stored tables, reach SQL.
QString checked(const QString &table)
{
    // The stored names match in any letter case, because they go into the SQL unquoted and the
    // database folds them.
    if (table.compare(QLatin1String("PosOrder"), Qt::CaseInsensitive) == 0
        || table.compare(QLatin1String("PosOrderItems"), Qt::CaseInsensitive) == 0)
        return table;
    return CheckedTempTableName(table);
}

// MAX over no rows gives NULL, which has to count as 0 for the first number of a prefix to come
// out as 1.
int intOf(const QVariant &value)
{
    return value.isNull() ? 0 : value.toInt();
}

double numberOf(const QVariant &value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}

// The order of these ten values must match the placeholders from MoneyName to Lister in both
// InsertOrderHead and UpdateOrderHead. Moving one here without both statements would write values
// into the wrong columns.
QVariantList headValues(const OrderHead &head)
{
    return { head.moneyName, head.cashier, head.orderDate, head.subtotal, head.quantity, head.orderDiscount,
        head.received, head.change, head.addSay, head.lister };
}

// Sums by ware, so a ware rung up on two lines with 2 and 3 is held against the stock as 5.
QHash<QString, double> orderedQuantities(Connection &db, const QString &items)
{
    QHash<QString, double> ordered;
    for (const QVariantList &row : db.rowValues(
             QStringLiteral("SELECT Cargoid, SUM(Quantity) FROM %1 GROUP BY Cargoid ORDER BY Cargoid").arg(items), {}))
        ordered.insert(row.at(0).toString(), numberOf(row.at(1)));
    return ordered;
}

// Must run inside the caller's transaction: the stock rows are locked before they are read, and
// the locks have to last until the order is committed. The exception leaves CommitOrder before its
// commit, so a refused order stores nothing.
void checkSaleStock(Connection &db, const QString &items, const SaleStockLimit &limit)
{
    const QHash<QString, double> ordered = orderedQuantities(db, items);
    LockCounterStock(db, limit.room, ordered.keys());
    if (const auto refusal
        = CounterStockRefusal(db, limit.room, ordered, limit.negativeStockAllowed, limit.quantityDecimals))
        throw StockShortage(*refusal);
}

} // namespace

// Sales and returns get different prefixes, "LS_PC" and "LS_PCTH" for instance, and so are
// numbered independently of each other.
QString OrderPrefix(const QString &retailPrefix, OrderStyle style)
{
    return style == OrderStyle::Return ? retailPrefix + QStringLiteral("TH") : retailPrefix;
}

// With a counter at 12 and a highest stored number of 15 the result is 16; after ResetPosLink it
// is still 16, as the stored orders hold it up. Without CommitOrder's lock the result is just an
// offer, which another counter may take first.
int NextOrderNumber(Connection &db, const QString &prefix)
{
    const int counter
        = intOf(db.scalar(QStringLiteral("SELECT MAX(PosMaxLinkNo) FROM PosLink WHERE FixPre = ?"), { prefix }));
    const int stored
        = intOf(db.scalar(QStringLiteral("SELECT MAX(OrderLinkNo) FROM PosOrder WHERE PreFix = ?"), { prefix }));
    return std::max(counter, stored) + 1;
}

QString OrderNumberText(const QString &prefix, int number)
{
    QString padded;
    PadNumber10(QString::number(number), padded);
    return prefix + padded;
}

namespace {

// The work tables hold only the order being rung up, nothing stored for the
// user until its commit copies it: on a server they skip the log, so a scan's
// commit does not wait for the disk.
QString workTableDefinition(Connection &db, const QString &table)
{
    QString definition = SampleTableDefinition(db.dialect(), table);
    // UNLOGGED is PostgreSQL syntax, so the SQLite definition stays as it is. The pattern is
    // anchored to the start and changes nothing but the leading CREATE TABLE. PostgreSQL empties
    // an unlogged table after a crash, which here costs an order not yet stored.
    if (db.isPostgres())
        definition.replace(
            QRegularExpression(QStringLiteral("^CREATE\\s+TABLE\\b"), QRegularExpression::CaseInsensitiveOption),
            QStringLiteral("CREATE UNLOGGED TABLE"));
    return definition;
}

} // namespace

WorkTables CreateWorkTables(Connection &db)
{
    WorkTables tables;
    CreateTempTable(db, QStringLiteral("PosOrder"), workTableDefinition(db, QStringLiteral("PosOrder")), tables.order);
    CreateTempTable(
        db, QStringLiteral("PosOrderItems"), workTableDefinition(db, QStringLiteral("PosOrderItems")), tables.items);
    return tables;
}

void DropWorkTables(Connection &db, const WorkTables &tables)
{
    // An empty name stands for a table that was not made, so a default WorkTables can be passed
    // here.
    if (!tables.items.isEmpty())
        DropTempTable(db, tables.items);
    if (!tables.order.isEmpty())
        DropTempTable(db, tables.order);
}

void ClearWorkTables(Connection &db, const WorkTables &tables)
{
    db.exec(QStringLiteral("DELETE FROM %1").arg(checked(tables.order)));
    db.exec(QStringLiteral("DELETE FROM %1").arg(checked(tables.items)));
}

// The link number is bound twice, as OrderLinkNo and as OrderName; CommitOrder later overwrites
// both with the final number. The four leading values and the ten of headValues fill the fourteen
// placeholders, while StoreName and IsCollect are literals.
void InsertOrderHead(Connection &db, const WorkTables &tables, const OrderHead &head)
{
    db.exec(QStringLiteral("INSERT INTO %1 (PreFix, OrderLinkNo, OrderStyle, OrderName, StoreName, MoneyName, PS, "
                           "OrderDate, Subtotal, Quantity, OrderDiscount, SSubTotal, ZSubTotal, AddSay, Lister, "
                           "IsCollect) VALUES (?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)")
                .arg(checked(tables.order)),
        QVariantList { head.prefix, head.linkNo, int(head.style), head.linkNo } + headValues(head));
}

// Finds the row by prefix and number, which must be those it was inserted with; when no row
// matches, nothing is written and no error is raised. OrderStyle and OrderName keep their inserted
// values.
void UpdateOrderHead(Connection &db, const WorkTables &tables, const OrderHead &head)
{
    db.exec(QStringLiteral("UPDATE %1 SET StoreName = '', MoneyName = ?, PS = ?, OrderDate = ?, Subtotal = ?, "
                           "Quantity = ?, OrderDiscount = ?, SSubTotal = ?, ZSubTotal = ?, AddSay = ?, Lister = ?, "
                           "IsCollect = 0 WHERE PreFix = ? AND OrderLinkNo = ?")
                .arg(checked(tables.order)),
        headValues(head) + QVariantList { head.prefix, head.linkNo });
}

std::optional<OrderHead> ReadOrderHead(Connection &db, const QString &table, const QString &prefix, int linkNo)
{
    const auto rows
        = db.select(QStringLiteral("SELECT PreFix, OrderLinkNo, OrderStyle, MoneyName, PS, Lister, OrderDate, "
                                   "Subtotal, Quantity, OrderDiscount, SSubTotal, ZSubTotal, AddSay "
                                   "FROM %1 WHERE PreFix = ? AND OrderLinkNo = ?")
                        .arg(checked(table)),
            { prefix, linkNo });
    if (rows.empty())
        return std::nullopt;
    const auto &r = rows.front();
    OrderHead head;
    head.prefix = r.value(0).toString().trimmed();
    head.linkNo = intOf(r.value(1));
    // A NULL or a value other than 1 is read as a sale.
    head.style = intOf(r.value(2)) == 1 ? OrderStyle::Return : OrderStyle::Sale;
    head.moneyName = r.value(3).toString();
    head.cashier = r.value(4).toString();
    head.lister = r.value(5).toString();
    head.orderDate = r.value(6).toString();
    head.subtotal = numberOf(r.value(7));
    head.quantity = numberOf(r.value(8));
    // A NULL discount means the full price, 100, where numberOf would turn it into 0.
    head.orderDiscount = r.value(9).isNull() ? 100.0 : r.value(9).toDouble();
    head.received = numberOf(r.value(10));
    head.change = numberOf(r.value(11));
    head.addSay = r.value(12).toString();
    return head;
}

// The line gets no ware yet. If it is still without one at the end, IncompleteItems passes over it
// and CommitOrder deletes it.
void AppendItemRow(Connection &db, const WorkTables &tables, const QString &prefix, int linkNo, int itemNo)
{
    db.exec(
        QStringLiteral("INSERT INTO %1 (PreFix, OrderLinkNo, OrderItemNo) VALUES (?, ?, ?)").arg(checked(tables.items)),
        { prefix, linkNo, itemNo });
}

int CommitOrder(Connection &db, const WorkTables &tables, const QString &prefix, const SaleStockLimit &limit)
{
    const QString order = checked(tables.order);
    const QString items = checked(tables.items);
    Transaction transaction(db);
    // SQLite's write transaction already holds the whole file; PostgreSQL
    // locks the prefix's counter row, which every counter of the prefix
    // takes before it numbers an order; a prefix that no counter row
    // follows any more (changed on another workstation) locks them all.
    if (db.isPostgres()
        && !db.exists(QStringLiteral("SELECT PosMaxLinkNo FROM PosLink WHERE FixPre = ? FOR UPDATE"), { prefix }))
        db.exec(QStringLiteral("SELECT ListType FROM PosLink ORDER BY ListType FOR UPDATE"));
    // Read after the lock: two counters reading at the same time could both see 15 and both store
    // 16.
    const int number = NextOrderNumber(db, prefix);
    // The empty line a scanned order ends with is not part of it.
    db.exec(QStringLiteral("DELETE FROM %1 WHERE Cargoid IS NULL OR Cargoid = ''").arg(items));
    // Comes after the empty lines are gone and before anything is copied. The default limit has no
    // room and skips the check.
    if (!limit.room.isEmpty())
        checkSaleStock(db, items, limit);
    // Until now the rows carried the offered number. Head and lines must get the same final one,
    // or the stored lines would not be found under their order; no WHERE is needed, as the work
    // tables hold a single order.
    db.exec(QStringLiteral("UPDATE %1 SET OrderLinkNo = ?, OrderName = ?").arg(order), { number, number });
    db.exec(QStringLiteral("UPDATE %1 SET OrderLinkNo = ?").arg(items), { number });
    db.exec(QStringLiteral("INSERT INTO PosOrder (%1) SELECT %1 FROM %2").arg(orderColumns, order));
    db.exec(QStringLiteral("INSERT INTO PosOrderItems (%1) SELECT %1 FROM %2").arg(itemColumns, items));
    // Changes no row when the prefix has no PosLink entry; the next number then follows from the
    // highest stored order.
    db.exec(QStringLiteral("UPDATE PosLink SET PosMaxLinkNo = ? WHERE FixPre = ?"), { number, prefix });
    // Emptied before the commit, so a failure brings the lines back together with everything else
    // and the cashier can try again.
    db.exec(QStringLiteral("DELETE FROM %1").arg(order));
    db.exec(QStringLiteral("DELETE FROM %1").arg(items));
    transaction.commit();
    return number;
}

// Numbers do not repeat while orders remain stored, because NextOrderNumber also looks at the
// highest stored number.
void ResetPosLink(Connection &db)
{
    db.exec(QStringLiteral("UPDATE PosLink SET PosMaxLinkNo = 0"));
}

std::optional<LineProblem> IncompleteItems(Connection &db, const WorkTables &tables)
{
    const QString items = checked(tables.items);
    // A NULL ware fails the comparison with '' just as an empty one does, so blank lines are
    // ignored. This test comes first: one ware without a quantity gives both flags, while a list
    // of blank lines falls through to the next test and gives missingWare alone.
    if (db.exists(
            QStringLiteral("SELECT 1 FROM %1 WHERE Cargoid <> '' AND (Quantity IS NULL OR Quantity = 0)").arg(items)))
        return LineProblem { true, true };
    if (!db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE Cargoid <> ''").arg(items)))
        return LineProblem { true, false };
    return std::nullopt;
}

// A sale with 100 received and 13.5 change settles at 86.5. A return with 20 in change settles at
// 20, and one with 0 there at its subtotal.
double SettledAmount(const OrderHead &head)
{
    if (head.style == OrderStyle::Sale)
        return head.received - head.change;
    return head.change != 0 ? head.change : head.subtotal;
}

// Positive when the customer paid less than the exact total: 86.53 settled at 86.5 gives 0.03.
// Rounding up makes it negative.
double RoundOffOf(const OrderHead &head)
{
    return head.subtotal - SettledAmount(head);
}

std::optional<QString> ReceivedRefusal(double received, double roundedTotal)
{
    // Tested on its own, so a received amount of 0 is refused even for a total of 0.
    if (received == 0)
        return QStringLiteral("实收金额不能为零！");
    // Compared as Currency so that binary noise in a sum of doubles, such as 0.1 + 0.2 against
    // 0.3, does not decide the result.
    if (platform::Currency::fromDouble(received) < platform::Currency::fromDouble(roundedTotal))
        return QStringLiteral("实收金额不能小于合计金额！");
    return std::nullopt;
}

// A record hits when the count of its wares equals the count of those found on the lines: three
// wares with two of them on the order give 3 against 2 and no hit. IN counts a ware once however
// many lines carry it. Of several hits the lowest Item is returned.
std::optional<TabooHit> FindTaboo(Connection &db, const QString &linesTable, const QString &prefix, int linkNo)
{
    const auto rows = db.select(
        QStringLiteral("SELECT a.Item, (SELECT Content FROM Taboo WHERE Item = a.Item) FROM TabooList a "
                       "GROUP BY a.Item HAVING COUNT(a.WareCode) = (SELECT COUNT(b.WareCode) FROM TabooList b "
                       "WHERE b.Item = a.Item AND b.WareCode IN (SELECT Cargoid FROM %1 "
                       "WHERE PreFix = ? AND OrderLinkNo = ?)) ORDER BY a.Item LIMIT 1")
            .arg(checked(linesTable)),
        { prefix, linkNo });
    if (rows.empty())
        return std::nullopt;
    return TabooHit { intOf(rows.front().value(0)), rows.front().value(1).toString() };
}

// A quantity equal to SingleMax still passes: with a maximum of 4, a line of 4 is accepted and a
// line of 5 is named. A NULL SingleMax fails the > 0 test, so it sets no limit.
std::optional<QString> FindOverdose(Connection &db, const QString &linesTable, const QString &prefix, int linkNo)
{
    const auto rows
        = db.select(QStringLiteral("SELECT w.ShortName, w.WareName FROM %1 i JOIN WareFile w ON w.WareCode = i.Cargoid "
                                   "WHERE i.PreFix = ? AND i.OrderLinkNo = ? AND w.SingleMax > 0 "
                                   "AND i.Quantity > w.SingleMax ORDER BY i.OrderItemNo LIMIT 1")
                        .arg(checked(linesTable)),
            { prefix, linkNo });
    if (rows.empty())
        return std::nullopt;
    const QString shortName = rows.front().value(0).toString().trimmed();
    return shortName.isEmpty() ? rows.front().value(1).toString().trimmed() : shortName;
}

// The left join keeps a line whose ware is no longer in WareFile, with an empty name, so the
// printed amounts still cover the whole order.
QList<ReceiptItem> StoredReceiptItems(Connection &db, const QString &prefix, int linkNo)
{
    QList<ReceiptItem> items;
    for (const auto &r :
        db.select(QStringLiteral("SELECT w.WareName, i.Price, i.Quantity, i.Amount FROM PosOrderItems i "
                                 "LEFT JOIN WareFile w ON w.WareCode = i.Cargoid "
                                 "WHERE i.PreFix = ? AND i.OrderLinkNo = ? ORDER BY i.OrderItemNo"),
            { prefix, linkNo }))
        items << ReceiptItem { r.value(0).toString(), numberOf(r.value(1)), numberOf(r.value(2)),
            numberOf(r.value(3)) };
    return items;
}

} // namespace retail
