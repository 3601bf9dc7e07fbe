/*
 * Keeps one table of ware cost methods per line dataset, keyed by the dataset's address.
 */
#include "core/BillWareMethods.h"

#include <map>

namespace {

std::map<const platform::DataSet *, QHash<QString, WareCostMethod>> &methodsByLines()
{
    static std::map<const platform::DataSet *, QHash<QString, WareCostMethod>> methods;
    return methods;
}

} // namespace

// The first request for a dataset creates an empty table. The reference stays valid until
// ForgetBillWareMethods erases that entry.
QHash<QString, WareCostMethod> &BillWareMethods(const platform::DataSet &lines)
{
    return methodsByLines()[&lines];
}

void ForgetBillWareMethods(const platform::DataSet &lines)
{
    methodsByLines().erase(&lines);
}
