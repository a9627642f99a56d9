// The removal worker against Wine's real file system, registry and service manager:
// an installation made by hand with the engine's operations, its uninstall.log,
// and a removal that must leave nothing of it but a file it never recorded.
#include "removal/removal_worker.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/path_helpers.h"
#include "core/run_log.h"
#include "core/text16.h"
#include "system/folder_ops.h"
#include "system/install_marker.h"
#include "system/process_control.h"
#include "system/service_control.h"
#include "system/shell_registry.h"
#include "tests/system/machine_snapshot.h"
#include "tests/system/win_test_support.h"

namespace touch {
namespace {

std::string Narrow(std::u16string_view s) { return ToUtf8(s); }

// A built program's Linux path as Wine sees it.
std::u16string WinePathOf(const char* unixPath) {
  std::u16string out = u"Z:";
  for (const char* p = unixPath; *p; ++p) out.push_back(*p == '/' ? u'\\' : static_cast<char16_t>(*p));
  return out;
}

using test::Exists;
using test::Folder;

bool KeyExists(HKEY root, const std::u16string& subKey) {
  UniqueKey key;
  return RegOpenKeyExW(root, W(subKey), 0, KEY_READ, key.put()) == ERROR_SUCCESS;
}

bool RunValueExists(const std::u16string& name) {
  UniqueKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0, KEY_READ,
                    key.put()) != ERROR_SUCCESS) {
    return false;
  }
  return RegQueryValueExW(key.get(), W(name), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

void WriteText(const std::u16string& path, const std::string& text) {
  UniqueFile f(
      CreateFileW(W(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(f) << Narrow(path);
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(f.get(), text.data(), static_cast<DWORD>(text.size()), &done, nullptr));
}

std::string ReadText(const std::u16string& path) {
  UniqueFile f(CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f) return {};
  char buf[4096];
  DWORD got = 0;
  std::string out;
  while (ReadFile(f.get(), buf, sizeof buf, &got, nullptr) && got > 0) out.append(buf, got);
  return out;
}

struct WindowSearch {
  DWORD pid;
  bool found;
};
BOOL CALLBACK FindProcessWindow(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == search->pid) search->found = true;
  return TRUE;
}

// Starts a program in its own folder and waits until it has a window, so that a
// close request can reach it. Under a loaded display a GUI program occasionally
// fails to create its window and ends at once; such a start is tried again.
UniqueHandleNull StartProgram(const std::u16string& path) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::u16string line = QuotedCommand(path);
    std::u16string folder = CutLastComponent(path);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, W(line.data()), nullptr, nullptr, FALSE, 0, nullptr, W(folder), &si, &pi)) {
      return UniqueHandleNull();
    }
    CloseHandle(pi.hThread);
    UniqueHandleNull process(pi.hProcess);
    for (int i = 0; i < 200; ++i) {
      WindowSearch search{pi.dwProcessId, false};
      EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&search));
      if (search.found) return process;
      if (WaitForSingleObject(process.get(), 50) == WAIT_OBJECT_0) break;
    }
  }
  return UniqueHandleNull();
}

bool ServiceRunning(SC_HANDLE service) {
  SERVICE_STATUS_PROCESS status{};
  DWORD needed = 0;
  if (!QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status), sizeof status,
                            &needed)) {
    return false;
  }
  return status.dwCurrentState != SERVICE_STOPPED;
}

// Runs job's removal of the log to its end, its notes going to runLog.
bool RunRemovalOf(RemovalJob& job, const std::u16string& logPath, RunLog* runLog) {
  if (!LoadRemovalLog(job, logPath)) return false;
  job.runLog = runLog;
  if (!StartRemoval(job)) return false;
  WaitForSingleObject(job.thread.get(), INFINITE);
  StopRemoval(job);
  return !job.log && !job.thread;
}

bool RunRemovalOf(const std::u16string& logPath, bool watched = false) {
  RemovalJob job;
  job.watched = watched;
  return RunRemovalOf(job, logPath, nullptr);
}

constexpr char16_t kCompany[] = u"RemovalTestMaker";
constexpr char16_t kProduct[] = u"RemovalTestProduct";

TEST(RemovalWorker, UndoesAWholeInstallationAndKeepsAForeignFile) {
  ASSERT_NO_FATAL_FAILURE(test::CreateDesktopMenuKey());
  const test::MachineState before = test::Snapshot({u"rmtestsvca", u"rmtestsvcb"});
  const std::u16string base = Folder(CSIDL_PROGRAM_FILES);
  const std::u16string companyDir = base + u"\\" + kCompany;
  const std::u16string install = companyDir + u"\\" + kProduct;
  ASSERT_TRUE(CreateDirectoryW(W(companyDir), nullptr));
  ASSERT_TRUE(CreateDirectoryW(W(install), nullptr));
  for (auto sub : {u"\\svc", u"\\docs", u"\\docs\\empty", u"\\drivers", u"\\data"}) {
    ASSERT_TRUE(CreateDirectoryW(W(install + sub), nullptr));
  }
  InstallLog log{base, kCompany, kProduct, {}, {}};
  std::vector<std::u16string> files;  // every file the log lists

  // Package files, as the install worker writes and records them.
  const std::u16string panel = install + u"\\touchpanel.exe";
  const std::u16string services[] = {install + u"\\svc\\rmtestsvca.exe", install + u"\\svc\\rmtestsvcb.exe"};
  ASSERT_TRUE(CopyFileW(W(WinePathOf(TOUCH_PANEL_EXE)), W(panel), FALSE));
  for (const auto& s : services) ASSERT_TRUE(CopyFileW(W(WinePathOf(TOUCH_SERVICE_EXE)), W(s), FALSE));
  wchar_t temp[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  const std::u16string marker = U(temp) + u"removal_batch_runs.txt";
  const std::u16string batch = install + u"\\drivers\\uninstall driver.bat";
  WriteText(batch, "@echo off\r\necho ran>>\"" + Narrow(marker) + "\"\r\nexit /b 0\r\n");
  const std::u16string readme = install + u"\\docs\\readme.txt";
  WriteText(readme, "read me");
  for (const auto& f : {panel, services[0], services[1], batch, readme}) {
    AppendLogText(log, LogFile, f);
    files.push_back(f);
  }
  // Not recorded: stays, and so do its folder, the install folder and the company folder.
  const std::u16string foreign = install + u"\\data\\user settings.ini";
  WriteText(foreign, "mine");

  InstallPlan plan;
  RegistryKeyRef key;
  ASSERT_TRUE(WriteProductKey(plan, {}, key));
  AppendLogRegistryKey(log, key.root, key.subKey);

  AppendLogText(log, LogDriverUninstall, batch);
  AppendLogText(log, LogDriverUninstall, u"");  // a driver set without uninstall batch

  for (const auto& s : services) {
    ASSERT_TRUE(InstallService(BaseNameOf(s), s, nullptr));
    AppendLogText(log, LogService, s);
  }

  const std::u16string menuCompany = Folder(CSIDL_PROGRAMS) + u"\\" + kCompany;
  const std::u16string menuProduct = menuCompany + u"\\" + kProduct;
  ASSERT_TRUE(CreateDirectoryW(W(menuCompany), nullptr));
  AppendLogText(log, LogFolder, menuCompany);
  ASSERT_TRUE(CreateDirectoryW(W(menuProduct), nullptr));
  AppendLogText(log, LogFolder, menuProduct);
  const std::u16string menuLink = menuProduct + u"\\Touch Panel";
  ASSERT_TRUE(CreateShortcut(menuLink, panel));
  AppendLogText(log, LogStartMenuShortcut, menuLink);
  files.push_back(menuLink + u".lnk");

  const std::u16string menuText = u"Touch Panel 1.0";
  ASSERT_TRUE(AddDesktopMenuEntry(panel, menuText));
  AppendLogText(log, LogDesktopMenuEntry, menuText);

  PackageFile sysFile{u"rmtest_touch.dat", 3, std::make_unique<std::uint8_t[]>(3), nullptr, nullptr};
  std::u16string sysPath;
  ASSERT_TRUE(CopyToSystemFolder(FileRef{&sysFile}, sysPath));
  AppendLogText(log, LogSystemFile, sysPath);
  files.push_back(sysPath);

  const std::u16string deskLink = Folder(CSIDL_DESKTOP) + u"\\Touch Panel";
  ASSERT_TRUE(CreateShortcut(deskLink, panel));
  AppendLogText(log, LogDesktopShortcut, deskLink);
  files.push_back(deskLink + u".lnk");

  // Every value of the entry, so that the removal is seen to take the whole key.
  UninstallEntry entry{.name = kProduct, .uninstaller = panel, .publisher = kCompany, .version = u"1.0.0",
                       .location = CutLastComponent(panel), .sizeKiB = 12};
  ASSERT_TRUE(WriteUninstallEntry(entry));
  AppendLogText(log, LogUninstallEntry, kProduct);
  const std::u16string command = QuotedCommand(panel) + u" -h";
  ASSERT_TRUE(SetRunValue(HKEY_CURRENT_USER, command));
  AppendLogText(log, LogAutoStart, command);

  for (const auto& s : services) {
    UniqueService service = OpenServiceByName(BaseNameOf(s));
    ASSERT_TRUE(service && StartServiceAndWait(service.get())) << Narrow(s);
    AppendLogText(log, LogServiceStarted, BaseNameOf(s));
  }
  const std::u16string logPath = install + u"\\uninstall.log";
  ASSERT_TRUE(WriteInstallLog(logPath, log));
  files.push_back(logPath);

  // The running product: its panel program and both services.
  UniqueHandleNull panelProcess = StartProgram(panel);
  ASSERT_TRUE(panelProcess) << "the panel needs a display (scripts/test starts Xvfb)";
  UniqueService watched[2] = {OpenServiceByName(u"rmtestsvca"), OpenServiceByName(u"rmtestsvcb")};
  for (const auto& w : watched) ASSERT_TRUE(w && ServiceRunning(w.get()));
  for (const auto& f : files) ASSERT_TRUE(Exists(f)) << Narrow(f);

  // Watch the removal: files first, then what runs, so that a file seen gone
  // while something still runs proves that a deletion came before a stop.
  RemovalJob job;
  ASSERT_TRUE(LoadRemovalLog(job, logPath));
  ASSERT_TRUE(StartRemoval(job));
  bool deletedWhileRunning = false;
  while (WaitForSingleObject(job.thread.get(), 2) == WAIT_TIMEOUT) {
    bool anyGone = false;
    for (const auto& f : files) anyGone = anyGone || !Exists(f);
    bool running = WaitForSingleObject(panelProcess.get(), 0) == WAIT_TIMEOUT;
    for (const auto& w : watched) running = running || ServiceRunning(w.get());
    deletedWhileRunning = deletedWhileRunning || (anyGone && running);
  }
  StopRemoval(job);
  EXPECT_FALSE(deletedWhileRunning);

  EXPECT_EQ(WaitForSingleObject(panelProcess.get(), 0), static_cast<DWORD>(WAIT_OBJECT_0));
  for (auto& w : watched) {
    EXPECT_FALSE(ServiceRunning(w.get()));
    w.reset();
  }
  for (const auto& f : files) EXPECT_FALSE(Exists(f)) << Narrow(f);
  EXPECT_EQ(ReadText(marker), "ran\r\n");
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kProductKeyPath));
  EXPECT_FALSE(
      KeyExists(HKEY_LOCAL_MACHINE,
                std::u16string(u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + kProduct));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, u"DesktopBackground\\Shell\\" + menuText));
  EXPECT_FALSE(RunValueExists(u"touchpanel"));
  EXPECT_FALSE(Exists(menuCompany));
  // The system marks a deleted service gone once its last handle is closed.
  bool servicesGone = false;
  for (int i = 0; i < 100 && !servicesGone; ++i) {
    servicesGone = !ServiceExists(u"rmtestsvca") && !ServiceExists(u"rmtestsvcb");
    if (!servicesGone) Sleep(50);
  }
  EXPECT_TRUE(servicesGone);

  // Every emptied folder went; the foreign file keeps its chain of folders.
  for (auto sub : {u"\\svc", u"\\docs", u"\\drivers"}) EXPECT_FALSE(Exists(install + sub)) << Narrow(sub);
  EXPECT_EQ(ReadText(foreign), "mine");
  // Nothing else of the installation is left on the machine.
  EXPECT_EQ(test::Difference(before, test::Snapshot({u"rmtestsvca", u"rmtestsvcb"})),
            "new:  " + Narrow(companyDir) + "\\\n" + "new:  " + Narrow(install) + "\\\n" + "new:  " +
                Narrow(install) + "\\data\\\n" + "new:  " + Narrow(foreign) + "\n");
}

TEST(RemovalWorker, CleansFoldersFromTheHeadersOfALogWithoutRecords) {
  const std::u16string base = Folder(CSIDL_PROGRAM_FILES);
  const std::u16string company = base + u"\\EmptyLogMaker";
  const std::u16string product = company + u"\\EmptyLogProduct";
  for (const auto& d : {company, product, product + u"\\a", product + u"\\a\\b", product + u"\\c"}) {
    ASSERT_TRUE(CreateDirectoryW(W(d), nullptr));
  }
  std::u16string documents;
  ASSERT_TRUE(SpecialFolder(CSIDL_COMMON_DOCUMENTS, false, documents));
  const std::u16string shared = documents + u"\\EmptyLogMaker";
  ASSERT_TRUE(CreateDirectoryW(W(shared), nullptr));
  ASSERT_TRUE(CreateDirectoryW(W(shared + u"\\sub"), nullptr));
  WriteText(shared + u"\\sub\\cache.bin", "x");

  const std::u16string logPath = product + u"\\uninstall.log";
  InstallLog log{base, u"EmptyLogMaker", u"EmptyLogProduct", {}, {}};
  ASSERT_TRUE(WriteInstallLog(logPath, log));
  // Watched, the removal keeps its final pause.
  DWORD start = GetTickCount();
  ASSERT_TRUE(RunRemovalOf(logPath, true));
  EXPECT_GE(GetTickCount() - start, kRemovalEndPauseMs);
  EXPECT_FALSE(Exists(company));
  EXPECT_FALSE(Exists(shared));
  EXPECT_TRUE(Exists(documents));
  DeleteFileW(W(logPath));
}

// A log that lies in its header's base folder is one of an installation given its
// product folder (/dir=): its files and that folder go, while the folder holding
// it is no company folder of the product's and stays, even where a record names
// it and it is left empty; the company's shared documents folder goes as ever.
TEST(RemovalWorker, ProductFolderGivenItselfGoesAndTheFolderAboveStays) {
  const std::u16string upper = Folder(CSIDL_PROGRAM_FILES) + u"\\GivenKiosk";
  const std::u16string product = upper + u"\\Touch";
  for (const auto& d : {upper, product, product + u"\\data"}) ASSERT_TRUE(CreateDirectoryW(W(d), nullptr));
  WriteText(product + u"\\data\\panel.ini", "x");
  std::u16string documents;
  ASSERT_TRUE(SpecialFolder(CSIDL_COMMON_DOCUMENTS, false, documents));
  const std::u16string shared = documents + u"\\GivenKioskMaker";
  ASSERT_TRUE(CreateDirectoryW(W(shared), nullptr));

  const std::u16string logPath = product + u"\\uninstall.log";
  InstallLog log{product, u"GivenKioskMaker", u"GivenKioskProduct", {}, {}};
  AppendLogText(log, LogFolder, upper);
  AppendLogText(log, LogFile, product + u"\\data\\panel.ini");
  ASSERT_TRUE(WriteInstallLog(logPath, log));
  ASSERT_TRUE(RunRemovalOf(logPath));
  EXPECT_FALSE(Exists(product));
  EXPECT_FALSE(Exists(shared));
  EXPECT_TRUE(Exists(upper));
  RemoveDirectoryW(W(upper));
}

TEST(RemovalWorker, HeaderNamesThatAreNoPlainFolderNameCleanNothing) {
  // A log whose company name climbs out of the shared documents folder must not
  // take that folder's parent with it; an empty one must not take the folder itself.
  std::u16string documents;
  ASSERT_TRUE(SpecialFolder(CSIDL_COMMON_DOCUMENTS, false, documents));
  const std::u16string sentinel = documents + u"\\sentinel.txt";
  WriteText(sentinel, "stay");
  const std::u16string base = Folder(CSIDL_PROGRAM_FILES);
  for (const char16_t* company : {u"..", u"", u".", u"a\\..\\.."}) {
    const std::u16string logPath = base + u"\\odd.log";
    InstallLog log{base, company, u"..", {}, {}};
    ASSERT_TRUE(WriteInstallLog(logPath, log));
    // Such a header names no product folder, so the log is not obeyed at all.
    EXPECT_FALSE(RunRemovalOf(logPath));
    EXPECT_EQ(ReadText(sentinel), "stay") << Narrow(company);
    EXPECT_TRUE(Exists(base)) << Narrow(company);
    DeleteFileW(W(logPath));
  }
}

TEST(RemovalWorker, SkipsMalformedAndUnlistedRecordsAndGoesOn) {
  const std::u16string base = Folder(CSIDL_PROGRAM_FILES);
  // The files lie where the log's header says the product is: only there does a
  // removal delete anything.
  const std::u16string product = base + u"\\MalformedMaker\\MalformedProduct";
  ASSERT_TRUE(CreateDirectoryW(W(base + u"\\MalformedMaker"), nullptr));
  ASSERT_TRUE(CreateDirectoryW(W(product), nullptr));
  const std::u16string a = product + u"\\malformed_a.txt";
  const std::u16string b = product + u"\\malformed_b.txt";
  WriteText(a, "a");
  WriteText(b, "b");
  InstallLog log{base, u"MalformedMaker", u"MalformedProduct", {}, {}};
  AppendLogText(log, LogFile, a);
  AppendLogRecord(log, LogFile, "x\0y\0", 4);               // no terminator
  AppendLogRecord(log, LogRegistryKey, "\x02\0\0", 3);      // shorter than its root
  AppendLogRecord(log, LogRegistryKey, "\x02\0\0\x80", 4);  // root without sub-key
  AppendLogRecord(log, LogUninstallEntry, "\0\0", 2);       // empty name: not the parent key
  AppendLogRecord(log, LogAutoStart, "\0\0", 2);
  AppendLogRecord(log, 5, "\x01", 1);
  AppendLogRecord(log, 200, nullptr, 0);
  AppendLogText(log, LogFile, b);
  const std::u16string logPath = product + u"\\malformed.log";
  ASSERT_TRUE(WriteInstallLog(logPath, log));
  ASSERT_TRUE(RunRemovalOf(logPath));
  EXPECT_FALSE(Exists(a));
  EXPECT_FALSE(Exists(b));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"));
  DeleteFileW(W(logPath));
}

// A removal killed half way must leave its log for the next one: the log's own
// file goes after every other record, and a program that is running the removal
// (the uninstaller's installed copy) is neither stopped nor deleted until it has
// been let go.
TEST(RemovalWorker, TheLogGoesLastAndARunningProgramAfterItIsLetGo) {
  const std::u16string base = Folder(CSIDL_PROGRAM_FILES);
  const std::u16string company = base + u"\\LastMaker";
  const std::u16string install = company + u"\\LastProduct";
  ASSERT_TRUE(CreateDirectoryW(W(company), nullptr));
  ASSERT_TRUE(CreateDirectoryW(W(install), nullptr));
  const std::u16string program = install + u"\\touchpanel.exe";
  const std::u16string text = install + u"\\readme.txt";
  ASSERT_TRUE(CopyFileW(W(WinePathOf(TOUCH_PANEL_EXE)), W(program), FALSE));
  WriteText(text, "read me");
  InstallLog log{base, u"LastMaker", u"LastProduct", {}, {}};
  AppendLogText(log, LogFile, program);
  AppendLogText(log, LogFile, text);
  const std::u16string logPath = install + u"\\uninstall.log";
  ASSERT_TRUE(WriteInstallLog(logPath, log));
  UniqueHandleNull running = StartProgram(program);
  ASSERT_TRUE(running) << "the panel needs a display (scripts/test starts Xvfb)";

  RemovalJob job;
  ASSERT_TRUE(LoadRemovalLog(job, logPath));
  job.runningProgram = program;
  bool textGone = false, logThere = false, programThere = false, stillRunning = false;
  std::u16string noted;
  job.beforeLastFiles = [&] {
    // A removal killed from here on is found through its note.
    ReadInstallMarker(noted);
    textGone = !Exists(text);
    logThere = Exists(logPath);
    programThere = Exists(program);
    stillRunning = WaitForSingleObject(running.get(), 0) == WAIT_TIMEOUT;
    // The program ends once it has been let go, as the uninstaller's copy does.
    TerminateProcess(running.get(), 0);
    WaitForSingleObject(running.get(), 10000);
  };
  ASSERT_TRUE(StartRemoval(job));
  WaitForSingleObject(job.thread.get(), INFINITE);
  StopRemoval(job);
  EXPECT_TRUE(textGone);
  EXPECT_TRUE(logThere);
  EXPECT_TRUE(programThere);
  EXPECT_TRUE(stillRunning);
  EXPECT_EQ(noted, logPath);
  EXPECT_FALSE(ReadInstallMarker(noted));
  EXPECT_FALSE(Exists(program));
  EXPECT_FALSE(Exists(logPath));
  EXPECT_FALSE(Exists(company));
}

// What a killed installation leaves: a log cut inside its last record, which
// lists no file of its own, and the note of it. The removal undoes the complete
// records, deletes the log and clears the note with its key.
TEST(RemovalWorker, AnInterruptedInstallationsLogIsUndoneAndItsNoteCleared) {
  const std::u16string upper = u"C:\\interrupted base";
  const std::u16string base = upper + u"\\level";
  const std::u16string install = base + u"\\CutMaker\\CutProduct";
  for (const std::u16string& folder : {upper, base, base + u"\\CutMaker", install})
    ASSERT_TRUE(CreateDirectoryW(W(folder), nullptr)) << Narrow(folder);
  const std::u16string a = install + u"\\a.txt";
  const std::u16string b = install + u"\\b.txt";
  WriteText(a, "a");
  WriteText(b, "b");
  InstallLog log{base, u"CutMaker", u"CutProduct", {}, {}};
  AppendLogText(log, LogFolder, upper);
  AppendLogText(log, LogFolder, base);
  AppendLogText(log, LogFile, a);
  AppendLogText(log, LogFile, b);
  const std::string image = SerializeInstallLog(log);
  const std::u16string logPath = install + u"\\uninstall.log";
  // Torn in the middle of b's record: b is not on record, so it stays.
  WriteText(logPath, image.substr(0, image.size() - 4));
  ASSERT_TRUE(WriteInstallMarker(logPath));
  std::u16string noted;
  ASSERT_TRUE(ReadInstallMarker(noted));
  EXPECT_EQ(noted, logPath);

  ASSERT_TRUE(RunRemovalOf(logPath));
  EXPECT_FALSE(Exists(a));
  EXPECT_TRUE(Exists(b));
  EXPECT_FALSE(Exists(logPath));
  EXPECT_FALSE(ReadInstallMarker(noted));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kInstallMarkerKeyPath));
  // b keeps its folders; without it the recorded levels go as well.
  EXPECT_TRUE(Exists(install));
  ASSERT_TRUE(DeleteFileW(W(b)));
  WriteText(logPath, image.substr(0, image.size() - 4));
  ASSERT_TRUE(RunRemovalOf(logPath));
  EXPECT_FALSE(Exists(upper));
}

// A killed installation kept the user's own files aside (their names + "~kept")
// where the package's files took their places: once those are gone, the user's
// files are back under their names, in every folder and whatever the letter case
// of the kept name. A kept name that no record leads to is left alone.
TEST(RemovalWorker, WhatAKilledInstallationKeptAsideComesBack) {
  const std::u16string base = Folder(CSIDL_PROGRAM_FILES);
  const std::u16string install = base + u"\\KeptMaker\\KeptProduct";
  for (const std::u16string& folder : {base + u"\\KeptMaker", install, install + u"\\one", install + u"\\two",
                                       install + u"\\three"})
    ASSERT_TRUE(CreateDirectoryW(W(folder), nullptr)) << Narrow(folder);
  const std::u16string files[] = {install + u"\\one\\a.ini", install + u"\\one\\b.ini",
                                  install + u"\\two\\c.ini", install + u"\\three\\d.ini"};
  InstallLog log{base, u"KeptMaker", u"KeptProduct", {}, {}};
  for (const std::u16string& file : files) {
    WriteText(file, "the package's");
    AppendLogText(log, LogFile, file);
  }
  WriteText(files[0] + u"~kept", "the user's a");
  WriteText(install + u"\\two\\C.INI~KEPT", "the user's c");
  const std::u16string stray = install + u"\\one\\other.ini~kept";
  WriteText(stray, "no record leads here");
  const std::u16string logPath = install + u"\\uninstall.log";
  ASSERT_TRUE(WriteInstallLog(logPath, log));

  ASSERT_TRUE(RunRemovalOf(logPath));
  EXPECT_EQ(ReadText(files[0]), "the user's a");
  EXPECT_FALSE(Exists(files[1]));
  EXPECT_EQ(ReadText(files[2]), "the user's c");
  EXPECT_FALSE(Exists(files[3]));
  EXPECT_FALSE(Exists(files[0] + u"~kept"));
  EXPECT_FALSE(Exists(install + u"\\two\\C.INI~KEPT"));
  EXPECT_EQ(ReadText(stray), "no record leads here");
  EXPECT_FALSE(Exists(install + u"\\three"));
  EXPECT_FALSE(Exists(logPath));
}

// A recorded file whose entry became a link to a file elsewhere: the link is met
// as a link and what it leads to is never touched. Windows deletes the link
// itself; Wine follows a link however the entry is opened, so there the link
// stays and the removal says so (left, 1603) instead of ending as if nothing
// were left. The other files and the log go either way.
TEST(RemovalWorker, ARecordedFileThatBecameALinkLeavesWhatItLeadsTo) {
  const std::u16string base = Folder(CSIDL_PROGRAM_FILES);
  const std::u16string product = base + u"\\LinkedMaker\\LinkedProduct";
  const std::u16string victim = u"C:\\rm linked victim";
  for (const std::u16string& folder : {base + u"\\LinkedMaker", product, victim})
    ASSERT_TRUE(CreateDirectoryW(W(folder), nullptr)) << Narrow(folder);
  WriteText(victim + u"\\settings.ini", "the victim's");
  const std::u16string linked = product + u"\\settings.ini";
  const std::u16string own = product + u"\\readme.txt";
  ASSERT_TRUE(test::MakeLink(linked, victim + u"\\settings.ini"));
  WriteText(own, "the package's");
  InstallLog log{base, u"LinkedMaker", u"LinkedProduct", {}, {}};
  AppendLogText(log, LogFile, own);
  AppendLogText(log, LogFile, linked);
  const std::u16string logPath = product + u"\\uninstall.log";
  ASSERT_TRUE(WriteInstallLog(logPath, log));

  RemovalJob job;
  ASSERT_TRUE(RunRemovalOf(job, logPath, nullptr));
  EXPECT_EQ(ReadText(victim + u"\\settings.ini"), "the victim's");
  EXPECT_FALSE(Exists(own));
  EXPECT_FALSE(Exists(logPath));
  if (Exists(linked)) {
    EXPECT_EQ(job.left, std::vector<std::u16string>{linked});
    EXPECT_EQ(RemovalExitCode(job), 1603);
  } else {
    EXPECT_TRUE(job.left.empty());
    EXPECT_EQ(RemovalExitCode(job), 0);
  }
}

// The note of another run's log stays where it is: only the log it names clears it.
TEST(RemovalWorker, TheNoteOfAnotherLogStays) {
  const std::u16string base = Folder(CSIDL_PROGRAM_FILES);
  ASSERT_TRUE(CreateDirectoryW(W(base + u"\\NoteMaker"), nullptr));
  ASSERT_TRUE(CreateDirectoryW(W(base + u"\\NoteMaker\\NoteProduct"), nullptr));
  const std::u16string logPath = base + u"\\NoteMaker\\NoteProduct\\uninstall.log";
  InstallLog log{base, u"NoteMaker", u"NoteProduct", {}, {}};
  ASSERT_TRUE(WriteInstallLog(logPath, log));
  ASSERT_TRUE(WriteInstallMarker(u"C:\\elsewhere\\uninstall.log"));
  ASSERT_TRUE(RunRemovalOf(logPath));
  std::u16string noted;
  EXPECT_TRUE(ReadInstallMarker(noted));
  EXPECT_EQ(noted, u"C:\\elsewhere\\uninstall.log");
  // Letter case aside, the same path clears it.
  ClearInstallMarker(u"c:\\ELSEWHERE\\uninstall.log");
  EXPECT_FALSE(ReadInstallMarker(noted));
}

// A log planted where the product goes, by someone who could write there before
// the installer protected the folder: every record that points anywhere else is
// passed over, and those that point at the product's own places are undone.
TEST(RemovalWorker, ALogActsOnlyWhereTheProductPutsThings) {
  const std::u16string base = u"C:\\open base";
  const std::u16string product = base + u"\\PlantMaker\\PlantProduct";
  const std::u16string foreign = u"C:\\rm foreign";
  for (const auto& d : {base, base + u"\\PlantMaker", product, foreign, foreign + u"\\empty dir"})
    ASSERT_TRUE(CreateDirectoryW(W(d), nullptr)) << Narrow(d);
  wchar_t temp[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  const std::u16string marker = U(temp) + u"planted_batch_runs.txt";
  DeleteFileW(W(marker));

  InstallLog log{base, u"PlantMaker", u"PlantProduct", {}, {}};
  // Foreign: a file and an empty folder elsewhere, a batch elsewhere, a file and a
  // batch that climb out of the product folder, links outside the link folders.
  const std::u16string victim = foreign + u"\\victim.txt";
  WriteText(victim, "keep");
  const std::u16string batch = foreign + u"\\evil.bat";
  WriteText(batch, "@echo off\r\necho ran>>\"" + Narrow(marker) + "\"\r\n");
  WriteText(product + u"\\inner.bat", "@echo off\r\necho inner>>\"" + Narrow(marker) + "\"\r\n");
  const std::u16string climbing = product + u"\\..\\..\\..\\rm foreign\\climb.txt";
  WriteText(foreign + u"\\climb.txt", "keep");
  const std::u16string link = foreign + u"\\Shortcut";
  WriteText(link + u".lnk", "keep");
  AppendLogText(log, LogFile, victim);
  AppendLogText(log, LogFile, climbing);
  AppendLogText(log, LogFolder, foreign + u"\\empty dir");
  AppendLogText(log, LogDriverUninstall, batch);
  AppendLogText(log, LogDriverUninstall, product + u"\\..\\..\\..\\rm foreign\\evil.bat");
  AppendLogText(log, LogStartMenuShortcut, link);
  AppendLogText(log, LogDesktopShortcut, link);
  AppendLogText(log, LogDesktopShortcut, Folder(CSIDL_DESKTOP) + u"\\..\\..\\..\\rm foreign\\Shortcut");
  // A system-folder file below a sub-folder of it, and one outside it.
  std::u16string system;
  ASSERT_TRUE(SpecialFolder(CSIDL_SYSTEM, false, system));
  CreateDirectoryW(W(system + u"\\rmtest sub"), nullptr);
  const std::u16string driverFile = system + u"\\rmtest sub\\rmtest_foreign.sys";
  WriteText(driverFile, "keep");
  AppendLogText(log, LogSystemFile, driverFile);
  AppendLogText(log, LogSystemFile, victim);
  // A service that is not the product's: elsewhere, and one whose recorded path
  // lies in the product folder while the service runs another program.
  const std::u16string otherProgram = foreign + u"\\rmvictimsvc.exe";
  ASSERT_TRUE(CopyFileW(W(WinePathOf(TOUCH_SERVICE_EXE)), W(otherProgram), FALSE));
  ASSERT_TRUE(InstallService(u"rmvictimsvc", otherProgram, nullptr));
  AppendLogText(log, LogService, otherProgram);
  AppendLogText(log, LogService, product + u"\\rmvictimsvc.exe");
  // Keys and values of others.
  UniqueKey other;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\RmVictim", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            other.put(), nullptr),
            ERROR_SUCCESS);
  other.reset();
  AppendLogRegistryKey(log, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(HKEY_LOCAL_MACHINE)),
                       u"SOFTWARE\\RmVictim");
  ASSERT_TRUE(WriteUninstallEntry(UninstallEntry{.name = u"Other Product", .uninstaller = otherProgram,
                                                 .publisher = u"Other", .version = {}, .location = {}}));
  AppendLogText(log, LogUninstallEntry, u"Other Product");
  ASSERT_TRUE(SetRunValue(HKEY_CURRENT_USER, QuotedCommand(otherProgram) + u" -h"));
  AppendLogText(log, LogAutoStart, QuotedCommand(otherProgram) + u" -h");
  ASSERT_TRUE(AddDesktopMenuEntry(otherProgram, u"Victim"));
  AppendLogText(log, LogDesktopMenuEntry, u"Victim\\command");
  // The product's own: a file and a batch in its folder.
  const std::u16string own = product + u"\\own.txt";
  WriteText(own, "mine");
  AppendLogText(log, LogFile, own);
  AppendLogText(log, LogFile, product + u"\\inner.bat");
  AppendLogText(log, LogDriverUninstall, product + u"\\inner.bat");
  const std::u16string logPath = product + u"\\uninstall.log";
  ASSERT_TRUE(WriteInstallLog(logPath, log));

  ASSERT_TRUE(RunRemovalOf(logPath));
  EXPECT_EQ(ReadText(victim), "keep");
  EXPECT_EQ(ReadText(foreign + u"\\climb.txt"), "keep");
  EXPECT_TRUE(Exists(foreign + u"\\empty dir"));
  EXPECT_EQ(ReadText(link + u".lnk"), "keep");
  EXPECT_EQ(ReadText(driverFile), "keep");
  EXPECT_EQ(ReadText(marker), "inner\r\n") << "only the product's own batch runs";
  EXPECT_TRUE(ServiceExists(u"rmvictimsvc"));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\RmVictim"));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other Product"));
  EXPECT_TRUE(RunValueExists(u"rmvictimsvc"));
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, u"DesktopBackground\\Shell\\Victim\\command"));
  // What the product put there goes, and so does its emptied folder.
  EXPECT_FALSE(Exists(own));
  EXPECT_FALSE(Exists(logPath));
  EXPECT_FALSE(Exists(base + u"\\PlantMaker"));
  EXPECT_TRUE(Exists(base));

  DeleteServiceByName(u"rmvictimsvc");
  DeleteFileW(W(marker));
}

// A header whose base is no absolute local folder gives the records no place: the
// removal touches nothing that they name.
TEST(RemovalWorker, AHeaderWithoutAnAbsoluteBaseUndoesNoFile) {
  const std::u16string folder = u"C:\\rel base\\M\\P";
  for (const auto& d : {std::u16string(u"C:\\rel base"), std::u16string(u"C:\\rel base\\M"), folder})
    ASSERT_TRUE(CreateDirectoryW(W(d), nullptr));
  const std::u16string file = folder + u"\\f.txt";
  for (const char16_t* base : {u"", u"rel base", u"\\\\server\\share", u"\\\\?\\C:\\rel base"}) {
    WriteText(file, "keep");
    InstallLog log{base, u"M", u"P", {}, {}};
    AppendLogText(log, LogFile, file);
    const std::u16string logPath = folder + u"\\uninstall.log";
    ASSERT_TRUE(WriteInstallLog(logPath, log));
    // Not obeyed: the header names no product folder where the log lies.
    EXPECT_FALSE(RunRemovalOf(logPath));
    EXPECT_EQ(ReadText(file), "keep") << Narrow(base);
    EXPECT_TRUE(Exists(folder)) << Narrow(base);
    DeleteFileW(W(logPath));
  }
}

using test::ForgetPendingAtRestart;
using test::PendingAtRestart;

// A read-only file goes like any other; a file another program holds open goes at
// the next restart, with the folders it keeps, and the outcome says so: 3010 while
// anything waits for the restart, 0 when nothing of the installation is left.
TEST(RemovalWorker, ReadOnlyFilesGoAndHeldOnesAtTheNextRestart) {
  const std::u16string base = Folder(CSIDL_PROGRAM_FILES);
  const std::u16string company = base + u"\\HeldMaker";
  const std::u16string product = company + u"\\HeldProduct";
  const std::u16string sub = product + u"\\bin";
  struct File {
    std::u16string path;
    bool readOnly;
    bool held;
  };
  const File files[] = {
      {product + u"\\plain.txt", false, false},
      {product + u"\\readonly.txt", true, false},
      {sub + u"\\held.dll", false, true},
      {sub + u"\\held-readonly.dll", true, true},
      {product + u"\\other.txt", false, false},
  };
  for (bool hold : {true, false}) {
    SCOPED_TRACE(hold ? "held" : "none held");
    ForgetPendingAtRestart();
    for (const std::u16string& folder : {company, product, sub}) ASSERT_TRUE(CreateDirectoryW(W(folder), nullptr));
    InstallLog log{base, u"HeldMaker", u"HeldProduct", {}, {}};
    std::vector<UniqueFile> holders;
    for (const File& f : files) {
      WriteText(f.path, "installed");
      if (f.readOnly) {
        ASSERT_TRUE(SetFileAttributesW(W(f.path), FILE_ATTRIBUTE_READONLY));
      }
      if (hold && f.held) {
        holders.emplace_back(
            CreateFileW(W(f.path), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(holders.back());
      }
      AppendLogText(log, LogFile, f.path);
    }
    const std::u16string logPath = product + u"\\uninstall.log";
    ASSERT_TRUE(WriteInstallLog(logPath, log));

    RemovalJob job;
    ASSERT_TRUE(LoadRemovalLog(job, logPath));
    ASSERT_TRUE(StartRemoval(job));
    WaitForSingleObject(job.thread.get(), INFINITE);
    StopRemoval(job);

    EXPECT_TRUE(job.left.empty());
    const std::u16string pending = PendingAtRestart();
    std::vector<std::u16string> expected;  // newest record first
    for (const File& f : files) {
      EXPECT_EQ(Exists(f.path), hold && f.held) << Narrow(f.path);
      if (hold && f.held) expected.insert(expected.begin(), f.path);
    }
    if (hold) {
      EXPECT_EQ(RemovalExitCode(job), 3010);
      // The files first, then their folders deepest first: the order the system
      // works through at the restart.
      EXPECT_EQ(job.atRestart, expected);
      std::size_t at = 0;
      for (const std::u16string& path : {files[3].path, files[2].path, sub, product, company}) {
        const std::size_t found = pending.find(path + u"|");
        EXPECT_NE(found, std::u16string::npos) << Narrow(path);
        EXPECT_GE(found, at) << Narrow(path);
        at = found;
      }
      // Nothing else is left: only the held files and the folders they keep.
      EXPECT_FALSE(Exists(logPath));
      EXPECT_TRUE(Exists(sub));
    } else {
      EXPECT_EQ(RemovalExitCode(job), 0);
      EXPECT_TRUE(job.atRestart.empty());
      EXPECT_EQ(pending, u"");
      EXPECT_FALSE(Exists(company));
    }
    holders.clear();
    for (const File& f : files) {
      SetFileAttributesW(W(f.path), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(W(f.path));
    }
    for (const std::u16string& folder : {sub, product, company}) RemoveDirectoryW(W(folder));
  }
  ForgetPendingAtRestart();
}

// Calls when() once, at the first line a removal writes that begins with prefix.
class RemovalLineWatch final : public RunLog {
 public:
  RemovalLineWatch(std::u16string prefix, std::function<void()> when)
      : prefix_(std::move(prefix)), when_(std::move(when)) {}
  void Write(std::u16string_view line) override {
    if (when_ && line.substr(0, prefix_.size()) == prefix_) std::exchange(when_, nullptr)();
  }

 private:
  std::u16string prefix_;
  std::function<void()> when_;
};

// A file of the log that another program has open, sharing the delete (a viewer,
// a virus scanner, the batch a command processor is still reading), is deleted
// but still shows until that program lets go. Its folders go once it has.
TEST(RemovalWorker, AFileStillOpenElsewhereGoesWithItsFoldersOnceLetGo) {
  const std::u16string base = Folder(CSIDL_PROGRAM_FILES);
  const std::u16string company = base + u"\\OpenMaker";
  const std::u16string product = company + u"\\OpenProduct";
  const std::u16string viewed = product + u"\\docs\\readme.txt";
  for (const std::u16string& folder : {company, product, product + u"\\docs"})
    ASSERT_TRUE(CreateDirectoryW(W(folder), nullptr));
  InstallLog log{base, u"OpenMaker", u"OpenProduct", {}, {}};
  WriteText(viewed, "installed");
  AppendLogText(log, LogFile, viewed);
  const std::u16string logPath = product + u"\\uninstall.log";
  ASSERT_TRUE(WriteInstallLog(logPath, log));
  UniqueFile viewer(CreateFileW(W(viewed), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(viewer);

  // The viewer lets go a moment after the removal deleted its last file.
  std::thread release;
  RemovalLineWatch watch(u"removal: LogFile " + logPath, [&] {
    release = std::thread([&] {
      Sleep(300);
      viewer.reset();
    });
  });
  RemovalJob job;
  ASSERT_TRUE(RunRemovalOf(job, logPath, &watch));
  ASSERT_TRUE(release.joinable());
  release.join();

  EXPECT_EQ(RemovalExitCode(job), 0);
  EXPECT_FALSE(Exists(company)) << test::TreeBelow(company);
  for (const std::u16string& folder : {product + u"\\docs", product, company}) RemoveDirectoryW(W(folder));
}

// Watches the machine at every line a removal writes, which it writes before each
// record it undoes: a removal killed at any of those moments leaves what the
// state seen there shows.
class RemovalWatch final : public RunLog {
 public:
  struct Moment {
    bool files, entry, uninstaller, log, note;
  };
  std::function<Moment()> look;
  std::vector<Moment> moments;
  void Write(std::u16string_view) override { moments.push_back(look()); }
};

// The uninstall entry and what it leads to stay until everything they list is
// gone: first the entry, then its uninstaller, then the log, and the note of the
// removal under way last, so that whoever finds the entry can finish the removal.
TEST(RemovalWorker, TheUninstallEntryOutlivesEverythingItLists) {
  const std::u16string base = Folder(CSIDL_PROGRAM_FILES);
  const std::u16string company = base + u"\\EntryMaker";
  const std::u16string product = company + u"\\EntryProduct";
  for (const std::u16string& folder : {company, product, product + u"\\data"})
    ASSERT_TRUE(CreateDirectoryW(W(folder), nullptr));
  const std::u16string uninstaller = product + u"\\uninstall.exe";
  const std::u16string logPath = product + u"\\uninstall.log";
  const std::vector<std::u16string> files = {product + u"\\a.txt", product + u"\\data\\b.txt",
                                             product + u"\\c.txt"};
  InstallLog log{base, u"EntryMaker", u"EntryProduct", {}, {}};
  for (const std::u16string& f : files) {
    WriteText(f, "x");
    AppendLogText(log, LogFile, f);
  }
  WriteText(uninstaller, "MZ");
  // The uninstaller among the files, the entry after them, as the installer records them.
  AppendLogText(log, LogFile, uninstaller);
  UninstallEntry entry;
  entry.name = u"EntryProduct";
  entry.uninstaller = uninstaller;
  entry.publisher = u"EntryMaker";
  entry.location = product;
  ASSERT_TRUE(WriteUninstallEntry(entry));
  AppendLogText(log, LogUninstallEntry, entry.name);
  const std::u16string entryKey = u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\EntryProduct";
  ASSERT_TRUE(WriteInstallLog(logPath, log));

  RemovalWatch watch;
  watch.look = [&] {
    RemovalWatch::Moment m{};
    for (const std::u16string& f : files) m.files = m.files || Exists(f);
    m.entry = KeyExists(HKEY_LOCAL_MACHINE, entryKey);
    m.uninstaller = Exists(uninstaller);
    m.log = Exists(logPath);
    std::u16string noted;
    m.note = ReadInstallMarker(noted);
    return m;
  };
  RemovalJob job;
  ASSERT_TRUE(RunRemovalOf(job, logPath, &watch));
  {
    ASSERT_GT(watch.moments.size(), files.size());
    bool sawFilesGoneWithEntry = false;
    for (std::size_t i = 0; i < watch.moments.size(); ++i) {
      const RemovalWatch::Moment& m = watch.moments[i];
      SCOPED_TRACE(i);
      EXPECT_TRUE(m.entry || !m.files);
      EXPECT_TRUE(m.uninstaller || !m.entry);
      EXPECT_TRUE(m.log || !m.uninstaller);
      EXPECT_TRUE(m.note);  // the note outlives every line of the removal
      sawFilesGoneWithEntry = sawFilesGoneWithEntry || (!m.files && m.entry);
    }
    EXPECT_TRUE(sawFilesGoneWithEntry);
  }
  std::u16string noted;
  EXPECT_FALSE(ReadInstallMarker(noted));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, entryKey));
  EXPECT_FALSE(Exists(company));
  EXPECT_EQ(RemovalExitCode(job), 0);
}

// A log planted where the product is not (a folder a user made before the
// installation, as C:\\Users\\Public allows): its header names another product, or
// the system folder, to widen what the removal may touch. It is not obeyed at all,
// record by record: nothing it names changes. The same log lying in the folder its
// header names is obeyed. (Wine reports every folder as the running
// administrator's own, so that a folder other users can change is distrusted as
// well is shown with made-up descriptors in tests/core/folder_trust_test.cpp.)
TEST(RemovalWorker, APlantedLogWhoseHeaderNamesAnotherFolderIsNotObeyed) {
  const std::u16string planted = u"C:\\planted\\Orvanel\\Touch Panel";
  const std::u16string programs = Folder(CSIDL_PROGRAM_FILES);
  const std::u16string other = programs + u"\\OtherVendor\\OtherProduct";
  for (const auto& d : {std::u16string(u"C:\\planted"), std::u16string(u"C:\\planted\\Orvanel"), planted,
                        programs + u"\\OtherVendor", other})
    ASSERT_TRUE(CreateDirectoryW(W(d), nullptr)) << Narrow(d);
  wchar_t temp[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  const std::u16string marker = U(temp) + u"planted_log_batch_runs.txt";
  DeleteFileW(W(marker));
  const std::u16string app = other + u"\\app.exe";
  const std::u16string batch = other + u"\\remove.bat";
  std::u16string system;
  ASSERT_TRUE(SpecialFolder(CSIDL_SYSTEM, false, system));
  const std::u16string systemFile = system + u"\\rmtest_planted.dll";
  const std::u16string entryKey = u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\OtherProduct";
  UniqueKey entry;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, W(entryKey), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, entry.put(),
                            nullptr),
            ERROR_SUCCESS);
  entry.reset();

  struct Header {
    std::u16string base, company, product;
  };
  std::u16string windows = CutLastComponent(system);
  const Header headers[] = {
      {programs, u"OtherVendor", u"OtherProduct"},  // another product's folder
      {windows, u"system32", u""},                   // the system folder, as the log's own folder's name
      {CutLastComponent(windows), FileNameOf(windows), u"system32"},
  };
  struct Record {
    std::uint8_t type;
    std::u16string payload;
  };
  const Record records[] = {
      {LogFile, app},
      {LogFile, systemFile},
      {LogDriverUninstall, batch},
      {LogAutoStart, u"\"" + app + u"\" -h"},
      {LogUninstallEntry, u"OtherProduct"},
      {LogFolder, other},
  };
  for (const Header& h : headers) {
    for (const Record& r : records) {
      SCOPED_TRACE(Narrow(h.base + u"|" + h.company + u"|" + h.product + u" " + r.payload));
      WriteText(app, "keep");
      WriteText(systemFile, "keep");
      WriteText(batch, "@echo off\r\necho ran>>\"" + Narrow(marker) + "\"\r\n");
      InstallLog log{h.base, h.company, h.product, {}, {}};
      AppendLogText(log, r.type, r.payload);
      const std::u16string logPath = planted + u"\\uninstall.log";
      ASSERT_TRUE(WriteInstallLog(logPath, log));
      EXPECT_FALSE(RunRemovalOf(logPath));
      EXPECT_EQ(ReadText(app), "keep");
      EXPECT_EQ(ReadText(systemFile), "keep");
      EXPECT_FALSE(Exists(marker)) << "a planted log ran a batch";
      EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, entryKey));
      EXPECT_TRUE(Exists(other));
      EXPECT_TRUE(Exists(logPath)) << "a log not obeyed is not deleted either";
      DeleteFileW(W(logPath));
    }
  }

  // The honest log: in the product folder its header names.
  InstallLog honest{programs, u"OtherVendor", u"OtherProduct", {}, {}};
  AppendLogText(honest, LogFile, app);
  const std::u16string logPath = other + u"\\uninstall.log";
  ASSERT_TRUE(WriteInstallLog(logPath, honest));
  EXPECT_TRUE(RunRemovalOf(logPath));
  EXPECT_FALSE(Exists(app));

  DeleteFileW(W(batch));
  DeleteFileW(W(systemFile));
  DeleteFileW(W(marker));
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, W(entryKey));
  DeleteFolderTree(u"C:\\planted");
  DeleteFolderTree(programs + u"\\OtherVendor");
}

TEST(RemovalWorker, JobStatesOfLoadStartAndStop) {
  RemovalJob job;
  EXPECT_FALSE(StartRemoval(job));  // nothing loaded
  EXPECT_FALSE(LoadRemovalLog(job, u"C:\\no such folder\\uninstall.log"));
  EXPECT_FALSE(job.log);

  const std::u16string base = Folder(CSIDL_PROGRAM_FILES);
  const std::u16string bad = base + u"\\bad.log";
  WriteText(bad, "B");  // header without terminator
  EXPECT_FALSE(LoadRemovalLog(job, bad));
  EXPECT_FALSE(job.log);

  // The log lies in the folder its header names, where a removal deletes it.
  ASSERT_TRUE(CreateDirectoryW(W(base + u"\\StatesMaker"), nullptr));
  ASSERT_TRUE(CreateDirectoryW(W(base + u"\\StatesMaker\\StatesProduct"), nullptr));
  const std::u16string good = base + u"\\StatesMaker\\StatesProduct\\good.log";
  InstallLog log{base, u"StatesMaker", u"StatesProduct", {}, {}};
  ASSERT_TRUE(WriteInstallLog(good, log));
  ASSERT_TRUE(LoadRemovalLog(job, good));
  ASSERT_TRUE(job.log);
  EXPECT_EQ(job.log->companyFolder, u"StatesMaker");
  ASSERT_TRUE(StartRemoval(job));
  EXPECT_TRUE(job.thread);
  // Loading again first waits for the running removal, which has deleted the log.
  EXPECT_FALSE(LoadRemovalLog(job, good));
  EXPECT_FALSE(job.thread);
  EXPECT_FALSE(Exists(good));
  StopRemoval(job);
  EXPECT_FALSE(job.log);
  DeleteFileW(W(bad));
  DeleteFileW(W(good));
}

}  // namespace
}  // namespace touch
