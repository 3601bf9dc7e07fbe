#pragma once

#include <QString>

// The bill window class that shows a bill of the kind, and the kind code it
// is opened with (the split and assembly halves open their whole bill).
struct BillWindowChoice
{
    QString className;
    QString kind;
};
BillWindowChoice BillWindowOf(const QString &kind);

// Opens the stored bill to view it, through the window registry; a kind
// whose window is not built yet opens nothing. False when nothing opened.
bool OpenBillView(const QString &kind, int listNo, int unitSign);
