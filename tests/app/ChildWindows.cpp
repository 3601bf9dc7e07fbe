/*
 * Opens the child windows that can be reached only through a button or menu item of another
 * window. A table of routes names the parent's class, the caption to press and, where needed, a
 * step that prepares the parent. attach() registers walkFrom() with the driver for each parent
 * class; when such a window appears, it is visited, its routes are pressed in table order, and it
 * is closed. The pressed routes are collected over all showings, and neverPressed() reports the
 * rest at the end.
 */
#include "tests/app/ChildWindows.h"

#include "tests/app/GridTyping.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

namespace road {

namespace {

// How often a window with children may appear on the road.
constexpr int ShowingsOfAParent = 12;

// The window's own shown and enabled button whose caption starts so, or
// that has that name (a button showing only "…").
QAbstractButton *buttonOf(QWidget *window, const QString &caption)
{
    // findChildren also reaches into dialogs owned by this window, so the button's own window is
    // compared. Captions match by their beginning, object names only as a whole, and the first
    // match wins.
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->window() == window && button->isVisibleTo(window) && button->isEnabled()
            && (PlainCaption(button->text()).startsWith(caption) || button->objectName() == caption))
            return button;
    }
    return nullptr;
}

QAction *menuItemOf(QWidget *window, const QString &caption)
{
    // The actions are read from the menus directly, so no menu has to be opened.
    for (QMenu *menu : window->findChildren<QMenu *>()) {
        for (QAction *item : menu->actions()) {
            if (item->isEnabled() && PlainCaption(item->text()).startsWith(caption))
                return item;
        }
    }
    return nullptr;
}

// Does nothing when there is no such button. In the wizard this shows up later, as its last button
// is then not found and the route is reported as never pressed.
void press(QWidget *window, const QString &caption)
{
    if (QAbstractButton *button = buttonOf(window, caption))
        QTest::mouseClick(button, Qt::LeftButton);
}

// A wage table of every wage item, made through the wizard's pages.
void fillWageTable(QWidget *wizard)
{
    // The steps follow the pages: a name, then all items moved across with >>, then on to the last
    // page, where the route's own button can be pressed.
    if (auto *name = wizard->findChild<QLineEdit *>(QStringLiteral("EdtName"))) {
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Wages1"));
    }
    press(wizard, QStringLiteral("下一步"));
    press(wizard, QStringLiteral(">>"));
    press(wizard, QStringLiteral("下一步"));
}

// Used both for the stored rows and for the typing below: a code typed into the grid has to be one
// that AddWageStaff has put into the database.
constexpr auto WageDept = "01";
constexpr auto WageStaff = "lisi";

// A wage row for the staff member, typed into the entry window's grid, so
// that its filter and batch edit have rows to work on once it is read again.
void typeWageRow(QWidget *entry)
{
    auto *grid = entry->findChild<QTableView *>(QStringLiteral("DBGrid"));
    if (!grid)
        return;
    // pressKey and typeText are given no widget, so the window must be active and the grid focused
    // before they are called.
    activate(entry);
    grid->setFocus();
    pressKey(Qt::Key_F4);
    typeText(QString::fromLatin1(WageDept));
    pressKey(Qt::Key_Tab);
    typeText(QString::fromLatin1(WageStaff));
    pressKey(Qt::Key_Tab);
}

} // namespace

// Looks for the exact text at any depth and clicks its first match in each tree that has one. The
// click goes to the viewport because visualItemRect is measured there; the row must be visible,
// not inside a closed branch.
void ClickTreeRow(QWidget *window, const QString &text)
{
    for (QTreeWidget *tree : window->findChildren<QTreeWidget *>()) {
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        if (!found.isEmpty())
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
    }
}

// Drops the mnemonic mark, spaces and the wide ideographic space, so that "确 定(&O)" becomes
// "确定(O)" and is found by "确定".
QString PlainCaption(QString text)
{
    return text.remove(QLatin1Char('&')).remove(QLatin1Char(' ')).remove(QChar(0x3000)).trimmed();
}

// Has to run before the wage entry window is walked, since typeWageRow types these codes.
void AddWageStaff(platform::db::Connection &db)
{
    db.exec(QStringLiteral("INSERT INTO DeptFile (DeptCode, DeptName) VALUES (?, '业务部')"),
        { QString::fromLatin1(WageDept) });
    db.exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, DeptCode, EnterpriseID, "
                           "StopFlag) VALUES (?, '李四', ?, 0, 0)"),
        { QString::fromLatin1(WageStaff), QString::fromLatin1(WageDept) });
}

QList<ChildRoute> ProgramChildRoutes()
{
    // The text is captured by value because the returned function is called long after this one
    // has ended.
    const auto row = [](const QString &text) { return [text](QWidget *window) { ClickTreeRow(window, text); }; };
    // Routes of the same class are pressed in this order, so a route that others build on must
    // come before them.
    QList<ChildRoute> routes {
        { QStringLiteral("TFrmSetRange"), QStringLiteral("增加用户") },
        { QStringLiteral("TFrmSetRange"), QStringLiteral("授权"), row(QStringLiteral("张三")) },
        { QStringLiteral("TFrmUpdateVoucher"), QStringLiteral("模糊显示凭证") },
        // Criteria dialogs: their OK opens the window they ask for.
        { QStringLiteral("TFrmSearchItem"), QStringLiteral("确定") },
        { QStringLiteral("TFrmRetailFind"), QStringLiteral("确定") },
        // The wizard's last page stores the wage table the list then opens.
        { QStringLiteral("TFrmNewWages"), QStringLiteral("完成"), &fillWageTable },
        { QStringLiteral("TFrmWagesList"), QStringLiteral("打开") },
        { QStringLiteral("TFrmWagesList"), QStringLiteral("筛选") },
        { QStringLiteral("TFrmReport"), QStringLiteral("自定义项目") },
    };
    // Stands ahead of the other routes of its class: the row is typed and read again first, which
    // gives the filter and the batch edit something to work on.
    routes.append({ QStringLiteral("TFrmWagesIn"), QStringLiteral("刷新"), &typeWageRow });
    for (const char *item : { "筛选", "批量修改", "工资发放表", "工资条", "工资汇总表", "配款表", "个人所得税申报表" })
        routes.append({ QStringLiteral("TFrmWagesIn"), QString::fromUtf8(item) });
    for (const char *item :
        { "固定资产清单", "固定资产汇总表", "固定资产折旧计算表", "固定资产变动情况余额表", "筛选" })
        routes.append({ QStringLiteral("TFrmFixedCardL"), QString::fromUtf8(item) });
    return routes;
}

void ChildWindowWalk::attach(RoadDriver &driver, std::function<void(QWidget *window)> visit)
{
    m_driver = &driver;
    m_visit = std::move(visit);
    // A set, so that a class with several routes is registered once per showing and not once per
    // route. walkFrom() goes through all of its routes by itself.
    QSet<QString> parents;
    for (const ChildRoute &route : m_routes)
        parents.insert(route.windowClass);
    // The handlers keep a pointer to this object, so it must outlive the driver's use of them.
    for (const QString &parent : parents)
        for (int i = 0; i < ShowingsOfAParent; ++i)
            driver.onWindow(parent, [this, parent](QWidget *window) { walkFrom(window, parent); });
}

void ChildWindowWalk::walkFrom(QWidget *window, const QString &parent)
{
    m_visit(window);
    m_driver->closedWindows << parent;
    // A press may close and delete the window, as the OK of a criteria dialog can. The guarded
    // pointer then turns null, which ends the loop and skips the close below.
    const QPointer<QWidget> guarded(window);
    for (int i = 0; i < m_routes.size() && guarded; ++i) {
        const ChildRoute &route = m_routes.at(i);
        if (route.windowClass != parent)
            continue;
        // Runs before the button is looked up, because the button may appear or become enabled
        // only through this step.
        if (route.prepare)
            route.prepare(window);
        if (QAbstractButton *button = buttonOf(window, route.button)) {
            // Noted before the click, which may not return until a child window opened by it has
            // closed.
            m_pressed.insert(i);
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (QAction *item = menuItemOf(window, route.button)) {
            m_pressed.insert(i);
            item->trigger();
        }
    }
    if (guarded)
        window->close();
}

// One press in any showing is enough for a route. A route whose window never appeared is listed as
// well, in the same words.
QStringList ChildWindowWalk::neverPressed() const
{
    QStringList never;
    for (int i = 0; i < m_routes.size(); ++i)
        if (!m_pressed.contains(i))
            never << QStringLiteral("%1 has no button %2").arg(m_routes.at(i).windowClass, m_routes.at(i).button);
    return never;
}

} // namespace road
