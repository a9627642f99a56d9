#include "system/service_control.h"

#include "core/elapsed_time.h"
#include "core/path_helpers.h"

#include <vector>

namespace touch {
namespace {

UniqueService OpenManager() {
  return UniqueService(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
}

bool QueryState(SC_HANDLE service, DWORD& state) {
  SERVICE_STATUS_PROCESS status{};
  DWORD needed = 0;
  if (!::QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status),
                              sizeof(status), &needed)) {
    return false;
  }
  state = status.dwCurrentState;
  return true;
}

}  // namespace

UniqueService OpenServiceByName(const std::u16string& name) {
  UniqueService manager = OpenManager();
  if (!manager) return {};
  return UniqueService(::OpenServiceW(manager.get(), W(name), SERVICE_ALL_ACCESS));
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
  std::u16string_view line = reinterpret_cast<const char16_t*>(config->lpBinaryPathName);
  if (!line.empty() && line.front() == u'"') {
    const auto close = line.find(u'"', 1);
    out = std::u16string(line.substr(1, close == std::u16string_view::npos ? line.npos : close - 1));
  } else {
    out = std::u16string(line.substr(0, line.find(u' ')));
  }
  return true;
}

bool InstallService(const std::u16string& name, const std::u16string& imagePath,
                    const std::u16string* description) {
  UniqueService manager = OpenManager();
  if (!manager) return false;
  const std::u16string command = QuotedCommand(imagePath);
  UniqueService service(::CreateServiceW(manager.get(), W(name), W(name), SERVICE_ALL_ACCESS,
                                         SERVICE_WIN32_OWN_PROCESS, SERVICE_AUTO_START,
                                         SERVICE_ERROR_NORMAL, W(command), nullptr, nullptr, nullptr,
                                         nullptr, nullptr));
  if (!service) {
    // Closing the manager must not hide why the service was not created.
    const DWORD error = ::GetLastError();
    manager.reset();
    ::SetLastError(error);
    return false;
  }
  if (description) {
    // The service works without its description: a failure here is passed over.
    std::u16string text = *description;
    SERVICE_DESCRIPTIONW info{};
    info.lpDescription = const_cast<wchar_t*>(W(text));
    ::ChangeServiceConfig2W(service.get(), SERVICE_CONFIG_DESCRIPTION, &info);
  }
  return true;
}

bool StartServiceAndWait(SC_HANDLE service, std::uint32_t limitMs, std::uint32_t pollMs) {
  DWORD state = 0;
  if (!QueryState(service, state)) return false;
  if (state == SERVICE_RUNNING) return true;
  if (!::StartServiceW(service, 0, nullptr)) return false;
  const std::uint32_t start = ::GetTickCount();
  if (!QueryState(service, state)) return false;
  for (;;) {
    // Any state but start-pending ends the wait; only running is success.
    if (state != SERVICE_START_PENDING) return state == SERVICE_RUNNING;
    if (LimitPassed(start, ::GetTickCount(), limitMs)) return false;
    ::Sleep(pollMs);
    if (!QueryState(service, state)) return false;
  }
}

bool StopServiceAndWait(SC_HANDLE service, std::uint32_t limitMs, std::uint32_t pollMs) {
  DWORD state = 0;
  if (!QueryState(service, state)) return false;
  if (state == SERVICE_STOPPED) return true;
  SERVICE_STATUS status{};
  if (!::ControlService(service, SERVICE_CONTROL_STOP, &status)) return false;
  if (status.dwCurrentState == SERVICE_STOPPED) return true;
  ::Sleep(pollMs);
  const std::uint32_t start = ::GetTickCount();
  if (!QueryState(service, state)) return false;
  for (;;) {
    // Stop-pending and every other state keep the wait going until the limit.
    if (state == SERVICE_STOPPED) return true;
    if (LimitPassed(start, ::GetTickCount(), limitMs)) return false;
    ::Sleep(pollMs);
    if (!QueryState(service, state)) return false;
  }
}

bool DeleteServiceByName(const std::u16string& name, std::uint32_t limitMs, std::uint32_t pollMs) {
  UniqueService service = OpenServiceByName(name);
  if (!service) return false;
  // A service that does not stop in time is deleted anyway: the manager removes it
  // once its process has ended and its last handle is closed.
  StopServiceAndWait(service.get(), limitMs, pollMs);
  return ::DeleteService(service.get()) != FALSE;
}

}  // namespace touch
