#pragma once

// Registers the windows of master data by class name, so the main menu and
// the lookups of other subsystems open them.
void RegisterMasterData();
