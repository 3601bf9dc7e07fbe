#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform::db {
class Connection;
}

namespace masterdata {

// A refused save or entry: what to show, and the field to mend.
struct Refusal
{
    QString icon;
    QString message;
    QString field; // column of the field that takes the focus; empty: none
    bool clearField = false; // the refused text is emptied
};
using RefusalResult = std::optional<Refusal>;

enum class RecordMode { New, Edit };
RecordMode RecordModeFrom(const QString &editMode); // "Edit", anything else New

// The department, currency and summary records share one build: a code and
// a few text or number columns of one table.
enum class ListValueKind { Text, Rate };

struct ListRecordField
{
    QString column;
    QString label;
    int maxBytes = 0;
    ListValueKind kind = ListValueKind::Text;
    QString emptyMessage; // non-empty: the field is required, in this order
};

struct ListRecordRule
{
    QString kind; // FormKind of the list
    QString table;
    QString codeColumn;
    QString codeLabel;
    int codeMaxLength = 0;
    QString codeEmptyMessage;
    QString reservedCode; // a code the list never takes ("benweibi")
    QString reservedMessage;
    QList<ListRecordField> fields; // besides the code, in the order of the dialog
    QString duplicateNameColumn; // another row with the same trimmed text counts as a duplicate
    QString duplicateMessage;
    QString spellColumn; // ToSpell is made from this column's trimmed text
    QString verifyView; // empty: only UsedFlag tells a used row
    QString usedMessage;
    QString newCaption;
    QString editCaption;
    QString windowTitle;
    QStringList groupCaptions; // group of the code and the first fields, then of the rest
    int fieldsInFirstGroup = 1;
    QString rateNote; // a note beside a rate field
};

const ListRecordRule &DeptRecordRule();
const ListRecordRule &MoneyRecordRule();
const ListRecordRule &BriefRecordRule();

// The code and the other columns' texts as typed.
struct ListRecordValues
{
    QString code;
    QMap<QString, QString> texts; // by column
};

// The first failing check of a save: the required fields in their order (a
// reserved code right after the code), then the duplicate check, in which
// the row being changed (editKey) does not count.
RefusalResult CheckListRecord(platform::db::Connection &db, const ListRecordRule &rule, RecordMode mode,
    const QString &editKey, const ListRecordValues &values);
// Inserts, or updates the row of editKey (a changed code renames it); texts
// are trimmed and ToSpell recomputed.
void SaveListRecord(platform::db::Connection &db, const ListRecordRule &rule, RecordMode mode, const QString &editKey,
    const ListRecordValues &values);

struct LoadedListRecord
{
    ListRecordValues values;
    bool used = false;
};
// The row of code (never the reserved one); at the head store a row whose UsedFlag is 0 but that the
// list's use view names counts as used and is marked so.
std::optional<LoadedListRecord> LoadListRecord(
    platform::db::Connection &db, const ListRecordRule &rule, const QString &code, bool headStore);

// The code a currency code field refuses when it is left.
RefusalResult CheckReservedCode(const ListRecordRule &rule, const QString &code);

} // namespace masterdata
