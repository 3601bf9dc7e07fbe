/*
 * Sets up a stock picker with columns for a parcel's quantity, unit price and expiry date, adds
 * help keys to the base dialog's own, and keeps FrmSinglePrice on the most recently built
 * instance.
 */
#include "bills/UntSinglePrice.h"

#include <QKeyEvent>

TFrmSinglePrice *FrmSinglePrice = nullptr;

TFrmSinglePrice::TFrmSinglePrice(QWidget *parent)
    : TStockPickerDialog(QStringLiteral("批次明细"),
        { { QStringLiteral("LNumb"), QStringLiteral("数量"), 99 },
            { QStringLiteral("ExTaxPrice"), QStringLiteral("单价"), 85 },
            { QStringLiteral("ValidDate"), QStringLiteral("保质期"), 81 } },
        parent)
{
    setObjectName(QStringLiteral("FrmSinglePrice"));
    FrmSinglePrice = this;
}

bool TFrmSinglePrice::FormKeyDown(QKeyEvent *event)
{
    // The modifiers must equal Alt exactly, so Ctrl+Alt+H goes to the base class.
    const bool alt = event->modifiers() == Qt::AltModifier;
    if (event->key() == Qt::Key_F1 || (alt && event->key() == Qt::Key_H)) {
        PanHelpClick();
        return true;
    }
    return TStockPickerDialog::FormKeyDown(event);
}

TFrmSinglePrice::~TFrmSinglePrice()
{
    if (FrmSinglePrice == this)
        FrmSinglePrice = nullptr;
}
