#pragma once

// What a bill line must hold before its bill is stored, whichever way its
// cells were left: the thing it is about known, a quantity or an amount,
// and on lines whose goods leave the room the cost their ware's method
// takes when its code is left (the room's unit cost, or the parcel drawn).

#include <QString>

#include <functional>
#include <optional>

namespace platform::db {
class Connection;
}

struct LineWholeRule
{
    QString keyTitle; // "货品编码", "收入帐户编码"
    // True when the code may stand on a line of this bill.
    std::function<bool(const QString &code)> keyKnown;
    QString quantityTitle; // empty: the line has no quantity to check
    QString amountTitle; // empty: the line has no amount to check
    bool leavesStock = false;
};

// One line as the grid shows it.
struct LineValues
{
    QString key;
    double quantity = 0;
    double amount = 0;
    bool costSet = false; // CostPrice holds a value
    int parcel = 0; // BatchNo
};

// What the line still lacks.
enum class LineGap { None, KeyMissing, KeyUnknown, Quantity, Amount, Cost, Parcel };

// The first gap of a line; the cost method ("0" to "3") is asked only for
// lines whose goods leave.
LineGap FindLineGap(
    const LineWholeRule &rule, const LineValues &line, const std::function<QString(const QString &ware)> &costMethodOf);

// The refusal naming the line (1 for the first) and what it lacks.
QString LineGapMessage(LineGap gap, int lineNumber, const LineWholeRule &rule, const QString &key);
