#pragma once

// Registers the GSP register windows with the window registry.
void RegisterGsp();
