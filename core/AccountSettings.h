#pragma once

#include "core/TextHelpers.h"
#include "platform/db/Connection.h"
#include "platform/money/Currency.h"

#include <QString>

#include <array>

// The account set's own settings, loaded when the main window is first shown
// and again after a change of account set (NumberLen, MoneyLen, ZeroRule and
// ZeroRuleOn are declared with the text helpers that use them).
extern bool SystemActivated;
extern platform::Currency DefaultRebate;
extern platform::Currency DefaultTaxRate;
extern QString CurrencySymbol;
extern QString CostMethod;
extern QString SellPriceRule;
extern QString RetailPrefix;
// Bill-number prefix by DocSet id, 1 to 100 (entry 0 unused).
extern std::array<QString, 101> DocPre;
// System switches by SysCon id, 0 to 51.
extern std::array<bool, 52> SysOption;
extern int MaxListId;

enum class SettingsLoadMode { FirstShow, AccountChange };

// SysData, the retail prefix (an empty one becomes "LS_" + computerName and is
// written back), the PosLink prefixes, DocPre and SysOption; rows whose id lies
// outside DocPre or SysOption are left out.
void ReadAccountSettings(platform::db::Connection &db, const QString &computerName);
// DocPre from DocSet and SysOption from SysCon, as the login and the settings
// windows reload them.
void ReadDocPrefixes(platform::db::Connection &db);
void ReadSysOptions(platform::db::Connection &db);
// The retail prefix this workstation gives an account set that has none.
QString DefaultRetailPrefix(const QString &computerName);
// RetailPrefix from SysData, read under a lock on the settings row: an empty
// one becomes "LS_" + computerName and is written back, and the PosLink rows
// follow it, all in one transaction.
void TakeRetailPrefix(platform::db::Connection &db, const QString &computerName);
// FixPre of PosLink (rows missing are made): RetailPrefix for sale orders (ListType 1), RetailPrefix +
// "TH" for return orders (ListType 2).
void UpdatePosPrefix(platform::db::Connection &db);
// The same on the data module's account set, as the settings windows call it.
void UpdatePosPrefix();
// The largest bill-line id in use (MaxListNo.MaxId); 0 without lines.
int ReadMaxListId(platform::db::Connection &db);

// The whole load: the status bar, the settings above, in mode FirstShow the
// workstation's sounds, in mode AccountChange the line-id counter, the
// account set's switches and the operator's rights, the decimal formats and
// the main window's colours. The main window's first show does the rest.
void LoadAccountSettings(SettingsLoadMode mode);
// [SetSound] of the settings file into SoundFlag and SoundType, events 1 to 6.
void ReadSoundSettings(const QString &iniFileName);

// SysData.SysActived as stored now, which another workstation may have set
// since the login; SystemActivated takes it.
bool ReadSystemActivated(platform::db::Connection &db);
// Activates the account set: the flag and the stock ledger built from the
// opening balances land together or not at all, so an activated set never
// lacks its opening stock. The flag is read again under a lock on SysData, so
// of two workstations activating at once only one rebuilds the ledger and the
// bills posted after it survive. Returns false, changing nothing, when the
// set was activated already. Sets SystemActivated.
bool ActivateAccountSet(platform::db::Connection &db);
