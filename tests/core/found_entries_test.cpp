// The rule for what a product folder that others could change held when the run
// found it, on a made-up package with the folders data and data\sub. Which folder
// counts as one that others could change is read from real descriptors, which
// Wine cannot show (tests/install/rollback_test.cpp drives that path by the
// installing account); the rule itself is here.
#include "core/found_entries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace touch {
namespace {

PackageTree TreeWithDataFolders() {
  PackageTree tree;
  auto data = std::make_unique<PackageDir>();
  data->name = u"data";
  auto sub = std::make_unique<PackageDir>();
  sub->name = u"data\\sub";
  data->subDirs.push_back(std::move(sub));
  tree.rootDirs.push_back(std::move(data));
  return tree;
}

TEST(FoundEntries, OnlyTheRunsOwnFilesStayAndOnlyThePackagesFoldersAreEntered) {
  const PackageTree tree = TreeWithDataFolders();
  // The install log, and a run log that the command line put into a package folder.
  const std::vector<std::u16string> own = {u"uninstall.log", u"data\\setup.log"};
  struct Case {
    const char* what;
    FoundEntry entry;
    FoundAction action;
  };
  const Case cases[] = {
      {"the run's own install log", {u"uninstall.log", false, false}, FoundAction::Keep},
      {"its name in other letters", {u"UNINSTALL.LOG", false, false}, FoundAction::Keep},
      {"the run's own run log, in a package folder", {u"data\\setup.log", false, false}, FoundAction::Keep},
      {"a library beside the programs", {u"version.dll", false, false}, FoundAction::MoveAside},
      {"a file at a name the package writes", {u"data\\sub\\config.ini", false, false}, FoundAction::MoveAside},
      {"a kept-aside name that a rollback would put back", {u"panel.exe~kept", false, false},
       FoundAction::MoveAside},
      {"a package folder", {u"data", true, false}, FoundAction::Enter},
      {"a package folder below another", {u"DATA\\Sub", true, false}, FoundAction::Enter},
      {"a folder the package does not have", {u"data\\unused", true, false}, FoundAction::MoveAside},
      {"a package folder's name as a file", {u"data\\sub", false, false}, FoundAction::MoveAside},
      {"a link at a package folder's name", {u"data", true, true}, FoundAction::MoveAside},
      {"a link at the install log's name", {u"uninstall.log", false, true}, FoundAction::MoveAside},
      {"the own log's name one level down", {u"data\\uninstall.log", false, false}, FoundAction::MoveAside},
      {"no name at all", {u"", false, false}, FoundAction::MoveAside},
  };
  for (const Case& c : cases) EXPECT_EQ(FoundEntryAction(tree, c.entry, own), c.action) << c.what;
}

}  // namespace
}  // namespace touch
