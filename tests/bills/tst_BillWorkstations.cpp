#include "tests/bills/tst_BillWindowFixture.h"

#include "core/StockPosting.h"
#include "core/AccountSetConnection.h"
#include "core/KvPanel.h"
#include "core/UntException.h"
#include "platform/app/AppError.h"
#include "tests/fixtures/TcpProxy.h"

#include <QElapsedTimer>

#include <csignal>

using namespace billwindows;

namespace {

constexpr int PurchaseCounter = 5;

class BillWorkstationsTest : public BillWindowTest
{
protected:
    // The data module connected again through settings of the test's own.
    void reconnectDataModule(const platform::db::ServerSettings &settings)
    {
        BillLineDatasets().setConnection(nullptr);
        delete DM;
        DM = new TDM;
        DM->DBAccinfo = Connection::openMaster(settings);
        DM->bindMaster();
        DM->connectAccountSet(testDb().accountSetName());
        BillLineDatasets().setConnection(&DM->accountSet());
    }

    // Another workstation stores purchase number 1 on its own connection.
    void storePurchaseElsewhere()
    {
        auto other = testDb().openAnotherConnection();
        platform::db::Transaction transaction(*other);
        const int number = TakeBillNumber(*other, PurchaseCounter);
        other->exec(QStringLiteral("INSERT INTO StockFade (UnitSign, ListType, ListNo, Lsbz, WareCode, Numb, "
                                   "StorageCode) VALUES (0, 'JHD', ?, 1, 'A02', 1, '01')"),
                    {number});
        transaction.commit();
    }
};

} // namespace

// The window reads the largest stored number, then its lines, then decides
// whether it may be edited; a bill stored elsewhere in between leaves it a
// new, writable bill whose save takes the next free number.
TEST_P(BillWorkstationsTest, NewWindowStaysWritableWhenAnotherBillIsStoredWhileItOpens)
{
    DataSet &lines = BillLineDatasets().lines(BillLines::StockFade);
    bool stored = false;
    lines.afterOpen = [&](DataSet &) {
        if (!stored) {
            stored = true;
            storePurchaseElsewhere();
        }
    };
    auto window = openWindow(QStringLiteral("JHD"));
    lines.afterOpen = nullptr;
    ASSERT_TRUE(stored);
    EXPECT_EQ(window->Edit_ListNo->text(), QStringLiteral("JHD0000000001")) << "the preview read before";
    EXPECT_TRUE(window->CheckBox_Sign->isEnabled());
    EXPECT_FALSE(window->Edit_Docket->isReadOnly());
    fillHead(*window);
    typeLine(*window, "A01", 3, "10");
    window->Panel8->click();
    EXPECT_EQ(billRows("JHD", 2), 1) << "stored under the counter's next number";
    EXPECT_EQ(billColumn("JHD", 2, "WareCode"), QStringLiteral("A01"));
    EXPECT_EQ(billColumn("JHD", 1, "WareCode"), QStringLiteral("A02")) << "the other bill is untouched";
    EXPECT_EQ(docSetMaxNo(PurchaseCounter), 2);
    EXPECT_EQ(window->Edit_ListNo->text(), QStringLiteral("JHD0000000003"));
    EXPECT_TRUE(window->CheckBox_Sign->isEnabled());
}

// A line text longer than its column is refused with the field's name
// before a number is taken, on both backends alike.
TEST_P(BillWorkstationsTest, OverlongLineTextIsRefusedBeforeANumberIsTaken)
{
    auto window = openWindow(QStringLiteral("JHD"));
    fillHead(*window);
    typeLine(*window, "A01", 3, "10");
    window->Lines().setValue(QStringLiteral("BatchNumb"), QString(500, QLatin1Char('9')));
    window->Lines().post();
    try {
        window->Pane80->click();
        ADD_FAILURE() << "an overlong batch number was saved";
    } catch (const platform::DatabaseError &error) {
        EXPECT_TRUE(error.message().contains(QLatin1String("BatchNumb"), Qt::CaseInsensitive)
                    || error.message().contains(window->Lines().fieldByName(QStringLiteral("BatchNumb")).displayName()))
            << error.message().toStdString();
    }
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(docSetMaxNo(PurchaseCounter), 0);
    EXPECT_EQ(billRows("JHD"), 0);
    // The lines are kept: a shorter batch number then saves.
    window->Lines().first();
    window->Lines().setValue(QStringLiteral("BatchNumb"), QStringLiteral("B") + QChar(0) + QStringLiteral("-7"));
    window->Lines().post();
    window->Pane80->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(billColumn("JHD", 1, "BatchNumb"), QStringLiteral("B-7")) << "NUL is not stored";
}

// The server goes down while a bill is typed: 保存 says the network is
// down and keeps the lines; once the server is back the same 保存 stores
// the bill, on the data module's own connection opened again.
TEST_P(BillWorkstationsTest, SaveAfterTheServerCameBackStoresTheTypedBill)
{
    if (GetParam() != testing_support::Backend::Postgres)
        GTEST_SKIP() << "an embedded file has no server to lose";
    auto settings = testDb().settings();
    testing_support::TcpProxy proxy(settings.host(), settings.port());
    settings.serverName = QStringLiteral("127.0.0.1:%1").arg(proxy.port());
    reconnectDataModule(settings);

    auto window = openWindow(QStringLiteral("JHD"));
    fillHead(*window);
    typeLine(*window, "A01", 3, "10");
    typeLine(*window, "A02", 2, "5.5");
    proxy.stop();
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            window->Pane80->click();
            FAIL() << "saved without a server";
        } catch (const platform::db::DbError &error) {
            EXPECT_EQ(ChooseErrorReport(error).text, QStringLiteral("网络中断，请检查连接是否正常！"))
                << error.message().toStdString();
        }
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(lineCount(*window), 2);
    }
    proxy.start();
    window->Pane80->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(billRows("JHD", 1), 2);
    EXPECT_EQ(ledgerQuantity("A01"), 3);
    EXPECT_EQ(docSetMaxNo(PurchaseCounter), 1);
}

// The server process of this workstation's own connection freezes while a
// bill is typed (the server's host still answers, so no keepalive notices):
// 保存 ends within the statement timeout and five seconds with the network
// message and keeps the lines; once the process runs again the same 保存
// stores the bill.
TEST_P(BillWorkstationsTest, SaveOnAFrozenServerEndsWithinItsDeadlineAndKeepsTheLines)
{
    if (GetParam() != testing_support::Backend::Postgres)
        GTEST_SKIP() << "an embedded file has no server process";
    constexpr int StatementTimeout = 1;
    auto settings = testDb().settings();
    settings.limits.statementTimeout = StatementTimeout;
    reconnectDataModule(settings);

    auto window = openWindow(QStringLiteral("JHD"));
    fillHead(*window);
    typeLine(*window, "A01", 3, "10");
    typeLine(*window, "A02", 2, "5.5");
    const pid_t server = pid_t(DM->accountSet().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong());
    ASSERT_GT(server, 0);
    struct Thaw
    {
        pid_t pid;
        bool frozen = false;
        void freeze() { frozen = ::kill(pid, SIGSTOP) == 0; }
        void thaw()
        {
            if (frozen)
                ::kill(pid, SIGCONT);
            frozen = false;
        }
        ~Thaw() { thaw(); }
    } process { server };
    process.freeze();
    ASSERT_TRUE(process.frozen);

    QElapsedTimer elapsed;
    elapsed.start();
    try {
        window->Pane80->click();
        FAIL() << "saved on a frozen server";
    } catch (const platform::db::DbError &error) {
        EXPECT_EQ(ChooseErrorReport(error).text, QStringLiteral("网络中断，请检查连接是否正常！"))
            << error.message().toStdString();
    }
    EXPECT_LT(elapsed.elapsed(), (StatementTimeout + 5) * 1000 + 1500);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(lineCount(*window), 2);
    process.thaw();

    window->Pane80->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(billRows("JHD", 1), 2);
    EXPECT_EQ(ledgerQuantity("A01"), 3);
    EXPECT_EQ(docSetMaxNo(PurchaseCounter), 1);
}

INSTANTIATE_ON_BOTH_BACKENDS(BillWorkstationsTest);
