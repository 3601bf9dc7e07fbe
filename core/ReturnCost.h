#pragma once

#include "core/LineArithmetic.h"
#include "platform/db/Connection.h"

// Fills the costs that postings of first-in-first-out and last-in-first-out
// wares leave open, over the whole account set: every outgoing line without
// a cost is priced from the earlier parcels of its room in the ware's order
// (consuming them), every returned line takes the unit cost of the line it
// returns, and every lent-goods sale without a cost takes the cost of its
// lending bill. Each cost it writes moves the stock value of the line's room
// (TblNearCost.Cost) by the same amount, so the value stays the sum of the
// lines' amounts whatever the cost method. The repair runs as one
// transaction that no second repair can overlap, so two workstations never
// draw the same parcels twice.
void RecalcReturnCosts(platform::db::Connection &db, const LineRounding &rounding);
// The repair on the logged-in account set with its decimals.
void RecalcReturnCosts();
// Takes the lock the cost repair runs under (PostgreSQL; SQLite's write
// lock serves), for a caller that must read the lines before a repair can.
void LockCostRepair(platform::db::Connection &db);
// The repair's read of the lines it prices, and the plan settings it reads
// them under (inside the repair's transaction), for a check of the plan.
QString CostRepairReadSql();
void PlanCostRepair(platform::db::Connection &db);
