#pragma once

#include <QString>

// Registers the flat list browser, its record dialogs and the price
// adjustment with the window registry.
void RegisterMasterDataLists();

// Creates the record dialog of that class, keeps it in its global instance
// while it runs modally, and frees it. False for a class that is none of the
// flat lists' record dialogs.
bool RunListRecordDialog(const QString &className);
