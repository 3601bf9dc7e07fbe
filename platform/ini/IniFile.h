#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// A Windows-style INI file. Sections and keys are found regardless of letter
// case, values are kept as text, and writing a key rewrites only its own line
// (or adds one), so every other line of the file stays as it was.
class IniFile
{
public:
    explicit IniFile(QString path);

    bool exists() const;
    // Loads the file; a missing file reads as empty.
    void load();
    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    bool hasKey(const QString &section, const QString &key) const;
    void writeString(const QString &section, const QString &key, const QString &value);
    // Writes the file back; returns false when it cannot be written.
    bool save() const;

    QString path() const { return m_path; }

private:
    int findSection(const QString &section) const;
    int findKey(int sectionLine, const QString &key) const;

    QString m_path;
    QStringList m_lines;
};

} // namespace platform
