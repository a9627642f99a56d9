// msaa_probe: reads the installer window the way a screen reader does, through
// Microsoft Active Accessibility from another process.
//
//   msaa_probe dump TITLE          the client and each child, one line each:
//                                  "client role=10 children=6 name=... description=..."
//                                  "child 3 role=43 state=0x100000 name=... value=... action=..."
//   msaa_probe press TITLE NAME    the default action of the child of that name (exit 1 if none)
//   msaa_probe listen TITLE SECS   the window's WinEvents for SECS seconds, one line each as they
//                                  come: "focus child=1 name=...", "reorder child=0", ...
//   msaa_probe ready TITLE NAMES SECS
//                                  waits at most SECS seconds until a push button named one of
//                                  NAMES is shown and available (exit 1 if not); NAMES is the
//                                  UTF-8 of "Agree|Stimme zu|..." in hexadecimal digits, which
//                                  pass any command line whatever the locale
//
// Texts are printed as UTF-8, with a line break written as \n. Exit 2: no such
// window; 3: no accessible object.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

std::string Utf8(const wchar_t* text, int length = -1) {
  if (!text) return {};
  std::wstring w = length < 0 ? std::wstring(text) : std::wstring(text, static_cast<std::size_t>(length));
  std::wstring escaped;
  for (wchar_t c : w) {
    if (c == L'\r') continue;
    if (c == L'\n') escaped += L"\\n";
    else escaped += c;
  }
  const int n = WideCharToMultiByte(CP_UTF8, 0, escaped.c_str(), static_cast<int>(escaped.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, escaped.c_str(), static_cast<int>(escaped.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::string Take(BSTR b) {
  std::string s = b ? Utf8(b, static_cast<int>(SysStringLen(b))) : std::string();
  if (b) SysFreeString(b);
  return s;
}

VARIANT Child(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

std::string NameOf(IAccessible* a, LONG id) {
  BSTR b = nullptr;
  a->get_accName(Child(id), &b);
  return Take(b);
}

LONG RoleOf(IAccessible* a, LONG id) {
  VARIANT r;
  VariantInit(&r);
  if (FAILED(a->get_accRole(Child(id), &r)) || r.vt != VT_I4) return -1;
  return r.lVal;
}

HWND FindInstaller(const wchar_t* title) { return FindWindowW(nullptr, title); }

IAccessible* ClientOf(HWND window) {
  IAccessible* a = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&a))))
    return nullptr;
  return a;
}

int Dump(IAccessible* a) {
  LONG count = 0;
  a->get_accChildCount(&count);
  BSTR description = nullptr;
  a->get_accDescription(Child(CHILDID_SELF), &description);
  std::printf("client role=%ld children=%ld name=%s description=%s\n", RoleOf(a, CHILDID_SELF), count,
              NameOf(a, CHILDID_SELF).c_str(), Take(description).c_str());
  for (LONG i = 1; i <= count; ++i) {
    VARIANT state;
    VariantInit(&state);
    a->get_accState(Child(i), &state);
    BSTR value = nullptr, action = nullptr;
    a->get_accValue(Child(i), &value);
    a->get_accDefaultAction(Child(i), &action);
    std::printf("child %ld role=%ld state=0x%lx name=%s value=%s action=%s\n", i, RoleOf(a, i),
                state.vt == VT_I4 ? state.lVal : -1L, NameOf(a, i).c_str(), Take(value).c_str(),
                Take(action).c_str());
  }
  return 0;
}

int Press(IAccessible* a, const std::string& name) {
  LONG count = 0;
  a->get_accChildCount(&count);
  for (LONG i = 1; i <= count; ++i) {
    if (NameOf(a, i) != name) continue;
    const HRESULT hr = a->accDoDefaultAction(Child(i));
    std::printf("pressed %ld: 0x%lx\n", i, static_cast<unsigned long>(hr));
    return SUCCEEDED(hr) ? 0 : 1;
  }
  std::printf("no child named %s\n", name.c_str());
  return 1;
}

// Whether the window shows a push button of one of the names ('|' between them)
// that is not unavailable.
bool ButtonReady(IAccessible* a, const std::string& names) {
  LONG count = 0;
  a->get_accChildCount(&count);
  for (LONG i = 1; i <= count; ++i) {
    if (RoleOf(a, i) != ROLE_SYSTEM_PUSHBUTTON) continue;
    if (("|" + names + "|").find("|" + NameOf(a, i) + "|") == std::string::npos) continue;
    VARIANT state;
    VariantInit(&state);
    if (SUCCEEDED(a->get_accState(Child(i), &state)) && state.vt == VT_I4 &&
        !(state.lVal & STATE_SYSTEM_UNAVAILABLE))
      return true;
  }
  return false;
}

std::string FromHex(const wchar_t* hex) {
  std::string out;
  for (const wchar_t* p = hex; p[0] && p[1]; p += 2) {
    const wchar_t pair[3] = {p[0], p[1], 0};
    out += static_cast<char>(std::wcstoul(pair, nullptr, 16));
  }
  return out;
}

int Ready(const wchar_t* title, const std::string& names, int seconds) {
  const DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
  bool seen = false;
  do {
    if (HWND window = FindInstaller(title)) {
      seen = true;
      if (IAccessible* a = ClientOf(window)) {
        const bool ready = ButtonReady(a, names);
        a->Release();
        if (ready) return 0;
      }
    } else if (seen) {
      std::puts("the window has gone");
      return 2;
    }
    Sleep(100);
  } while (static_cast<LONG>(end - GetTickCount()) > 0);
  std::printf("no available button named %s\n", names.c_str());
  return 1;
}

HWND g_window = nullptr;

const char* EventName(DWORD event) {
  switch (event) {
    case EVENT_OBJECT_FOCUS: return "focus";
    case EVENT_OBJECT_NAMECHANGE: return "namechange";
    case EVENT_OBJECT_VALUECHANGE: return "valuechange";
    case EVENT_OBJECT_STATECHANGE: return "statechange";
    case EVENT_OBJECT_REORDER: return "reorder";
    case EVENT_SYSTEM_ALERT: return "alert";
    default: return nullptr;
  }
}

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
  const char* name = EventName(event);
  if (!name || window != g_window || object != OBJID_CLIENT) return;
  std::string text;
  IAccessible* a = nullptr;
  VARIANT c;
  VariantInit(&c);
  if (SUCCEEDED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object), static_cast<DWORD>(child), &a, &c)) &&
      a) {
    BSTR b = nullptr;
    a->get_accName(c, &b);
    text = Take(b);
    a->Release();
  }
  std::printf("%s child=%ld name=%s\n", name, child, text.c_str());
  std::fflush(stdout);
}

int Listen(HWND window, int seconds) {
  g_window = window;
  // Every process: Wine (8.0) delivers nothing to an out-of-context hook that
  // names the window's process; the callback keeps to the window instead.
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, OnEvent, 0, 0, WINEVENT_OUTOFCONTEXT);
  if (!hook) return 3;
  std::printf("listening\n");
  std::fflush(stdout);
  const DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
  while (static_cast<LONG>(end - GetTickCount()) > 0 && IsWindow(window)) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  UnhookWinEvent(hook);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fputs("usage: msaa_probe dump|press|listen|ready TITLE [NAME|SECONDS] [SECONDS]\n", stderr);
    return 4;
  }
  CoInitialize(nullptr);
  const std::wstring command = argv[1];
  if (command == L"ready" && argc > 4) return Ready(argv[2], FromHex(argv[3]), _wtoi(argv[4]));
  HWND window = FindInstaller(argv[2]);
  if (!window) {
    std::puts("no window");
    return 2;
  }
  if (command == L"listen") return Listen(window, argc > 3 ? _wtoi(argv[3]) : 10);
  IAccessible* a = ClientOf(window);
  if (!a) {
    std::puts("no accessible object");
    return 3;
  }
  int rc = 4;
  if (command == L"dump") rc = Dump(a);
  if (command == L"press" && argc > 3) rc = Press(a, Utf8(argv[3]));
  a->Release();
  CoUninitialize();
  return rc;
}
