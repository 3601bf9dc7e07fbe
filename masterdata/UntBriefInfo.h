#pragma once

#include "masterdata/ListRecordDialog.h"

// The record dialog of the summary phrases bills offer.
class TFrmBriefInfo : public masterdata::TSimpleListRecordDialog
{
    Q_OBJECT
public:
    explicit TFrmBriefInfo(QWidget *parent = nullptr);
};

extern TFrmBriefInfo *FrmBriefInfo;
