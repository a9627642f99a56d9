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

// Whether windows can be enumerated: under Wine that needs an X display.
inline bool HaveDisplay() { return ::GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) > 0; }

}  // namespace touch::test
