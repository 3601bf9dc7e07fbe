#pragma once

#include "masterdata/ListRecordDialog.h"

// The record dialog of currencies and their exchange rates (the base currency never reaches it).
class TFrmMoneyInfo : public masterdata::TSimpleListRecordDialog
{
    Q_OBJECT
public:
    explicit TFrmMoneyInfo(QWidget *parent = nullptr);
};

extern TFrmMoneyInfo *FrmMoneyInfo;
