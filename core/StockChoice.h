#pragma once

// Choosing what an outgoing bill line takes from stock: a parcel (an incoming
// line of a ware costed by individual parcels) or a batch of the goods. The
// lists are shown by the bill subsystem's picker windows, which it installs
// here; the choice comes back through globals.

#include "platform/money/Currency.h"

#include <QString>
#include <QVariantList>

#include <functional>

namespace platform {
class DataSet;
}

// The parcel last chosen; all empty when the picker was left without one.
extern int PickedLotId;
extern double PickedLotQty;
extern QString PickedLotTable;
extern platform::Currency PickedLotPrice;

// What a picker window shows: two labels and its list, open on statement
// (which it may read again to sort it).
struct StockPickList
{
    QString label1;
    QString label2;
    platform::DataSet *rows = nullptr;
    QString statement;
    QVariantList params;
};

// Shows the list modally; true when a row was chosen, which is then the
// current row of rows.
using StockPickerWindow = std::function<bool(StockPickList &list)>;
void SetParcelPickerWindow(StockPickerWindow window);
void SetBatchPickerWindow(StockPickerWindow window);

// The parcels of the ware in the room, oldest first. Returns the chosen
// parcel's unit price (money decimals) and fills the Picked* globals; left
// without a choice it returns 0 and clears them, so a line never takes a
// parcel picked for another line.
platform::Currency SelectStockLot(
    const QString &wareCode, const QString &wareName, const QString &roomCode, const QString &roomName);

// The batches of the ware, in the room when one is given. True when the user
// chose one: batch := its number, ReportTitle := its production date (today
// when empty), ReportItem := its quantity ("0" when empty). Esc, the close
// box or an empty list choose nothing: batch stays as it was, so the line
// keeps its batch, quantity and date.
bool SelectBatchNo(
    const QString &wareCode, const QString &wareName, const QString &roomCode, const QString &roomName, QString &batch);

// The production date plus the whole months of the shelf life and the
// month's fraction as days of 30; empty when the date is no date.
QString BatchLossDate(const QString &productDate, double usefulLife);
