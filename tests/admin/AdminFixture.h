/*
 * Prepares a complete administrator session for each test: scripted prompts, a settings file in
 * the test's folder, the global data module and the current user. SetUp fills process-wide globals
 * that the windows under test read, so its steps depend on one another and TearDown has to undo
 * them before the base fixture finishes. The helpers then work over the same connection: they add
 * staff and operators, switch the user, read single values back, feed the prompt queue and type
 * into fields.
 */
#pragma once

#include "core/AccountSetPeriods.h"
#include "core/AccountSettings.h"
#include "core/GlobalSettings.h"
#include "core/LoginState.h"
#include "core/Rights.h"
#include "core/TextHelpers.h"
#include "core/UntDm.h"
#include "platform/ini/IniFile.h"
#include "platform/prompt/PromptSeam.h"
#include "platform/security/PasswordHash.h"
#include "tests/fixtures/TestDataModule.h"
#include "tests/fixtures/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

// The administrator logged into a fresh account set at the head store, with
// the data module and this workstation's settings file in the test's folder.
class AdminTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);
        // Has to come before IniFileName is opened, so that the settings file is written in the
        // test's folder.
        BuildProgramPaths(testDb().folder() + QLatin1Char('/'));
        QFile ini(IniFileName);
        ini.open(QIODevice::WriteOnly);
        ini.write("[SetService]\nServerName=(local)\n");
        ini.close();
        // release() leaves DM as a plain owning pointer, which TearDown deletes. dm() dereferences
        // it, so the settings reads below cannot move above this line.
        DM = testing_support::OpenTestDataModule(testDb()).release();
        AccountSetName = testDb().accountSetName();
        CurrentUnitSign = 0;
        NumberLen = 2;
        MoneyLen = 2;
        SetDecimalFormats(2, 2);
        ReadAccountSettings(dm(), QStringLiteral("ws1"));
        ReadHeadStoreAndStartDate(dm());
        logIn(AdministratorCode, QStringLiteral("管理员"));
    }

    void TearDown() override
    {
        // The data module works on the test's database, so it goes before the base fixture tears
        // that down.
        delete DM;
        DM = nullptr;
        platform::PromptSeam::reset();
        DatabaseTest::TearDown();
    }

    // The data module's connection: what the windows work on.
    platform::db::Connection &dm() { return DM->accountSet(); }

    // Switches users without asking for a password. Change UserRange rows before calling this,
    // because the user's range is applied here.
    void logIn(const QString &code, const QString &name)
    {
        CurrentUserCode = code;
        CurrentUserName = name;
        ApplyMenuGroups();
        ApplyUserRange(code);
    }

    // UserFlag starts at 0, which makes a plain staff member; addOperator raises it to 1
    // afterwards.
    void addStaff(const QString &code, const QString &name, int shop = 0, int stopped = 0)
    {
        dm().exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, EnterpriseID, UserFlag, "
                                 "StopFlag) VALUES (?, ?, ?, 0, ?)"),
            { code, name, shop, stopped });
    }

    // An operator with a password and a copy of the tree, every function on.
    void addOperator(const QString &code, const QString &name, const QString &password, int shop = 0)
    {
        addStaff(code, name, shop);
        dm().exec(QStringLiteral("UPDATE PersonnelFile SET UserFlag = 1, APassWord = ? WHERE PersonnelCode = ?"),
            { platform::security::hashPassword(password), code });
        // UseFlag is copied from the ReGroup row, while ListFlag starts at 0 whatever the template
        // says.
        dm().exec(QStringLiteral("INSERT INTO UserRange (UserCode, ItemCode, ItemName, UseFlag, MenuNo, ListFlag) "
                                 "SELECT ?, ItemCode, ItemName, UseFlag, MenuNo, 0 FROM ReGroup "
                                 "WHERE Flag2 = 0 OR Flag2 = 1"),
            { code });
    }

    // A NULL or non-numeric value reads as 0.
    int number(const QString &sql, const QVariantList &params = {}) { return dm().scalar(sql, params).toInt(); }
    QString text(const QString &sql, const QVariantList &params = {}) { return dm().scalar(sql, params).toString(); }
    int rightOf(const QString &user, const QString &itemCode)
    {
        return number(
            QStringLiteral("SELECT UseFlag FROM UserRange WHERE UserCode = ? AND ItemCode = ?"), { user, itemCode });
    }

    static void answer(std::initializer_list<int> answers)
    {
        for (const int a : answers)
            platform::PromptSeam::queueAnswer(a);
    }
    static QStringList shown() { return platform::PromptSeam::shownTexts(); }

    static QString iniValue(const QString &section, const QString &key)
    {
        platform::IniFile ini(IniFileName);
        ini.load();
        return ini.readString(section, key);
    }

    // Backspace on the selected text clears the field first, so an empty value leaves it empty.
    // editingFinished is emitted by hand because focus stays in the field.
    static void type(QLineEdit *field, const QString &value)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, value);
        Q_EMIT field->editingFinished();
    }

    // Also written as a picture when RUVA_SCREENSHOT_DIR names a folder.
    static QImage grab(QWidget &window, const char *name)
    {
        const QImage image = window.grab().toImage();
        const QString folder = qEnvironmentVariable("RUVA_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            image.save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
        return image;
    }
};
