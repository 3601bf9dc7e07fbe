/*
 * Gives the shared list record dialog its rule and form name.
 */
#include "masterdata/UntBriefInfo.h"

TFrmBriefInfo *FrmBriefInfo = nullptr;

TFrmBriefInfo::TFrmBriefInfo(QWidget *parent)
    : TSimpleListRecordDialog(masterdata::BriefRecordRule(), QStringLiteral("FrmBriefInfo"), parent)
{
}
