#pragma once

#include <QApplication>

#include <exception>
#include <functional>

namespace platform {

// The application object. Every event is dispatched through notify(), the one
// place where an exception leaving a handler is caught: the silent abort is
// dropped, everything else goes to the installed handler and the program
// returns to its message loop.
class Application : public QApplication
{
public:
    using ErrorHandler = std::function<void(const std::exception &)>;

    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    static void setErrorHandler(ErrorHandler handler);
    // Runs fn the way an event handler runs: the silent abort ends it quietly,
    // other errors reach the handler. Returns false when fn did not finish.
    static bool runGuarded(const std::function<void()> &fn);
    static void reportError(const std::exception &error);
};

} // namespace platform
