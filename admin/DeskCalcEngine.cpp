/*
 * Works a desk calculator as a state machine in which each key is one call. The display is kept as
 * text, with a point at the end of a whole number, and is parsed when an operand is needed.
 * operate records a pending operation, and equals applies it, writes the tape and keeps operation
 * and operand for repetition. The tax keys stand outside that chain: they read the display, print
 * a framed block on the tape and drop any calculation under way. Tape lines are laid out in cells,
 * and tapeLineValue relies on the same positions to read numbers back.
 */
#include "admin/DeskCalcEngine.h"

#include "platform/text/GbkText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using platform::text::gbkLength;

namespace {

constexpr int MaxDisplayLength = 20;

const QString TypingHint = QStringLiteral("正在输入数据，是否输入完毕？");
const QString TooLongHint = QStringLiteral("数据太大，不允许再输入。请进行其它操作——");
const QString WelcomeHint
    = QStringLiteral(" 欢迎使用“Veltaro计算器”！退出请用热键 [ Alt+R ] 或 鼠标点取 [ 返回数据 ] ");

// Width is counted in cells, not characters, so Chinese labels and digits line up. Text that is
// already wider is returned whole, not cut.
QString padLeft(const QString &text, int cells)
{
    const int gap = cells - gbkLength(text);
    return gap > 0 ? QString(gap, QLatin1Char(' ')) + text : text;
}

// The text from the given cell (1-based) on; a two-cell character that
// starts before that cell is left out.
QString fromCell(const QString &line, int cell)
{
    // For a line starting with "结果" and cell 5, position goes 1, 3, 5, so the text from the third
    // character on is returned. A line that ends before the cell gives an empty string.
    int position = 1;
    for (int i = 0; i < line.size(); ++i) {
        if (position >= cell)
            return line.mid(i);
        position += gbkLength(line.mid(i, 1));
    }
    return {};
}

// Accepts a number only if nothing but a single point follows it. That point matters for exponent
// forms: showResult turns "1e+20" into "1e+20.", where strtold stops before the point.
std::optional<long double> parseNumber(const QString &text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    if (bytes.isEmpty())
        return std::nullopt;
    char *end = nullptr;
    const long double value = std::strtold(bytes.constData(), &end);
    if (end == bytes.constData())
        return std::nullopt;
    const QByteArray rest(end);
    if (!rest.isEmpty() && rest != ".")
        return std::nullopt;
    return value;
}

} // namespace

QString DeskCalcEngine::generalText(long double value)
{
    if (value == 0)
        value = 0; // no "-0"
    char buffer[64];
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 shows as 0.3. From 1e15 on,
    // the format changes to an exponent, as in "1e+15".
    std::snprintf(buffer, sizeof buffer, "%.15Lg", value);
    return QString::fromLatin1(buffer);
}

QString DeskCalcEngine::fixedText(long double value)
{
    char buffer[96];
    // Keeps the text short enough for the buffer and the tape; 1.5e12 becomes "1.50E+12", whereas
    // a huge long double in plain form would run to thousands of digits.
    if (std::fabs(value) >= 1e12L)
        std::snprintf(buffer, sizeof buffer, "%.2LE", value);
    else
        std::snprintf(buffer, sizeof buffer, "%.2Lf", value);
    return QString::fromLatin1(buffer);
}

// Also serves as a marker: equals compares tape lines with it, and tapeLineValue recognises it by
// two such dashes in a row.
QString DeskCalcEngine::separatorLine()
{
    return QString(15, QChar(0xFF0D));
}

// Assigning a fresh engine also drops the memory and returns the rate to 17. The rate text has no
// such default, so it is set here to agree.
void DeskCalcEngine::start(long double value)
{
    *this = DeskCalcEngine();
    m_display = generalText(value);
    if (!m_display.contains(QLatin1Char('.')))
        m_display += QLatin1Char('.');
    m_rateText = QStringLiteral("17%");
    m_hint = WelcomeHint;
}

// A display that does not parse counts as 0.
long double DeskCalcEngine::displayValue() const
{
    return parseNumber(m_display).value_or(0);
}

bool DeskCalcEngine::refuseLongDisplay()
{
    if (m_display.size() < MaxDisplayLength)
        return false;
    m_hint = TooLongHint;
    return true;
}

// The first key after a result or a finished operand clears the display; later keys of the same
// entry find m_newEntry false and append.
void DeskCalcEngine::beginEntry()
{
    if (m_newEntry && !m_point) {
        m_display.clear();
        m_newEntry = false;
    }
}

// value must be 0 to 9. Before the point key, each digit goes in ahead of the closing point: 1
// gives "1.", then 2 gives "12.". After it, digits are simply appended, so 5 gives "12.5".
void DeskCalcEngine::digit(int value)
{
    m_hint = TypingHint;
    if (refuseLongDisplay())
        return;
    beginEntry();
    const QChar digitChar(QLatin1Char(char('0' + value)));
    if (m_point) {
        m_display += digitChar;
        return;
    }
    if (m_display.isEmpty() || m_display == QStringLiteral("0.")) {
        // no leading zeros
        if (value == 0) {
            m_display = QStringLiteral("0.");
            return;
        }
        m_display.clear();
    }
    if (m_display.endsWith(QLatin1Char('.')))
        m_display.chop(1);
    m_display += digitChar;
    m_display += QLatin1Char('.');
}

void DeskCalcEngine::point()
{
    m_hint = TypingHint;
    if (refuseLongDisplay())
        return;
    beginEntry();
    if (m_display.isEmpty())
        m_display = QStringLiteral("0.");
    // Only the flag changes, because the display already carries its point; it decides on which
    // side of it the next digit lands.
    m_point = true;
}

// Edits the text and leaves m_newEntry alone, so the sign given to a result lasts until a digit
// starts a new entry.
void DeskCalcEngine::changeSign()
{
    m_hint = QStringLiteral(" ± 用于设置数据的正负，热键为大键盘 [ - ] ，计算器默认值为正数");
    if (m_display.startsWith(QLatin1Char('-')))
        m_display.remove(0, 1);
    else
        m_display.prepend(QLatin1Char('-'));
}

// The signs are full-width and fill two cells, which is why equals pads the operand to TapeCells -
// 2 and tapeLineValue reads from cell 3.
QString DeskCalcEngine::signOf(Operation operation) const
{
    switch (operation) {
    case Operation::Add:
        return QStringLiteral("＋");
    case Operation::Sub:
        return QStringLiteral("－");
    case Operation::Multi:
        return QStringLiteral("×");
    case Operation::Div:
        return QStringLiteral("÷");
    case Operation::None:
        break;
    }
    return {};
}

QString DeskCalcEngine::operandLine(long double value) const
{
    return padLeft(generalText(value), TapeCells);
}

void DeskCalcEngine::addLine(const QString &line)
{
    m_tape.append(line);
    m_current = int(m_tape.size()) - 1;
}

void DeskCalcEngine::addGroupGap()
{
    if (!m_tape.isEmpty())
        addLine(QString());
}

void DeskCalcEngine::operate(Operation operation)
{
    // Indexed by the Operation value, so the order must follow the enum; the empty first entry
    // stands for None.
    static const QString hints[] = {
        {},
        QStringLiteral(" + 用于把两数相加，例如：A+B ，请输入加数"),
        QStringLiteral(" - 用于把两数相减，例如：A-B，请输入减数"),
        QStringLiteral(" × 用于把两数相乘，例如：A×B，请输入乘数"),
        QStringLiteral(" ÷ 用于把两数相除，例如：A÷B， 请输入除数"),
    };
    // Chains from left to right: in 2 + 3 × 4 the × key first completes 2 + 3, leaving 5 in m_a as
    // the left operand. A refused division leaves a message and the new operation is not taken up,
    // so an old message must have been cleared before this key.
    if (m_pending != Operation::None) {
        equals();
        if (!m_message.isEmpty())
            return;
    } else {
        m_a = displayValue();
        addGroupGap();
        addLine(operandLine(m_a));
        addLine(signOf(operation));
    }
    m_hint = hints[int(operation)];
    m_newEntry = true;
    m_point = false;
    m_pending = operation;
}

void DeskCalcEngine::equals()
{
    m_hint = QStringLiteral(" = 用于计算最后结果，例如：A+B=C，热键为 [ Enter ] ，如果继续使用，请输入数据");
    // With an operation pending, the display is the right operand. Without one, it becomes the
    // left operand and m_last and m_b are used again: 2 + 3 = gives 5, and another = gives 8.
    if (m_pending != Operation::None) {
        m_b = displayValue();
        m_last = m_pending;
    } else {
        m_a = displayValue();
    }
    m_pending = Operation::None;
    m_newEntry = true;
    m_point = false;
    if (m_last == Operation::None) {
        showResult(m_a);
        return;
    }

    const bool taped = !m_tape.isEmpty();
    if (taped) {
        // After operate has begun a group, the last line is a bare sign, which is replaced by sign
        // and operand. If a separator stands just above, the last line is an earlier result, so a
        // new group starts with a blank line and the left operand.
        if (m_current > 0 && m_tape.at(m_current - 1) != separatorLine()) {
            m_tape.removeAt(m_current);
            m_current = int(m_tape.size()) - 1;
        } else {
            addLine(QString());
            addLine(operandLine(m_a));
        }
        addLine(signOf(m_last) + padLeft(generalText(m_b), TapeCells - 2));
    }

    if (m_last == Operation::Div && m_b == 0) {
        m_message = QStringLiteral("除数不能为【0】");
        m_display = QStringLiteral("0.");
        // Takes back the unfinished group: blank line, left operand and divisor. The first group
        // on the tape has no blank line, hence the test for an empty tape.
        for (int i = 0; i < 3 && !m_tape.isEmpty(); ++i)
            m_tape.removeLast();
        m_current = int(m_tape.size()) - 1;
        return;
    }

    long double result = m_a;
    switch (m_last) {
    case Operation::Add:
        result = m_a + m_b;
        break;
    case Operation::Sub:
        result = m_a - m_b;
        break;
    case Operation::Multi:
        result = m_a * m_b;
        break;
    case Operation::Div:
        result = m_a / m_b;
        break;
    case Operation::None:
        break;
    }

    // Overflow is noted on the tape instead of in m_message. Setting m_last to None keeps the next
    // = from repeating the operation.
    if (!std::isfinite(result)) {
        if (taped) {
            addLine(separatorLine());
            addLine(QStringLiteral("结果") + padLeft(QStringLiteral("数字超范围!"), TapeCells - 4));
        }
        m_display = QStringLiteral("0.");
        m_a = 0;
        m_b = 0;
        m_last = Operation::None;
        return;
    }
    // operate does not read the display again when it continues a chain, so m_a must hold the
    // result here.
    m_a = result;
    if (taped) {
        addLine(separatorLine());
        addLine(QStringLiteral("结果") + padLeft(generalText(result), TapeCells - 4));
    }
    showResult(result);
}

void DeskCalcEngine::showResult(long double value)
{
    m_display = generalText(value);
    if (!m_display.contains(QLatin1Char('.')))
        m_display += QLatin1Char('.');
}

// Memory and tax rate survive this key.
void DeskCalcEngine::clear()
{
    m_hint = QStringLiteral(" C 用于清除结果编辑区数据，热键为 [ Alt+C ]");
    m_tape.clear();
    m_current = -1;
    m_display = QStringLiteral("0.");
    m_newEntry = true;
    m_point = false;
    m_pending = Operation::None;
    m_last = Operation::None;
    m_a = 0;
    m_b = 0;
}

// Operands and pending operation stay, so 2 + 9, CE, 3 = still gives 5.
void DeskCalcEngine::clearEntry()
{
    m_hint = QStringLiteral(" CE 用于清除过程编辑区，热键为 [ Alt+E ]");
    m_display = QStringLiteral("0.");
    m_newEntry = true;
    m_point = false;
}

void DeskCalcEngine::memoryStore()
{
    m_hint = QStringLiteral(" MS 用于存储结果编辑区数据，热键为 [ Alt+M ]");
    const long double value = displayValue();
    // Zero is not stored: an earlier memory value stays as it was.
    if (value == 0)
        return;
    m_memory = value;
    m_memoryShown = true;
    m_newEntry = true;
    m_point = false;
}

void DeskCalcEngine::memoryAdd()
{
    if (!m_memoryShown) {
        memoryStore();
    } else {
        m_memory += displayValue();
        m_newEntry = true;
        m_point = false;
    }
    // Set last, because memoryStore puts its own hint in place on the first use.
    m_hint = QStringLiteral(" M+ 用于把结果编辑区数据加在存储区中，热键为 [ Alt+A ]");
}

void DeskCalcEngine::memoryRecall()
{
    m_hint = QStringLiteral(" MR 用于显示存储区数据，热键为 [ Alt+H ]");
    if (!m_memoryShown)
        return;
    // Goes through the display, so a pending operation takes the recalled value as its right
    // operand.
    showResult(m_memory);
    m_newEntry = true;
    m_point = false;
}

void DeskCalcEngine::memoryClear()
{
    m_hint = QStringLiteral(" MC 用于清除存储区中数据，热键为 [ Alt+L ]");
    if (!m_memoryShown)
        return;
    m_memory = 0;
    m_memoryShown = false;
    m_newEntry = true;
    m_point = false;
}

void DeskCalcEngine::backSpace()
{
    m_hint = QStringLiteral(" ← 用于修改结果编辑区中的数据，热键为 [ ← ]");
    if (m_display.isEmpty())
        return;
    // With a closing point, the character before it goes, so "12." becomes "1."; otherwise the
    // last decimal goes, so "12.5" becomes "12.". When no digit is left, the display falls back to
    // "0.".
    if (!m_display.endsWith(QLatin1Char('.')))
        m_display.chop(1);
    else if (m_display.size() >= 2)
        m_display.remove(m_display.size() - 2, 1);
    if (m_display.isEmpty() || m_display == QStringLiteral(".") || m_display == QStringLiteral("-.")
        || m_display == QStringLiteral("-"))
        m_display = QStringLiteral("0.");
}

void DeskCalcEngine::addTaxLines(const QStringList &lines)
{
    addGroupGap();
    addLine(separatorLine());
    for (const QString &line : lines)
        addLine(line);
    addLine(separatorLine());
}

// Runs after refusals too. With m_last at None, a following = merely shows the display again.
void DeskCalcEngine::endTaxKey()
{
    m_newEntry = true;
    m_point = false;
    m_pending = Operation::None;
    m_last = Operation::None;
    m_a = 0;
    m_b = 0;
}

void DeskCalcEngine::setTaxRate()
{
    m_hint = QStringLiteral(" [设定税率]  用于设定税率，热键为 [ Alt+S ] ，计算器中税率默认值为 17 %");
    const long double rate = displayValue();
    // Zero is allowed, and taxAmount handles it apart; 100 itself is refused.
    if (rate < 0 || rate >= 100) {
        m_message = QStringLiteral("税率应设定为【 0 ～ 100 】之间的百分数！");
    } else {
        m_rate = rate;
        m_rateText = fixedText(rate) + QLatin1Char('%');
        addTaxLines({ QStringLiteral(" 税率设置：") + padLeft(m_rateText, 13) });
    }
    endTaxKey();
}

void DeskCalcEngine::taxAmount()
{
    m_hint = QStringLiteral(" [税金]  用于计算税金，不含税率，价税合计各为多少，热键为 [ Alt+J ]");
    const long double tax = displayValue();
    if (tax < 0) {
        m_message = QStringLiteral("税金应该大于【0】");
    } else if (m_rate == 0) {
        addTaxLines({ QStringLiteral(" 税金：    ") + fixedText(tax), QStringLiteral("税率为0."),
            QStringLiteral("无法得到含税价和价税合计！") });
    } else {
        // A tax of 17 at 17 % gives a net of 100 and a total of 117. The branch above keeps a zero
        // rate from becoming a divisor.
        const long double net = tax / (m_rate / 100);
        addTaxLines({ QStringLiteral(" 税金：    ") + fixedText(tax),
            QStringLiteral(" 税率：     ") + fixedText(m_rate) + QLatin1Char('%'),
            QStringLiteral(" 不含税价：") + fixedText(net), QStringLiteral(" 价税合计：") + fixedText(tax + net) });
    }
    endTaxKey();
}

void DeskCalcEngine::priceWithoutTax()
{
    m_hint = QStringLiteral(" [不含税价]  用于计算结果编辑区中数据不含税的价值，热键为 [ Alt+B ]");
    const long double net = displayValue();
    if (net < 0) {
        m_message = QStringLiteral("不含税价应该大于【0】！");
    } else {
        const long double tax = net * m_rate / 100;
        addTaxLines({ QStringLiteral(" 不含税价：") + fixedText(net),
            QStringLiteral(" 税率：     ") + fixedText(m_rate) + QLatin1Char('%'),
            QStringLiteral(" 税金：    ") + fixedText(tax), QStringLiteral(" 价税合计：") + fixedText(net + tax) });
    }
    endTaxKey();
}

void DeskCalcEngine::priceWithTax()
{
    m_hint = QStringLiteral(" [价税合计]  用于计算价税合计，不含税率，税金各为多少，热键为 [ Alt+U ]");
    const long double gross = displayValue();
    if (gross < 0) {
        m_message = QStringLiteral("价税合计应该大于【0】！");
    } else {
        // 117 at 17 % gives 117 / 1.17 = 100. The tax is the difference, 17, so net and tax add up
        // to the gross. The divisor is at least 1 because the rate is not negative.
        const long double net = gross / (1 + m_rate / 100);
        addTaxLines({ QStringLiteral(" 价税合计：") + fixedText(gross),
            QStringLiteral(" 税率：     ") + fixedText(m_rate) + QLatin1Char('%'),
            QStringLiteral(" 不含税价：") + fixedText(net), QStringLiteral(" 税金：    ") + fixedText(gross - net) });
    }
    endTaxKey();
}

std::optional<long double> DeskCalcEngine::tapeLineValue(const QString &line)
{
    const auto contains = [&line](const char16_t *word) { return line.contains(QString::fromUtf16(word)); };
    // Must come before the test for the minus sign, which is the same full-width dash; only
    // separators have two together. Negative numbers use the ASCII hyphen and do not match.
    if (line.trimmed().isEmpty() || contains(u"－－"))
        return std::nullopt;
    // The labels of the tax lines are padded to end by cell 11 or 12, so reading from cell 12 gets
    // the number whole; changing a label's width means changing this too.
    if (contains(u"价税合计") || contains(u"不含税价") || contains(u"税金"))
        return parseNumber(fromCell(line, 12));
    if (contains(u"税率")) {
        QString rate = fromCell(line, 12).trimmed();
        if (!rate.endsWith(QLatin1Char('%')))
            return std::nullopt;
        rate.chop(1);
        const auto value = parseNumber(rate);
        if (!value)
            return std::nullopt;
        // Hands back the fraction, not the percentage: "17.00%" gives 0.17.
        return *value / 100;
    }
    if (contains(u"＋") || contains(u"×") || contains(u"÷") || contains(u"－"))
        return parseNumber(fromCell(line, 3));
    // The label fills four cells. An overflow note in place of the number does not parse and gives
    // nullopt.
    if (contains(u"结果"))
        return parseNumber(fromCell(line, 5));
    return parseNumber(line);
}
