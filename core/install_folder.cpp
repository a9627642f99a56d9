// The product's own folder name; see install_folder.h.
#include "core/install_folder.h"

#include "core/text16.h"

namespace touch {

// Picks the folder name that ProductFolderPath joins last: the script's own name if it has one,
// else the tree's root name. The view points into plan and must not outlive it.
std::u16string_view InstallFolderName(const InstallPlan& plan) {
  if (!plan.productFolder.empty() || !plan.tree) return plan.productFolder;
  return plan.tree->rootName;
}

bool ProductFolderPath(std::u16string_view target, bool targetIsProductFolder, const InstallPlan& plan,
                       std::u16string& out) {
  if (targetIsProductFolder) return JoinPath(out, {target});
  return JoinPath(out, {target, plan.companyFolder, InstallFolderName(plan)});
}

}  // namespace touch
