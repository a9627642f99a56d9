/*
 * Checks how the install script inside a package turns into an InstallPlan. The fixture keeps a
 * package description with six fixed files; a test writes directives into its script, Parse builds
 * the bytes and loads them into plan_, and the test looks at the plan. File searches the tree of
 * the latest load, so it is called only after Parse. Resetting a plan keeps its folder names, so
 * tests that parse in a loop clear the one that could be left over. A script that stops early does
 * not fail the load; only the completeness flag shows it.
 */
#include "core/install_plan.h"

#include <gtest/gtest.h>

#include "core/package_writer.h"

namespace touch {
namespace {

// License codes as packages carry them.
constexpr std::uint8_t kLicenseChinese = 0, kLicenseEnglish = 1, kLicenseGerman = 3;

// A package with a fixed set of files and the script under test.
class InstallScriptTest : public ::testing::Test {
 protected:
  InstallScriptTest() {
    spec_.root = u"R";
    for (const char16_t* p : {u"a.exe", u"b.exe", u"d\\x86.bat", u"d\\x64.bat", u"d\\u86.bat", u"d\\u64.bat"})
      spec_.AddFile(p, "1");
  }
  ScriptWriter& script() { return spec_.script; }
  // Loads the package; returns whether the script was read to its end.
  bool Parse() {
    std::string bytes = BuildPackageBytes(spec_);
    bool complete = false;
    EXPECT_TRUE(LoadPackage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), plan_, &complete));
    return complete;
  }
  PackageFile* File(std::u16string_view path) { return FindPackageFile(*plan_.tree, path); }

  PackageSpec spec_;
  InstallPlan plan_;
};

TEST_F(InstallScriptTest, AnEmptyBlockLeavesThePlanEmpty) {
  EXPECT_TRUE(Parse());
  EXPECT_EQ(plan_.companyFolder, u"");
  EXPECT_TRUE(plan_.services.empty());
}

TEST_F(InstallScriptTest, EveryDirectiveFillsItsPartOfThePlan) {
  script().CompanyFolder(u"Co");
  script().ProductFolder(u"Prod");
  script().MainApplication(u"a.exe");
  // The leading dot and backslash here, and the leading backslash on the next path, are prefixes
  // the lookup strips, so both find the same files as the plain names.
  script().Uninstaller(u".\\b.exe");
  script().MainService(u"\\a.exe");
  script().StartMenuShortcut(u"a.exe", u"Start A");
  script().Empty(200);  // any key with the record end is skipped
  script().DesktopMenuEntry(u"b.exe", u"Menu B");
  script().DesktopShortcut(u"a.exe", u"Desk A");
  script().SystemFile(u"d\\x86.bat");
  script().AutoStart(u"a.exe");
  script().LaunchAfterInstall(u"b.exe");
  script().LicenseText(kLicenseGerman, u"b.exe");
  script().Service(u"a.exe");
  script().Service(u"b.exe", u"described");
  ASSERT_TRUE(Parse());
  EXPECT_EQ(plan_.companyFolder, u"Co");
  EXPECT_EQ(plan_.productFolder, u"Prod");
  EXPECT_EQ(plan_.mainApplication, File(u"a.exe"));
  EXPECT_EQ(plan_.uninstaller, File(u"b.exe"));
  EXPECT_EQ(plan_.mainService, File(u"a.exe"));
  ASSERT_EQ(plan_.startMenuShortcuts.size(), 1u);
  EXPECT_EQ(plan_.startMenuShortcuts[0].text, u"Start A");
  ASSERT_EQ(plan_.desktopMenuEntries.size(), 1u);
  EXPECT_EQ(plan_.desktopMenuEntries[0].file, File(u"b.exe"));
  EXPECT_EQ(plan_.desktopShortcuts[0].text, u"Desk A");
  EXPECT_EQ(plan_.systemFiles[0].file, File(u"d\\x86.bat"));
  EXPECT_EQ(plan_.autoStart[0].file, File(u"a.exe"));
  EXPECT_EQ(plan_.launchAfterInstall[0].file, File(u"b.exe"));
  EXPECT_EQ(plan_.licenses[0].code, kLicenseGerman);
  // Head first: the service read last is the first entry.
  ASSERT_EQ(plan_.services.size(), 2u);
  EXPECT_EQ(plan_.services[0].file, File(u"b.exe"));
  EXPECT_EQ(plan_.services[0].description, std::optional<std::u16string>(u"described"));
  EXPECT_FALSE(plan_.services[1].description.has_value());
}

TEST_F(InstallScriptTest, ListsRunInReverseScriptOrderAndMissingFilesAddNothing) {
  // Each found entry goes to the front of its list, so B comes first, then A, and the missing file
  // between them leaves no gap.
  script().StartMenuShortcut(u"a.exe", u"A");
  script().StartMenuShortcut(u"missing.exe", u"M");
  script().StartMenuShortcut(u"b.exe", u"B");
  script().LicenseText(kLicenseEnglish, u"a.exe");
  script().LicenseText(kLicenseChinese, u"b.exe");
  script().MainApplication(u"a.exe");
  script().MainApplication(u"missing.exe");  // clears the earlier one
  ASSERT_TRUE(Parse());
  ASSERT_EQ(plan_.startMenuShortcuts.size(), 2u);
  EXPECT_EQ(plan_.startMenuShortcuts[0].text, u"B");
  EXPECT_EQ(plan_.startMenuShortcuts[1].text, u"A");
  EXPECT_EQ(plan_.licenses[0].code, kLicenseChinese);
  EXPECT_EQ(plan_.mainApplication, nullptr);
}

TEST_F(InstallScriptTest, DriverSets) {
  struct Case {
    const char* what;
    std::vector<DriverItem> items;
    bool complete;
    int sets;
  };
  // Slots 0 and 1 hold install files, 2 and 3 uninstall files. A missing install file is passed
  // over, and a set with neither install slot filled is dropped while the script goes on. A
  // missing uninstall file stops the script, and so does a slot number above 3, whether its file
  // exists or not.
  const Case cases[] = {
      {"all four slots", {{0, u"d\\x86.bat"}, {1, u"d\\x64.bat"}, {2, u"d\\u86.bat"}, {3, u"d\\u64.bat"}}, true, 1},
      {"missing x86 install, x64 present", {{0, u"nope"}, {1, u"d\\x64.bat"}}, true, 1},
      {"only uninstall slots", {{2, u"d\\u86.bat"}, {3, u"d\\u64.bat"}}, true, 0},
      {"missing uninstall file stops", {{0, u"d\\x86.bat"}, {2, u"nope"}}, false, 0},
      {"found file in slot 4 stops", {{4, u"d\\x86.bat"}}, false, 0},
      {"missing file in slot 9 stops", {{9, u"nope"}}, false, 0},
      {"only missing installs", {{0, u"nope"}, {1, u"nope"}}, true, 0},
  };
  for (const auto& c : cases) {
    spec_.script = ScriptWriter();
    script().CompanyFolder(u"Before");
    script().DriverSet(c.items);
    script().ProductFolder(u"After");
    // Without this, "After" from a case that was read to its end would still be there when a later
    // case stops early and expects an empty name.
    plan_.productFolder.clear();
    EXPECT_EQ(Parse(), c.complete) << c.what;
    EXPECT_EQ(plan_.driverSets.size(), static_cast<std::size_t>(c.sets)) << c.what;
    EXPECT_EQ(plan_.companyFolder, u"Before") << c.what;
    EXPECT_EQ(plan_.productFolder, c.complete ? u"After" : u"") << c.what;
  }
  spec_.script = ScriptWriter();
  script().DriverSet({{0, u"d\\x86.bat"}, {0, u"d\\x64.bat"}, {3, u"d\\u64.bat"}});
  ASSERT_TRUE(Parse());
  ASSERT_EQ(plan_.driverSets.size(), 1u);
  const auto& slots = plan_.driverSets[0].slots;
  EXPECT_EQ(slots[0], File(u"d\\x64.bat")) << "a repeated slot overwrites";
  EXPECT_EQ(slots[1], nullptr);
  EXPECT_EQ(slots[3], File(u"d\\u64.bat"));
}

TEST_F(InstallScriptTest, MalformedRecordsStopTheParseAndKeepWhatWasRead) {
  const std::u16string longName(260, u'n');
  struct Case {
    const char* what;
    std::function<void(ScriptWriter&)> bad;
  };
  // Key 14 fails because it carries a payload under a key the parser does not know; key 200 in the
  // test above passes since its record has only the end. The limit of 259 characters holds for
  // folder, path and display text alike.
  const Case cases[] = {
      {"key 14", [](ScriptWriter& s) { s.Directive(14, {u"a.exe"}); }},
      {"negative key", [](ScriptWriter& s) { s.Directive(0x80, {u"C"}); }},
      {"unknown marker", [](ScriptWriter& s) { s.RawByte(0); s.RawByte(0x41); }},
      {"payload without record end",
       [](ScriptWriter& s) { s.RawByte(kProductFolder); s.RawByte(kScriptMarker); s.RawString(u"P"); s.RawByte(0x7E); }},
      {"company folder of 260", [&](ScriptWriter& s) { s.CompanyFolder(longName); }},
      {"path of 260", [&](ScriptWriter& s) { s.SystemFile(longName); }},
      {"display text of 260", [&](ScriptWriter& s) { s.DesktopShortcut(u"a.exe", longName); }},
  };
  for (const auto& c : cases) {
    spec_.script = ScriptWriter();
    script().CompanyFolder(u"Co");
    script().SystemFile(u"a.exe");
    script().AutoStart(u"b.exe");
    // Good records stand on both sides of the bad one. Those before it stay in the plan; the one
    // after must not arrive, as the parser does not search for a next valid record.
    c.bad(script());
    script().LaunchAfterInstall(u"a.exe");
    // Cleared so that "Co" comes from this parse and not from the case before.
    plan_.companyFolder.clear();
    EXPECT_FALSE(Parse()) << c.what;
    EXPECT_EQ(plan_.companyFolder, u"Co") << c.what;
    EXPECT_EQ(plan_.systemFiles.size(), 1u) << c.what;
    EXPECT_EQ(plan_.autoStart.size(), 1u) << c.what;
    EXPECT_TRUE(plan_.launchAfterInstall.empty()) << c.what;
  }
}

TEST_F(InstallScriptTest, RecordsThatRunPastTheBlockFail) {
  // The last string's terminator lies only in the table that follows the block.
  struct Case {
    const char* what;
    std::string records;
  };
  std::vector<Case> cases;
  {
    ScriptWriter s;
    s.CompanyFolder(u"C");
    std::string r = s.bytes();
    r.resize(r.size() - 3);  // drop the terminator and the record end
    cases.push_back({"unterminated string", r});
  }
  {
    ScriptWriter s;
    s.Service(u"a.exe");
    std::string r = s.bytes();
    r.pop_back();  // the block ends where the description marker would be
    cases.push_back({"service at the block end", r});
  }
  cases.push_back({"lone key byte", std::string(1, '\0')});
  for (const auto& c : cases) {
    // The records go in as raw bytes beside the table built from spec_, which allows records cut
    // short in the middle.
    std::string bytes = AssemblePackage(c.records, BuildPackageTable(spec_));
    // Starts true, unlike in Parse, so the loader has to write false itself.
    bool complete = true;
    ASSERT_TRUE(LoadPackage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), plan_, &complete));
    EXPECT_FALSE(complete) << c.what;
    // For the service case this shows that a record adds nothing until it has been read whole,
    // even though its file exists.
    EXPECT_TRUE(plan_.services.empty()) << c.what;
  }
}

TEST(ResetInstallPlan, EmptiesListsAndDropsTheWorkerButKeepsFolders) {
  struct Flagged : WorkerThread {
    explicit Flagged(bool& gone) : gone_(gone) {}
    ~Flagged() override { gone_ = true; }
    bool& gone_;
  };
  InstallPlan plan;
  // On the stack and in no tree: the plan only points at files, so the reset must null these
  // pointers and not free them.
  PackageFile file;
  plan.companyFolder = u"Co";
  plan.productFolder = u"Prod";
  plan.mainApplication = plan.mainService = plan.uninstaller = &file;
  plan.services.push_back({&file, u"d"});
  plan.driverSets.push_back({});
  bool gone = false;
  plan.workerThread = std::make_unique<Flagged>(gone);
  plan.runFlag = true;
  ResetInstallPlan(plan);
  EXPECT_TRUE(gone);
  EXPECT_FALSE(plan.runFlag);
  EXPECT_TRUE(plan.services.empty());
  EXPECT_TRUE(plan.driverSets.empty());
  EXPECT_EQ(plan.mainApplication, nullptr);
  EXPECT_EQ(plan.mainService, nullptr);
  EXPECT_EQ(plan.uninstaller, nullptr);
  EXPECT_EQ(plan.companyFolder, u"Co");
  EXPECT_EQ(plan.productFolder, u"Prod");
  // Without a tree nothing is parsed.
  const std::uint8_t block[] = {11, 0, 0, 0, 0, 0x7E, 0x43, 0, 0, 0, 0x7F};
  // The leading 11 matches the block's size and its one record is complete, so what refuses it is
  // the missing tree.
  EXPECT_FALSE(ParseInstallScript(block, sizeof block, plan));
  EXPECT_EQ(plan.companyFolder, u"Co");
}

}  // namespace
}  // namespace touch
