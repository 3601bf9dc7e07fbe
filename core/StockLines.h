#pragma once

// The stock lines of the account set, as one statement that the stock
// status, the stock ledger of a ware and the rebuild of the stock tables all
// read: every posted line of the four goods tables (Id > 0) by its kind's
// stock effect and amounts, the ones the posting moves the ledger by, and
// the opening stock as incoming lines dated before every bill. Reversed and
// red bills enter alike, so they cancel.

#include <QString>
#include <QVariantList>

// Columns, in this order: Id, HappenDate, ListType, ListNo, StockCode,
// WareCode, Docket, ComeNumb, ComeSum, OutNumb, OutSum, UnitSign, BatchNumb,
// ValidDate, UsefulLife. A line without batch carries the empty batch text
// and the empty date, as the posting keys its batch rows.
struct StockLinesStatement
{
    QString sql;
    QVariantList values;
};

// Every stock line, or those of one ware.
StockLinesStatement StockLinesSql(const QString &wareCode = {});

// The same lines totalled per ware (Room: per store room too; Batch: per
// room, batch and production date). Columns: WareCode[, StockCode[,
// BatchNumb, ValidDate]], Numb (in less out), Cost (in amount less out
// amount)[, UsefulLife (the largest, per batch)]. roomPrefix, when set,
// keeps the lines of rooms whose code starts with it (bound as an escaped
// LIKE value). Each kind's lines are read alone from the covering stock
// index of its table, already in ware order.
enum class StockGrouping { Ware, Room, Batch };
StockLinesStatement StockTotalsSql(StockGrouping grouping, const QString &roomPrefix = {});
