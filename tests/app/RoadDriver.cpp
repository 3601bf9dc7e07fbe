/*
 * Watches the program's top-level windows from a timer and deals with one at a time: it runs the
 * action registered for the window's class, answers a known question, or checks the window and
 * closes it. poll() picks the window and counts how long it has been seen, handle() decides what
 * to do and queues it, and the event filter clears the counts when a window is shown or hidden.
 * Problems gather in faults for the test to read. Two free functions stand beside the driver: one
 * lists a window's texts as JSON, the other runs events until a condition holds.
 */
#include "tests/app/RoadDriver.h"

#include "core/KvPanel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QTabBar>
#include <QWidget>

namespace road {

namespace {

// The two counts below are in units of this interval: 2 polls are about 30 ms, 400 polls about 6
// seconds.
constexpr int PollMilliseconds = 15;
// A window is acted on once it has been on screen this many polls, so that
// its show handler has run.
constexpr int SettleTicks = 2;
// A window still on screen this many polls after it was closed is a fault.
constexpr int StuckTicks = 400;

bool isMessageWindow(const QWidget *window)
{
    return window->inherits("TFrmMessage") || window->inherits("QMessageBox");
}

QString classOf(const QWidget *window)
{
    // This is the exact class, unlike inherits(): an action registered under a base class name
    // does not match a derived window.
    return QString::fromLatin1(window->metaObject()->className());
}

} // namespace

// The time limit runs from construction, not from the first window. The application object must
// already exist and must outlive the driver, as the destructor reaches it too.
RoadDriver::RoadDriver(int milliseconds)
    : m_deadline(milliseconds)
{
    m_timer.setInterval(PollMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &RoadDriver::poll);
    m_timer.start();
    qApp->installEventFilter(this);
}

RoadDriver::~RoadDriver()
{
    qApp->removeEventFilter(this);
}

bool RoadDriver::eventFilter(QObject *watched, QEvent *event)
{
    // A window kept for reuse is hidden and shown again between two polls
    // (the bill windows of one family): each showing is a new window here.
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->isWindow()) {
        m_seenTicks.remove(static_cast<QWidget *>(watched));
        m_handled.remove(static_cast<QWidget *>(watched));
    }
    // False lets the event go on to its receiver; the driver only listens.
    return false;
}

void RoadDriver::onWindow(const QString &className, Action action)
{
    // Actions for one class queue up: the first showing takes the first, the next showing the
    // second.
    m_actions[className].append(std::move(action));
}

QString RoadDriver::messageText(QWidget *window)
{
    if (!window)
        return {};
    if (auto *box = qobject_cast<QMessageBox *>(window))
        return box->text();
    // Any other window gives its non-empty labels joined by spaces, so a text passed to
    // answerQuestion() must equal that whole joined string.
    QStringList texts;
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            texts << label->text();
    }
    return texts.join(QLatin1Char(' '));
}

QString RoadDriver::halfBuiltReason(QWidget *window)
{
    if (window->windowTitle().trimmed().isEmpty())
        return QStringLiteral("has no title");
    for (QAbstractItemView *grid : window->findChildren<QAbstractItemView *>()) {
        // Visibility is judged relative to the window, so parts hidden on purpose are not
        // reported.
        if (!grid->isVisibleTo(window))
            continue;
        if (!grid->model())
            return QStringLiteral("grid %1 has no model").arg(grid->objectName());
        if (grid->model()->columnCount() == 0 && grid->inherits("QTableView"))
            return QStringLiteral("grid %1 has no columns").arg(grid->objectName());
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty() || !button->inherits("TKvPanel"))
            continue;
        // The mnemonic mark is not drawn, so "&Save" is measured as "Save".
        const QString caption = button->text().remove(QLatin1Char('&'));
        if (button->fontMetrics().horizontalAdvance(caption) > button->width())
            return QStringLiteral("button \"%1\" cuts its caption").arg(caption);
    }
    return {};
}

void RoadDriver::giveUp()
{
    // poll() comes here on every tick once the time is up, which also closes windows opened later;
    // the flag keeps the fault to a single entry.
    if (!m_gaveUp)
        faults << QStringLiteral("the road did not come to its end in time");
    m_gaveUp = true;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->done(QDialog::Rejected);
        else
            window->hide();
    }
    QCoreApplication::quit();
}

void RoadDriver::poll()
{
    if (m_deadline.hasExpired()) {
        giveUp();
        return;
    }
    // A window that left the screen starts afresh when it comes back (the
    // bill windows are kept and shown again for the next kind).
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = m_seenTicks.begin(); it != m_seenTicks.end();) {
        // The list is asked before the pointer is used, since the window may have been destroyed
        // since the last poll.
        if (!windows.contains(it.key()) || !it.key()->isVisible())
            it = m_seenTicks.erase(it);
        else
            ++it;
    }
    for (auto it = m_handled.begin(); it != m_handled.end();) {
        // A window whose count was dropped is forgotten here too, so that it can be handled again
        // when it returns.
        if (!m_seenTicks.contains(*it))
            it = m_handled.erase(it);
        else
            ++it;
    }
    // An active modal window goes first, because it blocks input to the windows beneath it.
    QWidget *top = QApplication::activeModalWidget();
    if (!top) {
        for (QWidget *window : windows) {
            if (window->isVisible() && !m_leftOpen.contains(window) && !window->inherits("QMenu")) {
                top = window;
                break;
            }
        }
    }
    // The splash closes itself.
    if (!top || m_leftOpen.contains(top) || top->inherits("Tfrm_logo"))
        return;
    // A new entry starts at 0, so the first sight counts 1 and the second poll reaches
    // SettleTicks. Only the chosen window is counted: one beneath a modal dialog stands still and
    // is not taken for stuck.
    const int ticks = ++m_seenTicks[top];
    if (ticks == SettleTicks && !m_handled.contains(top)) {
        m_handled.insert(top);
        handle(top);
        return;
    }
    if (ticks >= StuckTicks && m_handled.contains(top)) {
        faults << QStringLiteral("%1 \"%2\" would not close").arg(classOf(top), top->windowTitle());
        // Forgetting the window starts its count afresh, so if it stays on screen it is handled
        // once more.
        m_seenTicks.remove(top);
        m_handled.remove(top);
        if (auto *dialog = qobject_cast<QDialog *>(top))
            dialog->done(QDialog::Rejected);
        else
            top->hide();
    }
}

void RoadDriver::handle(QWidget *window)
{
    const QString className = classOf(window);
    if (qEnvironmentVariableIsSet("ROAD_DEBUG"))
        qWarning("road: %s \"%s\" %s", qPrintable(className), qPrintable(window->windowTitle()),
            qPrintable(messageText(window).left(40)));
    QPointer<QWidget> guarded(window);
    auto &actions = m_actions[className];
    if (!actions.isEmpty()) {
        // Taken off the list before it runs, so each action serves one showing. The guarded
        // pointer covers a window destroyed before the queued call.
        Action action = actions.takeFirst();
        QTimer::singleShot(0, this, [guarded, action] {
            if (guarded)
                action(guarded);
        });
        return;
    }
    // A known question is kept from the catch-all action so that it still gets its first button
    // pressed below. The text stays listed, so it is answered each time it appears.
    const bool question
        = isMessageWindow(window) && window->inherits("TFrmMessage") && m_questions.contains(messageText(window));
    if (m_otherAction && !question) {
        closedWindows << className;
        QTimer::singleShot(0, this, [this, guarded] {
            if (guarded)
                m_otherAction(guarded);
        });
        return;
    }
    if (isMessageWindow(window)) {
        const QString text = messageText(window);
        if (window->inherits("TFrmMessage") && m_questions.contains(text)) {
            QTimer::singleShot(0, this, [guarded] {
                if (auto *first = guarded ? guarded->findChild<TKvPanel *>(QStringLiteral("Panel1")) : nullptr)
                    first->click();
            });
            return;
        }
        faults << QStringLiteral("message: %1").arg(text);
    } else if (const QString reason = halfBuiltReason(window); !reason.isEmpty())
        faults << QStringLiteral("%1 \"%2\" %3").arg(className, window->windowTitle(), reason);
    closedWindows << className;
    if (beforeClosing && !isMessageWindow(window))
        beforeClosing(window);
    // Pictures are named by class, so a later window of the same class overwrites the earlier one.
    const QString shots = qEnvironmentVariable("RUVA_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        window->grab().save(QStringLiteral("%1/road-%2.png").arg(shots, className));
    // Closing may itself bring up a question; queued, it runs after poll() has returned, and the
    // driver can answer. A refused close is caught by StuckTicks.
    QTimer::singleShot(0, this, [guarded] {
        if (guarded)
            guarded->close();
    });
}

QString WindowTexts(QWidget *window, const QString &helpPage)
{
    QJsonObject object;
    object.insert(QStringLiteral("class"), classOf(window));
    object.insert(QStringLiteral("title"), window->windowTitle());
    object.insert(QStringLiteral("page"), helpPage);
    QJsonArray labels, buttons, checks, boxes, tabs, columns;
    // Trims each text and keeps the first of equal ones: " Name " and "Name" give one entry.
    const auto add = [](QJsonArray &list, const QString &text) {
        const QString clean = text.trimmed();
        if (!clean.isEmpty() && !list.contains(clean))
            list.append(clean);
    };
    for (QWidget *child : window->findChildren<QWidget *>()) {
        // Skips child windows such as dialogs, which are descendants but have their own texts.
        if (child->window() != window || !child->isVisibleTo(window))
            continue;
        // A checkable TKvPanel still counts as a button; other checkable buttons go to checks.
        if (auto *label = qobject_cast<QLabel *>(child))
            add(labels, label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(child))
            add(button->isCheckable() && !button->inherits("TKvPanel") ? checks : buttons, button->text());
        else if (auto *group = qobject_cast<QGroupBox *>(child))
            add(boxes, group->title());
        else if (auto *tabBar = qobject_cast<QTabBar *>(child)) {
            for (int i = 0; i < tabBar->count(); ++i)
                add(tabs, tabBar->tabText(i));
        } else if (auto *view = qobject_cast<QAbstractItemView *>(child); view && view->model()) {
            for (int i = 0; i < view->model()->columnCount(); ++i)
                add(columns, view->model()->headerData(i, Qt::Horizontal).toString());
        }
    }
    object.insert(QStringLiteral("labels"), labels);
    object.insert(QStringLiteral("buttons"), buttons);
    object.insert(QStringLiteral("checks"), checks);
    object.insert(QStringLiteral("boxes"), boxes);
    object.insert(QStringLiteral("tabs"), tabs);
    object.insert(QStringLiteral("columns"), columns);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The condition is tested before the clock, so one that already holds succeeds even with 0
// milliseconds. done() is called many times, and a modal loop started by an event here can hold
// the wait past its limit.
bool waitUntil(const std::function<bool()> &done, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace road
