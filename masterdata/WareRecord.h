#pragma once

#include "masterdata/RecordChecks.h"
#include "platform/money/Currency.h"

#include <QString>

#include <optional>

namespace masterdata {

// One ware as its dialog enters it. Rates are fractions (0.17 for 17%).
struct WareRecord
{
    QString category = CodeLevels::AllCategory;
    QString segment;
    QString wareName;
    QString shortName;
    QString standard;
    QString type;
    QString unit;
    QString trademark;
    QString home;
    QString barCode;
    QString authorizeCode;
    QString validTicket;
    QString reMark;
    QString imagePath;
    double usefulLife = 0;
    double singleMax = 0;
    QString priceMethod = QStringLiteral("0");
    platform::Currency buyPrice;
    platform::Currency retailPrice;
    platform::Currency tradePrice;
    platform::Currency price1;
    platform::Currency price2;
    platform::Currency price3;
    platform::Currency price4;
    double cess = 0;
    double agioRate = 0;
    double maxNumber = 9999;
    double minNumber = 100;
    // Read only: kept by the stock-limit warning list and by the use views.
    bool maxMinAlert = false;
    bool used = false;

    QString fullCode() const { return CodeLevels::fullCode(category, segment); }
};

// The short name's limit in GBK bytes.
constexpr int WareShortNameBytes = 8;
// The short name a full name gives when none was typed.
QString defaultShortName(const QString &wareName);

// The tax and discount rates as typed, in percent: each must be filled in
// and at most 100, since a fraction above 1 would be stored. The refusal
// names the field EditCess or EditAgioRate.
CheckResult checkWareRates(const QString &cessText, const QString &agioRateText);

std::optional<WareRecord> loadWare(platform::db::Connection &db, const QString &wareCode);
// The checks of a save in the order the dialog shows them.
CheckResult checkWare(platform::db::Connection &db, const WareRecord &ware, int segmentLength, SaveMode mode,
                      const QString &editKey);
// Inserts or updates the ware (texts trimmed) and carries a changed name into
// its copies. Call checkWare first.
void saveWare(platform::db::Connection &db, const WareRecord &ware, SaveMode mode, const QString &editKey);

} // namespace masterdata
