// Packages that try to reach outside their folders: each is rejected as a whole,
// exactly like a package whose sizes do not add up.
#include "core/package_names.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/install_plan.h"
#include "core/package_writer.h"

namespace touch {
namespace {

// The size is passed explicitly, so the zero bytes inside a binary package do not cut it short. A
// caller that only asks whether the package loads can leave broken out, and a null pointer is then
// handed on.
bool Load(const std::string& bytes, InstallPlan& plan, std::u16string* broken = nullptr) {
  return LoadPackage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), plan, nullptr, broken);
}

// A package every case starts from: accepted as it stands.
PackageSpec Base() {
  // Each call builds a fresh spec, so a change made for one case cannot leak into the next.
  PackageSpec pkg;
  pkg.root = u"Touch Panel";
  pkg.AddFile(u"touchpanel.exe", "MZ");
  // This file gives the package a bin folder, which the nested cases such as bin\CON and bin\..
  // build on.
  pkg.AddFile(u"bin\\touchsvc.exe", "MZ");
  pkg.script.CompanyFolder(u"Orvanel");
  pkg.script.ProductFolder(u"Touch Panel");
  pkg.script.MainApplication(u"touchpanel.exe");
  // The shortcuts and the menu entry point at a file that is in the package, because a shortcut to
  // an absent file is dropped before its name counts.
  pkg.script.StartMenuShortcut(u"touchpanel.exe", u"Touch Panel");
  pkg.script.DesktopShortcut(u"touchpanel.exe", u"Touch Panel");
  pkg.script.DesktopMenuEntry(u"touchpanel.exe", u"Touch Panel...");
  return pkg;
}

// The UTF-16LE bytes of a name as the table stores it.
std::string Utf16(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) {
    // The low byte goes first: u'b' (0x0062) becomes 62 00.
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

// Rewrites a stored name of the same length: the table's offsets stay right, so
// only the name check can refuse the result.
std::string Rename(std::string bytes, std::u16string_view from, std::u16string_view to) {
  // Both names must have the same length: bin\abc and bin\a\c are 7 characters, or 14 bytes, each.
  // Only the first match is replaced, so the old name has to be one that first occurs where the
  // change is wanted.
  const std::string f = Utf16(from), t = Utf16(to);
  EXPECT_EQ(f.size(), t.size());
  const auto at = bytes.find(f);
  EXPECT_NE(at, std::string::npos);
  // EXPECT checks do not leave the function, and ASSERT cannot be used in one that returns a
  // value, so a failed search needs its own guard before replace.
  if (at != std::string::npos) bytes.replace(at, f.size(), t);
  return bytes;
}

// One bad package: a label for failure messages, a builder that runs only when the loop reaches
// the case, and the exact text the loader must report, made of the kind of name and the name in
// quotes.
struct Hostile {
  const char* what;
  std::function<std::string()> bytes;
  std::u16string culprit;
};

// The change runs after Base has filled the spec. A case that sets the company folder therefore
// sets it a second time, and the later name is the one it expects to see reported.
std::string With(const std::function<void(PackageSpec&)>& change) {
  PackageSpec pkg = Base();
  change(pkg);
  return BuildPackageBytes(pkg);
}

// This is the control for the cases below: since the unchanged package loads, a rejection there
// comes from the one thing that the case changed.
TEST(PackageNames, TheBasePackageIsAccepted) {
  InstallPlan plan;
  std::u16string broken;
  ASSERT_TRUE(Load(BuildPackageBytes(Base()), plan, &broken));
  EXPECT_TRUE(broken.empty());
  // The plan is inspected further only with a tree in place, hence ASSERT here and EXPECT for the
  // final check.
  ASSERT_NE(plan.tree, nullptr);
  EXPECT_TRUE(PackageNamesArePlain(plan));
}

TEST(PackageNames, EveryNameThatLeavesItsFolderRejectsThePackage) {
  // A bad folder on the way to a file is reported as the folder, not the file: bin\..\x.dll gives
  // folder "bin\..". A bad last part is reported as the file with its whole path, as in file
  // "bin\CON".
  const std::vector<Hostile> cases = {
      {"file ..", [] { return With([](PackageSpec& p) { p.AddFile(u"..", "x"); }); }, u"file \"..\""},
      {"file CON in a folder",
       [] { return With([](PackageSpec& p) { p.AddFile(u"bin\\CON", "x"); }); }, u"file \"bin\\CON\""},
      {"file NUL.txt", [] { return With([](PackageSpec& p) { p.AddFile(u"NUL.txt", "x"); }); },
       u"file \"NUL.txt\""},
      {"file trail.", [] { return With([](PackageSpec& p) { p.AddFile(u"trail.", "x"); }); },
       u"file \"trail.\""},
      {"file with a stream", [] { return With([](PackageSpec& p) { p.AddFile(u"a:b", "x"); }); },
       u"file \"a:b\""},
      {"file with a slash", [] { return With([](PackageSpec& p) { p.AddFile(u"x/../y", "x"); }); },
       u"file \"x/../y\""},
      {"root folder ..", [] { return With([](PackageSpec& p) { p.AddFile(u"..\\trav-root.txt", "x"); }); },
       u"folder \"..\""},
      {"sub-folder ..", [] { return With([](PackageSpec& p) { p.AddFile(u"bin\\..\\x.dll", "x"); }); },
       u"folder \"bin\\..\""},
      {"sub-folder not below its parent",
       [] { return Rename(With([](PackageSpec& p) { p.AddDir(u"bin\\sub"); }), u"bin\\sub", u"Win\\sub"); },
       u"folder \"Win\\sub\""},
      {"sub-folder two levels at once",
       [] { return Rename(With([](PackageSpec& p) { p.AddDir(u"bin\\abc"); }), u"bin\\abc", u"bin\\a\\c"); },
       u"folder \"bin\\a\\c\""},
      {"absolute folder",
       [] { return Rename(With([](PackageSpec& p) { p.AddDir(u"abc"); }), u"abc", u"C:\\"); }, u"folder \"C:\\\""},
      {"root name ..",
       [] {
         PackageSpec p = Base();
         p.root = u"..";
         return BuildPackageBytes(p);
       },
       u"root \"..\""},
      {"company ..", [] { return With([](PackageSpec& p) { p.script.CompanyFolder(u".."); }); },
       u"company folder \"..\""},
      {"company drive", [] { return With([](PackageSpec& p) { p.script.CompanyFolder(u"C:"); }); },
       u"company folder \"C:\""},
      {"product path", [] { return With([](PackageSpec& p) { p.script.ProductFolder(u"x\\..\\.."); }); },
       u"product folder \"x\\..\\..\""},
      {"product device", [] { return With([](PackageSpec& p) { p.script.ProductFolder(u"aux"); }); },
       u"product folder \"aux\""},
      {"Start-menu link into Startup",
       [] {
         return With([](PackageSpec& p) {
           // The target must be a packaged file. With an absent one the shortcut would never reach
           // the plan, and the package would be accepted, as the last test shows.
           p.script.StartMenuShortcut(u"touchpanel.exe", u"..\\..\\Startup\\evil");
         });
       },
       u"Start-menu shortcut \"..\\..\\Startup\\evil\""},
      {"desktop link named ..",
       [] { return With([](PackageSpec& p) { p.script.DesktopShortcut(u"touchpanel.exe", u".."); }); },
       u"desktop shortcut \"..\""},
      {"desktop menu entry in another key",
       [] { return With([](PackageSpec& p) { p.script.DesktopMenuEntry(u"touchpanel.exe", u"x\\command"); }); },
       u"desktop menu entry \"x\\command\""},
  };
  for (const Hostile& c : cases) {
    InstallPlan plan;
    // What the plan held before the hostile package stays as it was.
    plan.companyFolder = u"Before";
    plan.productFolder = u"Earlier";
    std::u16string broken;
    EXPECT_FALSE(Load(c.bytes(), plan, &broken)) << c.what;
    EXPECT_EQ(broken, c.culprit) << c.what;
    EXPECT_EQ(plan.tree, nullptr) << c.what;
    EXPECT_TRUE(plan.startMenuShortcuts.empty() && plan.desktopShortcuts.empty() && !plan.mainApplication)
        << c.what;
    // Base's script names Orvanel and Touch Panel, so a loader that stored folder names before
    // checking them would show up here and in the next check.
    EXPECT_EQ(plan.companyFolder, u"Before") << c.what;
    EXPECT_EQ(plan.productFolder, u"Earlier") << c.what;
  }
}

TEST(PackageNames, EmptyCompanyAndProductFoldersLeaveTheirLevelOut) {
  InstallPlan plan;
  PackageSpec pkg = Base();
  // A new script drops Base's folder names, shortcuts and main application, leaving the two empty
  // names as all that it sets. An empty name is accepted where ".." is refused.
  pkg.script = ScriptWriter();
  pkg.script.CompanyFolder(u"");
  pkg.script.ProductFolder(u"");
  EXPECT_TRUE(Load(BuildPackageBytes(pkg), plan));
}

TEST(PackageNames, AShortcutThatNeverReachesThePlanDoesNotRejectThePackage) {
  // A shortcut whose file is not in the package is dropped by the script, so the
  // package stays acceptable: only names that reach the plan are joined into paths.
  InstallPlan plan;
  PackageSpec pkg = Base();
  // Base has no missing.exe, so this name is not held against the package although it climbs out
  // of its folder like the rejected Startup link.
  pkg.script.StartMenuShortcut(u"missing.exe", u"..\\..\\x");
  EXPECT_TRUE(Load(BuildPackageBytes(pkg), plan));
}

}  // namespace
}  // namespace touch
