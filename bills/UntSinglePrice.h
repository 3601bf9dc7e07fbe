#pragma once

#include "bills/StockPickerDialog.h"

// The parcel picker "批次明细": the parcels of one ware in one store room
// with what is left of each. Its close box leaves it without a choice.
class TFrmSinglePrice : public TStockPickerDialog
{
    Q_OBJECT
public:
    explicit TFrmSinglePrice(QWidget *parent = nullptr);
    ~TFrmSinglePrice() override;

protected:
    bool FormKeyDown(QKeyEvent *event) override;
};

extern TFrmSinglePrice *FrmSinglePrice;
