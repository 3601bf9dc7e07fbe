#include "tests/app/TypingRoad.h"

#include "bills/UntBillBase.h"
#include "core/KvPanel.h"
#include "core/UntMain.h"
#include "platform/prompt/PromptSeam.h"
#include "tests/app/GridTyping.h"
#include "tests/fixtures/TestDatabase.h"

#include <QDir>
#include <QLineEdit>
#include <QTableView>

using platform::PromptSeam;
using road::RoadDriver;
using namespace road;

namespace {

void screenshot(QWidget *window, const char *name)
{
    const QString folder = qEnvironmentVariable("RUVA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window->grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

// The partner, the one line's code and amount, and for the expense bill
// its paying account and amount, all typed; then 保 存.
struct MoneyBill
{
    int menu;
    const char *windowClass;
    const char *kind;
    const char *table;
    const char *keyField;
    const char *code;
    const char *amount;
    bool paysFromAccount;
};

const MoneyBill MoneyBills[] = {
    { 601, "TFrmGetpayment", "SKD", "Getpayment", "InOutMode", "01", "330", false },
    { 602, "TFrmGetpayment", "FKD", "Getpayment", "InOutMode", "02", "125.5", false },
    { 605, "TFrmIncomeCost", "YBFYD", "IncomeCost", "Subject", "F01", "48", true },
};

} // namespace

TEST_P(TypingRoad, ReceiptPaymentAndExpenseBillsTypedByKeysAreStoredAsTyped)
{
    platform::db::Connection &db = program->accountSet();
    db.exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, DealerFlag, CustomerFlag, DetailFlag) "
                           "VALUES ('C01', '华东医药', 1, 1, 1)"));
    db.exec(QStringLiteral("INSERT INTO InOutFile (InOutType, InOutCode, InOutName, SubjectCode, ToSpell) "
                           "VALUES ('Cost', 'F01', '运输费', '5501', 'YSF')"));
    RoadDriver driver;
    driver.answerQuestion(QStringLiteral("单据过帐后，期初数据不允许修改！继续吗？"));
    logInAsAdministrator(driver);
    QStringList shown;
    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        for (const MoneyBill &bill : MoneyBills)
            main->menuItem(bill.menu)->trigger();
        PromptSeam::queueAnswer(1); // 你真的要退出系统吗?
        main->close();
    });
    for (const MoneyBill &money : MoneyBills) {
        driver.onWindow(QString::fromLatin1(money.windowClass), [&, money](QWidget *window) {
            auto *bill = static_cast<TFrmBillBase *>(window);
            activate(bill);
            typeIntoField(bill->Edit_Unit, QStringLiteral("C01"));
            pressKey(Qt::Key_Tab);
            QTableView *grid = bill->DBGrid1;
            const QString key = QString::fromLatin1(money.keyField);
            clickCell(grid, 0, key);
            typeText(QString::fromLatin1(money.code));
            pressKey(Qt::Key_Tab);
            clickCell(grid, 0, QStringLiteral("PaymentAndTax"));
            typeText(QString::fromLatin1(money.amount));
            leaveCell(grid, Leave::Click);
            shown << cellValue(grid, 0, key) + QLatin1Char('|') + cellValue(grid, 0, QStringLiteral("PaymentAndTax"));
            if (QLatin1String(money.kind) == QLatin1String("SKD"))
                screenshot(bill, "money-bill-typed-amount");
            if (money.paysFromAccount) {
                typeIntoField(bill->Edit_InoutCode, QStringLiteral("01"));
                pressKey(Qt::Key_Tab);
                typeIntoField(bill->Edit_MoneySum, QString::fromLatin1(money.amount));
                pressKey(Qt::Key_Tab);
            }
            bill->Pane80->click();
            if (bill->isVisible()) {
                ADD_FAILURE() << money.kind << " was not saved";
                PromptSeam::queueAnswer(1);
                bill->close();
            }
        });
    }
    const qint64 logBefore = program->errorLogSize();
    EXPECT_EQ(runProgram(), 0);
    EXPECT_TRUE(driver.faults.isEmpty()) << driver.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(program->errorLogSize(), logBefore) << program->errorLogTail(logBefore).toStdString();
    ASSERT_EQ(shown.size(), int(std::size(MoneyBills)));
    for (int i = 0; i < shown.size(); ++i) {
        const MoneyBill &money = MoneyBills[i];
        SCOPED_TRACE(money.kind);
        const QString code = shown.at(i).section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(code, QString::fromLatin1(money.code)) << "the code cell holds the code";
        EXPECT_DOUBLE_EQ(shown.at(i).section(QLatin1Char('|'), 1).toDouble(), QByteArray(money.amount).toDouble())
            << "the amount cell holds the amount";
        const auto rows = db.select(QStringLiteral("SELECT %1, PaymentAndTax, Unit FROM %2 WHERE ListType = ? "
                                                   "AND ListNo = 1 AND Lsbz = 1")
                                        .arg(QString::fromLatin1(money.keyField), QString::fromLatin1(money.table)),
            { QString::fromLatin1(money.kind) });
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.front().value(0).toString().trimmed(), QString::fromLatin1(money.code));
        EXPECT_DOUBLE_EQ(rows.front().value(1).toDouble(), QByteArray(money.amount).toDouble());
        EXPECT_EQ(rows.front().value(2).toString().trimmed(), QStringLiteral("C01"));
    }
}

INSTANTIATE_ON_BOTH_BACKENDS(TypingRoad);
