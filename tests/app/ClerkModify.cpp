#include "tests/app/Clerk.h"

#include "tests/app/TradingWeek.h"

#include "bills/CodeNamePair.h"
#include "bills/UntBillBase.h"
#include "bills/UntSinglePrice.h"
#include "core/KvPanel.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "queries/UntBillFind.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <algorithm>

namespace clerk {

namespace {

// What the draft becomes, worked out before the window is opened: its
// step after the change, and for a line costed by parcel the picker's row
// taken when its parcel is picked again. Empty when the change cannot be
// made (no such line, no parcel to pick).
struct Changed
{
    Step step;
    std::vector<size_t> parcels; // the parcel of each line, by its place among the room's parcels
    std::vector<size_t> pickRows; // the rows picked, in the order the pickers come up
    size_t typedLine = 0; // the line whose cell is typed, or the lines' count
};

} // namespace

// A change 修改单据 types on a stored draft: the line's quantity or price,
// a line added or deleted, or the room. A purchase's draft takes nothing
// from the rooms; a sale's lines are checked as typed and again when the
// draft is saved. A room changed moves every line there: a line costed by
// parcel leaves its parcel behind and is picked again as the save asks.
QStringList Clerk::modifyDraft(const Step &step)
{
    // Consignments and overages are posted as they were saved.
    std::vector<size_t> changeable;
    for (size_t i = 0; i < m_drafts.size(); ++i)
        if (m_drafts[i].step.op == Op::Purchase || m_drafts[i].step.op == Op::Sale || m_drafts[i].step.op == Op::Loss)
            changeable.push_back(i);
    if (changeable.empty() || step.change.edit == DraftEdit::None)
        return skipped();
    const size_t chosen = changeable[size_t(step.pick) % changeable.size()];
    const Draft draft = m_drafts[chosen];
    // The lines leave the room: a sale's or a loss's.
    const bool sale = leavesRoom(draft.step.op);
    Changed changed { draft.step, draft.parcels };
    Step &to = changed.step;
    to.lookup = step.lookup;
    to.leave = step.leave;
    to.editorOpen = false; // the amount paid is typed again as the draft is saved
    changed.typedLine = to.lines.size();
    const size_t k = size_t(step.change.line) % to.lines.size();
    const auto lotHolding = [&](const QString &ware) -> const shop::Holding & { return m_shop.holding(ware, to.room); };
    switch (step.change.edit) {
    case DraftEdit::Quantity:
        if (to.lines[k].quantity == step.change.quantity)
            return skipped(); // typed as it stands, the line is not changed
        to.lines[k].quantity = step.change.quantity;
        changed.typedLine = k;
        break;
    case DraftEdit::Price:
        if (to.lines[k].price == step.change.price || to.lines[k].price.isZero())
            return skipped(); // a loss has no price to type
        to.lines[k].price = step.change.price;
        break;
    case DraftEdit::Remove:
        if (to.lines.size() < 2)
            return skipped();
        to.lines.erase(to.lines.begin() + std::ptrdiff_t(k));
        changed.parcels.erase(changed.parcels.begin() + std::ptrdiff_t(k));
        break;
    case DraftEdit::Add: {
        if (step.lines.empty())
            return skipped();
        Line line = step.lines.front();
        if (draft.step.op == Op::Loss)
            line.price = {}; // a loss's line has no price
        // The first ware from the one picked on that the draft lacks.
        const auto held = [&](const QString &ware) {
            return std::any_of(to.lines.begin(), to.lines.end(), [&](const Line &l) { return l.ware == ware; });
        };
        size_t w = size_t(std::find(std::begin(Wares), std::end(Wares), line.ware) - std::begin(Wares));
        for (size_t tries = 0; tries < 4 && held(Wares[w % 4]); ++tries)
            ++w;
        line.ware = Wares[w % 4];
        if (held(line.ware))
            return skipped();
        size_t parcel = 0;
        if (sale && m_shop.methodOf(line.ware) == WareCostMethod::Parcel) {
            const size_t shown = lotHolding(line.ware).shownLots();
            if (shown == 0)
                return skipped();
            line.lot = line.lot % shown;
            changed.pickRows.push_back(line.lot);
            parcel = lotHolding(line.ware).lotInRow(line.lot);
        } else {
            line.lot = 0;
        }
        to.lines.push_back(line);
        changed.parcels.push_back(parcel);
        changed.typedLine = to.lines.size() - 1;
        break;
    }
    case DraftEdit::Room:
        if (step.room.isEmpty() || step.room == to.room)
            return skipped();
        // A sale's lines keep the room each was entered with.
        if (draft.step.op != Op::Sale)
            to.room = step.room;
        break;
    case DraftEdit::None:
        break;
    }
    const bool moved = to.room != draft.step.room;
    // Where the picker shows each line's parcel now; a moved line's is
    // picked again at the save, in the lines' order.
    for (size_t l = 0; l < to.lines.size(); ++l) {
        Line &line = to.lines[l];
        const bool added = step.change.edit == DraftEdit::Add && l == changed.typedLine;
        if (!sale || m_shop.methodOf(line.ware) != WareCostMethod::Parcel || added)
            continue;
        const shop::Holding &h = lotHolding(line.ware);
        if (moved) {
            if (h.shownLots() == 0)
                return skipped();
            line.lot = (size_t(step.pick) + l) % h.shownLots();
            changed.pickRows.push_back(line.lot);
            changed.parcels[l] = h.lotInRow(line.lot);
        } else {
            line.lot = h.rowOfLot(changed.parcels[l]);
        }
    }
    const QStringList problems
        = typeDraftChange(draft, changed.step, changed.parcels, changed.pickRows, changed.typedLine, chosen, step);
    ++tally[QStringLiteral("ModifyDraft %1 %2").arg(QLatin1String(draftEditName(step.change.edit)), m_result)];
    return problems;
}

QStringList Clerk::typeDraftChange(const Draft &draft, const Step &to, const std::vector<size_t> &parcels,
    const std::vector<size_t> &pickRows, size_t typedLine, size_t chosen, const Step &step)
{
    const bool sale = leavesRoom(draft.step.op);
    const QString kind = QLatin1String(kindOf(draft.step.op));
    const bool moved = to.room != draft.step.room;
    // What must be refused: the typed quantity as its cell is left, then
    // any line as the draft is saved.
    QString refusal;
    bool refusedAsTyped = false;
    if (sale && typedLine < to.lines.size()) {
        if (const auto r = m_shop.stockRefusal(to.room, to.lines[typedLine], 0)) {
            refusal = *r;
            refusedAsTyped = true;
        }
    }
    size_t firstLotRow = to.lines.size();
    if (sale && moved)
        for (size_t l = 0; l < to.lines.size() && firstLotRow == to.lines.size(); ++l)
            if (m_shop.methodOf(to.lines[l].ware) == WareCostMethod::Parcel)
                firstLotRow = l;
    const bool pickLater = step.change.pickLater && firstLotRow < to.lines.size() && !refusedAsTyped;
    // A price is the last cell a line takes, so Tab, Enter or another row
    // leave the line; a click on another of its cells keeps it being
    // edited. The save checks a line being edited first: one the stock no
    // longer serves is set to 0 and then named as missing its quantity.
    // The other lines are checked from the top.
    const size_t edited = size_t(step.change.line) % draft.step.lines.size();
    bool zeroedAtSave = false;
    if (sale && refusal.isEmpty() && step.change.edit == DraftEdit::Price && step.leave == Leave::Click) {
        double earlier = 0;
        for (size_t j = 0; j < edited; ++j)
            if (to.lines[j].ware == to.lines[edited].ware && to.lines[j].lot == to.lines[edited].lot)
                earlier += to.lines[j].quantity;
        if (const auto r = m_shop.stockRefusal(to.room, to.lines[edited], earlier)) {
            refusal = *r;
            zeroedAtSave = true;
        }
    }
    if (sale && refusal.isEmpty())
        refusedLineOf(m_shop, to, &refusal);
    const QStringList before = tablesSnapshot(m_db);
    const int pickersBefore = m_pickersShown;
    // The pickers come up in order: the added line's as its ware is
    // entered, the moved lines' as the draft is saved.
    const auto queuePickers = [this](std::vector<size_t> rows) {
        for (const size_t row : rows)
            m_driver.onWindow(QStringLiteral("TFrmSinglePrice"), [this, row](QWidget *w) {
                ++m_pickersShown;
                auto *picker = static_cast<TFrmSinglePrice *>(w);
                road::activate(picker);
                road::waitUntil([&] { return picker->DBGrid->model()->rowCount() > int(row); }, 5000);
                road::clickCell(picker->DBGrid, picker->DBGrid->model()->index(int(row), 0));
                road::pressKey(Qt::Key_Return);
            });
    };
    QStringList laterShown;
    bool listed = false;
    m_driver.onWindow(QStringLiteral("TFrmBillFind"), [&](QWidget *window) {
        auto *browser = static_cast<TFrmBillFind *>(window);
        QTableView *grid = browser->Grid();
        road::waitUntil([&] { return road::rowOfBill(grid, kind, draft.number) >= 0; }, 5000);
        const int row = road::rowOfBill(grid, kind, draft.number);
        listed = row >= 0;
        if (listed) {
            road::clickCell(grid, road::cellOf(grid, row, QStringLiteral("ListNo")));
            QTest::mouseClick(browser->PanelEdit, Qt::LeftButton);
        }
        window->close();
    });
    m_driver.onWindow(week::billWindowOf(kindOf(draft.step.op)), [&](QWidget *window) {
        auto *bill = static_cast<TFrmBillBase *>(window);
        road::activate(bill);
        QTableView *grid = bill->DBGrid1;
        const size_t k = size_t(step.change.line) % draft.step.lines.size();
        switch (step.change.edit) {
        case DraftEdit::Quantity:
            typeCell(grid, int(k), QStringLiteral("Numb"), QString::number(to.lines[k].quantity),
                refusedAsTyped ? Leave::Enter : step.leave);
            break;
        case DraftEdit::Price:
            typeCell(grid, int(k), QStringLiteral("ExTaxPrice"), to.lines[k].price.toString(2), step.leave);
            break;
        case DraftEdit::Remove:
            road::clickCell(grid, int(k), QStringLiteral("WareCode"));
            road::pressKey(Qt::Key_F3); // 真的删除吗？
            break;
        case DraftEdit::Add: {
            const Line &line = to.lines.back();
            if (sale && m_shop.methodOf(line.ware) == WareCostMethod::Parcel)
                queuePickers({ pickRows.front() });
            road::clickCell(grid, int(draft.step.lines.size()) - 1, QStringLiteral("WareCode"));
            road::pressKey(Qt::Key_F4);
            const int row = int(to.lines.size()) - 1;
            if (step.lookup == WarePick::Typed)
                typeCell(grid, row, QStringLiteral("WareCode"), line.ware, Leave::Enter);
            else
                pickWare(grid, row, line.ware, step.lookup);
            typeCell(grid, row, QStringLiteral("Numb"), QString::number(line.quantity),
                refusedAsTyped ? Leave::Enter : step.leave);
            if (!refusedAsTyped && !line.price.isZero())
                typeCell(grid, row, QStringLiteral("ExTaxPrice"), line.price.toString(2), step.leave);
            break;
        }
        case DraftEdit::Room:
            week::typeHeadCode(bill->StoragePair, step.room);
            break;
        case DraftEdit::None:
            break;
        }
        if (refusedAsTyped || m_driver.faults.size() > m_faultsSeen) {
            if (bill->isVisible())
                bill->close(); // 数据未存盘，是否退出！
            return;
        }
        if (bill->Edit_MoneySum->isVisible()) {
            Currency net;
            for (const Line &line : to.lines)
                net += line.net();
            week::typeIntoEdit(bill->Edit_MoneySum, to.paid ? net.toString(2) : QStringLiteral("0"));
        }
        if (pickLater) {
            // The first picker is closed by the driver without a choice.
            QTest::mouseClick(bill->Pane80, Qt::LeftButton); // 保 存
            laterShown = newMessages();
        }
        if (moved)
            queuePickers(pickRows);
        QTest::mouseClick(bill->Pane80, Qt::LeftButton); // 保 存
        if (bill->isVisible())
            bill->close();
    });
    week::openFromMenu(m_main, QStringLiteral("TFrmBillFind"), QStringLiteral("FormMode=21"));
    QStringList problems;
    if (!listed)
        return problems << QStringLiteral("draft %1 %2 is not listed to be changed").arg(kind).arg(draft.number);
    if (pickLater)
        problems << expectMessages(laterShown,
            { QStringLiteral("第%1行：没有选择出库的进货批次！").arg(firstLotRow + 1) }, "the draft saved without its parcel");
    const QStringList shown = newMessages();
    if (!refusal.isEmpty()) {
        m_result = QStringLiteral("refused");
        QStringList expected { refusal };
        if (zeroedAtSave)
            expected << QStringLiteral("第%1行：数量不能为空！").arg(edited + 1);
        problems << expectMessages(shown, expected, "the changed draft");
        if (tablesSnapshot(m_db) != before)
            problems << QStringLiteral("the refused change of the draft changed the tables");
        return problems;
    }
    problems << expectMessages(shown, {}, "the changed draft");
    const int pickersExpected = int(pickRows.size());
    if (m_pickersShown - pickersBefore != pickersExpected)
        problems << QStringLiteral("the parcel picker came up %1 times where %2 is right")
                        .arg(m_pickersShown - pickersBefore)
                        .arg(pickersExpected);
    m_drafts[chosen].step = to;
    m_drafts[chosen].parcels = parcels;
    return problems + checkDraftRows(m_drafts[chosen]);
}

// The stored draft holds the lines as changed, in the room its head names,
// under its own number and still a draft.
QStringList Clerk::checkDraftRows(const Draft &draft)
{
    const QString kind = QLatin1String(kindOf(draft.step.op));
    // A loss's lines name the room they leave, and carry no price.
    const bool loss = draft.step.op == Op::Loss;
    const auto rows = m_db.select(QStringLiteral("SELECT WareCode, Numb, %1, %2, Sign FROM %3 "
                                                 "WHERE ListType = ? AND ListNo = ? ORDER BY Id")
                                      .arg(QLatin1String(loss ? "0" : "ExTaxPrice"),
                                          QLatin1String(loss ? "OutStorageCode" : "StorageCode"), linesTableOf(kind)),
        { kind, draft.number });
    QStringList stored, expected;
    for (const auto &row : rows)
        stored << QStringLiteral("%1 %2 at %3 in %4%5")
                      .arg(row.value(0).toString().trimmed(), QString::number(row.value(1).toDouble()),
                          Currency::fromVariant(row.value(2)).toString(2), row.value(3).toString().trimmed(),
                          row.value(4).toString().contains(u'D') ? QString() : QStringLiteral(" posted"));
    for (const Line &line : draft.step.lines)
        expected << QStringLiteral("%1 %2 at %3 in %4")
                        .arg(line.ware, QString::number(line.quantity), line.price.toString(2), draft.step.room);
    std::sort(stored.begin(), stored.end());
    std::sort(expected.begin(), expected.end());
    if (stored == expected)
        return {};
    return { QStringLiteral("draft %1 %2 holds [%3] where [%4] is right")
                 .arg(kind)
                 .arg(draft.number)
                 .arg(stored.join(QStringLiteral("; ")), expected.join(QStringLiteral("; "))) };
}

} // namespace clerk
