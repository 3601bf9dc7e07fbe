#pragma once

#include "platform/report/Template.h"
#include "platform/report/Value.h"

#include <functional>
#include <optional>

namespace platform::report {

// A host's formats by name (such as money in words); nullopt when the
// name is not one of them.
using CustomFormatter = std::function<std::optional<QString>(const QString &name, const Value &value)>;

// A number by a pattern such as "#,##0.00", "0.##", "¥#,##0.00" or "0.0%":
// '0' a digit always shown, '#' one shown only when not zero, ',' grouping
// by thousands, '.' the decimal point, '%' the value in hundredths; any
// other character is written as it stands. Rounding is half away from zero.
QString formatNumber(Currency number, const QString &pattern);

// Writes one value the way a text object's format asks. A value the format
// does not apply to (a text that is no number under a number format) is
// written as it stands.
QString formatValue(const Value &value, const ValueFormat &format, const CustomFormatter &custom = {});

} // namespace platform::report
