// The removal worker thread and the life of its job.
#include "removal/removal_worker.h"

#include <shlobj.h>

#include "core/path_helpers.h"
#include "core/text16.h"
#include "removal/undo_record.h"
#include "system/folder_ops.h"
#include "system/install_marker.h"
#include "system/process_control.h"
#include "system/shell_registry.h"

namespace touch {

namespace {

// The header's company and product names become single folder names below the
// base and the shared documents folders; anything else (empty, "..", a nested path)
// would point the clean-up, which deletes whole trees, at some other folder.
bool IsPlainFolderName(std::u16string_view name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name) {
    if (c == u'\\' || c == u'/' || c == u':') return false;
  }
  return true;
}

// The log's own file, and the running program, wait for the end of the removal.
bool IsKeptForLast(const LogRecord& record, const RemovalJob& job) {
  if (record.type != LogFile) return false;
  std::u16string path;
  if (!LogPayloadText(record, path)) return false;
  return SamePath(path, job.logPath) || (!job.runningProgram.empty() && SamePath(path, job.runningProgram));
}

void UndoPassOver(RemovalJob& job, UndoPass pass) {
  const UndoHooks none;
  InstallLog& log = *job.log;
  for (MoveLogCursorToLast(log); const LogRecord* record = LogCursorRecord(log); MoveLogCursorBack(log)) {
    if (IsKeptForLast(*record, job)) continue;
    // The second pass is where each record's change goes.
    if (job.runLog && pass == UndoPass::RemovalDelete) job.runLog->Write(u"removal: " + DescribeLogRecord(*record));
    UndoLogRecord(*record, pass, none);
    if (pass == UndoPass::RemovalDelete) Sleep(kRemovalRecordPauseMs);
  }
}

bool IsRecordedFile(const InstallLog& log, const std::u16string& path) {
  for (const LogRecord& record : log.records) {
    std::u16string recorded;
    if (record.type == LogFile && LogPayloadText(record, recorded) && SamePath(recorded, path)) return true;
  }
  return false;
}

// The last files: the running program once it has let go, then the log.
void RemoveLastFiles(RemovalJob& job) {
  if (job.beforeLastFiles) job.beforeLastFiles();
  if (!job.runningProgram.empty() && IsRecordedFile(*job.log, job.runningProgram)) {
    Note(job.runLog, u"removal: LogFile " + job.runningProgram);
    DeleteFileW(W(job.runningProgram));
  }
  if (!job.logPath.empty()) {
    Note(job.runLog, u"removal: LogFile " + job.logPath);
    DeleteFileW(W(job.logPath));
    ClearInstallMarker(job.logPath);
  }
}

void RemoveInstallFolders(const InstallLog& log) {
  const bool company = IsPlainFolderName(log.companyFolder);
  std::u16string folder;
  if (!log.baseFolder.empty() && company && IsPlainFolderName(log.productFolder) &&
      JoinPath(folder, {log.baseFolder, log.companyFolder, log.productFolder})) {
    RemoveEmptyFolders(folder);
  }
  if (!log.baseFolder.empty() && company && JoinPath(folder, {log.baseFolder, log.companyFolder})) {
    RemoveDirectoryW(W(folder));  // only an empty company folder goes
  }
  std::u16string documents;
  if (company && SpecialFolder(CSIDL_COMMON_DOCUMENTS, false, documents) &&
      JoinPath(folder, {documents, log.companyFolder})) {
    DeleteFolderTree(folder);
  }
}

}  // namespace

RemovalJob::~RemovalJob() { StopRemoval(*this); }

bool LoadRemovalLog(RemovalJob& job, const std::u16string& logPath) {
  StopRemoval(job);
  auto log = std::make_unique<InstallLog>();
  if (!ReadInstallLog(*log, logPath)) return false;
  job.log = std::move(log);
  job.logPath = logPath;
  return true;
}

bool StartRemoval(RemovalJob& job) {
  if (!job.log) return false;
  if (job.thread) {
    WaitForSingleObject(job.thread.get(), INFINITE);
    job.thread.reset();
  }
  job.thread.reset(CreateThread(nullptr, 0, RunRemoval, &job, 0, nullptr));
  return static_cast<bool>(job.thread);
}

void StopRemoval(RemovalJob& job) {
  if (job.thread) {
    WaitForSingleObject(job.thread.get(), INFINITE);
    job.thread.reset();
  }
  if (job.log) {
    ClearInstallLog(*job.log);
    job.log.reset();
  }
  job.logPath.clear();
}

DWORD WINAPI RunRemoval(void* param) {
  auto& job = *static_cast<RemovalJob*>(param);
  EnableDebugPrivilege();
  if (job.log) {
    // Everything that runs stops before any file goes, so no program holds a file
    // that the second pass deletes.
    Note(job.runLog, u"removal: stopping the programs and services of the installation");
    UndoPassOver(job, UndoPass::RemovalStop);
    UndoPassOver(job, UndoPass::RemovalDelete);
    RemoveLastFiles(job);
    RemoveInstallFolders(*job.log);
    RemoveRecordedFolders(*job.log);
    Note(job.runLog, u"removal: empty folders of the installation removed");
  }
  Sleep(kRemovalEndPauseMs);
  return 0;
}

}  // namespace touch
