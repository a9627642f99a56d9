#include "system/run_log_file.h"

#include "core/path_helpers.h"
#include "core/plain_name.h"
#include "core/text16.h"
#include "system/folder_acl.h"
#include "system/folder_trust_win.h"
#include "system/link_guard.h"
#include "system/shell_registry.h"

namespace touch {

namespace {

// Only a drive of this machine: a share's server, not this one, decides what the
// file is, and a disc takes no log.
bool OnLocalDrive(const std::u16string& path) {
  if (path.size() < 3 || path[1] != u':' || path[2] != u'\\') return false;
  const std::u16string root = path.substr(0, 3);
  const UINT type = GetDriveTypeW(W(root));
  return type == DRIVE_FIXED || type == DRIVE_REMOVABLE || type == DRIVE_RAMDISK;
}

bool Refuse(std::u16string* why, std::u16string text) {
  if (why) *why = std::move(text);
  return false;
}

std::shared_ptr<RunLogFile> NoLog(std::u16string* why, std::u16string text) {
  Refuse(why, std::move(text));
  return nullptr;
}

// The opened log is the regular file at path itself.
bool IsOwnRegularFile(HANDLE file, const std::u16string& path, std::u16string* why) {
  if (GetFileType(file) != FILE_TYPE_DISK) return Refuse(why, u"not a file on a disk");
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info)) return Refuse(why, u"its kind cannot be read");
  if (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
    return Refuse(why, u"a folder or a link");
  if (info.nNumberOfLinks != 1) return Refuse(why, u"a file with another name elsewhere (a hard link)");
  // Where the system followed a link silently, the file is not at path.
  if (!HandleIsEntryAt(file, path, FileNameOf(path))) return Refuse(why, u"a link to another place");
  return true;
}

}  // namespace

std::shared_ptr<RunLogFile> RunLogFile::Open(const std::u16string& path, std::u16string* why) {
  constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
  if (!OnLocalDrive(path)) return NoLog(why, u"not on a local drive");
  // A link met before opening is never opened: under Wine even a link whose
  // target is missing would be followed to create that target.
  if (IsLinkEntry(path)) return NoLog(why, u"a link");
  // Append-only access: every line lands at the end of the file, also when another
  // process (the uninstaller's two copies) writes to the same log meanwhile.
  UniqueFile file(::CreateFileW(W(path), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShare, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file) return NoLog(why, u"cannot be opened, error " + SystemError(GetLastError()));
  if (!IsOwnRegularFile(file.get(), path, why)) return nullptr;
  return std::shared_ptr<RunLogFile>(new RunLogFile(file.release(), path));
}

bool RunLogFolder(std::u16string& out) {
  wchar_t windows[MAX_PATH] = {};
  const UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return false;
  std::u16string temp, folder;
  if (!JoinPath(temp, {U(windows, n), u"Temp"}) || !JoinPath(folder, {temp, FileNameOf(kProductKeyPath)}))
    return false;
  UniqueLocal security = InstallFolderSecurity();
  if (!security) return false;
  SECURITY_ATTRIBUTES attributes{sizeof(attributes), security.get(), FALSE};
  if (!CreateDirectoryW(W(folder), &attributes)) {
    if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
    // Users may create entries in the temporary folder: what stands there may be
    // theirs.
    if (IsLinkEntry(folder)) return false;
    if (!(GetFileAttributesW(W(folder)) & FILE_ATTRIBUTE_DIRECTORY)) return false;
    if (!FolderChangerOf(folder).empty() && !TakeOverFolder(folder)) return false;
  }
  out = std::move(folder);
  return true;
}

std::shared_ptr<RunLogFile> OpenRunLog(RunLogRequest request, std::u16string_view text, std::u16string* why,
                                       std::u16string* resolved) {
  std::u16string folder, path;
  // The folder is made only for a plain name, which is the only kind that goes there.
  const bool plain = IsPlainName(text);
  if (plain && !RunLogFolder(folder)) return NoLog(why, u"the run log folder cannot be made");
  if (!ResolveRunLogPath(request, folder, text, path))
    return Refuse(why, request == RunLogRequest::SettingsName ? u"the settings may name a file only"
                                                              : u"not a file name or a full local path"),
           nullptr;
  if (resolved) *resolved = path;
  return RunLogFile::Open(path, why);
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
