/*
 * Checks, creates, renames and deletes the categories of a coded file, and deletes or stops its
 * records, with SQL built from the CodedFileInfo it is given. A category and everything filed
 * under it share a code prefix, so most questions about a category become one prefix condition.
 * Commands that change rows open a Transaction first and do their checks inside it. A use check
 * can itself set UsedFlag, so a refusal because of use still commits. checkCategoryEntry stands
 * apart: it touches no database, and the commands do not call it.
 */
#include "masterdata/CategoryCommands.h"

#include "core/CodeUniqueness.h"
#include "core/UntGlobal.h"
#include "masterdata/CodeRules.h"
#include "platform/db/Connection.h"

namespace masterdata {

using platform::db::Connection;
using platform::db::Transaction;

CategoryEntryProblem checkCategoryEntry(
    const QString &segment, const QString &name, int codeLength, bool storeRoomCodes)
{
    // The trimmed copy serves only these checks; createCategory and renameCategory store the
    // segment and name exactly as they are passed.
    const QString code = segment.trimmed();
    if (code.length() != codeLength)
        return CategoryEntryProblem::CodeLength;
    if (storeRoomCodes && containsShopMark(code))
        return CategoryEntryProblem::ShopMark;
    if (name.trimmed().isEmpty())
        return CategoryEntryProblem::NoName;
    return CategoryEntryProblem::None;
}

// Table and column names below come from CodedFileInfo, never from input.

QString codePrefixCondition(const CodedFileInfo &info)
{
    // Takes two parameters, the prefix length and then the prefix. For "01" they are 2 and "01",
    // which matches "01", "0102" and "0101001". Comparing with SUBSTR keeps any % or _ in a code
    // from acting as a wildcard.
    QString condition = QStringLiteral("SUBSTR(%1, 1, ?) = ?").arg(info.codeColumn);
    if (info.file == CodedFile::StoreRoom)
        condition += QStringLiteral(" AND %1 NOT LIKE '%Shop%'").arg(info.codeColumn);
    return condition;
}

// Supplies the two values in the order of the placeholders in codePrefixCondition; a statement
// with further placeholders must add its own values around them.
static QVariantList prefixParams(const QString &prefix)
{
    return { int(prefix.length()), prefix };
}

// The stored flag answers first, and the use view is asked only when it is not set. Because that
// second step can write, callers run this in a transaction and commit even when they refuse.
bool isCodeUsed(Connection &db, const CodedFileInfo &info, const QString &code)
{
    if (db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND UsedFlag = 1").arg(info.table, info.codeColumn),
            { code }))
        return true;
    return MarkCodeUsed(db, info.useView, info.table, info.codeColumn, code);
}

bool categoryHasUsedRows(Connection &db, const CodedFileInfo &info, const QString &categoryCode)
{
    // Only rows not yet flagged are put to the use view; the closing query then sees both the
    // older flags and those just set.
    const auto rows = db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND UsedFlag = 0 ORDER BY %1")
                                    .arg(info.codeColumn, info.table, codePrefixCondition(info)),
        prefixParams(categoryCode));
    for (const auto &row : rows)
        MarkCodeUsed(db, info.useView, info.table, info.codeColumn, row.value(0).toString());
    return db.exists(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND UsedFlag = 1").arg(info.table, codePrefixCondition(info)),
        prefixParams(categoryCode));
}

// exceptCode is the row being renamed, so that it does not clash with itself; an empty one becomes
// a null QVariant, meaning that no row is excepted.
static bool codeOrNameTaken(
    Connection &db, const CodedFileInfo &info, const QString &code, const QString &name, const QString &exceptCode)
{
    const UniqueCodeRule unique { info.table, info.codeColumn, {}, {}, info.nameColumn };
    return CodeHeldByAnother(db, unique, { code, {}, name, exceptCode.isEmpty() ? QVariant() : QVariant(exceptCode) });
}

CategoryResult createCategory(
    Connection &db, const CodedFileInfo &info, const QString &parentCode, const QString &segment, const QString &name)
{
    const QString code = CodeLevels::fullCode(parentCode, segment);
    Transaction transaction(db);
    if (codeOrNameTaken(db, info, code, name, {}))
        return CategoryResult::Duplicate;
    // DetailFlag 0 makes the row a category; records carry 1, and the two delete commands rely on
    // the difference.
    db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, DetailFlag) VALUES (?, ?, 0)")
                .arg(info.table, info.codeColumn, info.nameColumn),
        { code, name });
    transaction.commit();
    return CategoryResult::Done;
}

CategoryResult renameCategory(Connection &db, const CodedFileInfo &info, const QString &oldCode,
    const QString &newSegment, const QString &newName, QString *newCode)
{
    const CodeLevels levels = CodeLevels::read(db, info.file);
    const int level = levels.levelOf(oldCode);
    // Keeps the parent's part of the old code. With level lengths 2, 2, 3, the code "0102" is
    // level 2, so the prefix is "01" and a new segment "05" gives "0105".
    const QString prefix = oldCode.left(levels.cumulative(qMax(0, level - 1)));
    const QString code = prefix + newSegment;
    Transaction transaction(db);
    if (codeOrNameTaken(db, info, code, newName, oldCode))
        return CategoryResult::Duplicate;
    // A change of name alone skips the use check, so a category in use can still be renamed as
    // long as its code stays.
    if (code != oldCode) {
        if (categoryHasUsedRows(db, info, oldCode)) {
            transaction.commit(); // keep the flags that the use view gave
            return CategoryResult::CodeInUse;
        }
        // Replaces the old prefix in the category and all rows matched below it in one statement.
        // Moving "01" to "05" takes SUBSTR from position 3, so "0101001" becomes "0501001".
        db.exec(QStringLiteral("UPDATE %1 SET %2 = ? || SUBSTR(%2, ?) WHERE %3")
                    .arg(info.table, info.codeColumn, codePrefixCondition(info)),
            { code, int(oldCode.length()) + 1, int(oldCode.length()), oldCode });
    }
    // Must follow the move, because it finds the category by its new code.
    db.exec(QStringLiteral("UPDATE %1 SET %2 = ?, DetailFlag = 0 WHERE %3 = ?")
                .arg(info.table, info.nameColumn, info.codeColumn),
        { newName, code });
    transaction.commit();
    if (newCode)
        *newCode = code;
    return CategoryResult::Done;
}

bool categoryHasRowsBelow(Connection &db, const CodedFileInfo &info, const QString &code)
{
    // The category matches its own prefix, so it is excluded by its full code; any other match is
    // a record or sub-category.
    return db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND %3 <> ?")
                         .arg(info.table, codePrefixCondition(info), info.codeColumn),
        { int(code.length()), code, code });
}

CategoryResult deleteCategory(Connection &db, const CodedFileInfo &info, const QString &code)
{
    Transaction transaction(db);
    if (categoryHasRowsBelow(db, info, code))
        return CategoryResult::NotEmpty;
    // A plan may name a ware category; such a category stays.
    if (isCodeUsed(db, info, code)) {
        transaction.commit();
        return CategoryResult::Used;
    }
    // The DetailFlag test keeps a record's code passed here by mistake from deleting that record.
    db.exec(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND DetailFlag = 0").arg(info.table, info.codeColumn), { code });
    transaction.commit();
    return CategoryResult::Done;
}

CategoryResult deleteRecord(Connection &db, const CodedFileInfo &info, const QString &code)
{
    Transaction transaction(db);
    if (isCodeUsed(db, info, code)) {
        transaction.commit();
        return CategoryResult::Used;
    }
    db.exec(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND DetailFlag = 1").arg(info.table, info.codeColumn), { code });
    transaction.commit();
    return CategoryResult::Done;
}

int toggleStopFlag(Connection &db, const CodedFileInfo &info, const QString &code)
{
    Transaction transaction(db);
    const int stopped
        = db.scalar(QStringLiteral("SELECT StopFlag FROM %1 WHERE %2 = ?").arg(info.table, info.codeColumn), { code })
              .toInt();
    // Only a stored 1 counts as stopped, so 1 turns to 0 while 0 or NULL turns to 1.
    const int flag = stopped == 1 ? 0 : 1;
    db.exec(QStringLiteral("UPDATE %1 SET StopFlag = ? WHERE %2 = ?").arg(info.table, info.codeColumn), { flag, code });
    transaction.commit();
    return flag;
}

} // namespace masterdata
