#pragma once

// Registers the windows of every subsystem that ruvavazudu links, so the menu
// and the picture shortcuts can open them. The program calls it once before
// start-up; a test calls it to check that no subsystem is left out.
void RegisterSubsystems();
