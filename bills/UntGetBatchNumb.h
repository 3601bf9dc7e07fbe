#pragma once

#include "bills/StockPickerDialog.h"

// The batch picker "选择批号": the batches of one ware, in one store room
// when one is given, with quantity, production and expiry date. However it
// is closed, it gives its highlighted batch.
class TFrmGetBatchNumb : public TStockPickerDialog
{
    Q_OBJECT
public:
    explicit TFrmGetBatchNumb(QWidget *parent = nullptr);
    ~TFrmGetBatchNumb() override;

    void reject() override;
};

extern TFrmGetBatchNumb *FrmGetBatchNumb;
