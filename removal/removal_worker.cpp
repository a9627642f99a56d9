// The removal worker thread and the life of its job.
#include "removal/removal_worker.h"

#include <shlobj.h>

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "core/exit_code.h"
#include "core/path_helpers.h"
#include "core/path_scope.h"
#include "core/text16.h"
#include "removal/log_trust.h"
#include "removal/record_scope.h"
#include "removal/shared_documents.h"
#include "removal/undo_record.h"
#include "system/file_delete.h"
#include "system/folder_ops.h"
#include "system/full_path.h"
#include "system/install_marker.h"
#include "system/kept_aside_files.h"
#include "system/process_control.h"
#include "system/shell_registry.h"
#include "system/watched_pause.h"

namespace touch {

namespace {

// The files that lead back to the installation wait for the end of the removal:
// the log's own, the running program's, and the uninstallers the entries name.
struct LastFiles {
  std::vector<std::u16string> uninstallers;

  bool Holds(const std::u16string& path, const RemovalJob& job) const {
    if (SamePath(path, job.logPath) || (!job.runningProgram.empty() && SamePath(path, job.runningProgram)))
      return true;
    for (const std::u16string& u : uninstallers)
      if (SamePath(path, u)) return true;
    return false;
  }
};

// In the stop pass only the running program is kept (it runs the removal); the
// entries' uninstallers are stopped like every other program.
bool IsKeptForLast(const LogRecord& record, const RemovalJob& job, const LastFiles& last, UndoPass pass) {
  if (pass == UndoPass::RemovalStop) {
    std::u16string path;
    return record.type == LogFile && !job.runningProgram.empty() && LogPayloadText(record, path) &&
           SamePath(path, job.runningProgram);
  }
  if (record.type == LogUninstallEntry) return true;
  if (record.type != LogFile) return false;
  std::u16string path;
  return LogPayloadText(record, path) && last.Holds(path, job);
}

// Every file the delete pass leaves is noted in the job and in the run log.
UndoHooks OutcomeHooks(RemovalJob& job) {
  UndoHooks hooks;
  hooks.fileLeft = [&job](const std::u16string& path, bool atRestart) {
    (atRestart ? job.atRestart : job.left).push_back(path);
    Note(job.runLog, (atRestart ? u"removal: held open, deleted at the next restart: "
                                : u"removal: cannot be deleted, left: ") + path);
  };
  return hooks;
}

// A record that points anywhere the product does not put things is passed over
// (record_scope.h): the log is a file, and whoever could write it must not be able
// to make the elevated removal act on the rest of the machine.
// Both passes act on the same records: each record's scope is decided once, in
// the first pass that comes to it, and kept in decided (one entry per record, -1
// until then).
void UndoPassOver(RemovalJob& job, UndoPass pass, const RecordScope& scope, const LastFiles& last,
                  std::vector<signed char>& decided) {
  UndoHooks hooks = OutcomeHooks(job);
  KeptAsideFiles kept;
  hooks.keptAside = &kept;
  InstallLog& log = *job.log;
  for (std::size_t i = log.records.size(); i-- > 0;) {
    const LogRecord& record = log.records[i];
    if (IsKeptForLast(record, job, last, pass)) continue;
    if (decided[i] < 0) decided[i] = scope.Allows(record) ? 1 : 0;
    // The second pass is where each record's change goes, or is refused.
    const bool allowed = decided[i] == 1;
    if (job.runLog && pass == UndoPass::RemovalDelete)
      job.runLog->Write((allowed ? u"removal: " : u"removal: skipped, not where the product puts things: ") +
                        DescribeLogRecord(record));
    if (allowed) UndoLogRecord(record, pass, hooks, scope.PlaceOf(record));
    if (pass == UndoPass::RemovalDelete && job.watched) PauseForSomeoneWatching(kRemovalRecordPauseMs);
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

// The uninstallers of the entries the log lists, read while the entries stand.
LastFiles FindLastFiles(const RemovalJob& job, const RecordScope& scope) {
  LastFiles last;
  for (const LogRecord& record : job.log->records) {
    std::u16string name, uninstaller;
    if (record.type == LogUninstallEntry && scope.Allows(record) && LogPayloadText(record, name) &&
        ReadEntryUninstaller(name, uninstaller) && IsRecordedFile(*job.log, uninstaller))
      last.uninstallers.push_back(uninstaller);
  }
  return last;
}

void DeleteLastFile(RemovalJob& job, const RecordScope& scope, const std::u16string& path) {
  Note(job.runLog, u"removal: LogFile " + path);
  const UndoHooks hooks = OutcomeHooks(job);
  const FileDeletion result = DeleteInstalledFile(path, WhenHeld::DeleteAtRestart, scope.productPlace());
  if (result == FileDeletion::AtRestart || result == FileDeletion::Failed)
    hooks.fileLeft(path, result == FileDeletion::AtRestart);
}

// The last of the records, newest first: the uninstall entries, then the running
// program once it has let go, the entries' uninstallers and the log.
void RemoveLastRecords(RemovalJob& job, const RecordScope& scope, const LastFiles& last) {
  for (auto record = job.log->records.rbegin(); record != job.log->records.rend(); ++record) {
    if (record->type != LogUninstallEntry) continue;
    const bool allowed = scope.Allows(*record);
    Note(job.runLog, (allowed ? u"removal: " : u"removal: skipped, not where the product puts things: ") +
                         DescribeLogRecord(*record));
    if (allowed) UndoLogRecord(*record, UndoPass::RemovalDelete, UndoHooks{}, scope.PlaceOf(*record));
  }
  if (job.beforeLastFiles) job.beforeLastFiles();
  if (!job.runningProgram.empty() && IsRecordedFile(*job.log, job.runningProgram))
    DeleteLastFile(job, scope, job.runningProgram);
  for (const std::u16string& uninstaller : last.uninstallers)
    if (job.runningProgram.empty() || !SamePath(uninstaller, job.runningProgram)) DeleteLastFile(job, scope, uninstaller);
  if (!job.logPath.empty()) DeleteLastFile(job, scope, job.logPath);
}

// Whether path is a file of the log that the removal deleted: one that still
// shows is only waiting for a program that had it open, sharing the delete (a
// viewer, a virus scanner, a batch still being read), to let go. The log's files
// are looked up by path, in a set made only when the first such file shows.
class DeletedFiles {
 public:
  explicit DeletedFiles(const RemovalJob& job) : job_(job) {}

  bool operator()(const std::u16string& path) {
    if (!made_) Make();
    if (!recorded_.count(PathKey(path))) return false;
    for (const std::vector<std::u16string>* kept : {&job_.left, &job_.atRestart})
      for (const std::u16string& file : *kept)
        if (SamePath(file, path)) return false;
    return true;
  }

 private:
  void Make() {
    made_ = true;
    for (const LogRecord& record : job_.log->records) {
      std::u16string path;
      if (record.type == LogFile && LogPayloadText(record, path)) recorded_.insert(PathKey(path));
    }
  }

  const RemovalJob& job_;
  bool made_ = false;
  std::unordered_set<std::u16string> recorded_;
};

// The header's folders: the product folder only when the header names one (a plain
// product name below an absolute local base, or the base itself), the company
// folder above it only when the header names one and the product folder was not
// given itself, and the company's folder in the shared documents.
void RemoveInstallFolders(const RemovalJob& job, const RecordScope& scope) {
  const std::u16string& product = scope.productFolder();
  if (!product.empty()) {
    DeletedFiles deleted(job);
    RemoveEmptyFolders(product, std::ref(deleted));
    // Only an empty company folder goes.
    if (!scope.companyFolder().empty()) RemoveDirectoryW(W(scope.companyFolder()));
  }
  DeleteSharedCompanyFolder(job.log->companyFolder);
}

// The folders that held the files left for the restart go after them: every
// level from the file's folder up to the product folder, deepest first, then the
// company folder. One that still holds anything else then stays.
void RemoveFoldersAtRestart(RemovalJob& job, const RecordScope& scope) {
  const std::u16string& product = scope.productFolder();
  if (product.empty() || job.atRestart.empty()) return;
  std::vector<std::u16string> folders;
  for (const std::u16string& file : job.atRestart) {
    for (std::u16string folder = CutLastComponent(file);
         LiesBelow(folder, product) || SameFolderPath(folder, product); folder = CutLastComponent(folder)) {
      bool known = false;
      for (const std::u16string& f : folders) known = known || SamePath(f, folder);
      if (!known) folders.push_back(folder);
      if (SameFolderPath(folder, product)) break;
    }
  }
  std::stable_sort(folders.begin(), folders.end(),
                   [](const std::u16string& a, const std::u16string& b) { return a.size() > b.size(); });
  if (!scope.companyFolder().empty()) folders.push_back(scope.companyFolder());
  for (const std::u16string& folder : folders) {
    if (GetFileAttributesW(W(folder)) == INVALID_FILE_ATTRIBUTES) continue;
    if (RemoveFolderAtRestart(folder)) Note(job.runLog, u"removal: folder removed at the next restart: " + folder);
  }
}

}  // namespace

RemovalJob::~RemovalJob() { StopRemoval(*this); }

int RemovalExitCode(const RemovalJob& job) {
  if (!job.left.empty()) return kExitFailed;
  if (!job.atRestart.empty()) return kExitRestartRequired;
  return kExitInstalled;
}

bool LoadRemovalLog(RemovalJob& job, const std::u16string& logPath, std::u16string* refusal) {
  StopRemoval(job);
  if (refusal) refusal->clear();
  job.atRestart.clear();
  job.left.clear();
  auto log = std::make_unique<InstallLog>();
  if (!ReadInstallLog(*log, logPath)) return false;
  std::u16string distrust = InstallLogDistrust(*log, logPath);
  if (!distrust.empty()) {
    ClearInstallLog(*log);
    if (refusal) *refusal = std::move(distrust);
    return false;
  }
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
    const RecordScope scope(*job.log, job.logPath);
    const LastFiles last = FindLastFiles(job, scope);
    // Everything that runs stops before any file goes, so no program holds a file
    // that the second pass deletes.
    Note(job.runLog, u"removal: stopping the programs and services of the installation");
    std::vector<signed char> decided(job.log->records.size(), -1);
    UndoPassOver(job, UndoPass::RemovalStop, scope, last, decided);
    UndoPassOver(job, UndoPass::RemovalDelete, scope, last, decided);
    RemoveLastRecords(job, scope, last);
    RemoveInstallFolders(job, scope);
    // The base folder levels a second time, now that the folders inside are gone.
    RemoveRecordedFolders(*job.log, &scope);
    RemoveFoldersAtRestart(job, scope);
    Note(job.runLog, u"removal: empty folders of the installation removed");
    // Last: until here a killed removal is finished by the next installer.
    if (!job.logPath.empty()) ClearInstallMarker(job.logPath);
  }
  if (job.watched) PauseForSomeoneWatching(kRemovalEndPauseMs);
  return 0;
}

}  // namespace touch
