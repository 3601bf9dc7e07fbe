#pragma once

// Number and text routines shared by every window: decimal texts with the
// configured decimals, bill numbers, the retail round-off, capital numerals,
// pinyin initials, weekday names.

#include "platform/money/Currency.h"

#include <QString>
#include <QStringList>

namespace platform {
class DataSet;
}

// Quantity and money decimals of the account set, loaded at login.
extern int NumberLen;
extern int MoneyLen;
// Display and rounding pictures: "0." followed by NumberLen or MoneyLen zeros.
extern QString QtyFormat;
extern QString MoneyFormat;
// The retail round-off rule as stored in SysData ("y;a;b" or "n;a;b") and
// whether it is switched on.
extern QString ZeroRule;
extern bool ZeroRuleOn;

// kind 1 uses NumberLen decimals, every other kind MoneyLen. An empty text is
// 0; a text that is no number throws platform::ConvertError.
void FormatDecimalText(const QString &numberText, int kind, QString &result);
// The number written with the picture's decimals (decimal rounding, half away
// from zero) and read back.
double RoundByFormat(const QString &picture, double number);
// 1 to 9 characters are padded with "0" on the left to 10; 10 stay; an empty
// or longer text gives an empty result.
void PadNumber10(const QString &digits, QString &result);
// Sets QtyFormat and MoneyFormat and gives QtyFormat as display format to
// every registered quantity field.
void SetDecimalFormats(int quantityDecimals, int moneyDecimals);
// The data module registers the quantity fields of its bill-line datasets
// (TblStockFade's Numb, ...). The field takes the current QtyFormat now when
// it exists, and again whenever its data set opens.
void RegisterQuantityField(platform::DataSet *dataSet, const QString &fieldName);
// Retail round-off of a receipt total by ZeroRule; "-1" when no rule is set.
void ApplyZeroRule(QString &result, double total);
// The amount in Chinese capital numerals ("壹仟零壹元整"). Amounts of 10^13
// and more throw platform::ConvertError.
void MoneyToChineseUpper(QString &result, platform::Currency amount);
// Upper-case pinyin initial of each Chinese character of the first GB2312
// level; everything else is kept. Trimmed.
void GetPinyinInitials(const QString &text, QString &result);
// "星期日" … "星期六" for a "YYYY-MM-DD" date; empty for an empty text; a text
// that is no date throws platform::ConvertError.
void GetWeekdayName(const QString &dateText, QString &result);
// The pieces between delimiters; the piece after the last one is always added.
void SplitString(const QString &text, QChar delimiter, QStringList &list);

// A number in the program's general format: up to 15 significant digits,
// plain decimal notation, no trailing zeros ("12.5", "0.3", "-7").
QString GeneralNumberText(double value);

// The text itself, or the empty text for a null one: a null text binds as
// NULL, which matches no stored '' (the partner ledger's opening lines).
QString NotNullText(const QString &text);
