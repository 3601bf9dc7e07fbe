#pragma once

// The cost methods of the wares a bill's lines were filled with, kept by the
// bill's line dataset while the bill is open: a quantity typed later costs
// its line from them without asking the server again. The bill's lines
// opened again, or the dataset moved to another account set, start afresh.

#include "core/WareCostMethod.h"

#include <QHash>
#include <QString>

namespace platform {
class DataSet;
}

QHash<QString, WareCostMethod> &BillWareMethods(const platform::DataSet &lines);
void ForgetBillWareMethods(const platform::DataSet &lines);
