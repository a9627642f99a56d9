// The step count of the progress bar: what each kind of plan entry adds.
#include "install/install_steps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace touch {
namespace {

struct StepsFixture {
  std::vector<std::unique_ptr<PackageFile>> files;
  PackageFile* File(std::u16string name) {
    files.push_back(std::make_unique<PackageFile>());
    files.back()->name = std::move(name);
    return files.back().get();
  }
};

TEST(InstallSteps, DriverEntriesCountTheirInstallRuns) {
  StepsFixture f;
  DriverSet hid, serial, x86Only;
  hid.slots = {f.File(u"hid_x86.bat"), f.File(u"hid_x64.bat"), nullptr, nullptr};
  serial.slots = {f.File(u"serial_x86.bat"), f.File(u"serial_x64.bat"), nullptr, nullptr};
  x86Only.slots = {f.File(u"hid_old.bat"), nullptr, nullptr, nullptr};
  struct Case {
    const char* name;
    const DriverSet& set;
    bool amd64;
    int hidRuns;
    std::uint32_t steps;
  };
  const Case cases[] = {
      {"HID, once per screen", hid, true, 3, 3},
      {"HID, a run count below one runs once", hid, true, 0, 1},
      {"other entries run once", serial, true, 3, 1},
      {"no batch for this architecture", x86Only, true, 2, 0},
      {"the x86 slot on x86", x86Only, false, 2, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(DriverEntrySteps(c.set, c.amd64, c.hidRuns), c.steps) << c.name;
}

TEST(InstallSteps, EveryKindOfEntryAddsItsCount) {
  StepsFixture f;
  InstallPlan plan;
  EXPECT_EQ(CountInstallSteps(plan, true, 1), 1u) << "only the product key";

  plan.tree = std::make_unique<PackageTree>();
  for (int i = 0; i < 5; ++i) plan.tree->allFiles.push_back(std::make_unique<PackageFile>());
  PackageFile* program = f.File(u"panel.exe");
  DriverSet hid;
  hid.slots = {nullptr, f.File(u"hid_x64.bat"), nullptr, nullptr};
  plan.driverSets = {hid};
  plan.services = {ServiceEntry{program, std::nullopt}};
  plan.startMenuShortcuts = {ShortcutEntry{program, u"A"}, ShortcutEntry{program, u"B"}};
  plan.desktopMenuEntries = {ShortcutEntry{program, u"C"}};
  plan.systemFiles = {FileRef{program}};
  plan.desktopShortcuts = {ShortcutEntry{program, u"D"}};
  plan.autoStart = {FileRef{program}, FileRef{nullptr}};  // an entry without a file is still a step passed
  plan.uninstaller = program;
  // 5 files, the key, 2 HID runs, a service, 2 + 1 + 1 + 1 entries, 2 values, the uninstall entry.
  EXPECT_EQ(CountInstallSteps(plan, true, 2), 5u + 1 + 2 + 1 + 5 + 2 + 1);
  plan.uninstaller = nullptr;
  EXPECT_EQ(CountInstallSteps(plan, false, 2), 5u + 1 + 0 + 1 + 5 + 2);
}

}  // namespace
}  // namespace touch
