#include "masterdata/Lookups.h"

#include "core/KvLookUp.h"

QString PickKeeper(const QString &initial)
{
    TKvLookUp lookUp;
    lookUp.AssignField = QStringLiteral("PersonnelCode");
    lookUp.FormName = QStringLiteral("Personnel");
    lookUp.Caption = QStringLiteral("选择保管员");
    lookUp.DatabaseName = QStringLiteral("Data");
    lookUp.FieldNames = QStringLiteral("PersonnelCode,PersonnelName");
    lookUp.SearchFieldNames = lookUp.FieldNames;
    lookUp.FieldCaptions = QStringLiteral("员工编码,员工名称");
    lookUp.SearchFieldCaptions = lookUp.FieldCaptions;
    lookUp.ExistWhere = true;
    lookUp.KeyFieldName = QStringLiteral("PersonnelCode");
    lookUp.CountIndex = 0;
    lookUp.BtnAll = QStringLiteral("查找全部");
    lookUp.BtnOften = QStringLiteral("查找常用");
    lookUp.BtnAdd = QStringLiteral("新增");
    lookUp.BtnEdit = QStringLiteral("修改");
    lookUp.BtnConfirm = QStringLiteral("确定");
    lookUp.BtnExit = QStringLiteral("退出");
    QString result;
    lookUp.Execute(initial,
                   QStringLiteral("SELECT PersonnelCode,PersonnelName FROM PersonnelFile WHERE "
                                  "(PersonnelCode<>'guanliyuan') AND (StopFlag=0)"),
                   QStringLiteral(" AND (PersonnelCode IN(SELECT Keeper FROM StoreRoomFile))"),
                   QStringLiteral("TFrmPersonnelInfo"), result);
    return result;
}
