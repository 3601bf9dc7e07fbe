/*
 * Fills in the captions, fields and buttons of a staff lookup; the caller still adds its own query
 * and runs it.
 */
#include "admin/StaffLookup.h"

#include "core/KvLookUp.h"

void SetUpStaffLookup(TKvLookUp &lookup)
{
    lookup.Caption = QStringLiteral("职员编码表");
    lookup.FieldNames = QStringLiteral("PersonnelCode,PersonnelName");
    lookup.FieldCaptions = QStringLiteral("职员编码,职员名称");
    // Copied from the display lists, so those have to be set first.
    lookup.SearchFieldNames = lookup.FieldNames;
    lookup.SearchFieldCaptions = lookup.FieldCaptions;
    lookup.AssignField = QStringLiteral("PersonnelCode");
    lookup.ExistWhere = true;
    lookup.BtnAll = QStringLiteral("查找全部");
    lookup.BtnConfirm = QStringLiteral("确定");
    lookup.BtnExit = QStringLiteral("退出");
}
