/*
 * Keeps the session's shop, operator and accounting period in globals and guards the way they are
 * set. The shop and start date are read first, since the login checks need the start date and shop
 * number as arguments. CheckLoginValues only judges the input; ApplyLogin then writes the globals
 * and does not repeat the password check, so the caller must have run the checks before. A later
 * change of business date follows the same pattern with BusinessDateRefusal and ApplyLoginDate.
 */
#include "core/LoginState.h"

#include "core/AccountSetPeriods.h"
#include "platform/security/PasswordHash.h"

#include <QDate>

using platform::db::Connection;

QString AccountSetName;
int CurrentUnitSign = 0;
QString ShopFullName;
QString ShopAddress;
QString ShopPhone;
QString ShopTaxNumber;
QString ShopBank;
QString ShopAccountNumber;
QString SystemStartDate;
QString CurrentUserCode;
QString CurrentUserName;
QString LoginDate;
// These stay 0 until ApplyLoginDate finds a period for the date.
int PeriodYear = 0;
int PeriodNumber = 0;
int PeriodCount = 0;

namespace {

// Shared by the operator list and the password check, so both accept the same people. Its
// placeholder comes last in both statements, hence unitSign is bound last. In SQL a null StopFlag
// makes the comparison unknown, which excludes the row.
const QString OperatorCondition = QStringLiteral("UserFlag = 1 AND StopFlag <> 1 AND EnterpriseID = ?");

} // namespace

void ReadHeadStoreAndStartDate(Connection &db)
{
    const auto shops = db.select(QStringLiteral("SELECT EnterpriseID, FullName, Address, Phone, TaxNumber, Bank, "
                                                "AccountNumber FROM EnterpriseShop WHERE EnterpriseID = 0"));
    // Without a head-store row the globals keep their present values.
    if (!shops.empty()) {
        const auto &shop = shops.front();
        CurrentUnitSign = shop.value(0).toInt();
        ShopFullName = shop.value(1).toString();
        ShopAddress = shop.value(2).toString();
        ShopPhone = shop.value(3).toString();
        ShopTaxNumber = shop.value(4).toString();
        ShopBank = shop.value(5).toString();
        ShopAccountNumber = shop.value(6).toString();
    }
    // Cut to the ten characters of YYYY-MM-DD, because the start date is later compared as text.
    // No row gives an empty text, which no login date is smaller than.
    SystemStartDate
        = db.scalar(QStringLiteral("SELECT FirstDate FROM SysData ORDER BY Id LIMIT 1")).toString().left(10);
}

QList<OperatorEntry> ReadOperators(Connection &db, int unitSign)
{
    QList<OperatorEntry> operators;
    for (const auto &row : db.select(QStringLiteral("SELECT PersonnelCode, PersonnelName FROM PersonnelFile WHERE ")
                 + OperatorCondition + QStringLiteral(" ORDER BY PersonnelCode"),
             { unitSign }))
        operators.append({ row.value(0).toString(), row.value(1).toString() });
    return operators;
}

OperatorCheck CheckOperatorPassword(Connection &db, const QString &operatorCode, const QString &password, int unitSign)
{
    const QString code = operatorCode.trimmed();
    if (code.isEmpty())
        return OperatorCheck::EmptyCode;
    const auto rows = db.select(
        QStringLiteral("SELECT APassWord FROM PersonnelFile WHERE PersonnelCode = ? AND ") + OperatorCondition,
        { code, unitSign });
    // Stopped staff, non-operators and operators of another shop all end here, because the
    // condition filters them out with the unknown codes.
    if (rows.empty())
        return OperatorCheck::UnknownOperator;
    if (!platform::security::verifyPassword(password, rows.front().value(0).toString()))
        return OperatorCheck::WrongPassword;
    return OperatorCheck::Passed;
}

// The date is checked before the operator, and the period last, so periodMissing is set only for
// someone whose password has already matched.
LoginCheckResult CheckLoginValues(Connection &db, const LoginInput &input, const QString &startDate, int unitSign)
{
    LoginCheckResult result;
    // Trimmed only for this test: a date with blanks around it goes on untrimmed and fails the
    // length check below.
    if (input.date.trimmed().isEmpty()) {
        result.message = QStringLiteral("登陆日期不能为空！");
        return result;
    }
    // A date that is no date would be stored on every bill of the session.
    if (!QDate::fromString(input.date, Qt::ISODate).isValid() || input.date.size() != 10) {
        result.message = QStringLiteral("输入日期不合法！");
        return result;
    }
    // Text order equals date order because year, month and day have fixed places and leading
    // zeros: 09-30 sorts before 10-01.
    if (input.date < startDate) {
        result.message = QStringLiteral("登陆日期不能小于启用日期！");
        return result;
    }
    switch (CheckOperatorPassword(db, input.operatorCode, input.password, unitSign)) {
    case OperatorCheck::EmptyCode:
        result.message = QStringLiteral("操作员不能为空！");
        return result;
    case OperatorCheck::UnknownOperator:
        result.message = QStringLiteral("操作员名称错误，请重新输入！");
        return result;
    case OperatorCheck::WrongPassword:
        result.message = QStringLiteral("操作员口令错误，请重新输入！");
        return result;
    case OperatorCheck::Passed:
        break;
    }
    // A session outside every period would post its bills into none.
    if (!FindPeriod(db, input.date)) {
        result.periodMissing = true;
        result.message = QStringLiteral("没有设置此会计期！");
        return result;
    }
    result.passed = true;
    return result;
}

bool ApplyLogin(Connection &db, const LoginInput &input, const QString &operatorName)
{
    // Comes first so that a date without a period leaves operator and LoginOk untouched.
    if (!ApplyLoginDate(db, input.date))
        return false;
    CurrentUserCode = input.operatorCode.trimmed();
    CurrentUserName = operatorName;
    LoginOk = 1;
    return true;
}

bool ApplyLoginDate(Connection &db, const QString &date)
{
    const auto period = FindPeriod(db, date);
    if (!period)
        return false;
    LoginDate = date;
    PeriodYear = period->year;
    PeriodNumber = period->number;
    // Counted for the period's own year, which need not be the calendar year of the date.
    PeriodCount = CountYearPeriods(db, period->year);
    return true;
}

// Applies the date rules of CheckLoginValues without an operator. An empty date has no message of
// its own here and fails the length test as invalid.
QString BusinessDateRefusal(Connection &db, const QString &date, const QString &startDate)
{
    if (date.size() != 10 || !QDate::fromString(date, Qt::ISODate).isValid())
        return QStringLiteral("输入日期不合法！");
    if (date < startDate)
        return QStringLiteral("登陆日期不能小于启用日期！");
    // A date outside every period would post bills into no period at all.
    if (!FindPeriod(db, date))
        return QStringLiteral("没有设置此会计期！");
    return {};
}

QString OperatorName(platform::db::Connection &db, const QString &stored)
{
    const QString code = stored.trimmed();
    if (code.isEmpty())
        return {};
    // Searches without OperatorCondition, so bills of staff stopped since then still show a name.
    const QString name
        = db.scalar(QStringLiteral("SELECT PersonnelName FROM PersonnelFile WHERE PersonnelCode = ?"), { code })
              .toString()
              .trimmed();
    return name.isEmpty() ? code : name;
}

QString OperatorNameOf(const QList<OperatorEntry> &entries, const QString &code)
{
    for (const OperatorEntry &entry : entries) {
        // Compares exactly, without trimming; the first match wins.
        if (entry.code == code)
            return entry.name;
    }
    return {};
}
