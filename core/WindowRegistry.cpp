/*
 * Keeps one process-wide table from class name to opener, which the functions here share. A window
 * can be opened by name only after its opener has been registered, and nothing here locks the
 * table.
 */
#include "core/WindowRegistry.h"

#include <QHash>

namespace WindowRegistry {

namespace {
// The table is created on the first call, so a registration works however early in the program it
// happens.
QHash<QString, Opener> &openers()
{
    static QHash<QString, Opener> table;
    return table;
}
} // namespace

void registerWindow(const QString &className, Opener opener)
{
    // Registering a class name again replaces its earlier opener.
    openers().insert(className, std::move(opener));
}

void unregisterWindow(const QString &className)
{
    openers().remove(className);
}

bool isRegistered(const QString &className)
{
    return openers().contains(className);
}

bool openWindow(const QString &className)
{
    const auto it = openers().constFind(className);
    if (it == openers().constEnd())
        return false;
    (*it)();
    // True means that the opener was run; an opener returns nothing, so its outcome is not
    // reported.
    return true;
}

QStringList registeredClasses()
{
    // The names come in the hash's order, which is arbitrary; a caller that shows them has to sort
    // them.
    return openers().keys();
}

} // namespace WindowRegistry
