#pragma once

// The opening-balance hub for the main menu, and its entry dialogs.
void RegisterOpeningWindows();
