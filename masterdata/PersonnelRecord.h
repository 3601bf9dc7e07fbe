#pragma once

#include "core/Rights.h"
#include "masterdata/ListRecords.h"
#include "platform/money/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace platform::db {
class Connection;
}

namespace masterdata {

// The built-in administrator's code (AdministratorCode of core/Rights.h):
// no staff member may take it.
using ::AdministratorCode;

// A staff record as the staff dialog enters it.
struct PersonnelRecord
{
    QString code;
    QString name;
    QString deptCode;
    int enterpriseId = 0;
    int dutyCode = 0;
    QString culture;
    QString employDate; // "YYYY-MM-DD"
    bool tax = false;
    int taxBasicCode = 0; // 0 when no tax is levied
    bool male = true;
    QString birthday;
    QString idCard;
    QString birthplace;
    QString tel;
    QString bp;
    QString address;
    QString postcode;
    QString remark;
    QString imagePath;
};

// In their order: code, the reserved code, name, department, a chosen tax
// basis when tax is levied, another row with the same code.
RefusalResult CheckPersonnel(platform::db::Connection &db, RecordMode mode, const QString &editKey,
    const PersonnelRecord &record, bool taxBasisChosen);
// Inserts, or updates the row of editKey; texts trimmed, ToSpell made from
// the name, the basis 0 without tax. The department is marked used.
void SavePersonnel(
    platform::db::Connection &db, RecordMode mode, const QString &editKey, const PersonnelRecord &record);

struct LoadedPersonnel
{
    PersonnelRecord record;
    QString deptName;
    QString dutyName;
    QString taxBasicName;
    bool usedFlag = false;
    bool moved = false; // transferred to another shop
};
std::optional<LoadedPersonnel> LoadPersonnel(platform::db::Connection &db, const QString &code);
// UsedFlag, else the staff use view (which then sets UsedFlag).
bool PersonnelUsed(platform::db::Connection &db, const LoadedPersonnel &loaded);

// The department a typed code names: a running department; empty when none.
QString RunningDeptName(platform::db::Connection &db, const QString &code, bool &found);

struct ShopEntry
{
    int id = 0;
    QString fullName;
};
// The shops not deleted, in id order.
QList<ShopEntry> ActiveShops(platform::db::Connection &db);

// Duties, in code order.
QStringList DutyNames(platform::db::Connection &db);
// 0 when no duty has the name.
int DutyCodeOf(platform::db::Connection &db, const QString &name);
// Refusals leave the table unchanged.
RefusalResult AddDuty(platform::db::Connection &db, const QString &name);
RefusalResult RenameDuty(platform::db::Connection &db, const QString &oldName, const QString &newName);
RefusalResult DutyDeleteRefusal(platform::db::Connection &db, const QString &name);
void DeleteDuty(platform::db::Connection &db, const QString &name);

struct TaxBasis
{
    QString name;
    platform::Currency threshold;
};
QList<TaxBasis> TaxBases(platform::db::Connection &db);
// Name, ":", the threshold with moneyLen decimals and "元起".
QString TaxBasisEntry(const TaxBasis &basis, int moneyLen);
// The name part of an entry (before ":").
QString TaxBasisNameOfEntry(const QString &entry);
int TaxBasisCodeOf(platform::db::Connection &db, const QString &name);
platform::Currency TaxBasisThreshold(platform::db::Connection &db, const QString &name);
// An empty threshold counts as 0.
RefusalResult AddTaxBasis(platform::db::Connection &db, const QString &name, const QString &threshold);
RefusalResult ChangeTaxBasis(
    platform::db::Connection &db, const QString &oldName, const QString &newName, const QString &threshold);
RefusalResult TaxBasisDeleteRefusal(platform::db::Connection &db, const QString &name);
void DeleteTaxBasis(platform::db::Connection &db, const QString &name);

// The checks of the two dates when their edit is left. A refusal names the
// message (empty for a silent correction) and the text the edit gets.
struct DateCorrection
{
    QString message;
    QString text;
};
// The date of employment: a date, not before the birthday, not after today.
std::optional<DateCorrection> CheckEmployDate(
    const QString &employText, const QString &birthdayText, const QDate &today);
// The birthday: a date not after the date of employment; otherwise the date
// of employment's day twenty years earlier.
std::optional<DateCorrection> CheckBirthday(const QString &birthdayText, const QString &employText, const QDate &today);
// Today's day and month twenty years ago, the default birthday.
QString TwentyYearsBefore(const QDate &date);

} // namespace masterdata
