// A 32-bit Windows (a prefix of its own kind): the x86 driver slots.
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
}  // namespace touch::test
