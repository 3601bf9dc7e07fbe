#pragma once

// The clerk at work inside the running program: types each step through
// the real windows and checks the books against the shop's model.

#include "tests/app/ClerkSteps.h"

#include <QStringList>

#include <map>

class QTableView;
class TFormLookUpDialog;
class TFrmMain;
class TFrmBillBase;
class TFrmJoin;
class QTableView;
namespace platform::db {
class Connection;
}

namespace clerk {

using road::RoadDriver;

// The rows of the tables a refused operation must leave as they were.
QStringList tablesSnapshot(platform::db::Connection &db);
// A typed cell, left the way the step says.
void typeCell(QTableView *grid, int row, const QString &field, const QString &text, Leave how);
// The first line the shop cannot serve, or the number of lines; message
// says why.
size_t refusedLineOf(shop::ShopModel &shop, const Step &step, QString *message);
// The row of a pick list that lists the code; -1 when none does.
int rowOfCode(const TFormLookUpDialog &list, const QString &code);

struct Draft
{
    Step step;
    int number;
    std::vector<size_t> parcels;
};

// The clerk at work inside the running program.
class Clerk
{
public:
    Clerk(RoadDriver &driver, platform::db::Connection &db, TFrmMain *main, shop::ShopModel &shop)
        : m_driver(driver)
        , m_db(db)
        , m_main(main)
        , m_shop(shop)
    {
    }

    // Does the step and checks the books; the problems found are returned.
    QStringList perform(const Step &step);
    // The day's last checks.
    QStringList closeDay();
    // How often each operation was done, refused or found nothing to work on.
    std::map<QString, int> tally;

private:
    QStringList goodsBill(const Step &step);
    QStringList postDraft(const Step &step);
    QStringList orderedSale(const Step &step);
    QStringList reverse(const Step &step);
    QStringList moneyBill(const Step &step);
    QStringList rebuild();
    QStringList joinBill(const Step &step);
    QStringList incomeCostBill(const Step &step);
    void typeJoinHalf(TFrmJoin &window, const Step &step, size_t from, size_t to, size_t refusedLine);
    QStringList vouchers();
    QStringList modifyDraft(const Step &step);
    QStringList typeDraftChange(const Draft &draft, const Step &to, const std::vector<size_t> &parcels,
        const std::vector<size_t> &pickRows, size_t typedLine, size_t chosen, const Step &step);
    QStringList checkDraftRows(const Draft &draft);
    // The retail counter: an order rung up and paid, and the collection of
    // the open orders into bills.
    QStringList counterOrder(const Step &step);
    QStringList collectCounter();
    QStringList checkCollectedLines(const shop::Posting &posting);

    // The parcel picker that the next line brings up gets the given row.
    void pickParcelWhenAsked(size_t row);
    void typeGoodsBill(TFrmBillBase &window, const Step &step, size_t refusedLine);
    // The line's ware picked from the ware lookup, opened and picked as said.
    void pickWare(QTableView *grid, int row, const QString &ware, WarePick how);
    // The purchase's lines copied by its number, cut down to the step's.
    void typeReturnedLines(TFrmBillBase &window, const Step &step, size_t refusedLine);
    // The line the shop cannot serve was typed: 保 存 unless it was refused
    // already, then the window is closed.
    void leaveRefusedBill(TFrmBillBase &window, const Step &step);
    // The amount paid, then 保 存.
    void saveGoodsBill(TFrmBillBase &window, const Step &step, bool editorLeftOpen);
    // Messages shown since the last call.
    QStringList newMessages();
    QStringList checkLedger();
    QStringList checkBatchesAndDraws();
    QStringList checkStatusAndAnalyses();
    QStringList checkLineCosts(const shop::Posting &posting);
    QStringList expectMessages(const QStringList &shown, const QStringList &expected, const char *what);
    void book(const Step &step, int number);
    void bookConsignment(const Step &step, int number, Currency paid);
    int savedNumber(const QString &kind, int shown);

    RoadDriver &m_driver;
    platform::db::Connection &m_db;
    TFrmMain *m_main;
    shop::ShopModel &m_shop;
    // Nothing this step can work on: no draft, no bill, no stock.
    QStringList skipped()
    {
        m_result = QStringLiteral("skipped");
        return {};
    }

    std::vector<Draft> m_drafts;
    QString m_result;
    qsizetype m_faultsSeen = 0;
    int m_pickersShown = 0;
    int m_shownNumber = 0;
    QStringList m_lookupProblems;
};

} // namespace clerk
