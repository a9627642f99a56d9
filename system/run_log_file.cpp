#include "system/run_log_file.h"

namespace touch {

std::shared_ptr<RunLogFile> RunLogFile::Open(const std::u16string& path, bool append) {
  constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
  if (!append) {
    // A new log starts empty.
    UniqueFile fresh(::CreateFileW(W(path), GENERIC_WRITE, kShare, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                   nullptr));
    if (!fresh) return nullptr;
  }
  // Append-only access: every line lands at the end of the file, also when another
  // process (the uninstaller's two copies) writes to the same log meanwhile.
  HANDLE file = ::CreateFileW(W(path), FILE_APPEND_DATA | SYNCHRONIZE, kShare, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  return std::shared_ptr<RunLogFile>(new RunLogFile(file));
}

void RunLogFile::Write(std::u16string_view event) {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  const LocalTime time{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
  const std::string line = FormatRunLogLine(time, event);
  std::lock_guard<std::mutex> lock(mutex_);
  DWORD written = 0;
  // A line that cannot be written is lost; the run does not depend on its log.
  ::WriteFile(file_.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

std::u16string SystemError(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD units = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
      0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);  // in the machine's language
  std::u16string message = units && text ? U(text, units) : std::u16string();
  if (text) ::LocalFree(text);
  return DescribeError(code, message);
}

std::u16string WindowsVersionText() {
  // GetVersionExW answers with the newest version the manifest declares support
  // for; ntdll's RtlGetVersion tells the truth.
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  std::u16string text = u"Windows";
  if (HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll")) {
    auto get = reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")));
    if (get && get(&info) == 0) {
      text += u" " + Decimal(info.dwMajorVersion) + u"." + Decimal(info.dwMinorVersion) + u" build " +
              Decimal(info.dwBuildNumber);
    }
  }
  SYSTEM_INFO system{};
  ::GetNativeSystemInfo(&system);
  text += system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ? u", x64"
          : system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_INTEL ? u", x86"
                                                                           : u", another processor";
  return text;
}

}  // namespace touch
