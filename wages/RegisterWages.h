#pragma once

// Registers the wage windows with the window registry.
void RegisterWages();
