// The product's own folder name; see install_folder.h.
#include "core/install_folder.h"

namespace touch {

std::u16string_view InstallFolderName(const InstallPlan& plan) {
  if (!plan.productFolder.empty() || !plan.tree) return plan.productFolder;
  return plan.tree->rootName;
}

}  // namespace touch
