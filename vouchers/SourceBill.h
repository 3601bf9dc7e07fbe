#pragma once

#include <QString>

// Opens a voucher's source bill read-only in the bill window of its tag
// (compared exactly), with the bill's own shop; false when no window
// answers to the tag.
bool OpenSourceBill(const QString &tag, const QString &kind, int listNo);
