/*
 * Moves the basic settings between the account database, plain structs and the program's global
 * login state. Defaults are read into SystemDefaults, saved from it, and put into force by a
 * separate apply step, so saving alone leaves the running program unchanged. Switches and period
 * dates are written straight to their rows. Code levels go through the refusal checks before their
 * row is updated, with typeName choosing both the Len row and the master file to look into.
 */
#include "admin/SystemSettings.h"

#include "admin/SettingsRules.h"
#include "core/AccountSettings.h"
#include "core/GlobalSettings.h"
#include "core/TextHelpers.h"

using platform::Currency;
using platform::db::Connection;

SystemDefaults ReadSystemDefaults(Connection &db)
{
    SystemDefaults defaults;
    const auto rows
        = db.select(QStringLiteral("SELECT NumberLen, MoneyLen, Method, InputMethod, Rate, Rebate, ZeroRule, "
                                   "SellPriceRule, DefultDocPre FROM SysData ORDER BY Id LIMIT 1"));
    // Without a row the caller gets the initial values of the struct, such as 2 money decimals and
    // method "0".
    if (rows.empty())
        return defaults;
    const auto &row = rows.front();
    // The indexes follow the column order of the SELECT, so a column added in the middle shifts
    // those after it.
    defaults.numberLen = row.value(0).toInt();
    defaults.moneyLen = row.value(1).toInt();
    defaults.method = row.value(2).toString().trimmed();
    defaults.inputMethod = row.value(3).toString().trimmed();
    defaults.rate = Currency::fromVariant(row.value(4));
    defaults.rebate = Currency::fromVariant(row.value(5));
    defaults.zeroRule = row.value(6).toString();
    defaults.sellPriceRule = row.value(7).toString();
    defaults.retailPrefix = row.value(8).toString().trimmed();
    return defaults;
}

void SaveSystemDefaults(Connection &db, const SystemDefaults &defaults)
{
    // The values are bound by position and must stay in the order of the SET list. An UPDATE
    // creates no row, so on an empty table nothing is stored.
    db.exec(QStringLiteral("UPDATE SysData SET NumberLen = ?, MoneyLen = ?, Method = ?, InputMethod = ?, Rate = ?, "
                           "Rebate = ?, ZeroRule = ?, SellPriceRule = ?, DefultDocPre = ?"),
        { defaults.numberLen, defaults.moneyLen, defaults.method, defaults.inputMethod, defaults.rate.toVariant(),
            defaults.rebate.toVariant(), defaults.zeroRule, defaults.sellPriceRule, defaults.retailPrefix });
}

void ApplySystemDefaults(Connection &db, const SystemDefaults &defaults)
{
    InputMethodName = defaults.inputMethod;
    CostMethod = defaults.method;
    NumberLen = defaults.numberLen;
    MoneyLen = defaults.moneyLen;
    ZeroRule = defaults.zeroRule;
    // The same flag test as in ParseZeroRule; the two must agree, or the settings window and the
    // running program would differ. The empty check has to come first because at(0) needs a
    // character.
    ZeroRuleOn = !ZeroRule.isEmpty() && (ZeroRule.at(0) == QLatin1Char('y') || ZeroRule.at(0) == QLatin1Char('Y'));
    SellPriceRule = defaults.sellPriceRule;
    RetailPrefix = defaults.retailPrefix;
    ReadSysOptions(db);
    // Takes the two globals set above, so it has to follow them.
    SetDecimalFormats(NumberLen, MoneyLen);
    UpdatePosPrefix(db);
}

void ToggleSwitch(Connection &db, int id)
{
    // The database works out the new value, 0 to 1 and 1 to 0, so no earlier read is needed that
    // could be out of date by now.
    db.exec(QStringLiteral("UPDATE SysCon SET State = 1 - State WHERE Id = ?"), { id });
}

QList<PeriodRow> ReadYearPeriods(Connection &db, int year)
{
    QList<PeriodRow> periods;
    for (const auto &row : db.select(QStringLiteral("SELECT PeriodNumber, FirstDate, EndDate, State FROM PeriodSet "
                                                    "WHERE PeriodYear = ? ORDER BY PeriodNumber"),
             { year }))
        periods.append({ row.value(0).toInt(), row.value(1).toString().left(10), row.value(2).toString().left(10),
            row.value(3).toInt() != 0 });
    return periods;
}

void SetPeriodDate(Connection &db, int year, int number, bool endDate, const QString &date)
{
    // A column name cannot be bound as a parameter, so it is put into the text, picked from two
    // fixed names; the date, year and number are bound.
    db.exec(QStringLiteral("UPDATE PeriodSet SET %1 = ? WHERE PeriodYear = ? AND PeriodNumber = ?")
                .arg(endDate ? QStringLiteral("EndDate") : QStringLiteral("FirstDate")),
        { date, year, number });
}

QString CodedFileTable(int typeName)
{
    // The position is the typeName, so this list and the one in CodedFileMessageName must keep the
    // same order. A number outside 0 to 3 gives an empty string, which callers take as no such
    // file.
    static const QString tables[] = { QStringLiteral("WareFile"), QStringLiteral("SubjectFile"),
        QStringLiteral("CorpFile"), QStringLiteral("StoreRoomFile") };
    return typeName >= 0 && typeName < 4 ? tables[typeName] : QString();
}

QString CodedFileMessageName(int typeName)
{
    static const QString names[] = { QStringLiteral("【库存货品】"), QStringLiteral("【科目表】"),
        QStringLiteral("【单位档案】"), QStringLiteral("【仓库档案】") };
    return typeName >= 0 && typeName < 4 ? names[typeName] : QString();
}

CodeLevels ReadCodeLevels(Connection &db, int typeName)
{
    CodeLevels levels;
    const auto rows
        = db.select(QStringLiteral("SELECT Len1, Len2, Len3, Len4, Len5, Len6, TotalLen FROM Len WHERE TypeName = ?"),
            { typeName });
    if (rows.empty())
        return levels;
    for (int i = 0; i < 6; ++i)
        levels.lengths[i] = rows.front().value(i).toInt();
    // Keeps the count usable as a loop limit over the six lengths: a stored 0 becomes 1, a stored
    // 9 becomes 6.
    levels.count = qBound(1, rows.front().value(6).toInt(), 6);
    return levels;
}

bool CodedFileHasRecords(Connection &db, int typeName)
{
    const QString table = CodedFileTable(typeName);
    // The empty check keeps an unknown typeName from producing a SELECT without a table name.
    return !table.isEmpty() && db.exists(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table));
}

QString SaveCodeLevels(Connection &db, int typeName, const CodeLevels &levels)
{
    if (CodedFileTable(typeName).isEmpty())
        return {};
    if (const auto refusal = CodeLevelRefusal(
            levels.lengths, levels.count, CodedFileHasRecords(db, typeName), CodedFileMessageName(typeName)))
        return *refusal;
    // Levels beyond the count are stored as 0: lengths 2, 2, 3, 4 with a count of 3 are written as
    // 2, 2, 3, 0, 0, 0, then the count 3 and the typeName for the WHERE.
    QVariantList values;
    for (int i = 0; i < 6; ++i)
        values << (i < levels.count ? levels.lengths[i] : 0);
    values << levels.count << typeName;
    db.exec(QStringLiteral("UPDATE Len SET Len1 = ?, Len2 = ?, Len3 = ?, Len4 = ?, Len5 = ?, Len6 = ?, TotalLen = ? "
                           "WHERE TypeName = ?"),
        values);
    return {};
}
