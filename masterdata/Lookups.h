#pragma once

#include <QString>

// The pick list of store keepers: staff who are not stopped, those who
// already keep a store room as the often-used ones. Returns the chosen
// PersonnelCode, or initial when the list was left without a choice.
QString PickKeeper(const QString &initial);
