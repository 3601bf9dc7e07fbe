#pragma once

#include "core/GlobalSettings.h"
#include "platform/db/Connection.h"

#include <QList>
#include <QPair>
#include <QString>

// Who works, for which shop, on which business date and accounting period:
// set by a successful login and read by every window (LoginOk is declared
// with the start-up's globals).
extern QString AccountSetName;
extern int CurrentUnitSign; // read from the head-store row, so always 0
extern QString ShopFullName;
extern QString ShopAddress;
extern QString ShopPhone;
extern QString ShopTaxNumber;
extern QString ShopBank;
extern QString ShopAccountNumber;
extern QString SystemStartDate;
extern QString CurrentUserCode;
extern QString CurrentUserName;
extern QString LoginDate;
extern int PeriodYear;
extern int PeriodNumber;
extern int PeriodCount;

struct OperatorEntry
{
    QString code;
    QString name;
};

// The head store's row of EnterpriseShop into CurrentUnitSign and the Shop*
// globals, SysData.FirstDate into SystemStartDate.
void ReadHeadStoreAndStartDate(platform::db::Connection &db);
// The operators of a shop: UserFlag 1, not stopped, in code order.
QList<OperatorEntry> ReadOperators(platform::db::Connection &db, int unitSign);
// The name of code among entries; empty when it is not there.
QString OperatorNameOf(const QList<OperatorEntry> &entries, const QString &code);
// The name a lister or operator column shows for what it stores: the staff
// member's name for a staff code, else the stored text as it is (a name
// stored by an earlier save).
QString OperatorName(platform::db::Connection &db, const QString &stored);

struct LoginInput
{
    QString date;
    QString operatorCode;
    QString password;
};

struct LoginCheckResult
{
    bool passed = false;
    QString message; // the refusal, or empty
    bool periodMissing = false; // refused only because no period holds the date
};

// Whether code names an operator of the shop (UserFlag 1, not stopped) whose
// stored hash the password matches; the login and the change of operator
// share it and each shows its own texts.
enum class OperatorCheck { Passed, EmptyCode, UnknownOperator, WrongPassword };
OperatorCheck CheckOperatorPassword(
    platform::db::Connection &db, const QString &code, const QString &password, int unitSign);

// The login checks in their order; the first that fails gives its message.
// Reads nothing but the account set and changes no global.
LoginCheckResult CheckLoginValues(
    platform::db::Connection &db, const LoginInput &input, const QString &startDate, int unitSign);

// Sets the login state after the checks passed: LoginDate, the operator,
// PeriodYear, PeriodNumber and PeriodCount of the period that holds the date.
// AccountSetName is left to the caller. False, changing nothing, when no
// period holds the date.
bool ApplyLogin(platform::db::Connection &db, const LoginInput &input, const QString &operatorName);

// The business date and its period together: LoginDate, PeriodYear and
// PeriodNumber of the period that holds the date, PeriodCount of its year.
// False, changing nothing, when no period holds the date.
bool ApplyLoginDate(platform::db::Connection &db, const QString &date);

// The checks of a change of business date: a real "YYYY-MM-DD" date, not
// before the start date, inside an accounting period. Empty when it passes.
QString BusinessDateRefusal(platform::db::Connection &db, const QString &date, const QString &startDate);
