// The removal's scope of a log (see record_scope.h).
#include "removal/record_scope.h"

#include <shlobj.h>

#include <utility>

#include "core/local_folder.h"
#include "core/path_helpers.h"
#include "core/path_scope.h"
#include "core/plain_name.h"
#include "core/text16.h"
#include "system/full_path.h"
#include "system/link_guard.h"
#include "system/service_control.h"
#include "system/shell_registry.h"

namespace touch {
namespace {

std::u16string FullSpecialFolder(int csidl) {
  std::u16string folder, full;
  if (!SpecialFolder(csidl, false, folder) || !FullPathOf(folder, full)) return {};
  return full;
}

bool IsDriveRoot(std::u16string_view full) { return full.size() <= 3; }

}  // namespace

RecordScope::RecordScope(const InstallLog& log, const std::u16string& logPath) {
  std::u16string product = log.productFolder;
  std::u16string logFolder, base, joined;
  const bool placed = FullPathOf(CutLastComponent(logPath), logFolder);
  const bool company = log.companyFolder.empty() || IsPlainName(log.companyFolder);
  if (placed && company && (product.empty() || IsPlainName(product)) && NormalLocalFolder(log.baseFolder, base) &&
      !IsDriveRoot(base) && SameFolderPath(base, logFolder)) {
    // A log that lies in its header's base folder itself: the installation was
    // given that folder as its product folder, and nothing above it is the
    // product's. A log below base\company\product never lies there.
    productGivenItself_ = FullPathOf(base, product_);
  } else {
    if (product.empty() && placed) product = FileNameOf(logFolder);
    if (company && IsPlainName(product) && NormalLocalFolder(log.baseFolder, base)) {
      const bool fits = log.companyFolder.empty() ? JoinPath(joined, {base, product})
                                                  : JoinPath(joined, {base, log.companyFolder, product});
      if (!fits || !FullPathOf(joined, product_)) product_.clear();
      // The folder taken from the log's place must be the one the header leads to.
      if (log.productFolder.empty() && (!placed || !SameFolderPath(product_, logFolder))) product_.clear();
    }
    if (!product_.empty() && IsPlainName(log.companyFolder)) company_ = CutLastComponent(product_);
  }
  productName_ = log.productFolder;
  system_ = FullSpecialFolder(CSIDL_SYSTEM);
  for (auto [folder, place] : {std::pair{&product_, &productPlace_}, std::pair{&system_, &systemPlace_}}) {
    if (!folder->empty() && !FinalPathOf(*folder, *place)) place->clear();
  }
  for (ShellPlaces places : {ShellPlaces::User, ShellPlaces::AllUsers}) {
    for (auto [csidl, list] :
         {std::pair{StartMenuFolderOf(places), &programs_}, std::pair{DesktopFolderOf(places), &desktops_}}) {
      ShellFolder folder{FullSpecialFolder(csidl), {}};
      if (folder.full.empty()) continue;
      if (!FinalPathOf(folder.full, folder.place)) folder.place.clear();
      list->push_back(std::move(folder));
    }
  }
}

std::u16string RecordScope::PlaceOf(const LogRecord& record) const {
  // A byte no step writes has no place; each record type's place is decided here
  // (no default: a new type names this switch).
  if (!FindLogRule(record.type)) return {};
  switch (static_cast<LogType>(record.type)) {
    case LogFile:
      return productPlace_;
    case LogStartMenuShortcut:
    case LogDesktopShortcut: {
      std::u16string text;
      if (!LogPayloadText(record, text)) return {};
      const ShellFolder* folder =
          record.type == LogStartMenuShortcut ? StartMenuOf(text + u".lnk") : DesktopOf(text + u".lnk");
      return folder ? folder->place : std::u16string();
    }
    case LogSystemFile:
      return systemPlace_;
    case LogFolder: {
      std::u16string text;
      const ShellFolder* folder = LogPayloadText(record, text) ? StartMenuOf(text) : nullptr;
      return folder ? folder->place : std::u16string();
    }
    // Registry values, services, batches and entries: no folder bounds them.
    case LogRegistryKey:
    case LogDriverUninstall:
    case LogService:
    case LogDesktopMenuEntry:
    case LogServiceStarted:
    case LogUninstallEntry:
    case LogAutoStart:
    case LogMachineAutoStart:
      return {};
  }
  return {};
}

// Below the product folder, also as the file system resolves it, and reached
// without passing a link: a junction put in place of a sub-folder would otherwise
// lead the delete elsewhere.
bool RecordScope::BelowProduct(const std::u16string& path) const {
  std::u16string full;
  return !product_.empty() && !productPlace_.empty() && FullPathBelow(path, product_) && FullPathOf(path, full) &&
         NoLinkDownTo(CutLastComponent(full)) && ResolvedPathInPlace(full, productPlace_);
}

// A recorded file is judged by its folder, resolved once for all of its files:
// the file's own entry is looked at by the delete itself, on the delete's own
// handle, which must be the entry at its path below the product's final path (a
// link there goes as a link, or, where the system follows it, stays and is
// reported as left).
bool RecordScope::FileBelowProduct(const std::u16string& path) const {
  std::u16string full;
  if (product_.empty() || productPlace_.empty() || !FullPathBelow(path, product_) || !FullPathOf(path, full))
    return false;
  const std::u16string folder = CutLastComponent(full);
  if (!NoLinkDownTo(folder)) return false;
  std::u16string key = PathKey(folder);
  auto found = resolvedFolders_.find(key);
  if (found == resolvedFolders_.end()) {
    std::u16string resolved;
    if (!ResolvePath(folder, resolved)) resolved.clear();
    found = resolvedFolders_.emplace(std::move(key), std::move(resolved)).first;
  }
  std::u16string resolved;
  return !found->second.empty() && JoinPath(resolved, {found->second, FileNameOf(full)}) &&
         LiesBelow(resolved, productPlace_);
}

bool RecordScope::NoLinkDownTo(const std::u16string& folder) const {
  std::u16string key = PathKey(folder);
  if (const auto found = walked_.find(key); found != walked_.end()) return found->second;
  const bool none = FirstLinkLevel(product_, folder).empty();
  walked_.emplace(std::move(key), none);
  return none;
}

bool RecordScope::HoldsProduct(const std::u16string& path) const {
  std::u16string full;
  return !product_.empty() && !productGivenItself_ && FullPathOf(path, full) && !IsDriveRoot(full) &&
         LiesBelow(product_, full);
}

const RecordScope::ShellFolder* RecordScope::StartMenuOf(const std::u16string& path) const {
  for (const ShellFolder& programs : programs_)
    if (FullPathBelow(path, programs.full)) return &programs;
  return nullptr;
}

const RecordScope::ShellFolder* RecordScope::DesktopOf(const std::u16string& path) const {
  std::u16string full;
  if (!FullPathOf(path, full)) return nullptr;
  for (const ShellFolder& desktop : desktops_)
    if (LiesBelow(full, desktop.full) && SameFolderPath(CutLastComponent(full), desktop.full)) return &desktop;
  return nullptr;
}

bool RecordScope::Allows(const LogRecord& record) const {
  if (record.type == LogRegistryKey) {
    std::uint32_t root = 0;
    std::u16string subKey;
    const auto hklm = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(HKEY_LOCAL_MACHINE));
    return LogPayloadRegistryKey(record, root, subKey) && root == hklm && SameFolderPath(subKey, kProductKeyPath);
  }
  const LogRecordRule* rule = FindLogRule(record.type);
  if (!rule || (rule->removalStop == UndoAction::None && rule->removalDelete == UndoAction::None)) return true;
  std::u16string text;
  // A payload that is no text is skipped by the undo itself.
  if (!LogPayloadText(record, text)) return true;

  // Only types with a rule come this far, and each of them is a LogType. No
  // default: a new type names this switch until its scope is decided.
  switch (static_cast<LogType>(record.type)) {
    case LogFile:
      return FileBelowProduct(text);
    case LogDriverUninstall:
      return text.empty() || BelowProduct(text);
    case LogService: {
      std::u16string program, full, recorded;
      return BelowProduct(text) && ServiceProgramPath(BaseNameOf(text), program) && FullPathOf(program, full) &&
             FullPathOf(text, recorded) && SameFolderPath(full, recorded);
    }
    case LogAutoStart:
    case LogMachineAutoStart: {
      std::u16string program;
      return ProgramOfCommand(text, program) && BelowProduct(program);
    }
    case LogStartMenuShortcut:
      return StartMenuOf(text + u".lnk") != nullptr;
    case LogDesktopShortcut:
      return DesktopOf(text + u".lnk") != nullptr;
    case LogFolder:
      return StartMenuOf(text) != nullptr || HoldsProduct(text);
    case LogSystemFile: {
      std::u16string full;
      return !system_.empty() && IsPlainName(FileNameOf(text)) && FullPathOf(text, full) &&
             SameFolderPath(CutLastComponent(full), system_) && LiesBelow(full, system_);
    }
    case LogUninstallEntry:
      return IsPlainName(text) && SameFolderPath(text, productName_);
    case LogDesktopMenuEntry:
      return IsPlainKeyName(text);
    case LogRegistryKey:     // scoped above, by its root and sub-key
    case LogServiceStarted:  // undone by no removal action: allowed above
      return false;
  }
  return false;
}

}  // namespace touch
