#pragma once

#include "core/LineArithmetic.h"
#include "platform/db/Connection.h"
#include "platform/money/Currency.h"

#include <QList>
#include <QString>

// The stock ledger of one ware over a date range: the balance brought
// forward, every stock line of the range with the running balance after it
// (in line-id order, so a bill entered later with an earlier date sits by
// its id), and the outgoing totals of the range.
struct StockLedgerRow
{
    int id = 0;
    QString happenDate;
    QString listType;
    int listNo = 0;
    QString stockCode;
    QString docket;
    double comeNumb = 0;
    platform::Currency comePrice;
    platform::Currency comeSum;
    double outNumb = 0;
    platform::Currency outPrice;
    platform::Currency outSum;
    double leaveNumb = 0;
    platform::Currency leavePrice;
    platform::Currency leaveSum;
    int pxh = 2; // 1 brought forward, 2 a line, 3 the range's outgoing totals
    int unitSign = 100;
};

// roomPrefix keeps the rooms whose code starts with it (all when empty).
QList<StockLedgerRow> StockLedgerRows(platform::db::Connection &db, const QString &wareCode, const QString &roomPrefix,
    const QString &from, const QString &to, const LineRounding &rounding);

// The ledger's rows in a scratch table of the workstation, as the ledger
// window lists and prints them; returns its name.
QString WriteStockLedger(platform::db::Connection &db, const QList<StockLedgerRow> &rows);
