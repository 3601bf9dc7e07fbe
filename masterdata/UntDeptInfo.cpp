/*
 * Builds the department dialog by handing DeptRecordRule to the shared base dialog.
 */
#include "masterdata/UntDeptInfo.h"

TFrmDeptInfo *FrmDeptInfo = nullptr;

TFrmDeptInfo::TFrmDeptInfo(QWidget *parent)
    : TSimpleListRecordDialog(masterdata::DeptRecordRule(), QStringLiteral("FrmDeptInfo"), parent)
{
}
