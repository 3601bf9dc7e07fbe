#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/MainMenuParameters.h"
#include "core/UntDm.h"
#include "platform/dataset/DataSet.h"
#include "platform/money/Currency.h"
#include "platform/prompt/PromptSeam.h"
#include "queries/UntValidWarn.h"
#include "tests/fixtures/TestDataModule.h"

#include <QLabel>
#include <QTableView>
#include "queries/Warnings.h"
#include "tests/fixtures/TestDatabase.h"

using platform::Currency;

namespace {

const QString Pc = QStringLiteral("PC1");

class WarningsTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db().exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag) VALUES "
                                 "('W1', '阿莫西林', 1), ('W2', '维C', 1)"));
    }

    void stock(const char *ware, const char *room, double numb)
    {
        db().exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb) VALUES (?, ?, ?)"),
            { QString::fromLatin1(ware), QString::fromLatin1(room), numb });
    }

    QStringList limitFlags()
    {
        QStringList out;
        for (const auto &row : db().select(QStringLiteral("SELECT WareCode, StoreRoomCode, MaxWarn, MinWarn "
                                                          "FROM MaxMinWarn ORDER BY WareCode, StoreRoomCode")))
            out << row.value(0).toString() + row.value(1).toString() + QLatin1Char(' ') + row.value(2).toString()
                    + row.value(3).toString();
        return out;
    }
};

TEST_P(WarningsTest, ExpiryIsReachedOnTheBusinessDateAndNeverWithoutADate)
{
    // Production date plus a shelf life of 12 months.
    const struct
    {
        const char *batch;
        const char *product;
        double life;
        const char *valid;
        int flagged;
    } cases[] = {
        { "B1", "2023-03-05", 12, "2024-03-05", 1 }, // expires on the business date
        { "B2", "2023-03-06", 12, "2024-03-06", 0 }, // the next day
        { "B3", "", 12, "", 0 },                     // no production date
        { "B4", "2023-01-01", 0, "", 0 },            // no shelf life
    };
    for (const auto &c : cases)
        db().exec(QStringLiteral("INSERT INTO StorageBatchTbl (WareCode, StorageCode, BatchNo, ProductDate, Numb, "
                                 "UsefulLife) VALUES ('W1', 'A', ?, ?, 5, ?)"),
            { QString::fromLatin1(c.batch), QString::fromLatin1(c.product), c.life });
    db().exec(QStringLiteral("INSERT INTO StorageBatchTbl (WareCode, StorageCode, BatchNo, ProductDate, Numb, "
                             "UsefulLife) VALUES ('W1', 'A', 'B0', '2020-01-01', 0, 12)")); // no stock left
    ValidWarnExec(db(), Pc, QStringLiteral("2024-03-05"));
    const auto rows = db().select(
        QStringLiteral("SELECT BatchNo, ValidDate, ValidWarn FROM ValidWarn WHERE ComputerName = ? ORDER BY BatchNo"),
        { Pc });
    ASSERT_EQ(rows.size(), std::size(cases));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].value(0).toString(), QString::fromLatin1(cases[i].batch));
        EXPECT_EQ(rows[i].value(1).toString(), QString::fromLatin1(cases[i].valid)) << cases[i].batch;
        EXPECT_EQ(rows[i].value(2).toInt(), cases[i].flagged) << cases[i].batch;
    }
}

TEST_P(WarningsTest, StockLimitsFlagPerWareAndRoomAndSumIntoTheWare)
{
    stock("W1", "A", 3);
    stock("W1", "B", 12);
    stock("W2", "A", 10);
    stock("W2", "", 99); // no room: no limit row
    FillStockLimitRows(db());
    EXPECT_EQ(limitFlags(), (QStringList { "W1A 00", "W1B 00", "W2A 00" })) << "0/0 never flags";

    QList<int> all;
    for (const auto &row : db().select(QStringLiteral("SELECT SelectID FROM MaxMinWarn ORDER BY SelectID")))
        all << row.value(0).toInt();
    EXPECT_EQ(all.first(), 1);
    SetStockLimits(db(), all, 10, 5);
    EXPECT_EQ(limitFlags(), (QStringList { "W1A 01", "W1B 10", "W2A 00" }));
    const auto ware = db().select(QStringLiteral("SELECT MaxNumber, MinNumber, MaxMinAlert FROM WareFile WHERE WareCode = 'W1'"));
    EXPECT_EQ(ware[0].value(0).toDouble(), 20);
    EXPECT_EQ(ware[0].value(1).toDouble(), 10);
    EXPECT_EQ(ware[0].value(2).toInt(), 1);

    // A pair that enters the ledger later gets its row; the stock is renewed.
    stock("W2", "B", 1);
    db().exec(QStringLiteral("UPDATE TblNearCost SET Numb = 7 WHERE WareCode = 'W1' AND StorageCode = 'A'"));
    FillStockLimitRows(db());
    EXPECT_EQ(limitFlags(), (QStringList { "W1A 00", "W1B 10", "W2A 00", "W2B 00" }));
}

TEST_P(WarningsTest, CashBalanceOverAnOpeningAPaidSaleAReceiptAndAPayment)
{
    db().exec(QStringLiteral("INSERT INTO SubjectFile (SubjectCode, SubjectName, Kind, DetailFlag, StopFlag, MaxMoney, "
                             "MinMoney) VALUES ('T101', '现金', 'A', 1, 0, 0, 0), ('T102', '银行存款', 'B', 1, 0, 500, 100), "
                             "('T103', '停用', 'A', 1, 1, 0, 0), ('T501', '收入', 'F', 1, 0, 0, 0)"));
    db().exec(QStringLiteral("INSERT INTO InOutFile (InOutType, InOutCode, InOutName, SubjectCode) VALUES "
                             "('InOutMode', 'T1', '现金', 'T101'), ('InOutMode', 'T2', '银行', 'T102')"));
    db().exec(QStringLiteral("INSERT INTO Initializtion (Type, Code, Qian) VALUES ('CashBank', 'T101', 1000)"));
    // A sale of two lines paid 300 in cash: MoneySum counts once.
    for (int i = 0; i < 2; ++i)
        db().exec(QStringLiteral("INSERT INTO SellFade (ListType, ListNo, HappenDate, Unit, InOutCode, MoneySum, "
                                 "PaymentAndTax, Sign, Lsbz, UnitSign) VALUES ('XSD', 1, '2024-03-05', 'C01', 'T1', 300, "
                                 "200, '1', 1, 0)"));
    db().exec(QStringLiteral("INSERT INTO SellFade (ListType, ListNo, HappenDate, Unit, InOutCode, MoneySum, Sign, Lsbz, "
                             "UnitSign) VALUES ('XSD', 2, '2024-03-05', 'C01', 'T1', 999, 'D1', 1, 0)")); // a draft
    db().exec(QStringLiteral("INSERT INTO Getpayment (ListType, ListNo, HappenDate, Unit, InOutMode, PaymentAndTax, "
                             "Sign, Lsbz, UnitSign) VALUES ('SKD', 1, '2024-03-06', 'C01', 'T2', 250, '1', 1, 0), "
                             "('FKD', 1, '2024-03-07', 'S01', 'T1', 120, '1', 1, 0)"));
    CashBankWarnExec(db(), Pc);
    CashBankWarnExec(db(), QStringLiteral("PC2"));
    const auto rows = db().select(QStringLiteral("SELECT SubjectCode, MoneySum, MaxWarn, MinWarn FROM CashBankWarn "
                                                 "WHERE ComputerName = ? AND SubjectCode LIKE 'T%' ORDER BY SubjectCode"),
        { Pc });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Currency::fromVariant(rows[0].value(1)), Currency::fromInt(1180)); // 1000 + 300 - 120
    EXPECT_EQ(Currency::fromVariant(rows[1].value(1)), Currency::fromInt(250));
    EXPECT_EQ(rows[1].value(2).toInt() + rows[1].value(3).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TblInOutMoneyFz WHERE ComputerName = ? "
                                         "AND SubjectCode LIKE 'T%'"),
                  { Pc })
                  .toInt(),
        3);

    SetCashBankLimits(db(), Pc, QStringLiteral("T101"), Currency::fromInt(1000), Currency::fromInt(200));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MaxWarn FROM CashBankWarn WHERE ComputerName = ? AND SubjectCode = 'T101'"),
                  { Pc })
                  .toInt(),
        1);
    SetCashBankLimits(db(), Pc, QStringLiteral("T101"), Currency(), Currency());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MaxWarn + MinWarn FROM CashBankWarn WHERE ComputerName = ? "
                                         "AND SubjectCode = 'T101'"),
                  { Pc })
                  .toInt(),
        0);
}

TEST_P(WarningsTest, TheWindowShowsEachKindAndAsksForChosenRowsBeforeLimits)
{
    platform::PromptSeam::reset();
    platform::PromptSeam::setScripted(true);
    db().exec(QStringLiteral("INSERT INTO SubjectFile (SubjectCode, SubjectName, Kind, DetailFlag) VALUES "
                             "('T101', '现金', 'A', 1)"));
    db().exec(QStringLiteral("INSERT INTO Initializtion (Type, Code, Qian) VALUES ('CashBank', 'T101', 1000)"));
    stock("W1", "A", 3);
    DM = testing_support::OpenTestDataModule(testDb()).release();
    CurrentUserCode = QStringLiteral("guanliyuan");
    CurrentUserName = QStringLiteral("管理员");
    AccountSetName = testDb().accountSetName();
    LoginDate = QStringLiteral("2024-03-05");
    {
        FormKind = QStringLiteral("CashBankWarn");
        TFrmValidWarn cash;
        ASSERT_TRUE(cash.FormShow());
        EXPECT_EQ(cash.LblSumMoney->text(), QStringLiteral("现金银行余额总计：1000.00元"));
        ASSERT_TRUE(DM->QryCashBankWarn.locate(QStringLiteral("SubjectCode"), QStringLiteral("T101")));
        cash.ApplyCashBankLimits(QStringLiteral("900"), QStringLiteral("100"));
        EXPECT_EQ(DM->QryCashBankWarn.value(QStringLiteral("MaxWarnMark")).toString(), QStringLiteral("▲"));
        EXPECT_EQ(Currency::fromVariant(db().scalar(QStringLiteral("SELECT MaxMoney FROM SubjectFile WHERE SubjectCode = 'T101'"))),
            Currency::fromInt(900));
        cash.reject();
        EXPECT_TRUE(FormKind.isEmpty());
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CashBankWarn")).toInt(), 0) << "rows go on close";
    }
    {
        FormKind = QStringLiteral("MaxMinWarn");
        TFrmValidWarn limits;
        ASSERT_TRUE(limits.FormShow());
        limits.show();
        EXPECT_EQ(DM->QryValidWarn.recordCount(), 1);
        platform::PromptSeam::queueAnswer(1);
        limits.DBGrid->clearSelection();
        limits.PanelDate->click();
        EXPECT_EQ(platform::PromptSeam::shownTexts().last(), QStringLiteral("请先选择所要要指定库存上下限报警的数据！"));
        limits.DBGrid->selectRow(0);
        ASSERT_EQ(limits.ChosenSelectIds().size(), 1);
        limits.ApplyStockLimits(limits.ChosenSelectIds(), QStringLiteral("10"), QStringLiteral("5"));
        EXPECT_EQ(DM->QryValidWarn.value(QStringLiteral("MinWarnMark")).toString(), QStringLiteral("▲"));
        limits.reject();
    }
    delete DM;
    DM = nullptr;
    platform::PromptSeam::reset();
}

INSTANTIATE_ON_BOTH_BACKENDS(WarningsTest);

} // namespace
