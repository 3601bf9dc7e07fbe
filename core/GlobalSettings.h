#pragma once

// Globals set by the start-up from the program folder, the settings file
// "Marlex.ini" and the machine, and the program's date and time texts.

#include "platform/db/ConnectionLimits.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

namespace platform {
class IniFile;
}

// Folders beside the program; each but BackupDir ends with a separator.
extern QString ProgramDir;
extern QString ImagesDir;
extern QString SoundDir;
extern QString BackupDir;
extern QString IniFileName;

// [SetService]
extern QString ServerName;
extern QString ServerIp;
extern QString DbUser;
extern QString DbPassword;
// [SetService] bounds on every wait for the database server.
extern platform::db::ConnectionLimits DbLimits;
// [SetColor] ProjectFlag, [SetInputMethod] InputMethod, [SetFormType] FormType.
extern int ColorSchemeIndex;
extern QString InputMethodName;
extern QString FormTypeSetting;
// The two input-method choices a Linux desktop offers: its own input method,
// or none in the Chinese name fields.
inline const QString SystemInputMethod = QStringLiteral("系统输入法");
inline const QString NoChineseInputMethod = QStringLiteral("不使用汉字输入法");
extern QString OrderDefaultSign;
extern QString BillDefaultSign;
extern QString FormTypeFlags;

// The machine.
extern QString RegisteredOwner;
extern QString RegisteredOrganization;
extern QString ComputerName;

// 1 once an operator has logged in.
extern int LoginOk;

inline const QString AppTitle = QStringLiteral("Veltaro医药管理软件");
inline const QString IniBaseName = QStringLiteral("Marlex.ini");

// Sets ProgramDir and the folders and file names derived from it.
void BuildProgramPaths(const QString &programFolder);

// Reads [SetService], [SetColor], [SetInputMethod] and [SetFormType] into the
// globals. A ProjectFlag that is missing, not a whole number or outside 0..4
// gives scheme 0; a FormType shorter than four characters gives "A1B1".
void ReadSettingsFile(const platform::IniFile &ini);
// Splits a FormType value into the three derived globals.
void ApplyFormType(const QString &formType);

void ReadMachineInfo();

// Today as "YYYY-MM-DD", whatever the locale says.
QString GetTodayText();
// The program's date and time texts: "YYYY-MM-DD" and "HH:mm:ss".
QString DateText(const QDate &date);
QString TimeText(const QTime &time);
// Reads a date in the program's format: year, month and day separated by
// "-"; a year of one or two digits falls in the hundred years that begin 70
// years before the current year. Empty when the text is not such a date.
std::optional<QDate> ParseDateText(const QString &text, const QDate &today = QDate::currentDate());
