// The rule of the logs a removal obeys (see log_trust.h).
#include "removal/log_trust.h"

#include "core/path_helpers.h"
#include "removal/record_scope.h"
#include "system/folder_trust_win.h"
#include "system/full_path.h"
#include "system/link_guard.h"

namespace touch {

// Returns the reason of the first test that fails, worded to follow "not obeyed, " in the run log;
// an empty string means the log may be obeyed.
std::u16string InstallLogDistrust(const InstallLog& log, const std::u16string& logPath) {
  std::u16string full;
  if (!FullPathOf(logPath, full)) return u"its path cannot be resolved";
  const std::u16string folder = CutLastComponent(full);
  if (IsLinkEntry(full) || LinkCountOf(full) != 1) return u"it is a link, or a second name of another file";
  if (IsLinkEntry(folder)) return u"its folder is a link";
  const std::u16string changer = FolderChangerOf(folder);
  if (!changer.empty()) return u"its folder can be changed by " + changer;
  const RecordScope scope(log, full);
  std::u16string named, actual;
  // Final paths are compared, so two spellings of one folder still match. A header without a
  // product folder, or with one that cannot be resolved, is refused as well.
  if (scope.productFolder().empty() || !FinalPathOf(scope.productFolder(), named) || !FinalPathOf(folder, actual) ||
      !SamePath(named, actual))
    return u"its header names another product folder than the one it lies in";
  return {};
}

}  // namespace touch
