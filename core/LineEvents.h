#pragma once

// The events of the bill-line datasets: defaults of a new line, the check
// before a line is stored, the arithmetic when a quantity, price, rate or
// amount changes, and the price fill-in when the ware code changes. They
// reach the open bill window through its global instance variable.

#include "core/BillKinds.h"

#include <QString>

namespace platform {
class DataSet;
}

// The line arithmetic of the current line of a priced line dataset for a
// grid format "1" to "4".
void Count(platform::DataSet &lines, const QString &format);

// Binds the events to one of the line datasets (before it is opened).
void BindLineEvents(BillLines which, platform::DataSet &lines);

// The events themselves.
void LineNewRecord(BillLines which, platform::DataSet &lines);
// Refuses a line without its ware, quantity, amount or store room with the
// dataset's message: sets SaveAbortB and raises the silent abort. A line that
// passes clears SaveAbortB. Nothing is checked while Reposting is set.
void LineBeforePost(BillLines which, platform::DataSet &lines);
void LineWareCodeChange(BillLines which, platform::DataSet &lines);
