#pragma once

// The cost method of a ware, decoded once from WareFile.PriceMethod.

#include <QString>

enum class WareCostMethod { MovingAverage, FirstInFirstOut, LastInFirstOut, Parcel };

// "0" moving average, "1" first in first out, "2" last in first out, "3"
// individual parcels; anything else (a ware without a method) counts as the
// moving average, which every ware has by default.
WareCostMethod WareCostMethodOf(const QString &stored);

// The code the method is stored under.
QString WareCostMethodCode(WareCostMethod method);

// Whether the method costs each outgoing line from the parcels that came in
// (first or last in first out).
bool CostsFromParcelOrder(WareCostMethod method);

// The method's name as lists and printed reports show it ("移动加权" …).
QString WareCostMethodName(WareCostMethod method);
// The name of a stored code; empty for a code that names no method.
QString WareCostMethodNameOf(const QString &stored);
