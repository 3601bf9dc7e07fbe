#pragma once

#include "masterdata/CodedFiles.h"

#include <QString>

#include <optional>

namespace platform::db {
class Connection;
}

namespace masterdata {

// A refused save: the message to show and the column whose field takes the
// focus.
struct RecordCheck
{
    QString message;
    QString field;
};
using CheckResult = std::optional<RecordCheck>;

enum class SaveMode { New, Edit };
SaveMode saveModeFrom(const QString &text); // "Edit" or anything else for New

// The own segment must be exactly as long as its level.
CheckResult checkSegmentLength(const CodedFileInfo &info, const QString &segment, int segmentLength);
// No other row (the record being changed aside) may hold the full code; the
// message names the holder and says whether it is a category.
CheckResult checkCodeFree(platform::db::Connection &db, const CodedFileInfo &info, const QString &fullCode,
                          const QString &exceptCode);
// A record that documents use keeps its code: in mode Edit a changed code is
// refused with lockedMessage.
CheckResult checkCodeKept(platform::db::Connection &db, const CodedFileInfo &info, SaveMode mode,
                          const QString &editKey, const QString &fullCode, const QString &lockedMessage);

// Pinyin initials for ToSpell.
QString pinyinOf(const QString &text);

// A text longer than its column holds (the width the table declares, in
// characters) is refused naming the field and the width, before the save
// sends anything: a server would refuse it, an embedded file would keep it.
CheckResult checkTextWidth(platform::db::Connection &db, const QString &table, const QString &column,
                           const QString &caption, const QString &value);

} // namespace masterdata
