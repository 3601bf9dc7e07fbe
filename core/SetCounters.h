#pragma once

#include "platform/db/Connection.h"

// Moves every counter the set takes numbers or ids from past the rows it
// holds, where rows came in without them (an import): the line ids of
// TBLpm past every posted and opening line, each kind's bill number in
// DocSet past its bills, each retail prefix's order number past its orders.
// A counter already ahead stays. Runs in the caller's transaction.
void AdvanceCountersPastStoredRows(platform::db::Connection &db);
