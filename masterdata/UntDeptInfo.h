#pragma once

#include "masterdata/ListRecordDialog.h"

// The record dialog of departments.
class TFrmDeptInfo : public masterdata::TSimpleListRecordDialog
{
    Q_OBJECT
public:
    explicit TFrmDeptInfo(QWidget *parent = nullptr);
};

extern TFrmDeptInfo *FrmDeptInfo;
