/*
 * Makes staff members operators of the program, removes them again and changes their passwords. An
 * operator is a PersonnelFile row with UserFlag 1 together with rights in UserRange, and adding or
 * deleting one changes both in a single transaction. Where an AdminRefusal may be returned,
 * nullopt means done or allowed. DeleteOperator checks nothing itself, so callers must ask
 * DeleteOperatorRefusal first.
 */
#include "admin/Operators.h"

#include "core/Rights.h"
#include "platform/security/PasswordHash.h"

using platform::db::Connection;
using platform::db::Transaction;

QList<OperatorEntry> ReadOperatorCandidates(Connection &db, int unitSign)
{
    QList<OperatorEntry> candidates;
    // In SQL a NULL flag fails the <> 1 test too, so such a person is not offered.
    for (const auto &row : db.select(QStringLiteral("SELECT PersonnelCode, PersonnelName FROM PersonnelFile "
                                                    "WHERE UserFlag <> 1 AND StopFlag <> 1 AND EnterpriseID = ? "
                                                    "ORDER BY PersonnelCode"),
             { unitSign }))
        candidates.append({ row.value(0).toString(), row.value(1).toString() });
    return candidates;
}

std::optional<AdminRefusal> AddOperator(Connection &db, const NewOperator &input, int unitSign, const QString &grantor)
{
    const QString code = input.code.trimmed();
    if (code.isEmpty())
        return AdminRefusal { QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("用户姓名不允许为空！") };
    if (input.password != input.confirmation)
        return AdminRefusal { QStringLiteral("错误"), QStringLiteral("W"), QStringLiteral("口令与校验口令不一致！") };
    // Tested before the candidate check below, which would also turn down an existing operator but
    // with the message for a missing name.
    if (db.exists(QStringLiteral("SELECT 1 FROM PersonnelFile WHERE PersonnelCode = ? AND UserFlag = 1 "
                                 "AND StopFlag <> 1 AND EnterpriseID = ?"),
            { code, unitSign }))
        return Warning(QStringLiteral("操作员已存在，请重新选择"));
    // Only a staff member the list offers: of this shop and still working.
    if (!db.exists(QStringLiteral("SELECT 1 FROM PersonnelFile WHERE PersonnelCode = ? AND UserFlag <> 1 "
                                  "AND StopFlag <> 1 AND EnterpriseID = ?"),
            { code, unitSign }))
        return AdminRefusal { QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("用户姓名不允许为空！") };

    const QString hash = platform::security::hashPassword(input.password);
    Transaction transaction(db);
    db.exec(QStringLiteral("UPDATE PersonnelFile SET UserFlag = 1, APassWord = ? WHERE PersonnelCode = ? "
                           "AND StopFlag <> 1"),
        { hash, code });
    // Clears rights left under this code, so the rows inserted next are the only ones.
    db.exec(QStringLiteral("DELETE FROM UserRange WHERE UserCode = ?"), { code });
    const bool administrator = grantor == AdministratorCode;
    // Each ReGroup item with Flag2 0 or 1 gets a row, even when the right is refused. UseFlag
    // becomes 1 only if the item has it and the grantor is the administrator or holds it too: an
    // item with UseFlag 1 that an ordinary grantor lacks is stored with 0. The parameters follow
    // the order of the question marks.
    db.exec(QStringLiteral("INSERT INTO UserRange (UserCode, ItemCode, ItemName, UseFlag, MenuNo, ListFlag) "
                           "SELECT ?, r.ItemCode, r.ItemName, "
                           "CASE WHEN r.UseFlag = 1 AND (? = 1 OR EXISTS (SELECT 1 FROM UserRange g "
                           "WHERE g.UserCode = ? AND g.ItemCode = r.ItemCode AND g.UseFlag = 1)) THEN 1 ELSE 0 END, "
                           "r.MenuNo, 0 FROM ReGroup r WHERE r.Flag2 = 0 OR r.Flag2 = 1"),
        { code, administrator ? 1 : 0, grantor });
    transaction.commit();
    return std::nullopt;
}

std::optional<AdminRefusal> DeleteOperatorRefusal(const QString &code, const QString &currentUser)
{
    // Comes first, so an administrator who is also the current user gets the administrator's
    // message.
    if (code == AdministratorCode)
        return Warning(QStringLiteral("系统管理员不能被删除！"));
    if (code == currentUser)
        return Warning(QStringLiteral("当前操作员不能被删除！"));
    return std::nullopt;
}

// The person stays in PersonnelFile and, unless stopped, can be offered by ReadOperatorCandidates
// again.
void DeleteOperator(Connection &db, const QString &code)
{
    Transaction transaction(db);
    db.exec(QStringLiteral("UPDATE PersonnelFile SET UserFlag = 0 WHERE PersonnelCode = ?"), { code });
    db.exec(QStringLiteral("DELETE FROM UserRange WHERE UserCode = ?"), { code });
    transaction.commit();
}

std::optional<AdminRefusal> GrantRefusal(const QString &code)
{
    if (code == AdministratorCode)
        return Warning(QStringLiteral("系统管理员不能被授权！"));
    return std::nullopt;
}

std::optional<AdminRefusal> ChangePassword(Connection &db, const PasswordChange &change)
{
    const auto rows = db.select(QStringLiteral("SELECT APassWord FROM PersonnelFile WHERE PersonnelCode = ? "
                                               "AND StopFlag <> 1"),
        { change.operatorCode });
    // An unknown or stopped operator gets the same answer as a wrong password. The old password is
    // checked before the two new entries are compared, so that message wins when both are wrong.
    if (rows.empty() || !platform::security::verifyPassword(change.oldPassword, rows.front().value(0).toString()))
        return Warning(QStringLiteral("旧密码错误，请重新输入！"));
    if (change.newPassword != change.confirmation)
        return Warning(QStringLiteral("新密码与确认新密码不一致，请重新输入！"));
    db.exec(QStringLiteral("UPDATE PersonnelFile SET APassWord = ? WHERE PersonnelCode = ? AND StopFlag <> 1"),
        { platform::security::hashPassword(change.newPassword), change.operatorCode });
    return std::nullopt;
}
