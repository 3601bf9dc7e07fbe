#pragma once

#include <QDeadlineTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

namespace road {

// Plays the user in front of the running program. A timer looks at the
// windows on screen; a window whose class has an action gets that action
// (once), any other window that appears is checked and closed, and any
// message window is written down as a fault and closed. Actions run from
// the event queue, so a window they open runs its own modal loop while
// the driver keeps watching.
class RoadDriver : public QObject
{
public:
    using Action = std::function<void(QWidget *window)>;

    // Gives up after milliseconds: the road is a fault then, and every window
    // is closed so that the program ends and the test can report.
    explicit RoadDriver(int milliseconds = 120000);
    ~RoadDriver() override;

    // The action for the next window of this class that appears.
    void onWindow(const QString &className, Action action);
    // The action for every window, message windows included, that has no
    // action of its own; it closes the window itself.
    void onEveryOtherWindow(Action action) { m_otherAction = std::move(action); }
    // A question the program rightly asks on the way (a bill window asks
    // before it closes): the driver answers it with the first button
    // instead of counting it as a fault.
    void answerQuestion(const QString &text) { m_questions << text; }
    bool gaveUp() const { return m_gaveUp; }
    // Windows that the driver neither acts on nor closes (the main window).
    void leaveOpen(QWidget *window) { m_leftOpen.insert(window); }

    // What went wrong: message windows, half-built windows, windows that
    // would not close.
    QStringList faults;
    // Class names of the windows that appeared and were closed, in order.
    QStringList closedWindows;

    // Why a window is not finished, or an empty text.
    static QString halfBuiltReason(QWidget *window);
    // The texts of a message window (the program's or Qt's), or empty when
    // window is none.
    static QString messageText(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void poll();
    void handle(QWidget *window);

    void giveUp();

    QTimer m_timer;
    QDeadlineTimer m_deadline;
    bool m_gaveUp = false;
    QHash<QString, QList<Action>> m_actions;
    Action m_otherAction;
    QStringList m_questions;
    QSet<QWidget *> m_leftOpen;
    QHash<QWidget *, int> m_seenTicks;
    QSet<QWidget *> m_handled;
};

// Processes events until done() holds or the time runs out; false on time out.
bool waitUntil(const std::function<bool()> &done, int milliseconds = 20000);

} // namespace road
