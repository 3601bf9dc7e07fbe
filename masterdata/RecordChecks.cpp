/*
 * Holds the checks a record must pass before it is saved, each returning nothing when it passes or
 * a message with the column to focus. They only read the database, so a refusal leaves nothing to
 * undo.
 */
#include "masterdata/RecordChecks.h"

#include "core/CodeUniqueness.h"
#include "core/UntGlobal.h"
#include "masterdata/CategoryCommands.h"
#include "platform/dataset/TableWriter.h"
#include "platform/db/Connection.h"

namespace masterdata {

SaveMode saveModeFrom(const QString &text)
{
    // The comparison is exact, so "edit" in lower case also means New.
    return text == QLatin1String("Edit") ? SaveMode::Edit : SaveMode::New;
}

CheckResult checkSegmentLength(const CodedFileInfo &info, const QString &segment, int segmentLength)
{
    if (segment.length() == segmentLength)
        return std::nullopt;
    return RecordCheck { info.kindWord + QStringLiteral("编码长度为【%1位字符】，请重新填写！").arg(segmentLength),
        info.codeColumn };
}

CheckResult checkCodeFree(
    platform::db::Connection &db, const CodedFileInfo &info, const QString &fullCode, const QString &exceptCode)
{
    const UniqueCodeRule unique { info.table, info.codeColumn };
    // An empty exceptCode is passed as a null variant. The two columns asked for are read back
    // below by position, DetailFlag first and the name second.
    const auto holder
        = OtherCodeHolder(db, unique, { fullCode, {}, {}, exceptCode.isEmpty() ? QVariant() : QVariant(exceptCode) },
            { QStringLiteral("DetailFlag"), info.holderNameColumn });
    if (!holder)
        return std::nullopt;
    // DetailFlag 0 marks a category, any other number a record.
    const bool category = holder->value(0).toInt() == 0;
    const QString holderName = holder->value(1).toString().trimmed();
    return RecordCheck { QStringLiteral("选择编码被%1【%2】占用，请重新选择其它编码！")
                             .arg(category ? QStringLiteral("子类别") : info.kindWord, holderName),
        info.codeColumn };
}

CheckResult checkCodeKept(platform::db::Connection &db, const CodedFileInfo &info, SaveMode mode,
    const QString &editKey, const QString &fullCode, const QString &lockedMessage)
{
    // The usage query comes last, so it runs only for an edit that really changes the code, and it
    // asks about the stored key, not the new code.
    if (mode != SaveMode::Edit || fullCode == editKey || !isCodeUsed(db, info, editKey))
        return std::nullopt;
    return RecordCheck { lockedMessage, info.codeColumn };
}

QString pinyinOf(const QString &text)
{
    QString initials;
    GetPinyinInitials(text.trimmed(), initials);
    return initials;
}

CheckResult checkTextWidth(platform::db::Connection &db, const QString &table, const QString &column,
                           const QString &caption, const QString &value)
{
    // The widths are looked up by lower-case column name; a column without a declared width gives
    // 0 and is not checked.
    const int width = platform::tablewriter::readTableInfo(db, table).textLengths.value(column.toLower(), 0);
    // Counting in UCS-4 makes a character outside the basic plane count once: four of them fit a
    // width of 4, though QString::length() would say 8.
    if (width <= 0 || value.toUcs4().size() <= width)
        return std::nullopt;
    return RecordCheck{QStringLiteral("“%1”的内容过长，最多%2个字符！").arg(caption).arg(width), column};
}

} // namespace masterdata
