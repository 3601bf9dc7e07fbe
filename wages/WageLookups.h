#pragma once

#include <QString>

namespace wages {

// The department and staff pick lists of the entry grid. Each returns the
// picked code, or initial when nothing was picked. The staff list offers
// the active persons of the department when one is given.
QString PickDepartment(const QString &initial);
QString PickPerson(const QString &initial, const QString &department);

} // namespace wages
