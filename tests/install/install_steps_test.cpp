// The step count of the progress bar: what each kind of plan entry adds.
#include "install/install_steps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace touch {
namespace {

// Checks how many progress steps a plan is worth, first per driver entry, then per counted phase.
// The fixture owns every PackageFile it hands out, while driver sets and plan entries keep bare
// pointers to them, so it is declared first in each test and outlives them. No file is written and
// no batch runs: the expected numbers follow from the entries, the architecture flag and the HID
// run count.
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
  // Slot order matters: the x86 install batch comes first, the x64 one second, and the two
  // uninstall slots stay empty because they add no step.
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
  // The run count multiplies only HID entries: with 3 runs the hid set gives 3 steps, the serial
  // set still 1.
  const Case cases[] = {
      {"HID, once per screen", hid, true, 3, 3},
      {"HID, a run count below one runs once", hid, true, 0, 1},
      {"other entries run once", serial, true, 3, 1},
      {"no batch for this architecture", x86Only, true, 2, 0},
      {"the x86 slot on x86", x86Only, false, 2, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(DriverEntrySteps(c.set, c.amd64, c.hidRuns), c.steps) << c.name;
}

// Each counted phase's steps, for a plan without entries and for one with every
// kind of entry.
TEST(InstallSteps, EveryKindOfEntryAddsItsCount) {
  StepsFixture f;
  InstallPlan empty;
  InstallPlan plan;
  plan.tree = std::make_unique<PackageTree>();
  // Only files in the tree's list count as package files. The two made through the fixture are not
  // in it, so the expected number is 5, not 7.
  for (int i = 0; i < 5; ++i) plan.tree->allFiles.push_back(std::make_unique<PackageFile>());
  PackageFile* program = f.File(u"panel.exe");
  DriverSet hid;
  // With the x86 slot empty, the same plan gives 2 driver steps on x64 and 0 on x86.
  hid.slots = {nullptr, f.File(u"hid_x64.bat"), nullptr, nullptr};
  plan.driverSets = {hid};
  plan.services = {ServiceEntry{program, std::nullopt}};
  plan.startMenuShortcuts = {ShortcutEntry{program, u"A"}, ShortcutEntry{program, u"B"}};
  plan.desktopMenuEntries = {ShortcutEntry{program, u"C"}};
  plan.systemFiles = {FileRef{program}};
  plan.desktopShortcuts = {ShortcutEntry{program, u"D"}};
  plan.autoStart = {FileRef{program}, FileRef{nullptr}};  // an entry without a file is still a step passed
  plan.uninstaller = program;

  using Count = std::uint32_t (*)(const StepBasis&);
  struct Case {
    const char* name;
    Count count;
    std::uint32_t none;     // the plan without entries
    std::uint32_t amd64;    // the full plan on x64, 2 HID runs
    std::uint32_t x86;      // the full plan on x86, 2 HID runs
  };
  const Case cases[] = {
      {"package files", PackageFileSteps, 0, 5, 5},
      {"the product key, always", ProductKeySteps, 1, 1, 1},
      {"HID runs; no batch on x86", DriverSteps, 0, 2, 0},
      {"services", ServiceSteps, 0, 1, 1},
      {"Start-menu shortcuts", StartMenuShortcutSteps, 0, 2, 2},
      {"desktop menu entries", DesktopMenuEntrySteps, 0, 1, 1},
      {"system-folder files", SystemFileSteps, 0, 1, 1},
      {"desktop shortcuts", DesktopShortcutSteps, 0, 1, 1},
      {"the uninstall entry", UninstallEntrySteps, 0, 1, 1},
      {"autostart values", AutoStartSteps, 0, 2, 2},
  };
  for (const Case& c : cases) {
    // The empty plan has no tree either, so the file count must cope with that and return 0.
    EXPECT_EQ(c.count(StepBasis{empty, true, 1}), c.none) << c.name;
    EXPECT_EQ(c.count(StepBasis{plan, true, 2}), c.amd64) << c.name;
    EXPECT_EQ(c.count(StepBasis{plan, false, 2}), c.x86) << c.name;
  }
  plan.uninstaller = nullptr;
  EXPECT_EQ(UninstallEntrySteps(StepBasis{plan, true, 2}), 0u) << "no uninstaller, no entry";
}

}  // namespace
}  // namespace touch
