#pragma once

// Events of the price-adjustment work list (QryChangePrice) and of the
// opening-stock parcels (QryInitWareBatch) of the data module: they fill the
// dependent values and refuse incomplete rows, so each window only shows a
// grid bound to the dataset.

#include <QString>

class TDM;

namespace platform {
class DataSet;
}

// What the opening-stock dialog shares with the parcel events; the dialog
// implements it and sets FrmInitWareInfo while it is open.
class IInitWareBatchWindow
{
public:
    virtual ~IInitWareBatchWindow() = default;
    QString InitBatchComputerName; // key of this workstation's rows of InitWareBatchFz
    QString InitBatchWareCode; // ware of the entry being edited
    int InitBatchCheckFailed = 0; // 1 after a parcel was refused
};
extern IInitWareBatchWindow *FrmInitWareInfo;

// Binds the events below to dm's datasets; run once by the data module.
void InstallPriceBatchEvents(TDM &dm);

// The scratch table a statement reads: the name after its first FROM.
QString TableAfterFirstFrom(const QString &sql);

// Adds a blank parcel for this workstation with a fresh id from TBLpm (taken
// in a committed transaction of its own), reopens the parcels on it and puts
// it in edit state. Adds nothing while the workstation already has a parcel
// whose quantity, price and amount are all 0, or when no dialog is open;
// returns whether a parcel was added.
bool QryInitWareBatchNewRecord(platform::DataSet &parcels);

// The statement that shows this workstation's parcels; bind its name.
QString InitWareBatchSql();
