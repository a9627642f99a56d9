// An installation over an earlier one: found by the product key elsewhere or by
// its log where the new one goes, removed first; a service of the product's name
// that runs already; a script without a product folder.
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

// An upgrade into another folder finds the earlier installation by the log the
// product key names, wherever its service lies; one made before the key named its
// log is found by the log beside its service. Either goes wholly.
TEST_F(InstallWorkerTest, UpgradeElsewhereFindsThePreviousLogWhereverTheServiceLies) {
  struct Case {
    const char* what;
    std::u16string serviceFolder, first, second;
    bool keyNamesLog;
  };
  const Case cases[] = {
      {"service in bin\\", u"bin\\", u"C:\\t2 bin first", u"C:\\t2 bin second", true},
      {"installed before the key named its log", u"", u"C:\\t2 old first", u"C:\\t2 old second", false},
  };
  TestHost host(plan_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::u16string& folder : {c.first, c.second}) ASSERT_TRUE(CreateDirectoryW(W(folder), nullptr));
    Load(MakePackage({.drivers = false, .service = true, .serviceFolder = c.serviceFolder}));
    WorkerParams first = Params(true);
    first.targetFolder = c.first;
    ASSERT_TRUE(host.Install(first));
    const std::u16string firstLog = InstallFolder(c.first) + u"\\uninstall.log";
    ASSERT_TRUE(Exists(firstLog));
    std::u16string value;
    EXPECT_TRUE(RegString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OrvanelV5", L"UninstallLog", value) && value == firstLog)
        << ToUtf8(value);
    if (!c.keyNamesLog) {
      UniqueKey key;
      ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\OrvanelV5", 0, KEY_SET_VALUE, key.put()), ERROR_SUCCESS);
      ASSERT_EQ(RegDeleteValueW(key.get(), L"UninstallLog"), ERROR_SUCCESS);
    }

    host.Clear();
    Load(MakePackage({.drivers = false, .service = true, .serviceFolder = c.serviceFolder}));
    WorkerParams second = Params(true);
    second.targetFolder = c.second;
    ASSERT_TRUE(host.Install(second));
    EXPECT_EQ(OnlyCodes(host.messages(), {11, 13, 14}).size(), 0u) << Show(host.messages());
    // Nothing of the first installation is left: its files, its service program
    // and its log went with their folders.
    EXPECT_FALSE(Exists(c.first + u"\\" + kCompany))
        << ToUtf8(c.first) << " still holds:\n"
        << TreeBelow(c.first) << "to go at restart: " << ToUtf8(PendingAtRestart());
    const std::u16string secondLog = InstallFolder(c.second) + u"\\uninstall.log";
    EXPECT_TRUE(Exists(secondLog));
    EXPECT_TRUE(RegString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OrvanelV5", L"UninstallLog", value) && value == secondLog)
        << ToUtf8(value);
    const std::u16string service = InstallFolder(c.second) + u"\\" + c.serviceFolder + u"touchsvc.exe";
    EXPECT_TRUE(RegString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OrvanelV5", L"MainServicePath", value) && value == service)
        << ToUtf8(value);
    EXPECT_EQ(ServiceState(L"touchsvc"), static_cast<DWORD>(SERVICE_RUNNING));
  }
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

}  // namespace
}  // namespace touch::test
