/*
 * Gives the opening balance tests their common ground: master rows, scratch parcels, counting and
 * money helpers, and a fixture with a known global state. The free functions take a connection, so
 * a fixture that does not derive from OpeningTest can use them too; the members of OpeningTest
 * pass its own db() to them. Master rows are not written by OpeningTest::SetUp, so a derived
 * fixture calls addMasterRows after it.
 */
#pragma once

#include "MasterdataFixture.h"
// Also gives failing comparisons of texts their text.
#include "tests/masterdata/ListWindowTest.h"

#include "core/AccountSettings.h"
#include "core/LoginState.h"
#include "platform/money/Currency.h"
#include "platform/prompt/PromptSeam.h"

#include <initializer_list>
#include <ostream>

// Wares W1 (shelf life 24) and W2, a stopped ware W9 and the category 0;
// store rooms 01 and 02 and the counter 1_Shop; partners C1 and C2; subjects
// 1001 cash, 1002 bank in dollars, 1122 receivable.
inline void addOpeningMasterRows(platform::db::Connection &db)
{
    // W2 has a NULL shelf life while W9 and 0 have zero, which lets a test tell a missing value
    // from a given one.
    db.exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, StopFlag, UsefulLife) VALUES "
                           "('W1', '阿莫西林', 1, 0, 24), ('W2', '板蓝根', 1, 0, NULL), ('W9', '停用药', 1, 1, 0), "
                           "('0', '西药', 0, 0, 0)"));
    db.exec(QStringLiteral("INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName, DetailFlag) VALUES "
                           "('01', '一号库', 1), ('02', '二号库', 1), ('1_Shop', '门店柜台', 1)"));
    db.exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, CorpShortName, DetailFlag) VALUES "
                           "('C1', '华北医药公司', '华北', 1), ('C2', '东方药业', '东方', 1)"));
    db.exec(QStringLiteral("INSERT INTO MoneyFile (MoneyCode, MoneyName, ExchRate) VALUES ('USD', '美元', 7)"));
    db.exec(QStringLiteral("INSERT INTO SubjectFile (SubjectCode, SubjectName, Kind, DetailFlag, MoneyCode) VALUES "
                           "('1001', '现金', 'A', 1, ''), ('1002', '银行存款', 'B', 1, 'USD'), "
                           "('1122', '应收账款', 'C', 1, '')"));
}

// A scratch parcel of a workstation.
struct OpeningParcel
{
    int id;
    const char *batch;
    double number;
    // Price and amount are decimal texts, so they reach Currency without rounding through a
    // double. The amount is stored as given, not worked out from number and price.
    const char *price;
    const char *amount;
};

// Type stays unset, since a scratch parcel does not belong to an entry yet. The shelf life is
// fixed at 24, the same as W1's, so a test of shelf lives has to change it first.
inline void addScratchParcels(platform::db::Connection &db, const QString &computer,
                              std::initializer_list<OpeningParcel> parcels)
{
    for (const OpeningParcel &parcel : parcels)
        db.exec(QStringLiteral("INSERT INTO InitWareBatchFz (ID, BatchNumber, Valid, UsefulLife, InitNumber, "
                               "InitPrice, InitMoney, ComputerName) VALUES (?, ?, '2024-01-10', 24, ?, ?, ?, ?)"),
                {parcel.id, QString::fromLatin1(parcel.batch), parcel.number,
                 platform::Currency::fromString(QString::fromLatin1(parcel.price)).toVariant(),
                 platform::Currency::fromString(QString::fromLatin1(parcel.amount)).toVariant(), computer});
}

// COUNT(*) of "table WHERE ...".
inline int countRows(platform::db::Connection &db, const QString &sql, const QVariantList &params = {})
{
    // The text is appended as it stands, so it can carry its own WHERE; question marks in it are
    // bound from params.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + sql, params).toInt();
}

// The opening balances start from a set that is not activated, at the head
// store, with every prompt scripted.
class OpeningTest : public MasterdataTest
{
protected:
    void SetUp() override
    {
        MasterdataTest::SetUp();
        platform::PromptSeam::reset();
        SystemActivated = false;
        CurrentUnitSign = 0;
    }
    void TearDown() override
    {
        // Both are globals that outlive the test, so they are put back for whichever test runs
        // next in the process.
        SystemActivated = false;
        CurrentUnitSign = 0;
        platform::PromptSeam::reset();
        MasterdataTest::TearDown();
    }

    void addMasterRows() { addOpeningMasterRows(db()); }
    // This member hides the free function of the same name, hence the leading :: in the call.
    void addScratchParcels(const QString &computer, std::initializer_list<OpeningParcel> parcels)
    {
        ::addScratchParcels(db(), computer, parcels);
    }
    int count(const QString &sql, const QVariantList &params = {}) { return countRows(db(), sql, params); }

    static platform::Currency money(const char *text) { return platform::Currency::fromString(QString::fromLatin1(text)); }
    platform::Currency moneyAt(const QString &sql, const QVariantList &params = {})
    {
        return platform::Currency::fromVariant(db().scalar(sql, params));
    }
};
