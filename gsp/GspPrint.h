#pragma once

// The hand-over of a GSP window's print button to the GSP print dialog.

#include <QString>

#include <optional>

struct GspPrintOrder
{
    QString listType; // PrintListType: a key holding "GSP"
    QString sql; // the kind's records in every shop, ending inside a WHERE clause
    QString detailSql; // the item rows of cards with items; empty otherwise
    QString file; // the template under Report/GSPreport/
    QString title; // empty leaves the template's own title
    QString code; // the kind's code, the numbers' prefix
    QString shownNumber;
    std::optional<int> shop; // preselected shop; only some kinds hand one over
};

// The dialog opens through the window registry; while no print dialog is
// registered the print buttons stay disabled.
bool GspPrintAvailable();

// Fills the GSP print request of core/PrintRequest.h from order.
void FillGspPrintRequest(const GspPrintOrder &order);

// Fills the request, opens the print datasets on it and shows the dialog.
void OpenGspPrint(const GspPrintOrder &order);
