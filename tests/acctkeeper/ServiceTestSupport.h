#pragma once

#include "acctkeeper/NewAccountCheck.h"
#include "platform/db/DatabaseAdmin.h"
#include "tests/fixtures/TestDatabase.h"

#include <QDate>
#include <QDir>

#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace acctkeeper_test {

// A database test that makes account sets of its own; on a server they are
// dropped again at the end.
class AccountServiceTest : public testing_support::DatabaseTest
{
protected:
    const platform::db::ServerSettings &settings() { return testDb().settings(); }

    // A name no other test process uses on the shared server.
    QString newName(const char *prefix = "set")
    {
        const QString name = testing_support::uniqueDatabaseName(prefix);
        m_made << name;
        return name;
    }

    QString folder(const QString &sub)
    {
        const QString path = testDb().folder() + QLatin1Char('/') + sub;
        QDir().mkpath(path);
        return path;
    }

    acctkeeper::NewAccountInput input(const QString &name, const QString &folder)
    {
        acctkeeper::NewAccountInput in;
        in.name = name;
        in.folder = folder;
        in.currencyName = QStringLiteral("美元");
        in.currencySign = QStringLiteral("$");
        in.adminName = QStringLiteral("老板");
        in.password = QStringLiteral("s3cret");
        in.passwordAgain = in.password;
        in.startDate = QStringLiteral("2024-03-05");
        in.businessKind = 2;
        return in;
    }

    void TearDown() override
    {
        if (!settings().isEmbedded()) {
            for (const QString &name : m_made) {
                try {
                    platform::db::DatabaseAdmin::dropDatabase(settings(), name);
                } catch (...) {
                }
            }
        }
        DatabaseTest::TearDown();
    }

private:
    QStringList m_made;
};

} // namespace acctkeeper_test

#include "acctkeeper/ServiceData.h"
#include "acctkeeper/ServiceLook.h"
#include "acctkeeper/UntException.h"
#include "acctkeeper/UntProgress.h"
#include "platform/app/Application.h"
#include "platform/prompt/PromptSeam.h"

#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>

namespace acctkeeper_test {

// A service with its data module, wait window and exception handler, on the
// test's master database; the program folder is the test's folder.
class ServiceWindowTest : public AccountServiceTest
{
protected:
    void SetUp() override
    {
        AccountServiceTest::SetUp();
        acctkeeper::ServiceSettings service;
        service.programFolder = testDb().folder() + QLatin1Char('/');
        service.serverIp = QStringLiteral("10.1.2.3");
        QDir().mkpath(service.backupDir());
        m_dm = std::make_unique<acctkeeper::TDM>(service, settings());
        m_dm->connectMaster();
        acctkeeper::setDM(m_dm.get());
        m_progress = std::make_unique<acctkeeper::TFrmProgress>();
        acctkeeper::setFrmProgress(m_progress.get());
        acctkeeper::applyServiceColors();
        acctkeeper::TExceptionHandler(service.errorLog()).install();
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);
    }

    void TearDown() override
    {
        platform::Application::setErrorHandler({});
        acctkeeper::setFrmProgress(nullptr);
        m_progress.reset();
        acctkeeper::setDM(nullptr);
        m_dm.reset();
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);
        AccountServiceTest::TearDown();
    }

    acctkeeper::TDM &dm() { return *m_dm; }

    // Runs act on the modal window that the next call opens, once it shows;
    // a window that act leaves open is cancelled so no test hangs.
    template <typename Window>
    void onModal(std::function<void(Window &)> act)
    {
        QTimer::singleShot(0, [act] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *window = dynamic_cast<Window *>(modal);
            EXPECT_NE(window, nullptr) << "expected modal window did not open";
            if (!window) {
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                return;
            }
            act(*window);
            if (window->isVisible())
                window->reject();
        });
    }

    static void answer(const QVariant &value) { platform::PromptSeam::queueAnswer(value); }
    static QStringList shown() { return platform::PromptSeam::shownTexts(); }

private:
    std::unique_ptr<acctkeeper::TDM> m_dm;
    std::unique_ptr<acctkeeper::TFrmProgress> m_progress;
};

} // namespace acctkeeper_test
