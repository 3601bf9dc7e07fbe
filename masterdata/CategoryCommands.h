#pragma once

#include "masterdata/CodedFiles.h"

#include <QString>

namespace platform::db {
class Connection;
}

namespace masterdata {

enum class CategoryResult {
    Done,
    Duplicate,  // another row has the code or the name
    CodeInUse,  // a row below is used, so the codes must stay
    NotEmpty,   // records or sub-categories below
    Used,       // a document names the row itself
};

enum class CategoryEntryProblem { None, CodeLength, ShopMark, NoName };

// The checks of a category's own segment and name as typed, in their order:
// the segment is exactly codeLength characters, a store-room category's has
// no shop mark, the name is not empty. Both are read trimmed.
CategoryEntryProblem checkCategoryEntry(const QString &segment, const QString &name, int codeLength,
                                        bool storeRoomCodes);

// Rows of a file whose code begins with prefix (the shops' counter store
// rooms never count as filed under a category).
QString codePrefixCondition(const CodedFileInfo &info);

// The record (or category) is in use: its UsedFlag is set, or the file's use
// view names it, which sets the flag.
bool isCodeUsed(platform::db::Connection &db, const CodedFileInfo &info, const QString &code);
// Any row at or below the category is in use. Marks the rows first, so that
// a code that bills already name is never moved.
bool categoryHasUsedRows(platform::db::Connection &db, const CodedFileInfo &info, const QString &categoryCode);

// A new category under parent (empty or "ALL" for the root).
CategoryResult createCategory(platform::db::Connection &db, const CodedFileInfo &info, const QString &parentCode,
                              const QString &segment, const QString &name);
// New own segment and name of a category; every code below moves along with
// it. newCode receives the category's code afterwards.
CategoryResult renameCategory(platform::db::Connection &db, const CodedFileInfo &info, const QString &oldCode,
                              const QString &newSegment, const QString &newName, QString *newCode = nullptr);
// Records or sub-categories below the category.
bool categoryHasRowsBelow(platform::db::Connection &db, const CodedFileInfo &info, const QString &code);
CategoryResult deleteCategory(platform::db::Connection &db, const CodedFileInfo &info, const QString &code);

// Deletes a record no document uses; Used otherwise.
CategoryResult deleteRecord(platform::db::Connection &db, const CodedFileInfo &info, const QString &code);
// Stops a record or starts it again; returns the new StopFlag.
int toggleStopFlag(platform::db::Connection &db, const CodedFileInfo &info, const QString &code);

} // namespace masterdata
