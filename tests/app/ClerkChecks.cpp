#include "tests/app/Clerk.h"

#include "tests/app/TradingWeek.h"

#include "core/KvLookUpDialog.h"
#include "core/KvPanel.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/db/Connection.h"
#include "queries/UntQueryBase.h"
#include "queries/UntStoragestatus.h"

#include <QTableView>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <set>
#include <tuple>

namespace clerk {

namespace {

// The kinds whose lines take goods out of a room's parcels.
bool drawsParcels(const QString &kind)
{
    static const QStringList kinds { QStringLiteral("XSD"), QStringLiteral("JHTHD"), QStringLiteral("TJDBD"),
        QStringLiteral("BSD"), QStringLiteral("WTDXD"), QStringLiteral("STDXTHD") };
    return kinds.contains(kind);
}

// A ware's quantity and value as a list shows them, as one text to compare.
QString shownAs(double quantity, Currency value)
{
    return QString::number(quantity) + QStringLiteral(" worth ") + value.rounded(2).toString(2);
}

} // namespace

// The batch ledger holds each ware's quantity per room, as the stock does
// (the clerk types no batch numbers); each line drawn from the parcels of a
// first-in or last-in ware names the parcels it took and how much.
QStringList Clerk::checkBatchesAndDraws()
{
    QStringList problems;
    std::map<QString, double> batches;
    for (const auto &row : m_db.select(QStringLiteral("SELECT WareCode, StorageCode, SUM(Numb) FROM StorageBatchTbl "
                                                      "GROUP BY WareCode, StorageCode")))
        batches[row.value(0).toString().trimmed() + u'/' + row.value(1).toString().trimmed()] = row.value(2).toDouble();
    std::set<QString> keys;
    for (const auto &[key, h] : m_shop.stock)
        keys.insert(key);
    for (const auto &[key, quantity] : batches)
        keys.insert(key);
    for (const QString &key : keys) {
        const double stored = batches.count(key) ? batches[key] : 0;
        const auto held = m_shop.stock.find(key);
        const double expected = held == m_shop.stock.end() ? 0 : held->second.quantity;
        if (stored != expected)
            problems << QStringLiteral("the batches of %1 hold %2 where %3 is right")
                            .arg(key, QString::number(stored), QString::number(expected));
    }

    // The parcels of a ware and room by their place in the model: the rows
    // of the ledger's parcel list, oldest first.
    std::map<QString, std::vector<int>> parcelIds;
    const auto parcelId = [&](const QString &ware, const QString &room, size_t lot) {
        const QString key = ware + u'/' + room;
        if (!parcelIds.count(key))
            for (const auto &row : m_db.select(QStringLiteral("SELECT Id FROM WareComeList WHERE WareCode = ? AND "
                                                              "StorageCode = ? ORDER BY Id"),
                     { ware, room }))
                parcelIds[key].push_back(row.value(0).toInt());
        const std::vector<int> &ids = parcelIds[key];
        const size_t row = m_shop.holding(ware, room).rowOfLot(lot);
        return row < ids.size() ? ids[row] : 0;
    };
    using Draw = std::tuple<int, int, double>; // line id, parcel id, quantity
    std::set<Draw> expected, stored;
    // The lines of those kinds, reversed or not: a reversal gives back
    // what its bill drew.
    std::set<int> drawing;
    // Each bill's line ids, oldest first, read once per lines table.
    std::map<QString, std::vector<int>> idsOfBill;
    std::set<QString> tables;
    for (const shop::Posting &p : m_shop.postings)
        if (drawsParcels(p.kind))
            tables.insert(linesTableOf(p.kind));
    for (const QString &table : tables)
        for (const auto &row : m_db.select(QStringLiteral("SELECT ListType, ListNo, Id FROM %1 ORDER BY Id").arg(table)))
            idsOfBill[row.value(0).toString().trimmed() + u' ' + QString::number(row.value(1).toInt())].push_back(
                row.value(2).toInt());
    for (const shop::Posting &p : m_shop.postings) {
        if (!drawsParcels(p.kind))
            continue;
        const std::vector<int> &lineIds = idsOfBill[p.kind + u' ' + QString::number(p.number)];
        drawing.insert(lineIds.begin(), lineIds.end());
        for (size_t i = 0; !p.reversed && i < p.lines.size() && i < lineIds.size(); ++i) {
            // A picked parcel is named on the line itself; the counter takes
            // lot wares from the oldest parcel on, as first-in wares.
            const WareCostMethod method = m_shop.methodOf(p.lines[i].ware);
            const bool byParcel = method == WareCostMethod::FirstInFirstOut || method == WareCostMethod::LastInFirstOut
                || (method == WareCostMethod::Parcel && p.rooms[i] == CounterRoom);
            if (!byParcel)
                continue;
            for (const auto &[lot, quantity] : p.draws[i])
                expected.insert({ lineIds[i], parcelId(p.lines[i].ware, p.rooms[i], lot), quantity });
        }
    }
    for (const auto &row : m_db.select(QStringLiteral("SELECT LineId, ParcelId, Numb FROM ParcelDraw")))
        if (drawing.count(row.value(0).toInt()))
            stored.insert({ row.value(0).toInt(), row.value(1).toInt(), row.value(2).toDouble() });
    const auto listed = [](const std::set<Draw> &draws) {
        QStringList rows;
        for (const auto &[line, parcel, quantity] : draws)
            rows << QStringLiteral("line %1 took %2 of parcel %3").arg(line).arg(quantity).arg(parcel);
        return rows.join(QStringLiteral(", "));
    };
    std::set<Draw> unexpected, missing;
    std::set_difference(stored.begin(), stored.end(), expected.begin(), expected.end(),
        std::inserter(unexpected, unexpected.end()));
    std::set_difference(expected.begin(), expected.end(), stored.begin(), stored.end(),
        std::inserter(missing, missing.end()));
    if (!unexpected.empty() || !missing.empty())
        problems << QStringLiteral("the parcel draws hold [%1] where [%2] is right")
                        .arg(listed(unexpected), listed(missing));
    return problems;
}

// The stock status's own list, over every room and for each room chosen
// with 选择仓库, and the net sales and profit of the two sales analyses.
QStringList Clerk::checkStatusAndAnalyses()
{
    std::vector<QString> rooms = Rooms;
    rooms.push_back(CounterRoom);
    // What each list showed: by ware, and by ware and room.
    std::map<QString, QString> shown;
    const auto read = [&shown](QWidget *window, const QString &room) {
        for (const auto &[ware, row] : week::stockStatusList(window))
            if (row.first != 0 || !row.second.isZero())
                shown[room.isEmpty() ? ware : ware + u'/' + room] = shownAs(row.first, row.second);
    };
    QStringList problems;
    m_driver.onWindow(QStringLiteral("TFrmStoragestatus"), [&](QWidget *window) {
        auto *status = static_cast<TFrmStoragestatus *>(window);
        road::waitUntil([&] { return status->DBGrid->model()->rowCount() > 0; }, 3000);
        read(window, {});
        for (const QString &room : rooms) {
            bool picked = false;
            m_driver.onWindow(QStringLiteral("TFormLookUpDialog"), [&](QWidget *w) {
                auto *list = static_cast<TFormLookUpDialog *>(w);
                road::waitUntil([&] { return rowOfCode(*list, room) >= 0; }, 3000);
                const int row = rowOfCode(*list, room);
                if (row < 0) {
                    list->reject();
                    return;
                }
                const QPoint at = list->DBGridLookUp->visualRect(list->DsLookUp->index(row, 0)).center();
                QTest::mouseClick(list->DBGridLookUp->viewport(), Qt::LeftButton, {}, at);
                QTest::keyClick(list->DBGridLookUp, Qt::Key_Return);
                picked = true;
            });
            road::activate(window);
            QTest::mouseClick(status->PanelSelectRoom, Qt::LeftButton); // 选择仓库
            road::waitUntil([&] { return picked; }, 3000);
            if (!picked) {
                problems << QStringLiteral("the stock status offers no room %1").arg(room);
                continue;
            }
            read(window, room);
        }
        window->close();
    });
    week::openFromMenu(m_main, QStringLiteral("TFrmStoragestatus"));
    problems << expectMessages(newMessages(), {}, "the stock status");
    std::map<QString, QString> expected;
    std::map<QString, std::pair<double, Currency>> perWare;
    for (const auto &[key, h] : m_shop.stock) {
        if (h.quantity == 0 && h.value.isZero())
            continue;
        expected[key] = shownAs(h.quantity, h.value);
        auto &[quantity, value] = perWare[key.section(u'/', 0, 0)];
        quantity += h.quantity;
        value += h.value;
    }
    for (const auto &[ware, row] : perWare)
        if (row.first != 0 || !row.second.isZero())
            expected[ware] = shownAs(row.first, row.second);
    std::map<QString, QString> both = shown;
    both.insert(expected.begin(), expected.end());
    for (const auto &[key, unused] : both)
        if (shown[key] != expected[key])
            problems << QStringLiteral("the stock status shows %1 with [%2] where [%3] is right")
                            .arg(key, shown[key], expected[key]);

    // Net sales: what the sales and both cycles' settlements took after
    // their discounts, less what the returns gave back; profit: that less
    // its output tax and what the goods cost.
    Currency net, cost, tax;
    const QStringList sold { QStringLiteral("XSD"), QStringLiteral("WTJSD"), QStringLiteral("STJSD") };
    for (const shop::Posting &p : m_shop.postings) {
        const int sign = sold.contains(p.kind) ? 1 : p.kind == QLatin1String("XSTHD") ? -1 : 0;
        for (size_t i = 0; sign != 0 && i < p.lines.size(); ++i) {
            const Currency amount = i < p.amounts.size() ? p.amounts[i] : p.lines[i].net();
            net += sign > 0 ? amount : -amount;
            cost += sign > 0 ? p.costs[i] : -p.costs[i];
        }
        // The output tax a counter's prices hold is no profit.
        if (sign != 0 && p.subjects.count(QStringLiteral("217102")))
            tax -= p.subjects.at(QStringLiteral("217102"));
    }
    std::map<QString, double> analysis;
    week::readSalesAnalyses(m_driver, analysis);
    week::openFromMenu(m_main, QStringLiteral("TFrmSellSort"));
    week::openFromMenu(m_main, QStringLiteral("TFrmSellCost"));
    problems << expectMessages(newMessages(), {}, "the sales analyses");
    const std::pair<const char *, Currency> figures[] = { { "ranking amount", net }, { "cost table amount", net },
        { "ranking profit", net - tax - cost }, { "cost table profit", net - tax - cost } };
    for (const auto &[what, right] : figures)
        if (Currency::fromDouble(analysis[what]).rounded(2) != right.rounded(2))
            problems << QStringLiteral("the sales analyses' %1 is %2 where %3 is right")
                            .arg(QLatin1String(what), QString::number(analysis[what], 'f', 2), right.toString(2));
    return problems;
}

} // namespace clerk
