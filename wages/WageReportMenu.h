#pragma once

#include <QString>

#include <functional>

class QMenu;
class QWidget;

namespace wages {

// The wage reports of a run, shared by the directory and the entry window:
// the pay sheet, pay slips, summary, cash breakdown and tax return, each
// handed over and opened as the report grid expects.
void OpenPaySheet(int runId, const QString &title, const QString &kind);
void OpenWageSummary(int runId);
void OpenCashBreakdown(int runId);
void OpenTaxReturn(int runId);

// The " 报 表" menu of the directory or of the entry window; after runs
// after each report.
QMenu *BuildReportMenu(QWidget *owner, std::function<int()> runId, std::function<void()> after, bool directory);

// Opens the menu just below the button, inside the screen.
void PopUpBelow(QMenu *menu, QWidget *button);

} // namespace wages
