// The product's service: it registers with the service control manager, reports
// running, and waits until it is asked to stop. It keeps the touch device's
// settings alive in a real product; here it only holds its state honestly.
#include <windows.h>
#include <winsvc.h>

#include "system/dll_search.h"

namespace {

SERVICE_STATUS_HANDLE g_statusHandle = nullptr;
HANDLE g_stopEvent = nullptr;
wchar_t g_name[] = L"touchsvc";

void Report(DWORD state, DWORD exitCode = NO_ERROR, DWORD waitHint = 0) {
  SERVICE_STATUS status{};
  status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
  status.dwCurrentState = state;
  status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN : 0;
  status.dwWin32ExitCode = exitCode;
  status.dwWaitHint = waitHint;
  ::SetServiceStatus(g_statusHandle, &status);
}

DWORD WINAPI Control(DWORD control, DWORD, void*, void*) {
  switch (control) {
    case SERVICE_CONTROL_STOP:
    case SERVICE_CONTROL_SHUTDOWN:
      Report(SERVICE_STOP_PENDING, NO_ERROR, 1000);
      ::SetEvent(g_stopEvent);
      return NO_ERROR;
    case SERVICE_CONTROL_INTERROGATE:
      return NO_ERROR;
  }
  return ERROR_CALL_NOT_IMPLEMENTED;
}

void WINAPI ServiceMain(DWORD argc, wchar_t** argv) {
  const wchar_t* name = argc > 0 && argv[0] ? argv[0] : g_name;
  g_statusHandle = ::RegisterServiceCtrlHandlerExW(name, Control, nullptr);
  if (!g_statusHandle) return;
  Report(SERVICE_START_PENDING, NO_ERROR, 1000);
  g_stopEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!g_stopEvent) {
    Report(SERVICE_STOPPED, ::GetLastError());
    return;
  }
  Report(SERVICE_RUNNING);
  ::WaitForSingleObject(g_stopEvent, INFINITE);
  ::CloseHandle(g_stopEvent);
  Report(SERVICE_STOPPED);
}

}  // namespace

int wmain() {
  touch::LimitDllSearchToSystemFolder();
  // The name is ignored for an own-process service; the manager starts the one
  // entry it has.
  SERVICE_TABLE_ENTRYW table[] = {{g_name, ServiceMain}, {nullptr, nullptr}};
  return ::StartServiceCtrlDispatcherW(table) ? 0 : 1;
}
