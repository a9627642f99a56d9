#include "system/process_control.h"

#include <psapi.h>
#include <tlhelp32.h>

#include <vector>

#include "system/win_handles.h"

namespace touch {

bool RunCommand(const std::u16string& program, const std::u16string* arguments, std::uint32_t limitMs,
                int showMode, CommandOutcome* outcome) {
  CommandOutcome ignored;
  CommandOutcome& out = outcome ? *outcome : ignored;
  out = CommandOutcome{};
  // An empty path names nothing; a driver set without a batch for this machine
  // records one.
  if (program.empty()) return false;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(showMode);

  // CreateProcessW may write into its command line: give it a buffer of its own.
  std::u16string line = QuotedCommand(program, arguments);
  std::vector<wchar_t> buffer(line.begin(), line.end());
  buffer.push_back(L'\0');
  // The program starts in its own folder; a bare name has none and keeps ours. A
  // drive's root keeps its backslash: "C:" alone is that drive's current folder.
  std::u16string folder = CutLastComponent(program);
  const bool hasFolder = folder.size() < program.size();
  if (hasFolder && folder.size() == 2 && folder[1] == u':') folder.push_back(u'\\');
  const wchar_t* directory = hasFolder ? W(folder) : nullptr;

  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr,
                        directory, &startup, &info)) {
    out.startError = ::GetLastError();
    return false;
  }
  out.started = true;
  UniqueHandleNull process(info.hProcess);
  UniqueHandleNull thread(info.hThread);
  if (limitMs == 0) return true;
  if (::WaitForSingleObject(process.get(), limitMs) == WAIT_TIMEOUT) {
    // Ends the program itself; what a batch file started keeps running.
    ::TerminateProcess(process.get(), 0);
    return false;
  }
  out.ended = true;
  DWORD code = 0;
  if (::GetExitCodeProcess(process.get(), &code)) out.exitCode = code;
  return true;
}

BOOL CALLBACK CloseProcessWindows(HWND window, LPARAM processId) {
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (owner == static_cast<DWORD>(processId)) {
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    ::PostMessageW(window, WM_DESTROY, 0, 0);
  }
  return TRUE;
}

bool StopProcessesOfImage(const std::u16string& path, std::uint32_t waitMs) {
  const std::u16string name = FileNameOf(path);
  UniqueSnapshot snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return true;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
       more = ::Process32NextW(snapshot.get(), &entry)) {
    // Exact, case-sensitive: a name that differs only in case is another program.
    if (U(entry.szExeFile) != name) continue;
    UniqueHandleNull process(::OpenProcess(PROCESS_ALL_ACCESS, FALSE, entry.th32ProcessID));
    if (!process) continue;
    // The image path the process was created from: known from its creation on,
    // where its module list (GetModuleFileNameEx) is empty until it has started,
    // and a program that is just starting would be passed over and keep its file
    // and folder.
    wchar_t image[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    if (!::QueryFullProcessImageNameW(process.get(), 0, image, &length)) continue;
    // A copy of the program started from another folder is not ours to stop.
    if (length == 0 || length >= MAX_PATH || U(image, length) != path) continue;
    ::EnumWindows(CloseProcessWindows, static_cast<LPARAM>(entry.th32ProcessID));
    if (::WaitForSingleObject(process.get(), waitMs) == WAIT_TIMEOUT) {
      ::TerminateProcess(process.get(), 0);
      ::WaitForSingleObject(process.get(), waitMs);
    }
  }
  return true;
}

void EnableDebugPrivilege() {
  UniqueHandleNull token;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ALL_ACCESS, token.put())) return;
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (!::LookupPrivilegeValueW(nullptr, L"SeDebugPrivilege", &privileges.Privileges[0].Luid)) return;
  ::AdjustTokenPrivileges(token.get(), FALSE, &privileges, sizeof(privileges), nullptr, nullptr);
}

}  // namespace touch
