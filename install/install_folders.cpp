// The installation's folders; see install_folders.h.
#include "install/install_folders.h"

#include "core/disk_path.h"
#include "core/install_folder.h"
#include "core/path_helpers.h"
#include "core/text16.h"
#include "system/folder_acl.h"
#include "system/folder_trust_win.h"
#include "system/folder_ops.h"
#include "system/install_marker.h"
#include "system/link_guard.h"
#include "system/path_exists.h"
#include "system/win_handles.h"

namespace touch {
namespace {

// A base folder that does not exist yet gets every missing level, top first,
// each recorded so that the rollback and the removal take away the ones left
// empty.
void CreateBaseFolder(InstallRun& run) {
  for (const std::u16string& level : MissingFolderLevels(run.params.targetFolder, PathExists)) {
    if (!CreateDirectoryW(W(level), nullptr)) return;
    AppendLogText(run.log, LogFolder, level);
  }
}

// A folder found rather than made, that others than the administrators could
// change (or whose owner is none of them): it and all below it get the
// administrators as owner and the protected DACL. True when others could.
bool TakeOverIfOthersCanChange(InstallRun& run, const std::u16string& folder) {
  const std::u16string changer = FolderChangerOf(folder, TrustedAccountsWith(run.params.account.userSid));
  if (changer.empty()) return false;
  run.report.Step(u"folder " + folder + u", which " + changer + u" could change, taken over",
                  [&] { return TakeOverFolder(folder) ? Done() : LastError(); });
  return true;
}

// The folders that hold a product folder given itself: made where they are
// missing, and recorded nowhere, since they are not the product's. Neither the
// rollback nor a removal takes them away.
void CreateHoldingFolders(const std::u16string& product) {
  for (const std::u16string& level : MissingFolderLevels(CutLastComponent(product), PathExists))
    if (!CreateDirectoryW(W(level), nullptr)) return;
}

// The company folder below a base folder. One made here is the product's; one
// found may hold others' too, and is taken over only when others could change it
// (a user may have made it beforehand, to change what the service runs after the
// installation). True when others could.
bool PrepareCompanyFolder(InstallRun& run) {
  run.haveCompanyDir = JoinPath(run.companyDir, {run.params.targetFolder, run.plan.companyFolder});
  if (run.haveCompanyDir && !PathExists(run.companyDir)) {
    if (CreateDirectoryW(W(run.companyDir), nullptr)) {
      run.madeFolders.push_back(run.companyDir);
      ProtectInstallFolder(run.companyDir);
    }
  } else if (run.haveCompanyDir) {
    return TakeOverIfOthersCanChange(run, run.companyDir);
  }
  return false;
}

// The extraction root's final path, taken once it exists and only while no level
// from the base folder (or the folder that holds a product folder given itself)
// down to it is a link.
void TakeProductPlace(InstallRun& run) {
  const std::u16string& root = run.Tree().extractionRoot;
  if (!run.haveInstallRoot || !FirstLinkLevel(run.LinkWalkTop(), root).empty()) return;
  if (!FinalPathOf(root, run.productPlace)) run.productPlace.clear();
}

// The package's folders below the product folder that are not there yet, each
// before those below it.
void NoteMissingDirs(InstallRun& run, const PackageDir& dir) {
  std::u16string path;
  if (DiskPathOf(run.Tree(), dir, path) && !PathExists(path)) run.madeFolders.push_back(path);
  for (const auto& sub : dir.subDirs)
    if (sub) NoteMissingDirs(run, *sub);
}

}  // namespace

void PrepareInstallFolders(InstallRun& run) {
  const InstallPlan& plan = run.plan;
  const std::u16string& target = run.params.targetFolder;
  run.log.baseFolder = target;
  run.log.companyFolder = plan.companyFolder;
  run.log.productFolder = plan.productFolder;
  // Noted before the first change, so that a run killed from here on is found
  // by the next one wherever it installs.
  if (run.haveLogPath) WriteInstallMarker(run.logPath);
  PackageTree& tree = run.Tree();
  // Taken over, the company folder passes its DACL on to the product folder below
  // it: whether others could change either is known only now.
  bool othersCouldChange = false;
  tree.rootName = std::u16string(InstallFolderName(plan));
  if (run.params.targetIsProductFolder) {
    // The log's header names the folder as its base; the log lying in that very
    // folder tells a removal that it is the product folder (removal/record_scope.h).
    CreateHoldingFolders(target);
    run.haveInstallRoot = JoinPath(tree.extractionRoot, {target});
    if (!run.haveInstallRoot) tree.extractionRoot = target;
  } else {
    CreateBaseFolder(run);
    othersCouldChange = PrepareCompanyFolder(run);
    std::u16string company = run.haveCompanyDir ? run.companyDir : target + u'\\' + plan.companyFolder;
    run.haveInstallRoot = JoinPath(tree.extractionRoot, {company, tree.rootName});
    // Too long to exist: every file below it fails to be written (message 11).
    if (!run.haveInstallRoot) tree.extractionRoot = company + u'\\' + tree.rootName;
  }
  // Whatever the base folder lets its users do, only administrators may change
  // what the elevated installer, the service and a later removal run from here:
  // a product folder found that others could change is taken over, files and
  // folders below it included, before the log and the files go in.
  const bool found = run.haveInstallRoot && PathExists(tree.extractionRoot);
  if (found && TakeOverIfOthersCanChange(run, tree.extractionRoot)) othersCouldChange = true;
  run.foundUntrusted = found && othersCouldChange;
  if (run.haveInstallRoot && !found) run.madeFolders.push_back(tree.extractionRoot);
  if (run.haveInstallRoot)
    for (const auto& dir : tree.rootDirs)
      if (dir) NoteMissingDirs(run, *dir);
  // The log lies in the folder the files go to; without it the installation
  // still runs, and a successful one writes its log at the end.
  if (run.haveInstallRoot) {
    CreateFolderIfAbsent(tree.extractionRoot);
    TakeProductPlace(run);
  }
  if (run.haveLogPath && !run.productPlace.empty()) run.journal.Open(run.logPath, run.productPlace, run.log);
  CreateTreeFolders(tree, run.productPlace);
  run.report.Event(u"product folder " + tree.extractionRoot);
  if (run.haveInstallRoot) ProtectInstallFolder(tree.extractionRoot);
}

}  // namespace touch
