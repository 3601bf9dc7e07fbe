/*
 * Writes small ini files into a temporary folder and checks how IniFile looks up values and what
 * it leaves on disk after a change. Lookups ignore letter case and fall back to a default, and a
 * saved file is compared byte for byte, so comments, blank lines and spacing count as well.
 */
#include "platform/ini/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The file is closed, and so flushed, when the local QFile goes out of scope; the returned path is
// good as long as the caller keeps the folder object.
QString writeFile(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath(QStringLiteral("Marlex.ini"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

TEST(IniFile, FindsSectionsAndKeysInAnyLetterCase)
{
    QTemporaryDir dir;
    platform::IniFile ini(writeFile(dir, "[SetService]\r\nServerName = (local)\r\nuser=admin\r\n[SetColor]\r\nProjectFlag=3\r\n"));
    ini.load();
    EXPECT_EQ(ini.readString(QStringLiteral("setservice"), QStringLiteral("SERVERNAME")), QLatin1String("(local)"));
    EXPECT_EQ(ini.readString(QStringLiteral("SetService"), QStringLiteral("USER"), QStringLiteral("sa")), QLatin1String("admin"));
    // A key that is not in the section reads as an empty string when no default is given.
    EXPECT_EQ(ini.readString(QStringLiteral("SetService"), QStringLiteral("passwrod")), QString());
    EXPECT_EQ(ini.readInteger(QStringLiteral("SETCOLOR"), QStringLiteral("projectflag"), 0), 3);
    EXPECT_EQ(ini.readInteger(QStringLiteral("SetColor"), QStringLiteral("Missing"), 7), 7);
    // A key of another section is not found under this one.
    EXPECT_FALSE(ini.hasKey(QStringLiteral("SetColor"), QStringLiteral("user")));
}

TEST(IniFile, WritingOneKeyKeepsEveryOtherLine)
{
    QTemporaryDir dir;
    const QByteArray original = "; workstation settings\r\n[SetService]\r\nServerName=(local)\r\n\r\n[SetColor]\r\nProjectFlag=1\r\n\r\n[Other]\r\nx = 1\r\n";
    const QString path = writeFile(dir, original);
    platform::IniFile ini(path);
    ini.load();
    // Found in any letter case, the key keeps its own spelling in the file: the line becomes
    // ProjectFlag=4.
    ini.writeString(QStringLiteral("setcolor"), QStringLiteral("projectflag"), QStringLiteral("4"));
    // A new key goes after the last entry of its section, before the blank line that sets off the
    // next one. A new section, like SetSound below, goes to the end of the file.
    ini.writeString(QStringLiteral("SetColor"), QStringLiteral("Added"), QStringLiteral("yes"));
    ini.writeString(QStringLiteral("SetSound"), QStringLiteral("SoundFlag1"), QStringLiteral("1"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readFile(path),
              QByteArray("; workstation settings\r\n[SetService]\r\nServerName=(local)\r\n\r\n[SetColor]\r\nProjectFlag=4\r\n"
                         "Added=yes\r\n\r\n[Other]\r\nx = 1\r\n[SetSound]\r\nSoundFlag1=1\r\n"));
}

TEST(IniFile, MissingFileReadsAsEmpty)
{
    QTemporaryDir dir;
    platform::IniFile ini(dir.filePath(QStringLiteral("none.ini")));
    EXPECT_FALSE(ini.exists());
    // Loading a file that does not exist is no error; reads then give their defaults.
    ini.load();
    EXPECT_EQ(ini.readString(QStringLiteral("SetService"), QStringLiteral("user"), QStringLiteral("sa")), QLatin1String("sa"));
}
