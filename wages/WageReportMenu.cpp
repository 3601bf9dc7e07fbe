/*
 * Starts the wage reports by filling shared variables and then opening windows by class name. The
 * pay sheet and tax return go straight to the report grid, while the summary and cash breakdown
 * first open a setup window and reach the grid only if it was confirmed. BuildReportMenu ties
 * these openers to menu entries, and PopUpBelow places such a menu on the screen.
 */
#include "wages/WageReportMenu.h"

#include "wages/WagesItems.h"

#include "core/MainMenuParameters.h"
#include "core/PrintRequest.h"
#include "core/UntDm.h"
#include "core/WindowRegistry.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QWidget>

namespace wages {

namespace {

// The setup window signals confirmation by leaving "Ok" in ReportExtraCount. This relies on
// openWindow returning after that window has closed. The flag is cleared afterwards so that it
// cannot confirm a later report.
void openGridWhenConfirmed()
{
    if (ReportExtraCount == QLatin1String("Ok"))
        WindowRegistry::openWindow(QStringLiteral("TFrmReport"));
    ReportExtraCount.clear();
}

} // namespace

void OpenPaySheet(int runId, const QString &title, const QString &kind)
{
    FormMode = runId;
    CurrentWagesListID = runId;
    ReportTitle = title;
    HandOverColumns(RunColumnList(DM->accountSet(), runId));
    ReportExtraCount.clear();
    ReportKind = kind;
    WindowRegistry::openWindow(QStringLiteral("TFrmReport"));
}

void OpenWageSummary(int runId)
{
    FormMode = runId;
    ReportKind = QStringLiteral("5");
    ReportTitle = QStringLiteral("工资汇总表");
    ReportExtraCount.clear();
    WindowRegistry::openWindow(QStringLiteral("TFrmWagesCustom"));
    openGridWhenConfirmed();
}

void OpenCashBreakdown(int runId)
{
    FormMode = runId;
    // Cleared before the setup opens, so an "Ok" left from earlier cannot pass for a confirmation
    // when the user cancels.
    ReportExtraCount.clear();
    // The setup hands the paid item in ReportItem; the entry window's filter
    // travels apart and stays untouched.
    WindowRegistry::openWindow(QStringLiteral("TFrmWagesQuota"));
    openGridWhenConfirmed();
}

void OpenTaxReturn(int runId)
{
    FormMode = runId;
    ReportTitle = QStringLiteral("个人所得税申报表");
    ReportKind = QStringLiteral("8");
    WindowRegistry::openWindow(QStringLiteral("TFrmReport"));
}

QMenu *BuildReportMenu(QWidget *owner, std::function<int()> runId, std::function<void()> after, bool directory)
{
    auto *menu = new QMenu(owner);
    const auto add = [&](const QString &caption, std::function<void(int)> open) {
        QAction *action = menu->addAction(caption);
        // The run is asked for at the click, not when the menu is built, so the entry acts on the
        // run current at that moment. The callbacks are captured by value because add's arguments
        // are gone by then.
        QObject::connect(action, &QAction::triggered, owner, [runId, after, open] {
            open(runId());
            after();
        });
    };
    add(QStringLiteral("工资发放表(&G)"),
        [](int run) { OpenPaySheet(run, QStringLiteral("工资发放表"), QStringLiteral("2")); });
    add(QStringLiteral("工资条(&I)"),
        [](int run) { OpenPaySheet(run, QStringLiteral("工资条"), QStringLiteral("3")); });
    add(QStringLiteral("工资汇总表(&H)"), &OpenWageSummary);
    // The directory's last two entries carry accelerators, the entry window's do not.
    add(directory ? QStringLiteral("配款表(&K)") : QStringLiteral("配款表"), &OpenCashBreakdown);
    add(directory ? QStringLiteral("个人所得税申报表(&S)") : QStringLiteral("个人所得税申报表"), &OpenTaxReturn);
    return menu;
}

void PopUpBelow(QMenu *menu, QWidget *button)
{
    QPoint at = button->mapToGlobal(QPoint(0, button->height()));
    if (const QScreen *screen = button->screen()) {
        const QRect area = screen->availableGeometry();
        const QSize size = menu->sizeHint();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow. With an area from 0 to 1919 and a menu 300 wide, a button at 1800 gives
        // 1619.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - size.width())));
        // A menu that would pass the bottom edge is moved up, even over the button, but not above
        // the top of the area.
        if (at.y() + size.height() > area.bottom())
            at.setY(std::max(area.top(), area.bottom() - size.height()));
    }
    menu->popup(at);
}

} // namespace wages
