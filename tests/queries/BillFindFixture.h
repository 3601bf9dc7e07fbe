/*
 * Prepares shops, staff and wares for the bill browser tests and writes bills straight into their
 * tables, without any bill window. SetUp inserts only the master data; a test or derived fixture
 * then calls insertStandardBills, or insertBill for bills of its own. insertBill maps one common
 * description to the differing columns of the plan, payment, movement and trade tables.
 */
#pragma once

// An account set with bills of several kinds in two shops: sales and a
// purchase of moving-average wares, a first-in-first-out ware, drafts, a
// split bill, a plan, a receipt and a reversed sale with its red copy.

#include "core/AccountSettings.h"
#include "core/LoginState.h"
#include "core/TextHelpers.h"
#include "core/UntDm.h"
#include "platform/prompt/PromptSeam.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/fixtures/TestDataModule.h"

#include <QSqlRecord>

#include <initializer_list>

namespace bill_find_tests {

using platform::db::Connection;

// One row of a bill. What the fields mean depends on the bill's table, as insertBill decides.
struct Line
{
    // For Getpayment this goes into InOutMode, so the 01 of the receipt is not a ware code.
    const char *ware;
    // Stored as PlanNumber in PlanList and as Numb in the stock tables; Getpayment rows drop it.
    double numb;
    // Goes into PaymentAndTax for all tables, and also into PaymentForGoods for the trade tables.
    double amount;
    // Dropped for plans and payments, whose rows get no cost column here.
    double cost;
};

struct Bill
{
    const char *table;
    const char *kind;
    int number;
    int unitSign;
    const char *sign;
    const char *docket;
    std::initializer_list<Line> lines;
};

class BillFindTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);
        // The current shop is a global, so a test that switched to another shop must not pass it
        // on.
        CurrentUnitSign = 0;
        NumberLen = 2;
        MoneyLen = 2;
        SetDecimalFormats(2, 2);
        db().exec(QStringLiteral("INSERT INTO EnterpriseShop (EnterpriseID, ParentID, JoinFlag, FullName, EasyName, "
                                 "SRoomList, DeleteFlag) VALUES (1, 0, 1, '东门分店', '东门', '', 0)"));
        db().exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, DeptCode, EnterpriseID, "
                                 "StopFlag) VALUES ('li', '李明', 'D1', 0, 0), ('wang', '王芳', 'D2', 0, 0)"));
        db().exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, PriceMethod) VALUES "
                                 "('A01', '阿莫西林胶囊', 1, '0'), ('A02', '维C片', 1, '0'), ('A03', '板蓝根', 1, '0'), "
                                 "('F01', '胰岛素', 1, '1')"));
    }

    void TearDown() override
    {
        platform::PromptSeam::reset();
        DatabaseTest::TearDown();
    }

    // Writes one table row per line and repeats the head fields in each, so a bill without lines
    // leaves no trace. Columns and values are built side by side: whatever is added to one must be
    // added to the other at the same place.
    void insertBill(const Bill &bill)
    {
        const QString table = QString::fromLatin1(bill.table);
        const bool plan = table == QLatin1String("PlanList");
        const bool money = table == QLatin1String("Getpayment");
        const bool movement = table == QLatin1String("BorrowLoan");
        for (const Line &line : bill.lines) {
            QString columns = QStringLiteral("ListType, ListNo, UnitSign, Sign, Docket, HappenDate, Lsbz, PaymentAndTax, Lister");
            QVariantList values{QString::fromLatin1(bill.kind), bill.number, bill.unitSign, QString::fromLatin1(bill.sign),
                                QString::fromUtf8(bill.docket), QStringLiteral("2024-03-05"), 1, line.amount,
                                QStringLiteral("张三")};
            // A plan keeps its clerk in PlanClerk, the other tables in Clerk; both get the same
            // person.
            columns += plan ? QStringLiteral(", PlanClerk, WareCode, PlanNumber") : QStringLiteral(", Clerk");
            values << QStringLiteral("li");
            if (plan)
                values << QString::fromLatin1(line.ware) << line.numb;
            if (money) {
                columns += QStringLiteral(", InOutMode");
                values << QString::fromLatin1(line.ware);
            } else if (!plan) {
                columns += QStringLiteral(", WareCode, Numb, Cost");
                values << QString::fromLatin1(line.ware) << line.numb << line.cost;
                columns += movement ? QStringLiteral(", OutStorageCode, ComeStorageCode")
                                    : QStringLiteral(", StorageCode");
                if (movement) {
                    const QString kind = QString::fromLatin1(bill.kind);
                    // SPCFDA and SPZZDB are the halves whose goods leave, so storage 01 goes into
                    // OutStorageCode. The other halves get it in ComeStorageCode. The unused
                    // column receives a null string.
                    const bool outHalf = kind == QLatin1String("SPCFDA") || kind == QLatin1String("SPZZDB");
                    values << (outHalf ? QStringLiteral("01") : QString()) << (outHalf ? QString() : QStringLiteral("01"));
                } else {
                    columns += QStringLiteral(", PaymentForGoods");
                    values << QStringLiteral("01") << line.amount;
                }
            }
            QStringList marks;
            // One mark per value keeps the statement in step with the branches above: a plan row
            // has 12 values, a payment row 11 and a sale row 15.
            for (int i = 0; i < values.size(); ++i)
                marks << QStringLiteral("?");
            db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, marks.join(QLatin1Char(','))),
                      values);
        }
    }

    void insertStandardBills();

    int count(const QString &sql, const QVariantList &params = {})
    {
        return db().scalar(sql, params).toInt();
    }

    // COALESCE turns the empty sum into 0, so a ware without stock rows reads as no stock.
    double stock(const char *ware)
    {
        return db().scalar(QStringLiteral("SELECT COALESCE(SUM(Numb), 0) FROM TblNearCost WHERE WareCode = ?"),
                           {QString::fromLatin1(ware)})
            .toDouble();
    }

    double stockCost(const char *ware)
    {
        return db().scalar(QStringLiteral("SELECT COALESCE(SUM(Cost), 0) FROM TblNearCost WHERE WareCode = ?"),
                           {QString::fromLatin1(ware)})
            .toDouble();
    }
};

// The fixture's bills: two shops, drafts, a split bill, a reversed pair.
inline const Bill StandardBills[] = {
    {"SellFade", "XSD", 1, 0, "1", "首批", {{"A01", 2, 20, 12}}},
    {"SellFade", "XSD", 2, 0, "D1", "草稿销售", {{"A02", 1, 10, 6}}},
    {"SellFade", "XSD", 3, 1, "1", "分店销售", {{"A01", 1, 10, 6}}},
    {"SellFade", "XSD", 4, 0, "1", "已冲销", {{"A03", 1, 10, 6}}},
    {"SellFade", "XSD", 5, 0, "1", "红字反冲", {{"A03", -1, -10, -6}}},
    {"StockFade", "JHD", 1, 0, "D1", "进货草稿", {{"A01", 5, 40, 40}}},
    {"BorrowLoan", "SPCFDA", 1, 0, "1", "拆分", {{"A01", 1, 8, 8}}},
    {"BorrowLoan", "SPCFDB", 1, 0, "1", "拆分", {{"A02", 2, 8, 8}, {"A03", 2, 0, 0}}},
    {"PlanList", "CGJHD", 1, 0, "1", "计划", {{"A01", 3, 0, 0}}},
    {"Getpayment", "SKD", 1, 0, "1", "收款", {{"01", 1, 50, 0}}},
};

// Defined after StandardBills because it loops over that array.
inline void BillFindTest::insertStandardBills()
{
    for (const Bill &bill : StandardBills)
        insertBill(bill);
    // insertBill writes no RedNo, so the pair is linked afterwards, each bill pointing to the
    // other. The statements name no shop, which works because numbers 4 and 5 exist in shop 0
    // only.
    db().exec(QStringLiteral("UPDATE SellFade SET RedNo = 5 WHERE ListType = 'XSD' AND ListNo = 4"));
    db().exec(QStringLiteral("UPDATE SellFade SET RedNo = 4 WHERE ListType = 'XSD' AND ListNo = 5"));
}

} // namespace bill_find_tests
