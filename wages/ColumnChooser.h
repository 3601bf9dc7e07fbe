#pragma once

// What the report column chooser hands back to the report grid.

#include "wages/WagesItems.h"

#include <QString>

namespace wages {

// The chooser's choice: the report name, the chosen and the left-out
// columns, and for the summaries the ticked key columns (and for the asset
// summary its direction "1" to "4").
struct ChooserChoice
{
    QString kind;
    QString name;
    ColumnList chosen;
    ColumnList available;
    ColumnList keys;
    QString direction;
};

// Writes ReportTitle, ReportCaptions/ReportFields, ReportColumnCount,
// ReportExtraCaptions/ReportExtraFields and ReportExtraCount as the kind
// reads them.
void WriteChooserOutput(const ChooserChoice &choice);

} // namespace wages
