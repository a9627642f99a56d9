// Whole installations under Wine, each in a prefix of its own: a fresh install, an
// upgrade over an installation elsewhere, a locked file and a service that cannot
// be created (both rolled back to the machine as it was), a cancel during the
// driver phase, and unattended runs. A host window on a thread of its own records
// every progress message the worker sends and answers the error codes itself
// instead of showing a box. CTest runs each suite as a program of its own.
#include "install/install_worker.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/install_log.h"
#include "core/package_tree.h"
#include "core/package_writer.h"
#include "core/text16.h"
#include "removal/removal_worker.h"
#include "system/install_marker.h"
#include "system/run_log_file.h"
#include "system/win_handles.h"

namespace touch {
namespace {

struct Message {
  std::uint32_t code;
  std::u16string text;
  bool operator==(const Message&) const = default;
};

// How gtest shows a message in a failed comparison.
void PrintTo(const Message& m, std::ostream* out) { *out << "{" << m.code << ", \"" << ToUtf8(m.text) << "\"}"; }

// One step count of code 24, and how many other messages came before it.
struct Steps {
  std::uint32_t done;
  std::uint32_t total;
  std::size_t after;
};

std::string Show(const std::vector<Message>& messages) {
  std::string out;
  for (const Message& m : messages) out += std::to_string(m.code) + " " + ToUtf8(m.text) + "\n";
  return out;
}

// A message-only window on a thread pumping messages, standing in for the wizard.
// React runs on that thread for every message, as the window's handler would.
class TestHost {
 public:
  std::function<void(const Message&, InstallPlan&)> react;

  explicit TestHost(InstallPlan& plan) : plan_(plan) {
    done_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ready_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    thread_.reset(CreateThread(nullptr, 0, HostThread, this, 0, nullptr));
    WaitForSingleObject(ready_.get(), 10000);
  }
  ~TestHost() {
    if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
    WaitForSingleObject(thread_.get(), 10000);
  }
  HWND window() const { return window_; }

  // Runs one installation and waits for the worker thread to end.
  bool Install(const WorkerParams& base) {
    WorkerParams params = base;
    params.window = window_;
    started_ = GetTickCount();
    if (!StartInstallWorker(plan_, params)) return false;
    HANDLE worker = static_cast<Win32WorkerThread*>(plan_.workerThread.get())->get();
    bool ended = WaitForSingleObject(worker, 240000) == WAIT_OBJECT_0;
    elapsedMs_ = GetTickCount() - started_;
    return ended && WaitForSingleObject(done_.get(), 0) == WAIT_OBJECT_0;
  }
  DWORD elapsedMs() const { return elapsedMs_; }

  std::vector<Message> messages() {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
  }
  // The step counts (code 24), kept apart from the other messages.
  std::vector<Steps> steps() {
    std::lock_guard<std::mutex> lock(mutex_);
    return steps_;
  }
  std::vector<std::uint32_t> codes() {
    std::vector<std::uint32_t> out;
    for (const Message& m : messages()) out.push_back(m.code);
    return out;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.clear();
    steps_.clear();
    ResetEvent(done_.get());
  }

 private:
  static DWORD WINAPI HostThread(void* self) {
    auto* host = static_cast<TestHost*>(self);
    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"T2InstallTestHost";
    RegisterClassW(&wc);
    host->window_ = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    wc.hInstance, nullptr);
    SetWindowLongPtrW(host->window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(host));
    SetEvent(host->ready_.get());
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
  }

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* host = reinterpret_cast<TestHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_COPYDATA && host) {
      const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      if (record->dwData == 24) {
        std::lock_guard<std::mutex> lock(host->mutex_);
        Steps s{0, 0, host->messages_.size()};
        EXPECT_EQ(record->cbData, sizeof(std::uint32_t) * 2);
        if (record->cbData == sizeof(std::uint32_t) * 2 && record->lpData) {
          const auto* count = static_cast<const std::uint32_t*>(record->lpData);
          s.done = count[0];
          s.total = count[1];
        }
        host->steps_.push_back(s);
        return 0;
      }
      Message m{static_cast<std::uint32_t>(record->dwData), {}};
      if (record->cbData >= 2 && record->lpData) {
        const auto* text = static_cast<const char16_t*>(record->lpData);
        std::size_t units = record->cbData / 2;
        EXPECT_EQ(text[units - 1], u'\0') << "code " << m.code;
        m.text.assign(text, std::find(text, text + units, u'\0'));
      }
      {
        std::lock_guard<std::mutex> lock(host->mutex_);
        host->messages_.push_back(m);
      }
      if (host->react) host->react(m, host->plan_);
      if (m.code == 18) SetEvent(host->done_.get());
      return 0;
    }
    if (message == WM_CLOSE) {
      DestroyWindow(window);
      return 0;
    }
    if (message == WM_DESTROY) {
      PostQuitMessage(0);
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  InstallPlan& plan_;
  HWND window_ = nullptr;
  UniqueHandleNull done_, ready_, thread_;
  std::mutex mutex_;
  std::vector<Message> messages_;
  std::vector<Steps> steps_;
  DWORD started_ = 0;
  DWORD elapsedMs_ = 0;
};

// ---- The machine: folders, files, registry ----

std::u16string Folder(int csidl) {
  wchar_t buffer[MAX_PATH] = {};
  EXPECT_TRUE(SHGetSpecialFolderPathW(nullptr, buffer, csidl, TRUE)) << csidl;
  return U(buffer);
}

std::u16string ModuleFolder() {
  wchar_t buffer[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  std::u16string path = U(buffer);
  return path.substr(0, path.rfind(u'\\'));
}

bool ReadFileBytes(const std::u16string& path, std::string& out) {
  UniqueFile file(CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr));
  if (!file) return false;
  DWORD size = GetFileSize(file.get(), nullptr);
  out.assign(size, '\0');
  DWORD read = 0;
  return size == 0 || (ReadFile(file.get(), out.data(), size, &read, nullptr) && read == size);
}

bool Exists(const std::u16string& path) { return GetFileAttributesW(W(path)) != INVALID_FILE_ATTRIBUTES; }

std::u16string TempFolder() {
  wchar_t buffer[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, buffer);
  return U(buffer);
}

// Lines of a text file, without their line ends.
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
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void ListFiles(const std::u16string& folder, std::set<std::u16string>& out) {
  WIN32_FIND_DATAW data;
  UniqueFind find(FindFirstFileW(W(folder + u"\\*"), &data));
  if (!find) return;
  do {
    std::u16string name = U(data.cFileName);
    if (name == u"." || name == u"..") continue;
    std::u16string path = folder + u"\\" + name;
    bool dir = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    out.insert(path + (dir ? u"\\" : u""));
    if (dir) ListFiles(path, out);
  } while (FindNextFileW(find.get(), &data));
}

std::u16string Hex(const BYTE* data, DWORD size) {
  static const char16_t kDigits[] = u"0123456789abcdef";
  std::u16string out;
  for (DWORD i = 0; i < size; ++i) {
    out += kDigits[data[i] >> 4];
    out += kDigits[data[i] & 15];
  }
  return out;
}

void DumpKey(HKEY root, const std::u16string& path, std::set<std::u16string>& out) {
  UniqueKey key;
  if (RegOpenKeyExW(root, W(path), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return;
  out.insert(path + u"\\");
  for (DWORD i = 0;; ++i) {
    wchar_t name[16384];
    DWORD nameLength = 16384;
    std::vector<BYTE> data(65536);
    DWORD size = static_cast<DWORD>(data.size());
    DWORD type = 0;
    if (RegEnumValueW(key.get(), i, name, &nameLength, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) break;
    out.insert(path + u"|" + U(name, nameLength) + u"|" + char16_t(u'0' + type) + u"|" + Hex(data.data(), size));
  }
  std::vector<std::u16string> subKeys;
  for (DWORD i = 0;; ++i) {
    wchar_t name[256];
    DWORD nameLength = 256;
    if (RegEnumKeyExW(key.get(), i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    subKeys.push_back(U(name, nameLength));
  }
  key.reset();
  for (const std::u16string& sub : subKeys) DumpKey(root, path.empty() ? sub : path + u"\\" + sub, out);
}

// What an installation can change: its folders and files, and the registry
// branches it writes to (HKLM\SOFTWARE as this 32-bit program sees it).
std::set<std::u16string> Snapshot() {
  std::set<std::u16string> state;
  for (int csidl : {CSIDL_PROGRAM_FILES, CSIDL_PROGRAMS, CSIDL_DESKTOP, CSIDL_SYSTEM, CSIDL_COMMON_DOCUMENTS})
    ListFiles(Folder(csidl), state);
  std::set<std::u16string> keys;
  DumpKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OrvanelV5", keys);
  DumpKey(HKEY_LOCAL_MACHINE, kInstallMarkerKeyPath, keys);
  DumpKey(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", keys);
  DumpKey(HKEY_CURRENT_USER, u"Software\\Microsoft\\Windows\\CurrentVersion\\Run", keys);
  DumpKey(HKEY_CLASSES_ROOT, u"DesktopBackground", keys);
  DumpKey(HKEY_LOCAL_MACHINE, u"System\\CurrentControlSet\\Services\\touchsvc", keys);
  DumpKey(HKEY_LOCAL_MACHINE, u"System\\CurrentControlSet\\Services\\t2blocker", keys);
  for (const std::u16string& k : keys) state.insert(u"reg:" + k);
  return state;
}

std::string Difference(const std::set<std::u16string>& before, const std::set<std::u16string>& after) {
  std::string out;
  for (const auto& s : before)
    if (!after.count(s)) out += "gone: " + ToUtf8(s) + "\n";
  for (const auto& s : after)
    if (!before.count(s)) out += "new:  " + ToUtf8(s) + "\n";
  return out;
}

// The install log as it stands on disk now, or an empty list when it cannot be read.
std::vector<std::pair<int, std::u16string>> LogOnDisk(const std::u16string& path) {
  std::vector<std::pair<int, std::u16string>> out;
  InstallLog log;
  if (!ReadInstallLog(log, path)) return out;
  for (const LogRecord& r : log.records) {
    std::u16string text;
    std::uint32_t root = 0;
    if (r.type == LogRegistryKey ? LogPayloadRegistryKey(r, root, text) : LogPayloadText(r, text))
      out.push_back({r.type, text});
  }
  return out;
}

bool RegString(HKEY root, const std::u16string& key, const wchar_t* value, std::u16string& out,
               DWORD expectedType = REG_SZ) {
  wchar_t buffer[1024] = {};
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
  if (!service) return 0;
  SERVICE_STATUS_PROCESS status{};
  DWORD needed = 0;
  if (!QueryServiceStatusEx(service.get(), SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status), sizeof(status),
                            &needed))
    return 0;
  return status.dwCurrentState;
}

// ---- The package under test ----

constexpr char16_t kCompany[] = u"T2 Maker";
constexpr char16_t kProduct[] = u"Touch Product";
// The batches note their runs outside the installation, so that the folders can
// be compared before and after.
constexpr char16_t kRunsFolder[] = u"C:\\t2runs";
constexpr char16_t kRunsLog[] = u"C:\\t2runs\\runs.log";

std::string Batch(std::string_view extra = {}) {
  return "@echo off\r\n" + std::string(extra) + "echo %~n0 %1>>C:\\t2runs\\runs.log\r\nexit /b 0\r\n";
}

struct PackageOptions {
  std::u16string root = kProduct;  // the package's root folder name
  bool drivers = true;
  bool service = true;
  bool slowHidInstall = false;  // the HID install batch takes about two seconds
  // A first driver entry whose x86 install batch is tagged HID while its x64 one
  // is not: an HID entry either way.
  bool mixedHid = false;
  int extraAutoStarts = 0;  // more autostart programs, auto\aNNNNN.exe
  int extraFiles = 0;       // more data files, many\fNNNNN.bin, each with bytes of its own
};

std::string ServiceProgram() {
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(ModuleFolder() + u"\\touchsvc.exe", bytes)) << "touchsvc.exe beside the test";
  return bytes;
}

// A product with every kind of entry. Script order of the drivers: serial, HID,
// pen, x86-only; the worker installs HID, serial, pen, which is neither the
// script's order nor the list's head-first order.
std::string MakePackage(const PackageOptions& options = {}) {
  PackageSpec pkg;
  pkg.root = options.root;
  pkg.AddFile(u"panel.exe", "panel program bytes");
  pkg.AddFile(u"uninst.exe", "uninstaller bytes");
  pkg.AddFile(u"launch.bat", Batch());
  pkg.AddFile(u"t2sys.dll", "system file bytes");
  pkg.AddFile(u"data\\empty.txt", "");
  pkg.AddFile(u"data\\sub\\config.ini", "[touch]\r\nmode=1\r\n");
  pkg.AddDir(u"data\\unused");
  ScriptWriter& s = pkg.script;
  s.CompanyFolder(kCompany);
  s.ProductFolder(kProduct);
  s.MainApplication(u"panel.exe");
  s.Uninstaller(u"uninst.exe");
  s.StartMenuShortcut(u"panel.exe", u"Touch Panel");
  s.DesktopShortcut(u"panel.exe", u"Touch Panel");
  s.DesktopMenuEntry(u"panel.exe", u"Touch.Panel");
  s.SystemFile(u"t2sys.dll");
  s.AutoStart(u"panel.exe");
  for (int i = 0; i < options.extraFiles; ++i) {
    const std::string number = std::to_string(10000 + i);
    pkg.AddFile(u"many\\f" + U(std::to_wstring(10000 + i).c_str()) + u".bin",
                number + std::string(static_cast<std::size_t>(i % 97), 'x') + number);
  }
  for (int i = 0; i < options.extraAutoStarts; ++i) {
    const std::u16string name = u"auto\\a" + U(std::to_wstring(10000 + i).c_str()) + u".exe";
    pkg.AddFile(name, "a");
    s.AutoStart(name);
  }
  s.LaunchAfterInstall(u"launch.bat");
  if (options.service) {
    pkg.AddFile(u"touchsvc.exe", ServiceProgram());
    s.Service(u"touchsvc.exe", std::u16string(u"Touch screen service"));
  }
  if (options.drivers && options.mixedHid) {
    pkg.AddFile(u"drivers\\touchhid_in86.bat", Batch());
    pkg.AddFile(u"drivers\\mix_in64.bat", Batch());
    s.DriverSet({{kX86Install, u"drivers\\touchhid_in86.bat"}, {kX64Install, u"drivers\\mix_in64.bat"}});
  }
  if (options.drivers) {
    for (const char16_t* name : {u"drivers\\serial_in86.bat", u"drivers\\serial_in64.bat", u"drivers\\serial_un86.bat",
                                 u"drivers\\serial_un64.bat", u"drivers\\hid_in86.bat", u"drivers\\hid_un86.bat",
                                 u"drivers\\hid_un64.bat"})
      pkg.AddFile(name, Batch());
    pkg.AddFile(u"drivers\\HID_in64.bat",
                 Batch(options.slowHidInstall ? "ping -n 3 127.0.0.1 >nul\r\n" : ""));
    s.DriverSet({{kX86Install, u"drivers\\serial_in86.bat"},
                 {kX64Install, u"drivers\\serial_in64.bat"},
                 {kX86Uninstall, u"drivers\\serial_un86.bat"},
                 {kX64Uninstall, u"drivers\\serial_un64.bat"}});
    s.DriverSet({{kX86Install, u"drivers\\hid_in86.bat"},
                 {kX64Install, u"drivers\\HID_in64.bat"},
                 {kX86Uninstall, u"drivers\\hid_un86.bat"},
                 {kX64Uninstall, u"drivers\\hid_un64.bat"}});
    pkg.AddFile(u"drivers\\pen_in64.bat", Batch());
    pkg.AddFile(u"drivers\\pen_un64.bat", Batch());
    s.DriverSet({{kX64Install, u"drivers\\pen_in64.bat"}, {kX64Uninstall, u"drivers\\pen_un64.bat"}});
    // Nothing to install on x64: skipped without a message, a run or a record.
    pkg.AddFile(u"drivers\\only_in86.bat", Batch());
    s.DriverSet({{kX86Install, u"drivers\\only_in86.bat"}});
  }
  return BuildPackageBytes(pkg);
}

class InstallWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateDirectoryW(W(std::u16string(kRunsFolder)), nullptr);
    DeleteFileW(W(std::u16string(kRunsLog)));
    target_ = Folder(CSIDL_PROGRAM_FILES);
  }

  // The tree points into the package bytes: the fixture keeps them while it installs.
  void Load(const std::string& package) {
    package_ = package;
    ASSERT_TRUE(LoadPackage(reinterpret_cast<const std::uint8_t*>(package_.data()), package_.size(), plan_));
    ASSERT_TRUE(plan_.tree);
  }

  WorkerParams Params(bool unattended = false) {
    WorkerParams params;
    params.targetFolder = target_;
    params.unattended = unattended;
    params.showPanel = false;
    params.hidCount = 0;
    params.languageId = 1031;
    return params;
  }

  std::u16string InstallFolder(const std::u16string& target) const {
    return target + u"\\" + kCompany + u"\\" + kProduct;
  }
  std::u16string Installed(std::u16string_view relative) const {
    return InstallFolder(target_) + u"\\" + std::u16string(relative);
  }
  // Installed paths in the worker's order: the tree's all-files list.
  std::vector<std::u16string> InstalledFiles() const {
    std::vector<std::u16string> out;
    for (const auto& f : plan_.tree->allFiles)
      out.push_back(Installed(f->directory ? f->directory->name + u"\\" + f->name : f->name));
    return out;
  }

  std::string package_;  // declared before the plan, so it outlives the tree
  InstallPlan plan_;
  std::u16string target_;
};

std::vector<Message> OnlyCodes(const std::vector<Message>& messages, std::initializer_list<std::uint32_t> codes) {
  std::vector<Message> out;
  for (const Message& m : messages)
    if (std::find(codes.begin(), codes.end(), m.code) != codes.end()) out.push_back(m);
  return out;
}

// ---- Fresh install ----

TEST_F(InstallWorkerTest, FreshInstall) {
  Load(MakePackage());
  std::set<std::u16string> before = Snapshot();
  // The company's folder in the shared documents goes with a successful install.
  const std::u16string shared = Folder(CSIDL_COMMON_DOCUMENTS) + u"\\" + kCompany;
  ASSERT_TRUE(CreateDirectoryW(W(shared), nullptr));
  ASSERT_TRUE(UniqueFile(CreateFileW(W(shared + u"\\old.txt"), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr)));
  TestHost host(plan_);
  ASSERT_TRUE(host.Install(Params()));

  const std::u16string folder = InstallFolder(target_);
  const std::u16string panel = Installed(u"panel.exe");
  const std::u16string service = Installed(u"touchsvc.exe");

  // Every package file, with its contents.
  for (const auto& f : plan_.tree->allFiles) {
    std::u16string path = Installed(f->directory ? f->directory->name + u"\\" + f->name : f->name);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes)) << ToUtf8(path);
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(f->data.get()), f->size)) << ToUtf8(path);
  }
  EXPECT_TRUE(Exists(folder + u"\\data\\unused"));
  EXPECT_FALSE(Exists(shared));

  // The product key.
  const std::u16string product = u"SOFTWARE\\OrvanelV5";
  std::u16string value;
  EXPECT_TRUE(RegString(HKEY_LOCAL_MACHINE, product, L"Company", value) && value == kCompany);
  EXPECT_TRUE(RegString(HKEY_LOCAL_MACHINE, product, L"MainAppPath", value) && value == panel);
  EXPECT_TRUE(RegString(HKEY_LOCAL_MACHINE, product, L"MainServiceName", value) && value == u"touchsvc");
  EXPECT_TRUE(RegString(HKEY_LOCAL_MACHINE, product, L"MainServicePath", value) && value == service);
  EXPECT_TRUE(RegString(HKEY_LOCAL_MACHINE, product, L"MainServiceDescription", value) &&
              value == u"Touch screen service");
  {
    UniqueKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, W(product), 0, KEY_READ, key.put()), ERROR_SUCCESS);
    DWORD language = 0, size = sizeof(language), type = 0;
    EXPECT_EQ(RegQueryValueExW(key.get(), L"LanguageID", nullptr, &type, reinterpret_cast<BYTE*>(&language), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(language, 1031u);
  }

  // Add/Remove Programs, autostart, desktop menu.
  const std::u16string uninstall = std::u16string(u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + kProduct;
  EXPECT_TRUE(RegString(HKEY_LOCAL_MACHINE, uninstall, L"DisplayIcon", value) && value == Installed(u"uninst.exe"));
  EXPECT_TRUE(RegString(HKEY_LOCAL_MACHINE, uninstall, L"DisplayName", value) && value == kProduct);
  EXPECT_TRUE(RegString(HKEY_LOCAL_MACHINE, uninstall, L"Publisher", value) && value == kCompany);
  EXPECT_TRUE(RegString(HKEY_LOCAL_MACHINE, uninstall, L"UninstallString", value) &&
              value == u"\"" + Installed(u"uninst.exe") + u"\"");
  EXPECT_TRUE(RegString(HKEY_LOCAL_MACHINE, uninstall, L"QuietUninstallString", value) &&
              value == u"\"" + Installed(u"uninst.exe") + u"\" /quiet");
  EXPECT_TRUE(RegString(HKEY_LOCAL_MACHINE, uninstall, L"InstallLocation", value) && value == folder);
  // The package's panel program is no real program: it names no version, so the
  // entry names none either.
  EXPECT_FALSE(RegString(HKEY_LOCAL_MACHINE, uninstall, L"DisplayVersion", value));
  {
    // Every package file and the system-folder file, in KiB rounded up.
    std::uint64_t bytes = std::string_view("system file bytes").size();
    for (const auto& f : plan_.tree->allFiles) bytes += f->size;
    const std::pair<const wchar_t*, DWORD> numbers[] = {
        {L"EstimatedSize", static_cast<DWORD>((bytes + 1023) / 1024)}, {L"NoModify", 1}, {L"NoRepair", 1}};
    UniqueKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, W(uninstall), 0, KEY_READ, key.put()), ERROR_SUCCESS);
    for (const auto& [name, expected] : numbers) {
      DWORD stored = 0, size = sizeof(stored), type = 0;
      EXPECT_EQ(RegQueryValueExW(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&stored), &size),
                ERROR_SUCCESS) << ToUtf8(U(name));
      EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
      EXPECT_EQ(stored, expected) << ToUtf8(U(name));
    }
  }
  const std::u16string command = u"\"" + panel + u"\" -h";
  EXPECT_TRUE(RegString(HKEY_CURRENT_USER, u"Software\\Microsoft\\Windows\\CurrentVersion\\Run", L"panel", value) &&
              value == command);
  EXPECT_TRUE(RegString(HKEY_CLASSES_ROOT, u"DesktopBackground\\Shell\\Touch.Panel", L"Icon", value) && value == panel);
  EXPECT_TRUE(RegString(HKEY_CLASSES_ROOT, u"DesktopBackground\\Shell\\Touch.Panel", L"Position", value) &&
              value == u"Bottom");
  EXPECT_TRUE(RegString(HKEY_CLASSES_ROOT, u"DesktopBackground\\Shell\\Touch.Panel\\command", nullptr, value) &&
              value == u"\"" + panel + u"\"");

  // System folder and shortcuts.
  const std::u16string systemFile = Folder(CSIDL_SYSTEM) + u"\\t2sys.dll";
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(systemFile, bytes) && bytes == "system file bytes");
  const std::u16string menuFolder = Folder(CSIDL_PROGRAMS) + u"\\" + kCompany;
  const std::u16string productMenu = menuFolder + u"\\" + kProduct;
  const std::u16string menuLink = productMenu + u"\\Touch Panel";
  const std::u16string desktopLink = Folder(CSIDL_DESKTOP) + u"\\Touch Panel";
  EXPECT_TRUE(Exists(menuLink + u".lnk"));
  EXPECT_TRUE(Exists(desktopLink + u".lnk"));

  // The service: created with the quoted path, and running.
  EXPECT_EQ(ServiceState(L"touchsvc"), static_cast<DWORD>(SERVICE_RUNNING));
  EXPECT_TRUE(RegString(HKEY_LOCAL_MACHINE, u"System\\CurrentControlSet\\Services\\touchsvc", L"ImagePath", value,
                        REG_EXPAND_SZ) ||
              RegString(HKEY_LOCAL_MACHINE, u"System\\CurrentControlSet\\Services\\touchsvc", L"ImagePath", value));
  EXPECT_EQ(value, u"\"" + service + u"\"");

  // Drivers on this 64-bit prefix: x64 slots, HID first and once per monitor, each
  // entry's uninstall batch before its install batch; then the program launched
  // with "-h" because the panel is not to be shown.
  int monitors = GetSystemMetrics(SM_CMONITORS);
  ASSERT_GE(monitors, 1);
  std::vector<std::string> runs = {"hid_un64 "};
  for (int i = 0; i < monitors; ++i) runs.push_back("HID_in64 ");
  runs.insert(runs.end(), {"serial_un64 ", "serial_in64 ", "pen_un64 ", "pen_in64 ", "launch -h"});
  for (int i = 0; i < 50 && Lines(kRunsLog).size() < runs.size(); ++i) Sleep(100);  // the launch is not awaited
  EXPECT_EQ(Lines(kRunsLog), runs);

  // The message sequence.
  std::vector<Message> expected;
  for (const std::u16string& path : InstalledFiles()) expected.push_back({0, path});
  expected.push_back({3, Installed(u"drivers\\HID_in64.bat")});
  expected.push_back({3, Installed(u"drivers\\serial_in64.bat")});
  expected.push_back({3, Installed(u"drivers\\pen_in64.bat")});
  expected.push_back({4, service});
  expected.push_back({16, u"touchsvc"});
  expected.push_back({15, u""});
  expected.push_back({18, u""});
  EXPECT_EQ(host.messages(), expected) << Show(host.messages());

  // The step counts: 0 before the first file, one more after every step, the
  // total before the completion text. The steps: every file, the product key,
  // the driver runs (HID once per monitor, serial, pen; the x86-only entry has
  // none here), the service, four shell entries, the uninstall entry and the
  // autostart value.
  const std::vector<Steps> steps = host.steps();
  const std::uint32_t total = static_cast<std::uint32_t>(InstalledFiles().size() + 1 + monitors + 2 + 1 + 4 + 1 + 1);
  ASSERT_EQ(steps.size(), total + 1);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].total, total) << i;
    EXPECT_EQ(steps[i].done, i) << "one step at a time, never above the total";
  }
  EXPECT_EQ(steps.front().after, 0u) << "counted before the first file";
  // The last file's count follows its copy message; the full count comes before "complete".
  EXPECT_EQ(steps[InstalledFiles().size()].after, InstalledFiles().size());
  const std::size_t complete = expected.size() - 2;
  EXPECT_LE(steps.back().after, complete);

  // uninstall.log, record by record.
  const std::u16string logPath = folder + u"\\uninstall.log";
  InstallLog log;
  ASSERT_TRUE(ReadInstallLog(log, logPath));
  EXPECT_EQ(log.baseFolder, target_);
  EXPECT_EQ(log.companyFolder, kCompany);
  EXPECT_EQ(log.productFolder, kProduct);
  std::vector<std::pair<int, std::u16string>> records;
  for (const LogRecord& r : log.records) {
    std::u16string text;
    if (r.type == LogRegistryKey) {
      std::uint32_t root = 0;
      ASSERT_TRUE(LogPayloadRegistryKey(r, root, text));
      EXPECT_EQ(root, 0x80000002u);
    } else {
      ASSERT_TRUE(LogPayloadText(r, text)) << int(r.type);
      EXPECT_EQ(r.payload.size(), 2 * (text.size() + 1));
    }
    records.push_back({r.type, text});
  }
  std::vector<std::pair<int, std::u16string>> expectedRecords;
  for (const std::u16string& path : InstalledFiles()) expectedRecords.push_back({LogFile, path});
  expectedRecords.push_back({LogRegistryKey, u"SOFTWARE\\OrvanelV5"});
  expectedRecords.push_back({LogDriverUninstall, Installed(u"drivers\\hid_un64.bat")});
  expectedRecords.push_back({LogDriverUninstall, Installed(u"drivers\\serial_un64.bat")});
  expectedRecords.push_back({LogDriverUninstall, Installed(u"drivers\\pen_un64.bat")});
  expectedRecords.push_back({LogService, service});
  expectedRecords.push_back({LogFolder, menuFolder});
  expectedRecords.push_back({LogFolder, productMenu});
  expectedRecords.push_back({LogStartMenuShortcut, menuLink});
  expectedRecords.push_back({LogDesktopMenuEntry, u"Touch.Panel"});
  expectedRecords.push_back({LogSystemFile, systemFile});
  expectedRecords.push_back({LogDesktopShortcut, desktopLink});
  expectedRecords.push_back({LogUninstallEntry, kProduct});
  expectedRecords.push_back({LogAutoStart, command});
  expectedRecords.push_back({LogServiceStarted, u"touchsvc"});
  expectedRecords.push_back({LogFile, logPath});
  EXPECT_EQ(records, expectedRecords);

  // Nothing else changed on the machine: the listed entries are all that is new.
  std::set<std::u16string> after = Snapshot();
  for (const auto& s : before) EXPECT_TRUE(after.count(s)) << "gone: " << ToUtf8(s);
}

// ---- The log on disk keeps up with the installation ----

// At every step the worker reports, uninstall.log already lists exactly the
// changes made before it, so a run killed there leaves a log of what it did; the
// product key notes where that log lies until the run ends. At the end the file
// is a log written in one piece.
TEST_F(InstallWorkerTest, JournalKeepsUpWithEveryChange) {
  Load(MakePackage());
  TestHost host(plan_);
  const std::u16string logPath = InstallFolder(target_) + u"\\uninstall.log";
  struct Seen {
    Message message;
    std::vector<std::pair<int, std::u16string>> logged;
    std::u16string marker;
  };
  std::vector<Seen> seen;
  host.react = [&](const Message& m, InstallPlan&) {
    std::u16string marker;
    ReadInstallMarker(marker);
    seen.push_back({m, LogOnDisk(logPath), marker});
  };
  ASSERT_TRUE(host.Install(Params()));

  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(logPath, bytes));
  InstallLog final;
  ASSERT_TRUE(ReadInstallLog(final, logPath));
  EXPECT_EQ(SerializeInstallLog(final), bytes) << "a torn or extra tail";
  const std::vector<std::pair<int, std::u16string>> all = LogOnDisk(logPath);
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back(), (std::pair<int, std::u16string>{LogFile, logPath}));

  // What must be on record when each message arrives: the files before the one
  // being written; everything up to the drivers (product key included) before a
  // driver starts; the drivers before the service.
  const std::vector<std::u16string> files = InstalledFiles();
  std::size_t fileIndex = 0;
  std::size_t previous = 0;
  for (const Seen& s : seen) {
    const std::string at = std::to_string(s.message.code) + " " + ToUtf8(s.message.text);
    ASSERT_LE(s.logged.size(), all.size()) << at;
    EXPECT_TRUE(std::equal(s.logged.begin(), s.logged.end(), all.begin())) << at;
    EXPECT_GE(s.logged.size(), previous) << at;
    previous = s.logged.size();
    if (s.message.code == 0) {
      EXPECT_EQ(s.logged.size(), fileIndex) << at;
      ++fileIndex;
    }
    if (s.message.code == 3) {
      EXPECT_GE(s.logged.size(), files.size() + 1) << at;
      EXPECT_EQ(s.logged[files.size()].first, LogRegistryKey) << at;
    }
    if (s.message.code == 4) {
      ASSERT_FALSE(s.logged.empty()) << at;
      EXPECT_EQ(s.logged.back().first, LogDriverUninstall) << at;
    }
    // The note names the log from the first change until the log is complete.
    const bool complete = s.message.code == 15 || s.message.code == 18;
    EXPECT_EQ(s.marker, complete ? u"" : logPath) << at;
  }
  EXPECT_EQ(fileIndex, files.size());
  std::u16string marker;
  EXPECT_FALSE(ReadInstallMarker(marker)) << ToUtf8(marker);
  std::u16string value;
  EXPECT_TRUE(RegString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OrvanelV5", L"MainAppPath", value));
}

// A base folder that does not exist yet, two levels deep: both levels are created
// and recorded first in the log, and they go again with the rollback or the
// removal, unless something else was put into them meanwhile.
TEST_F(InstallWorkerTest, MissingBaseFolderLevelsAreCreatedAndTakenAway) {
  struct Case {
    const char* what;
    bool fail;       // a file that cannot be created: rollback instead of removal
    bool bystander;  // a file someone else puts into the upper level meanwhile
  };
  const Case cases[] = {
      {"installed, then removed", false, false},
      {"rolled back", true, false},
      {"removed, the upper level kept for another file", false, true},
  };
  const std::u16string upper = u"C:\\t2 new base";
  const std::u16string base = upper + u"\\level two";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(Exists(upper));
    PackageSpec pkg;
    pkg.root = kProduct;
    pkg.AddFile(u"panel.exe", "panel");
    pkg.AddFile(u"data\\config.ini", "[touch]");
    // Too long a path for the system: this file cannot be created.
    if (c.fail) pkg.AddFile(std::u16string(240, u'n') + u".txt", "too long");
    pkg.script.CompanyFolder(kCompany);
    pkg.script.ProductFolder(kProduct);
    Load(BuildPackageBytes(pkg));
    TestHost host(plan_);
    WorkerParams params = Params(true);
    params.targetFolder = base;
    const std::u16string logPath = InstallFolder(base) + u"\\uninstall.log";
    std::vector<std::pair<int, std::u16string>> loggedAtError;
    host.react = [&](const Message& m, InstallPlan&) {
      if (m.code == 11) loggedAtError = LogOnDisk(logPath);
    };
    ASSERT_TRUE(host.Install(params));
    if (c.fail) {
      EXPECT_EQ(OnlyCodes(host.messages(), {11, 18}).size(), 2u) << Show(host.messages());
      ASSERT_GE(loggedAtError.size(), 2u);
      EXPECT_EQ(loggedAtError[0], (std::pair<int, std::u16string>{LogFolder, upper}));
      EXPECT_EQ(loggedAtError[1], (std::pair<int, std::u16string>{LogFolder, base}));
      EXPECT_FALSE(Exists(upper));
      continue;
    }
    EXPECT_EQ(host.messages(), (std::vector<Message>{{18, u""}})) << Show(host.messages());
    const auto logged = LogOnDisk(logPath);
    ASSERT_GE(logged.size(), 2u);
    EXPECT_EQ(logged[0], (std::pair<int, std::u16string>{LogFolder, upper}));
    EXPECT_EQ(logged[1], (std::pair<int, std::u16string>{LogFolder, base}));
    EXPECT_TRUE(Exists(InstallFolder(base) + u"\\data\\config.ini"));

    const std::u16string other = upper + u"\\other.txt";
    if (c.bystander) {
      ASSERT_TRUE(UniqueFile(CreateFileW(W(other), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                         nullptr)));
    }
    RemovalJob job;
    ASSERT_TRUE(LoadRemovalLog(job, logPath));
    ASSERT_TRUE(StartRemoval(job));
    WaitForSingleObject(job.thread.get(), INFINITE);
    StopRemoval(job);
    EXPECT_FALSE(Exists(base));
    EXPECT_EQ(Exists(upper), c.bystander);
    if (c.bystander) {
      EXPECT_TRUE(DeleteFileW(W(other)));
      EXPECT_TRUE(RemoveDirectoryW(W(upper)));
    }
  }
}

// ---- Upgrade over an installation elsewhere ----

TEST_F(InstallWorkerTest, UpgradeRemovesThePreviousInstallationFirst) {
  const std::u16string firstTarget = u"C:\\t2 first";
  ASSERT_TRUE(CreateDirectoryW(W(firstTarget), nullptr));
  TestHost host(plan_);
  Load(MakePackage({.drivers = true, .service = true}));
  WorkerParams first = Params(true);
  first.targetFolder = firstTarget;
  first.hidCount = 1;
  ASSERT_TRUE(host.Install(first));
  ASSERT_TRUE(Exists(InstallFolder(firstTarget) + u"\\uninstall.log"));
  ASSERT_EQ(ServiceState(L"touchsvc"), static_cast<DWORD>(SERVICE_RUNNING));

  // The same package again, into the program-files folder: the product key leads
  // to the first installation, which goes before anything new is written.
  // The first installation's launched batch is not awaited: let it note its run
  // before the notes start afresh.
  for (int i = 0; i < 50 && (Lines(kRunsLog).empty() || Lines(kRunsLog).back() != "launch -h"); ++i) Sleep(100);
  host.Clear();
  DeleteFileW(W(std::u16string(kRunsLog)));
  Load(MakePackage());
  WorkerParams second = Params();
  second.hidCount = 1;
  ASSERT_TRUE(host.Install(second));
  std::vector<Message> messages = host.messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front(), (Message{23, InstallFolder(firstTarget)})) << Show(messages);
  EXPECT_EQ(OnlyCodes(messages, {23}).size(), 1u) << Show(messages);
  EXPECT_EQ(messages.back().code, 18u);
  EXPECT_EQ(OnlyCodes(messages, {11, 13, 14}).size(), 0u) << Show(messages);

  // The removal ran the first installation's driver uninstall batches (newest
  // record first) before the new installation's own batches.
  std::vector<std::string> runs = Lines(kRunsLog);
  ASSERT_GE(runs.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(runs.begin(), runs.begin() + 3),
            (std::vector<std::string>{"pen_un64 ", "serial_un64 ", "hid_un64 "}));

  // One installation: the first folder and its company folder are gone, the new
  // one is complete, with one uninstall entry and a running service.
  EXPECT_FALSE(Exists(firstTarget + u"\\" + kCompany)) << ToUtf8(firstTarget);
  EXPECT_TRUE(Exists(InstallFolder(target_) + u"\\uninstall.log"));
  std::u16string value;
  EXPECT_TRUE(RegString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OrvanelV5", L"MainServicePath", value) &&
              value == Installed(u"touchsvc.exe"));
  std::set<std::u16string> entries;
  DumpKey(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", entries);
  EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                          [](const std::u16string& s) { return s.find(u"|DisplayName|") != std::u16string::npos &&
                                                               s.find(u"Uninstall\\Touch Product") != std::u16string::npos; }),
            1);
  EXPECT_EQ(ServiceState(L"touchsvc"), static_cast<DWORD>(SERVICE_RUNNING));
}

// Without a product key the earlier installation is still found by its log in the
// folder the new one goes to.
TEST_F(InstallWorkerTest, ReinstallFindsTheLogAtTheNewPlace) {
  Load(MakePackage({.drivers = false, .service = false}));
  TestHost host(plan_);
  ASSERT_TRUE(host.Install(Params(true)));
  ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\OrvanelV5"), ERROR_SUCCESS);
  // A file the earlier installation recorded and the new package no longer has.
  const std::u16string stale = Installed(u"t2sys.dll");
  ASSERT_TRUE(Exists(stale));
  host.Clear();
  PackageSpec pkg;
  pkg.root = kProduct;
  pkg.AddFile(u"panel.exe", "new panel");
  pkg.script.CompanyFolder(kCompany);
  pkg.script.ProductFolder(kProduct);
  Load(BuildPackageBytes(pkg));
  ASSERT_TRUE(host.Install(Params()));
  EXPECT_EQ(host.messages(), (std::vector<Message>{{23, InstallFolder(target_)},
                                                   {0, Installed(u"panel.exe")},
                                                   {15, u""},
                                                   {18, u""}}))
      << Show(host.messages());
  EXPECT_FALSE(Exists(stale));
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(Installed(u"panel.exe"), bytes) && bytes == "new panel");
}

// A service of the product's name that runs already (here from another folder) is
// stopped before the files are written, then deleted and created afresh.
TEST_F(InstallWorkerTest, ExistingServiceIsStoppedAndReplaced) {
  const std::u16string oldFolder = u"C:\\t2 old service";
  const std::u16string oldProgram = oldFolder + u"\\touchsvc.exe";
  ASSERT_TRUE(CreateDirectoryW(W(oldFolder), nullptr));
  ASSERT_TRUE(CopyFileW(W(ModuleFolder() + u"\\touchsvc.exe"), W(oldProgram), FALSE));
  {
    UniqueService manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    std::u16string command = u"\"" + oldProgram + u"\"";
    UniqueService old(CreateServiceW(manager.get(), L"touchsvc", L"touchsvc", SERVICE_ALL_ACCESS,
                                     SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                                     W(command), nullptr, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(old) << GetLastError();
    ASSERT_TRUE(StartServiceW(old.get(), 0, nullptr));
  }
  for (int i = 0; i < 50 && ServiceState(L"touchsvc") != SERVICE_RUNNING; ++i) Sleep(100);
  ASSERT_EQ(ServiceState(L"touchsvc"), static_cast<DWORD>(SERVICE_RUNNING));

  Load(MakePackage({.drivers = false, .service = true}));
  TestHost host(plan_);
  // When the first file is reported, the old service has been stopped already.
  DWORD stateAtFirstFile = 0;
  host.react = [&](const Message& m, InstallPlan&) {
    if (m.code == 0 && !stateAtFirstFile) stateAtFirstFile = ServiceState(L"touchsvc");
  };
  ASSERT_TRUE(host.Install(Params()));
  EXPECT_EQ(stateAtFirstFile, static_cast<DWORD>(SERVICE_STOPPED));
  const std::u16string service = Installed(u"touchsvc.exe");
  EXPECT_EQ(OnlyCodes(host.messages(), {17, 6, 4, 13, 16}),
            (std::vector<Message>{{17, u"touchsvc"}, {6, u"touchsvc"}, {4, service}, {16, u"touchsvc"}}))
      << Show(host.messages());
  EXPECT_EQ(host.messages().front(), (Message{17, u"touchsvc"}));
  EXPECT_EQ(ServiceState(L"touchsvc"), static_cast<DWORD>(SERVICE_RUNNING));
  std::u16string value;
  EXPECT_TRUE(RegString(HKEY_LOCAL_MACHINE, u"System\\CurrentControlSet\\Services\\touchsvc", L"ImagePath", value,
                        REG_EXPAND_SZ) ||
              RegString(HKEY_LOCAL_MACHINE, u"System\\CurrentControlSet\\Services\\touchsvc", L"ImagePath", value));
  EXPECT_EQ(value, u"\"" + service + u"\"");
}

// A script without a product folder: the files, the log and the second
// Start-menu level go to a folder named after the package root, and the whole
// installation is found there again by the next one.
TEST_F(InstallWorkerTest, EmptyProductFolderInstallsBelowTheRootName) {
  PackageSpec pkg;
  pkg.root = u"Pkg Root";
  pkg.AddFile(u"panel.exe", "panel");
  pkg.AddFile(u"data\\notes.txt", "notes");
  pkg.script.CompanyFolder(kCompany);
  pkg.script.StartMenuShortcut(u"panel.exe", u"Panel");
  Load(BuildPackageBytes(pkg));
  const std::u16string folder = target_ + u"\\" + kCompany + u"\\Pkg Root";
  const std::u16string menu = Folder(CSIDL_PROGRAMS) + u"\\" + kCompany + u"\\Pkg Root";
  TestHost host(plan_);
  ASSERT_TRUE(host.Install(Params(true)));
  EXPECT_TRUE(Exists(folder + u"\\panel.exe"));
  EXPECT_TRUE(Exists(folder + u"\\data\\notes.txt"));
  EXPECT_TRUE(Exists(folder + u"\\uninstall.log"));
  EXPECT_TRUE(Exists(menu + u"\\Panel.lnk"));
  EXPECT_FALSE(Exists(target_ + u"\\" + kCompany + u"\\panel.exe")) << "nothing lands in the company folder";

  // The next installation finds that log and removes what it recorded.
  host.Clear();
  PackageSpec next;
  next.root = u"Pkg Root";
  next.AddFile(u"panel.exe", "new panel");
  next.script.CompanyFolder(kCompany);
  Load(BuildPackageBytes(next));
  ASSERT_TRUE(host.Install(Params()));
  ASSERT_FALSE(host.messages().empty());
  EXPECT_EQ(host.messages().front(), (Message{23, folder})) << Show(host.messages());
  EXPECT_FALSE(Exists(folder + u"\\data\\notes.txt"));
  EXPECT_FALSE(Exists(menu + u"\\Panel.lnk"));
}

// ---- Failures roll back to the machine as it was ----

// A file whose installed path would exceed 259 characters fails like a file that
// cannot be created; nothing is written under a shortened name.
TEST_F(InstallWorkerTest, OverlongPathFailsWithoutCuttingIt) {
  PackageSpec pkg;
  pkg.root = kProduct;
  pkg.AddFile(u"first.txt", "one");
  const std::u16string longName = std::u16string(240, u'n') + u".txt";
  pkg.AddFile(longName, "two");
  pkg.AddFile(u"last.txt", "three");
  pkg.script.CompanyFolder(kCompany);
  pkg.script.ProductFolder(kProduct);
  Load(BuildPackageBytes(pkg));
  std::set<std::u16string> before = Snapshot();
  const std::u16string overlong = Installed(longName);
  ASSERT_GT(overlong.size(), kMaxPathChars);
  TestHost host(plan_);
  std::set<std::u16string> whileReported;
  const std::u16string logPath = InstallFolder(target_) + u"\\uninstall.log";
  std::vector<std::pair<int, std::u16string>> loggedWhileReported;
  host.react = [&](const Message& m, InstallPlan&) {
    if (m.code != 11) return;
    ListFiles(InstallFolder(target_), whileReported);
    loggedWhileReported = LogOnDisk(logPath);
  };
  ASSERT_TRUE(host.Install(Params(true)));
  EXPECT_EQ(host.messages(), (std::vector<Message>{{11, overlong}, {18, u""}})) << Show(host.messages());
  // While the error was shown, only the files before it existed, and the log on
  // disk listed exactly those.
  std::set<std::u16string> written;
  std::vector<std::pair<int, std::u16string>> logged;
  for (const std::u16string& path : InstalledFiles()) {
    if (path == overlong) break;
    written.insert(path);
    logged.push_back({LogFile, path});
  }
  EXPECT_EQ(loggedWhileReported, logged);
  written.insert(logPath);
  EXPECT_EQ(whileReported, written);
  EXPECT_EQ(Difference(before, Snapshot()), "");
}


TEST_F(InstallWorkerTest, LockedFileRollsBackEverything) {
  Load(MakePackage());
  // A file of the package, left by something else and held open without sharing.
  const std::vector<std::u16string> files = InstalledFiles();
  const std::u16string locked = Installed(u"panel.exe");
  auto lockedAt = std::find(files.begin(), files.end(), locked);
  ASSERT_NE(lockedAt, files.end());
  ASSERT_NE(lockedAt, files.begin()) << "the fixture needs files written before the locked one";
  CreateDirectoryW(W(target_ + u"\\" + kCompany), nullptr);
  CreateDirectoryW(W(InstallFolder(target_)), nullptr);
  UniqueFile holder(CreateFileW(W(locked), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(holder);
  // Only a successful installation clears the company's shared documents.
  const std::u16string shared = Folder(CSIDL_COMMON_DOCUMENTS) + u"\\" + kCompany;
  ASSERT_TRUE(CreateDirectoryW(W(shared), nullptr));
  std::set<std::u16string> before = Snapshot();

  TestHost host(plan_);
  // The locked file's record, written ahead of its creation, is off the log again
  // when the error is reported.
  const std::u16string logPath = InstallFolder(target_) + u"\\uninstall.log";
  std::vector<std::pair<int, std::u16string>> loggedAtError;
  host.react = [&](const Message& m, InstallPlan&) {
    if (m.code == 11) loggedAtError = LogOnDisk(logPath);
  };
  // The run log of this failure, kept where the comparison does not look.
  const std::u16string runLogPath = TempFolder() + u"t2-locked-run.log";
  WorkerParams params = Params();
  params.runLog = RunLogFile::Open(runLogPath);
  ASSERT_TRUE(params.runLog);
  ASSERT_TRUE(host.Install(params));
  holder.reset();
  params.runLog.reset();
  plan_.workerParams.runLog.reset();
  std::vector<std::pair<int, std::u16string>> loggedBefore;
  for (auto it = files.begin(); it != lockedAt; ++it) loggedBefore.push_back({LogFile, *it});
  EXPECT_EQ(loggedAtError, loggedBefore);

  // It names the locked file with the system's error, then every record undone,
  // newest first, and the rollback's end.
  const std::vector<std::string> lines = Lines(runLogPath);
  auto at = [&](std::string_view text, std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i)
      if (lines[i].find(text) != std::string::npos) return i;
    return lines.size();
  };
  const std::string all = [&] {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
  }();
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    // "YYYY-MM-DD hh:mm:ss.mmm  " before every event.
    ASSERT_GT(line.size(), 25u) << line;
    EXPECT_EQ(line.substr(4, 1) + line.substr(7, 1) + line.substr(13, 1) + line.substr(16, 1) + line.substr(19, 1) +
                  line.substr(23, 2),
              "--::.  ")
        << line;
  }
  const std::size_t failure = at("file " + ToUtf8(locked) + ": failed, error 32: ");
  ASSERT_LT(failure, lines.size()) << all;
  EXPECT_LT(at("phase: write the package files"), failure) << all;
  const std::size_t rollback = at("phase: rollback", failure);
  ASSERT_LT(rollback, lines.size()) << all;
  std::size_t next = rollback;
  for (auto it = std::make_reverse_iterator(lockedAt); it != files.rend(); ++it) {
    const std::size_t found = at("rollback: LogFile " + ToUtf8(*it), next);
    EXPECT_LT(found, lines.size()) << ToUtf8(*it) << "\n" << all;
    next = found;
  }
  EXPECT_NE(lines.back().find("installation: rolled back"), std::string::npos) << all;
  DeleteFileW(W(runLogPath));

  std::vector<Message> messages = host.messages();
  EXPECT_EQ(OnlyCodes(messages, {11, 13, 14, 18}),
            (std::vector<Message>{{11, locked}, {14, u""}, {18, u""}}))
      << Show(messages);
  // Copy messages up to the locked file, then the deletions in reverse order.
  std::vector<Message> expected;
  for (auto it = files.begin(); it != lockedAt + 1; ++it) expected.push_back({0, *it});
  expected.push_back({11, locked});
  for (auto it = std::make_reverse_iterator(lockedAt); it != files.rend(); ++it) expected.push_back({1, *it});
  expected.push_back({14, u""});
  expected.push_back({18, u""});
  EXPECT_EQ(messages, expected) << Show(messages);

  EXPECT_FALSE(Exists(InstallFolder(target_) + u"\\uninstall.log"));
  EXPECT_EQ(Difference(before, Snapshot()), "");
  EXPECT_TRUE(Lines(kRunsLog).empty());
}

// After a failure the product key (phase 8) and the two Start-menu folders
// (phase 13) are still written and recorded, so the rollback removes them, newest
// first, before the files. They were there already, so their going shows both:
// the error is reported before the key and the folders are touched, and by the
// first file's deletion their records have been undone.
TEST_F(InstallWorkerTest, ProductKeyAndMenuFoldersAreRecordedAfterAFailure) {
  Load(MakePackage({.drivers = false, .service = false}));
  const std::u16string key = u"SOFTWARE\\OrvanelV5";
  {
    UniqueKey k;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, W(key), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, k.put(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(k.get(), L"T2Marker", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"before"), 14),
              ERROR_SUCCESS);
  }
  const std::u16string menuFolder = Folder(CSIDL_PROGRAMS) + u"\\" + kCompany;
  const std::u16string productMenu = menuFolder + u"\\" + kProduct;
  ASSERT_TRUE(CreateDirectoryW(W(menuFolder), nullptr));
  ASSERT_TRUE(CreateDirectoryW(W(productMenu), nullptr));
  const std::u16string locked = Installed(u"panel.exe");  // files are written before it
  CreateDirectoryW(W(target_ + u"\\" + kCompany), nullptr);
  CreateDirectoryW(W(InstallFolder(target_)), nullptr);
  UniqueFile holder(CreateFileW(W(locked), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(holder);
  std::set<std::u16string> before = Snapshot();

  // What the machine shows when the error is reported and when the rollback
  // reaches the files.
  struct Seen {
    bool key = false, written = false, menu = false, product = false;
  };
  auto look = [&] {
    Seen seen;
    std::u16string value;
    seen.key = RegString(HKEY_LOCAL_MACHINE, key, L"T2Marker", value);
    seen.written = RegString(HKEY_LOCAL_MACHINE, key, L"Company", value);
    seen.menu = Exists(menuFolder);
    seen.product = Exists(productMenu);
    return seen;
  };
  Seen atError, atFirstDeletion;
  bool deletionSeen = false;
  TestHost host(plan_);
  host.react = [&](const Message& m, InstallPlan&) {
    if (m.code == 11) atError = look();
    if (m.code == 1 && !deletionSeen) {
      deletionSeen = true;
      atFirstDeletion = look();
    }
  };
  ASSERT_TRUE(host.Install(Params()));
  holder.reset();

  EXPECT_EQ(OnlyCodes(host.messages(), {11, 14, 18}), (std::vector<Message>{{11, locked}, {14, u""}, {18, u""}}))
      << Show(host.messages());
  ASSERT_TRUE(deletionSeen) << Show(host.messages());
  EXPECT_TRUE(atError.key && !atError.written && atError.menu && atError.product)
      << "the key and the folders are touched only after the error";
  EXPECT_FALSE(atFirstDeletion.key) << "the product key's record was not undone before the files";
  EXPECT_FALSE(atFirstDeletion.menu || atFirstDeletion.product)
      << "the Start-menu folders' records were not undone before the files";

  // Everything else is as it was; the key and the two folders went with the
  // rollback because the installation recorded them as its own.
  std::set<std::u16string> expected;
  for (const std::u16string& entry : before)
    if (entry.rfind(u"reg:" + key, 0) != 0 && entry.rfind(menuFolder + u"\\", 0) != 0) expected.insert(entry);
  EXPECT_EQ(Difference(expected, Snapshot()), "");
}

// Another service already uses the display name the product's service needs, so
// the product's service cannot be created.
void BlockServiceName() {
  UniqueService manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
  ASSERT_TRUE(manager);
  UniqueService blocker(CreateServiceW(manager.get(), L"t2blocker", L"touchsvc", SERVICE_ALL_ACCESS,
                                       SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                                       L"C:\\windows\\system32\\t2blocker.exe", nullptr, nullptr, nullptr,
                                       nullptr, nullptr));
  ASSERT_TRUE(blocker) << GetLastError();
}

TEST_F(InstallWorkerTest, ServiceThatCannotBeCreatedRollsBackEverything) {
  ASSERT_NO_FATAL_FAILURE(BlockServiceName());
  Load(MakePackage());
  std::set<std::u16string> before = Snapshot();
  TestHost host(plan_);
  ASSERT_TRUE(host.Install(Params()));

  std::vector<Message> messages = host.messages();
  const std::u16string service = Installed(u"touchsvc.exe");
  EXPECT_EQ(OnlyCodes(messages, {4, 11, 13, 14, 18}),
            (std::vector<Message>{{4, service}, {13, service}, {14, u""}, {18, u""}}))
      << Show(messages);
  // The drivers installed before are uninstalled by the rollback, newest first.
  EXPECT_EQ(OnlyCodes(messages, {5}), (std::vector<Message>{{5, Installed(u"drivers\\pen_un64.bat")},
                                                            {5, Installed(u"drivers\\serial_un64.bat")},
                                                            {5, Installed(u"drivers\\hid_un64.bat")}}))
      << Show(messages);
  std::vector<std::string> runs = Lines(kRunsLog);
  ASSERT_GE(runs.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(runs.end() - 3, runs.end()),
            (std::vector<std::string>{"pen_un64 ", "serial_un64 ", "hid_un64 "}));
  EXPECT_FALSE(Exists(InstallFolder(target_) + u"\\uninstall.log"));
  EXPECT_EQ(Difference(before, Snapshot()), "");
}

// ---- Cancel during the driver phase ----

TEST_F(InstallWorkerTest, CancelDuringDriversLetsTheBatchFinishAndRollsBack) {
  Load(MakePackage({.drivers = true, .service = true, .slowHidInstall = true}));
  std::set<std::u16string> before = Snapshot();
  TestHost host(plan_);
  // The window's cancel: it clears the run flag while the first driver starts.
  host.react = [](const Message& m, InstallPlan& plan) {
    if (m.code == 3) plan.runFlag = false;
  };
  WorkerParams params = Params();
  params.hidCount = 2;
  ASSERT_TRUE(host.Install(params));

  // The HID entry ran to its end (both runs) and was undone; the serial entry,
  // the service and the shell entries never started.
  EXPECT_EQ(Lines(kRunsLog), (std::vector<std::string>{"hid_un64 ", "HID_in64 ", "HID_in64 ", "hid_un64 "}));
  std::vector<Message> messages = host.messages();
  const std::vector<std::u16string> files = InstalledFiles();
  std::vector<Message> expected;
  for (const std::u16string& path : files) expected.push_back({0, path});
  expected.push_back({3, Installed(u"drivers\\HID_in64.bat")});
  expected.push_back({5, Installed(u"drivers\\hid_un64.bat")});
  for (auto it = files.rbegin(); it != files.rend(); ++it) expected.push_back({1, *it});
  expected.push_back({14, u""});
  expected.push_back({18, u""});
  EXPECT_EQ(messages, expected) << Show(messages);
  EXPECT_EQ(ServiceState(L"touchsvc"), 0u);
  EXPECT_EQ(Difference(before, Snapshot()), "");
}

// ---- Cancel after the shell entries ----

// A cancel that comes in the last phase, when the shortcuts, the desktop menu
// entry, the system file, the uninstall entry and the first autostart values
// exist: the rollback removes each of them. No message marks that moment, so a
// watcher thread waits for the first autostart value and cancels then; the
// package has so many autostart programs that the walk is still under way.
TEST_F(InstallWorkerTest, CancelAfterTheShellEntriesRemovesEachOfThem) {
  Load(MakePackage({.drivers = false, .service = false, .extraAutoStarts = 2000}));
  // Windows has HKCR\DesktopBackground\Shell from the start and the rollback
  // removes only the entry below it; a fresh Wine prefix lacks the key.
  {
    UniqueKey shell;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, L"DesktopBackground\\Shell", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              shell.put(), nullptr),
              ERROR_SUCCESS);
  }
  std::set<std::u16string> before = Snapshot();

  const std::u16string runKey = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  UniqueKey run;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, W(runKey), 0, KEY_NOTIFY | KEY_READ, run.put()), ERROR_SUCCESS);
  UniqueHandleNull changed(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  ASSERT_EQ(RegNotifyChangeKeyValue(run.get(), FALSE, REG_NOTIFY_CHANGE_LAST_SET, changed.get(), TRUE), ERROR_SUCCESS);

  const std::u16string menuLink = Folder(CSIDL_PROGRAMS) + u"\\" + kCompany + u"\\" + kProduct + u"\\Touch Panel.lnk";
  const std::u16string desktopLink = Folder(CSIDL_DESKTOP) + u"\\Touch Panel.lnk";
  const std::u16string systemFile = Folder(CSIDL_SYSTEM) + u"\\t2sys.dll";
  const std::u16string uninstallKey =
      std::u16string(u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + kProduct;
  std::vector<std::string> missingAtCancel;
  std::size_t runValuesAtCancel = 0;
  bool cancelled = false;
  std::atomic<bool> installEnded{false};
  std::thread watcher([&] {
    if (WaitForSingleObject(changed.get(), 240000) != WAIT_OBJECT_0 || installEnded) return;
    std::u16string value;
    if (!Exists(menuLink)) missingAtCancel.push_back("Start-menu shortcut");
    if (!Exists(desktopLink)) missingAtCancel.push_back("desktop shortcut");
    if (!RegString(HKEY_CLASSES_ROOT, u"DesktopBackground\\Shell\\Touch.Panel", L"Icon", value))
      missingAtCancel.push_back("desktop menu entry");
    if (!Exists(systemFile)) missingAtCancel.push_back("system file");
    if (!RegString(HKEY_LOCAL_MACHINE, uninstallKey, L"DisplayName", value)) missingAtCancel.push_back("uninstall entry");
    DWORD values = 0;
    RegQueryInfoKeyW(run.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                     nullptr, nullptr);
    runValuesAtCancel = values;
    plan_.runFlag = false;  // the window's cancel
    cancelled = true;
  });
  TestHost host(plan_);
  const bool ended = host.Install(Params(true));
  installEnded = true;
  SetEvent(changed.get());  // lets the watcher go should no value ever have come
  watcher.join();
  ASSERT_TRUE(ended);
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(missingAtCancel, std::vector<std::string>{}) << "the cancel came before these existed";
  EXPECT_GE(runValuesAtCancel, 1u);
  EXPECT_EQ(host.messages(), (std::vector<Message>{{18, u""}})) << Show(host.messages());
  EXPECT_FALSE(Exists(InstallFolder(target_) + u"\\uninstall.log")) << "the installation was not rolled back";
  EXPECT_EQ(Difference(before, Snapshot()), "");
}

// ---- Unattended ----

TEST_F(InstallWorkerTest, UnattendedSuccessSendsOnlyCompletionAndDoesNotPause) {
  // No drivers and no service. Attended, this package pauses at least 3800 ms
  // (3000 on completion, 500 after the launch, 50 per file); unattended it pauses
  // nothing, and the bound leaves the rest of that time for a busy machine.
  // The package's root folder is named differently from the product folder: the
  // files and their log both go to the product folder.
  Load(MakePackage({.root = u"PackageRoot", .drivers = false, .service = false}));
  TestHost host(plan_);
  ASSERT_TRUE(host.Install(Params(true)));
  EXPECT_EQ(host.messages(), (std::vector<Message>{{18, u""}})) << Show(host.messages());
  EXPECT_TRUE(host.steps().empty()) << "no step counts in an unattended run";
  EXPECT_LT(host.elapsedMs(), 3700u);
  EXPECT_TRUE(Exists(Installed(u"panel.exe")));
  EXPECT_TRUE(Exists(InstallFolder(target_) + u"\\uninstall.log"));
  EXPECT_FALSE(Exists(target_ + u"\\" + kCompany + u"\\PackageRoot"));
  for (int i = 0; i < 50 && Lines(kRunsLog).empty(); ++i) Sleep(100);
  EXPECT_EQ(Lines(kRunsLog), (std::vector<std::string>{"launch -h"}));
}

TEST_F(InstallWorkerTest, UnattendedFailureSendsOnlyTheErrorAndCompletion) {
  Load(MakePackage({.drivers = false, .service = false}));
  const std::u16string locked = Installed(u"data\\sub\\config.ini");
  CreateDirectoryW(W(target_ + u"\\" + kCompany), nullptr);
  CreateDirectoryW(W(InstallFolder(target_)), nullptr);
  CreateDirectoryW(W(Installed(u"data")), nullptr);
  // A folder where the file should be: it cannot be created either. What it holds
  // keeps it, and the folders above it, through the rollback's clean-up.
  ASSERT_TRUE(CreateDirectoryW(W(Installed(u"data\\sub")), nullptr));
  ASSERT_TRUE(CreateDirectoryW(W(locked), nullptr));
  UniqueFile keep(CreateFileW(W(locked + u"\\keep.txt"), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(keep);
  keep.reset();
  std::set<std::u16string> before = Snapshot();
  TestHost host(plan_);
  ASSERT_TRUE(host.Install(Params(true)));
  EXPECT_EQ(host.messages(), (std::vector<Message>{{11, locked}, {18, u""}})) << Show(host.messages());
  EXPECT_EQ(Difference(before, Snapshot()), "");
}

// Unattended, files are made ahead of their turn, two at a time, in runs of a few
// hundred. More files than one run: each one whole, and the log lists them in the
// tree's order, as one file after the other would have.
TEST_F(InstallWorkerTest, ManyFilesUnattendedInScriptOrder) {
  Load(MakePackage({.drivers = false, .service = false, .extraFiles = 700}));
  TestHost host(plan_);
  ASSERT_TRUE(host.Install(Params(true)));
  EXPECT_EQ(host.messages(), (std::vector<Message>{{18, u""}})) << Show(host.messages());
  for (const auto& f : plan_.tree->allFiles) {
    std::u16string path = Installed(f->directory ? f->directory->name + u"\\" + f->name : f->name);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes)) << ToUtf8(path);
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(f->data.get()), f->size)) << ToUtf8(path);
  }
  const std::u16string logPath = InstallFolder(target_) + u"\\uninstall.log";
  std::vector<std::pair<int, std::u16string>> logged = LogOnDisk(logPath);
  const std::vector<std::u16string> files = InstalledFiles();
  ASSERT_GT(logged.size(), files.size());
  std::vector<std::pair<int, std::u16string>> expected;
  for (const std::u16string& path : files) expected.push_back({LogFile, path});
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), logged.begin())) << "the files first, in the tree's order";
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(logPath, bytes));
  InstallLog final;
  ASSERT_TRUE(ReadInstallLog(final, logPath));
  EXPECT_EQ(SerializeInstallLog(final), bytes) << "a torn or extra tail";
}

// A file that cannot be made in the middle of a run: the files made ahead after it
// go again before the error is reported, their records are off the log, and a file
// that was there already after it is never touched, as when the files are made one
// after the other. The rollback then leaves everything as it was.
TEST_F(InstallWorkerTest, ManyFilesUnattendedFailureLeavesLaterFilesAlone) {
  Load(MakePackage({.drivers = false, .service = false, .extraFiles = 700}));
  const std::vector<std::u16string> files = InstalledFiles();
  ASSERT_GT(files.size(), 400u);
  const std::u16string locked = files[300];    // in the second run of files
  const std::u16string there = files[310];  // after it, in the same run
  const std::u16string mine = u"bytes of something else";
  CreateDirectoryW(W(target_ + u"\\" + kCompany), nullptr);
  CreateDirectoryW(W(InstallFolder(target_)), nullptr);
  CreateDirectoryW(W(Installed(u"many")), nullptr);
  {
    UniqueFile file(CreateFileW(W(there), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.get(), mine.data(), static_cast<DWORD>(mine.size() * 2), &written, nullptr));
  }
  UniqueFile holder(CreateFileW(W(locked), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(holder);
  std::set<std::u16string> before = Snapshot();
  TestHost host(plan_);
  const std::u16string logPath = InstallFolder(target_) + u"\\uninstall.log";
  std::vector<std::pair<int, std::u16string>> loggedAtError;
  std::vector<std::u16string> laterAtError;
  host.react = [&](const Message& m, InstallPlan&) {
    if (m.code != 11) return;
    loggedAtError = LogOnDisk(logPath);
    for (std::size_t i = 301; i < files.size(); ++i)
      if (files[i] != there && Exists(files[i])) laterAtError.push_back(files[i]);
  };
  ASSERT_TRUE(host.Install(Params(true)));
  holder.reset();
  EXPECT_EQ(host.messages(), (std::vector<Message>{{11, locked}, {18, u""}})) << Show(host.messages());
  std::vector<std::pair<int, std::u16string>> loggedBefore;
  for (std::size_t i = 0; i < 300; ++i) loggedBefore.push_back({LogFile, files[i]});
  EXPECT_EQ(loggedAtError, loggedBefore);
  EXPECT_TRUE(laterAtError.empty()) << ToUtf8(laterAtError.front());
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(there, bytes));
  EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(mine.data()), mine.size() * 2));
  EXPECT_EQ(Difference(before, Snapshot()), "");
}

TEST_F(InstallWorkerTest, UnattendedServiceFailureSendsOnlyTheErrorAndCompletion) {
  ASSERT_NO_FATAL_FAILURE(BlockServiceName());
  Load(MakePackage({.drivers = false, .service = true}));
  std::set<std::u16string> before = Snapshot();
  TestHost host(plan_);
  ASSERT_TRUE(host.Install(Params(true)));
  EXPECT_EQ(host.messages(), (std::vector<Message>{{13, Installed(u"touchsvc.exe")}, {18, u""}}))
      << Show(host.messages());
  EXPECT_EQ(Difference(before, Snapshot()), "");
}

// ---- A 32-bit Windows ----

// Registered for a 32-bit prefix only: the x86 slots are used, HID entries first (the one
// tagged only in its x86 batch among them), each group in script order, each
// entry's uninstall batch before its install batch; an entry with only an x64
// batch is passed over. Unattended, as an administrator's script.ini runs it.
TEST_F(InstallWorkerTest, X86SlotsOnA32BitWindows) {
  SYSTEM_INFO info{};
  GetNativeSystemInfo(&info);
  ASSERT_EQ(info.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_INTEL) << "runs in a 32-bit prefix only";
  EXPECT_EQ(Folder(CSIDL_PROGRAM_FILES), u"C:\\Program Files");
  Load(MakePackage({.drivers = true, .service = true, .mixedHid = true}));
  TestHost host(plan_);
  WorkerParams params = Params(true);
  params.hidCount = 2;
  ASSERT_TRUE(host.Install(params));
  EXPECT_EQ(host.messages(), (std::vector<Message>{{18, u""}})) << Show(host.messages());
  const std::vector<std::string> runs = {"touchhid_in86 ", "touchhid_in86 ", "hid_un86 ",    "hid_in86 ",
                                         "hid_in86 ",      "serial_un86 ",   "serial_in86 ", "only_in86 ",
                                         "launch -h"};
  for (int i = 0; i < 50 && Lines(kRunsLog).size() < runs.size(); ++i) Sleep(100);  // the launch is not awaited
  EXPECT_EQ(Lines(kRunsLog), runs);

  // The log holds one uninstall record per installed entry, in the same order
  // (empty for the entry without an uninstall batch).
  InstallLog log;
  ASSERT_TRUE(ReadInstallLog(log, InstallFolder(target_) + u"\\uninstall.log"));
  std::vector<std::u16string> uninstalls;
  for (const LogRecord& r : log.records) {
    std::u16string text;
    if (r.type == LogDriverUninstall && LogPayloadText(r, text)) uninstalls.push_back(text);
  }
  EXPECT_EQ(uninstalls, (std::vector<std::u16string>{u"", Installed(u"drivers\\hid_un86.bat"),
                                                     Installed(u"drivers\\serial_un86.bat"), u""}));
  std::u16string value;
  EXPECT_TRUE(RegString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OrvanelV5", L"MainServicePath", value) &&
              value == Installed(u"touchsvc.exe"));
  EXPECT_EQ(ServiceState(L"touchsvc"), static_cast<DWORD>(SERVICE_RUNNING));
}

}  // namespace
}  // namespace touch
