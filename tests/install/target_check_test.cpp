// What the installation checks before its first change, with an earlier
// installation in place: a path of the package that would be too long, a product
// folder that cannot be made, a drive without room and a file to be replaced that
// another program holds open. Each ends with the file error naming the path,
// before the earlier installation is touched: it is still installed and working.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/text16.h"
#include "system/win_handles.h"
#include "tests/install/install_worker_fixture.h"

namespace touch::test {
namespace {

// Packages of four-gigabyte files, enough of them to pass the free space of the
// drive the target lies on (only the sizes are changed: nothing is ever written).
std::size_t FilesToFill(const std::u16string& folder) {
  ULARGE_INTEGER available{};
  EXPECT_TRUE(GetDiskFreeSpaceExW(W(folder), &available, nullptr, nullptr));
  return static_cast<std::size_t>(available.QuadPart / 0xFFFFFFFFull) + 1;
}

TEST_F(InstallWorkerTest, ChecksBeforeTheFirstChangeKeepThePreviousInstallation) {
  TestHost host(plan_);
  const PackageOptions options{.drivers = false, .service = true};
  Load(MakePackage(options));
  ASSERT_TRUE(host.Install(Params(true)));
  ASSERT_EQ(ServiceState(L"touchsvc"), static_cast<DWORD>(SERVICE_RUNNING));
  const MachineState installed = Snapshot();

  // A base folder that lets the product folder and its log fit, but not
  // data\sub\config.ini below it.
  const std::u16string longBase = u"C:\\" + std::u16string(216, u'b');
  const std::u16string longFile = InstallFolder(longBase) + u"\\data\\sub\\config.ini";
  ASSERT_EQ(InstallFolder(longBase).size() + 14, kMaxPathChars - 3);
  // A file stands where the company folder would be made.
  const std::u16string blocked = u"C:\\t2 blocked";
  ASSERT_TRUE(CreateDirectoryW(W(blocked), nullptr));
  UniqueFile standIn(CreateFileW(W(blocked + u"\\" + kCompany), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(standIn);
  standIn.reset();
  UniqueFile holder;

  struct Case {
    const char* what;
    std::u16string target;
    std::function<void()> arrange;
    std::u16string named;  // the path in the error box
  };
  const Case cases[] = {
      {"a package path too long", longBase, [] {}, longFile},
      {"a product folder that cannot be made", blocked, [] {}, InstallFolder(blocked)},
      {"a drive without room", target_,
       [&] {
         Load(MakePackage({.drivers = false, .service = true, .extraFiles = static_cast<int>(FilesToFill(target_))}));
         for (const auto& file : plan_.tree->allFiles) file->size = 0xFFFFFFFFu;
       },
       InstallFolder(target_)},
      {"a file to be replaced held open", target_,
       [&] {
         holder.reset(CreateFileW(W(Installed(u"panel.exe")), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
         ASSERT_TRUE(holder);
       },
       Installed(u"panel.exe")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.Clear();
    Load(MakePackage(options));
    c.arrange();
    WorkerParams params = Params();
    params.targetFolder = c.target;
    ASSERT_TRUE(host.Install(params));
    holder.reset();
    // Nothing was removed before the error, and nothing after it.
    EXPECT_EQ(host.messages(), (std::vector<Message>{{11, c.named}, {18, u""}})) << Show(host.messages());
    EXPECT_EQ(Difference(installed, Snapshot()), "");
    EXPECT_EQ(ServiceState(L"touchsvc"), static_cast<DWORD>(SERVICE_RUNNING));
  }
  EXPECT_FALSE(Exists(longBase));
  EXPECT_FALSE(Exists(InstallFolder(blocked)));
}

}  // namespace
}  // namespace touch::test
