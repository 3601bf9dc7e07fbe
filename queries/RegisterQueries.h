#pragma once

// Registers the query and analysis windows with the window registry.
void RegisterQueries();
