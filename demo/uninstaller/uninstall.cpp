// uninstall.exe: the sample product's uninstaller, installed beside uninstall.log
// and named by the Add/Remove Programs entry. It removes the installation recorded
// in that log with the removal worker, the same undo the installer runs before it
// installs again.
//
// The installed copy cannot remove itself: the log lists it as an installed file
// and as a program whose processes are ended before deletion. So the installed copy
// copies itself into a new private folder below the temporary folder (random name,
// writable by administrators only), starts that copy with the install folder, a
// handle to itself and an event, and waits. The copy removes everything but the
// installed copy's own file, the log and the folders, then sets the event; the
// installed copy ends with 0, and the copy, once it has gone, deletes the rest and
// then itself and its private folder (at the next restart where a running
// program's file cannot go at once). The copy's deletion at the next restart is
// asked for as soon as the copy exists, so that a removal killed at any moment
// leaves no copy for ever; and every run of the uninstaller (and of setup.exe)
// removes the private folders that earlier runs left (system/private_temp_folder.h).
// Before it sets the event the copy puts the removal's exit code into a shared
// number, and the installed copy ends with it; when the copy ends before it sets
// the event, the installed copy ends with the copy's exit code. So whoever started
// the uninstaller (a person or a deployment tool) learns the outcome: 0 removed,
// 3010 removed once the machine restarts (a file was held open), 1603 failed.
// Declining the question ends it with 1602, a folder without an installation log
// with 1605, a switch it does not know with 87 (nothing changed).
//
//   uninstall.exe [/quiet] [/norestart] [/log=PATH]  ask (unless /quiet), then hand over
//   uninstall.exe /remove FOLDER HANDLE [/signal EVENT] [/outcome MAPPING] [/quiet] [/log=PATH]
//                                                    the temporary copy's work
//
// /log=PATH writes a run log: a full path on a local drive, or a plain file name,
// which goes into the product's folder below the Windows temporary folder (as a
// name in setup.exe's Log setting does). A link, a device or a share is never
// written. The installed copy starts it, the temporary copy adds its lines to it.
// Switches are matched in any case, with "/" or "-": /quiet also as /S, /silent,
// /verysilent and /qn, the spellings deployment tools use; /norestart is accepted and changes nothing (the uninstaller never restarts).
#include <windows.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "core/command_line.h"
#include "core/path_helpers.h"
#include "core/run_log.h"
#include "core/text16.h"
#include "removal/record_scope.h"
#include "removal/removal_worker.h"
#include "system/console_text.h"
#include "system/dll_search.h"
#include "system/file_delete.h"
#include "system/folder_ops.h"
#include "system/link_guard.h"
#include "system/own_program.h"
#include "system/path_exists.h"
#include "system/private_temp_folder.h"
#include "system/run_log_file.h"
#include "system/version_info.h"
#include "system/win_handles.h"

namespace touch {
namespace {

constexpr wchar_t kCaption[] = L"Touch Screen Uninstall";
// How long the temporary copy waits for the installed copy to end.
constexpr DWORD kHandOverLimitMs = 30000;
// The exit code of a removal that could not be done (Windows Installer's "fatal
// error during installation").
constexpr int kRemovalFailed = 1603;
// Windows Installer's codes for a removal the person declined, for a product that
// is not installed, and for a command line that is not understood.
constexpr int kRemovalDeclined = 1602;
constexpr int kNothingInstalled = 1605;
constexpr int kBadCommandLine = 87;

enum UninstallSwitch : int { kQuiet, kNoRestart, kLog, kRemove, kSignal, kOutcome };
constexpr SwitchSpelling kSwitches[] = {
    {u"quiet", kQuiet, SwitchValue::None},      {u"s", kQuiet, SwitchValue::None},
    {u"silent", kQuiet, SwitchValue::None},     {u"verysilent", kQuiet, SwitchValue::None},
    {u"qn", kQuiet, SwitchValue::None},         {u"norestart", kNoRestart, SwitchValue::None},
    {u"log", kLog, SwitchValue::Required},      {u"remove", kRemove, SwitchValue::None},
    {u"signal", kSignal, SwitchValue::None},    {u"outcome", kOutcome, SwitchValue::None},
};
// A removal that the system completes at the next restart (Windows Installer's
// "restart required").
constexpr int kRemovalRestart = 3010;

struct Options {
  bool quiet = false;
  bool remove = false;
  std::u16string folder;
  std::u16string handle;
  std::u16string signal;
  std::u16string outcome;
  std::u16string log;  // the run log's name as given; empty: none
  std::u16string fault;  // the first argument not understood; empty: none
};

Options ParseOptions() {
  Options options;
  const std::vector<std::u16string> args = SplitArguments(U(GetCommandLineW()));
  for (std::size_t i = 0; i < args.size() && options.fault.empty(); ++i) {
    SwitchMatch m;
    if (MatchSwitch(args[i], kSwitches, m) != MatchResult::Matched) {
      options.fault = args[i];
      continue;
    }
    switch (static_cast<UninstallSwitch>(m.id)) {
      case kQuiet: options.quiet = true; break;
      case kNoRestart: break;
      case kLog: options.log = *m.value; break;
      // The temporary copy's own arguments follow its switches.
      case kRemove:
        if (i + 2 >= args.size()) {
          options.fault = args[i];
          break;
        }
        options.remove = true;
        options.folder = args[++i];
        options.handle = args[++i];
        break;
      case kSignal:
        if (i + 1 >= args.size()) {
          options.fault = args[i];
          break;
        }
        options.signal = args[++i];
        break;
      case kOutcome:
        if (i + 1 >= args.size()) {
          options.fault = args[i];
          break;
        }
        options.outcome = args[++i];
        break;
    }
  }
  return options;
}

void Tell(const Options& options, const std::u16string& text, UINT type) {
  if (!options.quiet) MessageBoxW(nullptr, W(text), kCaption, type);
}

// The run log asked for with /log=, or null; path receives its file. Both copies
// add to it.
std::shared_ptr<RunLog> OpenLog(const Options& options, const std::u16string& self, std::u16string* path = nullptr) {
  if (options.log.empty()) return nullptr;
  std::shared_ptr<RunLog> log = OpenRunLog(RunLogRequest::CommandLinePath, options.log, nullptr, path);
  if (log) {
    std::u16string version;
    if (!ReadProductVersion(self, version)) version = u"(no version)";
    log->Write(u"uninstaller " + version + u" started: " + self + u" on " + WindowsVersionText());
  }
  return log;
}

// The last line of each copy's part of the log.
int Ending(RunLog* log, int code, std::u16string_view meaning) {
  Note(log, u"exit code " + Decimal(static_cast<std::uint32_t>(code)) + u": " + std::u16string(meaning));
  return code;
}

// An inherited handle as the copy reads it back from its command line.
std::u16string HandleText(HANDLE handle) {
  wchar_t text[32];
  std::swprintf(text, 32, L"%lu", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(handle)));
  return U(text);
}

UniqueHandleNull HandleFromText(const std::u16string& text) {
  wchar_t* end = nullptr;
  const unsigned long value = std::wcstoul(W(text), &end, 10);
  return UniqueHandleNull(value != 0 ? reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(value)) : nullptr);
}

// The exit code the copy hands the installed copy: one number in memory that both
// processes map (the installed copy creates it inheritable).
class SharedOutcome {
 public:
  explicit SharedOutcome(UniqueHandleNull mapping) : mapping_(std::move(mapping)) {
    if (mapping_) view_ = MapViewOfFile(mapping_.get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(LONG));
  }
  ~SharedOutcome() {
    if (view_) UnmapViewOfFile(view_);
  }
  SharedOutcome(const SharedOutcome&) = delete;
  SharedOutcome& operator=(const SharedOutcome&) = delete;

  HANDLE handle() const { return mapping_.get(); }
  bool Set(int code) {
    if (!view_) return false;
    InterlockedExchange(static_cast<volatile LONG*>(view_), code);
    return true;
  }
  int Get(int otherwise) const {
    return view_ ? static_cast<int>(InterlockedCompareExchange(static_cast<volatile LONG*>(view_), 0, 0))
                 : otherwise;
  }

 private:
  UniqueHandleNull mapping_;
  void* view_ = nullptr;
};

// The path of the installed copy, from the handle it gave this copy.
std::u16string ImagePathOf(HANDLE process) {
  wchar_t path[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  if (!process || !QueryFullProcessImageNameW(process, 0, path, &size)) return {};
  return U(path, size);
}

// The installed copy: confirm, copy to the temporary folder, start the copy, wait.
int HandOver(const Options& options) {
  std::u16string self;
  if (!OwnProgramPath(self)) return kRemovalFailed;
  std::u16string logFile;
  const std::shared_ptr<RunLog> runLog = OpenLog(options, self, &logFile);
  RunLog* log = runLog.get();
  for (const std::u16string& swept : RemoveStalePrivateFolders())
    Note(log, u"temporary copy of an earlier run removed: " + swept);
  const std::u16string folder = CutLastComponent(self);
  std::u16string logPath;
  if (!JoinPath(logPath, {folder, u"uninstall.log"}) || !FileExists(logPath)) {
    Tell(options, u"No installation of the touch screen software was found in " + folder + u".",
         MB_OK | MB_ICONERROR);
    return Ending(log, kNothingInstalled, u"no installation log in " + folder);
  }
  if (!options.quiet &&
      MessageBoxW(nullptr, L"Remove the touch screen software and all of its components from this computer?",
                  kCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
    return Ending(log, kRemovalDeclined, u"the user kept the installation");

  // The copy runs elevated from a folder of its own that nobody else can write to:
  // a predictable name in the user's temporary folder could be prepared beforehand.
  PrivateTempFolder place;
  if (!place.Create()) {
    const DWORD error = GetLastError();
    Tell(options, u"The uninstaller could not copy itself to the temporary folder.", MB_OK | MB_ICONERROR);
    return Ending(log, kRemovalFailed, u"no private temporary folder, error " + SystemError(error));
  }
  const std::u16string& temp = place.path();
  // The copy's name tells it apart from the installed copy in a process list.
  wchar_t name[64];
  std::swprintf(name, 64, L"touch-uninstall-%lu.exe", GetCurrentProcessId());
  std::u16string copy;
  if (!JoinPath(copy, {temp, U(name)}) || !CopyFileW(W(self), W(copy), TRUE)) {
    const DWORD error = GetLastError();
    RemoveDirectoryW(W(temp));
    Tell(options, u"The uninstaller could not copy itself to the temporary folder.", MB_OK | MB_ICONERROR);
    return Ending(log, kRemovalFailed, u"no temporary copy, error " + SystemError(error));
  }
  // Asked for at once: whenever this run or its copy is killed from here on, the
  // next restart takes the copy and its folder away (a run that ends normally
  // removes them itself, and the request then finds nothing).
  place.RemoveAtRestart(copy);

  // The copy inherits a handle to this process, on which it waits before it
  // deletes this program's file, and the event that tells this process to end.
  HANDLE rawSelf = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &rawSelf,
                       SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, TRUE, 0)) {
    DeleteFileW(W(copy));
    RemoveDirectoryW(W(temp));
    return Ending(log, kRemovalFailed, u"no handle for the temporary copy");
  }
  UniqueHandleNull selfHandle(rawSelf);
  SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
  UniqueHandleNull removed(CreateEventW(&inherited, TRUE, FALSE, nullptr));
  SharedOutcome outcome(UniqueHandleNull(
      CreateFileMappingW(INVALID_HANDLE_VALUE, &inherited, PAGE_READWRITE, 0, sizeof(LONG), nullptr)));
  if (!removed || !outcome.Set(0)) {
    DeleteFileW(W(copy));
    RemoveDirectoryW(W(temp));
    return Ending(log, kRemovalFailed, u"no event for the temporary copy");
  }
  std::u16string command = QuotedCommand(copy) + u" /remove \"" + folder + u"\" " + HandleText(rawSelf) +
                           u" /signal " + HandleText(removed.get()) + u" /outcome " + HandleText(outcome.handle());
  if (options.quiet) command += u" /quiet";
  // The copy runs elsewhere: it gets the log's full path.
  if (runLog && !logFile.empty()) command += u" \"/log=" + logFile + u"\"";

  // Noted first: the copy's lines follow.
  Note(log, u"the removal is handed over to " + copy);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  // The copy runs in the temporary folder: a current folder inside the installation
  // would keep that folder from being removed.
  if (!CreateProcessW(W(copy), W(command.data()), nullptr, nullptr, TRUE, 0, nullptr, W(temp), &startup,
                      &process)) {
    const DWORD error = GetLastError();
    DeleteFileW(W(copy));
    RemoveDirectoryW(W(temp));
    Tell(options, u"The uninstaller could not be started.", MB_OK | MB_ICONERROR);
    return Ending(log, kRemovalFailed, u"the temporary copy did not start, error " + SystemError(error));
  }
  CloseHandle(process.hThread);
  UniqueHandleNull copyProcess(process.hProcess);
  const HANDLE waits[] = {removed.get(), copyProcess.get()};
  if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0) {
    const int code = outcome.Get(0);
    return Ending(log, code,
                  code == 0      ? u"the temporary copy has removed the product"
                  : code == 3010 ? u"the temporary copy has removed the product; files held open go at the next restart"
                                 : u"the temporary copy could not remove every file");
  }
  DWORD code = kRemovalFailed;
  GetExitCodeProcess(copyProcess.get(), &code);
  return Ending(log, static_cast<int>(code), u"the temporary copy ended before the removal was done");
}

// The removal leaves what the product made at run time and never logged: the
// driver batches note their runs in driver-runs.log in the product folder, which
// the package now ships so that the log lists it, but an installation from an
// older package has it unlogged. That note goes, then every folder of the
// installation that is left empty; a file the user put there keeps its folder. Only the folder the log names as
// its product folder is touched, so a log copied elsewhere sweeps nothing, and the
// company folder only when the log names one: a product folder given on the
// command line has none, and the folder that holds it stays.
struct LoggedFolders {
  std::u16string product, company;
};

constexpr char16_t kDriverRunNotes[] = u"driver-runs.log";

void RemoveLeftovers(const std::u16string& folder, const LoggedFolders& logged) {
  const std::u16string& product = logged.product;
  std::u16string notes;
  if (product.empty() || !SamePath(product, folder)) return;
  // Like every file of the removal, only from the product folder as it is on disk.
  std::u16string place;
  if (JoinPath(notes, {product, kDriverRunNotes}) && FinalPathOf(product, place))
    DeleteInstalledFile(notes, WhenHeld::Leave, place);
  RemoveEmptyFolders(product);
  // Only an empty company folder goes: other products of the company may live there.
  if (!logged.company.empty()) RemoveDirectoryW(W(logged.company));
}

// The temporary copy: remove, let the installed copy go, remove what is left,
// schedule own deletion.
int Remove(const Options& options) {
  UniqueHandleNull installed = HandleFromText(options.handle);
  UniqueHandleNull removed = HandleFromText(options.signal);
  SharedOutcome outcome(HandleFromText(options.outcome));
  RemovalJob job;
  // The installed copy's program goes last, once it has ended: it is waiting for
  // the outcome of this removal, which every record but the last files has made.
  auto letInstalledCopyGo = [&] {
    outcome.Set(RemovalExitCode(job));
    if (removed) SetEvent(removed.get());
    if (installed) WaitForSingleObject(installed.get(), kHandOverLimitMs);
  };

  std::u16string self;
  const bool haveSelf = OwnProgramPath(self);
  const std::shared_ptr<RunLog> runLog = haveSelf ? OpenLog(options, self) : nullptr;
  RunLog* log = runLog.get();

  int rc = 0;
  std::u16string logPath;
  job.runLog = log;
  std::u16string refusal;
  if (!JoinPath(logPath, {options.folder, u"uninstall.log"}) || !LoadRemovalLog(job, logPath, &refusal)) {
    Note(log, u"installation log " + logPath + u": " + (refusal.empty() ? u"cannot be read" : u"not obeyed, " + refusal) +
                  u", nothing removed");
    Tell(options, u"The installation log " + logPath + u" could not be read.", MB_OK | MB_ICONERROR);
    rc = kRemovalFailed;
  } else {
    LoggedFolders logged;
    if (!job.log->productFolder.empty()) {
      const RecordScope scope(*job.log, logPath);
      logged = {scope.productFolder(), scope.companyFolder()};
    }
    job.runningProgram = ImagePathOf(installed.get());
    job.beforeLastFiles = letInstalledCopyGo;
    Note(log, u"removing the installation recorded in " + logPath);
    if (StartRemoval(job)) {
      WaitForSingleObject(job.thread.get(), INFINITE);
      StopRemoval(job);
      RemoveLeftovers(options.folder, logged);
      rc = RemovalExitCode(job);
      Note(log, u"installation removed from " + options.folder);
      Tell(options,
           rc == kRemovalRestart
               ? u"The touch screen software has been removed. Some of its files are in use and will be deleted "
                 u"when the computer restarts."
               : u"The touch screen software has been removed from this computer.",
           MB_OK | MB_ICONINFORMATION);
    } else {
      StopRemoval(job);
      rc = kRemovalFailed;
    }
  }

  RemoveOwnPrivateCopy();
  return Ending(log, rc,
                rc == 0                 ? u"the product was removed"
                : rc == kRemovalRestart ? u"the product was removed; a restart deletes the files held open"
                                        : u"the removal failed");
}

}  // namespace
}  // namespace touch

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  touch::LimitDllSearchToSystemFolder();
  const touch::Options options = touch::ParseOptions();
  if (!options.fault.empty()) {
    // Nothing is touched; whoever started the uninstaller learns why.
    const std::u16string text = u"Not understood: " + options.fault +
                                u"\r\n\r\nuninstall.exe [/quiet | /S | /silent | /verysilent | /qn] [/norestart] "
                                u"[/log=PATH]\r\n";
    if (!touch::WriteToConsole(text) && !options.quiet)
      MessageBoxW(nullptr, touch::W(text), touch::kCaption, MB_OK | MB_ICONERROR);
    return touch::kBadCommandLine;
  }
  return options.remove ? touch::Remove(options) : touch::HandOver(options);
}
