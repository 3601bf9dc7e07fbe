/*
 * Runs the whole program through its own windows, on each of the two database backends. A test
 * first registers handlers on a RoadDriver under window class names, then calls runProgram(), and
 * the handlers act as their windows appear, so anything registered after that call comes too late.
 * One test compares the menu commands two users can open. The other creates an operator through
 * the administration windows and then walks the menu as him. Runs within a test share one account
 * set, so a later login sees what an earlier step stored.
 */
#include "tests/app/RoadFixture.h"

#include "admin/UntAddUser.h"
#include "admin/UntRange.h"
#include "admin/UntSetRange.h"
#include "app/RegisterSubsystems.h"
#include "core/MainMenuItems.h"
#include "core/UntChooseAccount.h"
#include "core/UntLogin.h"
#include "core/UntMain.h"
#include "core/UntStartup.h"
#include "core/WindowRegistry.h"

#include "platform/prompt/PromptSeam.h"

#include "tests/fixtures/TestDatabase.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "core/KvPanel.h"

using platform::PromptSeam;
using road::RoadDriver;

namespace {

// What is typed at login: the personnel code (zhang), not the person's name (张三), and the password
// in plain text.
struct Operator
{
    QString code;
    QString password;
};

class RoadTest : public road::RoadTestBase
{
protected:
    // Runs the program as main() runs it, logs in and walks the menu;
    // returns the commands opened and checks that nothing went wrong.
    QStringList runAndWalk(const Operator &who)
    {
        // A new driver for each run, because a test may call this twice and the handlers and
        // faults of the first run must not reach the second.
        RoadDriver driver;
        // The question asks whether to leave with unsaved data. It is answered up front because it
        // can come up at any point of the walk.
        driver.answerQuestion(QStringLiteral("数据未存盘，是否退出！"));
        logInAs(driver, who.code, who.password);
        QStringList walked;
        driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
            auto *main = static_cast<TFrmMain *>(window);
            walked = walkTheMenu(driver, main);
            // Queued before close(), because the question is asked while the window is closing and
            // the answer must already be waiting.
            PromptSeam::queueAnswer(1); // 你真的要退出系统吗?
            main->close();
        });
        // Taken before the start, so that only what this run adds to the error log counts, and a
        // failure prints just that tail.
        const qint64 logBefore = program->errorLogSize();
        // The handlers run inside this call and fill walked by reference. If the main window never
        // appears, walked stays empty and the callers' checks for captions fail.
        EXPECT_EQ(runProgram(), 0);
        EXPECT_TRUE(driver.faults.isEmpty()) << driver.faults.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(program->errorLogSize(), logBefore) << program->errorLogTail(logBefore).toStdString();
        return walked;
    }
};

} // namespace

TEST_P(RoadTest, TheAdministratorAndAnOperatorOpenEveryCommandTheySee)
{
    const QStringList byAdministrator = runAndWalk({ QStringLiteral("guanliyuan"), road::RoadProgram::AdminPassword });
    for (const char *caption :
        { "进货单", "销售单", "借出转销售", "收款单", "预付单", "一般费用单", "资金减少", "库存货品", "单位档案",
            "仓库档案", "健康状况汇总表", "药品质量验收记录", "养护设备使用记录", "药品质量档案", "商品停售通知单",
            "强制检定工作计量器具历史记录卡", "商品养护档案表", "增工资表", "录入工资", "个人所得税税率", "人员调动",
            "固资目录", "固资增加", "固资减少", "固资列表", "变动方式", "客户价格跟踪", "货品拆分", "货品组装" })
        EXPECT_TRUE(byAdministrator.contains(QString::fromUtf8(caption))) << caption;
    for (const char *caption : { "同价调拨", "报损单", "借入单", "缺货登记单", "缺货处理", "分店配货" })
        EXPECT_TRUE(byAdministrator.contains(QString::fromUtf8(caption))) << caption;

    // 进货 (the menu) and 进货单 in it, and nothing else.
    road::AddOperator(
        program->accountSet(), QStringLiteral("zhang"), QStringLiteral("张三"), QStringLiteral("Zhang1"), { 0, 4 });
    // The second login works on the same account set, after the operator has been stored there.
    const QStringList byOperator = runAndWalk({ QStringLiteral("zhang"), QStringLiteral("Zhang1") });
    EXPECT_TRUE(byOperator.contains(QStringLiteral("进货单")));
    EXPECT_FALSE(byOperator.contains(QStringLiteral("库存货品")));
    // The size check covers the commands not named here: a menu that ignored the operator's rights
    // would give two lists of equal length.
    EXPECT_LT(byOperator.size(), byAdministrator.size());
}

TEST_P(RoadTest, TheAdministratorAddsAnOperatorWhoThenReachesOnlyHisFunctions)
{
    // The person starts as a personnel row without a password; the login password is set later,
    // through the TFrmAddUser window.
    program->accountSet().exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, EnterpriseID, "
                                              "UserFlag, StopFlag) VALUES ('zhang', '张三', 0, 0, 0)"));
    {
        // The block ends this driver before runAndWalk makes its own, so two drivers never handle
        // windows at the same time.
        RoadDriver driver;
        logInAsAdministrator(driver);
        driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
            auto *main = static_cast<TFrmMain *>(window);
            driver.leaveOpen(main);
            // Leads to TFrmSetRange, whose buttons bring up TFrmAddUser and TFrmRange. Their
            // handlers stand further down but are registered by the time this runs.
            main->menuItem(1111)->trigger();
            PromptSeam::queueAnswer(1); // 你真的要退出系统吗?
            main->close();
        });
        driver.onWindow(QStringLiteral("TFrmSetRange"), [](QWidget *window) {
            auto *list = static_cast<TFrmSetRange *>(window);
            // The order matters: the new user must exist before he can be selected, and the range
            // is set for the selected operator.
            list->PanNewUser->click();
            list->SelectOperator(QStringLiteral("zhang"));
            list->PanSetRange->click();
            list->PanBack->click();
        });
        driver.onWindow(QStringLiteral("TFrmAddUser"), [](QWidget *window) {
            auto *add = static_cast<TFrmAddUser *>(window);
            add->EdtUser->setText(QStringLiteral("zhang"));
            // setText() does not emit editingFinished, so the signal is sent by hand to make the
            // window react as if the user had left the field.
            Q_EMIT add->EdtUser->editingFinished();
            add->EdtPass->setText(QStringLiteral("Zhang1"));
            add->EdtCheck->setText(QStringLiteral("Zhang1"));
            add->PanOk->click();
        });
        // He keeps everything but 进货单.
        driver.onWindow(QStringLiteral("TFrmRange"), [](QWidget *window) {
            auto *range = static_cast<TFrmRange *>(window);
            // Looks for the row by its item code, so the test does not depend on the order of the
            // grid. The double click takes away 0104, which is 进货单, and PanOk then confirms the
            // range.
            for (int row = 0; row < range->DBGridUserRange->rowCount(); ++row)
                if (range->ItemCodeAt(row) == QStringLiteral("0104"))
                    range->DBGridUserRangeDblClick(row);
            range->PanOk->click();
        });
        EXPECT_EQ(runProgram(), 0);
        EXPECT_TRUE(driver.faults.isEmpty()) << driver.faults.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(driver.closedWindows.isEmpty()) << driver.closedWindows.join(QLatin1Char(' ')).toStdString();
    }
    // Read from the database and not from the grid, to show that the change was stored.
    EXPECT_EQ(
        program->accountSet()
            .scalar(QStringLiteral("SELECT UseFlag FROM UserRange WHERE UserCode = 'zhang' AND ItemCode = '0104'"))
            .toInt(),
        0);
    // The stored password must differ from the typed one, while the login below still has to
    // succeed with the typed one.
    EXPECT_NE(program->accountSet()
                  .scalar(QStringLiteral("SELECT APassWord FROM PersonnelFile WHERE PersonnelCode = 'zhang'"))
                  .toString(),
        QStringLiteral("Zhang1"));
    // Only the one command may be gone: 进货退货单 and a system command must still open for him.
    const QStringList byOperator = runAndWalk({ QStringLiteral("zhang"), QStringLiteral("Zhang1") });
    EXPECT_FALSE(byOperator.contains(QStringLiteral("进货单")));
    EXPECT_TRUE(byOperator.contains(QStringLiteral("进货退货单")));
    EXPECT_TRUE(byOperator.contains(QStringLiteral("系统基本设置")));
}

INSTANTIATE_ON_BOTH_BACKENDS(RoadTest);
