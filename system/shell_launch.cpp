// The desktop shell's ShellExecute, reached through its folder view.
#include "system/shell_launch.h"

#include <windows.h>
#include <exdisp.h>
#include <oleauto.h>
#include <servprov.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>

#include "core/path_helpers.h"
#include "system/win_handles.h"

namespace touch {
namespace {

struct ComScope {
  bool ok = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  ~ComScope() {
    if (ok) ::CoUninitialize();
  }
};

// A BSTR owned for the length of one call.
struct OwnedBstr {
  BSTR value;
  explicit OwnedBstr(const std::u16string& text) : value(::SysAllocStringLen(W(text), static_cast<UINT>(text.size()))) {}
  ~OwnedBstr() { ::SysFreeString(value); }
  OwnedBstr(const OwnedBstr&) = delete;
  OwnedBstr& operator=(const OwnedBstr&) = delete;
};

// A VARIANT holding a BSTR it does not own (the OwnedBstr does).
VARIANT Text(const OwnedBstr& text) {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = text.value;
  return v;
}

// The shell's automation object, found through the desktop's folder view.
bool DesktopShell(ComPtr<IShellDispatch2>& out) {
  ComPtr<IShellWindows> windows;
  if (FAILED(::CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                windows.put_void())))
    return false;
  VARIANT location;
  ::VariantInit(&location);
  location.vt = VT_I4;
  location.lVal = CSIDL_DESKTOP;
  VARIANT empty;
  ::VariantInit(&empty);
  long window = 0;
  ComPtr<IDispatch> desktop;
  if (windows->FindWindowSW(&location, &empty, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH,
                            reinterpret_cast<IDispatch**>(desktop.put_void())) != S_OK ||
      !desktop)
    return false;
  ComPtr<IServiceProvider> provider;
  if (FAILED(desktop->QueryInterface(IID_IServiceProvider, provider.put_void()))) return false;
  ComPtr<IShellBrowser> browser;
  if (FAILED(provider->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.put_void()))) return false;
  ComPtr<IShellView> view;
  if (FAILED(browser->QueryActiveShellView(reinterpret_cast<IShellView**>(view.put_void()))) || !view) return false;
  ComPtr<IDispatch> background;
  if (FAILED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.put_void()))) return false;
  ComPtr<IShellFolderViewDual> folderView;
  if (FAILED(background->QueryInterface(IID_IShellFolderViewDual, folderView.put_void()))) return false;
  ComPtr<IDispatch> application;
  if (FAILED(folderView->get_Application(reinterpret_cast<IDispatch**>(application.put_void()))) || !application)
    return false;
  return SUCCEEDED(application->QueryInterface(IID_IShellDispatch2, out.put_void()));
}

}  // namespace

bool StartThroughShell(const std::u16string& program, const std::u16string* arguments, int showMode) {
  ComScope com;
  if (!com.ok) return false;
  ComPtr<IShellDispatch2> shell;
  if (!DesktopShell(shell)) return false;
  const OwnedBstr file(program);
  const OwnedBstr args(arguments ? *arguments : std::u16string());
  const OwnedBstr folder(CutLastComponent(program));
  const OwnedBstr verb(u"open");
  VARIANT show;
  ::VariantInit(&show);
  show.vt = VT_I4;
  show.lVal = showMode;
  return SUCCEEDED(shell->ShellExecute(file.value, Text(args), Text(folder), Text(verb), show));
}

}  // namespace touch
