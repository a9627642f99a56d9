// The language switch's selection rules: license code, license entry, license
// text and the install target of the path label.
#include "core/language_switch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/install_folder.h"
#include "core/text16.h"

namespace touch {
namespace {

TEST(LanguageToLicenseCode, Table) {
  const std::pair<std::uint32_t, std::uint8_t> cases[] = {
      {2052, 0}, {1033, 1}, {1040, 2}, {1031, 3}, {1042, 4}, {1036, 1}, {0, 1}};
  for (auto [id, code] : cases) EXPECT_EQ(LanguageToLicenseCode(id), code) << id;
}

TEST(ChooseLicense, FallsBackToEnglishThenToTheHead) {
  PackageFile f0, f1, f3;
  const std::vector<LicenseEntry> zh_en = {{0, &f0}, {1, &f1}};
  const std::vector<LicenseEntry> de_only = {{3, &f3}};
  const std::vector<LicenseEntry> twice = {{3, &f0}, {3, &f3}};
  EXPECT_EQ(ChooseLicense(zh_en, LanguageToLicenseCode(1042))->file, &f1);
  EXPECT_EQ(ChooseLicense(zh_en, LanguageToLicenseCode(2052))->file, &f0);
  EXPECT_EQ(ChooseLicense(de_only, LanguageToLicenseCode(1040))->file, &f3);
  EXPECT_EQ(ChooseLicense(twice, 3)->file, &f0) << "the first entry from the head wins";
  EXPECT_EQ(ChooseLicense({}, 1), nullptr);
}

TEST(LicenseTextOf, DropsTheMarkAndAnOddLastByte) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::u16string text;
  };
  const Case cases[] = {
      {{0xFF, 0xFE, 'A', 0, 'B', 0, 'C'}, u"AB"},   // 7 bytes: two units
      {{0xFF, 0xFE, 'A', 0, 'B', 0}, u"AB"},
      {{'A', 0, 'B', 0, 'C', 0}, u"BC"},              // no mark: the first character is lost
      {{0xFF, 0xFE, 0x2D, 0x4E, 0x87, 0x65}, u"\u4e2d\u6587"},
      {{0xFF, 0xFE, 'A', 0, 0, 0, 'B', 0}, u"A"},     // the text ends at a zero unit
      {{0xFF, 0xFE}, u""},
      {{0xFF}, u""},
      {{}, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(LicenseTextOf(c.bytes.data(), c.bytes.size()), c.text);
  EXPECT_EQ(LicenseTextOf(nullptr, 0), u"");
}

TEST(ComposeInstallTarget, JoinsAndNeverExceedsTheLabelField) {
  EXPECT_EQ(ComposeInstallTarget(u"C:\\Program Files", u"Orvanel", u"TouchKit"),
            u"C:\\Program Files\\Orvanel\\TouchKit");
  EXPECT_EQ(ComposeInstallTarget(u"D:", u"", u"TouchKit"), u"D:\\\\TouchKit");
  const std::u16string base(250, u'a');
  const std::u16string target = ComposeInstallTarget(base, u"Orvanel", u"TouchKit");
  EXPECT_EQ(target.size(), 259u);
  EXPECT_EQ(target.substr(0, 251), base + u"\\");
}

TEST(TargetCompanyFolder, EmptyWithoutAPackageTree) {
  InstallPlan plan;
  plan.companyFolder = u"Orvanel";
  EXPECT_EQ(TargetCompanyFolder(plan), u"");
  plan.tree = std::make_unique<PackageTree>();
  EXPECT_EQ(TargetCompanyFolder(plan), u"Orvanel");
}

// The label names the folder the files go to: an empty product folder is replaced
// by the package root's name, as the worker does; a rejected package (no tree)
// keeps the old product folder and has no company.
TEST(InstallTargetOf, NamesTheFolderTheFilesGoTo) {
  struct Case {
    bool tree;
    std::u16string_view root, company, product, label;
  } cases[] = {
      {true, u"Pkg Root", u"Orvanel", u"TouchKit", u"C:\\PF\\Orvanel\\TouchKit"},
      {true, u"Pkg Root", u"Orvanel", u"", u"C:\\PF\\Orvanel\\Pkg Root"},
      {true, u"", u"Orvanel", u"", u"C:\\PF\\Orvanel\\"},
      {false, u"", u"Orvanel", u"TouchKit", u"C:\\PF\\\\TouchKit"},
      {false, u"", u"Orvanel", u"", u"C:\\PF\\\\"},
  };
  for (const Case& c : cases) {
    InstallPlan plan;
    plan.companyFolder = c.company;
    plan.productFolder = c.product;
    if (c.tree) {
      plan.tree = std::make_unique<PackageTree>();
      plan.tree->rootName = c.root;
    }
    EXPECT_EQ(InstallTargetOf(u"C:\\PF", false, plan), c.label) << ToUtf8(c.label);
  }
}

// The worker's product folder and the label agree: below a base folder the company
// and product folders follow; a target given as the product folder is taken as it
// is, whatever the package names. Too long is refused whole, never cut.
TEST(ProductFolderPath, IsWhereTheLabelSaysTheFilesGo) {
  const std::u16string longBase(250, u'b');
  struct Case {
    std::u16string target;
    bool given;
    std::u16string_view product;
    bool fits;
    std::u16string folder;
  } cases[] = {
      {u"C:\\PF", false, u"TouchKit", true, u"C:\\PF\\Orvanel\\TouchKit"},
      {u"C:\\PF", false, u"", true, u"C:\\PF\\Orvanel\\Pkg Root"},
      {u"C:\\Kiosk\\Touch", true, u"TouchKit", true, u"C:\\Kiosk\\Touch"},
      {u"C:\\Kiosk\\Touch", true, u"", true, u"C:\\Kiosk\\Touch"},
      {longBase, false, u"TouchKit", false, u""},
      {longBase, true, u"TouchKit", true, longBase},
  };
  for (const Case& c : cases) {
    InstallPlan plan;
    plan.companyFolder = u"Orvanel";
    plan.productFolder = c.product;
    plan.tree = std::make_unique<PackageTree>();
    plan.tree->rootName = u"Pkg Root";
    std::u16string folder = u"unchanged";
    EXPECT_EQ(ProductFolderPath(c.target, c.given, plan, folder), c.fits) << ToUtf8(c.target);
    if (!c.fits) {
      EXPECT_EQ(folder, u"unchanged");
      continue;
    }
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(InstallTargetOf(c.target, c.given, plan), c.folder);
  }
}

}  // namespace
}  // namespace touch
