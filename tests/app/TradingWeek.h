#pragma once

// The trading week's clerk and its books: how bills are typed into their
// windows, how the wizard turns them into vouchers, and the ledger the test
// keeps from what was typed to check the program's figures against.

#include "tests/app/RoadFixture.h"
#include "tests/app/ShopModel.h"

#include "core/WareCostMethod.h"
#include "platform/money/Currency.h"

#include <QString>
#include <QStringList>

#include <functional>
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
    // The line as the shop's model keeps it, which works out its amounts.
    shop::Line shopLine() const { return { ware, quantity, price, agioRate, 0, taxRate }; }
    Currency gross() const { return shopLine().gross(); }
    Currency agio() const { return shopLine().agio(); }
    Currency net() const { return shopLine().net(); }
    Currency tax() const { return shopLine().tax(); }
    Currency due() const { return shopLine().due(); }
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

// A ware as the shop enters it in its file: the model learns its cost
// method and purchase price from the same card.
struct WareCard
{
    const char *code;
    const char *name;
    const char *standard;
    const char *type;
    const char *unit;
    const char *home;
    Currency buyPrice;
    Currency tradePrice;
    WareCostMethod method;
    double cess = 0;
    double agioRate = 0;
    int usefulLife = 24;
    Currency retailPrice;
};

// The cards of wares that several weeks add to the shop's two: L01 last in
// first out, P01 costed by parcel, B01 kept by batches at the moving
// average.
WareCard catalogueCard(const char *code);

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
// 保 存; the number the window showed is added to savedNumbers. beforeSaving,
// when given, looks at the filled window just before 保 存 is pressed.
void typeBill(TFrmBillBase &window, const Bill &bill, QStringList &savedNumbers,
    const std::function<void(TFrmBillBase &window)> &beforeSaving = {});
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

// The stock status's list and the partner accounts' balances, read when
// their windows open; each window is closed after.
void readStockStatus(road::RoadDriver &driver, std::map<QString, std::pair<double, Currency>> &listed);
void readPartnerBalances(road::RoadDriver &driver, std::map<QString, Currency> &balances);

// The counter's collection, when it opens: the day's sales collected, then
// its returns.
void collectTheCounter(road::RoadDriver &driver);

// What a week reads at its end, each when its window opens: the stock
// status's list, the kinds the voucher wizard converted, the sales
// analyses and the partner accounts' balances; openTheBooks opens those
// windows in that order.
struct BooksRead
{
    std::map<QString, std::pair<double, Currency>> listed;
    QStringList converted;
    std::map<QString, double> analysis;
    std::map<QString, Currency> balances;
};
void readTheBooks(road::RoadDriver &driver, BooksRead &books);
void openTheBooks(TFrmMain *main);

// The bill browser, when it opens: the bill's row clicked and reversed by a
// red-letter copy, its summary, when asked for, as proposed; listed tells
// whether the browser listed the bill.
void reverseFromBrowser(
    road::RoadDriver &driver, const QString &kind, int number, bool &listed, bool summaryAsked = true);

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

    // The wares entered in the ware file and in the shop's model.
    void addWares(const std::vector<WareCard> &cards);

    // The books as the test keeps them: the shop's model, fed with what was
    // typed, and the lines whose stored cost differs from the model's.
    shop::ShopModel shop;
    QStringList lineCostsWrong;

    using Holding = shop::Holding;

    // Runs the program with the driver at the keys; the run ends cleanly: no
    // fault, no message the driver did not expect, nothing in the error log,
    // and every line checked was stored at the model's cost.
    void runTheWeek(road::RoadDriver &driver);
    // Closes the main window, answering 是 to the question whether to leave.
    static void leaveProgram(TFrmMain *main);

    // The typed lines as the shop's model takes them.
    static std::vector<shop::Line> shopLines(const std::vector<TypedLine> &lines);
    // A subject's debits less credits as the shop's model books the bills,
    // as text.
    QString booked(const char *code) const { return shop.subject(QString::fromLatin1(code)).toString(); }
    // A purchase, a sale or a return of either, as typed, posted to the
    // shop's model: what is paid with it is the bill's paid, or all it asks
    // when only the payment way was typed; a return goes back to the bill
    // its lines were copied from. The stored costs of the lines that leave
    // or are taken back are checked against the model's.
    void postTradeBill(const Bill &bill, int listNo);
    // The sales as the analyses count them, by the model's postings: their
    // net amounts (after discounts, without tax), their tax and what the
    // sold goods cost, sales returns taken off.
    Currency netSales() const;
    Currency salesTax() const;
    Currency salesCost() const;
    // What the program stored as each ware's cost on the posted bill's lines
    // in the table against what the model costed them at; a difference is
    // added to lineCostsWrong.
    void expectLineCosts(const shop::Posting &posted, const QString &table);

    // The ledger rows of every ware and room against the model's.
    void expectStock(const char *when);
    // What each parcel of a ware in a room still holds: as the program's
    // parcel list keeps it, and as the shop's model does (its parcels that
    // are not gone).
    QStringList parcelsListed(const QString &ware, const QString &room);
    QStringList parcelsKept(const QString &ware, const QString &room);
    // The stock status's list against the model's stock summed over rooms.
    void expectStockStatus(const std::map<QString, std::pair<double, Currency>> &listed);
    // What the week's bills and payments added to what customers owe (C…)
    // and to what is owed to suppliers (S…), beyond the opening balances.
    Currency weeksReceivable() const;
    Currency weeksPayable() const;
    // The partner accounts' balances (by the names the user reads) against
    // what the shop's model says each partner owes.
    void expectPartnerBalances(const std::map<QString, Currency> &balances);
    // Every voucher's debits equal its credits.
    void expectVouchersBalance();
    // Bills in the discount format carry no tax apart, taxed wares or not:
    // no input or output tax is booked.
    void expectNoTaxBooked();
    // A subject's debits less credits over every voucher, as text.
    QString subjectBalance(const char *code);
};

} // namespace week
