#include "acctkeeper/NewAccountCheck.h"

#include "acctkeeper/AccountRegistry.h"
#include "platform/db/AccountSetName.h"

#include <QFileInfo>

namespace acctkeeper {

namespace {
constexpr int NameColumnLength = 10;
} // namespace

bool isRegularIdentifier(const QString &name)
{
    if (name.isEmpty() || name.front().isDigit())
        return false;
    for (const QChar c : name) {
        if (!c.isLetter() && !c.isDigit() && c != QLatin1Char('_'))
            return false;
    }
    return true;
}

QString newAccountProblem(const NewAccountInput &input, platform::db::Connection &master)
{
    const QString &name = input.name;
    if (name.isEmpty())
        return QStringLiteral("帐套名称不能为空！");
    if (name.front() >= QLatin1Char('0') && name.front() <= QLatin1Char('9'))
        return QStringLiteral("帐套名称首先符不允许为数字！");
    if (input.folder.isEmpty())
        return QStringLiteral("帐套路径不能为空！");
    if (!QFileInfo(input.folder).isDir())
        return QStringLiteral("帐套路径不存在，请输入一个存在的路径！");
    if (input.currencySign.isEmpty())
        return QStringLiteral("本位币符号不能为空！");
    if (input.currencyName.isEmpty())
        return QStringLiteral("本位币名称不能为空！");
    if (input.adminName.isEmpty())
        return QStringLiteral("管理员名称不能为空！");
    if (input.startDate.isEmpty())
        return QStringLiteral("帐套启用日期不能为空！");
    if (name == QLatin1String("master"))
        return name + QStringLiteral("已被系统使用，请更换！");
    if (!isRegularIdentifier(name))
        return QStringLiteral("帐套名称中存在非法字符！");
    // The name becomes a file or database name; one that passes the checks
    // above can still be too long for either.
    const QString nameProblem = platform::db::AccountSetName::problem(name);
    if (!nameProblem.isEmpty())
        return nameProblem;
    if (findAccount(master, name))
        return QStringLiteral("帐套已存在，请重新输入！");
    if (input.password != input.passwordAgain)
        return QStringLiteral("管理员口令与校验口令不一致！");
    // Both names also go into rows of the new set (the administrator, the
    // base currency) whose name columns hold ten characters.
    if (input.adminName.size() > NameColumnLength)
        return QStringLiteral("管理员名称不能超过10个字符！");
    if (input.currencyName.size() > NameColumnLength)
        return QStringLiteral("本位币名称不能超过10个字符！");
    return {};
}

} // namespace acctkeeper
