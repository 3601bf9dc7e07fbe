#pragma once

// Small builders of master rows and bill lines for the bill engine tests.

#include "platform/db/Connection.h"
#include "platform/money/Currency.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace billtest {

using platform::Currency;
using platform::db::Connection;

inline Currency money(const char *text)
{
    return Currency::fromString(QString::fromLatin1(text));
}

// Inserts one row; values are bound.
inline void insertRow(Connection &db, const QString &table, const QVariantMap &values)
{
    QStringList marks;
    QVariantList params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        marks << QStringLiteral("?");
        params << it.value();
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, values.keys().join(QLatin1Char(',')),
                                                                     marks.join(QLatin1Char(','))),
            params);
}

struct WareSpec
{
    QString code;
    QString priceMethod = QStringLiteral("0");
    const char *buyPrice = "10";
    const char *tradePrice = "12";
    QString home = QStringLiteral("Maker");
    double cess = 0.17;
    double agioRate = 0.0;
    double usefulLife = 24;
};

inline void insertWare(Connection &db, const WareSpec &ware)
{
    insertRow(db, QStringLiteral("WareFile"),
              {{QStringLiteral("WareCode"), ware.code},
               {QStringLiteral("WareName"), ware.code + QStringLiteral(" name")},
               {QStringLiteral("DetailFlag"), 1},
               {QStringLiteral("PriceMethod"), ware.priceMethod},
               {QStringLiteral("BuyPrice"), ware.buyPrice ? QVariant(QString::fromLatin1(ware.buyPrice)) : QVariant()},
               {QStringLiteral("TradePrice"), QString::fromLatin1(ware.tradePrice)},
               {QStringLiteral("RetailPrice"), QString::fromLatin1(ware.tradePrice)},
               {QStringLiteral("Home"), ware.home},
               {QStringLiteral("Cess"), ware.cess},
               {QStringLiteral("AgioRate"), ware.agioRate},
               {QStringLiteral("UsefulLife"), ware.usefulLife}});
}

inline Currency moneyAt(Connection &db, const QString &sql, const QVariantList &params = {})
{
    return Currency::fromVariant(db.scalar(sql, params));
}

} // namespace billtest

#include "core/AccountSettings.h"
#include "core/BillEngine.h"
#include "core/BillLineDatasets.h"
#include "core/BillWindow.h"
#include "core/LoginState.h"
#include "core/TextHelpers.h"
#include "platform/dataset/DataSet.h"
#include "platform/prompt/PromptSeam.h"
#include "tests/fixtures/TestDatabase.h"

#include <functional>

namespace billtest {

// A bill window as the engine sees it: the texts of its controls and its
// line checks, which a test scripts.
class FakeBillWindow : public IBillWindow
{
public:
    QString room;
    QString cameRoom;
    QString sourceNo;
    QString sourceKind = QStringLiteral("订货单");
    std::function<void(platform::DataSet &)> check; // the window's NumbCheck on the current line
    platform::DataSet *lines = nullptr;
    int checks = 0;
    int checksB = 0;
    int columnExits = 0;
    QString checkOrder; // "A" and "B" in the order the halves were checked
    std::function<void()> checkB; // the lower half's check on its current line

    QString storeRoomText() const override { return room; }
    QString cameStoreRoomText() const override { return cameRoom; }
    QString sourceNoText() const override { return sourceNo; }
    QString sourceKindCaption() const override { return sourceKind; }
    void NumbCheck() override { runCheck(); }
    void NumbcheckA() override
    {
        checkOrder += QLatin1Char('A');
        runCheck();
    }
    void NumbcheckB() override
    {
        checkOrder += QLatin1Char('B');
        ++checksB;
        if (checkB)
            checkB();
    }
    void DBGrid1ColExit(QObject *) override { ++columnExits; }

private:
    void runCheck()
    {
        ++checks;
        if (check && lines)
            check(*lines);
    }
};

// The login state, the line datasets on the test's account set and one
// window per bill class.
class BillEngineTestBase : public testing_support::DatabaseTest
{
protected:
    FakeBillWindow window;

    void SetUp() override
    {
        DatabaseTest::SetUp();
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);
        CurrentUnitSign = 0;
        CurrentUserName = QStringLiteral("tester");
        NumberLen = 2;
        MoneyLen = 2;
        BillSign = QStringLiteral("1");
        SysOption.fill(false);
        // The engine tests sell what they never bought; the posting's stock
        // check has tests of its own that switch this off.
        SysOption[6] = true;
        SystemActivated = true;
        NewBillNo = 0;
        PostSkipFlag = false;
        PostForceFlag = 0;
        SaveAbortA = 0;
        SaveAbortB = 0;
        BillLineDatasets().setConnection(&db());
        for (IBillWindow **global : {&FrmStockFade, &FrmSellFade, &FrmTrust, &FrmBorrowLoan, &FrmJoin, &FrmIndent,
                                     &FrmPlan, &FrmGetpayment, &FrmIncomeCost})
            *global = &window;
    }

    void TearDown() override
    {
        for (IBillWindow **global : {&FrmStockFade, &FrmSellFade, &FrmTrust, &FrmBorrowLoan, &FrmJoin, &FrmIndent,
                                     &FrmPlan, &FrmGetpayment, &FrmIncomeCost})
            *global = nullptr;
        BillLineDatasets().setConnection(nullptr);
        DatabaseTest::TearDown();
    }

    // The lines of a new bill of kind: the unsaved lines of the shop.
    platform::DataSet &newBill(BillLines which, const QString &kind)
    {
        window.BillListType = kind;
        window.BillOpenMode = 0;
        platform::DataSet &lines = BillLineDatasets().lines(which);
        window.lines = &lines;
        OpenBillLines(QStringLiteral("UnitSign = ? And Lsbz = 0 And ListType = ?"), lines, {CurrentUnitSign, kind});
        return lines;
    }

    int maxNo(int docSetId)
    {
        return db().scalar(QStringLiteral("SELECT MaxNo FROM DocSet WHERE Id = ?"), {docSetId}).toInt();
    }

    int rowCount(const QString &table, const QString &condition = QStringLiteral("1 = 1"), const QVariantList &params = {})
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, condition), params).toInt();
    }
};

} // namespace billtest
