#include "core/PriceBatchEvents.h"

#include "tests/masterdata/ListWindowTest.h"

#include <gtest/gtest.h>

using platform::Currency;

namespace {

class InitWareBatchEventsTest : public ListWindowTest
{
protected:
    void SetUp() override
    {
        ListWindowTest::SetUp();
        window.InitBatchComputerName = QStringLiteral("desk1");
        window.InitBatchWareCode = QStringLiteral("01001");
        FrmInitWareInfo = &window;
        addWare(QStringLiteral("01001"), QStringLiteral("阿莫西林"));
        db().exec(QStringLiteral("UPDATE WareFile SET UsefulLife = 24 WHERE WareCode = '01001'"));
        // With the counter at 41, the first parcel gets 42 and the next one 43.
        db().exec(QStringLiteral("UPDATE TBLpm SET MaxId = 41"));
        parcels().setSql(InitWareBatchSql(), { window.InitBatchComputerName });
        parcels().open();
    }
    void TearDown() override
    {
        // The global points at a member of this fixture, so it is cleared before the fixture goes
        // away.
        FrmInitWareInfo = nullptr;
        ListWindowTest::TearDown();
    }
    platform::DataSet &parcels() { return dm->QryInitWareBatch; }

    struct FakeDialog : IInitWareBatchWindow
    {
    } window;
};

TEST_P(InitWareBatchEventsTest, ANewParcelTakesTheNextIdAndTheWaresShelfLife)
{
    parcels().append();
    // The state is Edit, not Insert, because the handler has already stored the row and then opens
    // it for editing. That is why the SELECT below finds it before any post.
    EXPECT_EQ(parcels().state(), platform::DataSetState::Edit);
    EXPECT_EQ(parcels().recordCount(), 1);
    EXPECT_EQ(parcels().fieldByName(QStringLiteral("ID")).asInteger(), 42);
    EXPECT_EQ(number(QStringLiteral("SELECT MaxId FROM TBLpm")), 42);
    const auto rows = db().select(QStringLiteral("SELECT Valid, UsefulLife, InitNumber, ComputerName FROM "
                                                 "InitWareBatchFz WHERE ID = 42"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().value(0).toString(), QStringLiteral("2024-03-01"));
    EXPECT_EQ(rows.front().value(1).toDouble(), 24.0);
    EXPECT_EQ(rows.front().value(2).toDouble(), 0.0);
    EXPECT_EQ(rows.front().value(3).toString(), QStringLiteral("desk1"));
}

TEST_P(InitWareBatchEventsTest, NoSecondParcelWhileAnEmptyOneWaits)
{
    parcels().append();
    // Cancelling drops the edits but not the stored row, which still has quantity 0. That waiting
    // row blocks a second append without a message and without using up an id.
    parcels().cancel();
    EXPECT_THROW(parcels().append(), platform::SilentAbort);
    EXPECT_FALSE(QryInitWareBatchNewRecord(parcels()));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM InitWareBatchFz")), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT MaxId FROM TBLpm")), 42);
    EXPECT_EQ(parcels().recordCount(), 1);
    EXPECT_TRUE(shownTexts().isEmpty());

    // Another workstation's empty parcel stops nobody else.
    window.InitBatchComputerName = QStringLiteral("desk2");
    // Ids are shared, so desk2 gets 43, while the data set now holds that one row and not desk1's.
    EXPECT_TRUE(QryInitWareBatchNewRecord(parcels()));
    EXPECT_EQ(parcels().recordCount(), 1);
    EXPECT_EQ(parcels().fieldByName(QStringLiteral("ID")).asInteger(), 43);
}

TEST_P(InitWareBatchEventsTest, TheQuantitySetsTheAmountAndAPostRefusesTheFirstZero)
{
    parcels().append();
    // Setting the quantity is what computes the amount: 12 × 2.5 = 30. Changing the price to 3
    // afterwards leaves it at 30.
    parcels().fieldByName(QStringLiteral("InitPrice")).setValue(Currency::fromString(QStringLiteral("2.5")));
    parcels().fieldByName(QStringLiteral("InitNumber")).setValue(12);
    EXPECT_EQ(parcels().fieldByName(QStringLiteral("InitMoney")).asCurrency(), Currency::fromInt(30));
    parcels().fieldByName(QStringLiteral("InitPrice")).setValue(Currency::fromInt(3));
    EXPECT_EQ(parcels().fieldByName(QStringLiteral("InitMoney")).asCurrency(), Currency::fromInt(30));

    struct Case
    {
        const char *field;
        const char *message;
    };
    const Case cases[] = {
        { "UsefulLife", "有效期不能为零，请填写！" },
        { "InitNumber", "数量不能为零，请填写！" },
        { "InitPrice", "价格不能为零，请填写！" },
        { "InitMoney", "金额不能为零，请填写！" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        const QString field = QString::fromLatin1(c.field);
        const QVariant kept = parcels().fieldByName(field).value();
        parcels().fieldByName(field).setValue(0);
        // A zero quantity also makes the amount zero. Putting 30 back leaves one zero field, so
        // the message can be tied to it.
        if (field == QLatin1String("InitNumber"))
            parcels().fieldByName(QStringLiteral("InitMoney")).setValue(Currency::fromInt(30));
        resetPrompts();
        answer({ 1 });
        EXPECT_THROW(parcels().post(), platform::SilentAbort);
        EXPECT_EQ(shownTexts(), QStringList { QString::fromUtf8(c.message) });
        EXPECT_EQ(window.InitBatchCheckFailed, 1);
        EXPECT_TRUE(parcels().isEditing());
        // The stored row still has quantity 0, so a refused post has written nothing.
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM InitWareBatchFz WHERE InitNumber <> 0")), 0);
        parcels().fieldByName(field).setValue(kept);
        // Restoring the quantity recomputes the amount as 12 × 3 = 36, so it is set to 30 again
        // for the next round.
        if (field == QLatin1String("InitNumber"))
            parcels().fieldByName(QStringLiteral("InitMoney")).setValue(Currency::fromInt(30));
    }
    parcels().post();
    // A post that goes through clears the flag that the refused ones set to 1.
    EXPECT_EQ(window.InitBatchCheckFailed, 0);
    EXPECT_EQ(Currency::fromVariant(db().scalar(QStringLiteral("SELECT InitMoney FROM InitWareBatchFz WHERE ID = 42"))),
        Currency::fromInt(30));
}

INSTANTIATE_ON_BOTH_BACKENDS(InitWareBatchEventsTest);

} // namespace
