/*
 * Exercises the service dialogs with real key and mouse events, and some also through PromptSeam,
 * where queued answers replace the window. Tests that depend on focus or shortcuts call activate()
 * first. The seam's state is shared by the whole process, so tests that use it empty it before and
 * after and leave it scripted.
 */
#include "acctkeeper/FormKeys.h"
#include "acctkeeper/UntMessage.h"
#include "acctkeeper/UntProgress.h"
#include "acctkeeper/UntSetDir.h"
#include "acctkeeper/UntSetLog.h"
#include "core/KvPanel.h"
#include "platform/prompt/PromptSeam.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace acctkeeper;

namespace {

// Focus and shortcuts work only in the active window. A failed assertion here leaves just this
// helper, and the calling test goes on.
void activate(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

} // namespace

TEST(ServiceMessageBox, OneButtonStandsInTheMiddleAndEveryWayOutGivesItsResult)
{
    TFrmMessage one;
    one.setup(QStringLiteral("帐套删除成功！"), QStringLiteral("确定"), QString());
    EXPECT_EQ(one.PanOk->text(), QStringLiteral("确定(&O)"));
    // The box has not been shown yet, so isVisible() would be false for both buttons. isHidden()
    // tells whether the button was hidden explicitly.
    EXPECT_TRUE(one.PanCancel->isHidden());
    EXPECT_EQ(one.LabText->text(), QStringLiteral("帐套删除成功！"));
    TFrmMessage two;
    two.setup(QStringLiteral("你真的要退出系统吗?"), QStringLiteral("确定"), QStringLiteral("取消"));
    EXPECT_EQ(two.PanCancel->text(), QStringLiteral("取消(&Q)"));
    // With a single button it moves 40 pixels to the right of its place in the pair, while the box
    // keeps its size.
    EXPECT_EQ(one.PanOk->x(), two.PanOk->x() + 40);
    EXPECT_EQ(one.size(), QSize(281, 145));

    // Result 1 stands for the first button and 2 for the second. Esc and closing the window count
    // as the second.
    const struct
    {
        const char *way;
        std::function<void(TFrmMessage &)> act;
        int result;
    } ways[] = {
        {"first button", [](TFrmMessage &m) { QTest::mouseClick(m.PanOk, Qt::LeftButton); }, 1},
        {"Enter on the first", [](TFrmMessage &m) { QTest::keyClick(m.PanOk, Qt::Key_Return); }, 1},
        {"Space on the first", [](TFrmMessage &m) { QTest::keyClick(m.PanOk, Qt::Key_Space); }, 1},
        {"Alt+O", [](TFrmMessage &m) { QTest::keyClick(&m, Qt::Key_O, Qt::AltModifier); }, 1},
        {"second button", [](TFrmMessage &m) { QTest::mouseClick(m.PanCancel, Qt::LeftButton); }, 2},
        {"Alt+Q", [](TFrmMessage &m) { QTest::keyClick(&m, Qt::Key_Q, Qt::AltModifier); }, 2},
        {"Esc", [](TFrmMessage &m) { QTest::keyClick(m.PanOk, Qt::Key_Escape); }, 2},
        {"closing", [](TFrmMessage &m) { m.close(); }, 2},
    };
    for (const auto &way : ways) {
        // A new box for each way keeps an earlier result from passing for the current one.
        TFrmMessage box;
        box.setup(QStringLiteral("?"), QStringLiteral("确定"), QStringLiteral("取消"));
        activate(box);
        // The first button must have the focus from the start, so that Enter and Space confirm
        // without a click.
        EXPECT_EQ(QApplication::focusWidget(), box.PanOk) << way.way;
        way.act(box);
        EXPECT_FALSE(box.isVisible()) << way.way;
        EXPECT_EQ(box.result(), way.result) << way.way;
    }
}

TEST(ServiceMessageBox, AnsweredThroughTheSeamWithoutAWindow)
{
    platform::PromptSeam::reset();
    platform::PromptSeam::setScripted(true);
    platform::PromptSeam::queueAnswer(2);
    EXPECT_EQ(ShowMsgBox(QStringLiteral("提示"), QStringLiteral("Q"), QStringLiteral("你真的要退出系统吗?"),
                         QStringLiteral("取消"), QStringLiteral("确定")),
              2);
    EXPECT_EQ(platform::PromptSeam::shownTexts(), QStringList{QStringLiteral("你真的要退出系统吗?")});
    // The single queued answer is used up, so another prompt must throw instead of waiting for a
    // user.
    EXPECT_THROW(ShowMsgBox(QString(), QString(), QStringLiteral("unexpected"), QString(), QStringLiteral("确定")),
                 std::logic_error);
    platform::PromptSeam::reset();
    platform::PromptSeam::setScripted(true);
}

TEST(ServiceKeys, EnterMovesOnEscClosesButNotWhileAListIsDown)
{
    TFrmSetLog form;
    form.prepare(1, {QStringLiteral("north")});
    activate(form);
    form.EditUser->setFocus();
    // In a text field Enter moves to the next field, here from the operator to the content.
    QTest::keyClick(form.EditUser, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.EditContent);

    form.EditUser->setText(QStringLiteral("x"));
    form.PanClear->setFocus();
    QTest::keyClick(form.PanClear, Qt::Key_Return);
    EXPECT_TRUE(form.EditUser->text().isEmpty()) << "Enter on a focused button clicks it";
    EXPECT_EQ(QApplication::focusWidget(), form.PanClear);

    form.ComboAccount->setFocus();
    form.ComboAccount->showPopup();
    ASSERT_TRUE(form.ComboAccount->view()->isVisible());
    // The first Esc goes to the open list and closes only that. The form closes on the second Esc,
    // sent once the list is gone.
    QTest::keyClick(form.ComboAccount->view(), Qt::Key_Escape);
    EXPECT_FALSE(form.ComboAccount->view()->isVisible());
    EXPECT_TRUE(form.isVisible());

    QTest::keyClick(form.ComboAccount, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST(ServiceFolderPicker, OpensTheStartFolderAndHandsBackThePickedOne)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("inner"));
    // The start folder is given with a closing slash, and folder() returns it without one.
    TFrmSetDir picker(dir.path() + QLatin1Char('/'));
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("设置帐套备份目录"));
    EXPECT_EQ(picker.folder(), QDir::cleanPath(dir.path()));
    picker.openFolder(dir.filePath(QStringLiteral("inner")));
    EXPECT_EQ(picker.folder(), QDir::cleanPath(dir.filePath(QStringLiteral("inner"))));
    // The root is the exception, since removing its slash would leave an empty path.
    picker.openFolder(QStringLiteral("/"));
    EXPECT_EQ(picker.folder(), QLatin1String("/"));
    activate(picker);
    QTest::keyClick(&picker, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(picker.result(), QDialog::Accepted);

    platform::PromptSeam::reset();
    platform::PromptSeam::setScripted(true);
    // A scripted answer is cleaned like a picked folder, so "/inner/" comes back without its last
    // slash. The invalid answer further down stands for cancelling and gives no folder at all.
    platform::PromptSeam::queueAnswer(dir.path() + QStringLiteral("/inner/"));
    EXPECT_EQ(pickFolder(dir.path()), QDir::cleanPath(dir.filePath(QStringLiteral("inner"))));
    platform::PromptSeam::queueAnswer(QVariant());
    EXPECT_FALSE(pickFolder(dir.path()).has_value());
    platform::PromptSeam::reset();
    platform::PromptSeam::setScripted(true);
}

TEST(ServiceWaitWindow, ShowsItsHintAtItsPlaceForAsLongAsTheWorkRuns)
{
    TFrmProgress progress;
    // Registers the window that WaitWindow shows and whose hint it replaces.
    setFrmProgress(&progress);
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("系统提示"));
    EXPECT_EQ(progress.LabHint->text(), QStringLiteral("正在准备，请稍等..."));
    try {
        WaitWindow wait(QStringLiteral("正在备份，请等待..."));
        EXPECT_TRUE(progress.isVisible());
        EXPECT_FALSE(progress.isModal());
        EXPECT_EQ(progress.LabHint->text(), QStringLiteral("正在备份，请等待..."));
        EXPECT_EQ(progress.size(), QSize(363, 61));
        // Leaving the block by an exception shows that the destructor of WaitWindow hides the
        // window even when the work fails. The handler is empty because the exception has no other
        // purpose.
        throw std::runtime_error("the work failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(progress.isVisible());
    // The registered pointer must be cleared before progress goes out of scope, or it would be
    // left dangling.
    setFrmProgress(nullptr);
}
