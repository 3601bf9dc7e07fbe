#include "tests/app/RoadFixture.h"

#include "admin/UntSetSys.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/UntChooseAccount.h"
#include "core/UntLogin.h"
#include "core/UntMain.h"

#include "platform/prompt/PromptSeam.h"

#include "tests/fixtures/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using platform::PromptSeam;
using road::RoadDriver;

namespace {

class RoadYearEnd : public road::RoadTestBase
{
protected:
    // A click into the field, then the keys to whatever has the focus.
    static void clickAndType(QLineEdit *edit, const QString &text, QPoint at = {})
    {
        QTest::mouseClick(edit, Qt::LeftButton, {}, at.isNull() ? edit->rect().center() : at);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }

    // The login as a clerk gives it: the date typed over from its first
    // digit, the operator's code and password, then 确定.
    void logInOn(RoadDriver &driver, const QDate &date, const QString &code, const QString &password)
    {
        driver.onWindow(QStringLiteral("TFrmChooseAccount"), [](QWidget *window) {
            auto *choice = static_cast<TFrmChooseAccount *>(window);
            QTest::mouseClick(choice->PanOk, Qt::LeftButton);
        });
        driver.onWindow(QStringLiteral("TFrmLogin"), [date, code, password](QWidget *window) {
            auto *login = static_cast<TFrmLogin *>(window);
            clickAndType(
                login->EdtDate, date.toString(QStringLiteral("yyyyMMdd")), QPoint(2, login->EdtDate->height() / 2));
            EXPECT_EQ(login->EdtDate->text(), date.toString(Qt::ISODate));
            clickAndType(login->EdtUser, code);
            clickAndType(login->EdtPass, password);
            QTest::mouseClick(login->PanOk, Qt::LeftButton);
        });
    }
};

} // namespace

// On the first working day of a new year the administrator logs in: the
// year has no periods, he sets them from the refusal, and the session stands
// in period 1 of the new year.
TEST_P(RoadYearEnd, TheFirstLoginOfANewYearSetsItsPeriodsAndStandsInItsFirstPeriod)
{
    const int year = QDate::currentDate().year() + 1;
    const QDate firstDay(year, 1, 4);
    ASSERT_FALSE(
        program->accountSet().exists(QStringLiteral("SELECT 1 FROM PeriodSet WHERE PeriodYear = ?"), { year }));
    RoadDriver driver;
    driver.answerQuestion(QStringLiteral("没有设置此会计期！")); // 设置期间
    logInOn(driver, firstDay, QStringLiteral("guanliyuan"), road::RoadProgram::AdminPassword);
    driver.onWindow(QStringLiteral("TFrmSetSys"), [year](QWidget *window) {
        auto *settings = static_cast<TFrmSetSys *>(window);
        EXPECT_EQ(settings->Pages->currentIndex(), 2);
        EXPECT_EQ(settings->EdtYear->value(), year);
        EXPECT_EQ(settings->DBGrid2->rowCount(), 0);
        QTest::mouseClick(settings->PanSetPeriod, Qt::LeftButton);
        EXPECT_EQ(settings->DBGrid2->rowCount(), 12);
        QTest::mouseClick(settings->PanOk, Qt::LeftButton);
    });
    QString periodShown;
    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        main->menuItem(1108)->trigger();
        PromptSeam::queueAnswer(1); // 你真的要退出系统吗?
        main->close();
    });
    // What the settings window shows afterwards as the current period.
    driver.onWindow(QStringLiteral("TFrmSetSys"), [&periodShown](QWidget *window) {
        auto *settings = static_cast<TFrmSetSys *>(window);
        periodShown = settings->LabPeriod->text();
        EXPECT_TRUE(settings->Pages->isTabEnabled(0));
        QTest::mouseClick(settings->PanCancel, Qt::LeftButton);
    });
    EXPECT_EQ(runProgram(), 0);
    EXPECT_TRUE(driver.faults.isEmpty()) << driver.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(periodShown, QStringLiteral("%1年第1期").arg(year));
    EXPECT_EQ(LoginDate, firstDay.toString(Qt::ISODate));

    // The twelve calendar months of the new year.
    const auto rows = program->accountSet().select(
        QStringLiteral("SELECT PeriodNumber, FirstDate, EndDate FROM PeriodSet WHERE PeriodYear = ? "
                       "ORDER BY PeriodNumber"),
        { year });
    ASSERT_EQ(rows.size(), 12u);
    for (int month = 1; month <= 12; ++month) {
        const QDate first(year, month, 1);
        const auto &row = rows.at(month - 1);
        EXPECT_EQ(row.value(0).toInt(), month);
        EXPECT_EQ(row.value(1).toString().left(10), first.toString(Qt::ISODate));
        EXPECT_EQ(row.value(2).toString().left(10), first.addMonths(1).addDays(-1).toString(Qt::ISODate));
    }
}

// An operator without the basic settings is refused on such a date; the
// session does not start.
TEST_P(RoadYearEnd, AnOperatorWithoutTheSettingsIsRefusedOnADateOutsideEveryPeriod)
{
    road::AddOperator(
        program->accountSet(), QStringLiteral("zhang"), QStringLiteral("张三"), QStringLiteral("Zhang1"), { 0, 4 });
    const int year = QDate::currentDate().year() + 1;
    RoadDriver driver;
    driver.answerQuestion(QStringLiteral("没有设置此会计期！")); // 确定
    bool stayed = false;
    driver.onWindow(QStringLiteral("TFrmChooseAccount"),
        [](QWidget *window) { QTest::mouseClick(static_cast<TFrmChooseAccount *>(window)->PanOk, Qt::LeftButton); });
    driver.onWindow(QStringLiteral("TFrmLogin"), [&stayed, year](QWidget *window) {
        auto *login = static_cast<TFrmLogin *>(window);
        clickAndType(login->EdtDate, QStringLiteral("%1%2").arg(year).arg(QStringLiteral("0104")),
            QPoint(2, login->EdtDate->height() / 2));
        clickAndType(login->EdtUser, QStringLiteral("zhang"));
        clickAndType(login->EdtPass, QStringLiteral("Zhang1"));
        QTest::mouseClick(login->PanOk, Qt::LeftButton);
        stayed = login->isVisible();
        QTest::mouseClick(login->PanCancel, Qt::LeftButton);
        // Back in the choice, the clerk leaves the program.
        QTimer::singleShot(0, [] {
            if (FrmChooseAccount)
                QTest::mouseClick(FrmChooseAccount->PanExit, Qt::LeftButton);
        });
    });
    runProgram();
    EXPECT_TRUE(stayed);
    EXPECT_NE(LoginOk, 1);
    EXPECT_TRUE(driver.faults.isEmpty()) << driver.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(
        program->accountSet().exists(QStringLiteral("SELECT 1 FROM PeriodSet WHERE PeriodYear = ?"), { year }));
}

INSTANTIATE_ON_BOTH_BACKENDS(RoadYearEnd);
