// Small helpers of the engine's Windows tests: where the test programs live, files
// and folders to set a scene with, and reading back what the registry holds.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "core/path_helpers.h"
#include "system/win_handles.h"

namespace touch::test {

// The folder of the running test program; the helper programs are built beside it.
inline std::u16string ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return CutLastComponent(U(path));
}

// Creates every missing folder of path (a folder, not a file).
inline void MakeFolders(const std::u16string& path) {
  for (std::size_t i = 3; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == u'\\') ::CreateDirectoryW(W(path.substr(0, i)), nullptr);
  }
}

// Copies a helper program (or any file) to dest, creating its folder.
inline bool CopyInto(const std::u16string& source, const std::u16string& dest) {
  MakeFolders(CutLastComponent(dest));
  return ::CopyFileW(W(source), W(dest), FALSE) != FALSE;
}

inline bool WriteTextFile(const std::u16string& path, const std::string& text) {
  MakeFolders(CutLastComponent(path));
  UniqueFile f(::CreateFileW(W(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD done = 0;
  return f && ::WriteFile(f.get(), text.data(), static_cast<DWORD>(text.size()), &done, nullptr) &&
         done == text.size();
}

inline bool ReadTextFile(const std::u16string& path, std::string& out) {
  UniqueFile f(::CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f) return false;
  char buffer[4096];
  DWORD done = 0;
  out.clear();
  while (::ReadFile(f.get(), buffer, sizeof(buffer), &done, nullptr) && done > 0) out.append(buffer, done);
  return true;
}

inline bool FileExists(const std::u16string& path) {
  return ::GetFileAttributesW(W(path)) != INVALID_FILE_ATTRIBUTES;
}

// A registry value as stored: its type and raw bytes. False when it is missing.
struct RegValue {
  DWORD type = 0;
  std::vector<BYTE> bytes;
  // The REG_SZ text without its terminator; the terminator itself must be stored.
  std::u16string Text() const {
    if (bytes.size() < 2 || bytes.size() % 2 != 0) return u"<not a string>";
    const auto* s = reinterpret_cast<const char16_t*>(bytes.data());
    const std::size_t n = bytes.size() / 2;
    if (s[n - 1] != 0) return u"<no terminator>";
    return std::u16string(s, n - 1);
  }
};

inline bool ReadValue(HKEY root, const std::u16string& key, const wchar_t* name, RegValue& out,
                      REGSAM view = 0) {
  UniqueKey k;
  if (::RegOpenKeyExW(root, W(key), 0, KEY_READ | view, k.put()) != ERROR_SUCCESS) return false;
  DWORD size = 0;
  if (::RegQueryValueExW(k.get(), name, nullptr, &out.type, nullptr, &size) != ERROR_SUCCESS) return false;
  out.bytes.resize(size);
  return ::RegQueryValueExW(k.get(), name, nullptr, &out.type, out.bytes.data(), &size) == ERROR_SUCCESS;
}

inline bool KeyExists(HKEY root, const std::u16string& key, REGSAM view = 0) {
  UniqueKey k;
  return ::RegOpenKeyExW(root, W(key), 0, KEY_READ | view, k.put()) == ERROR_SUCCESS;
}

inline DWORD ValueCount(HKEY root, const std::u16string& key) {
  UniqueKey k;
  DWORD values = 0;
  if (::RegOpenKeyExW(root, W(key), 0, KEY_READ, k.put()) != ERROR_SUCCESS) return 0;
  ::RegQueryInfoKeyW(k.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                     nullptr, nullptr);
  return values;
}

// Makes link a link to target, as a user makes a junction (mklink /J) or a file
// link on Windows. Wine's CreateSymbolicLinkW makes nothing, but Wine follows a
// Unix link as Windows follows a junction, so under Wine the link is a Unix one,
// made by ln through Wine's start of Unix programs. False where neither works.
inline bool MakeLink(const std::u16string& link, const std::u16string& target) {
  using UnixName = char*(CDECL*)(const wchar_t*);
  const auto unixName = reinterpret_cast<UnixName>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!unixName) {
    const DWORD a = ::GetFileAttributesW(W(target));
    const DWORD flags = (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
    return ::CreateSymbolicLinkW(W(link), W(target), flags) != FALSE;
  }
  // The target need not exist: a Unix name of a missing file is still its name.
  char* from = unixName(W(target));
  char* to = unixName(W(link));
  if (!from || !to) return false;
  std::string command = std::string("Z:\\bin\\ln -s \"") + from + "\" \"" + to + "\"";
  ::HeapFree(::GetProcessHeap(), 0, from);
  ::HeapFree(::GetProcessHeap(), 0, to);
  std::wstring wide(command.begin(), command.end());
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(L"Z:\\bin\\ln", wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
    return false;
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  // The handle of a Unix program does not tell when it has ended: wait for the
  // link's entry (a link whose target is missing is listed too).
  for (int i = 0; i < 500; ++i) {
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW(W(link), &found);
    if (find != INVALID_HANDLE_VALUE) {
      ::FindClose(find);
      return true;
    }
    ::Sleep(10);
  }
  return false;
}

// The paths the system deletes or renames at the next restart, as one text: the
// Session Manager's PendingFileRenameOperations (REG_MULTI_SZ, each path as
// "\??\C:\..."), with '|' for every terminator. Wine keeps the requests of
// MoveFileExW(MOVEFILE_DELAY_UNTIL_REBOOT) there as Windows does.
inline constexpr wchar_t kSessionManagerKey[] = L"System\\CurrentControlSet\\Control\\Session Manager";
inline std::u16string PendingAtRestart() {
  UniqueKey key;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManagerKey, 0, KEY_READ, key.put()) != ERROR_SUCCESS) return {};
  DWORD bytes = 0;
  if (::RegQueryValueExW(key.get(), L"PendingFileRenameOperations", nullptr, nullptr, nullptr, &bytes) !=
      ERROR_SUCCESS)
    return {};
  std::u16string text(bytes / 2 + 1, u'\0');
  ::RegQueryValueExW(key.get(), L"PendingFileRenameOperations", nullptr, nullptr,
                     reinterpret_cast<BYTE*>(text.data()), &bytes);
  text.resize(bytes / 2);
  for (char16_t& c : text)
    if (c == u'\0') c = u'|';
  return text;
}

// Forgets every request for the next restart.
inline void ForgetPendingAtRestart() {
  UniqueKey key;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManagerKey, 0, KEY_SET_VALUE, key.put()) == ERROR_SUCCESS)
    ::RegDeleteValueW(key.get(), L"PendingFileRenameOperations");
}

// Every entry below folder, one per line relative to it, folders with a trailing
// '\\': what a test shows when a folder that should have gone is still there.
inline std::string TreeBelow(const std::u16string& folder, const std::string& prefix = {}) {
  std::string out;
  WIN32_FIND_DATAW found;
  UniqueFind find(::FindFirstFileW(W(folder + u"\\*"), &found));
  if (!find) return out;
  do {
    const std::u16string name = U(found.cFileName);
    if (name == u"." || name == u"..") continue;
    const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    std::string line = prefix;
    for (char16_t c : name) line += c < 0x80 ? static_cast<char>(c) : '?';
    out += line + (isFolder ? "\\\n" : "\n");
    if (isFolder && !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
      out += TreeBelow(folder + u"\\" + name, line + "\\");
  } while (::FindNextFileW(find.get(), &found));
  return out;
}

// Whether windows can be enumerated: under Wine that needs an X display.
inline bool HaveDisplay() { return ::GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) > 0; }

}  // namespace touch::test
