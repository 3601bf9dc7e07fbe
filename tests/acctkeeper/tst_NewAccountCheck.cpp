/*
 * Checks newAccountProblem, which returns the message of the first rule an input breaks, or an
 * empty text when it breaks none. Each refusal case takes the input from valid() and changes it,
 * so that only the changed fields can cause the message. Cases that break two rules at once pin
 * down which one is reported first. The master database supplies the account names already in use.
 */
#include "acctkeeper/AccountRegistry.h"
#include "acctkeeper/NewAccountCheck.h"
#include "tests/fixtures/TestDatabase.h"

#include <functional>

using namespace acctkeeper;
using namespace testing_support;

namespace {

class NewAccountCheckTest : public DatabaseTest
{
protected:
    // Builds a fresh input that passes every rule. The folder has to exist on disk, so the test
    // database's own folder is used.
    NewAccountInput valid()
    {
        NewAccountInput input;
        input.name = QStringLiteral("新建帐套");
        input.folder = testDb().folder();
        input.currencyName = QStringLiteral("人民币");
        input.currencySign = QStringLiteral("￥");
        input.adminName = QStringLiteral("管理员");
        input.password = QStringLiteral("secret");
        input.passwordAgain = QStringLiteral("secret");
        input.startDate = QStringLiteral("2024-01-01");
        return input;
    }
};

using Change = std::function<void(NewAccountInput &)>;

} // namespace

TEST_P(NewAccountCheckTest, RefusesInTheFixedOrderWithEachMessage)
{
    // Gives the two cases about an existing name something to collide with. The lookup ignores
    // letter case, so nORTH collides with North as well.
    registerAccount(master(), QStringLiteral("North"), testDb().folder());
    // A folder name with a quote and SQL text in it must be reported as a missing path like any
    // other.
    const QString hostileFolder = testDb().folder() + QStringLiteral("/x'; DROP TABLE Accinfo; --");
    // The order of the rules matters as much as the messages. "0abc" with no folder is reported
    // for its digit, and differing passwords are reported before an administrator name of 11
    // characters. A full-width １ is not taken for a leading digit and falls to the later rule on
    // illegal characters.
    const struct
    {
        const char *label;
        Change change;
        QString message;
    } cases[] = {
        {"empty name, even with every other field empty",
         [](NewAccountInput &i) { i = NewAccountInput{}; i.password = QStringLiteral("a"); },
         QStringLiteral("帐套名称不能为空！")},
        {"leading 0 beats an empty folder",
         [](NewAccountInput &i) { i.name = QStringLiteral("0abc"); i.folder.clear(); },
         QStringLiteral("帐套名称首先符不允许为数字！")},
        {"leading 9", [](NewAccountInput &i) { i.name = QStringLiteral("9"); }, QStringLiteral("帐套名称首先符不允许为数字！")},
        {"empty folder", [](NewAccountInput &i) { i.folder.clear(); }, QStringLiteral("帐套路径不能为空！")},
        {"missing folder", [&](NewAccountInput &i) { i.folder = hostileFolder; },
         QStringLiteral("帐套路径不存在，请输入一个存在的路径！")},
        {"empty sign beats an empty currency name",
         [](NewAccountInput &i) { i.currencySign.clear(); i.currencyName.clear(); }, QStringLiteral("本位币符号不能为空！")},
        {"empty currency name", [](NewAccountInput &i) { i.currencyName.clear(); }, QStringLiteral("本位币名称不能为空！")},
        {"empty administrator", [](NewAccountInput &i) { i.adminName.clear(); }, QStringLiteral("管理员名称不能为空！")},
        {"empty start date", [](NewAccountInput &i) { i.startDate.clear(); }, QStringLiteral("帐套启用日期不能为空！")},
        {"master beats differing passwords",
         [](NewAccountInput &i) { i.name = QStringLiteral("master"); i.passwordAgain = QStringLiteral("x"); },
         QStringLiteral("master已被系统使用，请更换！")},
        {"illegal character", [](NewAccountInput &i) { i.name = QStringLiteral("a-b"); },
         QStringLiteral("帐套名称中存在非法字符！")},
        {"a quote", [](NewAccountInput &i) { i.name = QStringLiteral("a\"; DROP DATABASE x; --"); },
         QStringLiteral("帐套名称中存在非法字符！")},
        {"a blank", [](NewAccountInput &i) { i.name = QStringLiteral("a b"); }, QStringLiteral("帐套名称中存在非法字符！")},
        {"dots", [](NewAccountInput &i) { i.name = QStringLiteral(".."); }, QStringLiteral("帐套名称中存在非法字符！")},
        {"full-width digit first", [](NewAccountInput &i) { i.name = QStringLiteral("１a"); },
         QStringLiteral("帐套名称中存在非法字符！")},
        {"too long for a database name", [](NewAccountInput &i) { i.name = QString(21, QLatin1Char('n')); },
         QStringLiteral("帐套名称太长！")},
        {"existing name", [](NewAccountInput &i) { i.name = QStringLiteral("North"); },
         QStringLiteral("帐套已存在，请重新输入！")},
        {"existing name in another letter case", [](NewAccountInput &i) { i.name = QStringLiteral("nORTH"); },
         QStringLiteral("帐套已存在，请重新输入！")},
        {"passwords differ beat a long administrator name",
         [](NewAccountInput &i) { i.passwordAgain = QStringLiteral("Secret"); i.adminName = QString(11, QChar(0x7BA1)); },
         QStringLiteral("管理员口令与校验口令不一致！")},
        {"administrator name longer than its column", [](NewAccountInput &i) { i.adminName = QString(11, QChar(0x7BA1)); },
         QStringLiteral("管理员名称不能超过10个字符！")},
        {"currency name longer than its column", [](NewAccountInput &i) { i.currencyName = QString(11, QLatin1Char('c')); },
         QStringLiteral("本位币名称不能超过10个字符！")},
    };
    for (const auto &c : cases) {
        // Starting afresh keeps one case's change from reaching the next.
        NewAccountInput input = valid();
        c.change(input);
        EXPECT_EQ(newAccountProblem(input, master()), c.message) << c.label;
    }
    // Only the account registered above is present: checking adds no account, and the SQL text in
    // the inputs has not touched the table.
    EXPECT_EQ(master().scalar(QStringLiteral("SELECT COUNT(*) FROM Accinfo")).toInt(), 1);
}

TEST_P(NewAccountCheckTest, AcceptsNamesTheServerTakesAsTheyAre)
{
    // The reserved name is compared exactly, so Master passes where master is refused. Digits and
    // underscores are accepted as long as no digit comes first.
    for (const QString &name : {QStringLiteral("新建帐套"), QStringLiteral("a9"), QStringLiteral("_x"),
                                QStringLiteral("Master"), QStringLiteral("north_2")}) {
        NewAccountInput input = valid();
        input.name = name;
        EXPECT_EQ(newAccountProblem(input, master()), QString()) << name.toStdString();
    }
    NewAccountInput full = valid();
    // Ten characters are the longest accepted name, and eleven are refused above. The limit counts
    // characters and not bytes: these ten take 30 bytes in UTF-8.
    full.adminName = QString(10, QChar(0x7BA1));
    full.currencyName = QString(10, QLatin1Char('c'));
    EXPECT_EQ(newAccountProblem(full, master()), QString());
    // A closing slash must not make an existing folder look missing.
    NewAccountInput trailing = valid();
    trailing.folder += QLatin1Char('/');
    EXPECT_EQ(newAccountProblem(trailing, master()), QString());
}

INSTANTIATE_ON_BOTH_BACKENDS(NewAccountCheckTest);
