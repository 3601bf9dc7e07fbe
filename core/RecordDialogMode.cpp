/*
 * Defines the hand-over values, which start as a new record.
 */
#include "core/RecordDialogMode.h"

QString EditMode = QStringLiteral("New");
QString EditKeyValue;
int MasterBrowserOpen = 0;
