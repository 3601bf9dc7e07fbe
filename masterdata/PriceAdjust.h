#pragma once

#include "platform/money/Currency.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class DataSet;
}
namespace platform::db {
class Connection;
}

namespace masterdata {

// The seven price levels of a ware, in the order of the formula lists.
struct PriceLevel
{
    QString caption;
    QString column;
};
const QList<PriceLevel> &PriceLevels();
// The operations, in the order of their list: "+", "-", "*", "/".
const QStringList &PriceOperationSigns();
const QStringList &PriceOperationCaptions(); // 加, 减, 乘, 除

// The work list's template for CreateTempTable and the statement that shows
// a work list made from it.
QString ChangePriceTemplate();
QString ChangePriceSql(const QString &scratchName);
// The wares the picker offers for the work list: usable ones (a record, not
// stopped) that the list does not hold yet.
QString PriceListPickerSql(const QString &scratchName);
// Takes one ware off the work list, or every ware.
void RemoveFromPriceList(platform::db::Connection &db, const QString &scratchName, const QString &wareCode);
void ClearPriceList(platform::db::Connection &db, const QString &scratchName);

// target := base sign value.
struct PriceFormula
{
    int base = 0; // index into PriceLevels
    QString sign; // one of PriceOperationSigns
    platform::Currency value;
    int target = 0;
};

// The refusal before any row changes: no row chosen, or * or / by 0.
std::optional<QString> PriceFormulaRefusal(const PriceFormula &formula, int chosenRows);
// base op value; nullopt when a subtraction would leave a buying, retail or
// trade price at 0 or below.
std::optional<platform::Currency> ApplyPriceFormula(const PriceFormula &formula, platform::Currency base);
inline const QString PriceNotPositiveMessage = QStringLiteral("买入价、零售价和批发价不能为零\r请修改公式！");

// Runs the formula over the chosen rows of the work list in list order,
// writing each row before the next one. Returns the row refused, or -1; the
// rows before it keep their new prices and it and the rows after it stay.
int RunPriceFormula(platform::DataSet &prices, const QList<int> &rows, const PriceFormula &formula);

// Writes the seven prices of every ware of the work list into WareFile in
// one statement. A buying, retail or trade price the list holds empty keeps
// the ware's price, since a ware without them can no longer be used on a
// bill.
void SaveAdjustedPrices(platform::db::Connection &db, const QString &scratchName);

} // namespace masterdata
