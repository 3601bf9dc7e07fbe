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

// Opens the stored bill in its entry window through the window registry and
// returns when it is closed: open mode 1 views, 2 modifies; postDraft 1
// posts a draft on saving (only the goods windows take it). False when the
// kind's window is not built yet, or when the operator may not use bills of
// the kind (told so).
bool OpenBillWindow(const QString &kind, int listNo, int unitSign, int openMode, int postDraft);
