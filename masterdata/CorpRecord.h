/*
 * Carries one partner unit between its dialog and CorpFile, with the code kept as category and
 * segment and joined only by fullCode.
 */
#pragma once

#include "masterdata/RecordChecks.h"
#include "platform/money/Currency.h"

#include <QString>

#include <optional>

namespace masterdata {

// One partner unit as its dialog enters it.
struct CorpRecord
{
    QString category = CodeLevels::AllCategory;
    QString segment;
    QString corpName;
    QString corpShortName;
    // A new unit starts as both supplier and customer; checkCorp refuses a unit with neither mark.
    bool dealer = true;
    bool customer = true;
    // Stored only for a customer.
    platform::Currency creditMoney;
    QString address;
    QString postcode;
    QString tel;
    QString fax;
    QString linkman;
    QString bank;
    QString accounts;
    QString taxNo;
    QString reMark;
    // Filled by loadCorp from UsedFlag; saveCorp does not write it.
    bool used = false;

    QString fullCode() const { return CodeLevels::fullCode(category, segment); }
};

// Counted in GBK bytes, not characters.
constexpr int CorpShortNameBytes = 8;

std::optional<CorpRecord> loadCorp(platform::db::Connection &db, const QString &corpCode);
CheckResult checkCorp(platform::db::Connection &db, const CorpRecord &corp, int segmentLength, SaveMode mode,
                      const QString &editKey);
void saveCorp(platform::db::Connection &db, const CorpRecord &corp, SaveMode mode, const QString &editKey);

} // namespace masterdata
