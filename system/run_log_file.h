// The run log as a file, and the system texts its events quote. Each event goes to the file in one write as it happens,
// nothing is held back in the process, so a run that ends abruptly leaves every
// line up to its end. The lines are not forced to the disk one by one (that would
// cost a disk flush per file installed): what Windows has been handed survives the
// process, and only a power loss could take the last lines.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "core/run_log.h"
#include "system/win_handles.h"

namespace touch {

class RunLogFile final : public RunLog {
 public:
  // Opens path for writing, open to other readers and writers meanwhile: a new,
  // empty file, or with append the end of an existing one. Null when it cannot be
  // opened; the caller then runs without a log.
  static std::shared_ptr<RunLogFile> Open(const std::u16string& path, bool append = false);

  void Write(std::u16string_view event) override;

 private:
  explicit RunLogFile(HANDLE file) : file_(file) {}
  std::mutex mutex_;  // the window thread and the workers write lines
  UniqueFile file_;
};

// The system's message text for an error code, e.g. "32: The process cannot access
// the file ..."; the bare number when the system has no text for it.
std::u16string SystemError(DWORD code);

// The running Windows as "Windows 10.0 build 19045, x64": the version the system
// reports of itself, whatever compatibility the program declares.
std::u16string WindowsVersionText();

}  // namespace touch
