#pragma once

#include "platform/db/Connection.h"

// The draws of the outgoing lines that were posted before the set kept what
// each line took from each parcel (ParcelDraw), derived by replaying every
// room's parcels in posting order (line ids grow with each posting): a
// first-in-first-out or lot line without a named parcel takes the oldest
// parcel posted before it, a last-in-first-out line the newest, a lot line
// with a named parcel that parcel. A parcel never gives more than the ledger
// says left it (its OutNumber, less the draws already kept), so a reversal
// never returns more than went out. Lines that have draws keep them.
// Returns the number of lines given draws. Runs in the caller's transaction.
int DeriveParcelDraws(platform::db::Connection &db);
