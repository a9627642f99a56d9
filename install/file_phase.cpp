// The file phase; see file_phase.h.
#include "install/file_phase.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "core/disk_path.h"
#include "core/kept_aside.h"
#include "core/path_helpers.h"
#include "install/found_aside.h"
#include "system/file_write.h"
#include "system/full_path.h"
#include "system/link_guard.h"
#include "system/path_exists.h"
#include "system/win_handles.h"

namespace touch {
namespace {

// Creates (or replaces) the file in its turn and writes its contents. A write that
// does not put every byte on disk leaves a damaged file behind, so it fails the
// file just as a creation that fails does.
FileWriteOutcome WritePackageFile(const InstallRun& run, const std::u16string& path, const PackageFile& file) {
  return WriteFileBytes(path, run.productPlace, file.data, file.size, CREATE_ALWAYS);
}

// Makes the file ahead of its turn only where nothing of that name exists yet (a
// file found there is left for its turn); it leaves a whole new file or nothing.
bool WriteNewPackageFile(const InstallRun& run, const std::u16string& path, const PackageFile& file) {
  return WriteWholeOrNothing(path, run.productPlace, file.data, file.size, CREATE_NEW).ok;
}

// A file that is there already (the user's own, or one an earlier installation
// did not record) is renamed aside in its folder rather than overwritten, so that a
// rollback can put it back. Where that cannot be done (the name would be too long,
// a file of the aside name is there, the file is held) it is written over as before.
void KeepAside(InstallRun& run, const std::u16string& path) {
  std::u16string aside;
  if (!FileExists(path) || IsLinkEntry(path) || !KeptAsidePath(path, aside)) return;
  if (!MoveFileExW(W(path), W(aside), 0)) return;
  run.keptAside.push_back(aside);
  run.report.Event(u"file " + path + u" was there before: kept aside as " + FileNameOf(aside));
}

struct FileJob {
  const PackageFile* file = nullptr;
  std::u16string path;
  bool fits = false;
  bool inside = false;
  bool madeAhead = false;  // made new, whole, by MakeAhead
};

// Makes the run's new files on this thread and one more, each taking the next
// file nobody has taken; files that exist already wait for their turn. Without a
// second thread every file simply waits for its turn.
void MakeAhead(const InstallRun& run, std::vector<FileJob>& jobs) {
  std::atomic<std::size_t> next{0};
  auto work = [&run, &jobs, &next] {
    for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) {
      FileJob& job = jobs[i];
      if (job.inside) job.madeAhead = WriteNewPackageFile(run, job.path, *job.file);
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
void DropAhead(InstallRun& run, std::vector<FileJob>& jobs, std::size_t from) {
  run.journal.Withdraw();
  for (std::size_t i = from; i < jobs.size(); ++i) {
    if (jobs[i].madeAhead) DeleteEntryItself(jobs[i].path, run.productPlace);
    jobs[i].madeAhead = false;
  }
}

// Files first to end-1, in their turn: each one's status line, its outcome and
// its record, and on a failure the error box and the end of the phase. The files
// made ahead are taken as they are; a failure or a stop deletes those whose turn
// has not come, so the disk holds what a run of one file after the other leaves.
void WriteFileRun(InstallRun& run, std::size_t first, std::size_t end) {
  InstallReport& report = run.report;
  const PackageTree& tree = run.Tree();
  std::vector<FileJob> jobs(end - first);
  std::vector<LogRecord> records;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    FileJob& job = jobs[i];
    job.file = tree.allFiles[first + i].get();
    job.fits = DiskPathOf(*job.file, job.path);
    // The names are plain, so this only fails where the system reads the path
    // differently from how it was joined, or where the product folder's own place
    // could not be taken; such a file is not written anywhere. Each write checks
    // its own handle against that place as well.
    job.inside = job.fits && !run.productPlace.empty() && FullPathBelow(job.path, tree.extractionRoot);
    if (job.inside) records.push_back(MakeLogText(LogFile, job.path));
  }
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (!run.Running()) {
      DropAhead(run, jobs, i);
      return;
    }
    const FileJob& job = jobs[i];
    const InstallReport::StepOnExit step(report);
    std::u16string shown = job.fits ? job.path : ShownPathOf(*job.file);
    report.Status(kProgressCopyFile, &shown, kFilePauseMs);
    if (i == 0) {
      // On disk the records come first: a kill while the files are being made
      // leaves each of them on record.
      if (!records.empty()) run.journal.WriteAhead(records);
      if (jobs.size() > 1) MakeAhead(run, jobs);
    }
    if (!job.madeAhead && job.inside) KeepAside(run, job.path);
    FileWriteOutcome result =
        job.madeAhead ? FileWriteOutcome{FileWrite::Written, 0}
        : job.inside  ? WritePackageFile(run, job.path, *job.file)
                      : FileWriteOutcome{FileWrite::NotCreated,
                                         static_cast<DWORD>(job.fits ? ERROR_ACCESS_DENIED : ERROR_FILENAME_EXCED_RANGE)};
    report.Outcome(u"file " + shown, result.state == FileWrite::Written, result.error);
    // A partly written file exists and goes with the rollback (once, however
    // often it is tried).
    bool recorded = result.state != FileWrite::NotCreated;
    if (recorded) AppendLogText(run.log, LogFile, job.path);
    if (result.state == FileWrite::Written) {
      run.bytesWritten += job.file->size;
      continue;
    }
    DropAhead(run, jobs, i + 1);
    // The box names the reason; the person may free the file (end the program
    // that holds it, make room) and have the same file tried again, recorded
    // ahead as every file is.
    while (report.AskRetryFile(shown, result.error) && job.inside && run.Running()) {
      if (!recorded) run.journal.WriteAhead({MakeLogText(LogFile, job.path)});
      result = WritePackageFile(run, job.path, *job.file);
      report.Outcome(u"file " + shown + u" (tried again)", result.state == FileWrite::Written, result.error);
      if (result.state == FileWrite::NotCreated) {
        if (!recorded) run.journal.Withdraw();
      } else if (!recorded) {
        AppendLogText(run.log, LogFile, job.path);
        recorded = true;
      }
      if (result.state == FileWrite::Written) break;
    }
    if (result.state != FileWrite::Written) {
      run.Fail();
      return;
    }
    run.bytesWritten += job.file->size;
    // The files after it were taken back: they are made in their turn now, their
    // records ahead of them again.
    std::vector<LogRecord> rest;
    for (std::size_t k = i + 1; k < jobs.size(); ++k)
      if (jobs[k].inside) rest.push_back(MakeLogText(LogFile, jobs[k].path));
    if (!rest.empty()) run.journal.WriteAhead(rest);
  }
}

}  // namespace

void WritePackageFiles(InstallRun& run) {
  // The services and programs are stopped: nothing found holds its file now.
  MoveFoundEntriesAside(run);
  run.journal.HoldFlushes(true);
  const std::size_t count = run.Tree().allFiles.size();
  const std::size_t ahead = run.report.watched() ? 1 : kFilesAhead;
  for (std::size_t first = 0; first < count && run.Running(); first += ahead)
    WriteFileRun(run, first, std::min(count, first + ahead));
  run.journal.HoldFlushes(false);
}

}  // namespace touch
