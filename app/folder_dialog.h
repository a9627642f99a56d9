// The folder dialog behind the Browse button: the shell's folder browser, owned by
// the installer window (which it disables while it is open, so the wizard waits
// for the choice), opening at the current base folder and offering only folders
// of the file system, with an edit box for a typed path.
#pragma once

#include <windows.h>

#include <string>

namespace touch {

// The title of the dialog, the same in every language.
inline constexpr wchar_t kFolderDialogTitle[] = L"\u9009\u62e9\u76ee\u6807\u8def\u5f84";  // "选择目标路径"

// Shows the dialog over owner with startFolder selected (when it exists). True
// when a folder with a file-system path was chosen; chosen is then that path as
// the shell gives it. Cancelling, or an item without a path, returns false.
bool BrowseForFolder(HWND owner, const std::u16string& startFolder, std::u16string& chosen);

}  // namespace touch
