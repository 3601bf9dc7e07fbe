/*
 * Checks, saves and loads personnel records, and maintains the duty and tax-basis lists they refer
 * to. The check functions return a refusal or correction for the caller to show, or nullopt when
 * they object to nothing; the saving and deleting functions do not repeat those checks, so the
 * caller runs them first. Personnel rows refer to duties and tax bases by code, while the list
 * functions work with names, which are translated through DutyCodeOf and TaxBasisCodeOf. The date
 * checks use no database and are given today's date.
 */
#include "masterdata/PersonnelRecord.h"

#include "core/CodeUniqueness.h"
#include "core/GlobalSettings.h"
#include "core/QueryHelpers.h"
#include "core/TextHelpers.h"
#include "masterdata/RecordChecks.h"
#include "platform/db/Connection.h"

namespace masterdata {

using platform::Currency;
using platform::db::Connection;

namespace {

// The order must match personnelValues item by item, as values are bound by position.
// SavePersonnel splits this text at ", ", so the separator has to be exactly a comma and one
// space.
const QString personnelColumns = QStringLiteral(
    "PersonnelCode, DeptCode, PersonnelName, ImagePath, Sex, Birthday, IDCard, Culture, DutyCode, Birthplace, Tel, "
    "BP, Address, Postcode, EmployDate, Tax, TaxBasicCode, ReMark, ToSpell, EnterpriseID");

// Yields the 20 values for personnelColumns. ToSpell is not part of the record: it is worked out
// from the trimmed name on each save, so it follows a change of name. The flags are stored as 1 or
// 0.
QVariantList personnelValues(const PersonnelRecord &r)
{
    QString spell;
    GetPinyinInitials(r.name.trimmed(), spell);
    return { r.code.trimmed(), r.deptCode.trimmed(), r.name.trimmed(), r.imagePath, r.male ? 1 : 0,
        r.birthday.trimmed(), r.idCard.trimmed(), r.culture.trimmed(), r.dutyCode, r.birthplace.trimmed(),
        r.tel.trimmed(), r.bp.trimmed(), r.address.trimmed(), r.postcode.trimmed(), r.employDate.trimmed(),
        r.tax ? 1 : 0, r.tax ? r.taxBasicCode : 0, r.remark.trimmed(), spell, r.enterpriseId };
}

// Blank text gives a default Currency and is never handed to the parser.
Currency thresholdOf(const QString &text)
{
    return text.trimmed().isEmpty() ? Currency() : Currency::fromString(text.trimmed());
}

// A refusal of the duty and tax-basis lists, which focus no field.
Refusal listRefusal(const QString &icon, const QString &message)
{
    return Refusal { icon, message, QString(), false };
}

// Compares the name as passed; callers trim it first, because names are stored trimmed.
bool dutyExists(Connection &db, const QString &name)
{
    return db.exists(QStringLiteral("SELECT DutyCode FROM DutyFile WHERE DutyName = ?"), { name });
}

bool taxBasisExists(Connection &db, const QString &name)
{
    return db.exists(QStringLiteral("SELECT TaxBasicCode FROM TaxBasicFile WHERE TaxBasicName = ?"), { name });
}

} // namespace

// Returns the first refusal found, in the order of the tests, and names the field concerned where
// there is one. Blank means empty after trimming, so a code of spaces is refused like a missing
// one.
RefusalResult CheckPersonnel(
    Connection &db, RecordMode mode, const QString &editKey, const PersonnelRecord &record, bool taxBasisChosen)
{
    const QString code = record.code.trimmed();
    if (code.isEmpty())
        return Refusal { QStringLiteral("I"), QStringLiteral("员工编码不能为空，请填写！"),
            QStringLiteral("PersonnelCode") };
    // This code is reserved whatever the mode, and whether or not a row with it exists.
    if (code == AdministratorCode)
        return Refusal { QStringLiteral("W"), QStringLiteral("该编码被管理员占用，请重新录入！"),
            QStringLiteral("PersonnelCode"), true };
    if (record.name.trimmed().isEmpty())
        return Refusal { QStringLiteral("I"), QStringLiteral("员工姓名不能为空，请填写！"),
            QStringLiteral("PersonnelName") };
    if (record.deptCode.trimmed().isEmpty())
        return Refusal { QStringLiteral("I"), QStringLiteral("员工所属部门不能为空，请填写！"),
            QStringLiteral("DeptCode") };
    // A tax basis is demanded only of a person who is taxed; personnelValues stores 0 as the basis
    // of anyone else.
    if (record.tax && !taxBasisChosen)
        return Refusal { QStringLiteral("I"), QStringLiteral("扣税基准不能为空，请点击选择！"),
            QStringLiteral("TaxBasicCode") };
    // The photo's path comes from the file chooser, not from a limited field.
    if (const CheckResult wide = checkTextWidth(db, QStringLiteral("PersonnelFile"), QStringLiteral("ImagePath"),
            QStringLiteral("员工照片的文件路径"), record.imagePath))
        return Refusal { QStringLiteral("I"), wide->message, QString() };
    const UniqueCodeRule unique { QStringLiteral("PersonnelFile"), QStringLiteral("PersonnelCode") };
    // When editing, the code the row is stored under goes along, so that the person's own row can
    // be told from another's. A new record has no such row and passes a null value.
    if (CodeHeldByAnother(db, unique, { code, {}, {}, mode == RecordMode::Edit ? QVariant(editKey) : QVariant() }))
        return Refusal { QStringLiteral("I"), QStringLiteral("已经存在完全相同的员工编码，请重新录入！"),
            QStringLiteral("PersonnelCode") };
    return std::nullopt;
}

// editKey is the code the person had when loaded and is used only for an edit. record.code may
// differ from it, which is how a code gets changed.
void SavePersonnel(Connection &db, RecordMode mode, const QString &editKey, const PersonnelRecord &record)
{
    const QVariantList values = personnelValues(record);
    const QStringList columns = personnelColumns.split(QStringLiteral(", "));
    if (mode == RecordMode::New) {
        QStringList marks;
        // One mark per column, 20 in all, so the statement keeps in step when personnelColumns
        // grows.
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        db.exec(QStringLiteral("INSERT INTO PersonnelFile (%1) VALUES (%2)")
                    .arg(personnelColumns, marks.join(QStringLiteral(", "))),
            values);
    } else {
        QStringList sets;
        for (const QString &column : columns)
            sets << column + QStringLiteral(" = ?");
        // PersonnelCode is itself among the columns being set, so the row has to be found by its
        // former code. editKey is appended as the last value, the 21st, for the mark in the WHERE
        // clause.
        db.exec(
            QStringLiteral("UPDATE PersonnelFile SET %1 WHERE PersonnelCode = ?").arg(sets.join(QStringLiteral(", "))),
            QVariantList(values) << editKey);
    }
    // Marks the department as used. The flag is only ever set here; moving a person away leaves
    // the former department's flag as it was.
    if (!record.deptCode.trimmed().isEmpty())
        db.exec(
            QStringLiteral("UPDATE DeptFile SET UsedFlag = ? WHERE DeptCode = ?"), { 1, record.deptCode.trimmed() });
}

std::optional<LoadedPersonnel> LoadPersonnel(Connection &db, const QString &code)
{
    // The names of department, duty and tax basis come from subqueries, so a person whose code
    // matches no such record is still returned, with an empty name. The columns are read by
    // position below, 0 to 22, and adding one in the middle shifts the indexes after it.
    const platform::db::Rows rows = db.select(
        QStringLiteral("SELECT PersonnelName, DeptCode, (SELECT DeptName FROM DeptFile WHERE DeptCode = "
                       "PersonnelFile.DeptCode), DutyCode, (SELECT DutyName FROM DutyFile WHERE DutyCode = "
                       "PersonnelFile.DutyCode), TaxBasicCode, (SELECT TaxBasicName FROM TaxBasicFile WHERE "
                       "TaxBasicCode = PersonnelFile.TaxBasicCode), Culture, EmployDate, Tax, Sex, Birthday, IDCard, "
                       "Birthplace, Tel, BP, Address, Postcode, ReMark, ImagePath, UsedFlag, MoveFlag, EnterpriseID "
                       "FROM PersonnelFile WHERE PersonnelCode = ?"),
        { code });
    if (rows.empty())
        return std::nullopt;
    const platform::db::Row &row = rows.front();
    const auto text = [&row](int i) { return row.value(i).toString().trimmed(); };
    LoadedPersonnel loaded;
    PersonnelRecord &r = loaded.record;
    // The code is taken from the argument because the statement does not select it.
    r.code = code;
    r.name = text(0);
    r.deptCode = text(1);
    loaded.deptName = text(2);
    r.dutyCode = row.value(3).toInt();
    loaded.dutyName = text(4);
    r.taxBasicCode = row.value(5).toInt();
    loaded.taxBasicName = text(6);
    r.culture = text(7);
    // Keeps the date part only: "2020-03-01 00:00:00" becomes "2020-03-01". The birthday is cut in
    // the same way.
    r.employDate = text(8).left(10);
    r.tax = row.value(9).toInt() != 0;
    r.male = row.value(10).toInt() != 0;
    r.birthday = text(11).left(10);
    r.idCard = text(12);
    r.birthplace = text(13);
    r.tel = text(14);
    r.bp = text(15);
    r.address = text(16);
    r.postcode = text(17);
    r.remark = text(18);
    r.imagePath = text(19);
    loaded.usedFlag = row.value(20).toInt() != 0;
    loaded.moved = row.value(21).toInt() != 0;
    r.enterpriseId = row.value(22).toInt();
    return loaded;
}

// The flag read at load time settles the matter if it is set; only otherwise is MarkCodeUsed
// asked, which spares the query for people already known to be used.
bool PersonnelUsed(Connection &db, const LoadedPersonnel &loaded)
{
    return loaded.usedFlag
        || MarkCodeUsed(db, QStringLiteral("VerifyPersonnel"), QStringLiteral("PersonnelFile"),
            QStringLiteral("PersonnelCode"), loaded.record.code);
}

// Callers should go by found and not by the returned text: a department that exists but has a
// blank name gives found = true and an empty name. Stopped departments count as not found.
QString RunningDeptName(Connection &db, const QString &code, bool &found)
{
    QString result;
    LookupCode(
        db, QStringLiteral("DeptFile"), QStringLiteral("DeptCode"), code, QStringLiteral(" And StopFlag = 0"), result);
    found = !result.isEmpty();
    if (!found)
        return QString();
    QString name;
    QueryFieldValue(
        db, QStringLiteral("DeptName"), QStringLiteral("DeptFile"), QStringLiteral("DeptCode = ?"), name, { code });
    return name.trimmed();
}

QList<ShopEntry> ActiveShops(Connection &db)
{
    QList<ShopEntry> shops;
    for (const auto &row : db.select(QStringLiteral("SELECT EnterpriseID, FullName FROM EnterpriseShop WHERE "
                                                    "DeleteFlag = 0 ORDER BY EnterpriseID")))
        shops << ShopEntry { row.value(0).toInt(), row.value(1).toString().trimmed() };
    return shops;
}

QStringList DutyNames(Connection &db)
{
    QStringList names;
    for (const auto &row : db.select(QStringLiteral("SELECT DutyName FROM DutyFile ORDER BY DutyCode")))
        names << row.value(0).toString().trimmed();
    return names;
}

int DutyCodeOf(Connection &db, const QString &name)
{
    // A null result becomes 0 through toInt, so 0 stands for no duty found. Should several rows
    // share the name, the ordering puts the lowest code first.
    return db.scalar(QStringLiteral("SELECT DutyCode FROM DutyFile WHERE DutyName = ? ORDER BY DutyCode"), { name })
        .toInt();
}

RefusalResult AddDuty(Connection &db, const QString &name)
{
    if (dutyExists(db, name.trimmed()))
        return listRefusal(QStringLiteral("I"), QStringLiteral("已经存在完全相同的职务类别，请重新录入！"));
    // Only the name is supplied, leaving DutyCode to the database.
    db.exec(QStringLiteral("INSERT INTO DutyFile (DutyName) VALUES (?)"), { name.trimmed() });
    return std::nullopt;
}

RefusalResult RenameDuty(Connection &db, const QString &oldName, const QString &newName)
{
    // An unchanged name is refused too: it is "the same duty again".
    if (dutyExists(db, newName.trimmed()))
        return listRefusal(QStringLiteral("I"), QStringLiteral("已经存在完全相同的职务类别，请重新录入！"));
    // oldName is matched as passed, without trimming. Personnel rows hold the duty's code, so they
    // show the new name without being changed.
    db.exec(QStringLiteral("UPDATE DutyFile SET DutyName = ? WHERE DutyName = ?"), { newName.trimmed(), oldName });
    return std::nullopt;
}

// To be asked before DeleteDuty, which deletes without looking at who uses the duty. The inner
// query uses IN, so it covers several duties of the same name.
RefusalResult DutyDeleteRefusal(Connection &db, const QString &name)
{
    if (db.exists(QStringLiteral("SELECT PersonnelCode FROM PersonnelFile WHERE DutyCode IN "
                                 "(SELECT DutyCode FROM DutyFile WHERE DutyName = ?)"),
            { name }))
        return listRefusal(QStringLiteral("W"), QStringLiteral("该职务类别已经被使用，不能删除！"));
    return std::nullopt;
}

void DeleteDuty(Connection &db, const QString &name)
{
    db.exec(QStringLiteral("DELETE FROM DutyFile WHERE DutyName = ?"), { name });
}

QList<TaxBasis> TaxBases(Connection &db)
{
    QList<TaxBasis> bases;
    for (const auto &row : db.select(QStringLiteral("SELECT TaxBasicName, TaxBegining FROM TaxBasicFile ORDER BY "
                                                    "TaxBasicCode")))
        bases << TaxBasis { row.value(0).toString().trimmed(), Currency::fromVariant(row.value(1)) };
    return bases;
}

// Builds the text of a list entry, name first and then a plain colon and the threshold.
// TaxBasisNameOfEntry takes it apart again, so the two must agree on the separator.
QString TaxBasisEntry(const TaxBasis &basis, int moneyLen)
{
    return basis.name + QStringLiteral(":") + basis.threshold.toString(moneyLen) + QStringLiteral("元起");
}

QString TaxBasisNameOfEntry(const QString &entry)
{
    // Takes what stands before the first colon: "Basis:3500元起" gives "Basis". A name must
    // therefore hold no such colon itself to come back whole. Text without a colon is returned
    // unchanged.
    return entry.section(QLatin1Char(':'), 0, 0);
}

int TaxBasisCodeOf(Connection &db, const QString &name)
{
    // As with duties, a null result becomes 0, the value personnelValues also stores for people
    // who are not taxed.
    return db
        .scalar(QStringLiteral("SELECT TaxBasicCode FROM TaxBasicFile WHERE TaxBasicName = ? "
                               "ORDER BY TaxBasicCode"),
            { name })
        .toInt();
}

Currency TaxBasisThreshold(Connection &db, const QString &name)
{
    return Currency::fromVariant(
        db.scalar(QStringLiteral("SELECT TaxBegining FROM TaxBasicFile WHERE TaxBasicName = ?"), { name }));
}

RefusalResult AddTaxBasis(Connection &db, const QString &name, const QString &threshold)
{
    if (taxBasisExists(db, name.trimmed()))
        return listRefusal(QStringLiteral("I"), QStringLiteral("已经存在名称相同的扣税基准，请重新录入！"));
    // A blank threshold is accepted and stored as the default amount from thresholdOf.
    db.exec(QStringLiteral("INSERT INTO TaxBasicFile (TaxBasicName, TaxBegining) VALUES (?, ?)"),
        { name.trimmed(), thresholdOf(threshold).toVariant() });
    return std::nullopt;
}

RefusalResult ChangeTaxBasis(Connection &db, const QString &oldName, const QString &newName, const QString &threshold)
{
    // Unlike RenameDuty, an unchanged name is let through, since the threshold may be the only
    // thing being changed. Without the first condition the basis would collide with itself.
    if (newName.trimmed() != oldName && taxBasisExists(db, newName.trimmed()))
        return listRefusal(QStringLiteral("I"), QStringLiteral("已经存在相同名称的扣税基准，请重新录入！"));
    db.exec(QStringLiteral("UPDATE TaxBasicFile SET TaxBasicName = ?, TaxBegining = ? WHERE TaxBasicName = ?"),
        { newName.trimmed(), thresholdOf(threshold).toVariant(), oldName });
    return std::nullopt;
}

// To be asked before DeleteTaxBasis, which makes no such test. Only the stored basis code counts,
// so people saved as not taxed, with code 0, do not hold a basis through an earlier choice.
RefusalResult TaxBasisDeleteRefusal(Connection &db, const QString &name)
{
    if (db.exists(QStringLiteral("SELECT PersonnelCode FROM PersonnelFile WHERE TaxBasicCode IN "
                                 "(SELECT TaxBasicCode FROM TaxBasicFile WHERE TaxBasicName = ?)"),
            { name }))
        return listRefusal(QStringLiteral("W"), QStringLiteral("该扣税基准已经被使用，不能删除！"));
    return std::nullopt;
}

void DeleteTaxBasis(Connection &db, const QString &name)
{
    db.exec(QStringLiteral("DELETE FROM TaxBasicFile WHERE TaxBasicName = ?"), { name });
}

// Supplies the suggested birthday: 2024-05-10 gives the text for 2004-05-10.
QString TwentyYearsBefore(const QDate &date)
{
    return DateText(date.addYears(-20));
}

// The second value of a correction is the text proposed for the field. An unreadable date is
// returned as typed, while one that is out of range is replaced by today.
std::optional<DateCorrection> CheckEmployDate(
    const QString &employText, const QString &birthdayText, const QDate &today)
{
    const std::optional<QDate> employ = ParseDateText(employText, today);
    if (!employ)
        return DateCorrection { QStringLiteral("输入日期不合法！"), employText };
    const std::optional<QDate> birthday = ParseDateText(birthdayText, today);
    // Skipped when the birthday cannot be read, so a bad birthday does not block this field. Equal
    // dates pass; with a birthday of 2000-01-01, an employment date of 1999-12-31 is refused.
    if (birthday && *employ < *birthday)
        return DateCorrection { QStringLiteral("雇佣日期不能小于生日！"), DateText(today) };
    if (*employ > today)
        return DateCorrection { QStringLiteral("雇佣日期不能大于当前日期！"), DateText(today) };
    return std::nullopt;
}

std::optional<DateCorrection> CheckBirthday(const QString &birthdayText, const QString &employText, const QDate &today)
{
    const std::optional<QDate> employ = ParseDateText(employText, today);
    // The suggestion lies twenty years before the employment date, or before today if that date
    // cannot be read. Employment on 2020-03-01 gives 2000-03-01, which is always early enough to
    // pass the comparison below.
    const QString corrected = TwentyYearsBefore(employ.value_or(today));
    const std::optional<QDate> birthday = ParseDateText(birthdayText, today);
    if (!birthday)
        return DateCorrection { QStringLiteral("输入日期不合法！"), corrected };
    // Compared only when the employment date is readable; otherwise just the form of the birthday
    // is tested. As in CheckEmployDate, equal dates pass, so the two checks agree on the same
    // pair.
    if (employ && *birthday > *employ)
        return DateCorrection { QStringLiteral("生日不能大于雇佣日期！"), corrected };
    return std::nullopt;
}

} // namespace masterdata
