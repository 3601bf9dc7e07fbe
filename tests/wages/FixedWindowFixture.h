/*
 * Sets up the fixed-asset windows for tests and drives the card window the way a user would. SetUp
 * builds on the wage window fixture, then swaps in a small chart, two asset kinds and a currency,
 * and moves the shared period to today's month. addCardThroughTheWindow opens a card window, fills
 * it through fillCard, confirms it and hands back the saved code; the remaining helpers read what
 * was stored straight from the database.
 */
#pragma once

#include "WagesWindowFixture.h"

#include "wages/UntNewFixed.h"

#include "core/CodeField.h"
#include "masterdata/RegisterOpening.h"

#include <QComboBox>
#include <QSpinBox>

// The asset windows over an account set with a catalogue, subjects and a
// foreign currency.
class FixedWindowTest : public WagesWindowTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it provides the database connection and the data
        // module that the lines below and the windows rely on.
        WagesWindowTest::SetUp();
        db().exec(QStringLiteral("DELETE FROM SubjectFile")); // the test's own small chart, not the sample's
        db().exec(QStringLiteral("INSERT INTO SubjectFile (SubjectCode, SubjectName, DetailFlag) VALUES "
                                 "('1501', '固定资产', 1), ('1502', '房屋', 1), ('1701', '固定资产清理', 1), "
                                 "('5502', '管理费用', 1)"));
        // The two kinds differ in life (1 and 20 years) and in asset account (1501 and 1502), so a
        // test can tell which kind's values were taken.
        db().exec(QStringLiteral("INSERT INTO FixedList (FixedCode, FixedName, DepreciationMethod, UseAge, "
                                 "FixedAccount, ClearAccount) VALUES ('A1', '货车', '2', 1, '1501', '1701'), "
                                 "('B1', '仓库', '2', 20, '1502', '1701')"));
        db().exec(QStringLiteral("INSERT INTO MoneyFile (MoneyCode, MoneyName, ExchRate, StopFlag, UsedFlag) "
                                 "VALUES ('USD', '美元', 7, 0, 0)"));
        // The period follows the real clock, so tests must not expect a fixed year or month.
        PeriodYear = QDate::currentDate().year();
        PeriodNumber = QDate::currentDate().month();
        RegisterOpeningWindows();
    }

    // Fills the card window with a straight-line card of one year on kind A1.
    static void fillCard(TFrmNewFixed &card, const char *fixedCode = "A1", const char *cost = "120")
    {
        // Setting text from code is not typing, so checkTyped has to follow each coded field
        // before the next step relies on it.
        card.EdtFixedCode->setText(QString::fromLatin1(fixedCode));
        card.fixedCodeField()->checkTyped();
        card.ComboBoxState->setCurrentText(QStringLiteral("使用中"));
        card.ComboBoxIncrease->setCurrentText(QStringLiteral("购入"));
        card.EdtDept->setText(QStringLiteral("01"));
        card.deptField()->checkTyped();
        card.EdtSubject->setText(QStringLiteral("5502"));
        card.subjectField()->checkTyped();
        card.EdtStanMoney->setText(QString::fromLatin1(cost));
        // No focus moves in a test, so the handler for leaving the cost field is called by hand
        // after the cost is set.
        card.StanMoneyLeft();
        card.SpinYears->setValue(1);
        card.EdtNetWorth->setText(QStringLiteral("0"));
    }

    QString addCardThroughTheWindow(int mode = 0, const char *fixedCode = "A1")
    {
        // The shared mode is set before the window is constructed, so the window finds it from its
        // constructor on.
        FormMode = mode;
        TFrmNewFixed card;
        card.setOpeningSubject(QStringLiteral("1501"));
        card.show();
        fillCard(card, fixedCode);
        card.PanOkClick();
        // A window still open means the card was refused; the failure message then prints the
        // prompts that were shown.
        EXPECT_FALSE(card.isVisible()) << platform::PromptSeam::shownTexts().join(QLatin1Char(' ')).toStdString();
        return card.SavedCardCode;
    }

    int alterType(const QString &card)
    {
        return db().scalar(QStringLiteral("SELECT AlterType FROM FixedCard WHERE FixedCardCode = ?"), { card }).toInt();
    }

    platform::Currency openingTotal(const char *subject)
    {
        return platform::Currency::fromVariant(
            db().scalar(QStringLiteral("SELECT Qian FROM Initializtion WHERE Type = 'FixedAssets' AND Code = ?"),
                { QString::fromLatin1(subject) }));
    }

    // Tells a missing entry from one whose total is zero, which openingTotal alone may not show.
    bool hasOpeningEntry(const char *subject)
    {
        return db().exists(QStringLiteral("SELECT 1 FROM Initializtion WHERE Type = 'FixedAssets' AND Code = ?"),
            { QString::fromLatin1(subject) });
    }
};
