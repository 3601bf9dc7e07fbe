#pragma once

#include <QString>

// What an opener hands a master-data record dialog, and what the dialog
// hands back.

// "New" or "Edit".
extern QString EditMode;
// "Edit": the record's code. "New": empty, or a category's code followed by
// "^" up to the next code level's length. After a save the dialog leaves the
// code of the record it saved last here.
extern QString EditKeyValue;
// 1 while a master-data browser is open: a record dialog's save-and-new then
// reopens the browser's list and moves it to the saved record.
extern int MasterBrowserOpen;
