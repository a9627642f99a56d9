// A cancel from the window: during the driver phase, and after the shell entries.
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

namespace touch::test {
namespace {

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
  ASSERT_NO_FATAL_FAILURE(CreateDesktopMenuKey());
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

}  // namespace
}  // namespace touch::test
