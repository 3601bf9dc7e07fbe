#include "core/TempTable.h"

#include "platform/app/AppError.h"
#include "platform/system/MachineInfo.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// Leaves PostgreSQL's 63 bytes room for prefixes and suffixes that a
// template adds to the name in constraint and index names.
constexpr int MaxNameLength = 48;
constexpr int StampLength = 14;
// The process id and a counter of the process, in base 36.
constexpr int UniqueLength = 7;
constexpr qint64 CounterSpan = 36 * 36;
constexpr int HashLength = 6;
const QString Prefix = QStringLiteral("_temp");

QString identifierCharacters(const QString &text)
{
    QString kept;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_')
            kept += c.toLower();
    }
    return kept;
}

QString hashOf(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(HashLength));
}

QString fitted(const QString &original, int budget)
{
    const QString kept = identifierCharacters(original);
    if (kept.size() <= budget && kept == original.toLower())
        return kept;
    return kept.left(std::max(budget - HashLength, 0)) + hashOf(original);
}

bool isStandaloneAt(const QString &text, int position, int length)
{
    auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    const bool before = position > 0 && isWordChar(text.at(position - 1));
    const int end = position + length;
    const bool after = end < text.size() && isWordChar(text.at(end));
    return !before && !after;
}

// Replaces every occurrence left to right without rescanning what was put
// in; a whole-word occurrence becomes the quoted name, one inside a longer
// identifier (PK_Base) the bare name, which is a valid part of it.
QString expandTemplate(const QString &templateText, const QString &baseName, const QString &scratchName)
{
    QString result;
    int from = 0;
    for (;;) {
        const int at = templateText.indexOf(baseName, from);
        if (at < 0)
            break;
        result += templateText.mid(from, at - from);
        result += isStandaloneAt(templateText, at, baseName.size())
            ? platform::db::Dialect::quoteIdentifier(scratchName)
            : scratchName;
        from = at + baseName.size();
    }
    return result + templateText.mid(from);
}

QSet<QString> &issuedNames()
{
    static QSet<QString> names;
    return names;
}

} // namespace

QString GetLocalComputerName()
{
    return platform::readMachineInfo().computerName.left(255);
}

QString TempTableName(const QString &baseName, const QString &computerName, const QDateTime &moment, qint64 uniquePart)
{
    const int variableBudget = MaxNameLength - Prefix.size() - StampLength - UniqueLength;
    const QString base = fitted(baseName, variableBudget - HashLength - 2);
    const QString computer = fitted(computerName, variableBudget - base.size());
    const QString stamp = identifierCharacters(moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return Prefix + computer + base + stamp + QString::number(std::max<qint64>(uniquePart, 0), 36).right(UniqueLength);
}

void CreateTempTable(platform::db::Connection &db, const QString &baseName, const QString &templateText,
                     QString &scratchName, const QString &computerName)
{
    // Two programs on one computer differ by their process; one program's
    // names by its counter. A table left by an ended process of the same id
    // makes the create fail, and the next name is tried.
    static qint64 counter = 0;
    const qint64 process = QCoreApplication::applicationPid();
    for (int attempt = 0;; ++attempt) {
        const QString name = TempTableName(
            baseName, computerName, QDateTime::currentDateTime(), process * CounterSpan + counter++ % CounterSpan);
        if (issuedNames().contains(name))
            continue;
        issuedNames().insert(name);
        if (templateText.trimmed().isEmpty()) {
            scratchName = name;
            return;
        }
        try {
            db.exec(expandTemplate(templateText, baseName, name));
        } catch (const platform::db::DbError &) {
            if (attempt >= 10 || db.inTransaction() || !db.tableExists(name))
                throw;
            continue;
        }
        scratchName = name;
        return;
    }
}

QString CheckedTempTableName(const QString &name)
{
    static const QRegularExpression scratchForm(QStringLiteral("^_temp[a-z0-9_]{1,58}$"));
    if (!scratchForm.match(name).hasMatch())
        throw platform::DatabaseError(QStringLiteral("'%1' is not a scratch table name").arg(name));
    return name;
}

void DropTempTable(platform::db::Connection &db, const QString &scratchName)
{
    CheckedTempTableName(scratchName);
    db.exec(QStringLiteral("DROP TABLE IF EXISTS ") + platform::db::Dialect::quoteIdentifier(scratchName));
}
