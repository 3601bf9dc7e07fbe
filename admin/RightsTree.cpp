/*
 * Switches nodes of the function tree and decides who may switch an operator's node. TreeTable
 * hides whether the rows are the system-wide ones in ReGroup or one operator's in UserRange, so
 * SwitchTreeNode can apply one rule to both. SwitchTreeNode does not look at who is asking; for an
 * operator's rights its caller has to put the question to RightSwitchRefusal first.
 */
#include "admin/RightsTree.h"

#include "core/Rights.h"

using platform::db::Connection;
using platform::db::Transaction;

namespace {

// Holds references to the connection and the scope, so it must not outlive either.
class TreeTable
{
public:
    TreeTable(Connection &db, const TreeScope &scope)
        : m_db(db)
        , m_scope(scope)
    {
    }

    // Nothing comes back when the scope has no such row. In the system scope that includes a row
    // whose ModifyFlag is not 1, since where() filters it out.
    std::optional<bool> flagOf(const QString &code)
    {
        const auto rows = m_db.select(
            QStringLiteral("SELECT UseFlag FROM %1 WHERE ItemCode = ?%2").arg(table(), where()), params({ code }));
        if (rows.empty())
            return std::nullopt;
        return rows.front().value(0).toInt() != 0;
    }

    bool modifiable(const QString &code)
    {
        if (!m_scope.isSystem())
            return true;
        return m_db.scalar(QStringLiteral("SELECT ModifyFlag FROM ReGroup WHERE ItemCode = ?"), { code }).toInt() != 0;
    }

    // The prefix comparison takes in the node itself: "11" reaches 11, 1101 and 110101, while
    // "1101" leaves 1102 alone.
    void setSubtree(const QString &code, bool on)
    {
        m_db.exec(QStringLiteral("UPDATE %1 SET UseFlag = ? WHERE SUBSTR(ItemCode, 1, %2) = ?%3")
                      .arg(table())
                      .arg(code.size())
                      .arg(where()),
            params({ on ? 1 : 0, code }));
    }

    void setRow(const QString &code, bool on)
    {
        m_db.exec(QStringLiteral("UPDATE %1 SET UseFlag = ? WHERE ItemCode = ?%2").arg(table(), where()),
            params({ on ? 1 : 0, code }));
    }

    // Whether a row of the given code length under prefix is still on.
    bool anyOnBelow(const QString &prefix, int length)
    {
        // Uses scopeOnly() and not where(), so a fixed system switch that is on still counts and
        // keeps its parent on.
        return m_db.exists(
            QStringLiteral("SELECT 1 FROM %1 WHERE LENGTH(ItemCode) = %2 AND SUBSTR(ItemCode, 1, %3) = ? "
                           "AND UseFlag = 1%4")
                .arg(table())
                .arg(length)
                .arg(prefix.size())
                .arg(scopeOnly()),
            scopeParams({ prefix }));
    }

private:
    // An empty operator code means the system scope, so a caller after one operator's rights must
    // have a code.
    QString table() const { return m_scope.isSystem() ? QStringLiteral("ReGroup") : QStringLiteral("UserRange"); }
    // Writing statements also leave the fixed system switches alone.
    QString where() const
    {
        return m_scope.isSystem() ? QStringLiteral(" AND ModifyFlag = 1") : QStringLiteral(" AND UserCode = ?");
    }
    QString scopeOnly() const { return m_scope.isSystem() ? QString() : QStringLiteral(" AND UserCode = ?"); }
    // Appends the operator code for the one placeholder that where() and scopeOnly() add in an
    // operator's scope. That placeholder must therefore stay last in each statement.
    QVariantList params(QVariantList values) const
    {
        if (!m_scope.isSystem())
            values << m_scope.operatorCode;
        return values;
    }
    QVariantList scopeParams(QVariantList values) const { return params(std::move(values)); }

    Connection &m_db;
    const TreeScope &m_scope;
};

} // namespace

bool SwitchTreeNode(Connection &db, const TreeScope &scope, const QString &itemCode)
{
    const QString code = itemCode.trimmed();
    Transaction transaction(db);
    TreeTable tree(db, scope);
    const auto flag = tree.flagOf(code);
    // Leaving without a commit is harmless, as nothing has been written yet. An empty code ends
    // here too unless a row has one, before its prefix could match the whole tree.
    if (!flag || !tree.modifiable(code))
        return false;
    const bool on = !*flag;
    tree.setSubtree(code, on);
    const QString parent = code.left(4);
    const QString group = code.left(2);
    // A function is of use only if the levels above it are on, so a 6-digit code lifts its parent
    // and its group, a 4-digit code its group.
    if (on) {
        if (code.size() == 6)
            tree.setRow(parent, true);
        if (code.size() == 6 || code.size() == 4)
            tree.setRow(group, true);
    } else if (code.size() == 6) {
        // The subtree is already off, so only siblings can be found. If 110101 was the last one on
        // under 1101, 1101 goes off, and then 11 too if no 4-digit row under it is on. A parent
        // that stays on keeps its group on.
        if (!tree.anyOnBelow(parent, 6)) {
            tree.setRow(parent, false);
            if (!tree.anyOnBelow(group, 4))
                tree.setRow(group, false);
        }
    } else if (code.size() == 4 && !tree.anyOnBelow(group, 4)) {
        tree.setRow(group, false);
    }
    transaction.commit();
    return true;
}

std::optional<AdminRefusal> RightSwitchRefusal(
    Connection &db, const QString &grantor, const QString &operatorCode, const QString &itemCode)
{
    if (grantor == AdministratorCode)
        return std::nullopt;
    const QString code = itemCode.trimmed();
    const bool on = db.scalar(QStringLiteral("SELECT UseFlag FROM UserRange WHERE UserCode = ? AND ItemCode = ?"),
                          { operatorCode, code })
                        .toInt()
        != 0;
    // The switch would turn this row off, and taking a right away is not restricted here.
    if (on)
        return std::nullopt;
    if (operatorCode == grantor)
        return Warning(QStringLiteral("不能给自己增加权限！"));
    // Every row the switch would turn on: the subtree, the parent, the group.
    const bool lacking = db.exists(
        QStringLiteral("SELECT 1 FROM UserRange o WHERE o.UserCode = ? "
                       "AND (SUBSTR(o.ItemCode, 1, %1) = ? OR o.ItemCode = ? OR o.ItemCode = ?) "
                       "AND NOT EXISTS (SELECT 1 FROM UserRange g WHERE g.UserCode = ? AND g.ItemCode = o.ItemCode "
                       "AND g.UseFlag = 1)")
            .arg(code.size()),
        { operatorCode, code, code.left(4), code.left(2), grantor });
    if (lacking)
        return Warning(QStringLiteral("不能授予您没有的权限！"));
    return std::nullopt;
}
