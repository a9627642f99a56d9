// The company's shared documents folder; see shared_documents.h.
#include "removal/shared_documents.h"

#include <shlobj.h>

#include <string>

#include "core/plain_name.h"
#include "core/text16.h"
#include "system/folder_ops.h"
#include "system/full_path.h"
#include "system/shell_registry.h"

namespace touch {

// Joins the plain company name to the common documents path and deletes that tree only once the
// joined path is confirmed to lie below it; a failure at any step deletes nothing.
void DeleteSharedCompanyFolder(std::u16string_view company) {
  if (!IsPlainName(company)) return;
  std::u16string documents, folder;
  if (SpecialFolder(CSIDL_COMMON_DOCUMENTS, false, documents) && JoinPath(folder, {documents, company}) &&
      FullPathBelow(folder, documents)) {
    DeleteFolderTree(folder);
  }
}

}  // namespace touch
