/*
 * Gives the GSP data sets of a TDM their fields, lookup columns and editing rules.
 * InstallGspEvents runs one installer after another; each declares its fields and then attaches
 * handlers to the fields or to the set. While a line is edited, change handlers look up its code
 * and fill dependent fields; before it is posted, a beforePost handler refuses an incomplete line
 * by showing a message and aborting. Handlers reach their data set and connection through their
 * arguments, and touch the two form pointers only after a null check.
 */
#include "core/GspEvents.h"

#include "core/QueryHelpers.h"
#include "core/Sound.h"
#include "core/TextHelpers.h"
#include "core/UntDm.h"
#include "core/UntMsgBox.h"
#include "platform/app/AppError.h"
#include "platform/dataset/DataSet.h"

#include <QDate>

#include <cmath>

using platform::Currency;
using platform::DataSet;
using platform::Field;
using platform::db::Connection;

// Either pointer may be null. Without the exam form the search for a person already on another
// line is left out; without the acceptance form no grid column is selected.
IGspGridWindow *FrmGSPHealthExam = nullptr;
IGspGridWindow *FrmGSPMassAcceptNote = nullptr;

namespace {

const QString WareCode = QStringLiteral("WareCode");
const QString WareNumb = QStringLiteral("WareNumb");

// Never returns: abortSilently leaves the running handler, so a check written after a refusal runs
// only when the earlier ones passed.
[[noreturn]] void refuse(const QString &text, const QString &caption, const QString &button)
{
    ShowMsgBox(caption, QStringLiteral("I"), text, button);
    platform::abortSilently();
}

// The register lines answer with 返回, the climate and equipment rows with 确定.
[[noreturn]] void refuseLine(const QString &text)
{
    refuse(text, QString(), QStringLiteral("返回"));
}

[[noreturn]] void refuseReading(const QString &text)
{
    refuse(text, QStringLiteral("警告"), QStringLiteral("确定"));
}

QString todayText()
{
    return QDate::currentDate().toString(Qt::ISODate);
}

// Null, empty and spaces-only values all count as blank.
bool isBlank(const Field &field)
{
    return field.isNull() || field.asString().trimmed().isEmpty();
}

// A quantity counts as given when it rounds to a whole number other than 0.
bool hasQuantity(const DataSet &lines)
{
    const Field &numb = lines.fieldByName(WareNumb);
    // llround rounds halves away from zero, so 0.4 counts as no quantity while 0.5 and -1 count as
    // given.
    return !numb.isNull() && std::llround(numb.asFloat()) != 0;
}

// The code is tested first, so a wholly empty line is reported for its missing code. Callers
// choose only the wording for the quantity.
void requireWareAndQuantity(DataSet &lines, const QString &noQuantity)
{
    if (isBlank(lines.fieldByName(WareCode)))
        refuseLine(QStringLiteral("货品编码不能为空！"));
    if (!hasQuantity(lines))
        refuseLine(noQuantity);
}

void declare(DataSet &lines, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        lines.addDataField(QString::fromLatin1(name));
}

// Each pair is the name of the new field and the TblLookup column it shows for the line's
// WareCode; { "ProductUnit", "Home" } shows Home under the name ProductUnit.
void wareLookups(TDM &dm, DataSet &lines, std::initializer_list<std::pair<const char *, const char *>> shown)
{
    for (const auto &[name, column] : shown)
        lines.addLookupField(QString::fromLatin1(name), WareCode, &dm.TblLookup, WareCode, QString::fromLatin1(column));
}

void installHealthExam(TDM &dm)
{
    DataSet &lines = dm.QryGSPHealthExam;
    declare(lines, { "PersonnelCode", "ID" });
    lines.addLookupField(QStringLiteral("PersonnelName"), QStringLiteral("PersonnelCode"), &dm.TblPersonnel,
        QStringLiteral("PersonnelCode"), QStringLiteral("PersonnelName"));
    lines.addCalculatedField(QStringLiteral("Sex"));
    // Runs a query at each calculation unless the code is empty. An empty result shows nothing,
    // "0" shows 女 and any other text shows 男.
    lines.onCalcFields = [](DataSet &data) {
        const QString code = data.fieldByName(QStringLiteral("PersonnelCode")).asString();
        QString sex;
        if (!code.isEmpty())
            QueryFieldValue(*data.connection(), QStringLiteral("Sex"), QStringLiteral("PersonnelFile"),
                QStringLiteral("PersonnelCode = ?"), sex, { code });
        data.fieldByName(QStringLiteral("Sex"))
            .setValue(
                sex.isEmpty() ? QString() : (sex == QLatin1String("0") ? QStringLiteral("女") : QStringLiteral("男")));
    };
    lines.fieldByName(QStringLiteral("PersonnelCode")).onChange = [](Field &field) {
        const QString code = field.isNull() ? QString() : field.asString().trimmed();
        if (field.isNull()) {
            field.setValue(QString());
            return;
        }
        // An empty code needs no search. Ending here also means that clearing the field below
        // starts no new search, should that call this handler again.
        if (code.isEmpty())
            return;
        // One line per person: a code already on another line of the record is cleared.
        DataSet &data = *field.dataSet();
        // The search is limited to people whose StopFlag is 0 and, while the exam form has a
        // temporary table, to codes not on its other lines. A table name cannot be a bound
        // parameter, so it is placed in the text; the line's ID is bound.
        QString extra = QStringLiteral(" And StopFlag = 0");
        QVariantList params;
        if (FrmGSPHealthExam && !FrmGSPHealthExam->TempTableName.isEmpty()) {
            const Field &id = data.fieldByName(QStringLiteral("ID"));
            extra += QStringLiteral(" And PersonnelCode Not In (Select PersonnelCode From %1 Where ID <> ?)")
                         .arg(FrmGSPHealthExam->TempTableName);
            // A line without an ID binds -1. With a bound null, "ID <> ?" would match no row in
            // SQL and a repeated person would go unnoticed.
            params << (id.isNull() ? -1 : id.asInteger());
        }
        QString found;
        LookupCode(*data.connection(), QStringLiteral("PersonnelFile"), QStringLiteral("PersonnelCode"), code, extra,
            found, params);
        // The result only decides whether the entered code stays; its text is not copied into the
        // field.
        if (found.isEmpty())
            field.setValue(QString());
    };
    // A code cleared by the change handler is caught here, so the line cannot be posted until a
    // code is entered.
    lines.beforePost = [](DataSet &data) {
        if (isBlank(data.fieldByName(QStringLiteral("PersonnelCode"))))
            refuseLine(QStringLiteral("人员编码不能为空！"));
    };
}

void installMassQuery(TDM &dm)
{
    DataSet &lines = dm.QryGSPMassQuery;
    declare(lines, { "WareCode", "WareNumb", "SumMoney" });
    wareLookups(dm, lines, { { "WareName", "WareName" }, { "Type", "Type" }, { "Home", "Home" } });
    // Quantity times retail price gives SumMoney: 3 at 12.50 makes 37.50. The quantity is
    // converted first so that the product is formed in Currency, not in double. A line without a
    // ware code keeps the sum it has.
    lines.fieldByName(WareNumb).onChange = [](Field &field) {
        DataSet &data = *field.dataSet();
        const QString code = data.fieldByName(WareCode).asString().trimmed();
        if (code.isEmpty())
            return;
        QString price;
        QueryFieldValue(*data.connection(), QStringLiteral("RetailPrice"), QStringLiteral("WareFile"),
            QStringLiteral("WareCode = ?"), price, { code });
        const Currency retail = price.isEmpty() ? Currency() : Currency::fromString(price);
        data.fieldByName(QStringLiteral("SumMoney")).setValue(Currency::fromDouble(field.asFloat()) * retail);
    };
    lines.beforePost = [](DataSet &data) { requireWareAndQuantity(data, QStringLiteral("货品数量不能为空！")); };
}

void installInjectionCheck(TDM &dm)
{
    DataSet &lines = dm.QryGSPInjectioCheck;
    declare(lines, { "WareCode", "WareNumb", "DisqualiRate" });
    wareLookups(dm, lines, { { "WareName", "WareName" }, { "Type", "Type" }, { "ProductUnit", "Home" } });
    // The rate is checked on its own field, since the beforePost below looks only at code and
    // quantity. An empty rate is allowed.
    lines.fieldByName(QStringLiteral("DisqualiRate")).onValidate = [](Field &field) {
        if (field.isNull())
            return;
        const QString refusal = DisqualiRateRefusal(field.asFloat());
        if (!refusal.isEmpty())
            refuse(refusal, QStringLiteral("提示"), QStringLiteral("确定"));
    };
    lines.beforePost = [](DataSet &data) { requireWareAndQuantity(data, QStringLiteral("货品数量不能为零！")); };
}

void installStockCheckNote(TDM &dm)
{
    DataSet &lines = dm.QryGSPStockCheckNote;
    declare(lines, { "WareCode", "WareNumb", "UseFulLife" });
    wareLookups(dm, lines, { { "WareName", "WareName" }, { "Type", "Type" }, { "ProductUnit", "Home" } });
    // A new code overwrites UseFulLife even when it already holds a value, unlike the acceptance
    // lines, which fill only blanks. An empty query result is written as the text for 0.
    lines.fieldByName(WareCode).onChange = [](Field &field) {
        const QString code = field.asString().trimmed();
        if (code.isEmpty())
            return;
        QString life;
        QueryFieldValue(*field.dataSet()->connection(), QStringLiteral("UsefulLife"), QStringLiteral("WareFile"),
            QStringLiteral("WareCode = ?"), life, { code });
        field.dataSet()
            ->fieldByName(QStringLiteral("UseFulLife"))
            .setValue(GeneralNumberText(life.isEmpty() ? 0.0 : life.toDouble()));
    };
    lines.beforePost = [](DataSet &data) { requireWareAndQuantity(data, QStringLiteral("货品数量不能为空！")); };
}

void installDisqualified(TDM &dm)
{
    DataSet &lines = dm.QryGspDisquAndOut;
    declare(lines, { "WareCode", "WareNumb" });
    wareLookups(dm, lines, { { "WareName", "WareName" }, { "Type", "Type" }, { "Home", "Home" } });
    // Nothing is derived on these lines; code and quantity are the only conditions for posting.
    lines.beforePost = [](DataSet &data) { requireWareAndQuantity(data, QStringLiteral("货品数量不能为零！")); };
}

void installMassAccept(TDM &dm)
{
    DataSet &lines = dm.QryMassAcc;
    declare(lines, { "WareCode", "ComeDate", "WriteDate", "UsefulLife" });
    wareLookups(dm, lines,
        { { "WareName", "WareName" }, { "WareSta", "Standard" }, { "WareUnit", "Unit" }, { "PassNo", "AuthorizeCode" },
            { "Trademark", "Trademark" }, { "ValidTicket", "ValidTicket" }, { "WareAddr", "Home" } });
    lines.addLookupField(QStringLiteral("CorpName"), QStringLiteral("CorpCode"), &dm.TblCorpCode,
        QStringLiteral("CorpCode"), QStringLiteral("CorpName"));
    // Fills only what is still blank, so dates and a useful life already entered survive a change
    // of code.
    lines.fieldByName(WareCode).onChange = [](Field &field) {
        const QString code = field.asString().trimmed();
        if (code.isEmpty())
            return;
        DataSet &data = *field.dataSet();
        for (const char *date : { "ComeDate", "WriteDate" }) {
            Field &target = data.fieldByName(QString::fromLatin1(date));
            if (isBlank(target))
                target.setValue(todayText());
        }
        Field &life = data.fieldByName(QStringLiteral("UsefulLife"));
        if (isBlank(life)) {
            QString months;
            QueryFieldValue(*data.connection(), QStringLiteral("UsefulLife"), QStringLiteral("WareFile"),
                QStringLiteral("WareCode = ? And DetailFlag = 1"), months, { code });
            // No result leaves the field blank instead of writing 0.
            if (!months.isEmpty())
                life.setValue(GeneralNumberText(months.toDouble()));
        }
    };
    // Posting needs a code that is present and that LookupCode finds in WareFile with DetailFlag 1
    // and StopFlag 0. The search is repeated for each post, so a code that was never looked up on
    // entry is still checked.
    lines.beforePost = [](DataSet &data) {
        const QString code = data.fieldByName(WareCode).asString().trimmed();
        if (code.isEmpty()) {
            // refuseLine would not return, so the message is shown directly; that leaves room to
            // select the first grid column between message and abort.
            ShowMsgBox(QString(), QStringLiteral("I"), QStringLiteral("药品编码不能为空！"), QStringLiteral("返回"));
            if (FrmGSPMassAcceptNote)
                FrmGSPMassAcceptNote->SelectFirstGridColumn();
            platform::abortSilently();
        }
        QString found;
        LookupCode(*data.connection(), QStringLiteral("WareFile"), WareCode, code,
            QStringLiteral(" And DetailFlag = 1 And StopFlag = 0"), found);
        if (found.isEmpty())
            platform::abortSilently();
    };
}

void installStoreRecords(TDM &dm)
{
    DataSet &readings = dm.QryWarmWetRec;
    declare(readings, { "GspNo", "WriteDate", "AmTemper", "AmHumidity", "PmTemper", "PmHumidity", "MaxTemper" });
    readings.onNewRecord
        = [](DataSet &data) { data.fieldByName(QStringLiteral("GspNo")).setValue(QStringLiteral("")); };
    readings.beforePost = [](DataSet &data) {
        // Only an empty cell is a missing reading: 0 °C is a reading.
        if (isBlank(data.fieldByName(QStringLiteral("WriteDate"))))
            refuseReading(QStringLiteral("日期不能为空！"));
        // The table order is the order of the checks: the first missing reading gives its message
        // and ends the post.
        const std::pair<const char *, const char *> required[] = { { "AmTemper", "上午温度不能为空！" },
            { "AmHumidity", "上午湿度不能为空！" }, { "PmTemper", "下午温度不能为空" },
            { "PmHumidity", "下午湿度不能为空！" }, { "MaxTemper", "最高温度不能为空！" } };
        for (const auto &[column, message] : required) {
            if (data.fieldByName(QString::fromLatin1(column)).isNull())
                refuseReading(QString::fromUtf8(message));
        }
    };

    DataSet &uses = dm.QryMaintainRec;
    declare(uses, { "StartDate", "EndDate", "WorkCond", "Checker" });
    // All four columns go through isBlank, so a WorkCond or Checker of spaces alone is refused
    // too. Only the first blank one in table order is reported.
    uses.beforePost = [](DataSet &data) {
        const std::pair<const char *, const char *> required[]
            = { { "StartDate", "起始日期不能为空！" }, { "EndDate", "终止日期不能为空！" },
                  { "WorkCond", "运转情况不能为空！" }, { "Checker", "操作人不能为空！" } };
        for (const auto &[column, message] : required) {
            if (isBlank(data.fieldByName(QString::fromLatin1(column))))
                refuseReading(QString::fromUtf8(message));
        }
    };
}

} // namespace

QString DisqualiRateRefusal(double rate)
{
    if (rate > 100)
        return QStringLiteral("不合格率不得大于100!");
    if (rate < 0)
        return QStringLiteral("不合格率不得小于0!");
    return {};
}

// The lookup fields keep to tables inside dm, whose addresses they are given, so dm must outlive
// their use. Handlers are set by assignment and replace any set before on the same event.
void InstallGspEvents(TDM &dm)
{
    installHealthExam(dm);
    installMassQuery(dm);
    installInjectionCheck(dm);
    installStockCheckNote(dm);
    installDisqualified(dm);
    installMassAccept(dm);
    installStoreRecords(dm);
    // A return ledger never gains a line through its grid.
    dm.QryBackAcc.beforeInsert = [](DataSet &) { platform::abortSilently(); };
}
