// The install log written as the installation goes (see install_journal.h).
#include "install/install_journal.h"

#include "core/text16.h"

namespace touch {

InstallJournal::~InstallJournal() { Close(); }

bool InstallJournal::Open(const std::u16string& path, InstallLog& log) {
  Close();
  // A path or header the reader would reject makes a log nobody can use.
  if (!FitsPath(path) || !FitsPath(log.baseFolder) || !FitsPath(log.companyFolder) ||
      !FitsPath(log.productFolder))
    return false;
  file_.reset(CreateFileW(W(path), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file_) return false;
  path_ = path;
  intact_ = Write(SerializeInstallLog(log));
  Flush();
  if (!intact_) {
    Discard();
    return false;
  }
  log_ = &log;
  log.journal = this;
  return true;
}

void InstallJournal::HoldFlushes(bool hold) {
  if (holding_ && !hold) Flush();
  holding_ = hold;
}

void InstallJournal::Appended(const LogRecord& record) {
  // After one failed write the file no longer matches the log; later records
  // would only make it look whole.
  if (!intact()) return;
  intact_ = Write(SerializeLogRecord(record));
  if (!holding_) Flush();
}

bool InstallJournal::Write(const std::string& bytes) {
  DWORD written = 0;
  return WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

void InstallJournal::Flush() {
  // The records are with the system already; a failed flush only matters after
  // a power loss, and the installation's own files are not flushed either.
  if (file_) FlushFileBuffers(file_.get());
}

void InstallJournal::Close() {
  if (log_ && log_->journal == this) log_->journal = nullptr;
  log_ = nullptr;
  if (file_ && holding_) Flush();
  holding_ = false;
  file_.reset();
}

void InstallJournal::Discard() {
  Close();
  if (!path_.empty()) DeleteFileW(W(path_));
  path_.clear();
  intact_ = false;
}

}  // namespace touch
