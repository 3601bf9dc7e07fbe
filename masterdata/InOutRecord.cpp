/*
 * Checks, saves and loads the rows of InOutFile, one table that holds three lists told apart by
 * InOutType. An InOutListInfo chooses the list, and its type goes into each statement on that
 * table, since a code alone does not identify a row. SaveInOutRecord writes without checking, so
 * CheckInOutRecord has to pass first. Saving also marks the record's subject as used in
 * SubjectFile.
 */
#include "masterdata/InOutRecord.h"

#include "core/CodeUniqueness.h"
#include "core/QueryHelpers.h"
#include "core/TextHelpers.h"
#include "platform/db/Connection.h"

namespace masterdata {

namespace {

const QList<InOutListInfo> &inOutLists()
{
    // Static, so the pointers FindInOutList gives out stay valid while the program runs. The last
    // value says whether the list stores a Kind; the others store a ReMark instead.
    static const QList<InOutListInfo> lists {
        { QStringLiteral("Income"), QStringLiteral("收入"), QStringLiteral("VerifyIncome"), false },
        { QStringLiteral("Cost"), QStringLiteral("费用"), QStringLiteral("VerifyCost"), false },
        { QStringLiteral("InOutMode"), QStringLiteral("收支方式"), QStringLiteral("VerifyInoutMode"), true },
    };
    return lists;
}

// Paired by position with InOutKindTexts: A is 现金, B 银行, C 支票, D 其它. Both lists must keep the same
// order and length, or InOutKindText shows the wrong text or reads past the end.
const QStringList kindCodes { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D") };

} // namespace

// Null when the form kind is none of the three, so callers must test the result.
const InOutListInfo *FindInOutList(const QString &formKind)
{
    for (const InOutListInfo &list : inOutLists()) {
        if (list.type == formKind)
            return &list;
    }
    return nullptr;
}

QStringList InOutKindTexts()
{
    return { QStringLiteral("现金"), QStringLiteral("银行"), QStringLiteral("支票"), QStringLiteral("其它") };
}

QString InOutKindText(const QString &kind)
{
    // Trimmed because LoadInOutRecord passes Kind on as stored. "B " finds index 1 and gives 银行;
    // an unknown or empty kind gives an empty text.
    const int index = kindCodes.indexOf(kind.trimmed());
    return index < 0 ? QString() : InOutKindTexts().at(index);
}

// The way back from a position to its code: 2 gives "C". An index of -1, as from a combo with
// nothing chosen, gives an empty string.
QString InOutKindOfIndex(int index)
{
    return index >= 0 && index < kindCodes.size() ? kindCodes.at(index) : QString();
}

QString InOutUsedMessage(const InOutListInfo &list)
{
    // One arg call fills both places of %1 with the list's label.
    return QStringLiteral("该%1信息已经被单据引用，\r不能改变%1编码！").arg(list.label);
}

// The first rule broken decides the refusal, and the database is asked only once all three fields
// are filled. The last part of a refusal names the field concerned; nullopt means the record may
// be saved.
RefusalResult CheckInOutRecord(platform::db::Connection &db, const InOutListInfo &list, RecordMode mode,
    const QString &editKey, const InOutRecord &record)
{
    const QString code = record.code.trimmed();
    const QString name = record.name.trimmed();
    if (code.isEmpty())
        return Refusal { QStringLiteral("I"), list.label + QStringLiteral("编码不能为空，请填写！"),
            QStringLiteral("InOutCode") };
    if (name.isEmpty())
        return Refusal { QStringLiteral("I"), list.label + QStringLiteral("名称不能为空，请填写！"),
            QStringLiteral("InOutName") };
    if (record.subjectCode.trimmed().isEmpty())
        return Refusal { QStringLiteral("I"), list.label + QStringLiteral("对应科目不能为空，请填写！"),
            QStringLiteral("SubjectCode") };
    // Code and name have to be unique within one InOutType only, so Income and Cost may both have
    // a code "01".
    const UniqueCodeRule unique { QStringLiteral("InOutFile"), QStringLiteral("InOutCode"), {},
        QStringLiteral("InOutType = ?"), QStringLiteral("InOutName") };
    // An edit passes the code the record was opened with, so that its own row is not taken for a
    // duplicate. A new record has no such row and passes a null value.
    if (CodeHeldByAnother(
            db, unique, { code, { list.type }, name, mode == RecordMode::Edit ? QVariant(editKey) : QVariant() }))
        return Refusal { QStringLiteral("I"),
            QStringLiteral("已经存在完全相同的") + list.label + QStringLiteral("编码或名称，请重新录入！"),
            QStringLiteral("InOutCode") };
    return std::nullopt;
}

void SaveInOutRecord(platform::db::Connection &db, const InOutListInfo &list, RecordMode mode, const QString &editKey,
    const InOutRecord &record)
{
    QString spell;
    GetPinyinInitials(record.name.trimmed(), spell);
    // Only one of the two columns is written; an update leaves the other as it was. The name comes
    // from this fixed pair and may go into the SQL text, while the values are bound.
    const QString extraColumn = list.hasKind ? QStringLiteral("Kind") : QStringLiteral("ReMark");
    const QString extraValue = list.hasKind ? record.kind : record.remark.trimmed();
    // The order must match the column order of both statements below.
    const QVariantList values { list.type, record.code.trimmed(), record.name.trimmed(), record.subjectCode.trimmed(),
        spell, extraValue };
    if (mode == RecordMode::New) {
        db.exec(QStringLiteral("INSERT INTO InOutFile (InOutType, InOutCode, InOutName, SubjectCode, ToSpell, %1) "
                               "VALUES (?, ?, ?, ?, ?, ?)")
                    .arg(extraColumn),
            values);
    } else {
        // The row is found by editKey, not by the new code, so the code itself can change: with
        // editKey "01" and code "02" the row is renamed. The type and the old code follow the six
        // values as parameters seven and eight.
        db.exec(QStringLiteral("UPDATE InOutFile SET InOutType = ?, InOutCode = ?, InOutName = ?, SubjectCode = ?, "
                               "ToSpell = ?, %1 = ? WHERE InOutType = ? AND InOutCode = ?")
                    .arg(extraColumn),
            QVariantList(values) << list.type << editKey);
    }
    // Runs for new and edited records alike. A subject that an edit replaces keeps its flag, as
    // nothing here clears it.
    db.exec(
        QStringLiteral("UPDATE SubjectFile SET UsedFlag = 1 WHERE SubjectCode = ?"), { record.subjectCode.trimmed() });
}

std::optional<LoadedInOutRecord> LoadInOutRecord(
    platform::db::Connection &db, const InOutListInfo &list, const QString &code, bool headStore)
{
    // The subject's name comes from a subquery, so a row whose subject is missing still loads,
    // with an empty name. The values are read by position below, so the column order matters.
    const platform::db::Rows rows = db.select(
        QStringLiteral("SELECT InOutName, SubjectCode, (SELECT SubjectName FROM SubjectFile WHERE SubjectCode = "
                       "InOutFile.SubjectCode), UsedFlag, ReMark, Kind FROM InOutFile WHERE InOutCode = ? AND "
                       "InOutType = ?"),
        { code, list.type });
    if (rows.empty())
        return std::nullopt;
    const platform::db::Row &row = rows.front();
    LoadedInOutRecord loaded;
    loaded.record.code = code;
    loaded.record.name = row.value(0).toString().trimmed();
    loaded.record.subjectCode = row.value(1).toString().trimmed();
    loaded.subjectName = row.value(2).toString().trimmed();
    loaded.used = row.value(3).toInt() != 0;
    loaded.record.remark = row.value(4).toString().trimmed();
    loaded.record.kind = row.value(5).toString();
    // The use view is asked only at the head store, and only while the stored flag is not set;
    // otherwise the flag alone decides.
    if (headStore && !loaded.used)
        loaded.used = MarkCodeUsed(db, list.verifyView, QStringLiteral("InOutFile"), QStringLiteral("InOutCode"), code,
            QStringLiteral("InOutType = ?"), { list.type });
    return loaded;
}

QString SubjectNameOfCode(platform::db::Connection &db, const QString &code, bool &found)
{
    QString result;
    // Only detail subjects that are not stopped qualify. The condition starts with "And" because
    // it continues the lookup's own.
    LookupCode(db, QStringLiteral("SubjectFile"), QStringLiteral("SubjectCode"), code,
        QStringLiteral(" And DetailFlag = 1 And StopFlag = 0"), result);
    // Callers should go by found rather than by the returned name, which may be empty for a
    // subject that exists.
    found = !result.isEmpty();
    if (!found)
        return QString();
    QString name;
    QueryFieldValue(db, QStringLiteral("SubjectName"), QStringLiteral("SubjectFile"), QStringLiteral("SubjectCode = ?"),
        name, { code });
    return name.trimmed();
}

} // namespace masterdata
