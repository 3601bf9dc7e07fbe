/*
 * Holds the settings shared by the whole process and fills them from the program folder, an ini
 * file and the machine. BuildProgramPaths derives the folders and the ini path from one argument;
 * ReadSettingsFile works on an IniFile it is given and hands the form type to ApplyFormType. The
 * date functions write one fixed text form, which ParseDateText reads back with some tolerance for
 * short years and spaces.
 */
#include "core/GlobalSettings.h"

#include "platform/ini/IniFile.h"
#include "platform/system/MachineInfo.h"

#include <QStringList>

QString ProgramDir;
QString ImagesDir;
QString SoundDir;
QString BackupDir;
QString IniFileName;

QString ServerName;
QString ServerIp;
QString DbUser;
QString DbPassword;
platform::db::ConnectionLimits DbLimits;
int ColorSchemeIndex = 0;
QString InputMethodName;
QString FormTypeSetting;
QString OrderDefaultSign;
QString BillDefaultSign;
QString FormTypeFlags;

QString RegisteredOwner;
QString RegisteredOrganization;
QString ComputerName;

int LoginOk = 0;

namespace {
const QString DefaultFormType = QStringLiteral("A1B1");
constexpr int SchemeCount = 5;
} // namespace

void BuildProgramPaths(const QString &programFolder)
{
    ProgramDir = programFolder;
    // The derived names are plain concatenations, so a folder given without its final slash would
    // otherwise run into "Images/".
    if (!ProgramDir.endsWith(QLatin1Char('/')))
        ProgramDir += QLatin1Char('/');
    ImagesDir = ProgramDir + QStringLiteral("Images/");
    SoundDir = ProgramDir + QStringLiteral("Sound/");
    BackupDir = ProgramDir + QStringLiteral("Backup");
    IniFileName = ProgramDir + IniBaseName;
}

void ApplyFormType(const QString &formType)
{
    QString value = formType.trimmed();
    // Shorter values carry no formats; the bills then start simple.
    if (value.size() < 4)
        value = DefaultFormType;
    // "A2B3XY" gives order sign "2", bill sign "3" and flags "XY"; a value of exactly four
    // characters leaves the flags empty.
    FormTypeSetting = value;
    OrderDefaultSign = value.mid(1, 1);
    BillDefaultSign = value.mid(3, 1);
    FormTypeFlags = value.mid(4);
}

void ReadSettingsFile(const platform::IniFile &ini)
{
    ServerName = ini.readString(QStringLiteral("SetService"), QStringLiteral("ServerName"));
    ServerIp = ini.readString(QStringLiteral("SetService"), QStringLiteral("ServerIp"));
    DbUser = ini.readString(QStringLiteral("SetService"), QStringLiteral("user"), QStringLiteral("sa"));
    DbPassword = ini.readString(QStringLiteral("SetService"), QStringLiteral("passwrod"));
    DbLimits = platform::db::readConnectionLimits(ini);

    bool ok = false;
    const int scheme = ini.readString(QStringLiteral("SetColor"), QStringLiteral("ProjectFlag")).trimmed().toInt(&ok);
    ColorSchemeIndex = ok && scheme >= 0 && scheme < SchemeCount ? scheme : 0;

    InputMethodName = ini.readString(QStringLiteral("SetInputMethod"), QStringLiteral("InputMethod"));
    ApplyFormType(ini.readString(QStringLiteral("SetFormType"), QStringLiteral("FormType")));
}

void ReadMachineInfo()
{
    const platform::MachineInfo info = platform::readMachineInfo();
    RegisteredOwner = info.owner;
    RegisteredOrganization = info.organisation;
    ComputerName = info.computerName;
}

QString DateText(const QDate &date)
{
    if (!date.isValid())
        return {};
    // Month and day are padded to two digits, so texts with four-digit years sort in date order.
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString TimeText(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

QString GetTodayText()
{
    return DateText(QDate::currentDate());
}

std::optional<QDate> ParseDateText(const QString &text, const QDate &today)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('-'));
    if (parts.size() != 3)
        return std::nullopt;
    int numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        const QString part = parts.at(i).trimmed();
        bool ok = false;
        numbers[i] = part.toInt(&ok);
        // toInt accepts a leading sign, so "+5" has to be refused separately.
        if (!ok || part.isEmpty() || part.startsWith(QLatin1Char('+')) || part.startsWith(QLatin1Char('-')))
            return std::nullopt;
    }
    int year = numbers[0];
    if (parts.at(0).trimmed().size() <= 2) {
        // The length of the typed text decides, not the number: "0024" stays year 24. When the
        // current year is 2024 the window starts at 1954 and the base is 1900, so "54" becomes
        // 1954, while "53" becomes 1953, lies before the window and moves on to 2053.
        const int windowStart = today.year() - 70;
        year += windowStart - windowStart % 100;
        if (year < windowStart)
            year += 100;
    }
    const QDate date(year, numbers[1], numbers[2]);
    if (!date.isValid())
        return std::nullopt;
    return date;
}
