#pragma once

// Which bills the bill print dialog prints and the rows it prints them from:
// a query of its own on the bill table, so the calling window's lines are
// never reopened or touched.

#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include <QString>
#include <QVariantList>

#include <optional>

struct BillPrintRange
{
    QString kind;
    bool allBills = false;   // every bill of the period; otherwise the number range
    int fromNo = 0;
    int toNo = 0;
    QString firstDate;       // the period, "YYYY-MM-DD"
    QString lastDate;
    QString formatDigit = QStringLiteral("1");
    int unitSign = 0;        // the number range is that of this shop's bills
};

// The first and last date of an accounting period; none when the period is
// not set up.
struct PeriodDates
{
    std::optional<QString> first;
    std::optional<QString> last;
};
PeriodDates BillPrintPeriod(platform::db::Connection &db, int year, int month);

// The condition on the rows of listType (the kind, or a half of a split or
// assembly bill), on the table's alias "b", with its values.
QString BillPrintCondition(const BillPrintRange &range, const QString &listType, QVariantList &params);

// Whether any bill matches (for split and assembly bills, any first half).
bool BillPrintRowsExist(platform::db::Connection &db, const BillPrintRange &range);

// Opens the lines to print: the bill table's rows with the ware's name,
// standard (pack size), type and unit (CountUnit), ordered by shop, number and
// entry. half is "A" or "B" for split and assembly bills.
void OpenBillPrintLines(platform::DataSet &lines, platform::db::Connection &db, const BillPrintRange &range,
                        const QString &half = {});
// Voucher rows: ADate in the period and, unless every voucher is asked for,
// VoucherNo from fromNo to toNo, both inclusive; ordered by VoucherNo, Id.
void OpenVoucherPrintRows(platform::DataSet &rows, platform::db::Connection &db, const BillPrintRange &range);

// Which fixed-asset cards print: a range of card codes (compared as text,
// inclusive), or the cards entered in one accounting period.
struct CardPrintRange
{
    bool allCards = false;
    QString fromCode;
    QString toCode;
    int year = 0;
    int period = 0;
};
// The cards in service (AlterType 1) of the range with the names behind
// their codes, ordered by FixedCardCode.
void OpenFixedCardPrintRows(platform::DataSet &rows, platform::db::Connection &db, const CardPrintRange &range);

// The same statement with no rows, for the fields a template can name.
void OpenBillPrintFields(platform::DataSet &lines, platform::db::Connection &db, const QString &kind);
