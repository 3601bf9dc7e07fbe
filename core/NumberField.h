#pragma once

#include <QString>

#include <optional>

// A whole number typed into a criteria field that is compared with an
// INTEGER column. A number the column cannot hold would reach the server
// only to be refused there (PostgreSQL: "integer out of range").
std::optional<int> IntegerFieldValue(const QString &typed);
// "【" + field + "】的数值超出范围，请重新输入！"
QString IntegerFieldRefusal(const QString &fieldName);
