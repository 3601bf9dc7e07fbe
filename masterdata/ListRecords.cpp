/*
 * Describes the department, currency and summary lists as data and checks, saves and loads their
 * records with one set of functions. A ListRecordRule names the table, columns, messages and
 * layout, and the SQL is put together from it, so a new column needs an entry in the rule rather
 * than new code. The order of a rule's fields matters throughout: it sets the order of the checks,
 * of the bound parameters and of the columns read back. SaveListRecord does not check anything but
 * the number format, so callers run CheckListRecord first.
 */
#include "masterdata/ListRecords.h"

#include "core/CodeUniqueness.h"
#include "core/QueryHelpers.h"
#include "core/TextHelpers.h"
#include "platform/app/AppError.h"
#include "platform/db/Connection.h"

namespace masterdata {

namespace {

ListRecordRule buildDept()
{
    ListRecordRule rule;
    rule.kind = QStringLiteral("Dept");
    rule.table = QStringLiteral("DeptFile");
    rule.codeColumn = QStringLiteral("DeptCode");
    rule.codeLabel = QStringLiteral("部门编码");
    rule.codeMaxLength = 12;
    rule.codeEmptyMessage = QStringLiteral("部门编码不能为空，请填写！");
    // The first field shares the code's group and the remark opens the second. The remark has no
    // empty message and is therefore optional.
    rule.fields = {
        { QStringLiteral("DeptName"), QStringLiteral("部门名称"), 10, ListValueKind::Text,
            QStringLiteral("部门名称不能为空，请填写！") },
        { QStringLiteral("ReMark"), QStringLiteral("备    注"), 100, ListValueKind::Text, QString() },
    };
    rule.duplicateNameColumn = QStringLiteral("DeptName");
    rule.duplicateMessage = QStringLiteral("已经存在完全相同的部门编码和名称，请重新录入！");
    rule.spellColumn = QStringLiteral("DeptName");
    rule.verifyView = QStringLiteral("VerifyDept");
    rule.usedMessage = QStringLiteral("该部门信息已经被单据引用，\r不能改变部门编码！");
    rule.newCaption = QStringLiteral("新增部门");
    rule.editCaption = QStringLiteral("修改部门信息");
    rule.windowTitle = QStringLiteral("部门信息");
    rule.groupCaptions = { QStringLiteral(" 编码名称 "), QStringLiteral(" 备注 ") };
    rule.fieldsInFirstGroup = 1;
    return rule;
}

ListRecordRule buildMoney()
{
    ListRecordRule rule;
    rule.kind = QStringLiteral("Money");
    rule.table = QStringLiteral("MoneyFile");
    rule.codeColumn = QStringLiteral("MoneyCode");
    rule.codeLabel = QStringLiteral("币种编码");
    rule.codeMaxLength = 12;
    rule.codeEmptyMessage = QStringLiteral("币种编码不能为空，请填写！");
    // This code stands for the base currency. It is refused when typed, and LoadListRecord does
    // not return its row.
    rule.reservedCode = QStringLiteral("benweibi");
    rule.reservedMessage = QStringLiteral("该编码被本位币占用，请重新录入！");
    rule.fields = {
        { QStringLiteral("MoneyName"), QStringLiteral("币种名称"), 10, ListValueKind::Text,
            QStringLiteral("币种名称不能为空，请填写！") },
        { QStringLiteral("ExchRate"), QStringLiteral("汇    率"), 100, ListValueKind::Rate,
            QStringLiteral("汇率不能为空，请填写！") },
    };
    rule.duplicateNameColumn = QStringLiteral("MoneyName");
    rule.duplicateMessage = QStringLiteral("已经存在相同的币种编码或名称，请重新录入！");
    rule.spellColumn = QStringLiteral("MoneyName");
    rule.verifyView = QStringLiteral("VerifyMoney");
    rule.usedMessage = QStringLiteral("该币种信息已经被单据引用，\r不能改变币种编码！");
    rule.newCaption = QStringLiteral("新增币种汇率");
    rule.editCaption = QStringLiteral("修改币种汇率");
    rule.windowTitle = QStringLiteral("币种汇率");
    rule.groupCaptions = { QStringLiteral(" 编码名称 "), QStringLiteral(" 汇率设置 ") };
    rule.fieldsInFirstGroup = 1;
    rule.rateNote = QStringLiteral("( 原币÷本位币＝汇率 )");
    return rule;
}

// Differs from the other two rules: there is no name column for the duplicate check and no use
// view, so only a UsedFlag already set locks the code. Neither field has an empty message, so a
// summary can be saved with just its code.
ListRecordRule buildBrief()
{
    ListRecordRule rule;
    rule.kind = QStringLiteral("Brief");
    rule.table = QStringLiteral("BriefFile");
    rule.codeColumn = QStringLiteral("BriefCode");
    rule.codeLabel = QStringLiteral("摘要编码");
    rule.codeMaxLength = 6;
    rule.codeEmptyMessage = QStringLiteral("摘要编码不能为空，请填写！");
    rule.fields = {
        { QStringLiteral("BriefZJF"), QStringLiteral("助记符"), 6, ListValueKind::Text, QString() },
        { QStringLiteral("BriefContent"), QStringLiteral("摘要内容"), 60, ListValueKind::Text, QString() },
    };
    rule.duplicateMessage = QStringLiteral("已经存在相同的摘要编码，请重新录入！");
    rule.spellColumn = QStringLiteral("BriefContent");
    rule.usedMessage = QStringLiteral("该摘要信息已经被单据引用，\r不能改变摘要编码！");
    rule.newCaption = QStringLiteral("新增摘要");
    rule.editCaption = QStringLiteral("修改摘要");
    rule.windowTitle = QStringLiteral("摘要");
    rule.groupCaptions = { QStringLiteral(" 摘要编码内容 ") };
    rule.fieldsInFirstGroup = 2;
    return rule;
}

QVariant storedValue(const ListRecordField &field, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (field.kind != ListValueKind::Rate)
        return trimmed;
    bool ok = false;
    const double rate = trimmed.toDouble(&ok);
    if (!ok)
        throw platform::ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(trimmed));
    return rate;
}

QString shownValue(const ListRecordField &field, const QVariant &value)
{
    // A null rate would otherwise be converted to 0 and look like a rate someone had entered.
    if (value.isNull())
        return QString();
    if (field.kind == ListValueKind::Rate)
        return GeneralNumberText(value.toDouble());
    return value.toString().trimmed();
}

} // namespace

RecordMode RecordModeFrom(const QString &editMode)
{
    return editMode == QLatin1String("Edit") ? RecordMode::Edit : RecordMode::New;
}

// Built on the first call and kept until the program ends, which lets dialogs hold a reference to
// it. The same goes for the two rules below.
const ListRecordRule &DeptRecordRule()
{
    static const ListRecordRule rule = buildDept();
    return rule;
}

const ListRecordRule &MoneyRecordRule()
{
    static const ListRecordRule rule = buildMoney();
    return rule;
}

const ListRecordRule &BriefRecordRule()
{
    static const ListRecordRule rule = buildBrief();
    return rule;
}

RefusalResult CheckReservedCode(const ListRecordRule &rule, const QString &code)
{
    // The test for an empty reservedCode matters: without it, a list that reserves nothing would
    // refuse an empty code here with an empty message. The last value of the refusal has the field
    // cleared.
    if (!rule.reservedCode.isEmpty() && code.trimmed() == rule.reservedCode)
        return Refusal { QStringLiteral("W"), rule.reservedMessage, rule.codeColumn, true };
    return std::nullopt;
}

RefusalResult CheckListRecord(platform::db::Connection &db, const ListRecordRule &rule, RecordMode mode,
    const QString &editKey, const ListRecordValues &values)
{
    const QString code = values.code.trimmed();
    // The checks that need no database come first, so the duplicate query runs only on a complete
    // form. A currency with neither name nor rate is refused for the name, because that field
    // comes first in the rule.
    if (code.isEmpty())
        return Refusal { QStringLiteral("I"), rule.codeEmptyMessage, rule.codeColumn };
    if (RefusalResult reserved = CheckReservedCode(rule, code))
        return reserved;
    for (const ListRecordField &field : rule.fields) {
        if (!field.emptyMessage.isEmpty() && values.texts.value(field.column).trimmed().isEmpty())
            return Refusal { QStringLiteral("I"), field.emptyMessage, field.column };
    }
    // Summaries have an empty name column, so their probe carries an empty name and the code is
    // what counts.
    const UniqueCodeRule unique { rule.table, rule.codeColumn, {}, {}, rule.duplicateNameColumn };
    const CodeProbe probe { code, {}, values.texts.value(rule.duplicateNameColumn),
        mode == RecordMode::Edit ? QVariant(editKey) : QVariant() };
    if (CodeHeldByAnother(db, unique, probe))
        return Refusal { QStringLiteral("I"), rule.duplicateMessage, rule.codeColumn };
    return std::nullopt;
}

void SaveListRecord(platform::db::Connection &db, const ListRecordRule &rule, RecordMode mode, const QString &editKey,
    const ListRecordValues &values)
{
    // Columns and parameters grow in step, so position n of one belongs to position n of the
    // other. Both must be extended together.
    QStringList columns { rule.codeColumn };
    QVariantList params { values.code.trimmed() };
    for (const ListRecordField &field : rule.fields) {
        columns << field.column;
        // A rate that cannot be converted throws here, before any statement has been sent.
        params << storedValue(field, values.texts.value(field.column));
    }
    QString spell;
    GetPinyinInitials(values.texts.value(rule.spellColumn).trimmed(), spell);
    // For a department the columns are now DeptCode, DeptName, ReMark and ToSpell, giving four
    // question marks in the INSERT. UsedFlag is not among them, so an update leaves it alone.
    columns << QStringLiteral("ToSpell");
    params << spell;
    if (mode == RecordMode::New) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(rule.table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            params);
        return;
    }
    QStringList sets;
    for (const QString &column : columns)
        sets << column + QStringLiteral(" = ?");
    // The code column is among those being set, so the row has to be found by its old key. That
    // key is appended last to match the question mark in WHERE: a department update binds five
    // values, four to set and one to search.
    db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                .arg(rule.table, sets.join(QStringLiteral(", ")), rule.codeColumn),
        params << editKey);
}

std::optional<LoadedListRecord> LoadListRecord(
    platform::db::Connection &db, const ListRecordRule &rule, const QString &code, bool headStore)
{
    if (!rule.reservedCode.isEmpty() && code == rule.reservedCode)
        return std::nullopt;
    QStringList columns;
    for (const ListRecordField &field : rule.fields)
        columns << field.column;
    // UsedFlag goes last so that the fields keep their own indexes: for a department 0 is
    // DeptName, 1 is ReMark and 2, the number of fields, is UsedFlag.
    columns << QStringLiteral("UsedFlag");
    const platform::db::Rows rows = db.select(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columns.join(u','), rule.table, rule.codeColumn),
        { code });
    if (rows.empty())
        return std::nullopt;
    LoadedListRecord loaded;
    loaded.values.code = code;
    for (int i = 0; i < rule.fields.size(); ++i)
        loaded.values.texts.insert(rule.fields[i].column, shownValue(rule.fields[i], rows.front().value(i)));
    loaded.used = rows.front().value(rule.fields.size()).toInt() != 0;
    // The use view is consulted only while the flag is still 0, and the outcome is stored, so
    // later loads are answered by the flag alone. At a branch the stored flag is taken as it is.
    if (headStore && !loaded.used && !rule.verifyView.isEmpty())
        loaded.used = MarkCodeUsed(db, rule.verifyView, rule.table, rule.codeColumn, code);
    return loaded;
}

} // namespace masterdata
