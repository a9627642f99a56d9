#include "system/service_control.h"

#include "core/elapsed_time.h"
#include "core/path_helpers.h"

#include <vector>

namespace touch {
namespace {

UniqueService OpenManager() {
  return UniqueService(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
}

Result QueryState(SC_HANDLE service, DWORD& state) {
  SERVICE_STATUS_PROCESS status{};
  DWORD needed = 0;
  if (!::QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status),
                              sizeof(status), &needed)) {
    return LastError();
  }
  state = status.dwCurrentState;
  return Done();
}

// The error is read before the manager's handle is closed.
UniqueService OpenServiceByName(const std::u16string& name, Result& outcome) {
  UniqueService manager = OpenManager();
  if (!manager) {
    outcome = LastError();
    return {};
  }
  UniqueService service(::OpenServiceW(manager.get(), W(name), SERVICE_ALL_ACCESS));
  outcome = service ? Done() : LastError();
  return service;
}

}  // namespace

UniqueService OpenServiceByName(const std::u16string& name) {
  Result outcome;
  return OpenServiceByName(name, outcome);
}

bool ServiceExists(const std::u16string& name) { return static_cast<bool>(OpenServiceByName(name)); }

bool ServiceProgramPath(const std::u16string& name, std::u16string& out) {
  UniqueService manager(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
  if (!manager) return false;
  UniqueService service(::OpenServiceW(manager.get(), W(name), SERVICE_QUERY_CONFIG));
  if (!service) return false;
  DWORD needed = 0;
  ::QueryServiceConfigW(service.get(), nullptr, 0, &needed);
  if (needed < sizeof(QUERY_SERVICE_CONFIGW)) return false;
  std::vector<std::uint64_t> buffer((needed + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
  auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
  if (!::QueryServiceConfigW(service.get(), config, needed, &needed) || !config->lpBinaryPathName) return false;
  return ProgramOfCommand(reinterpret_cast<const char16_t*>(config->lpBinaryPathName), out);
}

Result InstallService(const std::u16string& name, const std::u16string& imagePath,
                      const std::u16string* description) {
  UniqueService manager = OpenManager();
  if (!manager) return LastError();
  const std::u16string command = QuotedCommand(imagePath);
  UniqueService service(::CreateServiceW(manager.get(), W(name), W(name), SERVICE_ALL_ACCESS,
                                         SERVICE_WIN32_OWN_PROCESS, SERVICE_AUTO_START,
                                         SERVICE_ERROR_NORMAL, W(command), nullptr, nullptr, nullptr,
                                         nullptr, nullptr));
  // Read before the manager is closed, which would hide why.
  if (!service) return LastError();
  if (description) {
    // The service works without its description: a failure here is passed over.
    std::u16string text = *description;
    SERVICE_DESCRIPTIONW info{};
    info.lpDescription = const_cast<wchar_t*>(W(text));
    ::ChangeServiceConfig2W(service.get(), SERVICE_CONFIG_DESCRIPTION, &info);
  }
  return Done();
}

// A wait that ends in another state or at the limit is a failure the system gives
// no code for.
Result StartServiceAndWait(SC_HANDLE service, std::uint32_t limitMs, std::uint32_t pollMs) {
  DWORD state = 0;
  if (Result r = QueryState(service, state); !r) return r;
  if (state == SERVICE_RUNNING) return Done();
  if (!::StartServiceW(service, 0, nullptr)) return LastError();
  const std::uint32_t start = ::GetTickCount();
  if (Result r = QueryState(service, state); !r) return r;
  for (;;) {
    // Any state but start-pending ends the wait; only running is success.
    if (state != SERVICE_START_PENDING) return state == SERVICE_RUNNING ? Done() : Failed(0);
    if (LimitPassed(start, ::GetTickCount(), limitMs)) return Failed(0);
    ::Sleep(pollMs);
    if (Result r = QueryState(service, state); !r) return r;
  }
}

Result StopServiceAndWait(SC_HANDLE service, std::uint32_t limitMs, std::uint32_t pollMs) {
  DWORD state = 0;
  if (Result r = QueryState(service, state); !r) return r;
  if (state == SERVICE_STOPPED) return Done();
  SERVICE_STATUS status{};
  if (!::ControlService(service, SERVICE_CONTROL_STOP, &status)) return LastError();
  if (status.dwCurrentState == SERVICE_STOPPED) return Done();
  ::Sleep(pollMs);
  const std::uint32_t start = ::GetTickCount();
  if (Result r = QueryState(service, state); !r) return r;
  for (;;) {
    // Stop-pending and every other state keep the wait going until the limit.
    if (state == SERVICE_STOPPED) return Done();
    if (LimitPassed(start, ::GetTickCount(), limitMs)) return Failed(0);
    ::Sleep(pollMs);
    if (Result r = QueryState(service, state); !r) return r;
  }
}

namespace {

// The process a service runs in alone, opened for a wait; null when it runs none,
// shares its process with other services or the system does not let us open it.
UniqueHandleNull OpenOwnServiceProcess(SC_HANDLE service) {
  SERVICE_STATUS_PROCESS status{};
  DWORD needed = 0;
  if (!::QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status), sizeof(status),
                              &needed) ||
      status.dwProcessId == 0 || !(status.dwServiceType & SERVICE_WIN32_OWN_PROCESS) ||
      (status.dwServiceType & SERVICE_WIN32_SHARE_PROCESS))
    return UniqueHandleNull();
  return UniqueHandleNull(::OpenProcess(SYNCHRONIZE, FALSE, status.dwProcessId));
}

}  // namespace

Result StopServiceAndItsProcess(SC_HANDLE service, std::uint32_t limitMs, std::uint32_t pollMs,
                                std::uint32_t processLimitMs) {
  UniqueHandleNull process = OpenOwnServiceProcess(service);
  const Result stopped = StopServiceAndWait(service, limitMs, pollMs);
  if (stopped && process) ::WaitForSingleObject(process.get(), processLimitMs);
  return stopped;
}

Result StartServiceByName(const std::u16string& name) {
  Result opened;
  UniqueService service = OpenServiceByName(name, opened);
  return service ? StartServiceAndWait(service.get()) : opened;
}

Result StopServiceByName(const std::u16string& name) {
  Result opened;
  UniqueService service = OpenServiceByName(name, opened);
  return service ? StopServiceAndItsProcess(service.get()) : opened;
}

Result DeleteServiceByName(const std::u16string& name, std::uint32_t limitMs, std::uint32_t pollMs) {
  Result opened;
  UniqueService service = OpenServiceByName(name, opened);
  if (!service) return opened;
  // A service that does not stop in time is deleted anyway: the manager removes it
  // once its process has ended and its last handle is closed.
  StopServiceAndItsProcess(service.get(), limitMs, pollMs, limitMs);
  if (!::DeleteService(service.get())) return LastError();
  return Done();
}

}  // namespace touch
