/*
 * Runs the two pick lists through a TKvLookUp. Both functions let prepare() set the captions,
 * fields and buttons, then pass Execute a base statement and a separate extra condition that
 * limits the codes to those occurring in Wages. The result comes back through an output argument.
 */
#include "wages/WageLookups.h"

#include "core/KvLookUp.h"

namespace wages {

namespace {

void prepare(
    TKvLookUp &lookUp, const QString &caption, const QString &fields, const QString &captions, const QString &formName)
{
    // The order of the comma-separated names matters: the first is the assigned and key field, the
    // first two are searchable. "PersonnelCode,PersonnelName,FullName" yields "PersonnelCode" and
    // "PersonnelCode,PersonnelName".
    lookUp.AssignField = fields.section(QLatin1Char(','), 0, 0);
    lookUp.FormName = formName;
    lookUp.Caption = caption;
    lookUp.DatabaseName = QStringLiteral("Data");
    lookUp.FieldNames = fields;
    lookUp.FieldCaptions = captions;
    lookUp.SearchFieldNames = fields.section(QLatin1Char(','), 0, 1);
    lookUp.SearchFieldCaptions = captions.section(QLatin1Char(','), 0, 1);
    lookUp.ExistWhere = true;
    lookUp.KeyFieldName = lookUp.AssignField;
    lookUp.BtnAll = QStringLiteral("查找全部");
    lookUp.BtnOften = QStringLiteral("查找常用");
    lookUp.BtnAdd = QStringLiteral("新增");
    lookUp.BtnEdit = QStringLiteral("修改");
    lookUp.BtnConfirm = QStringLiteral("确定");
    lookUp.BtnExit = QStringLiteral("退出");
}

} // namespace

QString PickDepartment(const QString &initial)
{
    TKvLookUp lookUp;
    prepare(lookUp, QStringLiteral("部门编码表"), QStringLiteral("DeptCode,DeptName"),
        QStringLiteral("部门编码,部门名称"), QStringLiteral("Dept"));
    QString result;
    // The always-true WHERE gives conditions starting with AND something to attach to, in keeping
    // with ExistWhere being true.
    lookUp.Execute(initial, QStringLiteral("SELECT DeptCode,DeptName FROM DeptFile WHERE (1=1)"),
        QStringLiteral(" AND (DeptCode IN (SELECT DeptCode FROM Wages))"), QStringLiteral("TFrmDeptInfo"), result);
    return result;
}

QString PickPerson(const QString &initial, const QString &department)
{
    TKvLookUp lookUp;
    prepare(lookUp, QStringLiteral("人员编码表"), QStringLiteral("PersonnelCode,PersonnelName,FullName"),
        QStringLiteral("人员编码,人员名称,所属机构"), QStringLiteral("Personnel"));
    // The LEFT JOIN keeps persons without a matching shop, with an empty FullName.
    QString statement = QStringLiteral("SELECT p.PersonnelCode,p.PersonnelName,s.FullName FROM PersonnelFile p "
                                       "LEFT JOIN EnterpriseShop s ON p.EnterpriseID = s.EnterpriseID "
                                       "WHERE (p.StopFlag = 0) AND (p.PersonnelCode <> 'guanliyuan')");
    QVariantList params;
    // The department is bound as a parameter, not pasted into the text. An empty one adds no
    // condition, so persons of all departments are offered.
    if (!department.isEmpty()) {
        statement += QStringLiteral(" AND (p.DeptCode = ?)");
        params.append(department);
    }
    QString result;
    lookUp.Execute(initial, statement, QStringLiteral(" AND (p.PersonnelCode IN (SELECT PersonnelCode FROM Wages))"),
        QStringLiteral("TFrmPersonnelInfo"), result, params);
    return result;
}

} // namespace wages
