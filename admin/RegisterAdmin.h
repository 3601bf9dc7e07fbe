#pragma once

// Registers the system-administration windows with the window registry.
void RegisterAdminWindows();
