/*
 * Turns numbers, amounts, dates and Chinese text into the strings that windows and bills show.
 * Decimal output goes through plainText, which yields a clean digit string, and roundPlainText,
 * which rounds on those digits instead of on the binary value. The formats and the round-off rule
 * are process-wide globals: SetDecimalFormats rewrites the pictures and pushes the quantity one to
 * the registered fields, while ApplyZeroRule reads its rule at each call. Text that is no number
 * or date raises ConvertError, whereas some other unsuitable input gives an empty or marker
 * result.
 */
#include "core/TextHelpers.h"

#include "core/GlobalSettings.h"

#include "platform/app/AppError.h"
#include "platform/dataset/DataSet.h"
#include "platform/text/GbkText.h"

#include <QDate>
#include <QList>
#include <QPointer>

#include <cmath>
#include <cstdio>

// These two counts drive FormatDecimalText. SetDecimalFormats changes only the pictures below, so
// the counts have to be set separately.
int NumberLen = 2;
int MoneyLen = 2;
QString QtyFormat = QStringLiteral("0.00");
QString MoneyFormat = QStringLiteral("0.00");
QString ZeroRule;
bool ZeroRuleOn = false;

namespace {

// The magnitude in plain decimal notation with at most 15 significant
// digits and no trailing zeros, so the noise of binary sums disappears
// before any rounding (0.1 + 0.2 is "0.3", 2.675 stays "2.675").
QString plainText(double magnitude)
{
    // NaN and infinity come out as "0" here; GeneralNumberText catches them before calling.
    if (magnitude == 0 || !std::isfinite(magnitude))
        return QStringLiteral("0");
    char buffer[64];
    // One digit before the mark and 14 after it make the 15 significant digits.
    std::snprintf(buffer, sizeof buffer, "%.14e", magnitude);
    const QString text = QString::fromLatin1(buffer);
    const int e = text.indexOf(QLatin1Char('e'));
    QString digits;
    for (const QChar c : text.left(e)) {
        // The C library writes the locale's decimal mark; only the digits count.
        if (c.isDigit())
            digits += c;
    }
    const int exponent = text.mid(e + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    // 0.05 is printed with exponent -2 and digits "5", so one zero goes between the point and the
    // digits.
    if (exponent < 0)
        return QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    const int integerDigits = exponent + 1;
    // Trailing zeros stripped above may belong to the integer part: 1200 leaves "12" with four
    // integer digits, so two zeros are put back.
    if (digits.size() <= integerDigits)
        return digits + QString(integerDigits - digits.size(), QLatin1Char('0'));
    return digits.left(integerDigits) + QLatin1Char('.') + digits.mid(integerDigits);
}

// Adds one to the last digit of a plain decimal text, carrying leftwards.
QString incrementLastDigit(QString text)
{
    int i = text.size() - 1;
    while (i >= 0) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('.')) {
            --i;
            continue;
        }
        if (c != QLatin1Char('9')) {
            text[i] = QChar(c.unicode() + 1);
            return text;
        }
        text[i] = QLatin1Char('0');
        --i;
    }
    // Reached only when each digit was a 9 and has become 0, as when 9.99 turns into 0.00 and then
    // 10.00.
    return QLatin1Char('1') + text;
}

// Cuts a plain decimal text to the given decimals, adding one unit of the
// last kept decimal when the first cut digit is 5 to 9, and pads with zeros.
QString roundPlainText(const QString &plain, int decimals)
{
    // 2.675 to two decimals: the fraction "675" has 5 at index 2, so it is cut to 2.67 and raised
    // to 2.68. The decimals must not be negative, because they index the fraction and size the
    // padding; FormatDecimalText clamps them first.
    const int point = plain.indexOf(QLatin1Char('.'));
    QString integerPart = point < 0 ? plain : plain.left(point);
    QString fraction = point < 0 ? QString() : plain.mid(point + 1);
    bool roundUp = false;
    if (fraction.size() > decimals) {
        roundUp = fraction.at(decimals).digitValue() >= 5;
        fraction.truncate(decimals);
    }
    fraction += QString(decimals - fraction.size(), QLatin1Char('0'));
    QString result = decimals > 0 ? integerPart + QLatin1Char('.') + fraction : integerPart;
    if (roundUp)
        result = incrementLastDigit(result);
    return result;
}

// Surrounding blanks are accepted, but empty text is not a number here, so FormatDecimalText
// replaces blank input with "0" beforehand.
double toNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw platform::ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

// Counts the 0 and # places directly after the first point and stops at any other character, so
// "#,##0.00" gives 2 and a picture without a point gives 0.
int decimalsOfPicture(const QString &picture)
{
    const int point = picture.indexOf(QLatin1Char('.'));
    if (point < 0)
        return 0;
    int count = 0;
    for (int i = point + 1; i < picture.size(); ++i) {
        const QChar c = picture.at(i);
        if (c != QLatin1Char('0') && c != QLatin1Char('#'))
            break;
        ++count;
    }
    return count;
}

QString pictureOf(int decimals)
{
    return QStringLiteral("0.") + QString(std::max(decimals, 0), QLatin1Char('0'));
}

struct QuantityField
{
    // The pointer turns null when the data set is destroyed, which is how SetDecimalFormats
    // recognises entries to discard.
    QPointer<platform::DataSet> dataSet;
    QString fieldName;
};

QList<QuantityField> &quantityFields()
{
    static QList<QuantityField> fields;
    return fields;
}

// A field that does not exist yet is passed over; the opened handler set by RegisterQuantityField
// tries again later.
void applyQuantityFormat(platform::DataSet *dataSet, const QString &fieldName)
{
    if (!dataSet)
        return;
    if (platform::Field *field = dataSet->findField(fieldName))
        field->displayFormat = QtyFormat;
}

// The power of ten that a round-off threshold works in: 0.5 and 0.1 work in
// whole units, 0.05 in tenths, 5 in tens.
platform::Currency roundOffUnit(platform::Currency threshold)
{
    const platform::Currency ten = platform::Currency::fromInt(10);
    platform::Currency unit = platform::Currency::fromInt(1);
    while (threshold > unit)
        unit = unit * ten;
    // The raw() > 1 test keeps a tiny or zero threshold from driving the unit to 0, by which
    // wholeMultipleBelow would then divide.
    while (threshold * ten < unit && unit.raw() > 1)
        unit = platform::Currency::fromRaw(unit.raw() / 10);
    return unit;
}

// Integer division drops the remainder: 7.63 gives 7 for a unit of 1 and 7.6 for a unit of 0.1. It
// cuts toward zero, so it is a multiple below only for values that are not negative, which is what
// ApplyZeroRule passes.
platform::Currency wholeMultipleBelow(platform::Currency value, platform::Currency unit)
{
    return platform::Currency::fromRaw(value.raw() / unit.raw() * unit.raw());
}

QString currencyText(platform::Currency value)
{
    QString text = value.toString(platform::Currency::Decimals);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// A blank threshold counts as zero, and ApplyZeroRule skips the rounding direction whose threshold
// is zero.
platform::Currency ruleNumber(const QString &text)
{
    return platform::Currency::fromString(text.trimmed().isEmpty() ? QStringLiteral("0") : text);
}

struct PinyinRange
{
    int first;
    int last;
    char letter;
};

// Both bounds are inclusive and are compared with first byte * 256 + second byte of the GBK form:
// bytes 176 and 161 give 45217, the start of the first range.
constexpr PinyinRange PinyinRanges[] = {
    {45217, 45252, 'A'}, {45253, 45760, 'B'}, {45761, 46317, 'C'}, {46318, 46825, 'D'}, {46826, 47009, 'E'},
    {47010, 47296, 'F'}, {47297, 47613, 'G'}, {47614, 48118, 'H'}, {48119, 49061, 'J'}, {49062, 49323, 'K'},
    {49324, 49895, 'L'}, {49896, 50370, 'M'}, {50371, 50613, 'N'}, {50614, 50621, 'O'}, {50622, 50905, 'P'},
    {50906, 51386, 'Q'}, {51387, 51445, 'R'}, {51446, 52217, 'S'}, {52218, 52697, 'T'}, {52698, 52979, 'W'},
    {52980, 53688, 'X'}, {53689, 54480, 'Y'}, {54481, 55289, 'Z'},
};

} // namespace

// Both infinities give "INF" without a sign. The minus sign is also left off when the digits come
// to "0".
QString GeneralNumberText(double value)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NAN") : QStringLiteral("INF");
    const QString plain = plainText(std::fabs(value));
    return value < 0 && plain != QLatin1String("0") ? QLatin1Char('-') + plain : plain;
}

// Kind 1 takes the quantity decimals and any other kind the money decimals. The sign is set aside
// before rounding, so halves move away from zero: -2.675 becomes -2.68 at two decimals.
void FormatDecimalText(const QString &numberText, int kind, QString &result)
{
    const QString text = numberText.trimmed().isEmpty() ? QStringLiteral("0") : numberText;
    const double value = toNumber(text);
    const int decimals = kind == 1 ? NumberLen : MoneyLen;
    const QString magnitude = roundPlainText(plainText(std::fabs(value)), std::max(decimals, 0));
    result = value < 0 ? QLatin1Char('-') + magnitude : magnitude;
}

double RoundByFormat(const QString &picture, double number)
{
    return platform::roundDecimal(number, decimalsOfPicture(picture));
}

// "123" becomes "0000000123". Empty text or more than ten characters gives an empty result, not a
// cut number; the characters themselves are not checked for being digits.
void PadNumber10(const QString &digits, QString &result)
{
    if (digits.isEmpty() || digits.size() > 10) {
        result.clear();
        return;
    }
    result = digits.rightJustified(10, QLatin1Char('0'));
}

void SetDecimalFormats(int quantityDecimals, int moneyDecimals)
{
    QtyFormat = pictureOf(quantityDecimals);
    MoneyFormat = pictureOf(moneyDecimals);
    QList<QuantityField> &fields = quantityFields();
    // Entries of destroyed data sets go first, so the list does not keep growing as windows come
    // and go.
    fields.removeIf([](const QuantityField &entry) { return entry.dataSet.isNull(); });
    for (const QuantityField &entry : fields)
        applyQuantityFormat(entry.dataSet, entry.fieldName);
}

void RegisterQuantityField(platform::DataSet *dataSet, const QString &fieldName)
{
    quantityFields().append({dataSet, fieldName});
    applyQuantityFormat(dataSet, fieldName);
    // The handler reads QtyFormat when the data set opens, so it applies the picture in force
    // then. With the data set as context, the connection ends when it is destroyed.
    QObject::connect(dataSet, &platform::DataSet::opened, dataSet,
                     [dataSet, fieldName] { applyQuantityFormat(dataSet, fieldName); });
}

// An empty rule gives "-1", and a rule not starting with y gives the total unrounded. Otherwise,
// with 0.5 up and 0.2 down, 7.63 becomes 8, 7.15 becomes 7 and 7.3 stays as it is.
void ApplyZeroRule(QString &result, double total)
{
    if (ZeroRule.isEmpty()) {
        result = QStringLiteral("-1");
        return;
    }
    if (ZeroRule.at(0) != QLatin1Char('y') && ZeroRule.at(0) != QLatin1Char('Y')) {
        result = GeneralNumberText(total);
        return;
    }
    // The thresholds start at the third character, round-up first and round-down after the
    // semicolon. Without a semicolon the whole text is the round-up threshold and rounding down is
    // off.
    const QString thresholds = ZeroRule.mid(2);
    const int separator = thresholds.indexOf(QLatin1Char(';'));
    const platform::Currency up = ruleNumber(separator < 0 ? thresholds : thresholds.left(separator));
    const platform::Currency down = ruleNumber(separator < 0 ? QString() : thresholds.mid(separator + 1));

    // A return's total is rounded like a sale's and keeps its sign, rather
    // than collapsing to 0 below the round-down threshold.
    const platform::Currency signedTotal = platform::Currency::fromDouble(total);
    const bool negative = signedTotal.raw() < 0;
    const platform::Currency x = negative ? -signedTotal : signedTotal;
    platform::Currency rounded = x;
    bool done = false;
    // Rounding up is tried first, and done keeps the round-down step from working on a total
    // already raised.
    if (!up.isZero() && x >= up) {
        const platform::Currency unit = roundOffUnit(up);
        const platform::Currency base = wholeMultipleBelow(x, unit);
        if (x - base >= up) {
            rounded = base + unit;
            done = true;
        }
    }
    if (!done && !down.isZero()) {
        if (x > down) {
            const platform::Currency unit = roundOffUnit(down);
            const platform::Currency base = wholeMultipleBelow(x, unit);
            if (x - base <= down)
                rounded = base;
        } else {
            // A total no larger than the round-down threshold vanishes entirely: 0.15 with a
            // threshold of 0.2 becomes 0.
            rounded = platform::Currency();
        }
    }
    result = currencyText(negative ? -rounded : rounded);
}

void MoneyToChineseUpper(QString &result, platform::Currency amount)
{
    // Indexed by position in the 16-character field, whose last three places are the point and two
    // decimals. 1234.56 starts at index 9, so its digits meet 仟, 佰, 拾, 元, 角 and 分.
    static const QStringList units = {
        QStringLiteral("万"), QStringLiteral("仟"), QStringLiteral("佰"), QStringLiteral("拾"),
        QStringLiteral("亿"), QStringLiteral("仟"), QStringLiteral("佰"), QStringLiteral("拾"),
        QStringLiteral("万"), QStringLiteral("仟"), QStringLiteral("佰"), QStringLiteral("拾"),
        QStringLiteral("元"), QString(),           QStringLiteral("角"), QStringLiteral("分"),
    };
    static const QString numerals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    const QString zero = QStringLiteral("零");

    result.clear();
    if (amount.raw() < 0) {
        result = QStringLiteral("负");
        amount = -amount;
    }
    const QString digits = amount.toString(2);
    if (digits.size() > 16)
        throw platform::ConvertError(QStringLiteral("'%1' is too large for capital numerals").arg(digits));
    const QString field = digits.rightJustified(16, QLatin1Char(' '));
    // Below one yuan, 元 and the zeros before the first nonzero digit are left out: 0.05 reads 伍分整.
    const bool belowOne = amount < platform::Currency::fromInt(1);
    if (amount.isZero()) {
        result += QStringLiteral("零元整");
        return;
    }
    bool previousZero = false;
    for (int i = 0; i < 16; ++i) {
        const QChar c = field.at(i);
        if (c == QLatin1Char(' ') || c == QLatin1Char('.'))
            continue;
        const int digit = c.digitValue();
        if (digit != 0) {
            result += numerals.at(digit) + units.at(i);
            previousZero = false;
            continue;
        }
        // A run of zeros shrinks to one 零, and a 零 standing before 亿, 万 or 元 is removed: 1005.00
        // reads 壹仟零伍元整 and 100.00 reads 壹佰元整.
        if (previousZero && result.endsWith(zero))
            result.chop(zero.size());
        if (i == 4 || i == 8 || i == 12) {
            // The ten-thousands unit is left out when its whole group is zero
            // behind a larger unit (壹亿元整, not 壹亿万元整).
            const bool emptyGroup = i == 8 && field.mid(5, 4) == QLatin1String("0000");
            if (!belowOne && !emptyGroup)
                result += units.at(i);
        } else if (i == 14) {
            if (!belowOne)
                result += zero;
        } else if (i != 15) {
            result += zero;
        }
        previousZero = true;
    }
    result += QStringLiteral("整");
}

void GetPinyinInitials(const QString &text, QString &result)
{
    result.clear();
    // Walking code points instead of QChars keeps surrogate pairs whole. A character without a
    // two-byte GBK form keeps code -1, matches no range and is copied unchanged.
    for (const char32_t codePoint : text.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        const QByteArray gbk = platform::text::toGbk(character);
        int code = -1;
        if (gbk.size() == 2)
            code = static_cast<unsigned char>(gbk.at(0)) * 256 + static_cast<unsigned char>(gbk.at(1));
        QChar letter;
        for (const PinyinRange &range : PinyinRanges) {
            if (code >= range.first && code <= range.last) {
                letter = QLatin1Char(range.letter);
                break;
            }
        }
        result += letter.isNull() ? character : QString(letter);
    }
    result = result.trimmed();
}

void GetWeekdayName(const QString &dateText, QString &result)
{
    static const QStringList names = {
        QStringLiteral("星期日"), QStringLiteral("星期一"), QStringLiteral("星期二"), QStringLiteral("星期三"),
        QStringLiteral("星期四"), QStringLiteral("星期五"), QStringLiteral("星期六"),
    };
    result.clear();
    if (dateText.isEmpty())
        return;
    const std::optional<QDate> date = ParseDateText(dateText);
    if (!date)
        throw platform::ConvertError(QStringLiteral("'%1' is not a valid date").arg(dateText));
    // QDate numbers Monday 1 to Sunday 7, so the remainder by 7 moves Sunday to index 0.
    result = names.at(date->dayOfWeek() % 7);
}

void SplitString(const QString &text, QChar delimiter, QStringList &list)
{
    // Empty parts are kept so that positions stay fixed: "a,,b" split at the comma gives three
    // entries.
    list = text.split(delimiter, Qt::KeepEmptyParts);
}

QString NotNullText(const QString &text)
{
    // Null and empty strings compare equal in Qt, but isNull tells them apart; the literal is
    // empty without being null.
    return text.isNull() ? QStringLiteral("") : text;
}
