#pragma once

// The trading week's clerk and its books: how bills are typed into their
// windows, how the wizard turns them into vouchers, and the ledger the test
// keeps from what was typed to check the program's figures against.

#include "tests/app/RoadFixture.h"

#include "core/WareCostMethod.h"
#include "platform/money/Currency.h"

#include <QString>
#include <QStringList>

#include <map>
#include <ostream>
#include <utility>
#include <vector>

class QAbstractItemModel;
class QLineEdit;
class QTableView;
class QWidget;
class TCodeNamePair;
class TFrmBillBase;
class TFrmMain;
class TFrmQueryBase;

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace week {

using platform::Currency;

Currency M(const char *text);

// A typed line and what the test expects it to cost.
struct TypedLine
{
    QString ware;
    double quantity;
    Currency price;
    double agioRate = 0; // the share taken off the line
    QString batch; // the batch number and production date typed, when the ware is kept by batches
    QString made;
    double taxRate = 0; // the tax the bill carries apart (a tax-invoice format) on the net amount
    Currency gross() const { return price.multipliedBy(quantity); }
    Currency agio() const { return gross().multipliedBy(agioRate).rounded(2); }
    Currency net() const { return gross() - agio(); }
    Currency tax() const { return net().multipliedBy(taxRate).rounded(2); }
    // What the partner is charged: the net amount and its tax.
    Currency due() const { return net() + tax(); }
};

// A goods bill as the clerk types it.
struct Bill
{
    const char *kind;
    QString partner;
    QString room;
    std::vector<TypedLine> lines;
    QString payWay; // empty: nothing paid with the bill
    int sourceNo = 0; // the order the lines are copied from
    bool draft = false; // saved with 草  稿 ticked
    QString toRoom; // the room a transfer's goods enter
    Currency paid; // with a payWay: what is paid, when not all that is due
};

// The ledger of one ware in one room as the test keeps it from what was
// typed: moving average wares leave at value / quantity, first-in-first-out
// wares from their oldest purchase.
struct Holding
{
    double quantity = 0;
    Currency value;
    std::vector<std::pair<double, Currency>> lots; // quantity and unit cost, oldest first
};

// A click on the head field, its code typed, Enter to leave it.
void typeHeadCode(TCodeNamePair *pair, const QString &code);
// A click on the field, the text typed, Tab to leave it.
void typeIntoEdit(QLineEdit *edit, const QString &text);
// A click on the grid cell, the text typed into the editor the key opens,
// Enter to commit. A bill window that a question left inactive is clicked
// back first.
void typeIntoCell(QTableView *grid, int row, const QString &field, const QString &text);
// The counter tells a scan from a hand by the pauses between keys: the
// cashier types with pauses, after a click that lets its moment pass.
void typeAtCounter(QTableView *grid, int row, const QString &field, const QString &text);
// The lines of a goods bill: F4 starts each line, then the ware, the
// quantity, the price and the discount rate are typed; a line without a
// price keeps the one the window gives it.
void typeLines(TFrmBillBase &bill, const std::vector<TypedLine> &lines);
// The copied lines of a source bill cut down to the typed ones: a line of
// another ware is deleted (F3), a typed ware gets its typed quantity.
void keepTypedLines(TFrmBillBase &bill, const std::vector<TypedLine> &lines);
// The head, the lines (typed or copied from the source), the payment, then
// 保 存; the number the window showed is added to savedNumbers.
void typeBill(TFrmBillBase &window, const Bill &bill, QStringList &savedNumbers);
// The window class that types bills of a kind: goods, orders, plans and money.
QString billWindowOf(const char *kind);

// The menu's number of the item that opens a window class (with these
// parameters, when given); -1 when the menu has none.
int menuNumberOf(const QString &windowClass, const QString &parameters = {});
// Triggers the main window's menu item that opens the window class.
void openFromMenu(TFrmMain *main, const QString &windowClass, const QString &parameters = {});

// A grid cell's number as the user reads it (without separators or the
// currency sign).
double cellNumber(const QAbstractItemModel *model, int row, int column);
// The column under the title the user reads.
int columnTitled(const QAbstractItemModel *model, const QString &title);
// The sum of a column of a query window's grid, as the user reads it.
double columnTotal(TFrmQueryBase *window, const char *field);

// The partner accounts window's rows, by partner name: what each owes (+)
// or is owed (-), as the user reads it.
std::map<QString, Currency> partnerBalances(QWidget *accountsWindow);

// The fixture's partners by code, with the names the user reads.
const std::map<QString, QString> &partnerNames();

// The stock status window's list, by ware: the quantity and the value the
// user reads.
std::map<QString, std::pair<double, Currency>> stockStatusList(QWidget *statusWindow);

// The sales ranking and the sales cost table, each asked for today's bills:
// the totals of their amount and profit columns as the user reads them
// ("ranking amount", "ranking profit", "cost table amount", "cost table
// profit").
void readSalesAnalyses(road::RoadDriver &driver, std::map<QString, double> &analysis);

// The voucher wizard: every kind that offers bills gets them all ticked and
// converted; the kinds converted are added to converted.
void convertEveryBill(QWidget *wizardWindow, QStringList &converted);

class TradingWeek : public road::RoadTestBase
{
protected:
    // Every bill in the discount format; four partners with opening
    // balances, two rooms, a clerk and two taxed wares (M01 moving average
    // at 17 %, F01 first in first out at 13 %).
    void SetUp() override;
    // The bills' grid format from the next start of the program on: "A3B3"
    // tax from the price without tax, "A4B4" from the amount with tax.
    void useGridFormat(const char *formType);
    // What the shop entered in its master files and opening balances, and the
    // discount format of every bill.
    void enterTheShop();

    // The books as the test keeps them.
    std::map<QString, Holding> stock; // ware + '/' + room
    std::map<QString, Currency> opening; // partner: the opening balance, signed as owed
    std::map<QString, Currency> owed; // partner: what customers owe (+) and suppliers are owed (-)
    Currency cash, revenue, discounts, roundOffs, costOfSales, stockValue, returnDifference, counterCost;
    Currency outputTax; // the tax the sales carry, less what their returns gave back
    double soldAtCounter = 0;
    QStringList lineCostsWrong;

    // The counter's rule: a fraction from 0.5 goes up to the next whole
    // amount, one to 0.4 down.
    static Currency counterRounded(Currency exact);
    static Currency unitCost(const Holding &h);

    // Goods come into a room at their net amount.
    void receive(const QString &room, const TypedLine &line);
    // A sales return of a moving-average ware comes back at the room's unit
    // cost.
    Currency takeBack(const QString &room, const TypedLine &line);
    // Goods leave a room: first in first out from the oldest lots, else at
    // the room's unit cost. Returns what they cost.
    Currency issue(const QString &room, const TypedLine &line, bool firstInFirstOut);
    // What a line took from each lot of its room: the lot's place, oldest
    // first, and the quantity.
    using Draws = std::vector<std::pair<size_t, double>>;
    // Goods leave a room by the ware's cost method: at the room's unit cost,
    // from the oldest or the newest lots, or from the one lot the clerk
    // picked. What each lot gave is added to drawn. Returns what they cost.
    Currency issueBy(const QString &room, const TypedLine &line, WareCostMethod method, size_t pickedLot = 0,
        Draws *drawn = nullptr);
    // Goods that left come back at the cost they took, into the lots they
    // were drawn from.
    void giveBack(const QString &room, const TypedLine &line, Currency cost, const Draws &drawn);

    // Runs the program with the driver at the keys; the run ends cleanly: no
    // fault, no message the driver did not expect, nothing in the error log.
    void runTheWeek(road::RoadDriver &driver);
    // Closes the main window, answering 是 to the question whether to leave.
    static void leaveProgram(TFrmMain *main);

    // The ledger rows of every ware and room against the test's own figures.
    void expectStock(const char *when);
    // The stock status's list against the test's figures summed over rooms.
    void expectStockStatus(const std::map<QString, std::pair<double, Currency>> &listed);
    // What the week's bills and payments added to what customers owe (C…)
    // and to what is owed to suppliers (S…), beyond the opening balances.
    Currency weeksReceivable() const;
    Currency weeksPayable() const;
    // Every voucher's debits equal its credits.
    void expectVouchersBalance();
    // Bills in the discount format carry no tax apart, taxed wares or not:
    // no input or output tax is booked.
    void expectNoTaxBooked();
    // A subject's debits less credits over every voucher, as text.
    QString subjectBalance(const char *code);
};

} // namespace week
