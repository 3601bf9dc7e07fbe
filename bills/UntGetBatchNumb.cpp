#include "bills/UntGetBatchNumb.h"

#include "core/KvPanel.h"

TFrmGetBatchNumb *FrmGetBatchNumb = nullptr;

TFrmGetBatchNumb::TFrmGetBatchNumb(QWidget *parent)
    : TStockPickerDialog(QStringLiteral("选择批号"),
        { { QStringLiteral("BatchNo"), QStringLiteral("批号"), 157 },
            { QStringLiteral("Numb"), QStringLiteral("数量"), 131 },
            { QStringLiteral("ProductDate"), QStringLiteral("生产日期"), 78 },
            { QStringLiteral("LossDate"), QStringLiteral("失效日期"), 78 } },
        parent)
{
    setObjectName(QStringLiteral("FrmGetBatchNumb"));
    FrmGetBatchNumb = this;
    PanHelp->hide();
    // No form keys here: they would turn the grid's Enter into Tab, and in
    // a picker Enter takes the highlighted batch, as in the parcel picker.
}

TFrmGetBatchNumb::~TFrmGetBatchNumb()
{
    if (FrmGetBatchNumb == this)
        FrmGetBatchNumb = nullptr;
}
