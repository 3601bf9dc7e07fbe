#pragma once

#include "tests/app/RoadDriver.h"

#include "platform/db/Connection.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace road {

// A caption as the routes name it: no accelerator mark, no blanks.
QString PlainCaption(QString text);

// Clicks the row of the window's trees that shows the text.
void ClickTreeRow(QWidget *window, const QString &text);

// A way from a window to a child window: a button of the window whose
// caption starts so or that has that name (or an item of its drop-down
// menus whose caption starts so), pressed once the window was looked at. prepare runs first, when given, and fills what the child
// needs (a tree row picked, a wizard's pages).
struct ChildRoute
{
    QString windowClass;
    QString button;
    std::function<void(QWidget *window)> prepare = {};
};

// The routes to the child windows the menu's windows open: the rights'
// windows, the voucher filter, the criteria dialogs' windows, and the wage
// and fixed-asset windows behind a wage table (which the road makes through
// the wizard, with a row for the staff of AddWageStaff) and behind the asset
// list's reports.
QList<ChildRoute> ProgramChildRoutes();
// A department and a member of its staff, for the wage table's row.
void AddWageStaff(platform::db::Connection &db);

// Has the driver, at each showing of a window with routes, call visit on
// the window, press its routes one after the other (the driver handles each
// child that opens, as any other window) and close it.
class ChildWindowWalk
{
public:
    explicit ChildWindowWalk(QList<ChildRoute> routes)
        : m_routes(std::move(routes))
    {
    }

    void attach(RoadDriver &driver, std::function<void(QWidget *window)> visit);
    // The routes whose button was never found shown and enabled: a window
    // may lack one at some of its showings (a report kind without columns to
    // choose), never at all of them.
    QStringList neverPressed() const;

private:
    void walkFrom(QWidget *window, const QString &parent);

    QList<ChildRoute> m_routes;
    RoadDriver *m_driver = nullptr;
    std::function<void(QWidget *window)> m_visit;
    QSet<int> m_pressed;
};

} // namespace road
