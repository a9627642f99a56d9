// A fresh installation under Wine: every file, key, entry, driver run, message,
// step count and log record it makes, the log on disk keeping up with it, and a
// base folder that did not exist yet.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/install_log.h"
#include "core/package_writer.h"
#include "core/text16.h"
#include "removal/removal_worker.h"
#include "system/install_marker.h"
#include "system/run_log_file.h"
#include "system/win_handles.h"
#include "tests/install/install_worker_fixture.h"
#include "tests/system/win_test_support.h"

namespace touch::test {
namespace {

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

// A package in compressed pieces of 64 KiB, as setup.exe carries a compressed one:
// the worker writes every file, several of them across two and three pieces, with
// exactly the bytes of the container the envelope holds, in the same order.
TEST_F(InstallWorkerTest, APackageInCompressedPiecesInstallsTheBytesOfItsContainer) {
  const std::string package = MakePackage({.drivers = false, .service = false, .largeFiles = 6});
  InstallPlan bare;
  ASSERT_TRUE(LoadPackage(reinterpret_cast<const std::uint8_t*>(package.data()), package.size(), bare));
  LoadInPieces(package);
  ASSERT_GT(container_.envelope().pieces.size(), 12u);
  TestHost host(plan_);
  ASSERT_TRUE(host.Install(Params(true)));
  EXPECT_EQ(host.messages(), (std::vector<Message>{{18, u""}})) << Show(host.messages());
  ASSERT_EQ(plan_.tree->allFiles.size(), bare.tree->allFiles.size());
  for (std::size_t i = 0; i < bare.tree->allFiles.size(); ++i) {
    const PackageFile& f = *bare.tree->allFiles[i];
    const std::u16string path = Installed(f.directory ? f.directory->name + u"\\" + f.name : f.name);
    EXPECT_EQ(plan_.tree->allFiles[i]->name, f.name);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes)) << ToUtf8(path);
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(f.data.get()), f.size)) << ToUtf8(path);
  }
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

// The package of the folder scenes: a program and a file in a sub-folder, and, for
// a run that is to fail, a service whose name another one's display name takes
// (BlockServiceName): it cannot be created, after the folders and the files are made.
std::string FolderScenePackage(bool failing) {
  PackageSpec pkg;
  pkg.root = kProduct;
  pkg.AddFile(u"panel.exe", "panel");
  pkg.AddFile(u"data\\config.ini", "[touch]");
  if (failing) {
    pkg.AddFile(u"touchsvc.exe", "service");
    pkg.script.Service(u"touchsvc.exe", std::u16string(u"Touch screen service"));
  }
  pkg.script.CompanyFolder(kCompany);
  pkg.script.ProductFolder(kProduct);
  return BuildPackageBytes(pkg);
}

// A base folder that does not exist yet, two levels deep: both levels are created
// and recorded first in the log, and they go again with the rollback or the
// removal, unless something else was put into them meanwhile.
TEST_F(InstallWorkerTest, MissingBaseFolderLevelsAreCreatedAndTakenAway) {
  struct Case {
    const char* what;
    bool fail;       // a service that cannot be created: rollback instead of removal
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
    if (c.fail) ASSERT_NO_FATAL_FAILURE(BlockServiceName());
    Load(FolderScenePackage(c.fail));
    TestHost host(plan_);
    WorkerParams params = Params(true);
    params.targetFolder = base;
    const std::u16string logPath = InstallFolder(base) + u"\\uninstall.log";
    std::vector<std::pair<int, std::u16string>> loggedAtError;
    host.react = [&](const Message& m, InstallPlan&) {
      if (m.code == 13) loggedAtError = LogOnDisk(logPath);
    };
    ASSERT_TRUE(host.Install(params));
    if (c.fail) {
      EXPECT_EQ(OnlyCodes(host.messages(), {13, 18}).size(), 2u) << Show(host.messages());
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

// A product folder given itself (/dir= on the command line) below a folder that
// does not exist yet: the files and the log go straight into it, nothing of the
// company's is made beside it, and the folder that holds it is made but never
// recorded, so neither the rollback nor the removal takes it away, empty as it is.
TEST_F(InstallWorkerTest, ProductFolderGivenItselfIsAllThatIsTheProducts) {
  struct Case {
    const char* what;
    bool fail;  // a service that cannot be created: rollback instead of removal
  };
  const Case cases[] = {
      {"installed, then removed", false},
      {"rolled back", true},
  };
  const std::u16string upper = u"C:\\t2 kiosk";
  const std::u16string product = upper + u"\\touch";
  const std::u16string logPath = product + u"\\uninstall.log";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(Exists(upper));
    if (c.fail) ASSERT_NO_FATAL_FAILURE(BlockServiceName());
    Load(FolderScenePackage(c.fail));
    TestHost host(plan_);
    WorkerParams params = Params(true);
    params.targetFolder = product;
    params.targetIsProductFolder = true;
    std::vector<std::pair<int, std::u16string>> loggedAtError;
    host.react = [&](const Message& m, InstallPlan&) {
      if (m.code == 13) loggedAtError = LogOnDisk(logPath);
    };
    ASSERT_TRUE(host.Install(params));
    const auto logged = c.fail ? loggedAtError : LogOnDisk(logPath);
    ASSERT_FALSE(logged.empty());
    for (const auto& [type, text] : logged) EXPECT_NE(type, LogFolder) << ToUtf8(text);
    EXPECT_FALSE(Exists(upper + u"\\" + kCompany));
    if (c.fail) {
      EXPECT_EQ(OnlyCodes(host.messages(), {13, 18}).size(), 2u) << Show(host.messages());
    } else {
      EXPECT_EQ(host.messages(), (std::vector<Message>{{18, u""}})) << Show(host.messages());
      EXPECT_TRUE(Exists(product + u"\\data\\config.ini"));
      InstallLog log;
      ASSERT_TRUE(ReadInstallLog(log, logPath));
      EXPECT_EQ(log.baseFolder, product);
      RemovalJob job;
      ASSERT_TRUE(LoadRemovalLog(job, logPath));
      ASSERT_TRUE(StartRemoval(job));
      WaitForSingleObject(job.thread.get(), INFINITE);
      StopRemoval(job);
    }
    EXPECT_FALSE(Exists(product));
    EXPECT_TRUE(Exists(upper));
    RemoveDirectoryW(W(upper));
  }
}

// The Start-menu folders are checked for links before the first change, but the
// installing account's own programs may write there while the files go in: a
// company level made a link to another folder meanwhile is found on its handle
// when the shortcuts come, and nothing is made through it. The run goes on and
// the run log says why the shortcut is missing.
TEST_F(InstallWorkerTest, AStartMenuLevelMadeALinkDuringTheRunGetsNoShortcut) {
  Load(MakePackage({.drivers = false, .service = false}));
  const std::u16string victim = u"C:\\t2 victim";
  ASSERT_TRUE(CreateDirectoryW(W(victim), nullptr));
  const std::u16string level = Folder(CSIDL_PROGRAMS) + u"\\" + kCompany;
  TestHost host(plan_);
  bool linked = false;
  host.react = [&](const Message& m, InstallPlan&) {
    if (m.code == 0 && !linked) linked = test::MakeLink(level, victim);
  };
  const std::u16string runLogPath = TempFolder() + u"t2-menu-link-run.log";
  WorkerParams params = Params();
  params.launchPrograms = false;
  params.runLog = RunLogFile::Open(runLogPath);
  ASSERT_TRUE(params.runLog);
  ASSERT_TRUE(host.Install(params));
  params.runLog.reset();
  plan_.workerParams.runLog.reset();
  ASSERT_TRUE(linked);
  EXPECT_FALSE(Exists(victim + u"\\" + kProduct)) << "made through the link";
  EXPECT_TRUE(Exists(Folder(CSIDL_DESKTOP) + u"\\Touch Panel.lnk")) << "the run went on";
  const std::vector<std::string> lines = Lines(runLogPath);
  const std::string said = "Start-menu folder " + ToUtf8(level) + " is not the folder itself (a link)";
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [&](const std::string& line) { return line.find(said) != std::string::npos; }))
      << said;
  DeleteFileW(W(runLogPath));
}

}  // namespace
}  // namespace touch::test
