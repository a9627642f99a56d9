// Test helper: a service that misbehaves as its service name asks.
//   name containing "SlowStop":  answers a stop with STOP_PENDING and never stops
//   name containing "FailStart": reports START_PENDING, then STOPPED with an error
//   any other name:              starts and stops normally
#include <windows.h>
#include <winsvc.h>

#include <cwchar>

namespace {

SERVICE_STATUS_HANDLE g_status = nullptr;
HANDLE g_stop = nullptr;
bool g_slowStop = false;
wchar_t g_name[] = L"probe";

void Report(DWORD state, DWORD exitCode = NO_ERROR) {
  SERVICE_STATUS s{};
  s.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
  s.dwCurrentState = state;
  s.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
  s.dwWin32ExitCode = exitCode;
  s.dwWaitHint = 1000;
  ::SetServiceStatus(g_status, &s);
}

DWORD WINAPI Control(DWORD control, DWORD, void*, void*) {
  if (control != SERVICE_CONTROL_STOP) return control == SERVICE_CONTROL_INTERROGATE ? NO_ERROR
                                                                                     : ERROR_CALL_NOT_IMPLEMENTED;
  Report(SERVICE_STOP_PENDING);
  if (!g_slowStop) ::SetEvent(g_stop);
  return NO_ERROR;
}

void WINAPI ServiceMain(DWORD argc, wchar_t** argv) {
  const wchar_t* name = argc > 0 ? argv[0] : g_name;
  g_status = ::RegisterServiceCtrlHandlerExW(name, Control, nullptr);
  if (!g_status) return;
  Report(SERVICE_START_PENDING);
  if (std::wcsstr(name, L"FailStart")) {
    ::Sleep(300);
    Report(SERVICE_STOPPED, ERROR_SERVICE_SPECIFIC_ERROR);
    return;
  }
  g_slowStop = std::wcsstr(name, L"SlowStop") != nullptr;
  g_stop = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  Report(SERVICE_RUNNING);
  ::WaitForSingleObject(g_stop, INFINITE);
  Report(SERVICE_STOPPED);
}

}  // namespace

int wmain() {
  SERVICE_TABLE_ENTRYW table[] = {{g_name, ServiceMain}, {nullptr, nullptr}};
  return ::StartServiceCtrlDispatcherW(table) ? 0 : 1;
}
