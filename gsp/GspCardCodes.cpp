/*
 * Builds the code field for a card's line edit and button. The kind of field decides two things
 * that belong together: a resolver, which turns a typed code into the text to show or into nothing
 * when the code is refused, and a lookup, which describes the pick list. Both are handed to one
 * TCodeField at the end, after the optional condition for often-used records has been fitted to
 * the list's code column.
 */
#include "gsp/GspCardCodes.h"

#include "core/CodeField.h"
#include "core/QueryHelpers.h"
#include "core/UntDm.h"
#include "gsp/GspLookups.h"

namespace {

// The record's name when the code names one that meets extra; the code
// itself for a record without a name; empty when there is none.
QString nameOf(const char *field, const char *table, const char *key, const QString &code, const QString &extra)
{
    // Two steps: LookupCode checks the code together with the extra condition, then the name is
    // read by key alone. Keeping them apart lets an accepted record without a name be told from a
    // refused code: the first gives the code, the second an empty text.
    QString found;
    LookupCode(DM->accountSet(), QString::fromLatin1(table), QString::fromLatin1(key), code, extra, found);
    if (found.isEmpty())
        return {};
    QString name;
    QueryFieldValue(DM->accountSet(), QString::fromLatin1(field), QString::fromLatin1(table),
        QString::fromLatin1(key) + QStringLiteral(" = ?"), name, { code });
    return name.isEmpty() ? code : name;
}

CodeLookup lookupOf(const QString &caption, const QString &codeField, const QStringList &fields,
    const QStringList &captions, const QString &baseSql, bool hasCategories)
{
    CodeLookup lookup;
    lookup.caption = caption;
    lookup.codeField = codeField;
    lookup.fields = fields;
    lookup.captions = captions;
    lookup.baseSql = baseSql;
    // A list without categories has no DetailFlag column in its query, so the flag field must be
    // cleared.
    if (!hasCategories)
        lookup.flagField.clear();
    return lookup;
}

} // namespace

bool IsGspCodeField(GspFieldKind kind)
{
    // Has to agree with the switch in NewGspCodeField, where a kind not named there is treated as
    // a department.
    return kind == GspFieldKind::Ware || kind == GspFieldKind::Corp || kind == GspFieldKind::Partner
        || kind == GspFieldKind::Person
        || kind == GspFieldKind::Dept;
}

TCodeField *NewGspCodeField(QLineEdit *edit, QToolButton *button, GspFieldKind kind, GspWareRule ware,
    const GspOftenUsed &often, QObject *parent)
{
    TCodeField::NameOfCode resolve;
    CodeLookup lookup;
    switch (kind) {
    case GspFieldKind::Ware: {
        const QString extra
            = ware.inUseOnly ? QStringLiteral(" And DetailFlag=1 And StopFlag=0") : QStringLiteral(" And DetailFlag=1");
        // Ware and extra are captured by value because the resolver is called long after this
        // function has returned. With showsCode an accepted code "A01" stays "A01" instead of
        // becoming the name, while a refused one still gives an empty text.
        resolve = [ware, extra](const QString &code) {
            const QString name = nameOf("WareName", "WareFile", "WareCode", code, extra);
            return ware.showsCode && !name.isEmpty() ? code : name;
        };
        const GspPickList wares = WarePickList();
        // The "Where 1=1" gives the query a WHERE clause, so that conditions beginning with "
        // And", like the often-used one, can follow it directly.
        lookup = lookupOf(wares.caption, wares.assign, wares.fields, wares.captions,
            QStringLiteral("Select DetailFlag,WareCode,WareName,Unit From WareFile Where 1=1 "), true);
        break;
    }
    case GspFieldKind::Corp:
        resolve = [](const QString &code) {
            return nameOf(
                "CorpName", "CorpFile", "CorpCode", code, QStringLiteral(" And DetailFlag=1 And DealerFlag=1"));
        };
        // The list's query selects DetailFlag but does not filter on it, so category rows are
        // there to be shown; the resolver above accepts detail records alone.
        lookup = lookupOf(QStringLiteral("单位编码表"), QStringLiteral("CorpCode"),
            { QStringLiteral("CorpCode"), QStringLiteral("CorpName") },
            { QStringLiteral("单位编码"), QStringLiteral("单位名称") },
            QStringLiteral("Select DetailFlag,CorpCode,CorpName From CorpFile Where DealerFlag=1 "), true);
        break;
    case GspFieldKind::Partner:
        resolve = [](const QString &code) {
            // The brackets matter: And binds tighter than Or, so without them a customer would be
            // accepted whatever its code or DetailFlag.
            return nameOf("CorpName", "CorpFile", "CorpCode", code,
                QStringLiteral(" And DetailFlag=1 And (DealerFlag=1 Or CustomerFlag=1)"));
        };
        lookup = lookupOf(QStringLiteral("单位编码表"), QStringLiteral("CorpCode"),
            { QStringLiteral("CorpCode"), QStringLiteral("CorpName") },
            { QStringLiteral("单位编码"), QStringLiteral("单位名称") },
            QStringLiteral("Select DetailFlag,CorpCode,CorpName From CorpFile Where (DealerFlag=1 Or CustomerFlag=1) "),
            true);
        break;
    case GspFieldKind::Person:
        // The built-in administrator is never offered nor accepted.
        resolve = [](const QString &code) {
            return nameOf("PersonnelName", "PersonnelFile", "PersonnelCode", code,
                QStringLiteral(" And PersonnelCode<>'guanliyuan'"));
        };
        lookup = lookupOf(QStringLiteral("人员编码表"), QStringLiteral("PersonnelCode"),
            { QStringLiteral("PersonnelCode"), QStringLiteral("PersonnelName") },
            { QStringLiteral("人员编码"), QStringLiteral("人员名称") },
            QStringLiteral("Select PersonnelCode,PersonnelName From PersonnelFile Where PersonnelCode<>'guanliyuan'"),
            false);
        break;
    // Departments. They have no categories, and both the resolver and the list leave out stopped
    // ones.
    default:
        resolve = [](const QString &code) {
            return nameOf("DeptName", "DeptFile", "DeptCode", code, QStringLiteral(" And StopFlag=0"));
        };
        lookup = lookupOf(QStringLiteral("选择使用部门"), QStringLiteral("DeptCode"),
            { QStringLiteral("DeptCode"), QStringLiteral("DeptName") },
            { QStringLiteral("部门编码"), QStringLiteral("部门名称") },
            QStringLiteral("SELECT DeptCode,DeptName FROM DeptFile WHERE (StopFlag=0)"), false);
        break;
    }
    if (!often.condition.isEmpty()) {
        // Fills the "%1" left open in the condition with the code column of the list: for a
        // partner field " And %1 In (…)" becomes " And CorpCode In (…)". The params stay in the
        // order of the condition's question marks.
        lookup.often = often.condition.arg(lookup.codeField);
        lookup.oftenParams = often.params;
    }
    auto *field = new TCodeField(edit, button, resolve, parent);
    field->setLookup(lookup);
    return field;
}
