// The run log as a file, and the system texts its events quote. Each event goes to the file in one write as it happens,
// nothing is held back in the process, so a run that ends abruptly leaves every
// line up to its end. The lines are not forced to the disk one by one (that would
// cost a disk flush per file installed): what Windows has been handed survives the
// process, and only a power loss could take the last lines.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "core/run_log.h"
#include "system/win_handles.h"

namespace touch {

class RunLogFile final : public RunLog {
 public:
  // Opens path once, for appending, open to other readers and writers meanwhile:
  // a new file, or the end of an existing one. Only a regular file on a local
  // drive is taken: no link (nor a second name of another file), no folder, no
  // device, nothing on a share, so that whoever could put something at that path
  // cannot make the elevated run write into another file. Null when it cannot be
  // opened or is refused, with why (when asked) saying which; the caller then runs
  // without a log.
  static std::shared_ptr<RunLogFile> Open(const std::u16string& path, std::u16string* why = nullptr);

  void Write(std::u16string_view event) override;
  std::u16string FilePath() const override { return path_; }

 private:
  RunLogFile(HANDLE file, std::u16string path) : file_(file), path_(std::move(path)) {}
  std::mutex mutex_;  // the window thread and the workers write lines
  UniqueFile file_;
  const std::u16string path_;
};

// The folder that run logs named by a plain file name go to: the product's own
// folder below the Windows temporary folder (C:\Windows\Temp\OrvanelV5), in
// which users may create entries. Made with the product folder's protected DACL
// when missing; refused (false) when a link stands there; taken over
// (system/folder_acl.h) when others could change it.
bool RunLogFolder(std::u16string& out);

// The run log of a request (core/run_log.h), opened as Open does; null when the
// request names no usable file, with why saying so. path receives the file's full
// path, for a second program that adds to the same log.
std::shared_ptr<RunLogFile> OpenRunLog(RunLogRequest request, std::u16string_view text, std::u16string* why = nullptr,
                                       std::u16string* path = nullptr);

// The system's message text for an error code, e.g. "32: The process cannot access
// the file ..."; the bare number when the system has no text for it.
std::u16string SystemError(DWORD code);

// The running Windows as "Windows 10.0 build 19045, x64": the version the system
// reports of itself, whatever compatibility the program declares.
std::u16string WindowsVersionText();

}  // namespace touch
