// The machine as the installation and removal tests see it; see machine_snapshot.h.
#include "tests/system/machine_snapshot.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include "core/text16.h"
#include "system/install_marker.h"
#include "system/shell_registry.h"
#include "system/win_handles.h"

namespace touch::test {

// Records a machine's files and registry branches as one flat set of strings, so that comparing
// two states is plain set difference. Snapshot walks the special folders with ListFiles and the
// registry branches with DumpKey, and Difference reports what one set has and the other lacks. The
// order matters: take one snapshot before the change and one after, with CreateDesktopMenuKey
// called before the first. The other helpers read back single files, registry strings and service
// states. Nothing is kept between calls.
std::u16string Folder(int csidl) {
  std::u16string out;
  EXPECT_TRUE(SpecialFolder(csidl, true, out)) << csidl;
  return out;
}

// Cut at the last backslash, so unlike TempFolder the result has no trailing one.
std::u16string ModuleFolder() {
  wchar_t buffer[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  std::u16string path = U(buffer);
  return path.substr(0, path.rfind(u'\\'));
}

bool ReadFileBytes(const std::u16string& path, std::string& out) {
  // Write sharing lets a file be read while another handle still has it open for writing.
  UniqueFile file(CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr));
  if (!file) return false;
  DWORD size = GetFileSize(file.get(), nullptr);
  out.assign(size, '\0');
  DWORD read = 0;
  // An empty file counts as read, with out left empty; a short read is a failure.
  return size == 0 || (ReadFile(file.get(), out.data(), size, &read, nullptr) && read == size);
}

bool Exists(const std::u16string& path) { return GetFileAttributesW(W(path)) != INVALID_FILE_ATTRIBUTES; }

std::u16string TempFolder() {
  wchar_t buffer[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, buffer);
  return U(buffer);
}

std::vector<std::string> Lines(const std::u16string& path) {
  std::string bytes;
  std::vector<std::string> lines;
  if (!ReadFileBytes(path, bytes)) return lines;
  std::string line;
  for (char c : bytes) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  // Only a last line without a line end is left over here: "a\r\n\r\nb" gives "a", "" and "b",
  // while "a\r\n" gives just "a".
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Only names are recorded, not contents, sizes or times. A folder that cannot be listed adds
// nothing.
void ListFiles(const std::u16string& folder, std::set<std::u16string>& out) {
  WIN32_FIND_DATAW data;
  UniqueFind find(FindFirstFileW(W(folder + u"\\*"), &data));
  if (!find) return;
  do {
    std::u16string name = U(data.cFileName);
    // Following these two entries would recurse without end.
    if (name == u"." || name == u"..") continue;
    std::u16string path = folder + u"\\" + name;
    bool dir = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    out.insert(path + (dir ? u"\\" : u""));
    if (dir) ListFiles(path, out);
  } while (FindNextFileW(find.get(), &data));
}

namespace {

std::u16string Hex(const BYTE* data, DWORD size) {
  static const char16_t kDigits[] = u"0123456789abcdef";
  std::u16string out;
  for (DWORD i = 0; i < size; ++i) {
    out += kDigits[data[i] >> 4];
    out += kDigits[data[i] & 15];
  }
  return out;
}

}  // namespace

// A missing key adds nothing, so a key absent from both snapshots makes no difference.
void DumpKey(HKEY root, const std::u16string& path, std::set<std::u16string>& out) {
  UniqueKey key;
  if (RegOpenKeyExW(root, W(path), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return;
  out.insert(path + u"\\");
  for (DWORD i = 0;; ++i) {
    wchar_t name[16384];
    // Reset on each pass, because the call overwrites it with the length of the name it found.
    DWORD nameLength = 16384;
    std::vector<BYTE> data(65536);
    DWORD size = static_cast<DWORD>(data.size());
    DWORD type = 0;
    if (RegEnumValueW(key.get(), i, name, &nameLength, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) break;
    // A DWORD value Start of 2 becomes path|Start|4|02000000: the type as one character, the bytes
    // in stored order.
    out.insert(path + u"|" + U(name, nameLength) + u"|" + char16_t(u'0' + type) + u"|" + Hex(data.data(), size));
  }
  std::vector<std::u16string> subKeys;
  for (DWORD i = 0;; ++i) {
    wchar_t name[256];
    DWORD nameLength = 256;
    if (RegEnumKeyExW(key.get(), i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    subKeys.push_back(U(name, nameLength));
  }
  // Closed before the recursion, so open handles do not pile up with the depth of the tree.
  key.reset();
  // An empty path stands for the root itself, whose subkeys must not begin with a backslash.
  for (const std::u16string& sub : subKeys) DumpKey(root, path.empty() ? sub : path + u"\\" + sub, out);
}

MachineState Snapshot(std::initializer_list<const char16_t*> services) {
  MachineState state;
  // Folder creates a missing folder before it is listed, so its later creation cannot show up as a
  // change.
  for (int csidl : {CSIDL_PROGRAM_FILES, CSIDL_PROGRAMS, CSIDL_DESKTOP, CSIDL_SYSTEM, CSIDL_COMMON_DOCUMENTS,
                    CSIDL_COMMON_PROGRAMS, CSIDL_COMMON_DESKTOPDIRECTORY})
    ListFiles(Folder(csidl), state);
  std::set<std::u16string> keys;
  DumpKey(HKEY_LOCAL_MACHINE, kProductKeyPath, keys);
  DumpKey(HKEY_LOCAL_MACHINE, kInstallMarkerKeyPath, keys);
  DumpKey(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", keys);
  DumpKey(HKEY_CURRENT_USER, u"Software\\Microsoft\\Windows\\CurrentVersion\\Run", keys);
  DumpKey(HKEY_CLASSES_ROOT, u"DesktopBackground", keys);
  for (const char16_t* service : services)
    DumpKey(HKEY_LOCAL_MACHINE, u"System\\CurrentControlSet\\Services\\" + std::u16string(service), keys);
  // The prefix keeps registry entries apart from file paths in the shared set.
  for (const std::u16string& k : keys) state.insert(u"reg:" + k);
  // The machine's Run key has the same path as the account's: its entries are told apart.
  std::set<std::u16string> machineRun;
  DumpKey(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Windows\\CurrentVersion\\Run", machineRun);
  for (const std::u16string& k : machineRun) state.insert(u"reg:HKLM\\" + k);
  return state;
}

void CreateDesktopMenuKey() {
  UniqueKey shell;
  // An existing key is simply opened, so repeated calls do no harm.
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, L"DesktopBackground\\Shell", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            shell.put(), nullptr),
            ERROR_SUCCESS);
}

// A changed registry value appears twice, as gone with its old bytes and as new with the current
// ones.
std::string Difference(const MachineState& before, const MachineState& after) {
  std::string out;
  for (const auto& s : before)
    if (!after.count(s)) out += "gone: " + ToUtf8(s) + "\n";
  for (const auto& s : after)
    if (!before.count(s)) out += "new:  " + ToUtf8(s) + "\n";
  return out;
}

bool RegString(HKEY root, const std::u16string& key, const wchar_t* value, std::u16string& out,
               DWORD expectedType) {
  wchar_t buffer[1024] = {};
  // One unit is held back so that the zeroed buffer stays terminated whatever is read. A value
  // longer than this fails the query.
  DWORD size = sizeof(buffer) - sizeof(wchar_t);
  DWORD type = 0;
  UniqueKey k;
  if (RegOpenKeyExW(root, W(key), 0, KEY_READ, k.put()) != ERROR_SUCCESS) return false;
  if (RegQueryValueExW(k.get(), value, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS)
    return false;
  if (type != expectedType) return false;
  // Stored with the terminator: the last unit read is the zero.
  if (size < 2 || buffer[size / 2 - 1] != L'\0') return false;
  out = U(buffer);
  return true;
}

DWORD ServiceState(const wchar_t* name) {
  UniqueService manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
  UniqueService service(manager ? OpenServiceW(manager.get(), name, SERVICE_ALL_ACCESS) : nullptr);
  // Real states start at 1 (SERVICE_STOPPED), so 0 cannot be mistaken for one; a failed query
  // returns it too.
  if (!service) return 0;
  SERVICE_STATUS_PROCESS status{};
  DWORD needed = 0;
  if (!QueryServiceStatusEx(service.get(), SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status), sizeof(status),
                            &needed))
    return 0;
  return status.dwCurrentState;
}

}  // namespace touch::test
