// The Browse button's folder dialog; see folder_dialog.h.
#include "app/folder_dialog.h"

#include <ole2.h>
#include <shlobj.h>

#include "system/win_handles.h"

namespace touch {
namespace {

// The new dialog style (resizable, with its edit box) needs OLE on the calling
// thread for as long as the dialog is open.
struct OleScope {
  bool ok = SUCCEEDED(::OleInitialize(nullptr));
  ~OleScope() {
    if (ok) ::OleUninitialize();
  }
};

// Selects the start folder as soon as the dialog exists; lpData is its path.
int CALLBACK SelectStartFolder(HWND dialog, UINT message, LPARAM, LPARAM lpData) {
  if (message == BFFM_INITIALIZED && lpData != 0) SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, lpData);
  return 0;
}

}  // namespace

bool BrowseForFolder(HWND owner, const std::u16string& startFolder, const std::u16string& instruction,
                     std::u16string& chosen) {
  OleScope ole;
  wchar_t displayName[MAX_PATH] = {};
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.pidlRoot = nullptr;  // the whole namespace
  info.pszDisplayName = displayName;
  info.lpszTitle = W(instruction);
  // Only file-system folders can be chosen; BIF_USENEWUI is the new style with
  // its edit box.
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_USENEWUI;
  info.lpfn = SelectStartFolder;
  info.lParam = startFolder.empty() ? 0 : reinterpret_cast<LPARAM>(W(startFolder));
  // The dialog disables its owner only once it has been created, so a click that
  // lands on the wizard in between would still press a button behind the dialog:
  // the window is disabled first and enabled again after the dialog has gone.
  const bool wasEnabled = owner != nullptr && EnableWindow(owner, FALSE) == FALSE;
  LPITEMIDLIST item = SHBrowseForFolderW(&info);
  if (wasEnabled) EnableWindow(owner, TRUE);
  if (item == nullptr) return false;

  wchar_t folder[MAX_PATH] = {};
  const bool found = SHGetPathFromIDListW(item, folder) != FALSE;
  if (found) chosen = U(folder);
  ComPtr<IMalloc> allocator;
  if (SUCCEEDED(SHGetMalloc(allocator.put()))) allocator->Free(item);
  return found;
}

}  // namespace touch
