#pragma once

#include "acctkeeper/NewAccountCheck.h"
#include "platform/db/Connection.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace road {

// A program folder as the install leaves it (the build's pictures, sounds and
// templates, a "Marlex.ini" naming the backend), its master database
// prepared as the account-set service prepares it on its first start, and
// one account set made by the service's own creation.
class RoadProgram
{
public:
    static inline const QString AdminPassword = QStringLiteral("Admin1");

    explicit RoadProgram(platform::db::Backend backend);
    ~RoadProgram();

    QString folder() const { return m_dir.path() + QLatin1Char('/'); }
    QString accountSetName() const { return m_accountSet; }
    const platform::db::ServerSettings &settings() const { return m_settings; }
    // A connection of the test's own to the account set, for setting up an
    // operator and for checking what the program stored.
    platform::db::Connection &accountSet();
    // Closes the test's own connection; accountSet() opens a new one.
    void closeAccountSet() { m_accountSetConnection.reset(); }
    // Makes the account set again as the build before sets carried a schema
    // version made it (its frozen schema), under the same name and answers.
    void remakeAsPreviousBuild();
    // The size of "Error.log" beside the program (0 while there is none).
    qint64 errorLogSize() const;
    QString errorLogTail(qint64 from) const;

private:
    QTemporaryDir m_dir;
    platform::db::ServerSettings m_settings;
    QString m_accountSet;
    acctkeeper::NewAccountInput m_input;
    std::unique_ptr<platform::db::Connection> m_accountSetConnection;
};

// Adds an operator with the given password whose rights are exactly the
// menu numbers given (copied from the function tree, as the rights window
// keeps them).
void AddOperator(platform::db::Connection &accountSet, const QString &code, const QString &name,
                 const QString &password, const QList<int> &menuNumbers);

} // namespace road
