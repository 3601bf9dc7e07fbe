/*
 * Plays an assembly or split step through its window as a user would and holds the outcome against
 * the shop model. joinBill asks the model which outgoing line will be refused, opens the window
 * and has typeJoinHalf fill the upper grid with the kit and the lower one with the parts. The bill
 * is then saved, or left where a refusal was expected. The model posts the bill only once its rows
 * are found in the database, and the stored costs and amounts are compared with that posting.
 */
#include "tests/app/Clerk.h"

#include "tests/app/ShopModel.h"
#include "tests/app/TradingWeek.h"

#include "bills/UntJoin.h"
#include "core/KvPanel.h"
#include "platform/db/Connection.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace clerk {

namespace {

// Which lines of an assembly or split leave their room: the parts of an
// assembly, the kit of a split.
bool leavesByJoin(const Step &step, size_t line)
{
    return step.op == Op::Assembly ? line > 0 : line == 0;
}

// The kit always uses room and the parts toRoom, whichever way the goods move.
const QString &roomOfJoinLine(const Step &step, size_t line)
{
    return line == 0 ? step.room : step.toRoom;
}

} // namespace

// One half of the split and assembly window: each line's ware, room and
// quantity; the price is the window's. Stops after the refused line.
void Clerk::typeJoinHalf(TFrmJoin &window, const Step &step, size_t from, size_t to, size_t refusedLine)
{
    QTableView *grid = from == 0 ? window.DBGrid1 : window.DBGrid2;
    // The lines of one half all move the same way, so the direction of its first line picks the
    // room column for the whole half.
    const bool outgoing = leavesByJoin(step, from);
    const QString roomField = outgoing ? QStringLiteral("OutStorageCode") : QStringLiteral("ComeStorageCode");
    if (!window.isActiveWindow())
        road::activate(&window);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    for (size_t i = from; i < to && i <= refusedLine; ++i) {
        if (i > from)
            road::pressKey(Qt::Key_F4);
        // Read after F4, so that each line goes into what is then the last row.
        const int row = grid->model()->rowCount() - 1;
        const Line &line = step.lines[i];
        typeCell(grid, row, QStringLiteral("WareCode"), line.ware, Leave::Enter);
        // A lot ware's parcel is asked for once its room is known.
        if (outgoing && m_shop.methodOf(line.ware) == WareCostMethod::Parcel)
            pickParcelWhenAsked(line.lot);
        typeCell(grid, row, roomField, roomOfJoinLine(step, i), Leave::Enter);
        const QString quantity = QString::number(line.quantity);
        // Only the bill's very last line may keep its editor open for the save click, and only if
        // no line is refused.
        if (i + 1 == step.lines.size() && step.editorOpen && refusedLine == step.lines.size()) {
            road::clickCell(grid, row, QStringLiteral("Numb"));
            road::typeText(quantity);
        } else {
            typeCell(grid, row, QStringLiteral("Numb"), quantity, i == refusedLine ? Leave::Enter : step.leave);
        }
    }
}

QStringList Clerk::joinBill(const Step &step)
{
    // A bill needs the kit and at least one part.
    if (step.lines.size() < 2)
        return skipped();
    const QString kind = QLatin1String(kindOf(step.op));
    // The number of lines stands for "nothing refused". The search ends at the first refusal, as
    // the typing does, so pickers of later lines are not expected.
    size_t refused = step.lines.size();
    QString refusal;
    int pickersExpected = 0;
    for (size_t i = 0; i < step.lines.size() && refused == step.lines.size(); ++i) {
        if (!leavesByJoin(step, i))
            continue;
        // Counted before the stock check: the picker comes up at the room cell, so a line refused
        // for its quantity has already shown it.
        if (m_shop.methodOf(step.lines[i].ware) == WareCostMethod::Parcel)
            ++pickersExpected;
        // Each ware stands once on a bill.
        if (const auto message = m_shop.stockRefusal(roomOfJoinLine(step, i), step.lines[i], 0)) {
            refused = i;
            refusal = *message;
        }
    }
    const QStringList before = refused < step.lines.size() ? tablesSnapshot(m_db) : QStringList();
    const int pickersBefore = m_pickersShown;
    // The handler has to be registered before openFromMenu brings the window up.
    m_driver.onWindow(QStringLiteral("TFrmJoin"), [&](QWidget *w) {
        auto &window = *static_cast<TFrmJoin *>(w);
        week::typeHeadCode(window.ClerkPair, QStringLiteral("zhang"));
        m_shownNumber = window.Edit_ListNo->text().right(10).toInt();
        typeJoinHalf(window, step, 0, 1, refused);
        if (refused > 0)
            typeJoinHalf(window, step, 1, step.lines.size(), refused);
        if (refused < step.lines.size()) {
            leaveRefusedBill(window, step);
            return;
        }
        QTest::mouseClick(window.Pane80, Qt::LeftButton); // 保 存
        if (window.isVisible())
            window.close();
    });
    week::openFromMenu(m_main, QStringLiteral("TFrmJoin"), QStringLiteral("BillListType=") + kind);
    QStringList problems;
    // The counter runs on across steps, so only its growth during this bill is compared.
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
        // Leaves before the model takes a number or posts anything, so its stock stays as it was.
        return problems;
    }
    problems << expectMessages(shown, {}, "the bill");
    // The upper half is stored under the kind with an A, the lower with a B. A row for the kit
    // under the shown number proves the bill was stored; 0 means it was not.
    const int number = m_db.exists(QStringLiteral("SELECT 1 FROM BorrowLoan WHERE ListType = ? AND ListNo = ?"),
                           { kind + u'A', m_shownNumber })
        ? m_shownNumber
        : 0;
    if (number == 0)
        return problems << QStringLiteral("%1 %2 was not stored").arg(kind).arg(m_shownNumber);
    if (!m_shop.takeNumber(kind, number))
        problems << QStringLiteral("%1 number %2 used twice").arg(kind).arg(number);
    // The kit enters at the price the window gives it, its file purchase price.
    Line kit = step.lines.front();
    kit.price = m_shop.buyPriceOf(kit.ware);
    // An assembly takes the kit and the parts apart, a split the whole list with the kit in front.
    // The loop below relies on the posted lines keeping the step's order.
    const shop::Posting &posted = step.op == Op::Assembly
        ? m_shop.assembly(number, step.room, { kit }, { step.lines.begin() + 1, step.lines.end() }, step.toRoom)
        : m_shop.split(number, step.room, step.toRoom, step.lines);
    // The kit is the upper half's line; what leaves is kept at its cost,
    // what enters at its amount.
    for (size_t i = 0; i < posted.lines.size(); ++i) {
        const bool outgoing = leavesByJoin(step, i);
        const Currency stored = Currency::fromVariant(
            m_db.scalar(QStringLiteral("SELECT SUM(%1) FROM BorrowLoan WHERE ListType = ? AND ListNo = ? AND WareCode = ?")
                            .arg(outgoing ? QStringLiteral("Cost") : QStringLiteral("PaymentAndTax")),
                { kind + (i == 0 ? u'A' : u'B'), number, posted.lines[i].ware }));
        if (stored != posted.costs[i])
            problems << QStringLiteral("%1 %2 line %3 (%4) %5 %6 where %7 is right")
                            .arg(kind)
                            .arg(number)
                            .arg(i + 1)
                            .arg(posted.lines[i].ware, outgoing ? QStringLiteral("cost") : QStringLiteral("amount"),
                                stored.toString(), posted.costs[i].toString());
    }
    return problems;
}

} // namespace clerk
