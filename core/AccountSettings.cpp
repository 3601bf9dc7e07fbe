/*
 * Holds the account set's settings as globals and fills them from the database, with the sound
 * settings coming from an ini file. LoadAccountSettings drives the load: the SysData values come
 * first, then the retail prefix, the document prefixes and the switches. A first show ends with
 * the sounds, while an account change goes on to steps that use the values just read.
 * ActivateAccountSet stands apart and changes the stored flag and the ledger in one transaction.
 */
#include "core/AccountSettings.h"

#include "core/GlobalSettings.h"
#include "core/LoginState.h"
#include "core/Rights.h"
#include "core/Sound.h"
#include "core/StockPostingLedger.h"
#include "core/TextHelpers.h"
#include "core/UntDm.h"
#include "core/UntMain.h"
#include "platform/ini/IniFile.h"
#include "platform/text/GbkText.h"

using platform::Currency;
using platform::db::Connection;

bool SystemActivated = false;
Currency DefaultRebate;
Currency DefaultTaxRate;
QString CurrencySymbol;
QString CostMethod = QStringLiteral("0");
QString SellPriceRule;
QString RetailPrefix;
std::array<QString, 101> DocPre;
std::array<bool, 52> SysOption{};
int MaxListId = 0;

namespace {
// "LS_" takes three of these, which leaves 17 for the computer name.
constexpr int RetailPrefixBytes = 20;
} // namespace

QString DefaultRetailPrefix(const QString &computerName)
{
    // The column holds 20 characters; a long host name is cut, never refused.
    return platform::text::gbkLeft(QStringLiteral("LS_") + computerName, RetailPrefixBytes);
}

void ReadAccountSettings(Connection &db, const QString &computerName)
{
    const auto rows = db.select(QStringLiteral("SELECT SysActived, Rebate, Rate, MoneyLen, NumberLen, MoneySign, Method, "
                                               "ZeroRule, SellPriceRule, DefultDocPre, Id FROM SysData ORDER BY Id LIMIT 1"));
    // Without a SysData row these globals keep their earlier values, and the prefixes and switches
    // below are still read.
    if (!rows.empty()) {
        const auto &row = rows.front();
        SystemActivated = row.value(0).toInt() != 0;
        DefaultRebate = Currency::fromVariant(row.value(1));
        DefaultTaxRate = Currency::fromVariant(row.value(2));
        MoneyLen = row.value(3).toInt();
        NumberLen = row.value(4).toInt();
        CurrencySymbol = row.value(5).toString().trimmed();
        CostMethod = row.value(6).toString().trimmed();
        ZeroRule = row.value(7).toString();
        // Only the first character counts and the text is not trimmed: "Yes" turns the rule on, "
        // Y" does not. The empty test must come first because at(0) needs a character.
        ZeroRuleOn = !ZeroRule.isEmpty() && (ZeroRule.at(0) == QLatin1Char('Y') || ZeroRule.at(0) == QLatin1Char('y'));
        SellPriceRule = row.value(8).toString();
        RetailPrefix = row.value(9).toString().trimmed();
    }
    // Reads the prefix again under the lock, since another workstation may have stored one after
    // the select above.
    TakeRetailPrefix(db, computerName);

    ReadDocPrefixes(db);
    ReadSysOptions(db);
}

void ReadDocPrefixes(Connection &db)
{
    // Cleared first, so an id the new set lacks does not keep the previous set's prefix.
    DocPre.fill(QString());
    for (const auto &row : db.select(QStringLiteral("SELECT Id, DocPre FROM DocSet"))) {
        const int id = row.value(0).toInt();
        // The array's index operator checks nothing, so an id of 101 has to be stopped here.
        if (id >= 1 && id < static_cast<int>(DocPre.size()))
            DocPre[id] = row.value(1).toString().trimmed();
    }
}

void ReadSysOptions(Connection &db)
{
    // A switch without a SysCon row is therefore off.
    SysOption.fill(false);
    for (const auto &row : db.select(QStringLiteral("SELECT Id, State FROM SysCon"))) {
        const int id = row.value(0).toInt();
        if (id >= 0 && id < static_cast<int>(SysOption.size()))
            SysOption[id] = row.value(1).toInt() != 0;
    }
}

void TakeRetailPrefix(Connection &db, const QString &computerName)
{
    // The settings row stays locked until the counter rows follow it, so of
    // workstations starting at once on a fresh set the first one's prefix is
    // the one every counter stores under.
    platform::db::Transaction transaction(db);
    const QString lock = db.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString();
    const auto rows = db.select(QStringLiteral("SELECT DefultDocPre, Id FROM SysData ORDER BY Id LIMIT 1") + lock);
    if (!rows.empty()) {
        RetailPrefix = rows.front().value(0).toString().trimmed();
        // The value was trimmed, so a prefix of blanks alone is replaced too.
        if (RetailPrefix.isEmpty()) {
            RetailPrefix = DefaultRetailPrefix(computerName);
            db.exec(QStringLiteral("UPDATE SysData SET DefultDocPre = ? WHERE Id = ?"),
                { RetailPrefix, rows.front().value(1) });
        }
    }
    // Runs for a prefix already stored as well, and before the commit, so the row lock still
    // covers it.
    UpdatePosPrefix(db);
    transaction.commit();
}

void UpdatePosPrefix(Connection &db)
{
    // The rows come with the set; one missing is made, not left to number
    // every order 1.
    const QString upsert = QStringLiteral("INSERT INTO PosLink (ListType, FixPre, PosMaxLinkNo) VALUES (?, ?, 0) "
                                          "ON CONFLICT (ListType) DO UPDATE SET FixPre = excluded.FixPre");
    // On an existing row only FixPre changes and PosMaxLinkNo keeps its count; the 0 is for a new
    // row. Prefix "LS_PC1" gives "LS_PC1" here and "LS_PC1TH" below.
    db.exec(upsert, { 1, RetailPrefix });
    db.exec(upsert, { 2, RetailPrefix + QStringLiteral("TH") });
}

void UpdatePosPrefix()
{
    UpdatePosPrefix(DM->accountSet());
}

int ReadMaxListId(Connection &db)
{
    // The view spans the bill tables; an account set without them has no lines.
    if (!db.tableExists(QStringLiteral("MaxListNo")))
        return 0;
    return db.scalar(QStringLiteral("SELECT MaxId FROM MaxListNo")).toInt();
}

void ReadSoundSettings(const QString &iniFileName)
{
    platform::IniFile ini(iniFileName);
    ini.load();
    const QString section = QStringLiteral("SetSound");
    for (int event = 1; event <= 6; ++event) {
        const QString flagKey = QStringLiteral("SoundFlag%1").arg(event);
        const QString typeKey = QStringLiteral("SoundType%1").arg(event);
        // An absent key leaves the current value; a present one turns the sound on only when it
        // reads "1".
        if (ini.hasKey(section, flagKey))
            SoundFlag[event] = ini.readString(section, flagKey).trimmed() == QLatin1String("1");
        if (ini.hasKey(section, typeKey))
            SoundType[event] = ini.readInteger(section, typeKey, SoundType[event]);
    }
}

void LoadAccountSettings(SettingsLoadMode mode)
{
    if (FrmMain)
        FrmMain->WriteStatusBar();
    Connection &db = DM->accountSet();
    ReadAccountSettings(db, ComputerName);
    if (mode == SettingsLoadMode::FirstShow) {
        ReadSoundSettings(IniFileName);
        return;
    }
    MaxListId = ReadMaxListId(db);
    // The new set's own switches hold, not those of the set left behind.
    ApplyMenuGroups();
    ApplyUserRange(CurrentUserCode);
    // Must follow ReadAccountSettings, which sets both lengths for the new set.
    SetDecimalFormats(NumberLen, MoneyLen);
    if (FrmMain)
        FrmMain->PaintPalette();
}

bool ReadSystemActivated(Connection &db)
{
    SystemActivated = db.scalar(QStringLiteral("SELECT SysActived FROM SysData ORDER BY Id LIMIT 1")).toInt() != 0;
    return SystemActivated;
}

bool ActivateAccountSet(Connection &db)
{
    // SQLite's write transaction already holds the whole file; PostgreSQL
    // needs the row lock, which a second activation waits on and then reads
    // the committed flag through.
    platform::db::Transaction transaction(db);
    const QString lock = db.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString();
    // Asks the database rather than SystemActivated, which may be out of date on this workstation.
    const bool already =
        db.scalar(QStringLiteral("SELECT SysActived FROM SysData ORDER BY Id LIMIT 1") + lock).toInt() != 0;
    if (!already) {
        // Marks every SysData row, though the reads look only at the lowest Id.
        db.exec(QStringLiteral("UPDATE SysData SET SysActived = 1"));
        RebuildLedgerFromOpeningBalances(db);
    }
    transaction.commit();
    // Set after the commit, so an exception before this point leaves the global as it was.
    SystemActivated = true;
    return !already;
}
