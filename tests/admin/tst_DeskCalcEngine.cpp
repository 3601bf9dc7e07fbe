/*
 * Drives the calculator engine without a window. Key strings go through press, and the tests then
 * read back the display, tape, message, memory and tax rate. A test that presses keys builds its
 * own engine and calls start(0) first, so no state passes from one case to the next. Tape contents
 * are compared after trimmed has collapsed the padding, while one test also measures the raw
 * lines. The last test needs no engine, because reading a number back from a tape line is a static
 * function.
 */
#include "admin/DeskCalcEngine.h"
#include "platform/text/GbkText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using Op = DeskCalcEngine::Operation;

// Keys as the calculator's face shows them: digits, ".", "+", "-", "*",
// "/", "=", "S" set rate, "J" tax, "B" net, "U" gross, "M" MS, "<" back.
void press(DeskCalcEngine &calc, const std::string &keys)
{
    // A character outside the list matches no branch and is skipped without a failure, so a typing
    // slip in a case string shows up as a wrong result, not as an error here.
    for (const char key : keys) {
        if (key >= '0' && key <= '9')
            calc.digit(key - '0');
        else if (key == '.')
            calc.point();
        else if (key == '+')
            calc.operate(Op::Add);
        else if (key == '-')
            calc.operate(Op::Sub);
        else if (key == '*')
            calc.operate(Op::Multi);
        else if (key == '/')
            calc.operate(Op::Div);
        else if (key == '=')
            calc.equals();
        else if (key == 'S')
            calc.setTaxRate();
        else if (key == 'J')
            calc.taxAmount();
        else if (key == 'B')
            calc.priceWithoutTax();
        else if (key == 'U')
            calc.priceWithTax();
        else if (key == 'M')
            calc.memoryStore();
        else if (key == '<')
            calc.backSpace();
    }
}

// simplified() strips both ends and shrinks inner runs of spaces to one, so a padded line such as
// "＋                      2" compares as "＋ 2". Blank lines stay in the list as empty strings,
// which keeps the line positions of the tape.
QStringList trimmed(const QStringList &lines)
{
    QStringList out;
    for (const QString &line : lines)
        out << line.simplified();
    return out;
}

// Compared with lines that went through trimmed, so the separator must contain no outer or
// repeated spaces.
const QString Sep = DeskCalcEngine::separatorLine();

} // namespace

TEST(DeskCalcEngine, KeySequencesShowTheirDisplay)
{
    struct Case
    {
        const char *keys;
        const char *display;
    };
    // A whole number is shown with a closing point. "1+2==" repeats the last operation on the
    // result, 3 + 2 = 5. "12.5<" drops the 5 but keeps the point. "1/3*3=" must come back to
    // exactly "1.", though a third has no finite decimal form.
    const std::vector<Case> cases = {
        { "1+2=", "3." },
        { "1+2==", "5." },
        { "5+3+2=", "10." },
        { "000", "0." },
        { "0.05", "0.05" },
        { "123", "123." },
        { "12.5<", "12." },
        { "123<", "12." },
        { "9*9=", "81." },
        { "7-9=", "-2." },
        { "1/4=", "0.25" },
        { "8/0=", "0." },
        { "5=", "5." },
        { "1/3*3=", "1." },
    };
    for (const Case &c : cases) {
        DeskCalcEngine calc;
        calc.start(0);
        press(calc, c.keys);
        EXPECT_EQ(calc.display(), QString::fromLatin1(c.display)) << c.keys;
    }
}

TEST(DeskCalcEngine, SumWritesOperandOperationSeparatorAndResult)
{
    DeskCalcEngine calc;
    calc.start(0);
    press(calc, "1+2=");
    EXPECT_EQ(trimmed(calc.tape()), (QStringList { "1", "＋ 2", Sep, "结果 3" }));
    // These are the raw lines with their padding. The width is taken with gbkLength because a sign
    // such as ＋ is one QChar but two bytes in GBK, so size() would give another count.
    for (const QString &line : calc.tape())
        if (line != Sep)
            EXPECT_EQ(platform::text::gbkLength(line), DeskCalcEngine::TapeCells) << line.toStdString();
    EXPECT_EQ(calc.currentLine(), 3);

    calc.equals();
    EXPECT_EQ(trimmed(calc.tape()), (QStringList { "1", "＋ 2", Sep, "结果 3", "", "3", "＋ 2", Sep, "结果 5" }));
}

// The second plus settles 5 + 3 and writes its block before 8 becomes the first operand of the
// next sum. One press of equals therefore leaves two blocks on the tape.
TEST(DeskCalcEngine, ChainedOperatorComputesFirst)
{
    DeskCalcEngine calc;
    calc.start(0);
    press(calc, "5+3+2=");
    EXPECT_EQ(trimmed(calc.tape()), (QStringList { "5", "＋ 3", Sep, "结果 8", "", "8", "＋ 2", Sep, "结果 10" }));
}

// The sum comes first so that the tape has something to preserve. The refused division must add no
// line and leave the current line at 3, while a() still holds the dividend 8 although the display
// falls to zero.
TEST(DeskCalcEngine, DivisionByZeroRefusedAndKeepsA)
{
    DeskCalcEngine calc;
    calc.start(0);
    press(calc, "1+2=");
    press(calc, "8/0=");
    EXPECT_EQ(calc.message(), QStringLiteral("除数不能为【0】"));
    EXPECT_EQ(calc.display(), QStringLiteral("0."));
    EXPECT_EQ(static_cast<double>(calc.a()), 8.0);
    EXPECT_EQ(trimmed(calc.tape()), (QStringList { "1", "＋ 2", Sep, "结果 3" }));
    EXPECT_EQ(calc.currentLine(), 3);
}

TEST(DeskCalcEngine, TaxKeysAtTheRate)
{
    struct Case
    {
        const char *keys;
        QStringList expectedLines; // trimmed, between the separators
    };
    // At 17 percent, tax 17 gives a net price of 17 / 0.17 = 100, gross 117 gives 117 / 1.17 =
    // 100, and net 20000 gives tax 3400 and gross 23400. With the rate set to 0 the net price
    // can't be derived from the tax, so two text lines take the place of the amounts.
    const std::vector<Case> cases = {
        { "17J", { "税金： 17.00", "税率： 17.00%", "不含税价：100.00", "价税合计：117.00" } },
        { "117U", { "价税合计：117.00", "税率： 17.00%", "不含税价：100.00", "税金： 17.00" } },
        { "20000B", { "不含税价：20000.00", "税率： 17.00%", "税金： 3400.00", "价税合计：23400.00" } },
        { "0S5J", { "税金： 5.00", "税率为0.", "无法得到含税价和价税合计！" } },
    };
    for (const Case &c : cases) {
        DeskCalcEngine calc;
        calc.start(0);
        press(calc, c.keys);
        QStringList lines = trimmed(calc.tape());
        while (!lines.isEmpty() && lines.first() != Sep)
            lines.removeFirst();
        // The last two separators enclose the newest block, so lines left by an earlier key of the
        // same case, such as the rate change in "0S5J", don't disturb the comparison.
        const int last = int(lines.lastIndexOf(Sep));
        const int first = int(lines.lastIndexOf(Sep, last - 1));
        // lastIndexOf gives -1 when there is no second separator, and the mid() below would then
        // cut out the wrong lines.
        ASSERT_GE(first, 0) << c.keys;
        EXPECT_EQ(lines.mid(first + 1, last - first - 1), c.expectedLines) << c.keys;
        EXPECT_EQ(calc.currentLine(), calc.tape().size() - 1) << c.keys;
    }
}

// 100 is refused and 0 is accepted. A refused rate leaves the 17 percent in force and writes
// nothing on the tape.
TEST(DeskCalcEngine, TaxRateOutsideRangeRefused)
{
    DeskCalcEngine calc;
    calc.start(0);
    press(calc, "100S");
    EXPECT_EQ(calc.message(), QStringLiteral("税率应设定为【 0 ～ 100 】之间的百分数！"));
    EXPECT_EQ(static_cast<double>(calc.taxRate()), 17.0);
    EXPECT_TRUE(calc.tape().isEmpty());
    // Cleared so that an empty message after the next entry proves that 0 was accepted.
    calc.clearMessage();
    press(calc, "0S");
    EXPECT_TRUE(calc.message().isEmpty());
    EXPECT_EQ(calc.rateText(), QStringLiteral("0.00%"));
}

// Storing the initial 0 doesn't mark the memory as used. After "4M" the next digit starts a new
// number, so memoryAdd gives 4 + 3 = 7 and not 4 + 43 = 47.
TEST(DeskCalcEngine, MemoryIgnoresZeroAndAdds)
{
    DeskCalcEngine calc;
    calc.start(0);
    calc.memoryStore();
    EXPECT_FALSE(calc.memoryShown());
    press(calc, "4M");
    calc.digit(3);
    calc.memoryAdd();
    EXPECT_TRUE(calc.memoryShown());
    EXPECT_EQ(static_cast<double>(calc.memory()), 7.0);
    calc.memoryRecall();
    EXPECT_EQ(calc.display(), QStringLiteral("7."));
    calc.memoryClear();
    EXPECT_FALSE(calc.memoryShown());
}

// Typing 24 digits stops at a display of 20 characters. The refusal is reported through hint(),
// which is separate from message().
TEST(DeskCalcEngine, LongDisplayRefusesDigits)
{
    DeskCalcEngine calc;
    calc.start(0);
    press(calc, "123456789012345678901234");
    EXPECT_EQ(calc.display().size(), 20);
    EXPECT_EQ(calc.hint(), QStringLiteral("数据太大，不允许再输入。请进行其它操作——"));
}

// A percentage is returned as a fraction, so 13.25% reads as 0.1325. The leading sign is the
// operation and not part of the number: "－ 2.5" gives 2.5. Text lines give no value even when they
// contain a digit, as "税率为0." does.
TEST(DeskCalcEngine, TapeLineValues)
{
    struct Case
    {
        QString line;
        std::optional<double> value;
    };
    const std::vector<Case> cases = {
        { QStringLiteral(" 税率：     13.25%"), 0.1325 },
        { QStringLiteral(" 税率设置：       17.00%"), 0.17 },
        { QStringLiteral(" 价税合计：117.00"), 117.0 },
        { QStringLiteral(" 税金：    17.00"), 17.0 },
        { QStringLiteral("＋                      2"), 2.0 },
        { QStringLiteral("－                    2.5"), 2.5 },
        { QStringLiteral("结果                   10"), 10.0 },
        { QStringLiteral("                       42"), 42.0 },
        { QStringLiteral("×"), std::nullopt },
        { QStringLiteral("税率为0."), std::nullopt },
        { QStringLiteral("无法得到含税价和价税合计！"), std::nullopt },
        { QStringLiteral("结果           数字超范围!"), std::nullopt },
        { DeskCalcEngine::separatorLine(), std::nullopt },
        { QString(), std::nullopt },
    };
    for (const Case &c : cases) {
        const auto value = DeskCalcEngine::tapeLineValue(c.line);
        // Asserted, not expected: past this line both sides agree on having a value, so c.value
        // can be dereferenced below.
        ASSERT_EQ(value.has_value(), c.value.has_value()) << c.line.toStdString();
        if (value)
            EXPECT_NEAR(static_cast<double>(*value), *c.value, 1e-12) << c.line.toStdString();
    }
}
