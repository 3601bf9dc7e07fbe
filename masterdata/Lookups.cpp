/*
 * Sets up the lookup window for choosing a store keeper, runs it on the staff table and returns
 * the code it delivers.
 */
#include "masterdata/Lookups.h"

#include "core/KvLookUp.h"
#include "core/UntDm.h"

// Execute gets the query in two parts. The base part leaves out stopped staff and the code
// 'guanliyuan'; the second narrows it to people named as Keeper in StoreRoomFile and is empty
// while there are none.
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
    // The base query below already contains a WHERE, which is why the narrowing part starts with
    // AND. The two must change together.
    lookUp.ExistWhere = true;
    lookUp.KeyFieldName = QStringLiteral("PersonnelCode");
    lookUp.CountIndex = 0;
    lookUp.BtnAll = QStringLiteral("查找全部");
    lookUp.BtnOften = QStringLiteral("查找常用");
    lookUp.BtnAdd = QStringLiteral("新增");
    lookUp.BtnEdit = QStringLiteral("修改");
    lookUp.BtnConfirm = QStringLiteral("确定");
    lookUp.BtnExit = QStringLiteral("退出");
    // The often-used list is the staff who keep a store room already; before
    // the first store room there is none, and every staff member is offered.
    const bool keepersExist = DM->accountSet().exists(
        QStringLiteral("SELECT 1 FROM StoreRoomFile WHERE Keeper IS NOT NULL AND Keeper <> ''"));
    QString result;
    lookUp.Execute(initial,
                   QStringLiteral("SELECT PersonnelCode,PersonnelName FROM PersonnelFile WHERE "
                                  "(PersonnelCode<>'guanliyuan') AND (StopFlag=0)"),
                   keepersExist ? QStringLiteral(" AND (PersonnelCode IN(SELECT Keeper FROM StoreRoomFile))") : QString(),
                   QStringLiteral("TFrmPersonnelInfo"), result);
    return result;
}
