// The install worker's phases (see install_worker.h). One InstallRun carries a
// single installation: it removes what an earlier installation left, writes the
// package, installs drivers, services and shell entries, recording each change in
// its own log, and then either keeps the result (starting the services and writing
// the log) or undoes every recorded change, newest first.
//
// A path that would exceed 259 characters is never shortened into another path:
// the step that needed it fails as that step fails for any other reason.
#include "install/install_worker.h"

#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "core/disk_path.h"
#include "core/install_folder.h"
#include "core/install_log.h"
#include "core/path_helpers.h"
#include "core/text16.h"
#include "install/install_journal.h"
#include "install/install_steps.h"
#include "install/progress_message.h"
#include "removal/removal_worker.h"
#include "removal/undo_record.h"
#include "system/folder_acl.h"
#include "system/file_write.h"
#include "system/folder_ops.h"
#include "system/full_path.h"
#include "system/install_marker.h"
#include "system/process_control.h"
#include "system/run_log_file.h"
#include "system/service_control.h"
#include "system/shell_launch.h"
#include "system/shell_registry.h"
#include "system/version_info.h"

namespace touch {
namespace {

// The pauses belong to the status line: they give each message time to be read.
constexpr DWORD kFilePauseMs = 50;
constexpr DWORD kServiceNoticePauseMs = 50;
constexpr DWORD kServiceStartPauseMs = 500;
constexpr DWORD kDriverUninstallPauseMs = 1000;
constexpr DWORD kCompletePauseMs = 3000;
constexpr DWORD kCancelPauseMs = 2000;
constexpr DWORD kLaunchPauseMs = 500;
constexpr DWORD kRollbackRecordPauseMs = 30;

// EnumDisplayMonitors callback: one count per monitor, and go on.
BOOL CALLBACK CountMonitor(HMONITOR, HDC, LPRECT, LPARAM counter) {
  ++*reinterpret_cast<int*>(counter);
  return TRUE;
}

int CountMonitors() {
  int counter = 0;
  EnumDisplayMonitors(nullptr, nullptr, CountMonitor, reinterpret_cast<LPARAM>(&counter));
  return counter;
}

bool Exists(const std::u16string& path) {
  return GetFileAttributesW(W(path)) != INVALID_FILE_ATTRIBUTES;
}

bool FileExists(const std::u16string& path) {
  DWORD attributes = GetFileAttributesW(W(path));
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Only the last component is created: the parent exists already.
void CreateFolderIfAbsent(const std::u16string& path) {
  if (!Exists(path)) CreateDirectoryW(W(path), nullptr);
}

// A string value into a 260-unit field: a value that does not fit there, an empty
// one or one of another type counts as absent.
bool ReadStringValue(HKEY key, const wchar_t* name, std::u16string& out) {
  wchar_t buffer[kMaxPathChars + 1] = {};
  DWORD type = 0;
  DWORD bytes = sizeof(buffer);
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes) != ERROR_SUCCESS)
    return false;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
  std::size_t units = bytes / sizeof(wchar_t);
  std::size_t length = 0;
  while (length < units && buffer[length] != L'\0') ++length;
  if (length == 0 || length > kMaxPathChars) return false;
  out = U(buffer, length);
  return true;
}

// The installed path of a file for the status line and the error box when it is
// too long to exist: the window cuts what it shows, nothing is created under it.
std::u16string LongPathOf(const PackageFile& file) {
  std::u16string path = file.tree ? file.tree->extractionRoot : std::u16string();
  path += u'\\';
  if (file.directory) {
    path += file.directory->name;
    path += u'\\';
  }
  path += file.name;
  return path;
}

// Creates (or, with CREATE_ALWAYS, replaces) the file and writes its contents. A
// write that does not put every byte on disk leaves a damaged file behind, so it
// fails the file just as a creation that fails does.
enum class WriteResult { NotCreated, Partial, Written };

// error receives the system's error code of a failure (0 when it gave none).
WriteResult WritePackageFile(const std::u16string& path, const PackageFile& file, DWORD& error,
                             DWORD creation = CREATE_ALWAYS) {
  error = 0;
  UniqueFile out(CreateFileW(W(path), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out) {
    error = GetLastError();
    return WriteResult::NotCreated;
  }
  if (file.size == 0) return WriteResult::Written;
  if (!file.data) return WriteResult::Partial;
  if (!WriteWhole(out.get(), file.data.get(), file.size)) {
    error = GetLastError();
    return WriteResult::Partial;
  }
  return WriteResult::Written;
}

// Makes the file only where nothing of that name exists yet (a file found there is
// left for its turn). A file it made but could not fill goes again at once, so it
// either leaves a whole new file or nothing.
bool WriteNewPackageFile(const std::u16string& path, const PackageFile& file) {
  DWORD error = 0;
  const WriteResult result = WritePackageFile(path, file, error, CREATE_NEW);
  if (result == WriteResult::Partial) DeleteFileW(W(path));
  return result == WriteResult::Written;
}

// How many package files an unattended run makes ahead of their turn at most: their
// records are on disk before any of them exists.
constexpr std::size_t kFilesAhead = 256;

class InstallRun {
 public:
  explicit InstallRun(InstallPlan& plan)
      : plan_(plan), params_(plan.workerParams), window_(static_cast<HWND>(params_.window)) {}

  void Execute() {
    Event(u"installation: language " + DescribeLanguage(params_.languageId) + u", base folder " +
          params_.targetFolder + (params_.unattended ? u", unattended" : u", interactive"));
    if (!plan_.tree) Event(u"installation: no package loaded, nothing to install");
    if (plan_.tree) {
      EnableDebugPrivilege();
      RemoveByProductKey();
      RemoveAtNewPlace();
      PrepareInstallRoot();
      CountSteps();
      StopServices();
      StopPrograms();
      WriteFiles();
      RecordProductKey();
      InstallDrivers();
      InstallServices();
      CreateStartMenuShortcuts();
      AddDesktopMenuEntries();
      CopySystemFiles();
      CreateDesktopShortcuts();
      WriteUninstallEntryStep();
      WriteAutoStartValues();
      if (Running()) {
        FinishSuccess();
        Event(u"installation: complete");
      } else {
        RollBack();
        Event(u"installation: rolled back");
      }
    }
    if (window_) SendProgress(window_, kProgressDone, nullptr);
    ClearInstallLog(log_);
  }

 private:
  bool Running() const { return plan_.runFlag.load(); }
  void Fail() { plan_.runFlag.store(false); }

  // Sends the message when the rules allow it; says whether it went out.
  bool Report(std::uint32_t code, const std::u16string* text) {
    if (!ShouldSendProgress(code, window_ != nullptr, params_.unattended)) return false;
    SendProgress(window_, code, text);
    return true;
  }

  // A status message and the pause that belongs to it.
  void Status(std::uint32_t code, const std::u16string* text, DWORD pauseMs) {
    if (Report(code, text) && pauseMs) Sleep(pauseMs);
  }

  // A pause of its own, made only when the run is watched.
  void Pause(DWORD ms) const {
    if (ShouldPause(params_.unattended)) Sleep(ms);
  }

  PackageTree& Tree() { return *plan_.tree; }

  // ---- The progress bar's steps ----

  // All of them counted before the first file, the count sent after each one (a
  // status message: not in an unattended run).
  void CountSteps() {
    hidRuns_ = DriverRunCount(params_.hidCount, params_.hidCount == 0 ? CountMonitors() : 0);
    if (!plan_.driverSets.empty()) {
      SYSTEM_INFO info{};
      GetNativeSystemInfo(&info);
      amd64_ = info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64;
    }
    stepsTotal_ = CountInstallSteps(plan_, amd64_, hidRuns_);
    ReportSteps();
  }
  void ReportSteps() {
    if (ShouldSendProgress(kProgressSteps, window_ != nullptr, params_.unattended))
      SendStepCount(window_, stepsDone_, stepsTotal_);
  }
  void Advance() { AdvanceTo(stepsDone_ + 1); }
  // An entry that ends early moves on to where it would have ended.
  void AdvanceTo(std::uint32_t done) {
    if (done > stepsTotal_) done = stepsTotal_;
    if (done <= stepsDone_) return;
    stepsDone_ = done;
    ReportSteps();
  }
  // One step for a walk's entry when its code is over, however it ends: an entry
  // passed over is a step done too.
  class StepOnExit {
   public:
    explicit StepOnExit(InstallRun& run) : run_(run) {}
    ~StepOnExit() { run_.Advance(); }
    StepOnExit(const StepOnExit&) = delete;
    StepOnExit& operator=(const StepOnExit&) = delete;

   private:
    InstallRun& run_;
  };

  // ---- The run log ----

  void Event(std::u16string_view text) { Note(runLog_, text); }
  // A phase is noted as it begins; once the run is stopping, only the phases that
  // do something whatever the run flag says (the product key, the Start-menu
  // folders, the rollback) are.
  enum class Stopped { Skips, Runs };
  void Phase(std::u16string_view name, Stopped stopped = Stopped::Skips) {
    if (runLog_ && (Running() || stopped == Stopped::Runs)) runLog_->Write(u"phase: " + std::u16string(name));
  }
  // A step's outcome; a failure with the system's code and text when it gave one.
  void Outcome(std::u16string_view step, bool ok, DWORD error = 0) {
    if (!runLog_) return;
    std::u16string line(step);
    line += ok ? u": done" : u": failed";
    if (!ok && error) line += u", error " + SystemError(error);
    runLog_->Write(line);
  }
  // Runs op with the thread's last error cleared and notes how it went.
  template <typename Op>
  bool Step(std::u16string_view step, Op op) {
    SetLastError(ERROR_SUCCESS);
    const bool ok = op();
    Outcome(step, ok, ok ? 0 : GetLastError());
    return ok;
  }

  // Phase 2: the installation that the product key points at, wherever it lies.
  void RemoveByProductKey() {
    Phase(u"previous installation named by the product key");
    UniqueKey key;
    std::u16string servicePath, serviceName;
    bool havePath = false, haveName = false;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, W(kProductKeyPath), 0, KEY_READ, key.put()) == ERROR_SUCCESS) {
      havePath = ReadStringValue(key.get(), L"MainServicePath", servicePath);
      haveName = ReadStringValue(key.get(), L"MainServiceName", serviceName);
      key.reset();
    }
    // An installation or removal that was killed before it ended: its log lists
    // what is left, and the product key may not lead to it (yet, or any more).
    std::u16string pendingLog;
    if (ReadInstallMarker(pendingLog) && FileExists(pendingLog)) RemovePrevious(pendingLog);
    if (havePath) {
      std::u16string previousLog;
      if (JoinPath(previousLog, {CutLastComponent(servicePath), kInstallLogName}) && FileExists(previousLog))
        RemovePrevious(previousLog);
    }
    // An old service of that name would block creating the new one.
    if (haveName)
      Step(u"previous service " + serviceName + u" deleted", [&] { return DeleteServiceByName(serviceName); });
  }

  // Phase 3: an installation that lies where this one is about to go. The log lies
  // in the folder the files go to, which is the product folder whatever the
  // package's root is called (or the root's name when the product folder has none).
  void RemoveAtNewPlace() {
    Phase(u"previous installation in the target folder");
    haveLogPath_ = BuildInstallLogPath(params_.targetFolder, plan_.companyFolder, InstallFolderName(plan_), logPath_);
    if (haveLogPath_ && FileExists(logPath_)) RemovePrevious(logPath_);
  }

  // Procedure R: undo a previous installation from its log, waiting for the
  // removal to end however long it takes.
  void RemovePrevious(const std::u16string& logPath) {
    RemovalJob job;
    if (!LoadRemovalLog(job, logPath)) {
      Event(u"previous installation: " + logPath + u" cannot be read, nothing removed");
      return;
    }
    Event(u"previous installation: removing it with " + logPath);
    job.runLog = runLog_;
    std::u16string folder = CutLastComponent(logPath);
    Status(kProgressPreviousVersion, &folder, 0);
    if (StartRemoval(job) && job.thread) WaitForSingleObject(job.thread.get(), INFINITE);
    StopRemoval(job);
    Event(u"previous installation: removed");
  }

  // Phase 4: target\company\product becomes the extraction root, and the log
  // starts on disk there.
  void PrepareInstallRoot() {
    Phase(u"install folders");
    log_.baseFolder = params_.targetFolder;
    log_.companyFolder = plan_.companyFolder;
    log_.productFolder = plan_.productFolder;
    // Noted before the first change, so that a run killed from here on is found
    // by the next one wherever it installs.
    if (haveLogPath_) WriteInstallMarker(logPath_);
    CreateBaseFolder();
    PackageTree& tree = Tree();
    haveCompanyDir_ = JoinPath(companyDir_, {params_.targetFolder, plan_.companyFolder});
    // A company folder made here is the product's; one found may hold others' too.
    if (haveCompanyDir_ && !Exists(companyDir_) && CreateDirectoryW(W(companyDir_), nullptr))
      ProtectInstallFolder(companyDir_);
    tree.rootName = std::u16string(InstallFolderName(plan_));
    std::u16string company = haveCompanyDir_ ? companyDir_ : params_.targetFolder + u'\\' + plan_.companyFolder;
    haveInstallRoot_ = JoinPath(tree.extractionRoot, {company, tree.rootName});
    // Too long to exist: every file below it fails to be written (message 11).
    if (!haveInstallRoot_) tree.extractionRoot = company + u'\\' + tree.rootName;
    // The log lies in the folder the files go to; without it the installation
    // still runs, and a successful one writes its log at the end.
    if (haveLogPath_) {
      CreateFolderIfAbsent(tree.extractionRoot);
      journal_.Open(logPath_, log_);
    }
    CreateTreeFolders(tree);
    Event(u"product folder " + tree.extractionRoot);
    // Whatever the base folder lets its users do, only administrators may change
    // what the elevated installer, the service and a later removal run from here.
    if (haveInstallRoot_) ProtectInstallFolder(tree.extractionRoot);
  }

  // A base folder that does not exist yet gets every missing level, top first,
  // each recorded so that the rollback and the removal take away the ones left
  // empty.
  void CreateBaseFolder() {
    for (const std::u16string& level : MissingFolderLevels(params_.targetFolder, Exists)) {
      if (!CreateDirectoryW(W(level), nullptr)) return;
      AppendLogText(log_, LogFolder, level);
    }
  }

  // Phase 5: the product's services are stopped before their files are replaced.
  void StopServices() {
    Phase(u"stop the product's services");
    for (const ServiceEntry& entry : plan_.services) {
      if (!entry.file) continue;
      std::u16string name = BaseNameOf(entry.file->name);
      if (!ServiceExists(name)) continue;
      Status(kProgressStopService, &name, kServiceNoticePauseMs);
      Step(u"service " + name + u" stopped", [&] {
        UniqueService service = OpenServiceByName(name);
        return service && StopServiceAndWait(service.get());
      });
    }
  }

  // Phase 6: running copies of the product's programs hold their files open.
  void StopPrograms() {
    Phase(u"stop the product's programs");
    for (const auto& file : Tree().allFiles) {
      if (!Running()) break;
      std::u16string path;
      if (!DiskPathOf(*file, path)) continue;
      // The name test first: it costs nothing, while every existence test is a
      // file-system call per package file.
      if (IsProgramFile(path) && FileExists(path)) {
        StopProcessesOfImage(path);
        Event(u"program " + path + u": stopped where it was running");
      }
    }
  }

  // Phase 7: the package's files, each recorded as soon as it exists.
  void WriteFiles() {
    Phase(u"write the package files");
    journal_.HoldFlushes(true);
    const auto& files = Tree().allFiles;
    // Someone watching sees each file's name for a moment, one after the other;
    // an unattended run makes files ahead of their turn on a second thread, which
    // nearly halves the time of many small files under the system's per-file cost.
    const std::size_t ahead = ShouldPause(params_.unattended) ? 1 : kFilesAhead;
    for (std::size_t first = 0; first < files.size() && Running(); first += ahead)
      WriteFileRun(first, std::min(files.size(), first + ahead));
    journal_.HoldFlushes(false);
  }

  struct FileJob {
    const PackageFile* file = nullptr;
    std::u16string path;
    bool fits = false;
    bool inside = false;
    bool madeAhead = false;  // made new, whole, by MakeAhead
  };

  // Files first to end-1, in their turn: each one's status line, its outcome and
  // its record, and on a failure the error box and the end of the phase. The files
  // made ahead are taken as they are; a failure or a stop deletes those whose turn
  // has not come, so the disk holds what a run of one file after the other leaves.
  void WriteFileRun(std::size_t first, std::size_t end) {
    std::vector<FileJob> jobs(end - first);
    std::vector<LogRecord> records;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      FileJob& job = jobs[i];
      job.file = Tree().allFiles[first + i].get();
      job.fits = DiskPathOf(*job.file, job.path);
      // The names are plain, so this only fails where the system reads the path
      // differently from how it was joined; such a file is not written anywhere.
      job.inside = job.fits && FullPathBelow(job.path, Tree().extractionRoot);
      if (job.inside) records.push_back(MakeLogText(LogFile, job.path));
    }
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      if (!Running()) {
        DropAhead(jobs, i);
        return;
      }
      const FileJob& job = jobs[i];
      const StepOnExit step(*this);
      std::u16string shown = job.fits ? job.path : LongPathOf(*job.file);
      Status(kProgressCopyFile, &shown, kFilePauseMs);
      if (i == 0) {
        // On disk the records come first: a kill while the files are being made
        // leaves each of them on record.
        if (!records.empty()) journal_.WriteAhead(records);
        if (jobs.size() > 1) MakeAhead(jobs);
      }
      DWORD error = !job.fits ? ERROR_FILENAME_EXCED_RANGE : job.inside ? 0 : ERROR_ACCESS_DENIED;
      WriteResult result = job.madeAhead ? WriteResult::Written
                           : job.inside  ? WritePackageFile(job.path, *job.file, error)
                                         : WriteResult::NotCreated;
      Outcome(u"file " + shown, result == WriteResult::Written, error);
      // A partly written file exists and goes with the rollback.
      if (result != WriteResult::NotCreated) AppendLogText(log_, LogFile, job.path);
      if (result == WriteResult::Written) bytesWritten_ += job.file->size;
      if (result != WriteResult::Written) {
        DropAhead(jobs, i + 1);
        Report(kProgressErrorFile, &shown);
        Fail();
        return;
      }
    }
  }

  // Makes the run's new files on this thread and one more, each taking the next
  // file nobody has taken; files that exist already wait for their turn. Without a
  // second thread every file simply waits for its turn.
  void MakeAhead(std::vector<FileJob>& jobs) {
    std::atomic<std::size_t> next{0};
    auto work = [&jobs, &next] {
      for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) {
        FileJob& job = jobs[i];
        if (job.inside) job.madeAhead = WriteNewPackageFile(job.path, *job.file);
      }
    };
    std::thread helper;
    try {
      helper = std::thread(work);
    } catch (const std::system_error&) {
      return;
    }
    work();
    helper.join();
  }

  // The files from `from` on will not have their turn: those made ahead go, and
  // their records come off the journal.
  void DropAhead(std::vector<FileJob>& jobs, std::size_t from) {
    journal_.Withdraw();
    for (std::size_t i = from; i < jobs.size(); ++i)
      if (jobs[i].madeAhead) DeleteFileW(W(jobs[i].path));
  }

  // Phase 8 runs even after a failure: the rollback then removes the key again.
  void RecordProductKey() {
    Phase(u"product key", Stopped::Runs);
    RegistryKeyRef key;
    if (Step(u"product key HKLM\\" + std::u16string(kProductKeyPath), [&] { return WriteProductKey(plan_, key); }))
      AppendLogRegistryKey(log_, key.root, key.subKey);
    Advance();
  }

  // Phases 9 to 11. The plan's own list stays as the script filled it, so that a
  // second installation from the same plan orders it the same way.
  void InstallDrivers() {
    Phase(u"drivers");
    if (plan_.driverSets.empty()) return;
    std::vector<DriverSet> sets = plan_.driverSets;
    OrderDriverSets(sets);
    for (const DriverSet& set : sets) {
      if (!Running()) break;
      const std::uint32_t before = stepsDone_;
      InstallDriver(set, amd64_, hidRuns_);
      AdvanceTo(before + DriverEntrySteps(set, amd64_, hidRuns_));
    }
  }

  // A failed driver entry is passed over: no record, no message, the run goes on.
  void InstallDriver(const DriverSet& set, bool amd64, int hidRuns) {
    const PackageFile* installBatch = DriverInstallBatch(set, amd64);
    if (!installBatch) return;
    std::u16string install, uninstall;
    if (!DiskPathOf(*installBatch, install)) return;
    // Without its uninstall batch's path the entry could not be undone.
    if (const PackageFile* uninstallBatch = DriverUninstallBatch(set, amd64))
      if (!DiskPathOf(*uninstallBatch, uninstall)) return;
    Status(kProgressInstallDriver, &install, 0);
    if (!uninstall.empty()) {
      // A driver left from an earlier installation goes first; its outcome does not matter.
      RunBatch(uninstall);
      Pause(kDriverUninstallPauseMs);
    }
    int runs = IsHidEntry(set) ? hidRuns : 1;
    bool installed = false;
    for (int i = 0; i < runs; ++i) {
      if (RunBatch(install)) installed = true;
      Advance();
    }
    Event(u"driver " + install + (installed ? u": installed" : u": not installed, passed over"));
    if (installed) AppendLogText(log_, LogDriverUninstall, uninstall);
  }

  // A driver batch within its limit, noted with its exit code (which decides nothing).
  bool RunBatch(const std::u16string& batch) {
    CommandOutcome outcome;
    const bool ok = RunCommand(batch, nullptr, kDriverBatchLimitMs, SW_HIDE, &outcome);
    if (runLog_) {
      runLog_->Write(u"driver batch " + batch +
                     (!outcome.started ? u": not started, error " + SystemError(outcome.startError)
                      : outcome.ended  ? u": exit code " + Decimal(outcome.exitCode)
                                       : u": still running after " + Decimal(kDriverBatchLimitMs / 1000) +
                                            u" s, ended"));
    }
    return ok;
  }

  // Phase 12: each service is created afresh.
  void InstallServices() {
    Phase(u"services");
    for (const ServiceEntry& entry : plan_.services) {
      if (!Running()) break;
      const StepOnExit step(*this);
      if (!entry.file) continue;
      std::u16string name = BaseNameOf(entry.file->name);
      if (ServiceExists(name)) {
        Status(kProgressDeleteService, &name, kServiceNoticePauseMs);
        Step(u"existing service " + name + u" deleted", [&] { return DeleteServiceByName(name); });
      }
      std::u16string path;
      bool fits = DiskPathOf(*entry.file, path);
      std::u16string shown = fits ? path : LongPathOf(*entry.file);
      Status(kProgressInstallService, &shown, kServiceNoticePauseMs);
      const std::u16string* description = entry.description ? &*entry.description : nullptr;
      const bool created = Step(u"service " + name + u" (" + shown + u") created", [&] {
        if (fits) return InstallService(name, path, description);
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
      });
      if (created) {
        AppendLogText(log_, LogService, path);
      } else {
        Report(kProgressErrorService, &shown);
        Fail();
      }
    }
  }

  // One level of the Start-menu folders, recorded whether it was made or found.
  // An empty name adds no level: the folder above is not the product's to remove.
  bool AddStartMenuLevel(std::u16string& folder, std::u16string_view name) {
    if (name.empty()) return true;
    std::u16string next;
    if (!JoinPath(next, {folder, name}) || !FullPathBelow(next, folder)) return false;
    CreateFolderIfAbsent(next);
    AppendLogText(log_, LogFolder, next);
    folder = std::move(next);
    return true;
  }

  // The link file is the link path plus ".lnk"; both must stay within the limit.
  static bool BuildLinkPath(const std::u16string& folder, std::u16string_view text, std::u16string& out) {
    std::u16string link;
    if (!JoinPath(link, {folder, text}) || !FitsPath(link + u".lnk") || !FullPathBelow(link + u".lnk", folder))
      return false;
    out = std::move(link);
    return true;
  }

  void CreateShortcuts(const std::vector<ShortcutEntry>& entries, const std::u16string& folder,
                       std::uint8_t recordType) {
    for (const ShortcutEntry& entry : entries) {
      if (!Running()) break;
      const StepOnExit step(*this);
      std::u16string link, target;
      if (!entry.file || !BuildLinkPath(folder, entry.text, link) || !DiskPathOf(*entry.file, target)) continue;
      if (Step(u"shortcut " + link + u".lnk", [&] { return CreateShortcut(link, target); }))
        AppendLogText(log_, recordType, link);
    }
  }

  // Phase 13. Its two folder steps run even when the run flag is already clear.
  void CreateStartMenuShortcuts() {
    Phase(u"Start-menu shortcuts", Stopped::Runs);
    if (plan_.startMenuShortcuts.empty()) return;
    std::u16string folder;
    if (!SpecialFolder(CSIDL_PROGRAMS, true, folder)) return;
    if (!AddStartMenuLevel(folder, plan_.companyFolder)) return;
    if (!AddStartMenuLevel(folder, Tree().rootName)) return;
    CreateShortcuts(plan_.startMenuShortcuts, folder, LogStartMenuShortcut);
  }

  // Phase 14.
  void AddDesktopMenuEntries() {
    Phase(u"desktop menu entries");
    for (const ShortcutEntry& entry : plan_.desktopMenuEntries) {
      if (!Running()) break;
      const StepOnExit step(*this);
      std::u16string program;
      if (!entry.file || !DiskPathOf(*entry.file, program)) continue;
      if (Step(u"desktop menu entry " + entry.text, [&] { return AddDesktopMenuEntry(program, entry.text); }))
        AppendLogText(log_, LogDesktopMenuEntry, entry.text);
    }
  }

  // Phase 15.
  void CopySystemFiles() {
    Phase(u"system-folder files");
    for (const FileRef& entry : plan_.systemFiles) {
      if (!Running()) break;
      const StepOnExit step(*this);
      std::u16string written;
      SetLastError(ERROR_SUCCESS);
      const bool copied = CopyToSystemFolder(entry, written);
      const DWORD error = copied ? 0 : GetLastError();
      Outcome(u"system file " + (written.empty() && entry.file ? entry.file->name : written), copied, error);
      if (!copied) continue;
      AppendLogText(log_, LogSystemFile, written);
      bytesWritten_ += entry.file->size;
    }
  }

  // Phase 16.
  void CreateDesktopShortcuts() {
    Phase(u"desktop shortcuts");
    if (plan_.desktopShortcuts.empty()) return;
    std::u16string desktop;
    if (!SpecialFolder(CSIDL_DESKTOP, true, desktop)) return;
    CreateShortcuts(plan_.desktopShortcuts, desktop, LogDesktopShortcut);
  }

  // Phase 17: recorded whatever comes of it, so that a half-written entry goes too.
  // The version is the one the installed main program declares, if any.
  void WriteUninstallEntryStep() {
    Phase(u"uninstall entry");
    if (!Running() || !plan_.uninstaller) return;
    UninstallEntry entry;
    if (!DiskPathOf(*plan_.uninstaller, entry.uninstaller)) return;
    entry.name = plan_.productFolder;
    entry.publisher = plan_.companyFolder;
    std::u16string mainProgram;
    if (plan_.mainApplication && DiskPathOf(*plan_.mainApplication, mainProgram))
      ReadProductVersion(mainProgram, entry.version);
    entry.location = Tree().extractionRoot;
    entry.sizeKiB = SizeInKiB(bytesWritten_);
    Step(u"uninstall entry " + entry.name + u" (version " + (entry.version.empty() ? u"none" : entry.version) +
             u", " + Decimal(entry.sizeKiB) + u" KiB)",
         [&] { return WriteUninstallEntry(entry); });
    AppendLogText(log_, LogUninstallEntry, plan_.productFolder);
    Advance();
  }

  // Phase 18: recorded whatever comes of it.
  void WriteAutoStartValues() {
    Phase(u"autostart values");
    for (const FileRef& entry : plan_.autoStart) {
      if (!Running()) break;
      const StepOnExit step(*this);
      std::u16string program;
      if (!entry.file || !DiskPathOf(*entry.file, program)) continue;
      std::u16string command = AutoStartCommand(program);
      Step(u"Run value " + BaseNameOf(command) + u" = " + command, [&] { return SetRunValue(command); });
      AppendLogText(log_, LogAutoStart, command);
    }
  }

  // Phases 19 to 21; none of them looks at the run flag any more.
  void FinishSuccess() {
    Phase(u"start the services and write the install log");
    if (!plan_.companyFolder.empty()) {
      std::u16string documents, shared;
      if (SpecialFolder(CSIDL_COMMON_DOCUMENTS, false, documents) &&
          JoinPath(shared, {documents, plan_.companyFolder}) && FullPathBelow(shared, documents))
        DeleteFolderTree(shared);
    }
    for (const ServiceEntry& entry : plan_.services) {
      if (!entry.file) continue;
      std::u16string name = BaseNameOf(entry.file->name);
      Status(kProgressStartService, &name, kServiceStartPauseMs);
      Step(u"service " + name + u" running", [&] {
        UniqueService service = OpenServiceByName(name);
        return service && StartServiceAndWait(service.get());
      });
      AppendLogText(log_, LogServiceStarted, name);
    }
    // Not reported: the installation stands, only a later removal is harder.
    if (haveLogPath_) Step(u"install log " + logPath_, [&] { return FinishLog(); });
    AdvanceTo(stepsTotal_);  // full at completion, whatever was passed over
    Status(kProgressComplete, nullptr, kCompletePauseMs);
    Phase(u"programs started after the installation");
    static const std::u16string kHidePanel = u"-h";
    for (const FileRef& entry : plan_.launchAfterInstall) {
      std::u16string program;
      if (!entry.file || !DiskPathOf(*entry.file, program)) continue;
      const std::u16string* arguments = params_.showPanel ? nullptr : &kHidePanel;
      // As the user who started setup.exe, not with its administrator token; where
      // no desktop shell takes the request, the installer starts it itself.
      if (StartThroughShell(program, arguments, SW_SHOW)) {
        Event(u"program " + program + u" started through the desktop shell");
      } else {
        Step(u"program " + program + u" started", [&] { return RunCommand(program, arguments, 0, SW_SHOW); });
      }
      Pause(kLaunchPauseMs);
    }
  }

  // The log's own record comes last. A log whose file could not be kept up to
  // date is written whole, as it would have been at the end.
  // False when the log had to be written whole and that failed.
  bool FinishLog() {
    bool written = true;
    if (journal_.intact()) {
      AppendLogText(log_, LogFile, logPath_);
      journal_.Close();
    } else {
      journal_.Close();
      written = WriteInstallLog(logPath_, log_);
    }
    ClearInstallMarker(logPath_);
    return written;
  }

  // R1 to R3: every recorded change undone, newest first, then the empty folders.
  // The log on disk goes after the records it lists, so that a rollback that is
  // killed is completed by the next run.
  void RollBack() {
    Phase(u"rollback", Stopped::Runs);
    UndoHooks hooks;
    hooks.status = [this](std::uint32_t code, std::u16string_view text) {
      std::u16string copy(text);
      Report(code, &copy);
    };
    if (ShouldPause(params_.unattended)) hooks.pause = [](std::uint32_t ms) { Sleep(ms); };
    for (auto record = log_.records.rbegin(); record != log_.records.rend(); ++record) {
      if (runLog_) runLog_->Write(u"rollback: " + DescribeLogRecord(*record));
      UndoLogRecord(*record, UndoPass::Rollback, hooks);
      Pause(kRollbackRecordPauseMs);
    }
    journal_.Discard();
    if (haveLogPath_) ClearInstallMarker(logPath_);
    if (haveInstallRoot_) RemoveEmptyFolders(Tree().extractionRoot);
    // Fails harmlessly while the company folder holds anything else.
    if (haveCompanyDir_) RemoveDirectoryW(W(companyDir_));
    RemoveRecordedFolders(log_);
    Status(kProgressCancelled, nullptr, kCancelPauseMs);
  }

  InstallPlan& plan_;
  const WorkerParams params_;  // this run's own copy: the window may start another
  int hidRuns_ = 1;
  bool amd64_ = false;
  std::uint32_t stepsDone_ = 0;
  std::uint32_t stepsTotal_ = 0;
  const HWND window_;
  RunLog* const runLog_ = params_.runLog.get();  // the copy of the parameters keeps it alive
  InstallLog log_;
  InstallJournal journal_;  // after the log: it detaches from it first
  std::u16string logPath_;
  bool haveLogPath_ = false;
  std::u16string companyDir_;
  bool haveCompanyDir_ = false;
  bool haveInstallRoot_ = false;
  std::uint64_t bytesWritten_ = 0;  // package and system-folder files, for the uninstall entry
};

}  // namespace

bool StartInstallWorker(InstallPlan& plan, const WorkerParams& params) {
  if (plan.workerThread) {
    plan.runFlag = false;
    plan.workerThread.reset();
  }
  plan.workerParams = params;
  plan.runFlag = true;
  HANDLE thread = CreateThread(nullptr, 0, InstallWorker, &plan, 0, nullptr);
  if (!thread) {
    plan.runFlag = false;
    return false;
  }
  plan.workerThread = std::make_unique<Win32WorkerThread>(thread);
  return true;
}

DWORD WINAPI InstallWorker(void* plan) {
  auto& installPlan = *static_cast<InstallPlan*>(plan);
  // Nothing may unwind out of a thread routine. Should memory run out half-way,
  // the window is still told that the worker has ended, so that it closes.
  try {
    InstallRun run(installPlan);
    run.Execute();
  } catch (...) {
    installPlan.runFlag.store(false);
    SendProgress(static_cast<HWND>(installPlan.workerParams.window), kProgressDone, nullptr);
  }
  return 0;
}

}  // namespace touch
