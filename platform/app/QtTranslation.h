#pragma once

namespace platform {

// Loads Qt's own Simplified Chinese texts (the standard buttons, file and
// print dialogs), so that nothing on screen speaks English. Returns false
// when the translation is not installed; the program runs on then.
bool InstallQtChineseTranslation();

} // namespace platform
