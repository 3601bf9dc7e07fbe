/*
 * Tests the wizard for a new account set on its own, without the main window. Most tests look at
 * the controls: defaults, page changes, the filter on typed characters, the currency list and the
 * start date. The last ones press Quit or Finish and then check the master database, since a
 * wizard that is cancelled, refused or failed must leave no registry row. Prompts are answered
 * from the queue, so an answer has to be in place before the click that needs it.
 */
#include "ServiceTestSupport.h"

#include "acctkeeper/AccountCreation.h"
#include "acctkeeper/AccountRegistry.h"
#include "acctkeeper/UntNewAccount.h"
#include "core/GlobalSettings.h"
#include "core/KvPanel.h"
#include "platform/prompt/PromptSeam.h"

#include <QButtonGroup>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

using namespace acctkeeper;
using acctkeeper_test::ServiceWindowTest;

namespace {

class NewAccountWizardTest : public ServiceWindowTest
{
protected:
    // Waits until the window is active, because shortcuts and focus work only in an active window.
    // Without the wait, the keys sent by the tests could go nowhere.
    void open(TFrmNewAccount &w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    static void type(QLineEdit *edit, const QString &text)
    {
        // Typing adds to what is there, and the fields open with defaults, so the text is cleared
        // first. The keys pass through the field's key filter, which setText would bypass.
        edit->clear();
        QTest::keyClicks(edit, text);
    }
};

} // namespace

TEST_P(NewAccountWizardTest, OpensWithItsDefaultsOnTheFirstPage)
{
    TFrmNewAccount w;
    open(w);
    EXPECT_EQ(w.currentPage(), 0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("新建帐套"));
    EXPECT_EQ(w.EditServer->text(), QLatin1String("10.1.2.3"));
    EXPECT_TRUE(w.EditServer->isReadOnly());
    EXPECT_EQ(w.EditName->text(), QStringLiteral("新建帐套"));
    EXPECT_EQ(w.EditPath->text(), testDb().folder() + QStringLiteral("/Data"));
    EXPECT_EQ(w.EditMoneyName->text(), QStringLiteral("人民币"));
    EXPECT_EQ(w.EditSign->text(), QStringLiteral("￥"));
    EXPECT_EQ(w.EditAdmin->text(), QStringLiteral("管理员"));
    EXPECT_TRUE(w.EditPassword->text().isEmpty());
    EXPECT_EQ(w.EditPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.EditPasswordAgain->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.EditDate->text(), GetTodayText());
    EXPECT_TRUE(w.EditDate->isReadOnly());
    EXPECT_EQ(w.KindButtons->checkedId(), 0);
    // The limits count characters, not bytes, so a name may have 20 Chinese characters. The sign
    // has room for just one.
    const struct
    {
        QLineEdit *edit;
        int limit;
    } limits[] = { { w.EditName, 20 }, { w.EditMoneyName, 20 }, { w.EditSign, 1 }, { w.EditAdmin, 20 },
        { w.EditPassword, 12 }, { w.EditPasswordAgain, 12 } };
    for (const auto &limit : limits)
        EXPECT_EQ(limit.edit->maxLength(), limit.limit) << limit.edit->text().toStdString();
}

TEST_P(NewAccountWizardTest, PagesFollowTheButtonsTabsAndAccelerators)
{
    TFrmNewAccount w;
    open(w);
    // Prior on the first page and Next on the last must leave the page as it is, so the page
    // number stays within 0 to 4.
    QTest::mouseClick(w.PanPrior, Qt::LeftButton);
    EXPECT_EQ(w.currentPage(), 0);
    for (int page = 1; page <= 4; ++page) {
        QTest::mouseClick(w.PanNext, Qt::LeftButton);
        EXPECT_EQ(w.currentPage(), page);
    }
    QTest::mouseClick(w.PanNext, Qt::LeftButton);
    EXPECT_EQ(w.currentPage(), 4);
    const struct
    {
        Qt::Key key;
        int page;
    } accelerators[] = { { Qt::Key_A, 0 }, { Qt::Key_M, 1 }, { Qt::Key_S, 2 }, { Qt::Key_D, 3 }, { Qt::Key_E, 4 } };
    for (const auto &a : accelerators) {
        // The key is sent to the window and not to a button, so it has to be handled as a
        // shortcut. The letters are listed in page order, and each one jumps straight to its page.
        QTest::keyClick(&w, a.key, Qt::AltModifier);
        EXPECT_EQ(w.currentPage(), a.page) << a.page;
    }
    QTest::mouseClick(w.Tabs[2], Qt::LeftButton);
    EXPECT_EQ(w.currentPage(), 2);
    // The current tab takes the colour of the page and the others that of a button, so the colours
    // must follow the page change.
    EXPECT_TRUE(w.Tabs[2]->styleSheet().contains(look::PageBack.name()));
    EXPECT_TRUE(w.Tabs[0]->styleSheet().contains(look::ButtonFace.name()));
    // Alt+P and Alt+N move one page from where the wizard stands: from 2 to 1 and back to 2.
    QTest::keyClick(&w, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(w.currentPage(), 1);
    QTest::keyClick(&w, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(w.currentPage(), 2);
}

TEST_P(NewAccountWizardTest, KeyFilterDropsTheForbiddenCharactersAsTheyAreTyped)
{
    TFrmNewAccount w;
    open(w);
    const QString typed = QStringLiteral("a b\"c\\d@e!#$%&()*+-./:;<=>?^|f'g_h");
    for (QLineEdit *edit : { w.EditName, w.EditMoneyName, w.EditAdmin, w.EditPassword }) {
        // The text has 34 characters, more than the limits of 20 and 12. Raised to 60, the limit
        // cannot cut off a forbidden character that the filter let through.
        edit->setMaxLength(60);
        type(edit, typed);
        // A Chinese character has no key code of its own, so the event carries only the text. The
        // filter must judge that text and let it pass.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("帐"), Qt::NoModifier);
        EXPECT_EQ(edit->text(), QStringLiteral("abcdef'g_h帐"));
    }
}

TEST_P(NewAccountWizardTest, TheStartDateLooksReadOnlyIgnoresTypingAndTakesThePickedDate)
{
    TFrmNewAccount w;
    open(w);
    for (int page = 1; page <= 3; ++page)
        QTest::mouseClick(w.PanNext, Qt::LeftButton);
    ASSERT_EQ(w.currentPage(), 3);
    const QString today = w.EditDate->text();
    QTest::mouseClick(w.EditDate, Qt::LeftButton);
    // The keys go to whatever widget has the focus after the click, as they would for a user,
    // whether or not the date field took it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("20200101"));
    EXPECT_EQ(w.EditDate->text(), today);
    // Not the white of a field that takes typing.
    EXPECT_NE(w.EditDate->palette().color(QPalette::Base), w.EditName->palette().color(QPalette::Base));
    // The button is the one way to change the date here: its prompt takes this answer, and the
    // field shows it in the same form.
    platform::PromptSeam::queueAnswer(QStringLiteral("2024-03-05"));
    QTest::mouseClick(w.BtnDate, Qt::LeftButton);
    EXPECT_EQ(w.EditDate->text(), QStringLiteral("2024-03-05"));
}

TEST_P(NewAccountWizardTest, ChoosingASignSetsTheCurrencyName)
{
    TFrmNewAccount w;
    open(w);
    w.showPage(1);
    // A name that belongs to neither sign used below, so a change to 美元 can only come from the
    // choice in the list.
    w.EditMoneyName->setText(QStringLiteral("港币"));
    w.EditSign->setFocus();
    // The list can be opened with the Down key or with a click on the field. The key must also
    // move the focus into the list, or Return could not choose a row there.
    QTest::keyClick(w.EditSign, Qt::Key_Down);
    EXPECT_TRUE(w.ListSign->isVisible());
    EXPECT_EQ(w.focusWidget(), w.ListSign);
    w.ListSignClick(w.ListSign->findItems(QStringLiteral("$"), Qt::MatchExactly).first());
    EXPECT_EQ(w.EditSign->text(), QStringLiteral("$"));
    EXPECT_EQ(w.EditMoneyName->text(), QStringLiteral("美元"));
    EXPECT_FALSE(w.ListSign->isVisible());
    QTest::mouseClick(w.EditSign, Qt::LeftButton);
    ASSERT_TRUE(w.ListSign->isVisible());
    // Row 0 holds ￥, so Return has to bring back both the sign and the name the wizard opened
    // with.
    w.ListSign->setCurrentRow(0);
    QTest::keyClick(w.ListSign, Qt::Key_Return);
    EXPECT_EQ(w.EditSign->text(), QStringLiteral("￥"));
    EXPECT_EQ(w.EditMoneyName->text(), QStringLiteral("人民币"));
}

TEST_P(NewAccountWizardTest, QuitClosesWithoutAnyCheck)
{
    TFrmNewAccount w;
    open(w);
    w.showPage(2);
    // Only the first password field is filled, so the two do not agree. Quit must close the wizard
    // all the same, with no message.
    type(w.EditPassword, QStringLiteral("x"));
    QTest::mouseClick(w.PanQuit, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(accountNames(master()).isEmpty());
}

TEST_P(NewAccountWizardTest, RefusedCheckKeepsTheWizardOpenOnItsPage)
{
    TFrmNewAccount w;
    open(w);
    // The name breaks the rule on a leading digit, while Finish is pressed on page 3. The wizard
    // must report the fault and stay on page 3 instead of going back to the name.
    type(w.EditName, QStringLiteral("9lives"));
    w.showPage(3);
    answer(1);
    QTest::mouseClick(w.PanFinish, Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.currentPage(), 3);
    EXPECT_EQ(shown(), QStringList { QStringLiteral("帐套名称首先符不允许为数字！") });
    EXPECT_TRUE(accountNames(master()).isEmpty());
}

TEST_P(NewAccountWizardTest, FailedCreationGoesToTheHandlerAndLeavesNoRow)
{
    const QString name = newName("dup");
    const QString where = folder(QStringLiteral("sets"));
    NewAccountInput existing = input(name, where);
    // The database exists but has no row in the registry. The name is therefore free as far as the
    // registry knows, and the failure comes only when the database is to be created.
    platform::db::DatabaseAdmin::createEmptyDatabase(settings(), name, newAccountSetFile(settings(), existing));
    TFrmNewAccount w;
    open(w);
    type(w.EditName, name);
    w.EditPath->setText(where);
    answer(1);
    QTest::mouseClick(w.PanFinish, Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(platform::PromptSeam::shown().size(), 1);
    EXPECT_EQ(platform::PromptSeam::shown().front().kind, QLatin1String("errorbox"));
    EXPECT_FALSE(findAccount(master(), name));
    // The clean-up after the failure must not remove a database that was there before the wizard
    // ran.
    EXPECT_TRUE(platform::db::DatabaseAdmin::databaseExists(settings(), name, newAccountSetFile(settings(), existing)));
    QFile log(dm().service().errorLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString record = QString::fromUtf8(log.readAll());
    // Only the first line of the shown text is looked for, because the log writes line breaks as
    // CR LF and a longer text would not match as it stands.
    EXPECT_TRUE(record.contains(
        QStringLiteral("\r\nMsg=") + platform::PromptSeam::shown().front().text.section(QLatin1Char('\n'), 0, 0)))
        << record.toStdString();
    // The progress window has to be hidden on the failure path as well, or it would stay in front
    // of the open wizard.
    EXPECT_FALSE(FrmProgress()->isVisible());
}

INSTANTIATE_ON_BOTH_BACKENDS(NewAccountWizardTest);
