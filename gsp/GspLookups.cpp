/*
 * Runs the lookup dialog from a description held in a GspPickList. The pick-list functions open no
 * dialog and read no data: they only fill a description, which the caller may still adjust before
 * handing it to PickFromList. PickFromList copies it into a TKvLookUp, executes that and returns
 * the text the dialog filled in. Values travel beside the statement in params, so a select with a
 * question mark needs its params in the same order.
 */
#include "gsp/GspLookups.h"

#include "core/KvLookUp.h"

QString PickFromList(const GspPickList &list, const QString &initial)
{
    TKvLookUp lookUp;
    lookUp.AssignField = list.assign;
    lookUp.Caption = list.caption;
    // Names and captions are joined separately and pair up by position, so both lists need the
    // same length and order.
    lookUp.FieldNames = list.fields.join(QLatin1Char(','));
    lookUp.FieldCaptions = list.captions.join(QLatin1Char(','));
    lookUp.SearchFieldNames = lookUp.FieldNames;
    lookUp.SearchFieldCaptions = lookUp.FieldCaptions;
    lookUp.ExistWhere = list.hasWhere;
    lookUp.FlagFieldName = list.flagField;
    lookUp.FormName = list.formName;
    // The key is the first returned column: an assign of "BatchNo,Numb" makes BatchNo the key.
    lookUp.KeyFieldName = list.assign.section(QLatin1Char(','), 0, 0);
    lookUp.BtnAll = QStringLiteral("查找全部");
    lookUp.BtnGood = QStringLiteral("条件查询");
    lookUp.BtnConfirm = QStringLiteral("确定");
    lookUp.BtnExit = QStringLiteral("退出");
    // The add button gets a caption only when a record dialog is named; the batch list names none.
    if (!list.recordDialog.isEmpty())
        lookUp.BtnAdd = QStringLiteral("新增");
    QString result;
    lookUp.Execute(initial, list.sql, QString(), list.recordDialog, result, list.params);
    return result;
}

GspPickList StaffPickList()
{
    // The values are positional and must follow the member order of GspPickList. The select ends
    // inside its WHERE clause, which matches hasWhere being true.
    return { QStringLiteral("人员编码表"),
        QStringLiteral("Select PersonnelCode,PersonnelName from PersonnelFile where StopFlag=0 and "
                       "PersonnelCode<>'guanliyuan' "),
        {}, { QStringLiteral("PersonnelCode"), QStringLiteral("PersonnelName") },
        { QStringLiteral("人员编码"), QStringLiteral("人员名称") }, QStringLiteral("PersonnelCode"), {},
        QStringLiteral("TFrmPersonnelInfo"), true, QStringLiteral("Personnel") };
}

GspPickList WarePickList()
{
    // DetailFlag is selected but not shown: it is there because flagField names it.
    return { QStringLiteral("货品编码表"),
        QStringLiteral("Select DetailFlag,WareCode,WareName,Unit From WareFile Where StopFlag = 0 "), {},
        { QStringLiteral("WareCode"), QStringLiteral("WareName"), QStringLiteral("Unit") },
        { QStringLiteral("货品编码"), QStringLiteral("货品名称"), QStringLiteral("货品单位") },
        QStringLiteral("WareCode"), QStringLiteral("DetailFlag"), QStringLiteral("TFrmWareInfo"), true,
        QStringLiteral("Ware") };
}

GspPickList SupplierPickList()
{
    return { QStringLiteral("单位编码表"),
        QStringLiteral("Select DetailFlag,CorpCode,CorpName From CorpFile Where StopFlag = 0 And DealerFlag=1"), {},
        { QStringLiteral("CorpCode"), QStringLiteral("CorpName") },
        { QStringLiteral("单位编码"), QStringLiteral("单位名称") }, QStringLiteral("CorpCode"),
        QStringLiteral("DetailFlag"), QStringLiteral("TFrmCorpInfo"), true, QStringLiteral("Corp") };
}

GspPickList BatchPickList(const QString &wareCode)
{
    // The ware code fills the one question mark. The left join keeps batches whose ware has no
    // WareFile row. Callers get two values in one text and must split it at the comma.
    return { QStringLiteral("货品批号列表"),
        QStringLiteral("Select B.WareCode, W.WareName, B.StorageCode, "
                       "(Select StoreRoomName From StoreRoomFile Where StoreRoomCode = B.StorageCode) As "
                       "StoreRoomName, B.BatchNo, B.ProductDate, B.Numb From StorageBatchTbl B "
                       "Left Join WareFile W On W.WareCode = B.WareCode Where B.WareCode = ? "),
        { wareCode },
        { QStringLiteral("WareCode"), QStringLiteral("WareName"), QStringLiteral("StorageCode"),
            QStringLiteral("StoreRoomName"), QStringLiteral("BatchNo"), QStringLiteral("ProductDate"),
            QStringLiteral("Numb") },
        { QStringLiteral("货品编码"), QStringLiteral("货品名称"), QStringLiteral("仓库编码"),
            QStringLiteral("仓库名称"), QStringLiteral("批号"), QStringLiteral("生产日期"),
            QStringLiteral("库存余量") },
        QStringLiteral("BatchNo,Numb"), {}, {} };
}
