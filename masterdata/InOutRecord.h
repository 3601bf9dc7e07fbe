#pragma once

#include "masterdata/ListRecords.h"

#include <QString>

#include <optional>

namespace platform::db {
class Connection;
}

namespace masterdata {

// The three code lists kept in InOutFile: income items, expense items and
// payment methods.
struct InOutListInfo
{
    QString type; // InOutType: "Income", "Cost", "InOutMode"
    QString label; // 收入, 费用, 收支方式
    QString verifyView;
    bool hasKind = false; // payment methods keep a kind, the others a remark
};
// Null for any other FormKind.
const InOutListInfo *FindInOutList(const QString &formKind);

// The kinds of payment methods, "A" to "D", and their texts.
QString InOutKindText(const QString &kind);
QStringList InOutKindTexts(); // 现金, 银行, 支票, 其它 for "A" to "D"
QString InOutKindOfIndex(int index);

struct InOutRecord
{
    QString code;
    QString name;
    QString subjectCode;
    QString remark; // income and expense items
    QString kind; // payment methods
};

// "该收入信息已经被单据引用，\r不能改变收入编码！" and its siblings.
QString InOutUsedMessage(const InOutListInfo &list);

// Code, name and subject must be given; no other record of the list may have
// the code or the trimmed name (the record being changed aside).
RefusalResult CheckInOutRecord(platform::db::Connection &db, const InOutListInfo &list, RecordMode mode,
    const QString &editKey, const InOutRecord &record);
// Writes the record and marks its subject used.
void SaveInOutRecord(platform::db::Connection &db, const InOutListInfo &list, RecordMode mode, const QString &editKey,
    const InOutRecord &record);

struct LoadedInOutRecord
{
    InOutRecord record;
    QString subjectName;
    bool used = false;
};
// At the head store a record that the list's use view names counts as used
// and is marked so; records of the other lists stay as they are.
std::optional<LoadedInOutRecord> LoadInOutRecord(
    platform::db::Connection &db, const InOutListInfo &list, const QString &code, bool headStore);

// The subject a typed code names: a detail subject that is not stopped.
QString SubjectNameOfCode(platform::db::Connection &db, const QString &code, bool &found);

} // namespace masterdata
