#pragma once

// Registers the desk tools (agenda and reminder pop-up, business cards,
// notepad, calculator) and the data exchange by class name, and installs
// the calculator that F9 opens.
void RegisterDeskTools();
