#pragma once

#include <QString>

// The file of a report template named as the print dialogs name them
// ("BaseReport\BaseKCSP.frf"): below "Report/" of the program folder, with
// forward slashes and the template format's own extension. Empty for a name
// that would leave "Report/" (an absolute path, a drive, "..") or is empty.
QString ReportTemplateFile(const QString &name);

// The file name extension of every report template.
QString ReportFileExtension();
