/*
 * Opens six desk tools by class name as an operator without rights and checks that each opener
 * answers with the refusal prompt. The rights are loaded before the openers run, and the prompts
 * are answered by script.
 */
#include "admin/RegisterDeskTools.h"
#include "core/Rights.h"
#include "core/WindowRegistry.h"

#include "DeskWindowFixture.h"

namespace {

class DeskRightsTest : public DeskWindowTest
{
};

// An operator whose rights hold none of the desk tools is refused by every
// opener, whatever called it.
TEST_P(DeskRightsTest, OpenersRefuseAnOperatorWithoutTheRight)
{
    // Gives the operator a row for every function with UseFlag 0, so the rights exist but none is
    // granted.
    db().exec(QStringLiteral("INSERT INTO UserRange (UserCode, ItemCode, ItemName, UseFlag, MenuNo) "
                             "SELECT 'zhang', ItemCode, ItemName, 0, MenuNo FROM ReGroup"));
    CurrentRights.loadSwitches(db());
    CurrentRights.loadOperator(db(), QStringLiteral("zhang"));
    RegisterDeskTools();
    for (const char *className : {"TFrmDataOut", "TFrmDataIn", "TFrmCardCase", "TFrmNotePad", "TFrmRemind", "TFrmCalc"}) {
        // Reset for each class, so shownTexts holds this opener's prompt alone.
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);
        platform::PromptSeam::queueAnswer(1);
        EXPECT_TRUE(WindowRegistry::openWindow(QString::fromLatin1(className)));
        EXPECT_EQ(platform::PromptSeam::shownTexts(), QStringList{QStringLiteral("您没有使用此功能的权限！")})
            << className;
    }
    // CurrentRights is shared state, so the administrator is loaded again for later tests.
    CurrentRights.loadOperator(db(), QStringLiteral("guanliyuan"));
}

INSTANTIATE_ON_BOTH_BACKENDS(DeskRightsTest);

} // namespace
