/*
 * Hands MoneyRecordRule to the simple list dialog, which does the rest.
 */
#include "masterdata/UntMoneyInfo.h"

TFrmMoneyInfo *FrmMoneyInfo = nullptr;

TFrmMoneyInfo::TFrmMoneyInfo(QWidget *parent)
    : TSimpleListRecordDialog(masterdata::MoneyRecordRule(), QStringLiteral("FrmMoneyInfo"), parent)
{
}
