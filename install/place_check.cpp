// The links check before the first change; see place_check.h.
#include "install/place_check.h"

#include <shlobj.h>

#include "core/install_folder.h"
#include "core/progress_codes.h"
#include "core/text16.h"
#include "system/link_guard.h"
#include "system/shell_registry.h"

namespace touch {
namespace {

// The first package folder at or below dir (names relative to the product
// folder) with a link on its way.
std::u16string FirstLinkedDir(const std::u16string& product, const PackageDir& dir) {
  std::u16string folder;
  if (!JoinPath(folder, {product, dir.name})) return {};
  std::u16string link = FirstLinkLevel(product, folder);
  for (auto sub = dir.subDirs.begin(); link.empty() && sub != dir.subDirs.end(); ++sub)
    if (*sub) link = FirstLinkedDir(product, **sub);
  return link;
}

}  // namespace

std::u16string FirstLinkedPlace(const InstallRun& run) {
  const InstallPlan& plan = run.plan;
  std::u16string product;
  // A path too long to exist is the file phase's to refuse.
  if (!ProductFolderPath(run.params.targetFolder, run.params.targetIsProductFolder, plan, product)) return {};
  std::u16string link = FirstLinkLevel(run.LinkWalkTop(), product);
  if (!link.empty()) return link;
  if (plan.tree) {
    for (const auto& dir : plan.tree->rootDirs) {
      if (dir) link = FirstLinkedDir(product, *dir);
      if (!link.empty()) return link;
    }
  }
  std::u16string programs, documents, menu, shared;
  if (SpecialFolder(StartMenuFolderOf(run.places), false, programs) &&
      JoinPath(menu, {programs, plan.companyFolder, InstallFolderName(plan)})) {
    link = FirstLinkLevel(programs, menu);
    if (!link.empty()) return link;
  }
  if (!plan.companyFolder.empty() && SpecialFolder(CSIDL_COMMON_DOCUMENTS, false, documents) &&
      JoinPath(shared, {documents, plan.companyFolder})) {
    link = FirstLinkLevel(documents, shared);
  }
  return link;
}

bool RefuseLinkedPlaces(InstallRun& run) {
  const std::u16string link = FirstLinkedPlace(run);
  if (link.empty()) return false;
  run.report.Event(u"installation refused before any change: " + link +
                   u" is a link, and the installation writes nothing through one");
  run.report.Report(kProgressErrorFile, &link);
  run.Fail();
  return true;
}

}  // namespace touch
