#pragma once

#include "core/SqlCondition.h"
#include "platform/db/Connection.h"
#include "platform/money/Currency.h"

#include <QList>
#include <QString>

// The lists and totals of the partner-account window outside the partner
// ledger: collections (mode 0), other income (1), expenses (2) and the stock
// per store room (6).

enum class BillStateFilter { All, Formal, Draft };
SqlCondition BillStateCondition(BillStateFilter state);

// What the criteria dialog handed back, and the selectors' state.
struct StockFindCriteria
{
    SqlCondition where;
    SqlCondition having;
    SqlCondition increase;
    SqlCondition decrease;
    bool increaseOnly = false;
    bool decreaseOnly = false;
    BillStateFilter state = BillStateFilter::All;
    // Modes 3 and 4: crossed-off lines only, open lines only, or all.
    SqlCondition crossState;
};

// A statement with its bound values.
struct BoundQuery
{
    QString sql;
    QVariantList values;
};

// The tree node a list is restricted to: its code, or the root, or (mode 0)
// the collections without a partner.
struct StockFindNode
{
    QString code;
    bool root = false;
    bool retail = false;
};
inline const QString RetailNodeText = QStringLiteral("零售汇总");

// Mode 0: one row per paid sales bill and one per receipt line, with the
// columns HappenDate, Clerk, ListNo, InOutMode, PaymentAndTax, ListType,
// Docket, unitSignCode, UnitSign (names shown in place of codes).
BoundQuery CollectionList(const StockFindNode &node, const StockFindCriteria &criteria, const QString &order);
struct CollectionTotals
{
    platform::Currency increase;
    platform::Currency decrease;
    bool empty = true;
    platform::Currency net() const { return increase - decrease; }
};
// Paid sales (each bill once, by its largest MoneySum) and receipts less paid
// returns, under the same conditions as the list.
CollectionTotals CollectionTotalsOf(
    platform::db::Connection &db, const StockFindNode &node, const StockFindCriteria &criteria);

// Modes 1 and 2: the income or expense lines of the item (Subject), the
// increase kinds in AddPayment and the decrease kind in CutPayment.
enum class IncomeSide { Income = 1, Expense = 2 };
BoundQuery IncomeList(
    IncomeSide side, const StockFindNode &node, const StockFindCriteria &criteria, const QString &order);
struct IncomeTotals
{
    platform::Currency increase;
    platform::Currency decrease;
    bool empty = true;
};
IncomeTotals IncomeTotalsOf(
    platform::db::Connection &db, IncomeSide side, const StockFindNode &node, const StockFindCriteria &criteria);

// Mode 6: the store rooms in use, in code order; their columns follow the
// list's fixed columns by position (Room1, Room2, ...), the direct-shipment
// column "Direct" last.
struct StockRoom
{
    QString code;
    QString name;
    bool category = false;
};
QList<StockRoom> StockRooms(platform::db::Connection &db);
BoundQuery StockDistributionList(
    const QList<StockRoom> &rooms, const StockFindNode &node, const StockFindCriteria &criteria, const QString &order);
// The total stock of the node's wares; null while a total condition is set.
QVariant StockDistributionTotal(
    platform::db::Connection &db, const StockFindNode &node, const StockFindCriteria &criteria);

// Modes 3 to 5: the partner codes of the node, those that start with its
// code (every code for the root).
SqlCondition PartnerNodeCondition(const StockFindNode &node);

// Modes 3 and 4: the computer's ledger lines of the side, with the columns
// HappenDate, ListType, ListNo, UnitCode (the partner's name), UnitSign (the
// shop's name), Docket, FootNo, the increase and the decrease column,
// SelectedSign, then unitSignCode, CrossSign, PartnerCode.
BoundQuery ReconciliationList(const QString &computer, const QString &side, const StockFindNode &node,
    const StockFindCriteria &criteria, const QString &order);
struct MoneyPair
{
    platform::Currency first;
    platform::Currency second;
    bool empty = true;
};
// The sums of the increase and the decrease column over the list's lines.
MoneyPair ReconciliationTotals(platform::db::Connection &db, const QString &computer, const QString &side,
    const StockFindNode &node, const StockFindCriteria &criteria);

// Mode 5, the partner totals: Unit, AccountRec, AccountPay, RecUpLim,
// PayUpLim, RecFull, PayFull, then DeptCode, PersonnelCode and UnitSign for
// each grouping asked for, then CorpCode.
struct PartnerGrouping
{
    bool dept = false;
    bool clerk = false;
    bool shop = false;
};
BoundQuery PartnerSummaryList(const QString &computer, const StockFindNode &node, const StockFindCriteria &criteria,
    const PartnerGrouping &grouping, const QString &order);
// Receivable and payable totals of the summary (group conditions aside).
MoneyPair PartnerSummaryTotals(platform::db::Connection &db, const QString &computer, const StockFindNode &node,
    const StockFindCriteria &criteria);
// Mode 5, one partner's lines: HappenDate, ListType, ListNo, Unit, UnitSign
// (the shop's name), DeptCode, PersonnelCode (names), Docket, RecDebitMoney,
// RecCreditMoney, PayCreditMoney, PayDebitMoney, unitSignCode.
BoundQuery PartnerDetailList(
    const QString &computer, const StockFindNode &node, const StockFindCriteria &criteria, const QString &order);
// The partner's receivable and payable balance over its lines.
MoneyPair PartnerDetailTotals(platform::db::Connection &db, const QString &computer, const StockFindNode &node,
    const StockFindCriteria &criteria);
// A credit limit as shown above the detail list: "不限制" for none.
QString PartnerLimitText(platform::db::Connection &db, const QString &computer, const QString &unitCode,
    const QString &column, int decimals);

// The partner totals' conditions from the typed shop, department and staff
// texts: the shop's full or short name, the department's name and the staff
// member's name contain the text.
SqlCondition PartnerTextConditions(const QString &shop, const QString &dept, const QString &clerk);
