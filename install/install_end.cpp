// The end of an installation; see install_end.h.
#include "install/install_end.h"

#include "core/disk_path.h"
#include "install/service_phase.h"
#include "removal/shared_documents.h"
#include "removal/undo_record.h"
#include "system/file_write.h"
#include "system/folder_ops.h"
#include "system/install_marker.h"
#include "system/kept_aside_files.h"
#include "system/link_guard.h"
#include "system/process_control.h"
#include "system/shell_launch.h"
#include "system/watched_pause.h"
#include "system/win_handles.h"

namespace touch {
namespace {

// The log's own record comes last. A log whose file could not be kept up to
// date is written whole, as it would have been at the end. A failure when the log
// did not reach the disk whole either way: the installation then fails, since
// nobody could undo it.
Result FinishLog(InstallRun& run) {
  Result written = Done();
  if (run.journal.intact()) {
    AppendLogText(run.log, LogFile, run.logPath);
    if (!run.journal.Close()) written = Failed(0);
  } else {
    run.journal.Close();
    // The whole log goes as the package files go, never through a link and only
    // below the product folder: one the journal could not take away (Wine keeps
    // such links) is not written through either.
    AppendLogText(run.log, LogFile, run.logPath);
    if (run.productPlace.empty() || !LogIsReadableAt(run.logPath, run.log)) {
      written = Failed(0);
    } else {
      const std::string image = SerializeInstallLog(run.log);
      written = WriteWholeOrNothing(run.logPath, run.productPlace, reinterpret_cast<const std::uint8_t*>(image.data()),
                                    image.size(), CREATE_ALWAYS);
    }
  }
  // A log that failed keeps the note: the rollback that follows clears it.
  if (written) ClearInstallMarker(run.logPath);
  return written;
}

// As the user who is logged on, through the desktop shell, never with the
// installer's own token (which is elevated, or SYSTEM's under a deployment tool):
// where no desktop shell takes the request, the program is not started. A silent
// run from the command line starts nothing unless /launch asks.
void StartProgramsAfterInstallation(InstallRun& run) {
  static const std::u16string kHidePanel = u"-h";
  if (!run.params.launchPrograms) {
    if (!run.plan.launchAfterInstall.empty())
      run.report.Event(u"programs: none started, a silent run starts them only with /launch");
    return;
  }
  for (const FileRef& entry : run.plan.launchAfterInstall) {
    std::u16string program;
    if (!entry.file || !DiskPathOf(*entry.file, program)) continue;
    const std::u16string* arguments = run.params.showPanel ? nullptr : &kHidePanel;
    if (StartThroughShell(program, arguments, SW_SHOW)) {
      run.report.Event(u"program " + program + u" started through the desktop shell");
    } else {
      run.report.Event(u"program " + program + u": not started, no desktop shell took it");
    }
    run.report.Pause(kLaunchPauseMs);
  }
}

}  // namespace

bool KeepInstallation(InstallRun& run) {
  InstallReport& report = run.report;
  report.Phase(u"start the services and write the install log", WhenStopped::Unnoted);
  // What an earlier version's programs left there for all users goes before the
  // new services start (shared_documents.h says why).
  DeleteSharedCompanyFolder(run.plan.companyFolder);
  StartServices(run);
  // A log that is not whole on disk fails the installation as a file does.
  if (run.haveLogPath && !report.Step(u"install log " + run.logPath, [&] { return FinishLog(run); })) {
    report.Report(kProgressErrorFile, &run.logPath);
    run.Fail();
    RollBackInstallation(run);
    return false;
  }
  // The files kept aside were replaced for good, as an installation replaces them.
  for (const std::u16string& aside : run.keptAside) DeleteEntryItself(aside, run.productPlace);
  report.AdvanceTo(report.stepsTotal());  // full at completion, whatever was passed over
  if (run.restartRequired) {
    report.Event(u"installation: a driver is in place once the machine restarts (exit code 3010)");
    report.Report(kProgressRestartRequired, nullptr);
  }
  report.Status(kProgressComplete, nullptr, kCompletePauseMs);
  report.Phase(u"programs started after the installation", WhenStopped::Unnoted);
  StartProgramsAfterInstallation(run);
  return true;
}

void RollBackInstallation(InstallRun& run) {
  InstallReport& report = run.report;
  report.Phase(u"rollback", WhenStopped::Noted);
  UndoHooks hooks;
  hooks.status = [&report](std::uint32_t code, std::u16string_view text) {
    std::u16string copy(text);
    report.Report(code, &copy);
  };
  if (report.watched()) hooks.pause = [](std::uint32_t ms) { PauseForSomeoneWatching(ms); };
  KeptAsideFiles kept;
  hooks.keptAside = &kept;
  for (auto record = run.log.records.rbegin(); record != run.log.records.rend(); ++record) {
    if (RunLog* runLog = report.runLog()) runLog->Write(u"rollback: " + DescribeLogRecord(*record));
    // The run's own files lie below the product folder; its other records are
    // bounded by their own folders.
    UndoLogRecord(*record, UndoPass::Rollback, hooks, record->type == LogFile ? run.productPlace : std::u16string());
    report.Pause(kRollbackRecordPauseMs);
  }
  run.journal.Discard();
  if (run.haveLogPath) ClearInstallMarker(run.logPath);
  // Only the folders this run made go, deepest first; each fails harmlessly while
  // it holds anything else.
  for (auto folder = run.madeFolders.rbegin(); folder != run.madeFolders.rend(); ++folder)
    RemoveDirectoryW(W(*folder));
  RemoveRecordedFolders(run.log);
  report.Status(kProgressCancelled, nullptr, kCancelPauseMs);
}

}  // namespace touch
