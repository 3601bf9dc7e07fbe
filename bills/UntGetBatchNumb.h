#pragma once

#include "bills/StockPickerDialog.h"

// The batch picker "选择批号": the batches of one ware, in one store room
// when one is given, with quantity, production and expiry date. OK, Enter
// or F2 take the highlighted batch; Esc or the close box take none.
class TFrmGetBatchNumb : public TStockPickerDialog
{
    Q_OBJECT
public:
    explicit TFrmGetBatchNumb(QWidget *parent = nullptr);
    ~TFrmGetBatchNumb() override;
};

extern TFrmGetBatchNumb *FrmGetBatchNumb;
