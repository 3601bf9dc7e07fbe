/*
 * Holds an INI file as a list of its raw lines and parses them anew at each lookup. Reads and
 * writes go through findSection and then findKey, which give line positions in that list. load
 * fills the list, writeString changes it in memory, and nothing reaches the disk until save.
 * Positions are good only until the next insertion or load.
 */
#include "platform/ini/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

namespace {

// Spaces are trimmed outside and inside the brackets: " [ Main ] " gives "Main".
bool isSectionLine(const QString &line, QString *name = nullptr)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')) || !trimmed.endsWith(QLatin1Char(']')))
        return false;
    if (name)
        *name = trimmed.mid(1, trimmed.size() - 2).trimmed();
    return true;
}

// Splits at the first equals sign, so "a=b=c" gives the key "a" and the value "b=c". Comments and
// lines without the sign return false and leave key and value untouched.
bool splitKeyLine(const QString &line, QString *key, QString *value)
{
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')))
        return false;
    const int equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return false;
    *key = line.left(equals).trimmed();
    *value = line.mid(equals + 1).trimmed();
    return true;
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
}

bool IniFile::exists() const
{
    return QFileInfo(m_path).isFile();
}

void IniFile::load()
{
    // Cleared before the file is opened, so a failed open leaves no lines of an earlier load.
    m_lines.clear();
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_lines = text.split(QLatin1Char('\n'));
    // The last line's ending leaves an empty piece: "a\nb\n" splits into "a", "b" and "". Kept, it
    // would add a blank line with each load and save.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

// The first match wins; a second section of the same name is not looked into.
int IniFile::findSection(const QString &section) const
{
    QString name;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (isSectionLine(m_lines.at(i), &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Stops at the next section line, so a key of the same name further down is not taken for this
// section's.
int IniFile::findKey(int sectionLine, const QString &key) const
{
    QString name;
    QString value;
    for (int i = sectionLine + 1; i < m_lines.size(); ++i) {
        if (isSectionLine(m_lines.at(i)))
            return -1;
        if (splitKeyLine(m_lines.at(i), &name, &value) && name.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The default stands for a missing section or key; a key with nothing after its equals sign gives
// an empty text.
QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const int sectionLine = findSection(section);
    if (sectionLine < 0)
        return defaultValue;
    const int keyLine = findKey(sectionLine, key);
    if (keyLine < 0)
        return defaultValue;
    QString name;
    QString value;
    splitKeyLine(m_lines.at(keyLine), &name, &value);
    return value;
}

// A missing key reads as empty text, which fails to convert just as "12px" or a number too large
// for int does, and so gives the default.
int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    const int value = readString(section, key).toInt(&ok);
    return ok ? value : defaultValue;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    const int sectionLine = findSection(section);
    return sectionLine >= 0 && findKey(sectionLine, key) >= 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    int sectionLine = findSection(section);
    if (sectionLine < 0) {
        m_lines << QStringLiteral("[%1]").arg(section);
        m_lines << key + QLatin1Char('=') + value;
        return;
    }
    const int keyLine = findKey(sectionLine, key);
    if (keyLine >= 0) {
        const QString line = m_lines.at(keyLine);
        // Keeps the text before the equals sign as it was: "Port = 80" set to 90 becomes "Port
        // =90".
        m_lines[keyLine] = line.left(line.indexOf(QLatin1Char('='))) + QLatin1Char('=') + value;
        return;
    }
    // Finds the end of the section, then steps back over its blank lines. With "[A]", "x=1", ""
    // and "[B]" it runs to 3, goes back to 2, and the new key lands right under "x=1".
    int insertAt = sectionLine + 1;
    while (insertAt < m_lines.size() && !isSectionLine(m_lines.at(insertAt)))
        ++insertAt;
    // Keep blank lines that separate sections after the new key.
    while (insertAt > sectionLine + 1 && m_lines.at(insertAt - 1).trimmed().isEmpty())
        --insertAt;
    m_lines.insert(insertAt, key + QLatin1Char('=') + value);
}

bool IniFile::save() const
{
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray data;
    // Lines end in CRLF whatever the loaded file used.
    for (const QString &line : m_lines)
        data += line.toUtf8() + "\r\n";
    // The result goes unchecked because QSaveFile remembers a failed write and commit then returns
    // false, leaving the old file in place.
    file.write(data);
    return file.commit();
}

} // namespace platform
