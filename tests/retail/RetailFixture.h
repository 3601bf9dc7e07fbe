#pragma once

// An account set with two staff, three wares, three payment ways and the
// retail prefix "LS_PC", and helpers that store orders as the counter does.

#include "core/AccountSettings.h"
#include "core/LoginState.h"
#include "core/TextHelpers.h"
#include "platform/prompt/PromptSeam.h"
#include "retail/RetailOrders.h"
#include "tests/fixtures/TestDatabase.h"

#include <QString>

#include <utility>
#include <vector>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace retailtests {

using platform::PromptSeam;
using platform::db::Connection;
using retail::OrderStyle;

struct Line
{
    const char *ware;
    double price;
    double quantity;
    double discount = 1;
};

class RetailTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        PromptSeam::reset();
        PromptSeam::setScripted(true);
        db().exec(QStringLiteral("INSERT INTO DeptFile (DeptCode, DeptName) VALUES ('D01', '门市部')"));
        db().exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, DeptCode, EnterpriseID) "
                                 "VALUES ('zhang', '张三', 'D01', 0), ('li', '李四', 'D01', 0)"));
        // The account set comes with 现金 (01); a card payment way beside it.
        db().exec(QStringLiteral("INSERT INTO InOutFile (InOutType, InOutCode, InOutName) VALUES "
                                 "('InOutMode', '03', '银行卡')"));
        insertWare("W1", "阿莫西林胶囊", "10", "0");
        insertWare("W2", "维生素C片", "5", "0.1");
        insertWare("W3", "板蓝根颗粒", "12.5", "0");
        RetailPrefix = QStringLiteral("LS_PC");
        UpdatePosPrefix(db());
        LoginDate = QStringLiteral("2024-05-06");
        MoneyLen = 2;
        NumberLen = 2;
        ZeroRule = QStringLiteral("n;0;0");
        ZeroRuleOn = false;
    }

    void TearDown() override
    {
        PromptSeam::reset();
        DatabaseTest::TearDown();
    }

    void insertWare(const char *code, const char *name, const char *price, const char *agioRate)
    {
        db().exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, ShortName, DetailFlag, Unit, Home, "
                                 "RetailPrice, PriceMethod, Cess, AgioRate, BarCode) "
                                 "VALUES (?, ?, ?, 1, '盒', '华北制药', ?, '0', 0.17, ?, ?)"),
            { QString::fromLatin1(code), QString::fromUtf8(name), QString::fromUtf8(name).left(4),
                QString::fromLatin1(price), QString::fromLatin1(agioRate),
                QStringLiteral("69000") + QString::fromLatin1(code) });
    }

    // Stores an order through the work tables as the counter does; returns
    // its number.
    int storeOrder(Connection &c, OrderStyle style, const std::vector<Line> &lines, const char *cashier = "zhang",
        const char *money = "现金", double orderDiscount = 100, double received = -1)
    {
        const retail::WorkTables work = retail::CreateWorkTables(c);
        const int number = storeThrough(c, work, style, lines, cashier, money, orderDiscount, received);
        retail::DropWorkTables(c, work);
        return number;
    }

    // The same through work tables made before (scratch names are made on
    // one thread only).
    int storeThrough(Connection &c, const retail::WorkTables &work, OrderStyle style, const std::vector<Line> &lines,
        const char *cashier = "zhang", const char *money = "现金", double orderDiscount = 100, double received = -1)
    {
        retail::OrderHead head;
        head.prefix = retail::OrderPrefix(RetailPrefix, style);
        head.linkNo = retail::NextOrderNumber(c, head.prefix);
        head.style = style;
        head.moneyName = QString::fromUtf8(money);
        head.cashier = QString::fromLatin1(cashier);
        head.lister = QStringLiteral("zhang");
        head.orderDate = LoginDate;
        head.orderDiscount = orderDiscount;
        int item = 0;
        double sum = 0;
        for (const Line &line : lines) {
            retail::AppendItemRow(c, work, head.prefix, head.linkNo, ++item);
            const double amount = line.price * line.quantity * line.discount;
            sum += amount;
            head.quantity += line.quantity;
            c.exec(QStringLiteral("UPDATE %1 SET Cargoid = ?, Price = ?, Quantity = ?, Amount = ?, Discount = ?, "
                                  "Disprice = ? WHERE OrderItemNo = ?")
                       .arg(work.items),
                { QString::fromLatin1(line.ware), line.price, line.quantity, amount, line.discount,
                    line.price * line.discount, item });
        }
        head.subtotal = sum * orderDiscount / 100;
        // received is what changed hands: a sale's received amount, a
        // return's refund (0: stored without one, as an earlier counter did).
        if (style == OrderStyle::Sale) {
            head.received = received < 0 ? head.subtotal : received;
            head.change = 0;
        } else {
            head.change = received < 0 ? head.subtotal : received;
        }
        retail::InsertOrderHead(c, work, head);
        return retail::CommitOrder(
            c, work, head.prefix, style == OrderStyle::Sale ? saleLimit : retail::SaleStockLimit {});
    }

    // What a stored sale is held to; none unless a test sets a room.
    retail::SaleStockLimit saleLimit;

    int count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toInt(); }

    double number(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toDouble(); }
};

} // namespace retailtests
