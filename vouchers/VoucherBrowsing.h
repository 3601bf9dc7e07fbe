#pragma once

#include "platform/money/Currency.h"

#include <QString>
#include <QVariant>

namespace platform::db {
class Connection;
}

// The largest voucher number; 0 when there are none.
int MaxVoucherNo(platform::db::Connection &db);

// The header of one voucher as the browser shows it; empty values and zero
// sums for a number without rows.
struct VoucherHeader
{
    QString listType, voucherTypeName, bookNo, date, additionNum, lister, checker, moneyName, exchRate, inOutName,
        deptName, corpName, personnelName, tableName, storeRoomName, wareName, price, number;
    int listNo = 0;
    platform::Currency moneySum;
    platform::Currency debitSum;
    platform::Currency creditSum;
};
VoucherHeader ReadVoucherHeader(platform::db::Connection &db, int voucherNo);

// What QryQueryVoucher opens for the voucher's lines, ordered by Id: Id,
// Summary, the subject's name as SubjectCode, DebitMoney, CreditMoney.
QString VoucherLinesSql();

// The details of one line: ware name, price, quantity, store-room name.
struct VoucherLineDetail
{
    QString wareName, price, number, storeRoomName;
};
VoucherLineDetail ReadVoucherLineDetail(platform::db::Connection &db, int lineId);
