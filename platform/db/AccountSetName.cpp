/*
 * Checks a proposed account-set name and reports the first rule it breaks as a message for the
 * user.
 */
#include "platform/db/AccountSetName.h"

#include "platform/text/GbkText.h"

namespace platform::db::AccountSetName {

namespace {
constexpr int MaxBytes = 20;
const QString ForbiddenCharacters = QStringLiteral("/\\:*?\"<>|'`;%$&");
} // namespace

QString problem(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("帐套名称不能为空！");
    if (name != name.trimmed())
        return QStringLiteral("帐套名称前后不能有空格！");
    // Two dots in a row could lead out of the folder once the name is part of a path.
    if (name.contains(QLatin1String("..")))
        return QStringLiteral("帐套名称中不能包含“..”！");
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || c.isSpace() || ForbiddenCharacters.contains(c))
            return QStringLiteral("帐套名称中包含非法字符！");
    }
    // The limit counts GBK bytes, not characters: ten Chinese characters make 20 and pass, eleven
    // make 22 and fail.
    if (platform::text::gbkLength(name) > MaxBytes)
        return QStringLiteral("帐套名称太长！");
    return {};
}

bool isAcceptable(const QString &name)
{
    return problem(name).isEmpty();
}

} // namespace platform::db::AccountSetName
