/*
 * Turns stored column values into the text a grid shows: names for codes, padded numbers,
 * formatted prices and names read from other tables. Each public function takes the raw value, and
 * all but two of them let displayText choose between shown text and editor text. The code
 * functions return empty text when displayText is false, while the table lookups return the code
 * and the price functions a number. Shared helpers in the unnamed namespace do the work. Nothing
 * is cached here, so the functions can be called in any order.
 */
#include "core/BillKinds.h"

#include "core/AccountSettings.h"
#include "core/QueryHelpers.h"
#include "core/TextHelpers.h"
#include "core/WareCostMethod.h"
#include "platform/money/Currency.h"

using platform::Currency;

namespace {

// One row of a code table. Both pointers refer to string literals in the callers; the code is
// compared as Latin-1 and the name is read as UTF-8.
struct CodeName
{
    const char *code;
    const char *name;
};

// Walks the table in order and returns the first exact match. The code is not trimmed, so "A "
// matches no row, and a code without a row gives empty text. A numeric column works too, because
// toString turns the number 1 into "1".
QString nameOf(const QVariant &code, std::initializer_list<CodeName> table, bool displayText)
{
    if (!displayText || code.isNull())
        return {};
    const QString text = code.toString();
    for (const CodeName &row : table) {
        if (text == QLatin1String(row.code))
            return QString::fromUtf8(row.name);
    }
    return {};
}

// A null number is passed on as empty text, so PadNumber10 decides what it looks like.
QString padded(const QVariant &number)
{
    QString result;
    PadNumber10(number.isNull() ? QString() : number.toString().trimmed(), result);
    return result;
}

// Zero is recognised by its text after trimming: "0" and " 0 " are hidden, while "00" is padded
// like any other number. A null value is not "0" either and goes on to padded.
QString paddedUnlessZero(const QVariant &number, bool displayText)
{
    if (!displayText || number.toString().trimmed() == QLatin1String("0"))
        return {};
    return padded(number);
}

// The stored value as plain number text.
QString valueText(const QVariant &value)
{
    if (value.isNull())
        return {};
    return GeneralNumberText(Currency::fromVariant(value).toDouble());
}

// The callers here pass kind 1 for quantities and 2 for prices and money. A null value reaches the
// formatter as empty text, not as zero.
QString decimals(const QVariant &value, int kind)
{
    QString result;
    FormatDecimalText(valueText(value), kind, result);
    return result;
}

// Compares the converted Currency value, not the stored text, unlike the test in paddedUnlessZero.
bool isZero(const QVariant &value)
{
    return Currency::fromVariant(value).isZero();
}

// A zero price gives empty text instead of a lone currency symbol or a formatted zero.
QString priceText(const QVariant &value)
{
    return isZero(value) ? QString() : CurrencySymbol + decimals(value, 2);
}

// The field, table and column names become part of the SQL text, so pass only literals; the code
// itself is bound as a parameter. With displayText false the code comes back without a query,
// which keeps the code in the editor. Otherwise each call runs one query, even for a null code.
QString lookedUp(platform::db::Connection &db, const char *field, const char *table, const char *codeColumn,
                 const QVariant &code, bool displayText)
{
    const QString text = code.isNull() ? QString() : code.toString();
    if (!displayText)
        return text;
    QString name;
    QueryFieldValue(db, QString::fromLatin1(field), QString::fromLatin1(table),
                    QString::fromLatin1(codeColumn) + QStringLiteral(" = ?"), name, {text});
    return name;
}

} // namespace

QString QryBillFindListNoGetText(const QVariant &number, bool displayText)
{
    return paddedUnlessZero(number, displayText);
}

QString QryStorageListListNoGetText(const QVariant &number, bool displayText)
{
    return paddedUnlessZero(number, displayText);
}

QString QryShowCollectListNoGetText(const QVariant &number, bool displayText)
{
    return displayText ? padded(number) : QString();
}

// Blank and "0" numbers are dropped before the prefix is added, so the prefix never appears
// without a number. For example, a null orderName gives empty text here, where paddedUnlessZero
// would still pad it.
QString QryRetailFindOrderNameGetText(const QVariant &orderName, const QString &prefix, bool displayText)
{
    const QString number = orderName.isNull() ? QString() : orderName.toString().trimmed();
    if (!displayText || number.isEmpty() || number == QLatin1String("0"))
        return {};
    return prefix + padded(number);
}

QString QrySubjectKindGetText(const QVariant &code, bool displayText)
{
    return nameOf(code, {{"A", "现金"}, {"B", "银行"}, {"C", "应收"}, {"D", "应付"}, {"E", "存货"}, {"F", "其它"}},
                  displayText);
}

QString QrySubjectPropertiyGetText(const QVariant &code, bool displayText)
{
    return nameOf(code, {{"A", "资产"}, {"B", "负债"}, {"C", "权益"}, {"D", "成本"}, {"E", "损益"}}, displayText);
}

// The signed codes are matched as text: a stored -1 becomes "-1" and shows 贷.
QString QrySubjectDirectionFlagGetText(const QVariant &code, bool displayText)
{
    return nameOf(code, {{"-1", "贷"}, {"0", "不定"}, {"1", "借"}}, displayText);
}

// The names come from WareCostMethodNameOf instead of a table in this function, so a change of
// wording belongs there.
QString QryWarePriceMethodGetText(const QVariant &code, bool displayText)
{
    if (!displayText || code.isNull())
        return {};
    return WareCostMethodNameOf(code.toString());
}

// Period 0 is the opening balance and 1 to 12 are the months. The match is on exact text, so "1"
// shows 一月 but "01" shows nothing.
QString QryTracePeriodNumberGetText(const QVariant &code, bool displayText)
{
    return nameOf(code,
                  {{"0", "期初"}, {"1", "一月"}, {"2", "二月"}, {"3", "三月"}, {"4", "四月"}, {"5", "五月"},
                   {"6", "六月"}, {"7", "七月"}, {"8", "八月"}, {"9", "九月"}, {"10", "十月"}, {"11", "十一月"},
                   {"12", "十二月"}},
                  displayText);
}

QString QryInOutModeKindGetText(const QVariant &code, bool displayText)
{
    return nameOf(code, {{"A", "现金"}, {"B", "银行"}, {"C", "支票"}, {"D", "其它"}}, displayText);
}

// Parses the code as a number instead of matching text, so " 1 " and "01" both show 增加, which
// nameOf would refuse.
QString TblFixedMethFixedMethodTypeGetText(const QVariant &code, bool displayText)
{
    if (!displayText || code.isNull())
        return {};
    bool isNumber = false;
    const int value = code.toString().trimmed().toInt(&isNumber);
    // A failed toInt returns 0, so without this test any non-numeric text would show as 减少.
    if (!isNumber)
        return {};
    if (value == 1)
        return QStringLiteral("增加");
    if (value == 0)
        return QStringLiteral("减少");
    return {};
}

// The first letter picks the voucher kind and the second narrows receipts and payments to cash or
// bank. "BA" gives 现金收款, "CB" gives 银行付款 and plain "B" gives 收款. For A and D the second letter is
// ignored.
QString QryVoucherTypeVTypePropertyGetText(const QVariant &code, bool displayText)
{
    const QString text = code.isNull() ? QString() : code.toString();
    if (!displayText || text.isEmpty())
        return {};
    const QChar first = text.at(0);
    // A one-letter code gets a null character here, which keeps at(1) in range and makes refined
    // fall back to the plain name.
    const QChar second = text.size() > 1 ? text.at(1) : QChar();
    const auto refined = [&](const char *plain, const char *cash, const char *bank) {
        if (second == QLatin1Char('A'))
            return QString::fromUtf8(cash);
        if (second == QLatin1Char('B'))
            return QString::fromUtf8(bank);
        return QString::fromUtf8(plain);
    };
    if (first == QLatin1Char('A'))
        return QStringLiteral("记账");
    if (first == QLatin1Char('B'))
        return refined("收款", "现金收款", "银行收款");
    if (first == QLatin1Char('C'))
        return refined("付款", "现金付款", "银行付款");
    if (first == QLatin1Char('D'))
        return QStringLiteral("转账");
    return {};
}

// Null and non-numeric values convert to 0 and therefore show 女.
QString QryPersonnelSexGetText(const QVariant &flag, bool displayText)
{
    if (!displayText)
        return {};
    return flag.toInt() != 0 ? QStringLiteral("男") : QStringLiteral("女");
}

// A null flag counts as 0 and shows 否, not empty text.
QString QryCorpDealerFlagGetText(const QVariant &flag, bool displayText)
{
    if (!displayText)
        return {};
    return flag.toInt() != 0 ? QStringLiteral("是") : QStringLiteral("否");
}

// Ignores displayText, so editor and grid get the same text. Unlike QryPersonnelSexGetText it
// leaves a null value empty, and it compares text: only exactly "0" is 女, anything else that is
// not empty is 男.
QString QryGSPHealthExamSexGetText(const QVariant &code, bool)
{
    const QString text = code.isNull() ? QString() : code.toString();
    if (text.isEmpty())
        return {};
    return text == QLatin1String("0") ? QStringLiteral("女") : QStringLiteral("男");
}

// "TH" may stand anywhere in the prefix and marks a return; the comparison is case-sensitive. The
// editor gets the stored prefix unchanged.
QString QryRetailFindPreFixGetText(const QVariant &prefix, bool displayText)
{
    const QString text = prefix.isNull() ? QString() : prefix.toString();
    if (!displayText)
        return text;
    if (text.isEmpty())
        return {};
    return text.contains(QLatin1String("TH")) ? QStringLiteral("零售退货单") : QStringLiteral("零售单");
}

QString StoreRoomNameGetText(platform::db::Connection &db, const QVariant &code, bool displayText)
{
    return lookedUp(db, "StoreRoomName", "StoreRoomFile", "StoreRoomCode", code, displayText);
}

QString CorpNameGetText(platform::db::Connection &db, const QVariant &code, bool displayText)
{
    return lookedUp(db, "CorpName", "CorpFile", "CorpCode", code, displayText);
}

QString PersonnelNameGetText(platform::db::Connection &db, const QVariant &code, bool displayText)
{
    return lookedUp(db, "PersonnelName", "PersonnelFile", "PersonnelCode", code, displayText);
}

// The editor gets the bare number, without currency symbol and without blanking zero, so that it
// can be typed over.
QString LinePriceGetText(const QVariant &value, bool displayText)
{
    return displayText ? priceText(value) : valueText(value);
}

QString QryPosOrderItemsPriceGetText(const QVariant &value, bool)
{
    return priceText(value);
}

// Zero is blanked only for display; the editor gets it formatted. QryStorageListaComePriceGetText
// follows the same rule with the price format.
QString QryStorageListaComeNumbGetText(const QVariant &value, bool displayText)
{
    if (displayText && isZero(value))
        return {};
    return decimals(value, 1);
}

QString QryStorageListaComePriceGetText(const QVariant &value, bool displayText)
{
    if (displayText && isZero(value))
        return {};
    return decimals(value, 2);
}

// The two limits decide whether the value appears, not the value itself. With maxMoney 0 and
// minMoney 500, a value of 0 is still formatted; with both limits 0, even a value of 300 is hidden
// in display.
QString QryCashBankWarnMaxMoneyGetText(const QVariant &value, const QVariant &maxMoney, const QVariant &minMoney,
                                       bool displayText)
{
    if (displayText && isZero(maxMoney) && isZero(minMoney))
        return {};
    return decimals(value, 2);
}
