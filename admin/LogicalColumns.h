#pragma once

#include <QString>

namespace exchange {

// Whether a whole-number column holds a yes/no flag, which the exchange
// file writes as "True" or "False".
bool IsLogicalColumn(const QString &column);

} // namespace exchange
