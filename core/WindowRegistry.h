#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The menu and the picture shortcuts open windows of other subsystems by
// class name: each subsystem registers its windows' openers in one function of
// its own, and the program's main() calls those functions before start-up.
namespace WindowRegistry {

using Opener = std::function<void()>;

void registerWindow(const QString &className, Opener opener);
void unregisterWindow(const QString &className);
bool isRegistered(const QString &className);
// Runs the opener; returns false when no window of that class is registered.
bool openWindow(const QString &className);
QStringList registeredClasses();

} // namespace WindowRegistry
