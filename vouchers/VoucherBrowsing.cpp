/*
 * Reads stored vouchers back for display, without changing anything. A header combines two reads:
 * descriptive fields from one row of QueryVoucher and totals summed over the voucher's rows in
 * Voucher. The line list is handed out as SQL text with one placeholder for the voucher number,
 * and the Id it returns is the key for looking up a single line's details.
 */
#include "vouchers/VoucherBrowsing.h"

#include "core/LoginState.h"
#include "platform/db/Connection.h"

#include <QSqlRecord>

using platform::Currency;
using platform::db::Connection;

int MaxVoucherNo(Connection &db)
{
    return db.scalar(QStringLiteral("SELECT COALESCE(MAX(VoucherNo), 0) FROM Voucher")).toInt();
}

VoucherHeader ReadVoucherHeader(Connection &db, int voucherNo)
{
    VoucherHeader header;
    const auto rows = db.select(QStringLiteral("SELECT * FROM QueryVoucher WHERE VoucherNo = ?"), { voucherNo });
    if (!rows.empty()) {
        const QSqlRecord &row = rows.front();
        const auto text = [&row](const char *name) { return row.value(QString::fromLatin1(name)).toString(); };
        header.listType = text("ListType");
        header.listNo = row.value(QStringLiteral("ListNo")).toInt();
        header.voucherTypeName = text("VoucherTypeName");
        header.bookNo = text("BookNo");
        header.date = text("ADate");
        header.additionNum = text("AdditionNum");
        header.moneySum = Currency::fromVariant(row.value(QStringLiteral("MoneySum")));
        header.lister = OperatorName(db, text("Lister"));
        header.checker = text("Checker");
        header.moneyName = text("MoneyName");
        header.exchRate = text("ExchRate");
        header.inOutName = text("InOutName");
        header.deptName = text("DeptName");
        header.corpName = text("CorpName");
        header.personnelName = text("PersonnelName");
        header.tableName = text("ATableName");
        header.storeRoomName = text("StoreRoomName");
        header.wareName = text("WareName");
        header.price = text("APrice");
        header.number = text("ANumber");
    }
    // An aggregate without GROUP BY returns one row even when nothing matches, so front() needs no
    // check for empty here, unlike the header query above. COALESCE turns the null sum of a number
    // without rows into 0.
    const auto sums = db.select(QStringLiteral("SELECT COALESCE(SUM(DebitMoney), 0), COALESCE(SUM(CreditMoney), 0) "
                                               "FROM Voucher WHERE VoucherNo = ?"),
        { voucherNo });
    header.debitSum = Currency::fromVariant(sums.front().value(0));
    header.creditSum = Currency::fromVariant(sums.front().value(1));
    return header;
}

QString VoucherLinesSql()
{
    // The LEFT JOIN keeps a line whose subject code is empty or absent from SubjectFile; an inner
    // join would drop it and the listed amounts would no longer add up to the header's sums.
    return QStringLiteral(
        "SELECT v.Id, v.Summary, s.SubjectName AS SubjectCode, COALESCE(v.DebitMoney, 0) AS DebitMoney, "
        "COALESCE(v.CreditMoney, 0) AS CreditMoney FROM Voucher v "
        "LEFT JOIN SubjectFile s ON s.SubjectCode = v.SubjectCode WHERE v.VoucherNo = ? ORDER BY v.Id");
}

VoucherLineDetail ReadVoucherLineDetail(Connection &db, int lineId)
{
    // The select order must match the field order of VoucherLineDetail, because the values are
    // taken by position below.
    const auto rows = db.select(QStringLiteral("SELECT w.WareName, v.APrice, v.ANumber, r.StoreRoomName FROM Voucher v "
                                               "LEFT JOIN WareFile w ON w.WareCode = v.WareCode "
                                               "LEFT JOIN StoreRoomFile r ON r.StoreRoomCode = v.StoreRoomCode "
                                               "WHERE v.Id = ?"),
        { lineId });
    if (rows.empty())
        return {};
    const QSqlRecord &row = rows.front();
    return { row.value(0).toString(), row.value(1).toString(), row.value(2).toString(), row.value(3).toString() };
}
