/*
 * Carries out one step of a shop's day in the program's own windows and holds the database against
 * a model of the shop, returning each difference as a line of text; an empty list means both
 * agree. perform hands the step to a handler, which first registers with the driver what to do in
 * the coming window and then opens that window from the menu. Once the program has stored a bill,
 * its number is taken in m_shop and the bill is booked there, so the model follows the program and
 * a refused bill leaves it alone. The typing code and the handlers share m_shownNumber,
 * m_pickersShown and the mark m_faultsSeen, which are set while a window is open and read after it
 * closed. Drafts wait in m_drafts, unbooked, until postDraft picks one. The checks at the end
 * compare ledger, parcels, line costs, vouchers and partner accounts with the model.
 */
#include "tests/app/Clerk.h"

#include "tests/app/ShopModel.h"
#include "tests/app/TradingWeek.h"

#include "tests/app/GridTyping.h"

#include "bills/CodeNamePair.h"
#include "bills/UntBillBase.h"
#include "bills/UntBorrowLoan.h"
#include "bills/UntSinglePrice.h"
#include "core/KvPanel.h"
#include "core/UntMain.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/prompt/PromptSeam.h"
#include "queries/UntBillFind.h"
#include "queries/UntQueryBase.h"

#include "tests/fixtures/TestDatabase.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <optional>

namespace clerk {

using week::M;

// The rows of the tables a refused operation must leave as they were.
QStringList tablesSnapshot(platform::db::Connection &db)
{
    // Each row becomes one text, the table's name, a colon and the values joined by bars, so
    // comparing two snapshots shows a row added, removed or changed in any of these tables.
    QStringList rows;
    for (const char *table : { "TblNearCost", "WareComeList", "StorageBatchTbl", "StockFade", "SellFade",
             "BorrowLoan", "Getpayment", "ParcelDraw", "Voucher", "PosOrder", "PosOrderItems", "Trust", "IncomeCost" }) {
        for (const auto &row : db.select(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)))) {
            QStringList values;
            for (int i = 0; i < row.count(); ++i)
                values << row.value(i).toString();
            rows << QLatin1String(table) + u':' + values.join(u'|');
        }
    }
    // The SELECT has no ORDER BY, so the rows may come in another order the second time; sorting
    // keeps that from looking like a change.
    rows.sort();
    return rows;
}

// A typed cell, left the way the step says.
void typeCell(QTableView *grid, int row, const QString &field, const QString &text, Leave how)
{
    // A missing cell is noted as a test failure that does not stop the run: this cell stays
    // untyped and the step goes on, so later problems of the same step may only follow from it.
    if (!road::cellOf(grid, row, field).isValid()) {
        ADD_FAILURE() << "no cell " << field.toStdString();
        return;
    }
    if (!grid->window()->isActiveWindow())
        road::activate(grid->window());
    road::clickCell(grid, row, field);
    road::typeText(text);
    road::leaveCell(grid, how);
}

// Reading consumes: the call returns the faults added since the last call and moves the mark to
// the end. With the mark at 3 and 5 faults recorded it returns entries 3 and 4, and a second call
// returns nothing. A caller that needs the list twice has to keep it, as goodsBill does.
QStringList Clerk::newMessages()
{
    QStringList messages;
    for (qsizetype i = m_faultsSeen; i < m_driver.faults.size(); ++i)
        messages << m_driver.faults[i];
    m_faultsSeen = m_driver.faults.size();
    return messages;
}

// The two lists must agree in number, order and wording; an empty expected list means that nothing
// may have been shown. A fault without the "message: " prefix can never match, so a fault of
// another kind is reported here as well. The result is empty or holds exactly one problem.
QStringList Clerk::expectMessages(const QStringList &shown, const QStringList &expected, const char *what)
{
    QStringList wanted;
    for (const QString &text : expected)
        wanted << QStringLiteral("message: ") + text;
    if (shown == wanted)
        return {};
    return { QStringLiteral("%1: the program showed [%2] where [%3] is right")
                 .arg(QLatin1String(what), shown.join(QStringLiteral("; ")), wanted.join(QStringLiteral("; "))) };
}

QStringList Clerk::perform(const Step &step)
{
    // Faults left over from before the step are dropped, or they would be counted as this step's
    // messages.
    newMessages();
    // This is the outcome unless a handler replaces it, as goodsBill and reverse do with
    // "refused"; it becomes part of the tally's key below.
    m_result = QStringLiteral("done");
    QStringList problems;
    switch (step.op) {
    case Op::PostDraft:
        problems = postDraft(step);
        break;
    case Op::Reverse:
        problems = reverse(step);
        break;
    case Op::Receipt:
    case Op::Payment:
        problems = moneyBill(step);
        break;
    case Op::OrderedSale:
        problems = orderedSale(step);
        break;
    case Op::Rebuild:
        problems = rebuild();
        break;
    case Op::Vouchers:
        problems = vouchers();
        break;
    case Op::ModifyDraft:
        problems = modifyDraft(step);
        break;
    case Op::CounterSale:
    case Op::CounterReturn:
        problems = counterOrder(step);
        break;
    case Op::Collect:
        problems = collectCounter();
        break;
    case Op::Assembly:
    case Op::Split:
        problems = joinBill(step);
        break;
    case Op::Income:
    case Op::Expense:
        problems = incomeCostBill(step);
        break;
    default:
        problems = goodsBill(step);
        break;
    }
    // Counted after the handler has run, since m_result is settled only then; the key is the
    // operation's name and its outcome, so done and refused runs of one operation are counted
    // apart.
    ++tally[QLatin1String(opName(step.op)) + u' ' + m_result];
    // The lookup problems gather in a member while a window is being typed into; they are added
    // here and cleared so that the next step does not report them again.
    problems << m_lookupProblems;
    m_lookupProblems.clear();
    // The ledger and the parcels are compared after each step, refused ones included, so a
    // difference shows up at the step that caused it and not at the day's end.
    return problems + checkLedger() + checkBatchesAndDraws();
}

// Runs inside the driver's handler while the bill window is open. refusedLine is an index into
// step.lines, and the value step.lines.size() means that no line is refused. The bill ends either
// in saveGoodsBill or, with a refused line, in leaveRefusedBill.
void Clerk::typeGoodsBill(TFrmBillBase &window, const Step &step, size_t refusedLine)
{
    if (!step.partner.isEmpty())
        week::typeHeadCode(window.UnitPair, step.partner);
    week::typeHeadCode(window.StoragePair, step.room);
    // The cast is unchecked, so a step may carry a toRoom only when its operation opens a
    // TFrmBorrowLoan window.
    if (!step.toRoom.isEmpty())
        week::typeHeadCode(static_cast<TFrmBorrowLoan &>(window).CameStoragePair, step.toRoom);
    week::typeHeadCode(window.ClerkPair, QStringLiteral("zhang"));
    if (step.paid)
        week::typeHeadCode(window.InoutPair, QStringLiteral("01"));
    if (step.draft)
        QTest::mouseClick(window.CheckBox_Sign, Qt::LeftButton);
    // Read while the window still shows this bill, for savedNumber to look up afterwards. The last
    // ten characters hold the number, so a text ending in 0000000012 gives 12.
    m_shownNumber = window.Edit_ListNo->text().right(10).toInt();
    // sourceKindOf gives an empty text for an operation without a source bill, so its first
    // character serves as the test. With a source the lines are copied into the grid and then
    // altered, not typed into empty rows.
    if (*sourceKindOf(step.op)) {
        typeReturnedLines(window, step, refusedLine);
        if (refusedLine < step.lines.size()) {
            leaveRefusedBill(window, step);
            return;
        }
        saveGoodsBill(window, step, false);
        return;
    }
    QTest::mouseClick(window.DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    const bool leaving = leavesRoom(step.op);
    bool editorLeftOpen = false;
    for (size_t i = 0; i < step.lines.size() && i <= refusedLine; ++i) {
        if (i > 0)
            road::pressKey(Qt::Key_F4);
        // Asked of the data set after F4 and not taken from i, so the typing follows the row the
        // window itself is on.
        const int row = window.Lines().recNo();
        const Line &line = step.lines[i];
        const bool lastLine = i + 1 == step.lines.size();
        // The handler has to be registered before the ware is typed, because the parcel picker may
        // open while the line is still being entered.
        if (leaving && m_shop.methodOf(line.ware) == WareCostMethod::Parcel)
            pickParcelWhenAsked(line.lot);
        if (step.lookup == WarePick::Typed)
            typeCell(window.DBGrid1, row, QStringLiteral("WareCode"), line.ware, Leave::Enter);
        else
            pickWare(window.DBGrid1, row, line.ware, step.lookup);
        // A refused quantity is left by Enter: the check runs as the cell is left.
        const bool quantityLast = line.price.isZero() && line.agioRate == 0;
        const Leave quantityLeave = i == refusedLine ? Leave::Enter : step.leave;
        // With editorOpen the last value of the bill is typed but its cell is not left, so the
        // click on save has to bring the value in. Which cell is last depends on the line: the
        // quantity without price and discount rate, the price when only the rate is zero,
        // otherwise the rate. A last line with price 12.50 and rate 0 therefore leaves ExTaxPrice
        // open.
        if (i != refusedLine && lastLine && quantityLast && step.editorOpen) {
            road::clickCell(window.DBGrid1, row, QStringLiteral("Numb"));
            road::typeText(QString::number(line.quantity));
            editorLeftOpen = true;
        } else {
            typeCell(window.DBGrid1, row, QStringLiteral("Numb"), QString::number(line.quantity), quantityLeave);
        }
        // The price and the rate of a refused line are not typed; the refusal belongs to its
        // quantity.
        if (i == refusedLine)
            break;
        if (!line.price.isZero()) {
            const bool priceLast = line.agioRate == 0;
            if (lastLine && priceLast && step.editorOpen) {
                road::clickCell(window.DBGrid1, row, QStringLiteral("ExTaxPrice"));
                road::typeText(line.price.toString(2));
                editorLeftOpen = true;
            } else {
                typeCell(window.DBGrid1, row, QStringLiteral("ExTaxPrice"), line.price.toString(2), step.leave);
            }
        }
        if (line.agioRate != 0) {
            if (lastLine && step.editorOpen) {
                road::clickCell(window.DBGrid1, row, QStringLiteral("AgioRate"));
                road::typeText(QString::number(line.agioRate));
                editorLeftOpen = true;
            } else {
                typeCell(window.DBGrid1, row, QStringLiteral("AgioRate"), QString::number(line.agioRate), step.leave);
            }
        }
    }
    if (refusedLine < step.lines.size()) {
        leaveRefusedBill(window, step);
        return;
    }
    saveGoodsBill(window, step, editorLeftOpen);
}

// Only registers the handler; the picking happens later, when the window comes up, which is why
// lot is captured by value. The handler counts itself in m_pickersShown, from which goodsBill
// tells whether the picker came up as often as it should.
void Clerk::pickParcelWhenAsked(size_t row)
{
    const int lot = int(row);
    m_driver.onWindow(QStringLiteral("TFrmSinglePrice"), [this, lot](QWidget *w) {
        ++m_pickersShown;
        auto *picker = static_cast<TFrmSinglePrice *>(w);
        road::activate(picker);
        // The row must exist before it is clicked: for lot 2 the picker needs at least three rows.
        // The wait ends after five seconds at the latest.
        road::waitUntil([&] { return picker->DBGrid->model()->rowCount() > lot; }, 5000);
        road::clickCell(picker->DBGrid, picker->DBGrid->model()->index(lot, 0));
        road::pressKey(Qt::Key_Return);
    });
}

// m_faultsSeen does not move while the window is open, since newMessages is called only after it
// closed. An unchanged number of faults therefore means that no cell has been refused so far and
// that the save has to bring the refusal about.
void Clerk::leaveRefusedBill(TFrmBillBase &window, const Step &step)
{
    // A line that was not refused while it was typed must be refused when
    // the bill is saved.
    if (m_driver.faults.size() == m_faultsSeen)
        saveGoodsBill(window, step, false);
    if (window.isVisible())
        window.close(); // 数据未存盘，是否退出！
}

// Typing the source bill's number fills the grid with its lines. They are then matched to the
// step's by ware: a ware the step does not name is taken out with F3, the others get the step's
// quantity. Matching by ware relies on the wares of a source bill being different, as the search
// stops at the first hit.
void Clerk::typeReturnedLines(TFrmBillBase &window, const Step &step, size_t refusedLine)
{
    week::typeIntoEdit(window.Edit_SourceNo, QString::number(step.pick)); // its lines are copied
    QTableView *grid = window.DBGrid1;
    auto *model = static_cast<platform::DataSetModel *>(grid->model());
    const int wareColumn = model->columnOf(QStringLiteral("WareCode"));
    // From the last row up, because taking out a row moves those below it: when row 2 goes, rows 0
    // and 1 keep their indexes. refusedLineOf and refusalOnSave count on this order to foretell
    // which message comes first.
    for (int row = model->rowCount() - 1; row >= 0; --row) {
        const QString ware = model->data(model->index(row, wareColumn)).toString().trimmed();
        const auto typed = std::find_if(
            step.lines.begin(), step.lines.end(), [&](const Line &line) { return line.ware == ware; });
        if (typed == step.lines.end()) {
            road::clickCell(grid, model->index(row, wareColumn));
            road::pressKey(Qt::Key_F3);
            continue;
        }
        // The comparison uses the line's place in step.lines and not the grid row, since
        // refusedLine is counted in the step.
        const bool refused = size_t(typed - step.lines.begin()) == refusedLine;
        typeCell(grid, row, QStringLiteral("Numb"), QString::number(typed->quantity),
            refused ? Leave::Enter : step.leave);
        if (refused)
            return;
        // A settlement's own price is typed over the copied one.
        const int priceColumn = model->columnOf(QStringLiteral("ExTaxPrice"));
        // For a plain return goodsBill has taken the price from the source bill, so the cell
        // already holds it and is left alone; typing happens only where the two differ.
        if (Currency::fromDouble(week::cellNumber(model, row, priceColumn)) != typed->price)
            typeCell(grid, row, QStringLiteral("ExTaxPrice"), typed->price.toString(2), step.leave);
    }
}

// The last act on a goods bill: the amount paid, the save button, then the window is closed if it
// is still there.
void Clerk::saveGoodsBill(TFrmBillBase &window, const Step &step, bool editorLeftOpen)
{
    // Typing the amount paid would move the focus and so close an editor that is meant to stay
    // open until the save. In that case the amount stays as the window put it, which book allows
    // for. Otherwise the net total is typed, or 0 for an unpaid bill.
    if (!editorLeftOpen && window.Edit_MoneySum->isVisible()) {
        Currency net;
        for (const Line &line : step.lines)
            net += line.net();
        week::typeIntoEdit(window.Edit_MoneySum, step.paid ? net.toString(2) : QStringLiteral("0"));
    }
    QTest::mouseClick(window.Pane80, Qt::LeftButton); // 保 存
    if (window.isVisible())
        window.close();
}

// The number a window showed counts only when the kind's table of lines holds a bill under it. 0
// stands for "not stored", and callers must test for it before they book anything.
int Clerk::savedNumber(const QString &kind, int shown)
{
    const bool saved = m_db.exists(
        QStringLiteral("SELECT 1 FROM %1 WHERE ListType = ? AND ListNo = ?").arg(linesTableOf(kind)), { kind, shown });
    return saved ? shown : 0;
}

// The model's posting of a goods or money bill the program stored.
void Clerk::book(const Step &step, int number)
{
    // net is after the lines' discounts and gross before them. A line of 100.00 with 10.00 off
    // adds 90.00 to net and 100.00 to gross.
    Currency net, gross;
    for (const Line &line : step.lines) {
        net += line.net();
        gross += line.gross();
    }
    // Left as the window puts it, the amount paid is the bill's total, which
    // is before the lines' discounts.
    const bool leftAsPut = step.editorOpen && step.op != Op::PurchaseReturn;
    // In the example above a paid bill counts as paid with 100.00 when its last editor was left
    // open and with 90.00 when the amount was typed. A purchase return is excepted because
    // typeReturnedLines leaves no editor open, so the net amount was typed there.
    const Currency paid = !step.paid ? Currency() : leftAsPut ? gross : net;
    switch (step.op) {
    case Op::Purchase:
        m_shop.purchase(number, step.partner, step.room, step.lines, paid);
        break;
    case Op::PurchaseReturn:
        // The pointer is used without a test because goodsBill has already skipped a return whose
        // purchase the shop does not have.
        m_shop.purchaseReturn(number, *m_shop.postingOf(QStringLiteral("JHD"), step.pick), step.lines, paid);
        break;
    case Op::Sale:
    case Op::OrderedSale:
        m_shop.sale(number, step.partner, step.room, step.lines, paid);
        break;
    case Op::SalesReturn:
        m_shop.salesReturn(number, step.partner, step.room, step.lines, paid);
        break;
    case Op::Transfer:
        m_shop.transfer(number, step.room, step.toRoom, step.lines);
        break;
    case Op::Loss:
        m_shop.loss(number, step.room, step.lines);
        break;
    case Op::Receipt:
        m_shop.receipt(number, step.partner, step.amounts);
        break;
    case Op::Payment:
        m_shop.payment(number, step.partner, step.amounts);
        break;
    case Op::ConsignOut:
    case Op::ConsignOutReturn:
    case Op::ConsignOutSettle:
    case Op::ConsignIn:
    case Op::ConsignInReturn:
    case Op::ConsignInSettle:
        bookConsignment(step, number, paid);
        break;
    case Op::Overage:
        m_shop.overage(number, step.room, step.lines);
        break;
    // An operation without a case leaves the model untouched and says nothing, and the caller
    // would then check the previous posting's costs. A new goods operation needs its case here
    // first.
    default:
        break;
    }
}

// A copied line whose quantity is typed again as it stood is no change, so
// leaving its cell checks nothing: the save finds the first line in the
// grid it refuses. The lines are typed from the last one up, so the typed
// one and those above it are still as copied.
QString refusalOnSave(shop::ShopModel &shop, const Step &step, const shop::Posting &source, const QString &typedWare)
{
    // The rows are the source's lines from the top down to the typed ware. With A, B and C copied
    // and B typed, they are A and B; C lies below and was dealt with before.
    std::vector<Line> rows;
    for (const Line &bought : source.lines) {
        rows.push_back(bought);
        if (bought.ware == typedWare)
            break;
    }
    // A copied line costed by parcel has none picked.
    const bool leaving = leavesRoom(step.op);
    // This pass covers all the rows before quantities are looked at, so a missing parcel on the
    // second row wins over too large a quantity on the first. The message counts rows from 1.
    for (size_t row = 0; leaving && row < rows.size(); ++row)
        if (shop.methodOf(rows[row].ware) == WareCostMethod::Parcel)
            return QStringLiteral("第%1行：没有选择出库的进货批次！").arg(row + 1);
    // Here the copied quantities count, as these rows still stand as they came from the source.
    // Within a row the source's balance is tested before the stock, and the first hit gives the
    // message.
    for (const Line &line : rows) {
        const double balance = shop::ShopModel::sourceBalance(source, line.ware);
        if (line.quantity > balance)
            return sourceBalanceText(step.op) + QString::number(balance);
        if (leaving)
            if (const auto refusal = shop.stockRefusal(step.room, line, 0))
                return *refusal;
    }
    return {};
}

// The first line the shop cannot serve, or the number of lines.
size_t refusedLineOf(shop::ShopModel &shop, const Step &step, QString *message)
{
    // An empty message doubles as "not refused yet" further down, so it has to start empty
    // whatever the caller passed in.
    message->clear();
    const bool fromSource = *sourceKindOf(step.op) != 0;
    // Goods that come in without a source bill have neither a stock nor a balance to exceed, so no
    // line of theirs is refused.
    if (!leavesRoom(step.op) && !fromSource)
        return step.lines.size();
    // The lines are examined in the order they get typed, because the first refusal met is the one
    // the program shows. Three lines from a source are tried as 2, 1, 0, others as 0, 1, 2.
    for (size_t k = 0; k < step.lines.size(); ++k) {
        // The lines copied from a purchase are typed from the last one up.
        const size_t i = fromSource ? step.lines.size() - 1 - k : k;
        const Line &line = step.lines[i];
        const shop::Posting *source
            = fromSource ? shop.postingOf(QLatin1String(sourceKindOf(step.op)), step.pick) : nullptr;
        // The balance left on the source bill is tested before the stock, and the stock only when
        // that test found nothing. A source that does not exist has a balance of 0, so any
        // positive quantity is refused.
        if (fromSource) {
            const double balance = source ? shop::ShopModel::sourceBalance(*source, line.ware) : 0;
            if (line.quantity > balance)
                *message = sourceBalanceText(step.op) + QString::number(balance);
        }
        // What earlier lines of the same ware and lot already take counts against this one. With
        // two lines of 3 the first is judged with 0 taken before it and the second with 3, so a
        // stock of 5 is not offered to both in full.
        double earlier = 0;
        for (size_t j = 0; j < i; ++j)
            if (step.lines[j].ware == line.ware && step.lines[j].lot == line.lot)
                earlier += step.lines[j].quantity;
        if (fromSource)
            earlier = 0; // the copied lines are of different wares
        if (message->isEmpty() && leavesRoom(step.op))
            if (const auto refusal = shop.stockRefusal(step.room, line, earlier))
                *message = *refusal;
        if (message->isEmpty())
            continue;
        // The line is refused, but typing the copied quantity again changes nothing and triggers
        // no check in the cell. The message is then the one the save gives, which may name another
        // row.
        if (source) {
            const auto copied = std::find_if(source->lines.begin(), source->lines.end(),
                [&](const Line &bought) { return bought.ware == line.ware; });
            if (copied != source->lines.end() && copied->quantity == line.quantity)
                *message = refusalOnSave(shop, step, *source, line.ware);
        }
        // This is the index in step.lines and not the count k of lines tried, which differs when
        // they are tried from the end.
        return i;
    }
    return step.lines.size();
}

// Works out beforehand whether and where the bill will be refused, has it typed, and then compares
// the messages, the parcel pickers, the tables and the stored costs with that forecast. A refused
// bill or a draft leaves the model's postings as they are.
QStringList Clerk::goodsBill(const Step &step)
{
    if (step.lines.empty())
        return skipped();
    if (*sourceKindOf(step.op)) {
        // A shortened day may hold another source bill of the number, or
        // none: the step follows the bill it names.
        const shop::Posting *source = m_shop.postingOf(QLatin1String(sourceKindOf(step.op)), step.pick);
        if (!source || source->reversed)
            return skipped();
        // Partner, room, prices and rates come from the source bill, as the window copies them
        // too; the step gives the quantities and, for a settlement, the price. Wares the source
        // lacks drop out.
        Step fitted = step;
        fitted.partner = source->partner;
        fitted.room = source->rooms.front();
        fitted.lines.clear();
        for (const Line &bought : source->lines)
            for (const Line &typed : step.lines)
                if (typed.ware == bought.ware) {
                    Line line = bought;
                    line.quantity = typed.quantity;
                    if (settles(step.op))
                        line.price = typed.price;
                    fitted.lines.push_back(line);
                }
        // The function calls itself with the fitted step when fitting changed something. The
        // second round finds nothing left to fit and goes on, or skips the step if no line
        // remained. Quantities are not compared, as they are the step's own in either case.
        if (fitted.lines.size() != step.lines.size() || fitted.partner != step.partner || fitted.room != step.room
            || !std::equal(fitted.lines.begin(), fitted.lines.end(), step.lines.begin(),
                [](const Line &a, const Line &b) { return a.price == b.price && a.agioRate == b.agioRate; }))
            return goodsBill(fitted);
    }
    const QString kind = QLatin1String(kindOf(step.op));
    QString refusal;
    // The forecast has to be ready before the window opens, because the typing stops at the
    // refused line. The snapshot is likewise taken beforehand, and only for a bill expected to be
    // refused.
    const size_t refused = refusedLineOf(m_shop, step, &refusal);
    const QStringList before = refused < step.lines.size() ? tablesSnapshot(m_db) : QStringList();
    // m_pickersShown runs on over all steps, so only its growth during this bill says something.
    const int pickersBefore = m_pickersShown;
    int pickersExpected = 0;
    // One picker is due for each typed line of a parcel-costed ware that leaves a room. The
    // refused line counts too, hence the <=.
    for (size_t i = 0; i < step.lines.size() && i <= refused; ++i)
        if (leavesRoom(step.op) && m_shop.methodOf(step.lines[i].ware) == WareCostMethod::Parcel)
            ++pickersExpected;
    // The handler refers to locals of this call, so it must have run by the time openFromMenu
    // returns; the code after it relies on the same when it reads m_shownNumber.
    m_driver.onWindow(week::billWindowOf(kindOf(step.op)),
        [&](QWidget *w) { typeGoodsBill(*static_cast<TFrmBillBase *>(w), step, refused); });
    week::openFromMenu(m_main, week::billWindowOf(kindOf(step.op)), QStringLiteral("BillListType=") + kind);
    QStringList problems;
    if (m_pickersShown - pickersBefore != pickersExpected)
        problems << QStringLiteral("the parcel picker came up %1 times where %2 is right")
                        .arg(m_pickersShown - pickersBefore)
                        .arg(pickersExpected);
    const QStringList shown = newMessages();
    if (refused < step.lines.size()) {
        m_result = QStringLiteral("refused");
        problems << expectMessages(shown, { refusal }, "a line beyond the stock");
        if (tablesSnapshot(m_db) != before)
            problems << QStringLiteral("the refused bill changed the tables");
        return problems;
    }
    problems << expectMessages(shown, {}, "the bill");
    const int number = savedNumber(kind, m_shownNumber);
    if (number == 0)
        return problems << QStringLiteral("%1 %2 was not stored").arg(kind).arg(m_shownNumber);
    // A number counts as used from the moment the bill is stored, drafts included, so a later bill
    // of the kind that gets it again is reported.
    if (!m_shop.takeNumber(kind, number))
        problems << QStringLiteral("%1 number %2 used twice").arg(kind).arg(number);
    if (step.draft) {
        Draft draft { step, number };
        // A line names its parcel by the row in the picker, and that row can shift before the
        // draft is posted. So the parcel behind the row is remembered, and postDraft turns it back
        // into the row of that moment.
        for (const Line &line : step.lines)
            draft.parcels.push_back(m_shop.holding(line.ware, step.room).lotInRow(line.lot));
        m_drafts.push_back(draft);
        return problems;
    }
    // Book first: the cost check takes the last posting of the model, which has to be this bill.
    book(step, number);
    return problems + checkLineCosts(m_shop.postings.back());
}

// Finds the drafts that could be posted now, chooses one by step.pick, has the bill browser open
// it and saves it from the bill window. Without such a draft the step is skipped.
QStringList Clerk::postDraft(const Step &step)
{
    // Only a draft the shop can serve now is posted, its parcels where the
    // picker shows them now.
    std::vector<size_t> ready;
    for (size_t i = 0; i < m_drafts.size(); ++i) {
        Draft &d = m_drafts[i];
        bool shown = true;
        for (size_t l = 0; l < d.step.lines.size(); ++l) {
            if (m_shop.methodOf(d.step.lines[l].ware) != WareCostMethod::Parcel)
                continue;
            const shop::Holding &h = m_shop.holding(d.step.lines[l].ware, d.step.room);
            d.step.lines[l].lot = h.rowOfLot(d.parcels[l]);
            // A parcel whose row lies beyond the rows shown can no longer be picked, and one such
            // line rules the whole draft out.
            shown = shown && d.step.lines[l].lot < h.shownLots();
        }
        QString refusal;
        if (shown && refusedLineOf(m_shop, d.step, &refusal) == d.step.lines.size())
            ready.push_back(i);
    }
    if (ready.empty())
        return skipped();
    // The remainder makes any pick valid: with three drafts ready, pick 7 takes entry 7 % 3 = 1.
    // reverse chooses in the same way.
    const size_t chosen = ready[size_t(step.pick) % ready.size()];
    // A copy, because the entry is erased from m_drafts before the draft is booked.
    const Draft draft = m_drafts[chosen];
    const QString kind = QLatin1String(kindOf(draft.step.op));
    Step posted = draft.step;
    // Only a purchase may change its room on posting, since its goods come in and no stock of the
    // old room is tied to it. The model then books the new room through posted.
    const bool moved = draft.step.op == Op::Purchase && !step.room.isEmpty() && step.room != draft.step.room;
    if (moved)
        posted.room = step.room;
    bool listed = false;
    m_driver.onWindow(QStringLiteral("TFrmBillFind"), [&](QWidget *window) {
        auto *browser = static_cast<TFrmBillFind *>(window);
        QTableView *grid = browser->Grid();
        // The wait may run out without the bill being listed, so the row is looked up once more
        // and listed records whether it was there.
        road::waitUntil([&] { return road::rowOfBill(grid, kind, draft.number) >= 0; }, 5000);
        const int row = road::rowOfBill(grid, kind, draft.number);
        listed = row >= 0;
        if (listed) {
            road::doubleClickCell(grid, road::cellOf(grid, row, QStringLiteral("ChooseFlag")));
            QTest::mouseClick(browser->PanelCopy, Qt::LeftButton);
        }
        window->close();
    });
    // Registered before the browser opens, because the click on PanelCopy in the browser's handler
    // brings up this window.
    m_driver.onWindow(week::billWindowOf(kindOf(draft.step.op)), [&](QWidget *window) {
        auto *bill = static_cast<TFrmBillBase *>(window);
        road::activate(bill);
        if (moved)
            week::typeHeadCode(bill->StoragePair, posted.room);
        QTest::mouseClick(bill->Pane80, Qt::LeftButton); // 保 存
        if (bill->isVisible())
            bill->close();
    });
    week::openFromMenu(m_main, QStringLiteral("TFrmBillFind"), QStringLiteral("FormMode=21"));
    QStringList problems = expectMessages(newMessages(), {}, "the draft's posting");
    // The draft stays in m_drafts and nothing is booked, as the program posted nothing either.
    if (!listed)
        return problems << QStringLiteral("draft %1 %2 is not listed for posting").arg(kind).arg(draft.number);
    m_drafts.erase(m_drafts.begin() + std::ptrdiff_t(chosen));
    // takeNumber is not called here: the number was taken when the draft was stored, and a second
    // call would report it as used twice.
    book(posted, draft.number);
    return problems + checkLineCosts(m_shop.postings.back());
}

// A sales order typed, then the sale made from it: its lines copied by the
// order's number, each given the step's quantity.
QStringList Clerk::orderedSale(const Step &step)
{
    // Refusals are not tried on this path: unless the shop can serve all the lines, the step is
    // skipped before the order is typed.
    QString refusal;
    if (step.lines.empty() || refusedLineOf(m_shop, step, &refusal) < step.lines.size())
        return skipped();
    week::Bill order { "XSDD", step.partner, QString(), {} };
    for (const Line &line : step.lines)
        order.lines.push_back({ line.ware, line.quantity, line.price, line.agioRate });
    week::Bill sale = order;
    sale.kind = "XSD";
    sale.room = step.room;
    // Both bills add their number to this list, so entry 0 belongs to the order and entry 1 to the
    // sale. A missing entry reads as an empty text and becomes number 0, which the lookups report
    // as not stored.
    QStringList shown;
    m_driver.onWindow(QStringLiteral("TFrmIndent"),
        [&](QWidget *w) { week::typeBill(*static_cast<TFrmBillBase *>(w), order, shown); });
    week::openFromMenu(m_main, QStringLiteral("TFrmIndent"), QStringLiteral("BillListType=XSDD"));
    QStringList problems = expectMessages(newMessages(), {}, "the sales order");
    const int orderNo = shown.value(0).right(10).toInt();
    if (!m_db.exists(QStringLiteral("SELECT 1 FROM Indent WHERE ListType = 'XSDD' AND ListNo = ?"), { orderNo }))
        return problems << QStringLiteral("XSDD %1 was not stored").arg(orderNo);
    if (!m_shop.takeNumber(QStringLiteral("XSDD"), orderNo))
        problems << QStringLiteral("XSDD number %1 used twice").arg(orderNo);
    // The sale copies its lines by the order's number, which is known only once the order is
    // stored; hence the two windows one after the other.
    sale.sourceNo = orderNo;
    m_driver.onWindow(QStringLiteral("TFrmSellFade"),
        [&](QWidget *w) { week::typeBill(*static_cast<TFrmBillBase *>(w), sale, shown); });
    week::openFromMenu(m_main, QStringLiteral("TFrmSellFade"), QStringLiteral("BillListType=XSD"));
    problems << expectMessages(newMessages(), {}, "the sale from the order");
    const int number = savedNumber(QStringLiteral("XSD"), shown.value(1).right(10).toInt());
    if (number == 0)
        return problems << QStringLiteral("the sale from XSDD %1 was not stored").arg(orderNo);
    if (!m_shop.takeNumber(QStringLiteral("XSD"), number))
        problems << QStringLiteral("XSD number %1 used twice").arg(number);
    book(step, number);
    return problems + checkLineCosts(m_shop.postings.back());
}

// Reverses a posted bill through the bill browser. Candidates are bills of the listed kinds that
// are neither reversed nor partly returned; among them some may still be refused, which the model
// foretells.
QStringList Clerk::reverse(const Step &step)
{
    std::vector<size_t> candidates;
    for (size_t i = 0; i < m_shop.postings.size(); ++i) {
        const shop::Posting &p = m_shop.postings[i];
        if (p.reversed || !QStringList { "XSD", "JHD", "WTDXD", "STDXD", "BYD", "QTSRD", "YBFYD" }.contains(p.kind) || !p.returned.empty())
            continue;
        // Goods taken back need to be in the room still.
        bool held = true;
        // Reversing a bill that brought goods in takes them out again, so each line's quantity
        // must still be in its room. Had 10 come in and 4 been sold since, the bill would be no
        // candidate.
        if (shop::ShopModel::comesIn(p.kind))
            for (size_t l = 0; l < p.lines.size(); ++l)
                held = held && m_shop.holding(p.lines[l].ware, p.rooms[l]).quantity >= p.lines[l].quantity;
        if (held)
            candidates.push_back(i);
    }
    if (candidates.empty())
        return skipped();
    const size_t chosen = candidates[size_t(step.pick) % candidates.size()];
    const QString kind = m_shop.postings[chosen].kind;
    const int number = m_shop.postings[chosen].number;
    // Asked before the program acts, while the model still stands as the program does. The answer
    // decides whether the tables are recorded and whether the driver has to expect a summary.
    const auto refusal = m_shop.reversalRefusal(m_shop.postings[chosen]);
    const QStringList before = refusal ? tablesSnapshot(m_db) : QStringList();
    bool listed = false;
    // A refused reversal asks for no summary.
    week::reverseFromBrowser(m_driver, kind, number, listed, !refusal);
    week::openFromMenu(m_main, QStringLiteral("TFrmBillFind"), QStringLiteral("FormMode=22"));
    QStringList problems;
    if (!listed)
        return problems << QStringLiteral("%1 %2 is not listed for reversal").arg(kind).arg(number);
    if (refusal) {
        m_result = QStringLiteral("refused");
        problems << expectMessages(newMessages(), { *refusal }, "the reversal");
        if (tablesSnapshot(m_db) != before)
            problems << QStringLiteral("the refused reversal changed the tables");
        return problems;
    }
    problems << expectMessages(newMessages(), {}, "the reversal");
    // The reversed bill's lines carry the number of the reversing one in RedNo. MAX draws one
    // value from several lines, and without any it is null, which reads as 0, the sign that
    // nothing was reversed.
    const int red = m_db.scalar(QStringLiteral("SELECT MAX(RedNo) FROM %1 WHERE ListType = ? AND ListNo = ?")
                                    .arg(linesTableOf(kind)),
                            { kind, number })
                        .toInt();
    if (red == 0)
        return problems << QStringLiteral("%1 %2 was not reversed").arg(kind).arg(number);
    // The reversing bill uses up a number of the same kind, so it is taken like that of any new
    // bill.
    if (!m_shop.takeNumber(kind, red))
        problems << QStringLiteral("%1 number %2 used twice").arg(kind).arg(red);
    m_shop.reverse(m_shop.postings[chosen], red);
    return problems + checkLineCosts(m_shop.postings.back());
}

// A receipt or payment has amounts by mode in place of goods, so there is no refusal to foretell,
// no picker and no line cost to check.
QStringList Clerk::moneyBill(const Step &step)
{
    const QString kind = QLatin1String(kindOf(step.op));
    m_driver.onWindow(week::billWindowOf(kindOf(step.op)), [&](QWidget *w) {
        auto &window = *static_cast<TFrmBillBase *>(w);
        week::typeHeadCode(window.UnitPair, step.partner);
        week::typeHeadCode(window.ClerkPair, QStringLiteral("zhang"));
        m_shownNumber = window.Edit_ListNo->text().right(10).toInt();
        QTest::mouseClick(window.DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        for (size_t i = 0; i < step.amounts.size(); ++i) {
            if (i > 0)
                road::pressKey(Qt::Key_F4);
            const int row = window.Lines().recNo();
            typeCell(window.DBGrid1, row, QStringLiteral("InOutMode"), step.amounts[i].first, Leave::Enter);
            const QString amount = step.amounts[i].second.toString(2);
            // As with goods bills, the last amount may stay in its open editor so that the save
            // has to bring it in.
            if (i + 1 == step.amounts.size() && step.editorOpen) {
                road::clickCell(window.DBGrid1, row, QStringLiteral("PaymentAndTax"));
                road::typeText(amount);
            } else {
                typeCell(window.DBGrid1, row, QStringLiteral("PaymentAndTax"), amount, step.leave);
            }
        }
        QTest::mouseClick(window.Pane80, Qt::LeftButton); // 保 存
        if (window.isVisible())
            window.close();
    });
    week::openFromMenu(m_main, week::billWindowOf(kindOf(step.op)), QStringLiteral("BillListType=") + kind);
    QStringList problems = expectMessages(newMessages(), {}, "the money bill");
    const int number = savedNumber(kind, m_shownNumber);
    if (number == 0)
        return problems << QStringLiteral("%1 %2 was not stored").arg(kind).arg(m_shownNumber);
    if (!m_shop.takeNumber(kind, number))
        problems << QStringLiteral("%1 number %2 used twice").arg(kind).arg(number);
    book(step, number);
    return problems;
}

// Compares the stock status with the model and then sets off the rebuild. What the rebuild made of
// the stock tables is not judged here but by checkLedger and checkBatchesAndDraws, which perform
// calls next.
QStringList Clerk::rebuild()
{
    // The stock status's own list is read first, then Ctrl+0 rebuilds the
    // stock tables from the posted lines.
    std::map<QString, std::pair<double, double>> listed;
    m_driver.onWindow(QStringLiteral("TFrmStoragestatus"), [&](QWidget *window) {
        const QAbstractItemModel *model = static_cast<TFrmQueryBase *>(window)->DBGrid->model();
        // A shop without stock never fills the list; the wait then ends after three seconds and
        // the comparison goes on with no rows.
        road::waitUntil([&] { return model->rowCount() > 0; }, 3000);
        const int ware = week::columnTitled(model, QStringLiteral("货品编码"));
        const int quantity = week::columnTitled(model, QStringLiteral("库存数量"));
        const int amount = week::columnTitled(model, QStringLiteral("库存金额"));
        for (int row = 0; row < model->rowCount(); ++row)
            listed[model->data(model->index(row, ware)).toString().trimmed()]
                = { week::cellNumber(model, row, quantity), week::cellNumber(model, row, amount) };
        road::activate(window);
        road::pressKey(Qt::Key_0, Qt::ControlModifier);
        window->close();
    });
    week::openFromMenu(m_main, QStringLiteral("TFrmStoragestatus"));
    QStringList problems = expectMessages(newMessages(), {}, "the rebuild");
    // The model keeps stock by ware and room and the window lists it by ware, so the rooms are
    // added up: the part of the key before the slash is the ware, and A/01 and A/02 both go to A.
    std::map<QString, std::pair<double, Currency>> held;
    for (const auto &[key, h] : m_shop.stock) {
        auto &[quantity, value] = held[key.section(u'/', 0, 0)];
        quantity += h.quantity;
        value += h.value;
    }
    // A ware the window does not list counts as zero quantity and value, so one that is used up
    // need not appear. Quantities must be equal exactly, amounts when rounded to two decimals.
    for (const auto &[ware, h] : held) {
        const auto found = listed.count(ware) ? listed[ware] : std::pair<double, double> {};
        if (found.first != h.first || Currency::fromDouble(found.second).rounded(2) != h.second.rounded(2))
            problems << QStringLiteral("the stock status lists %1 with %2 worth %3 where %4 worth %5 is right")
                            .arg(ware, QString::number(found.first), QString::number(found.second, 'f', 2),
                                QString::number(h.first), h.second.toString(2));
    }
    return problems;
}

// Has the wizard convert the bills and then checks from the small to the large: each voucher
// balances, each bill books what the model expects, each subject adds up, and the ledger's value
// is the shop's.
QStringList Clerk::vouchers()
{
    QStringList converted;
    m_driver.onWindow(
        QStringLiteral("TFrmCreateVoucher"), [&](QWidget *window) { week::convertEveryBill(window, converted); });
    week::openFromMenu(m_main, QStringLiteral("TFrmCreateVoucher"));
    QStringList problems = expectMessages(newMessages(), {}, "the voucher wizard");
    // Within a voucher the debits must equal the credits. Either column may be null in a row, and
    // COALESCE turns that into 0 so that it does not swallow the sum.
    for (const auto &row : m_db.select(QStringLiteral("SELECT VoucherNo, SUM(COALESCE(DebitMoney, 0)), "
                                                      "SUM(COALESCE(CreditMoney, 0)) FROM Voucher GROUP BY VoucherNo")))
        if (Currency::fromVariant(row.value(1)) != Currency::fromVariant(row.value(2)))
            problems << QStringLiteral("voucher %1 debits %2, credits %3")
                            .arg(row.value(0).toInt())
                            .arg(Currency::fromVariant(row.value(1)).toString(),
                                Currency::fromVariant(row.value(2)).toString());
    // Bill by bill first: a wrong booking names its bill.
    std::map<QString, Currency> booked, expected;
    // The key is kind, number and subject, the amount debit less credit. A subject debited 100 and
    // credited 30 by the same bill stands at 70, and a net credit is negative.
    for (const auto &row : m_db.select(QStringLiteral("SELECT ListType, ListNo, SubjectCode, "
                                                      "SUM(COALESCE(DebitMoney, 0) - COALESCE(CreditMoney, 0)) "
                                                      "FROM Voucher GROUP BY ListType, ListNo, SubjectCode")))
        booked[row.value(0).toString().trimmed() + u' ' + row.value(1).toString() + u' ' + row.value(2).toString().trimmed()]
            += Currency::fromVariant(row.value(3));
    for (const shop::Posting &p : m_shop.postings)
        for (const auto &[code, amount] : p.subjects)
            expected[p.kind + u' ' + QString::number(p.number) + u' ' + code] += amount;
    // Both sides' keys are needed, or a booking found on one side alone would go unnoticed. Only
    // the keys matter here; the amounts are read from the two maps, where a missing key yields
    // zero.
    std::map<QString, Currency> both = booked;
    both.insert(expected.begin(), expected.end());
    for (const auto &[key, unused] : both)
        if (booked[key] != expected[key])
            problems << QStringLiteral("bill %1 booked %2 where %3 is right")
                            .arg(key, booked[key].toString(), expected[key].toString());
    for (const auto &[code, expected] : m_shop.subjects) {
        // The outer COALESCE covers a subject without any voucher row, for which SUM gives null.
        const Currency booked = Currency::fromVariant(
            m_db.scalar(QStringLiteral("SELECT COALESCE(SUM(COALESCE(DebitMoney, 0) - COALESCE(CreditMoney, 0)), 0) "
                                       "FROM Voucher WHERE SubjectCode = ?"),
                { code }));
        if (booked != expected)
            problems << QStringLiteral("subject %1 holds %2 where %3 is right")
                            .arg(code, booked.toString(), expected.toString());
    }
    const Currency ledger = Currency::fromVariant(m_db.scalar(QStringLiteral("SELECT COALESCE(SUM(Cost), 0) FROM TblNearCost")));
    if (ledger != m_shop.stockValue())
        problems << QStringLiteral("the ledger's value %1, the shop's %2").arg(ledger.toString(), m_shop.stockValue().toString());
    return problems + checkStatusAndAnalyses();
}

// Compares the cost stored on each line of a bill with the model's. The model's lines and costs
// run in parallel, and the rows are read by Id to stand in the same order.
QStringList Clerk::checkLineCosts(const shop::Posting &posting)
{
    // Goods bought, taken in or found keep no cost of their own on their
    // lines, and money bills have none.
    if (QStringList { "JHD", "STDXD", "BYD", "SKD", "FKD", "QTSRD", "YBFYD" }.contains(posting.kind))
        return {};
    QStringList problems;
    const QString table = linesTableOf(posting.kind);
    const auto rows = m_db.select(
        QStringLiteral("SELECT WareCode, Cost FROM %1 WHERE ListType = ? AND ListNo = ? ORDER BY Id").arg(table),
        { posting.kind, posting.number });
    // With a different number of rows the pairs below would not belong together, so this is the
    // one problem reported.
    if (rows.size() != posting.lines.size())
        return { QStringLiteral("%1 %2 has %3 lines where %4 is right")
                     .arg(posting.kind)
                     .arg(posting.number)
                     .arg(rows.size())
                     .arg(posting.lines.size()) };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Currency stored = Currency::fromVariant(rows[i].value(1));
        if (rows[i].value(0).toString().trimmed() != posting.lines[i].ware || stored != posting.costs[i])
            problems << QStringLiteral("%1 %2 line %3 (%4) cost %5 where %6 is right")
                            .arg(posting.kind)
                            .arg(posting.number)
                            .arg(i + 1)
                            .arg(rows[i].value(0).toString().trimmed(), stored.toString(),
                                posting.costs[i].toString());
    }
    return problems;
}

// Compares the stock table with the model in both directions: first each holding of the model,
// then the rows the model does not know. Both use ware/room as the key.
QStringList Clerk::checkLedger()
{
    QStringList problems;
    std::map<QString, std::pair<double, Currency>> stored;
    for (const auto &row : m_db.select(QStringLiteral("SELECT WareCode, StorageCode, Numb, Cost FROM TblNearCost")))
        stored[row.value(0).toString().trimmed() + u'/' + row.value(1).toString().trimmed()]
            = { row.value(2).toDouble(), Currency::fromVariant(row.value(3)) };
    for (const auto &[key, h] : m_shop.stock) {
        const auto it = stored.find(key);
        // A missing row stands for nothing held and no value, so it is a problem only if the model
        // still holds something.
        const std::pair<double, Currency> found = it == stored.end() ? std::pair<double, Currency> {} : it->second;
        if (found.first != h.quantity || found.second != h.value)
            problems << QStringLiteral("stock %1 holds %2 valued %3 where %4 valued %5 is right")
                            .arg(key, QString::number(found.first), found.second.toString(),
                                QString::number(h.quantity), h.value.toString());
        const QStringList parts = key.split(u'/');
        // Below zero is allowed only for a ware at moving average, and only while the shop permits
        // negative stock. The test stands apart because model and table could agree on a wrong
        // negative figure.
        if (found.first < 0
            && (m_shop.methodOf(parts[0]) != WareCostMethod::MovingAverage || !m_shop.negativeStockAllowed))
            problems << QStringLiteral("stock %1 is below zero").arg(key);
        // The parcels are compared only for the other cost methods.
        if (m_shop.methodOf(parts[0]) == WareCostMethod::MovingAverage)
            continue;
        QStringList held, expected;
        for (const auto &row : m_db.select(QStringLiteral("SELECT LNumb FROM WareComeList WHERE WareCode = ? "
                                                          "AND StorageCode = ? ORDER BY Id"),
                 { parts[0], parts[1] }))
            held << QString::number(row.value(0).toDouble());
        // Parcels that are gone are left out, and the order counts. With 10 gone and 5 and 7 left,
        // the table must hold "5 7" by Id, neither "7 5" nor "0 5 7".
        for (const shop::Parcel &parcel : h.lots)
            if (!parcel.gone)
                expected << QString::number(parcel.quantity);
        if (held != expected)
            problems << QStringLiteral("parcels of %1 hold [%2] where [%3] is right")
                            .arg(key, held.join(u' '), expected.join(u' '));
    }
    // A row the model never heard of is accepted as long as both its quantity and its value are
    // zero.
    for (const auto &[key, row] : stored)
        if (!m_shop.stock.count(key) && (row.first != 0 || !row.second.isZero()))
            problems << QStringLiteral("stock %1 holds %2 valued %3 the shop never had")
                            .arg(key, QString::number(row.first), row.second.toString());
    return problems;
}

// Unlike a step this does not run through perform, so leftover faults are not dropped first: one
// recorded since the last reading is reported under the voucher wizard.
QStringList Clerk::closeDay()
{
    QStringList problems = vouchers();
    std::map<QString, Currency> balances;
    m_driver.onWindow(QStringLiteral("TFrmStockFind"), [&](QWidget *window) {
        balances = week::partnerBalances(window);
        window->close();
    });
    week::openFromMenu(m_main, QStringLiteral("TFrmStockFind"), QStringLiteral("FormMode=5"));
    problems << expectMessages(newMessages(), {}, "the partner accounts");
    // The window gives the balances by partner name and the shop keeps them by code. A partner the
    // shop deals with must be in this table, since at throws for an unknown code.
    const std::map<QString, QString> names { { QStringLiteral("C01"), QStringLiteral("仁和大药房") },
        { QStringLiteral("C02"), QStringLiteral("百姓大药房") },
        { QStringLiteral("S01"), QStringLiteral("华东医药供应站") },
        { QStringLiteral("S02"), QStringLiteral("康泰医药公司") } };
    // A partner the window does not list reads as a balance of zero, so it is reported unless the
    // model has it at zero too.
    for (const auto &[partner, amount] : m_shop.owed)
        if (balances[names.at(partner)] != amount)
            problems << QStringLiteral("partner %1 owes %2 where %3 is right")
                            .arg(partner, balances[names.at(partner)].toString(), amount.toString());
    return problems;
}

} // namespace clerk
