#pragma once

// Registers the retail counter's windows with the window registry.
void RegisterRetail();
