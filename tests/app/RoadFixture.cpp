#include "tests/app/RoadFixture.h"

#include "app/RegisterSubsystems.h"
#include "core/KvPanel.h"
#include "core/ReportCriteria.h"
#include "core/UntChooseAccount.h"
#include "core/UntLogin.h"
#include "core/WindowRegistry.h"

#include "platform/prompt/PromptSeam.h"

#include <QLineEdit>
#include <QListWidget>

namespace road {

using platform::PromptSeam;

void RoadTestBase::SetUp()
{
    PromptSeam::reset();
    PromptSeam::setScripted(false);
    for (const QString &className : WindowRegistry::registeredClasses())
        WindowRegistry::unregisterWindow(className);
    RegisterSubsystems();
    // Each road is a fresh start of the program: no criteria remembered from
    // an analysis of an earlier road.
    ClearReportCriteria();
    program = std::make_unique<RoadProgram>(GetParam());
    options.lockFolder = lockDir.path();
    options.splashMilliseconds = 10;
    options.masterName = program->settings().masterName;
}

void RoadTestBase::TearDown()
{
    program.reset();
    PromptSeam::reset();
    PromptSeam::setScripted(true);
}

void RoadTestBase::logInAs(RoadDriver &driver, const QString &code, const QString &password)
{
    driver.onWindow(QStringLiteral("TFrmChooseAccount"), [this](QWidget *window) {
        auto *choice = static_cast<TFrmChooseAccount *>(window);
        const auto found = choice->ListBox1->findItems(program->accountSetName(), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        choice->ListBox1->setCurrentItem(found.first());
        choice->PanOk->click();
    });
    driver.onWindow(QStringLiteral("TFrmLogin"), [code, password](QWidget *window) {
        auto *login = static_cast<TFrmLogin *>(window);
        login->EdtUser->setFocus();
        login->EdtUserEnter();
        login->EdtUser->setText(code);
        login->EdtPass->setText(password);
        login->PanOk->click();
    });
}

int RoadTestBase::runProgram()
{
    return RunRuvavazudu(program->folder(), options);
}

} // namespace road
