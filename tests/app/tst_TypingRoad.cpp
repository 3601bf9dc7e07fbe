#include "tests/app/TypingRoad.h"

#include "bills/UntBillBase.h"
#include "core/UntMain.h"
#include "platform/prompt/PromptSeam.h"
#include "tests/app/GridTyping.h"
#include "tests/fixtures/TestDatabase.h"

#include <QLineEdit>
#include <QApplication>
#include <QDebug>
#include <QTableView>

using platform::PromptSeam;
using road::RoadDriver;
using namespace road;

TEST_P(TypingRoad, Probe)
{
    program->accountSet().exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, DealerFlag, CustomerFlag, DetailFlag) "
                                              "VALUES ('C01', '华东医药', 1, 1, 1)"));
    RoadDriver driver;
    driver.answerQuestion(QStringLiteral("数据未存盘，是否退出！"));
    logInAsAdministrator(driver);
    QString code, amount;
    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        main->menuItem(601)->trigger();
        PromptSeam::queueAnswer(1);
        main->close();
    });
    driver.onWindow(QStringLiteral("TFrmGetpayment"), [&](QWidget *window) {
        auto *bill = static_cast<TFrmBillBase *>(window);
        activate(bill);
        typeIntoField(bill->Edit_Unit, QStringLiteral("C01"));
        pressKey(Qt::Key_Tab);
        QTableView *grid = bill->DBGrid1;
        clickCell(grid, 0, QStringLiteral("InOutMode"));
        qWarning() << "focus" << QApplication::focusWidget() << grid->currentIndex() << grid->model()->rowCount();
        typeText(QStringLiteral("01"));
        qWarning() << "focus" << QApplication::focusWidget() << grid->currentIndex() << cellValue(grid, 0, QStringLiteral("InOutMode"));
        pressKey(Qt::Key_Tab);
        qWarning() << "focus" << QApplication::focusWidget() << grid->currentIndex() << cellValue(grid, 0, QStringLiteral("InOutMode"));
        clickCell(grid, 0, QStringLiteral("PaymentAndTax"));
        typeText(QStringLiteral("330"));
        pressKey(Qt::Key_Tab);
        code = cellValue(grid, 0, QStringLiteral("InOutMode"));
        amount = cellValue(grid, 0, QStringLiteral("PaymentAndTax"));
        bill->close();
    });
    EXPECT_EQ(runProgram(), 0);
    EXPECT_TRUE(driver.faults.isEmpty()) << driver.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(code, QStringLiteral("01"));
    EXPECT_EQ(amount.toDouble(), 330);
}

INSTANTIATE_ON_BOTH_BACKENDS(TypingRoad);
