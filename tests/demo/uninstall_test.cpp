// The sample product's uninstaller against a real installation: the install worker
// installs the sample package (files, drivers, the running service and panel
// program, shortcuts, menu entry, system file, registry entries), then the
// installed uninstall.exe removes it, and the machine must hold none of it.
#include <windows.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/package_container.h"
#include "core/package_tree.h"
#include "core/text16.h"
#include "install/install_worker.h"
#include "system/service_control.h"
#include "system/shell_registry.h"
#include "system/win_handles.h"
#include "tests/system/machine_snapshot.h"
#include "tests/system/win_test_support.h"

namespace touch {
namespace {

using test::Exists;
using test::Folder;
using test::ModuleFolder;

std::u16string ToU16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

bool KeyExists(HKEY root, const std::u16string& subKey) {
  UniqueKey key;
  return RegOpenKeyExW(root, W(subKey), 0, KEY_READ, key.put()) == ERROR_SUCCESS;
}

bool ValueExists(HKEY root, const std::u16string& subKey, const std::u16string& name) {
  return RegGetValueW(root, W(subKey), W(name), RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// Process ids whose executable has this file name.
std::vector<DWORD> ProcessesNamed(const std::u16string& exe) {
  std::vector<DWORD> ids;
  UniqueSnapshot snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  if (!snapshot || !Process32FirstW(snapshot.get(), &entry)) return ids;
  do {
    if (lstrcmpiW(entry.szExeFile, W(exe)) == 0) ids.push_back(entry.th32ProcessID);
  } while (Process32NextW(snapshot.get(), &entry));
  return ids;
}

// Runs a program with arguments and waits for it; its exit code, or -1.
long RunAndWait(const std::u16string& program, const std::u16string& arguments, DWORD* processId = nullptr) {
  std::u16string command = u"\"" + program + u"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(W(program), W(command.data()), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return -1;
  UniqueHandleNull process(info.hProcess), thread(info.hThread);
  if (processId) *processId = info.dwProcessId;
  if (WaitForSingleObject(process.get(), 60000) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  GetExitCodeProcess(process.get(), &code);
  return static_cast<long>(code);
}

// The installed uninstaller hands over to a temporary copy and ends at once: wait
// for that copy to finish the removal.
void WaitForHandOver(DWORD launcherId) {
  const std::u16string copy = u"touch-uninstall-" + ToU16(std::to_string(launcherId)) + u".exe";
  for (DWORD id : ProcessesNamed(copy)) {
    UniqueHandleNull process(OpenProcess(SYNCHRONIZE, FALSE, id));
    if (process) {
      EXPECT_EQ(WaitForSingleObject(process.get(), 300000), WAIT_OBJECT_0);
    }
  }
}

struct Installation {
  std::u16string company, product, programs, desktop, system;
};

// Everything the sample package puts on the machine, as paths and keys.
std::vector<std::u16string> InstalledPaths(const Installation& at) {
  return {
      at.product + u"\\uninstall.exe",
      at.product + u"\\uninstall.log",
      at.product + u"\\touchpanel.exe",
      at.product + u"\\touchsvc.exe",
      at.product + u"\\drivers\\hid_install_x86.bat",
      at.product + u"\\license\\korean.txt",
      at.programs + u"\\Orvanel\\Touch Panel\\Touch Panel.lnk",
      at.programs + u"\\Orvanel\\Touch Panel\\Uninstall Touch Panel.lnk",
      at.desktop + u"\\Touch Panel.lnk",
      at.system + u"\\orvtouch.cfg",
  };
}

constexpr char16_t kUninstallKey[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Touch Panel";
constexpr char16_t kRunKey[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char16_t kMenuKey[] = u"DesktopBackground\\Shell\\Calibrate Touch Screen";

// Installs the sample package unattended, as setup.exe with a settings file does.
void InstallSample(InstallPlan& plan, Installation& at) {
  std::ifstream in(ToUtf8(TOUCH_DEMO_PACKAGE), std::ios::binary);
  ASSERT_TRUE(in) << ToUtf8(TOUCH_DEMO_PACKAGE);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // The sample package is built in either form; the worker writes from the
  // container found in it, which lives as long as the worker runs.
  PackageContainer container;
  ASSERT_TRUE(container.Open(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  ASSERT_TRUE(container.Check().Whole());

  SetProgramPath(ModuleFolder() + u"\\setup.exe");
  ASSERT_TRUE(LoadPackage(container, plan));
  ASSERT_NE(plan.uninstaller, nullptr);

  at.company = Folder(CSIDL_PROGRAM_FILES) + u"\\Orvanel";
  at.product = at.company + u"\\Touch Panel";
  at.programs = Folder(CSIDL_PROGRAMS);
  at.desktop = Folder(CSIDL_DESKTOP);
  at.system = Folder(CSIDL_SYSTEM);

  WorkerParams params;
  params.targetFolder = Folder(CSIDL_PROGRAM_FILES);
  params.unattended = true;
  params.showPanel = false;
  params.hidCount = 1;
  ASSERT_TRUE(StartInstallWorker(plan, params));
  HANDLE worker = static_cast<Win32WorkerThread*>(plan.workerThread.get())->get();
  ASSERT_EQ(WaitForSingleObject(worker, 300000), WAIT_OBJECT_0);
}

TEST(UninstallTest, RemovesTheSampleInstallation) {
  ASSERT_NO_FATAL_FAILURE(test::CreateDesktopMenuKey());
  const test::MachineState before = test::Snapshot({u"touchsvc"});
  InstallPlan plan;
  Installation at;
  ASSERT_NO_FATAL_FAILURE(InstallSample(plan, at));

  for (const std::u16string& path : InstalledPaths(at)) EXPECT_TRUE(Exists(path)) << ToUtf8(path);
  EXPECT_TRUE(ServiceExists(u"touchsvc"));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kProductKeyPath));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
  EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, kRunKey, u"touchpanel"));
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, kMenuKey));
  EXPECT_FALSE(ProcessesNamed(u"touchpanel.exe").empty()) << "the panel runs after the installation";

  DWORD launcher = 0;
  EXPECT_EQ(RunAndWait(at.product + u"\\uninstall.exe", u"/quiet", &launcher), 0);
  // The installed copy ends only once the removal is done but for its own file,
  // the log and the folders: whoever waits for it sees the outcome.
  EXPECT_FALSE(ServiceExists(u"touchsvc"));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kProductKeyPath));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
  EXPECT_FALSE(Exists(at.desktop + u"\\Touch Panel.lnk"));
  EXPECT_FALSE(Exists(at.product + u"\\touchpanel.exe"));
  WaitForHandOver(launcher);

  for (const std::u16string& path : InstalledPaths(at)) EXPECT_FALSE(Exists(path)) << ToUtf8(path);
  // Folders too, including what the driver batches noted at run time.
  EXPECT_FALSE(Exists(at.product));
  EXPECT_FALSE(Exists(at.company));
  EXPECT_FALSE(Exists(at.programs + u"\\Orvanel"));
  EXPECT_FALSE(ServiceExists(u"touchsvc"));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kProductKeyPath));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
  EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, kRunKey, u"touchpanel"));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kMenuKey));
  EXPECT_TRUE(ProcessesNamed(u"touchpanel.exe").empty());
  EXPECT_EQ(test::Difference(before, test::Snapshot({u"touchsvc"})), "") << "left on the machine";

  // The temporary copy is left for Windows to delete at the next restart.
  wchar_t pending[8192] = {};
  DWORD size = sizeof(pending) - sizeof(wchar_t);
  ASSERT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Control\\Session Manager",
                         L"PendingFileRenameOperations", RRF_RT_REG_MULTI_SZ, nullptr, pending, &size),
            ERROR_SUCCESS);
  const std::u16string list(reinterpret_cast<const char16_t*>(pending), size / sizeof(wchar_t));
  EXPECT_NE(list.find(u"touch-uninstall-" + ToU16(std::to_string(launcher)) + u".exe"), std::u16string::npos);
}

// Visible top-level windows of the processes whose executable has one of these names.
struct WindowSearch {
  std::vector<DWORD> processes;
  int visible = 0;
};

BOOL CALLBACK CountVisibleWindow(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (IsWindowVisible(window) && std::find(search->processes.begin(), search->processes.end(), owner) !=
                                     search->processes.end())
    ++search->visible;
  return TRUE;
}

// The entry a deployment tool reads: the sample's version, folder and size, and a
// quiet command that, run exactly as it stands, removes the product without
// showing anything.
TEST(UninstallTest, QuietUninstallStringRemovesWithoutAnyWindow) {
  InstallPlan plan;
  Installation at;
  ASSERT_NO_FATAL_FAILURE(InstallSample(plan, at));

  auto text = [](const wchar_t* name) {
    wchar_t buffer[1024] = {};
    DWORD size = sizeof(buffer) - sizeof(wchar_t);
    if (RegGetValueW(HKEY_LOCAL_MACHINE, W(kUninstallKey), name, RRF_RT_REG_SZ, nullptr, buffer, &size) !=
        ERROR_SUCCESS)
      return std::u16string(u"<missing>");
    return U(buffer);
  };
  auto number = [](const wchar_t* name) {
    DWORD value = 0, size = sizeof(value);
    if (RegGetValueW(HKEY_LOCAL_MACHINE, W(kUninstallKey), name, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
      return ~0ul;
    return static_cast<unsigned long>(value);
  };
  EXPECT_EQ(text(L"DisplayVersion"), TOUCH_EXPECT_VERSION) << "the installed panel program's version";
  // The first two numbers of the version, as numbers; the day of the installation.
  const std::u16string version = TOUCH_EXPECT_VERSION;
  const std::u16string majorMinor = version.substr(0, version.find(u'.', version.find(u'.') + 1));
  EXPECT_EQ(U(std::to_wstring(number(L"VersionMajor")).c_str()) + u"." +
                U(std::to_wstring(number(L"VersionMinor")).c_str()),
            majorMinor);
  const std::u16string date = text(L"InstallDate");
  EXPECT_EQ(date.size(), 8u) << ToUtf8(date);
  EXPECT_EQ(date.find_first_not_of(u"0123456789"), std::u16string::npos) << ToUtf8(date);
  EXPECT_EQ(text(L"InstallLocation"), at.product);
  const std::u16string quiet = text(L"QuietUninstallString");
  EXPECT_EQ(quiet, u"\"" + at.product + u"\\uninstall.exe\" /quiet");
  EXPECT_EQ(number(L"NoModify"), 1ul);
  EXPECT_EQ(number(L"NoRepair"), 1ul);
  // The sample's programs alone take more than a few KiB; the whole package far
  // less than a hundred MiB.
  EXPECT_GT(number(L"EstimatedSize"), 16ul);
  EXPECT_LT(number(L"EstimatedSize"), 100ul * 1024);

  std::u16string command = quiet;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(CreateProcessW(nullptr, W(command.data()), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &info));
  UniqueHandleNull process(info.hProcess), thread(info.hThread);
  const std::u16string copy = u"touch-uninstall-" + ToU16(std::to_string(info.dwProcessId)) + u".exe";
  // Watch both the installed uninstaller and its temporary copy until both have ended.
  WindowSearch search;
  for (int i = 0; i < 3000; ++i) {
    search.processes = ProcessesNamed(copy);
    if (WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT) search.processes.push_back(info.dwProcessId);
    if (search.processes.empty() && i > 0) break;
    EnumWindows(CountVisibleWindow, reinterpret_cast<LPARAM>(&search));
    Sleep(100);
  }
  EXPECT_EQ(search.visible, 0) << "a window was shown";
  EXPECT_TRUE(ProcessesNamed(copy).empty());

  for (const std::u16string& path : InstalledPaths(at)) EXPECT_FALSE(Exists(path)) << ToUtf8(path);
  EXPECT_FALSE(Exists(at.product));
  EXPECT_FALSE(ServiceExists(u"touchsvc"));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
}

TEST(UninstallTest, KeepsAFileTheUserAddedWithItsFolders) {
  InstallPlan plan;
  Installation at;
  ASSERT_NO_FATAL_FAILURE(InstallSample(plan, at));
  const std::u16string mine = at.product + u"\\license\\my-notes.txt";
  {
    UniqueFile f(CreateFileW(W(mine), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(f);
  }

  // With a run log of its own, which both the installed uninstaller and its
  // temporary copy write to.
  char16_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, W(temp));
  const std::u16string runLog = std::u16string(temp) + u"t2 uninstall run.log";
  DWORD launcher = 0;
  EXPECT_EQ(RunAndWait(at.product + u"\\uninstall.exe", u"/quiet \"/log=" + runLog + u"\"", &launcher), 0);
  WaitForHandOver(launcher);

  std::ifstream in(ToUtf8(runLog), std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(in)), {});
  const std::string installed = ToUtf8(at.product);
  for (const std::string& line :
       {"  uninstaller " + std::string(ToUtf8(TOUCH_EXPECT_VERSION)) + " started: " + installed + "\\uninstall.exe on ",
        std::string("  the removal is handed over to "),
        std::string("  exit code 0: the temporary copy has removed the product\r\n"),
        "  removing the installation recorded in " + installed + "\\uninstall.log\r\n",
        "  removal: LogFile " + installed + "\\touchpanel.exe\r\n",
        "  removal: LogService " + installed + "\\touchsvc.exe\r\n",
        "  installation removed from " + installed + "\r\n",
        std::string("  exit code 0: the product was removed\r\n")}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
  // The installed copy's part comes first, the temporary copy's after it.
  EXPECT_LT(log.find("the removal is handed over to"), log.find("removing the installation")) << log;
  // Two start lines: one of each copy.
  EXPECT_NE(log.find("  uninstaller ", log.find("the removal is handed over to")), std::string::npos) << log;
  EXPECT_EQ(log.size() - log.rfind("  exit code 0: the product was removed\r\n"),
            std::string("  exit code 0: the product was removed\r\n").size())
      << log;
  in.close();
  DeleteFileW(W(runLog));

  for (const std::u16string& path : InstalledPaths(at)) EXPECT_FALSE(Exists(path)) << ToUtf8(path);
  EXPECT_TRUE(Exists(mine));
  EXPECT_FALSE(Exists(at.product + u"\\drivers"));
  EXPECT_FALSE(Exists(at.product + u"\\driver-runs.log"));
  EXPECT_FALSE(ServiceExists(u"touchsvc"));
  // The next test installs into the same folders.
  DeleteFileW(W(mine));
}

// A read-only file goes with the rest; a file another program holds open is left
// to the next restart with its folders, the run log names it, and the uninstaller
// ends with 3010 (restart required). Once the holder lets go, that file is all
// that is left.
TEST(UninstallTest, ReadOnlyAndHeldFilesEndWithRestartRequired) {
  InstallPlan plan;
  Installation at;
  ASSERT_NO_FATAL_FAILURE(InstallSample(plan, at));
  const std::u16string readOnly = at.product + u"\\license\\korean.txt";
  const std::u16string held = at.product + u"\\drivers\\hid_install_x86.bat";
  ASSERT_TRUE(SetFileAttributesW(W(readOnly), FILE_ATTRIBUTE_READONLY));
  UniqueFile holder(CreateFileW(W(held), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(holder);

  char16_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, W(temp));
  const std::u16string runLog = std::u16string(temp) + u"held uninstall run.log";
  DWORD launcher = 0;
  EXPECT_EQ(RunAndWait(at.product + u"\\uninstall.exe", u"/quiet \"/log=" + runLog + u"\"", &launcher), 3010);
  WaitForHandOver(launcher);

  for (const std::u16string& path : InstalledPaths(at))
    EXPECT_TRUE(path == held || !Exists(path)) << ToUtf8(path);
  EXPECT_FALSE(Exists(readOnly));
  EXPECT_TRUE(Exists(held));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
  EXPECT_FALSE(ServiceExists(u"touchsvc"));

  const std::u16string list = test::PendingAtRestart();
  for (const std::u16string& path : {held, at.product + u"\\drivers", at.product, at.company})
    EXPECT_NE(list.find(path + u'|'), std::u16string::npos) << ToUtf8(path);

  std::ifstream in(ToUtf8(runLog), std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(in)), {});
  for (const std::string& line : {"  removal: held open, deleted at the next restart: " + ToUtf8(held) + "\r\n",
                                  std::string("  exit code 3010: ")}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
  in.close();
  DeleteFileW(W(runLog));

  // Nothing else was left: with the holder gone, the held file is the last thing.
  holder.reset();
  std::vector<std::u16string> leftOver;
  for (std::u16string folder : {at.product + u"\\drivers", at.product, at.company}) {
    WIN32_FIND_DATAW found{};
    UniqueFind find(FindFirstFileW(W(folder + u"\\*"), &found));
    for (bool more = static_cast<bool>(find); more; more = FindNextFileW(find.get(), &found)) {
      const std::u16string name = U(found.cFileName);
      if (name != u"." && name != u"..") leftOver.push_back(folder + u"\\" + name);
    }
  }
  EXPECT_EQ(leftOver, (std::vector<std::u16string>{held, at.product + u"\\drivers", at.product}));
  DeleteFileW(W(held));
}

// A log the copy cannot read: nothing is removed, and the installed copy ends with
// the copy's failure code.
TEST(UninstallTest, AnUnreadableLogEndsWith1603) {
  InstallPlan plan;
  Installation at;
  ASSERT_NO_FATAL_FAILURE(InstallSample(plan, at));
  {
    // A header string without its terminator.
    UniqueFile log(CreateFileW(W(at.product + u"\\uninstall.log"), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(log);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(log.get(), "C\0", 2, &written, nullptr));
  }
  DWORD launcher = 0;
  EXPECT_EQ(RunAndWait(at.product + u"\\uninstall.exe", u"/quiet", &launcher), 1603);
  WaitForHandOver(launcher);
  for (const std::u16string& path : InstalledPaths(at)) EXPECT_TRUE(Exists(path)) << ToUtf8(path);
  EXPECT_TRUE(ServiceExists(u"touchsvc"));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
}

// Where nothing is installed, every quiet spelling ends with 1605 without a box
// (one that showed would keep the run from ending), and a switch the uninstaller
// does not know ends it with 87: either way nothing is touched.
TEST(UninstallTest, WithoutALogNothingIsTouched) {
  char16_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, W(temp));
  const std::u16string folder = std::u16string(temp) + u"not-installed";
  CreateDirectoryW(W(folder), nullptr);
  const std::u16string copy = folder + u"\\uninstall.exe";
  const std::u16string bystander = folder + u"\\notes.txt";
  ASSERT_TRUE(CopyFileW(W(ModuleFolder() + u"\\uninstall.exe"), W(copy), FALSE));
  std::ofstream(ToUtf8(bystander)) << "kept";

  struct Case {
    std::u16string_view arguments;
    long exit;
  };
  const Case cases[] = {
      {u"/quiet", 1605},     {u"/S", 1605},          {u"/SILENT", 1605},      {u"-verysilent", 1605},
      {u"/Qn", 1605},        {u"-QUIET", 1605},      {u"/quiet /norestart", 1605},
      {u"/NORESTART /s", 1605},
      {u"/quiet /frobnicate", 87}, {u"/quiet /log", 87}, {u"/quiet /quiet=1", 87}, {u"/quiet quiet", 87},
  };
  for (const Case& c : cases) {
    DWORD launcher = 0;
    EXPECT_EQ(RunAndWait(copy, std::u16string(c.arguments), &launcher), c.exit) << ToUtf8(c.arguments);
    EXPECT_TRUE(Exists(copy));
    EXPECT_TRUE(Exists(bystander));
    EXPECT_FALSE(Exists(std::u16string(temp) + u"touch-uninstall-" + ToU16(std::to_string(launcher)) + u".exe"));
  }
}

// Presses No in the uninstaller's question once it shows; false when none did.
bool AnswerNo(DWORD limitMs) {
  for (DWORD waited = 0; waited < limitMs; waited += 100) {
    if (HWND box = FindWindowW(L"#32770", L"Touch Screen Uninstall")) {
      if (HWND no = GetDlgItem(box, IDNO)) {
        SendMessageW(no, BM_CLICK, 0, 0);
        return true;
      }
    }
    Sleep(100);
  }
  return false;
}

// A person who declines keeps everything, and whoever started the uninstaller
// learns it from 1602 (a deployment tool would otherwise report a removal).
TEST(UninstallTest, DecliningEndsWith1602AndKeepsTheInstallation) {
  InstallPlan plan;
  Installation at;
  ASSERT_NO_FATAL_FAILURE(InstallSample(plan, at));
  bool answered = false;
  std::thread person([&] { answered = AnswerNo(30000); });
  EXPECT_EQ(RunAndWait(at.product + u"\\uninstall.exe", u"/norestart"), 1602);
  person.join();
  EXPECT_TRUE(answered) << "no question was asked";
  for (const std::u16string& path : InstalledPaths(at)) EXPECT_TRUE(Exists(path)) << ToUtf8(path);
  EXPECT_TRUE(ServiceExists(u"touchsvc"));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
  // The quiet removal afterwards leaves the prefix as the other tests expect it.
  DWORD launcher = 0;
  EXPECT_EQ(RunAndWait(at.product + u"\\uninstall.exe", u"/S", &launcher), 0);
  WaitForHandOver(launcher);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
}

}  // namespace
}  // namespace touch
