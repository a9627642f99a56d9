// The removal worker thread and the life of its job.
#include "removal/removal_worker.h"

#include <shlobj.h>

#include "core/path_helpers.h"
#include "core/plain_name.h"
#include "core/text16.h"
#include "removal/record_scope.h"
#include "removal/undo_record.h"
#include "system/folder_ops.h"
#include "system/full_path.h"
#include "system/install_marker.h"
#include "system/process_control.h"
#include "system/shell_registry.h"

namespace touch {

namespace {

// The log's own file, and the running program, wait for the end of the removal.
bool IsKeptForLast(const LogRecord& record, const RemovalJob& job) {
  if (record.type != LogFile) return false;
  std::u16string path;
  if (!LogPayloadText(record, path)) return false;
  return SamePath(path, job.logPath) || (!job.runningProgram.empty() && SamePath(path, job.runningProgram));
}

// A record that points anywhere the product does not put things is passed over
// (record_scope.h): the log is a file, and whoever could write it must not be able
// to make the elevated removal act on the rest of the machine.
void UndoPassOver(RemovalJob& job, UndoPass pass, const RecordScope& scope) {
  const UndoHooks none;
  InstallLog& log = *job.log;
  for (auto it = log.records.rbegin(); it != log.records.rend(); ++it) {
    const LogRecord& record = *it;
    if (IsKeptForLast(record, job)) continue;
    // The second pass is where each record's change goes, or is refused.
    const bool allowed = scope.Allows(record);
    if (job.runLog && pass == UndoPass::RemovalDelete)
      job.runLog->Write((allowed ? u"removal: " : u"removal: skipped, not where the product puts things: ") +
                        DescribeLogRecord(record));
    if (allowed) UndoLogRecord(record, pass, none);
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

// A removal killed half way is found by the next installer through the note,
// whatever records it had undone already (the product key among them). A note
// of another run stays: that run's log is the one still to be undone.
void NoteRemoval(const RemovalJob& job) {
  std::u16string noted;
  if (!job.logPath.empty() && !ReadInstallMarker(noted)) WriteInstallMarker(job.logPath);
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

// The header's folders: the product folder only when the header names one (a plain
// product name below an absolute local base), the company folder above it only
// when the header names one, and the company's folder in the shared documents only
// for a plain company name, since that clean-up deletes a whole tree.
void RemoveInstallFolders(const InstallLog& log, const RecordScope& scope) {
  const std::u16string& product = scope.productFolder();
  const bool company = IsPlainName(log.companyFolder);
  if (!product.empty()) {
    RemoveEmptyFolders(product);
    if (company) RemoveDirectoryW(W(CutLastComponent(product)));  // only an empty company folder goes
  }
  std::u16string documents, folder;
  if (company && SpecialFolder(CSIDL_COMMON_DOCUMENTS, false, documents) &&
      JoinPath(folder, {documents, log.companyFolder}) && FullPathBelow(folder, documents)) {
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
    NoteRemoval(job);
    // Everything that runs stops before any file goes, so no program holds a file
    // that the second pass deletes.
    Note(job.runLog, u"removal: stopping the programs and services of the installation");
    const RecordScope scope(*job.log, job.logPath);
    UndoPassOver(job, UndoPass::RemovalStop, scope);
    UndoPassOver(job, UndoPass::RemovalDelete, scope);
    RemoveLastFiles(job);
    RemoveInstallFolders(*job.log, scope);
    // The base folder levels a second time, now that the folders inside are gone.
    for (auto record = job.log->records.rbegin(); record != job.log->records.rend(); ++record) {
      if (record->type == LogFolder && scope.Allows(*record))
        UndoLogRecord(*record, UndoPass::RemovalDelete, UndoHooks{});
    }
    Note(job.runLog, u"removal: empty folders of the installation removed");
  }
  Sleep(kRemovalEndPauseMs);
  return 0;
}

}  // namespace touch
