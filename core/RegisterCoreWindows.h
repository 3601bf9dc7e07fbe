#pragma once

// Registers the core's windows with the window registry: the account-set
// choice and the main window that the start-up opens, and the windows the
// main menu opens from the core (account-set change, about box).
void RegisterCoreWindows();
