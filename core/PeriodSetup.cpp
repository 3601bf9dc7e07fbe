/*
 * Handles a date that falls in no accounting period. ResolveMissingPeriod warns the operator and,
 * if that operator may change the settings, offers to open the settings window at the year of the
 * date. The window runs under that operator's session, which is put back before the period is
 * looked up again.
 */
#include "core/PeriodSetup.h"

#include "core/AccountSetPeriods.h"
#include "core/LoginState.h"
#include "core/MainMenuItems.h"
#include "core/MainMenuParameters.h"
#include "core/OperationLog.h"
#include "core/Rights.h"
#include "core/Sound.h"
#include "core/UntMsgBox.h"
#include "core/WindowRegistry.h"

namespace {

constexpr int SettingsMenuNo = 1108;
const QString NoPeriodText = QStringLiteral("没有设置此会计期！");

// While the settings window is open the operator of the refused date works
// in it; what the session held before comes back afterwards.
class SessionForSettings
{
public:
    // The initializer list copies the globals before the body overwrites them. LogContent is saved
    // here too, although it is the caller that changes it.
    SessionForSettings(platform::db::Connection &db, const PeriodSetupOperator &who)
        : m_rights(CurrentRights)
        , m_code(CurrentUserCode)
        , m_name(CurrentUserName)
        , m_accountSet(AccountSetName)
        , m_logContent(LogContent)
    {
        CurrentRights.loadSwitches(db);
        CurrentRights.loadOperator(db, who.code);
        CurrentUserCode = who.code;
        CurrentUserName = who.name;
        AccountSetName = who.accountSet;
    }
    // Runs on leaving the block, also through an exception, so the earlier session comes back
    // either way.
    ~SessionForSettings()
    {
        CurrentRights = m_rights;
        CurrentUserCode = m_code;
        CurrentUserName = m_name;
        AccountSetName = m_accountSet;
        LogContent = m_logContent;
    }
    // A copy would restore the globals a second time when it is destroyed.
    SessionForSettings(const SessionForSettings &) = delete;
    SessionForSettings &operator=(const SessionForSettings &) = delete;

private:
    MenuRights m_rights;
    QString m_code;
    QString m_name;
    QString m_accountSet;
    QString m_logContent;
};

} // namespace

bool MayEditPeriods(platform::db::Connection &db, const QString &operatorCode)
{
    // A local object, so the check leaves CurrentRights untouched.
    MenuRights rights;
    rights.loadSwitches(db);
    rights.loadOperator(db, operatorCode);
    if (!rights.allows(SettingsMenuNo))
        return false;
    // The right to the item is not enough: one refused menu above it refuses the item too.
    for (int menu : MenuAncestors(SettingsMenuNo))
        if (!rights.allows(menu))
            return false;
    return true;
}

bool ResolveMissingPeriod(platform::db::Connection &db, const PeriodSetupOperator &who, const QString &date)
{
    PlayActionSound(5);
    // Without the right or a registered window there is nothing to offer, and the message has only
    // its confirm button.
    const bool offer = MayEditPeriods(db, who.code) && WindowRegistry::isRegistered(QStringLiteral("TFrmSetSys"));
    if (!offer) {
        ShowMsgBox(QStringLiteral("警告"), QStringLiteral("W"), NoPeriodText, QStringLiteral("确定"));
        return false;
    }
    // Only the answer 1 goes on to the settings; any other ends as still missing.
    if (ShowMsgBox(QStringLiteral("警告"), QStringLiteral("W"), NoPeriodText, QStringLiteral("设置期间"),
            QStringLiteral("取消"))
        != 1)
        return false;
    {
        SessionForSettings session(db, who);
        MenuHandOver = WindowHandOver();
        // The date text must begin with a four-digit year, as "2024-03-05" gives 2024.
        MenuHandOver.PeriodSetupYear = date.left(4).toInt();
        LogContent = QStringLiteral("<系统管理>基本设置");
        WindowRegistry::openWindow(QStringLiteral("TFrmSetSys"));
        // Emptied again so that the year does not reach the next window opened.
        MenuHandOver = WindowHandOver();
    }
    // The database decides, not the fact that the window was opened: if no period covering the
    // date was added, the result is false.
    return FindPeriod(db, date).has_value();
}
