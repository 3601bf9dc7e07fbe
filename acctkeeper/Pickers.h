#pragma once

#include <QString>

#include <optional>

namespace acctkeeper {

// The date picker on a field that may be empty: the picked date as
// "YYYY-MM-DD" after OK, nothing after cancel (so an empty field stays empty).
std::optional<QString> pickDate(const QString &current);
// The platform's file-open dialog for a backup file; the chosen file's path.
std::optional<QString> pickBackupFile(const QString &startFolder);

} // namespace acctkeeper
