// The clerk at the retail counter: orders rung up in the counter window and
// paid, returns taken back there, and the day's orders collected into
// bills from the order list.

#include "tests/app/Clerk.h"

#include "tests/app/TradingWeek.h"

#include "core/KvPanel.h"
#include "platform/dataset/DataSetModel.h"
#include "retail/UntRetail.h"
#include "retail/UntRetailList.h"

#include "tests/fixtures/TestDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <cmath>

namespace clerk {

namespace {

// A cell of the counter's grid typed and left by Enter; the stock check the
// commit queues has run when it returns.
void typeAtTill(QTableView *grid, int row, const QString &field, const QString &text)
{
    if (!grid->window()->isActiveWindow())
        road::activate(grid->window());
    road::clickCell(grid, row, field);
    // A click on the current ware cell opens its editor once a double
    // click can no longer follow: keys typed before that would be lost.
    if (field == QLatin1String("Cargoid"))
        QTest::qWait(QApplication::doubleClickInterval() + 50);
    // Typing follows the click and the wait, because the keys go to whichever editor is open at
    // that moment.
    road::typeText(text);
    road::leaveCell(grid, Leave::Enter);
    // The short wait lets the event loop turn, so work queued by leaving the cell runs before the
    // caller reads the grid.
    QTest::qWait(5);
}

// The step states a discount as the part taken off, the counter as the part still paid: an
// agioRate of 0.2 becomes 0.8, the same figure that is typed into the Discount cell.
shop::CounterOrder orderOf(const Step &step)
{
    shop::CounterOrder order { step.op == Op::CounterSale };
    for (const Line &line : step.lines)
        order.lines.push_back({ line.ware, line.quantity, 1 - line.agioRate });
    order.orderDiscount = step.orderDiscount;
    return order;
}

// Where the shop refuses a sale: the line, whether at its ware (which
// brings a quantity of 1) or at its quantity, and the message.
struct CounterRefusal
{
    // Counted from 0, as in step.lines, and so also the grid row where typing stops.
    size_t line;
    bool atWare = false;
    QString message;
};

// Foretells the refusal from the model alone, before the window opens. The first refused line
// wins; returns are not checked, and no value means the whole order can be rung up.
std::optional<CounterRefusal> counterRefusalOf(const shop::ShopModel &shop, const Step &step)
{
    if (step.op != Op::CounterSale)
        return std::nullopt;
    for (size_t i = 0; i < step.lines.size(); ++i) {
        // Earlier lines of the same ware use up the same stock. With lines of 3 and then 4 of one
        // ware, the second is asked about as 4 when the ware is entered and as 7 when its quantity
        // is.
        double earlier = 0;
        for (size_t j = 0; j < i; ++j)
            if (step.lines[j].ware == step.lines[i].ware)
                earlier += step.lines[j].quantity;
        // The ware is tried before the full quantity, in the order the clerk types them, so a ware
        // refused at a quantity of 1 is reported there.
        if (const auto refusal = shop.counterRefusal(step.lines[i].ware, earlier + 1))
            return CounterRefusal { i, true, *refusal };
        if (const auto refusal = shop.counterRefusal(step.lines[i].ware, earlier + step.lines[i].quantity))
            return CounterRefusal { i, false, *refusal };
    }
    return std::nullopt;
}

// A round note above the total, or the total itself.
Currency receivedFor(Currency due, bool roundNote)
{
    if (!roundNote)
        return due;
    // The next multiple of ten strictly above the total: 37.50 gives 37 / 10 + 1 = 4 and so 40,
    // while an even 40.00 gives 50. A sale paid this way therefore has change to check.
    return Currency::fromInt((std::int64_t(std::floor(due.toDouble())) / 10 + 1) * 10);
}

// The bill numbers the order list shows after a collection.
std::vector<int> collectedNumbers(const TFrmRetailList &list)
{
    // A bill can fill several rows, so each number is kept once, in the order it first appears. An
    // empty list gives no numbers.
    std::vector<int> numbers;
    const auto *model = static_cast<const platform::DataSetModel *>(list.DBGrid2->model());
    const int column = model->columnOf(QStringLiteral("ListNoText"));
    for (int row = 0; row < model->rowCount(); ++row) {
        const int number = model->data(model->index(row, column)).toInt();
        if (std::find(numbers.begin(), numbers.end(), number) == numbers.end())
            numbers.push_back(number);
    }
    return numbers;
}

} // namespace

// The refusal, total and payment are worked out from the model first, then the order is typed and
// what the window showed is compared. The model takes the order in only at the end, once the
// database holds it.
QStringList Clerk::counterOrder(const Step &step)
{
    if (step.lines.empty())
        return skipped();
    const bool sale = step.op == Op::CounterSale;
    shop::CounterOrder order = orderOf(step);
    const std::optional<CounterRefusal> refusal = counterRefusalOf(m_shop, step);
    // Taken before the window opens, and only when a refusal is due, to prove afterwards that the
    // attempt left the tables alone.
    const QStringList before = refusal ? tablesSnapshot(m_db) : QStringList();
    order.settled = m_shop.counterDue(order);
    const Currency received = receivedFor(order.settled, step.paid);
    QString shownNumber, shownTotal, shownChange, quantityLeft;
    QStringList shownAmounts;
    // The handler is set up before the menu opens the window. It fills the locals above by
    // reference, and the checks after openFromMenu rely on them.
    m_driver.onWindow(QStringLiteral("TFrmRetail"), [&](QWidget *window) {
        auto *till = static_cast<TFrmRetail *>(window);
        QTableView *grid = till->DBGridItem;
        road::activate(till);
        road::pressKey(Qt::Key_F12); // no receipt
        shownNumber = till->EdtListNo->text();
        for (size_t i = 0; i < step.lines.size(); ++i) {
            const int row = int(i);
            // The first line uses the row already there; each further row is brought up by F4 from
            // the quantity cell of the row before.
            if (i > 0) {
                road::clickCell(grid, row - 1, QStringLiteral("Quantity"));
                road::pressKey(Qt::Key_F4);
            }
            const Line &line = step.lines[i];
            typeAtTill(grid, row, QStringLiteral("Cargoid"), line.ware);
            const bool refusedHere = refusal && refusal->line == i;
            // A line refused at its ware gets no quantity typed, one refused at its quantity does.
            // Either way the quantity left standing is read and the later lines are not typed.
            if (!(refusedHere && refusal->atWare))
                typeAtTill(grid, row, QStringLiteral("Quantity"), QString::number(line.quantity));
            if (refusedHere) {
                quantityLeft = road::cellValue(grid, row, QStringLiteral("Quantity"));
                break;
            }
            if (line.agioRate != 0)
                typeAtTill(grid, row, QStringLiteral("Discount"), QString::number(1 - line.agioRate));
            // Read after the discount is entered, so that the amount includes it.
            shownAmounts << road::cellValue(grid, row, QStringLiteral("AmountText"));
        }
        if (!refusal) {
            if (sale) {
                // 100 stands for no discount on the order, and the field is then left untouched.
                if (step.orderDiscount != 100)
                    week::typeIntoEdit(till->EdtOrderDiscount, QString::number(step.orderDiscount));
                // The total is read once the order discount is in, and the change once the payment
                // is: 37.50 paid with 40 should show 2.50.
                shownTotal = till->EdtAmountSum->text();
                week::typeIntoEdit(till->EdtSSubTotal, received.toString(2));
                shownChange = till->EdtZSubTotal->text();
            } else {
                // A return shows its refund in the field that shows the change on a sale.
                shownTotal = till->EdtZSubTotal->text();
            }
            QTest::mouseClick(till->PnlPost, Qt::LeftButton);
        }
        if (till->isVisible())
            till->close(); // 数据未存盘，是否退出！
    });
    // One window serves both directions; the parameters decide whether it opens for a sale or a
    // return.
    week::openFromMenu(m_main, QStringLiteral("TFrmRetail"),
        sale ? QStringLiteral("FormKind=Retail;RetailOrderKind=Retail;RetailViewMode=0")
             : QStringLiteral("FormKind=DisRetail;RetailOrderKind=DisRetail;RetailViewMode=0"));
    QStringList problems;
    if (refusal) {
        m_result = QStringLiteral("refused");
        problems << expectMessages(newMessages(), { refusal->message }, "a counter line beyond 可售数量");
        // An empty cell passes too, since its text converts to 0.
        if (quantityLeft.toDouble() != 0)
            problems << QStringLiteral("the refused quantity stands at %1").arg(quantityLeft);
        if (tablesSnapshot(m_db) != before)
            problems << QStringLiteral("the refused counter order changed the tables");
        // A refused order leaves the model as it was: no number is taken and nothing waits for
        // collection.
        return problems;
    }
    problems << expectMessages(newMessages(), {}, "the counter order");
    QStringList amounts;
    for (const shop::CounterLine &line : order.lines)
        amounts << m_shop.counterAmount(line).toString(2);
    // The amount column shows the money sign before the figure.
    for (QString &shown : shownAmounts)
        shown.remove(QRegularExpression(QStringLiteral("[^-0-9.]")));
    if (shownAmounts != amounts)
        problems << QStringLiteral("the counter's lines show [%1] where [%2] is right")
                        .arg(shownAmounts.join(u' '), amounts.join(u' '));
    if (shownTotal != order.settled.toString(2))
        problems << QStringLiteral("the counter showed %1 %2 where %3 is right")
                        .arg(sale ? QStringLiteral("the total") : QStringLiteral("the refund"), shownTotal,
                            order.settled.toString(2));
    if (sale && shownChange != (received - order.settled).toString(2))
        problems << QStringLiteral("the counter gave %1 change for %2 where %3 is right")
                        .arg(shownChange, received.toString(2), (received - order.settled).toString(2));
    // The last ten characters are the running number and whatever precedes them is the prefix:
    // AB0000000012 splits into AB and 12.
    const QString prefix = shownNumber.left(shownNumber.size() - 10);
    const int number = shownNumber.right(10).toInt();
    // OrderStyle is 0 for a sale and 1 for a return. An order that was not stored stays out of the
    // model, so the later collection does not expect it.
    if (!m_db.exists(QStringLiteral("SELECT 1 FROM PosOrder WHERE PreFix = ? AND OrderLinkNo = ? AND OrderStyle = ?"),
            { prefix, number, sale ? 0 : 1 }))
        return problems << QStringLiteral("counter order %1 was not stored").arg(shownNumber);
    // Numbers are tracked per prefix, so the same number under another prefix is no duplicate.
    if (!m_shop.takeNumber(QStringLiteral("counter ") + prefix, number))
        problems << QStringLiteral("counter order number %1 used twice").arg(shownNumber);
    // The order only waits here; its posting is made when collectCounter gathers the open orders.
    m_shop.openCounterOrders.push_back(order);
    return problems;
}

QStringList Clerk::collectCounter()
{
    // Both answers are taken before the model collects anything, as they decide the expected
    // messages and which lists are read.
    const bool sales = m_shop.hasOpenCounterOrders(true);
    const bool returns = m_shop.hasOpenCounterOrders(false);
    // Both buttons are pressed even with nothing open, so two messages are expected, the one for
    // sales first.
    const QStringList expected { sales ? QStringLiteral("零售单汇总成功！") : QStringLiteral("没有零售单可以汇总！"),
        returns ? QStringLiteral("退货单汇总成功！") : QStringLiteral("没有退货单可以汇总！") };
    std::vector<int> saleNumbers, returnNumbers;
    m_driver.onWindow(QStringLiteral("TFrmRetailList"), [&](QWidget *window) {
        auto *list = static_cast<TFrmRetailList *>(window);
        QTest::mouseClick(list->PanelShow, Qt::LeftButton); // 销货单汇总
        // Read before the next click, because both collections are listed in the same grid.
        if (sales)
            saleNumbers = collectedNumbers(*list);
        QTest::mouseClick(list->PanelOrd, Qt::LeftButton); // 退货单汇总
        if (returns)
            returnNumbers = collectedNumbers(*list);
        window->close();
    });
    week::openFromMenu(m_main, QStringLiteral("TFrmRetailList"), QStringLiteral("FormKind=RetailCollect"));
    QStringList problems = expectMessages(newMessages(), expected, "the collection");
    if (!sales && !returns)
        m_result = QStringLiteral("nothing open");
    for (const bool sale : { true, false }) {
        if (!(sale ? sales : returns))
            continue;
        const std::vector<int> &numbers = sale ? saleNumbers : returnNumbers;
        const QString kind = sale ? QStringLiteral("XSD") : QStringLiteral("XSTHD");
        // All open orders of one direction go into a single bill. Without exactly one number the
        // model's collection is left out, as there is no bill to tie it to.
        if (numbers.size() != 1) {
            problems
                << QStringLiteral("the collection lists %1 %2 bills where one is right").arg(numbers.size()).arg(kind);
            continue;
        }
        if (!m_shop.takeNumber(kind, numbers.front()))
            problems << QStringLiteral("%1 number %2 used twice").arg(kind).arg(numbers.front());
        // The model makes its own posting under the number the program gave, and the stored lines
        // are held against it.
        problems << checkCollectedLines(m_shop.collectCounter(sale, numbers.front()));
    }
    // The bookings are made only after a clean collection, so a problem found here is reported by
    // itself.
    if (!problems.isEmpty() || (!sales && !returns))
        return problems;
    // The collected bills' bookings, at once.
    return vouchers();
}

// Every line of a collected bill: its ware, quantity and cost; sales lines
// carry a line id, returns none, so that the stock lines skip them.
QStringList Clerk::checkCollectedLines(const shop::Posting &posting)
{
    QStringList problems;
    const bool sale = posting.kind == QLatin1String("XSD");
    // Sorted by ANo so that row i can be paired with line i of the posting.
    const auto rows = m_db.select(QStringLiteral("SELECT Id, WareCode, Numb, Cost FROM SellFade "
                                                 "WHERE ListType = ? AND ListNo = ? ORDER BY ANo"),
        { posting.kind, posting.number });
    // Differing counts end the check here, since pairing by position would compare the wrong lines
    // or run past the end.
    if (rows.size() != posting.lines.size())
        return { QStringLiteral("%1 %2 has %3 lines where %4 is right")
                     .arg(posting.kind)
                     .arg(posting.number)
                     .arg(rows.size())
                     .arg(posting.lines.size()) };
    for (size_t i = 0; i < rows.size(); ++i) {
        const QString ware = rows[i].value(1).toString().trimmed();
        const double quantity = rows[i].value(2).toDouble();
        const Currency cost = Currency::fromVariant(rows[i].value(3));
        if (ware != posting.lines[i].ware || quantity != posting.lines[i].quantity || cost != posting.costs[i])
            problems << QStringLiteral("%1 %2 line %3 holds %4 %5 costing %6 where %7 %8 costing %9 is right")
                            .arg(posting.kind)
                            .arg(posting.number)
                            .arg(i + 1)
                            .arg(ware, QString::number(quantity), cost.toString(), posting.lines[i].ware,
                                QString::number(posting.lines[i].quantity), posting.costs[i].toString());
        // Reports a sales line whose id is 0 and a return line whose id is not, such as 17; a null
        // id reads as 0.
        if ((rows[i].value(0).toInt() != 0) != sale)
            problems << QStringLiteral("%1 %2 line %3 has line id %4")
                            .arg(posting.kind)
                            .arg(posting.number)
                            .arg(i + 1)
                            .arg(rows[i].value(0).toInt());
    }
    return problems;
}

} // namespace clerk
