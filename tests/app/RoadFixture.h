#pragma once

#include "tests/app/RoadDriver.h"
#include "tests/app/RoadProgram.h"

#include "core/UntStartup.h"

#include <QTemporaryDir>
#include <QWidgetList>

#include <gtest/gtest.h>

#include <memory>

class TFrmMain;

namespace road {

// Base of the road tests, one instance per backend: a fresh program folder
// with an account set made by the service, every subsystem registered as
// main() registers them, and prompts that show their windows as for a user
// (the driver answers them).
class RoadTestBase : public ::testing::TestWithParam<platform::db::Backend>
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The choice of the account set and the login, as a user gives them.
    void logInAs(RoadDriver &driver, const QString &code, const QString &password);
    void logInAsAdministrator(RoadDriver &driver) { logInAs(driver, QStringLiteral("guanliyuan"), RoadProgram::AdminPassword); }
    // Runs the program's start-up as main() does; returns its exit code.
    int runProgram();
    // Opens every command the operator sees enabled, one after the other;
    // returns the commands opened.
    static QStringList walkTheMenu(RoadDriver &driver, TFrmMain *main);
    static bool commandVisible(TFrmMain *main, int number);
    static QWidgetList visibleWindowsBesides(QWidget *main);

    QTemporaryDir lockDir;
    StartupOptions options;
    std::unique_ptr<RoadProgram> program;
};

} // namespace road
