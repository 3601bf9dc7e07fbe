/*
 * Changes the operator or the business date of a running session. Both functions check first and
 * return a refusal with the login state untouched; otherwise they update the global state and
 * redraw the status bar if the main window exists. The two Refuses functions let a window tell
 * refusals apart by their text.
 */
#include "admin/SessionChange.h"

#include "core/LoginState.h"
#include "core/Rights.h"
#include "core/UntMain.h"

using platform::db::Connection;

namespace {

const QString UnknownOperatorText = QStringLiteral("操作员名称错误，请重新填入！");
// Must stay identical to the text BusinessDateRefusal gives for a date without a period, or
// RefusesForMissingPeriod no longer recognises it.
const QString NoPeriodText = QStringLiteral("没有设置此会计期！");

QString operatorName(Connection &db, const QString &code)
{
    return db.scalar(QStringLiteral("SELECT PersonnelName FROM PersonnelFile WHERE PersonnelCode = ?"), { code })
        .toString();
}

} // namespace

std::optional<AdminRefusal> SwitchOperator(Connection &db, const QString &code, const QString &password)
{
    switch (CheckOperatorPassword(db, code, password, CurrentUnitSign)) {
    // Both cases give the same text, which RefusesOperatorName looks for; a wrong password gets a
    // different one.
    case OperatorCheck::EmptyCode:
    case OperatorCheck::UnknownOperator:
        return AdminRefusal { QStringLiteral("提示"), QStringLiteral("I"), UnknownOperatorText };
    case OperatorCheck::WrongPassword:
        return Warning(QStringLiteral("操作员口令错误，请重新填入！"));
    case OperatorCheck::Passed:
        break;
    }
    // Set first, because the name and the rights are then looked up with the trimmed code.
    CurrentUserCode = code.trimmed();
    CurrentUserName = operatorName(db, CurrentUserCode);
    ApplyUserRange(CurrentUserCode);
    if (FrmMain)
        FrmMain->WriteStatusBar();
    return std::nullopt;
}

std::optional<AdminRefusal> ChangeBusinessDate(Connection &db, const QString &date)
{
    const QString refusal = BusinessDateRefusal(db, date.trimmed(), SystemStartDate);
    if (!refusal.isEmpty())
        return Warning(refusal);
    ApplyLoginDate(db, date.trimmed());
    if (FrmMain)
        FrmMain->WriteStatusBar();
    return std::nullopt;
}

bool RefusesForMissingPeriod(const AdminRefusal &refusal)
{
    return refusal.text == NoPeriodText;
}

bool RefusesOperatorName(const AdminRefusal &refusal)
{
    return refusal.text == UnknownOperatorText;
}
