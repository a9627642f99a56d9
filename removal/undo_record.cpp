// Carries out the undo rules of the install log on the machine.
#include "removal/undo_record.h"

#include "core/kept_aside.h"
#include "core/path_helpers.h"
#include "removal/record_scope.h"
#include "core/text16.h"
#include "system/file_delete.h"
#include "system/file_replace.h"
#include "system/kept_aside_files.h"
#include "system/link_guard.h"
#include "system/path_exists.h"
#include "system/process_control.h"
#include "system/service_control.h"
#include "system/shell_registry.h"
#include "system/win_handles.h"

namespace touch {

namespace {

// The rollback's pause after running an uninstall batch.
constexpr std::uint32_t kRollbackBatchPauseMs = 500;

void DeleteRecordedFile(const std::u16string& path, UndoPass pass, const UndoHooks& hooks,
                        const std::u16string& place) {
  const FileDeletion result = DeleteInstalledFile(
      path, pass == UndoPass::RemovalDelete ? WhenHeld::DeleteAtRestart : WhenHeld::Leave, place);
  if ((result == FileDeletion::AtRestart || result == FileDeletion::Failed) && hooks.fileLeft)
    hooks.fileLeft(path, result == FileDeletion::AtRestart);
}

// A file that was there before the installation and waited aside while the
// package's file of that name stood in its place comes back once that file is gone.
// Like every entry the removal touches, the file kept aside must be no link and
// lie below the place.
void PutBackKeptFile(const std::u16string& path, const std::u16string& place, KeptAsideFiles* kept) {
  std::u16string aside;
  if (!KeptAsidePath(path, aside) || (kept && !kept->MayExist(aside)) || !FileExists(aside) || PathExists(path) ||
      IsLinkEntry(aside))
    return;
  if (!place.empty() && !ResolvedPathBelow(aside, place)) return;
  MoveFileExW(W(aside), W(path), 0);
}

void StopProgramOf(const std::u16string& path) {
  if (IsProgramFile(path) && FileExists(path)) StopProcessesOfImage(path);
}

// Only the predefined roots: any other value taken from a file could name a key
// handle that happens to be open in this process.
bool PredefinedRoot(std::uint32_t value, HKEY& root) {
  for (HKEY known : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_CONFIG}) {
    // The log stores the 32-bit handle value of the root.
    if (static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(known)) == value) {
      root = known;
      return true;
    }
  }
  return false;
}

// Deletes the last component of subKey below root. The whole last component is the
// leaf: a key name may hold dots, and cutting at one would name another key.
void DeleteRegistryKey(const LogRecord& record) {
  std::uint32_t rootValue;
  std::u16string subKey;
  HKEY root;
  if (!LogPayloadRegistryKey(record, rootValue, subKey) || !FitsPath(subKey) ||
      !PredefinedRoot(rootValue, root)) {
    return;
  }
  std::u16string leaf = FileNameOf(subKey);
  if (leaf.empty()) return;
  if (leaf.size() == subKey.size()) {
    RegDeleteKeyW(root, W(leaf));
    return;
  }
  std::u16string parent = subKey.substr(0, subKey.size() - leaf.size() - 1);
  UniqueKey key;
  if (RegOpenKeyExW(root, W(parent), 0, KEY_ALL_ACCESS, key.put()) != ERROR_SUCCESS) return;
  RegDeleteKeyW(key.get(), W(leaf));
}

void RunUninstallBatch(const std::u16string& batch, UndoPass pass, const UndoHooks& hooks) {
  if (!batch.empty()) {
    // A batch that fails or times out changes nothing about the walk.
    RunCommand(batch, nullptr, pass == UndoPass::Rollback ? kRollbackBatchLimitMs : kDriverBatchLimitMs,
               SW_HIDE);
  }
  if (pass == UndoPass::Rollback && hooks.pause) hooks.pause(kRollbackBatchPauseMs);
}

void StopService(const std::u16string& name) {
  UniqueService service = OpenServiceByName(name);
  if (service) StopServiceAndItsProcess(service.get());
}

bool IsServiceAction(UndoAction action) {
  return action == UndoAction::StopService || action == UndoAction::DeleteService;
}

// Only an empty folder goes, as the folder itself: a link there goes as a link.
// A shortcut whose saving was cut short by a kill left its unfinished file
// beside it; that goes first, so that the folder can.
void RemoveRecordedFolder(const std::u16string& folder, const std::u16string& place) {
  const DWORD attributes = GetFileAttributesW(W(folder));
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
  // A link goes as a link; what it points to is not looked into.
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) DeleteUnfinishedFiles(folder, place);
  DeleteEntryItself(folder, place);
}

}  // namespace

void UndoLogRecord(const LogRecord& record, UndoPass pass, const UndoHooks& hooks, const std::u16string& place) {
  const LogRecordRule* rule = FindLogRule(record.type);
  if (!rule) return;
  UndoAction action = pass == UndoPass::Rollback      ? rule->rollback
                      : pass == UndoPass::RemovalStop ? rule->removalStop
                                                      : rule->removalDelete;
  if (action == UndoAction::None) return;
  if (action == UndoAction::DeleteRegistryKey) {
    DeleteRegistryKey(record);
    return;
  }

  std::u16string text;
  if (rule->form != LogPayloadForm::Text || !LogPayloadText(record, text) || !FitsPath(text)) return;
  // Services are known by the base name of their program file.
  std::u16string subject = IsServiceAction(action) ? BaseNameOf(text) : text;
  if (pass == UndoPass::Rollback && rule->rollbackStatus != kNoStatus && hooks.status) {
    hooks.status(static_cast<std::uint32_t>(rule->rollbackStatus), subject);
  }
  // An empty text names nothing; handed on it would name the parent key or value.
  if (subject.empty() && action != UndoAction::RunUninstallBatch) return;

  switch (action) {
    case UndoAction::RemoveFile:
      DeleteRecordedFile(text, pass, hooks, place);
      if (record.type == LogFile) PutBackKeptFile(text, place, hooks.keptAside);
      break;
    case UndoAction::StopProgram:
      StopProgramOf(text);
      break;
    case UndoAction::StopProgramRemoveFile:
      if (FileExists(text)) {
        StopProgramOf(text);
        DeleteRecordedFile(text, pass, hooks, place);
      }
      if (record.type == LogFile) PutBackKeptFile(text, place, hooks.keptAside);
      break;
    case UndoAction::RunUninstallBatch:
      RunUninstallBatch(text, pass, hooks);
      break;
    case UndoAction::StopService:
      StopService(subject);
      break;
    case UndoAction::DeleteService:
      DeleteServiceByName(subject);
      break;
    case UndoAction::DeleteShortcut: {
      std::u16string link = text + u".lnk";
      if (FitsPath(link)) DeleteRecordedFile(link, pass, hooks, place);
      break;
    }
    case UndoAction::RemoveDesktopMenuEntry:
      RemoveDesktopMenuEntry(text);
      break;
    case UndoAction::RemoveFolder:
      RemoveRecordedFolder(text, place);
      break;
    case UndoAction::DeleteUninstallEntry:
      DeleteUninstallEntry(text);
      break;
    case UndoAction::DeleteRunValue:
      DeleteRunValue(HKEY_CURRENT_USER, text);
      break;
    case UndoAction::DeleteMachineRunValue:
      DeleteRunValue(HKEY_LOCAL_MACHINE, text);
      break;
    case UndoAction::None:
    case UndoAction::DeleteRegistryKey:
      break;
  }
}

void RemoveRecordedFolders(const InstallLog& log, const RecordScope* scope) {
  for (auto record = log.records.rbegin(); record != log.records.rend(); ++record) {
    if (record->type == LogFolder && (!scope || scope->Allows(*record)))
      UndoLogRecord(*record, UndoPass::RemovalDelete, UndoHooks{}, scope ? scope->PlaceOf(*record) : std::u16string());
  }
}

}  // namespace touch
