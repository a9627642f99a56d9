// The install worker's pure rules: driver ordering and run counts, the unattended
// rule for messages and pauses, and the paths the worker builds itself.
#include "install/install_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text16.h"

namespace touch {
namespace {

TEST(InstallRules, HidTagInAnyLetterCase) {
  struct Case {
    std::u16string_view name;
    bool hid;
  } cases[] = {
      {u"hid.bat", true},        {u"InstallHID.bat", true}, {u"x64_HiD_touch.bat", true},
      {u"usbhid", true},         {u"hi.bat", false},        {u"h-i-d.bat", false},
      {u"", false},              {u"HI", false},            {u"h\u0130d.bat", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ContainsHidTag(c.name), c.hid) << ToUtf8(c.name);
}

TEST(InstallRules, RunCountFollowsMonitorsOnlyForZero) {
  struct Case {
    std::int32_t hidCount;
    int monitors;
    int runs;
  } cases[] = {{0, 2, 2},  {0, 0, 1},  {3, 2, 3},          {-1, 2, 1},  {-7, 0, 1}, {1, 4, 1},
               {16, 1, 16}, {17, 1, 16}, {2147483647, 1, 16}, {0, 40, 16}};
  for (const Case& c : cases)
    EXPECT_EQ(DriverRunCount(c.hidCount, c.monitors), c.runs) << c.hidCount << " " << c.monitors;
}

TEST(InstallRules, OnlyErrorsAndCompletionReachAnUnattendedWindow) {
  for (std::uint32_t code = 0; code <= 26; ++code) {
    bool always = code == 11 || code == 13 || code == 18 || code == 25 || code == 26;
    EXPECT_TRUE(ShouldSendProgress(code, true, false)) << code;
    EXPECT_EQ(ShouldSendProgress(code, true, true), always) << code;
    EXPECT_FALSE(ShouldSendProgress(code, false, false)) << code;
    EXPECT_FALSE(ShouldSendProgress(code, false, true)) << code;
  }
  EXPECT_TRUE(ShouldPause(false));
  EXPECT_FALSE(ShouldPause(true));
  // The step counts: to an attended window, and to a passive run's, which shows
  // progress only; never without a window nor to a hidden unattended one.
  EXPECT_TRUE(ShouldSendSteps(true, false, false));
  EXPECT_TRUE(ShouldSendSteps(true, true, true));
  EXPECT_FALSE(ShouldSendSteps(true, true, false));
  EXPECT_FALSE(ShouldSendSteps(false, true, true));
  EXPECT_FALSE(ShouldSendSteps(false, false, false));
}

// A small plan-like fixture: files named after their role, driver sets listed head
// first as the script parser leaves them.
struct DriverFixture {
  std::vector<std::unique_ptr<PackageFile>> files;

  PackageFile* File(std::u16string name) {
    files.push_back(std::make_unique<PackageFile>());
    files.back()->name = std::move(name);
    return files.back().get();
  }
  DriverSet Set(const char16_t* x86, const char16_t* x64) {
    DriverSet set;
    if (x86) set.slots[kX86Install] = File(x86);
    if (x64) set.slots[kX64Install] = File(x64);
    set.slots[kX86Uninstall] = File(u"un86.bat");
    set.slots[kX64Uninstall] = File(u"un64.bat");
    return set;
  }
  static std::u16string Names(const std::vector<DriverSet>& sets, bool amd64) {
    std::u16string out;
    for (const DriverSet& set : sets) {
      const PackageFile* f = DriverInstallBatch(set, amd64);
      out += f ? f->name : u"-";
      out += u' ';
    }
    return out;
  }
};

// Either install batch's tag makes the entry HID, whichever slots this machine
// uses; the uninstall batches never count.
TEST(InstallRules, EitherTaggedInstallBatchMakesAnHidEntry) {
  DriverFixture fx;
  struct Case {
    const char16_t* x86;
    const char16_t* x64;
    bool hid;
  } cases[] = {
      {u"plain86.bat", u"HID64.bat", true},  {u"hid86.bat", u"plain64.bat", true},
      {u"Hid86.bat", u"hId64.bat", true},    {u"plain86.bat", u"plain64.bat", false},
      {nullptr, u"usbhid.bat", true},        {u"usbhid.bat", nullptr, true},
      {nullptr, u"plain64.bat", false},      {nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    DriverSet set = fx.Set(c.x86, c.x64);
    EXPECT_EQ(IsHidEntry(set), c.hid) << ToUtf8(c.x86 ? c.x86 : u"-") << " " << ToUtf8(c.x64 ? c.x64 : u"-");
  }
  DriverSet uninstallOnly;
  uninstallOnly.slots[kX86Uninstall] = fx.File(u"hid_un86.bat");
  uninstallOnly.slots[kX64Uninstall] = fx.File(u"hid_un64.bat");
  EXPECT_FALSE(IsHidEntry(uninstallOnly));
}

TEST(InstallRules, HidEntriesFirstEachGroupInScriptOrder) {
  DriverFixture fx;
  // Script order: a, HID b, c, hid d (x86 only), e whose x64 batch is plain while
  // its x86 batch is tagged (HID too); the list holds them head first.
  std::vector<DriverSet> sets = {
      fx.Set(u"hid_e.bat", u"e64.bat"), fx.Set(u"Hid_d.bat", nullptr), fx.Set(u"c86.bat", u"c64.bat"),
      fx.Set(u"b86.bat", u"HIDb64.bat"), fx.Set(u"a86.bat", u"a64.bat"),
  };
  OrderDriverSets(sets);
  EXPECT_EQ(DriverFixture::Names(sets, true), u"HIDb64.bat - e64.bat a64.bat c64.bat ");
  EXPECT_EQ(DriverFixture::Names(sets, false), u"b86.bat Hid_d.bat hid_e.bat a86.bat c86.bat ");
  std::vector<DriverSet> none;
  OrderDriverSets(none);
  EXPECT_TRUE(none.empty());
}

TEST(InstallRules, SlotsFollowTheArchitecture) {
  DriverFixture fx;
  DriverSet set = fx.Set(u"i86.bat", nullptr);
  EXPECT_EQ(DriverInstallBatch(set, false)->name, u"i86.bat");
  EXPECT_EQ(DriverInstallBatch(set, true), nullptr);  // skipped on x64 despite its x86 batch
  EXPECT_EQ(DriverUninstallBatch(set, false)->name, u"un86.bat");
  EXPECT_EQ(DriverUninstallBatch(set, true)->name, u"un64.bat");
}

TEST(InstallRules, LogPathIsBuiltWholeOrNotAtAll) {
  std::u16string path = u"unchanged";
  ASSERT_TRUE(BuildInstallLogPath(u"C:\\Program Files (x86)\\Maker\\Product", path));
  EXPECT_EQ(path, u"C:\\Program Files (x86)\\Maker\\Product\\uninstall.log");
  // 259 characters exactly fit; one more is refused rather than cut.
  std::u16string product(259 - (1 + 13), u'x');
  ASSERT_TRUE(BuildInstallLogPath(product, path));
  EXPECT_EQ(path.size(), kMaxPathChars);
  path = u"unchanged";
  EXPECT_FALSE(BuildInstallLogPath(product + u'x', path));
  EXPECT_EQ(path, u"unchanged");
}

TEST(InstallRules, AutoStartCommandQuotesThePath) {
  EXPECT_EQ(AutoStartCommand(u"C:\\Program Files\\Maker\\Product\\tool.exe"),
            u"\"C:\\Program Files\\Maker\\Product\\tool.exe\" -h");
}

TEST(InstallRules, SizeIsCountedInWholeKibibytesAndSaturates) {
  const std::pair<std::uint64_t, std::uint32_t> cases[] = {
      {0, 0},
      {1, 1},
      {1023, 1},
      {1024, 1},
      {1025, 2},
      {70 * 1024 * 1024, 70 * 1024},
      {0xFFFFFFFFull * 1024, 0xFFFFFFFFu},
      {0xFFFFFFFFull * 1024 + 1, 0xFFFFFFFFu},  // would need a 33rd bit
      {~0ull, 0xFFFFFFFFu},
  };
  for (const auto& [bytes, kib] : cases) EXPECT_EQ(SizeInKiB(bytes), kib) << bytes;
}

TEST(InstallRules, VersionNumbersOfTheDisplayVersion) {
  struct Case {
    std::u16string_view version;
    bool ok;
    std::uint32_t major, minor;
  };
  const Case cases[] = {
      {u"2.5.1", true, 2, 5},      {u"1.0.0.17", true, 1, 0}, {u"3", true, 3, 0},
      {u"10.20-beta", true, 10, 20}, {u"4.x", false, 0, 0},   {u"", false, 0, 0},
      {u"v1.2", false, 0, 0},      {u"4294967295.1", true, 4294967295u, 1}, {u"4294967296.1", false, 0, 0},
  };
  for (const Case& c : cases) {
    std::uint32_t major = 99, minor = 99;
    EXPECT_EQ(VersionNumbers(c.version, major, minor), c.ok) << ToUtf8(c.version);
    if (c.ok) {
      EXPECT_EQ(major, c.major) << ToUtf8(c.version);
      EXPECT_EQ(minor, c.minor) << ToUtf8(c.version);
    } else {
      EXPECT_EQ(major, 99u) << ToUtf8(c.version);
    }
  }
}

TEST(InstallRules, InstallDateIsEightDigits) {
  EXPECT_EQ(InstallDateText(2026, 12, 19), u"20261219");
  EXPECT_EQ(InstallDateText(2027, 1, 2), u"20270102");
}

TEST(InstallRules, RestartCodesOfDriverBatches) {
  for (std::uint32_t code : {3010u, 1641u}) EXPECT_TRUE(AsksForRestart(code)) << code;
  for (std::uint32_t code : {0u, 1u, 1602u, 1603u, 3011u}) EXPECT_FALSE(AsksForRestart(code)) << code;
  // The notice reaches an unattended window, as the errors do.
  EXPECT_TRUE(ShouldSendProgress(kProgressRestartRequired, true, true));
  EXPECT_FALSE(ShouldSendProgress(kProgressRestartRequired, false, true));
}

}  // namespace
}  // namespace touch
