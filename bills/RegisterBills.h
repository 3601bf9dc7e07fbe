#pragma once

// Registers the windows of the bill subsystem with the window registry and
// installs its stock pickers; the program's main() calls it once.
void RegisterBills();
