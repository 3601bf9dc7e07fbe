#pragma once

// The pick lists of the GSP windows: saved records, staff, wares, suppliers,
// departments and the batches in stock of a ware.

#include <QString>
#include <QStringList>
#include <QVariantList>

struct GspPickList
{
    QString caption;
    QString sql; // complete select; values in params
    QVariantList params;
    QStringList fields; // shown and searched
    QStringList captions;
    QString assign; // returned columns, comma separated
    QString flagField; // category marker, empty for none
    QString recordDialog; // record dialog that adds a missing record
    bool hasWhere = true;
    QString formName; // the master file of the records, whose right governs that dialog
};

// The picked row's assign values joined with ","; initial when cancelled.
QString PickFromList(const GspPickList &list, const QString &initial = {});

GspPickList StaffPickList();
GspPickList WarePickList();
GspPickList SupplierPickList();
// The batches in stock of ware: returns "BatchNo,Numb".
GspPickList BatchPickList(const QString &wareCode);
