// uninstall.exe: the sample product's uninstaller, installed beside uninstall.log
// and named by the Add/Remove Programs entry. It removes the installation recorded
// in that log with the removal worker, the same undo the installer runs before it
// installs again.
//
// The installed copy cannot remove itself: the log lists it as an installed file
// and as a program whose processes are ended before deletion. So the installed copy
// only copies itself to the temporary folder, starts that copy with the install
// folder and a handle to itself, and ends; the copy waits for it to be gone, runs
// the removal, and has its own file deleted at the next restart.
//
//   uninstall.exe [/quiet]                      ask (unless /quiet), then hand over
//   uninstall.exe /remove FOLDER HANDLE [/quiet]  the temporary copy's work
#include <windows.h>
#include <shellapi.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "core/path_helpers.h"
#include "core/text16.h"
#include "removal/removal_worker.h"
#include "system/folder_ops.h"
#include "system/win_handles.h"

namespace touch {
namespace {

constexpr wchar_t kCaption[] = L"Touch Screen Uninstall";
// How long the temporary copy waits for the installed copy to end.
constexpr DWORD kHandOverLimitMs = 30000;

struct Options {
  bool quiet = false;
  bool remove = false;
  std::u16string folder;
  std::u16string handle;
};

struct LocalFreer {
  void operator()(LPWSTR* p) const { LocalFree(p); }
};

Options ParseOptions() {
  Options options;
  int argc = 0;
  std::unique_ptr<LPWSTR, LocalFreer> argv(CommandLineToArgvW(GetCommandLineW(), &argc));
  if (!argv) return options;
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.push_back(U(argv.get()[i]));
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == u"/quiet") {
      options.quiet = true;
    } else if (args[i] == u"/remove" && i + 2 < args.size()) {
      options.remove = true;
      options.folder = args[++i];
      options.handle = args[++i];
    }
  }
  return options;
}

bool ModulePath(std::u16string& out) {
  wchar_t path[MAX_PATH] = {};
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return false;
  out = U(path, n);
  return true;
}

bool FileExists(const std::u16string& path) {
  DWORD a = GetFileAttributesW(W(path));
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

void Tell(const Options& options, const std::u16string& text, UINT type) {
  if (!options.quiet) MessageBoxW(nullptr, W(text), kCaption, type);
}

// The installed copy: confirm, copy to the temporary folder, start the copy.
int HandOver(const Options& options) {
  std::u16string self;
  if (!ModulePath(self)) return 1;
  const std::u16string folder = CutLastComponent(self);
  std::u16string logPath;
  if (!JoinPath(logPath, {folder, u"uninstall.log"}) || !FileExists(logPath)) {
    Tell(options, u"No installation of the touch screen software was found in " + folder + u".",
         MB_OK | MB_ICONERROR);
    return 1;
  }
  if (!options.quiet &&
      MessageBoxW(nullptr, L"Remove the touch screen software and all of its components from this computer?",
                  kCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
    return 0;

  wchar_t tempBuffer[MAX_PATH] = {};
  DWORD n = GetTempPathW(MAX_PATH, tempBuffer);
  if (n == 0 || n >= MAX_PATH) return 1;
  std::u16string temp = U(tempBuffer, n);
  while (temp.size() > 3 && temp.back() == u'\\') temp.pop_back();
  wchar_t name[64];
  std::swprintf(name, 64, L"touch-uninstall-%lu.exe", GetCurrentProcessId());
  std::u16string copy;
  if (!JoinPath(copy, {temp, U(name)}) || !CopyFileW(W(self), W(copy), FALSE)) {
    Tell(options, u"The uninstaller could not copy itself to the temporary folder.", MB_OK | MB_ICONERROR);
    return 1;
  }

  // The copy inherits a handle to this process and waits on it before it starts.
  HANDLE rawSelf = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &rawSelf, SYNCHRONIZE,
                       TRUE, 0)) {
    DeleteFileW(W(copy));
    return 1;
  }
  UniqueHandleNull selfHandle(rawSelf);
  wchar_t handleText[32];
  std::swprintf(handleText, 32, L"%lu", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(rawSelf)));
  std::u16string command = QuotedCommand(copy) + u" /remove \"" + folder + u"\" " + U(handleText);
  if (options.quiet) command += u" /quiet";

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  // The copy runs in the temporary folder: a current folder inside the installation
  // would keep that folder from being removed.
  if (!CreateProcessW(W(copy), W(command.data()), nullptr, nullptr, TRUE, 0, nullptr, W(temp), &startup,
                      &process)) {
    DeleteFileW(W(copy));
    Tell(options, u"The uninstaller could not be started.", MB_OK | MB_ICONERROR);
    return 1;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}

bool SameFolder(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// The removal leaves what the product made at run time and never logged: the
// driver batches note their runs in driver-runs.log in the product folder. That
// note goes, then every folder of the installation that is left empty; a file the
// user put there keeps its folder. Only the folder the log names as
// base\company\product is touched, so a log copied elsewhere sweeps nothing.
struct LoggedFolders {
  std::u16string base, company, product;
};

constexpr char16_t kDriverRunNotes[] = u"driver-runs.log";

void RemoveLeftovers(const std::u16string& folder, const LoggedFolders& logged) {
  std::u16string company, product, notes;
  if (logged.company.empty() || logged.product.empty()) return;
  if (!JoinPath(company, {logged.base, logged.company}) || !JoinPath(product, {company, logged.product}))
    return;
  if (!SameFolder(product, folder)) return;
  if (JoinPath(notes, {product, kDriverRunNotes})) DeleteFileW(W(notes));
  RemoveEmptyFolders(product);
  // Only an empty company folder goes: other products of the company may live there.
  RemoveDirectoryW(W(company));
}

// The temporary copy: wait for the installed copy, remove, schedule own deletion.
int Remove(const Options& options) {
  wchar_t* end = nullptr;
  const unsigned long handleValue = std::wcstoul(W(options.handle), &end, 10);
  if (handleValue != 0) {
    UniqueHandleNull installed(reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(handleValue)));
    WaitForSingleObject(installed.get(), kHandOverLimitMs);
  }

  int rc = 0;
  std::u16string logPath;
  RemovalJob job;
  if (!JoinPath(logPath, {options.folder, u"uninstall.log"}) || !LoadRemovalLog(job, logPath)) {
    Tell(options, u"The installation log " + logPath + u" could not be read.", MB_OK | MB_ICONERROR);
    rc = 1;
  } else if (const LoggedFolders logged{job.log->baseFolder, job.log->companyFolder, job.log->productFolder};
             StartRemoval(job)) {
    WaitForSingleObject(job.thread.get(), INFINITE);
    StopRemoval(job);
    RemoveLeftovers(options.folder, logged);
    Tell(options, u"The touch screen software has been removed from this computer.", MB_OK | MB_ICONINFORMATION);
  } else {
    StopRemoval(job);
    rc = 1;
  }

  // A running program cannot delete its own file; Windows deletes it at the next
  // restart (the temporary folder is the user's, so a left-over copy is harmless).
  std::u16string self;
  if (ModulePath(self)) MoveFileExW(W(self), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  return rc;
}

}  // namespace
}  // namespace touch

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const touch::Options options = touch::ParseOptions();
  return options.remove ? touch::Remove(options) : touch::HandOver(options);
}
