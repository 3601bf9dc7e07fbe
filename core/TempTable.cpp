#include "core/TempTable.h"

#include "platform/app/AppError.h"
#include "platform/system/MachineInfo.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

namespace {

// Leaves PostgreSQL's 63 bytes room for prefixes and suffixes that a
// template adds to the name in constraint and index names.
constexpr int MaxNameLength = 48;
constexpr int StampLength = 14;
constexpr int RandomLength = 3;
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

QString TempTableName(const QString &baseName, const QString &computerName, const QDateTime &moment,
                      int randomPart)
{
    const int variableBudget = MaxNameLength - Prefix.size() - StampLength - RandomLength;
    const QString base = fitted(baseName, variableBudget - HashLength - 2);
    const QString computer = fitted(computerName, variableBudget - base.size());
    const QString stamp = identifierCharacters(moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return Prefix + computer + base + stamp + QString::number(std::clamp(randomPart, 0, 999));
}

void CreateTempTable(platform::db::Connection &db, const QString &baseName, const QString &templateText,
                     QString &scratchName, const QString &computerName)
{
    QString name;
    do {
        name = TempTableName(baseName, computerName, QDateTime::currentDateTime(),
                             QRandomGenerator::global()->bounded(1000));
    } while (issuedNames().contains(name) || db.tableExists(name));
    issuedNames().insert(name);
    scratchName = name;
    if (templateText.trimmed().isEmpty())
        return;
    db.exec(expandTemplate(templateText, baseName, name));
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
