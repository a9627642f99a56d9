// The folder dialog behind the Browse button: the shell's folder browser, owned by
// the installer window (which it disables while it is open, so the wizard waits
// for the choice), opening at the current base folder and offering only folders
// of the file system, with an edit box for a typed path.
#pragma once

#include <windows.h>

#include <string>

namespace touch {

// Shows the dialog over owner with startFolder selected (when it exists) and
// instruction (the chosen language's) above the folders. True when a folder with
// a file-system path was chosen; chosen is then that path as the shell gives it.
// Cancelling, or an item without a path, returns false.
bool BrowseForFolder(HWND owner, const std::u16string& startFolder, const std::u16string& instruction,
                     std::u16string& chosen);

}  // namespace touch
