/*
 * Drives two criteria dialogs through the same keystrokes, clicks and picker answers and checks
 * that their input boxes obey the same rules. A CriteriaDialog value describes one dialog: how to
 * make it, which boxes to use and where its results differ. The single test body runs once for
 * each of the three values. Prompts and date pickers are answered from a queue in PromptSeam, so
 * an answer must be queued before the action that asks for it. The dialogs also read global
 * settings, which are put in place before they are made.
 */
#include "core/MainMenuParameters.h"
#include "core/MiniCalcDlg.h"
#include "core/PartnerCriteria.h"
#include "core/TextHelpers.h"
#include "platform/prompt/PromptSeam.h"
#include "queries/UntStatQue.h"
#include "queries/UntStockQue.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The input rules both criteria dialogs share, box by box.
struct CriteriaDialog
{
    // Used for the test's name as well, so it must differ between the values.
    const char *name;
    // Sets the globals its dialog depends on and then builds it; called in the test body, after
    // SetUp.
    std::function<std::unique_ptr<QDialog>()> make;
    const char *nameBox;
    // True if the box reports a pasted illegal character and clears itself; the test queues an
    // answer just for that case.
    bool nameChecksOnChange;
    const char *numberBox;
    const char *amountBox;
    const char *amountRounded; // "-12.3456" when left
    // Turns to the page of the amounts (true) or of the bill (false).
    std::function<void(QDialog &, bool)> turn = [](QDialog &, bool) {};
};

// The boxes are found by object name. The check is an EXPECT because a fatal gtest assertion needs
// a function returning void.
QLineEdit *box(QDialog &dialog, const char *name)
{
    auto *found = dialog.findChild<QLineEdit *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

class CriteriaBoxesTest : public testing::TestWithParam<CriteriaDialog>
{
protected:
    // Two decimals for money and three for quantities are what the expected roundings rest on:
    // -12.3456 becomes -12.35 or -12.346. Scripted mode makes prompts take queued answers.
    void SetUp() override
    {
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);
        MoneyLen = 2;
        NumberLen = 3;
        PartnerCriteriaRequest = {};
    }
    void TearDown() override
    {
        // Has to be looked at before reset(). An answer left over means that a prompt the test
        // counted on did not appear.
        EXPECT_FALSE(platform::PromptSeam::hasAnswers()) << "a queued answer was never asked for";
        platform::PromptSeam::reset();
    }
};

// The steps build on each other, above all the dates, where each pick is judged against the range
// left by the one before.
TEST_P(CriteriaBoxesTest, KeysDatesAmountsAndNamesFollowTheSharedRules)
{
    const CriteriaDialog &c = GetParam();
    std::unique_ptr<QDialog> dialog = c.make();
    dialog->show();

    // Every box drops the four illegal characters as they are typed.
    QLineEdit *name = box(*dialog, c.nameBox);
    QTest::keyClicks(name, QStringLiteral("a\"b?c|d'e"));
    EXPECT_EQ(name->text(), QStringLiteral("abcde"));
    QLineEdit *number = box(*dialog, c.numberBox);
    // A number box drops the letter as well as the quote.
    QTest::keyClicks(number, QStringLiteral("1a'2"));
    EXPECT_EQ(number->text(), QStringLiteral("12"));
    // Without the context menu there is no Paste entry to bring text in past the key filter.
    EXPECT_EQ(number->contextMenuPolicy(), Qt::NoContextMenu);
    // A pasted one: the name box that checks on change says so and clears.
    if (c.nameChecksOnChange)
        platform::PromptSeam::queueAnswer(1);
    // setText() sends no key events, so it stands in for a paste. The prompt comes up during this
    // call, which is why its answer is queued above.
    name->setText(QStringLiteral("x|y"));
    EXPECT_EQ(name->text(), c.nameChecksOnChange ? QString() : QStringLiteral("x|y"));

    // Amounts: signed decimals, rounded when left, an emptied box stays empty,
    // a double-click brings the calculator.
    c.turn(*dialog, true);
    QLineEdit *amount = box(*dialog, c.amountBox);
    QTest::keyClicks(amount, QStringLiteral("-12.3x456"));
    EXPECT_EQ(amount->text(), QStringLiteral("-12.3456"));
    // The signal is emitted by hand, so the rounding does not depend on the test window really
    // gaining and losing focus.
    emit amount->editingFinished();
    EXPECT_EQ(amount->text(), QString::fromLatin1(c.amountRounded));
    amount->clear();
    emit amount->editingFinished();
    EXPECT_EQ(amount->text(), QString());
    QTest::mouseDClick(amount, Qt::LeftButton);
    auto *calculator = dialog->findChild<TFrmMiniCalc *>();
    ASSERT_NE(calculator, nullptr);
    EXPECT_TRUE(calculator->isVisible());
    calculator->close();
    c.turn(*dialog, false);

    // Dates: F5, a double-click and the button open the picker; the range
    // never runs backwards and a cancelled pick changes nothing.
    QLineEdit *from = box(*dialog, "Edit1");
    QLineEdit *to = box(*dialog, "Edit2");
    // Starts from an open range, whatever dates the dialog put there.
    from->clear();
    to->clear();
    EXPECT_TRUE(from->isReadOnly() && to->isReadOnly());
    platform::PromptSeam::queueAnswer(QStringLiteral("2024-03-05"));
    QTest::keyClick(from, Qt::Key_F5);
    EXPECT_EQ(from->text(), QStringLiteral("2024-03-05"));
    // A pick before the start is pulled up to it: 2024-03-01 becomes 2024-03-05.
    platform::PromptSeam::queueAnswer(QStringLiteral("2024-03-01"));
    QTest::mouseDClick(to, Qt::LeftButton);
    EXPECT_EQ(to->text(), QStringLiteral("2024-03-05"));
    // The same rule from the other end: a start of 2024-04-01 is held at the end date, 2024-03-05.
    platform::PromptSeam::queueAnswer(QStringLiteral("2024-04-01"));
    dialog->findChild<QToolButton *>(QStringLiteral("SpeedButton6"))->click();
    EXPECT_EQ(from->text(), QStringLiteral("2024-03-05"));
    platform::PromptSeam::queueAnswer(QStringLiteral("2024-03-20"));
    dialog->findChild<QToolButton *>(QStringLiteral("SpeedButton1"))->click();
    EXPECT_EQ(to->text(), QStringLiteral("2024-03-20"));
    // An invalid QVariant plays the cancelled picker.
    platform::PromptSeam::queueAnswer(QVariant());
    QTest::keyClick(to, Qt::Key_F5);
    EXPECT_EQ(to->text(), QStringLiteral("2024-03-20"));
}

// The partner dialog appears twice because FormMode changes which boxes are in use. FormMode is
// set before the constructor runs in both cases.
INSTANTIATE_TEST_SUITE_P(BothDialogs, CriteriaBoxesTest,
    testing::Values(CriteriaDialog { "partner criteria",
                        [] {
                            FormMode = 3;
                            return std::unique_ptr<QDialog>(new TFrmStockQue);
                        },
                        "Edit9", true, "Edit3", "Edit8", "-12.35" },
        // Its shop box is matched as typed and not checked on change.
        CriteriaDialog { "partner criteria shop",
            [] {
                FormMode = 0;
                return std::unique_ptr<QDialog>(new TFrmStockQue);
            },
            "EdtUnit", false, "Edit4", "Edit11", "-12.35" },
        CriteriaDialog { "statistics criteria",
            [] {
                auto dialog = std::make_unique<TFrmStatQue>();
                // StatType is a member, so it is set after construction, but still before the test
                // shows the dialog.
                dialog->StatType = 4;
                return std::unique_ptr<QDialog>(dialog.release());
            },
            "Edit6", false, "Edit3", "Edit13", "-12.346",
            [](QDialog &dialog, bool wares) {
                // The cast holds because this entry's own factory makes a TFrmStatQue.
                auto &statistics = static_cast<TFrmStatQue &>(dialog);
                wares ? statistics.ShowWarePage() : statistics.ShowBillPage();
            } }),
    [](const testing::TestParamInfo<CriteriaDialog> &info) {
        // gtest does not accept spaces in the name of a parameterised test.
        QString name = QString::fromLatin1(info.param.name);
        return name.replace(QLatin1Char(' '), QLatin1Char('_')).toStdString();
    });

} // namespace
