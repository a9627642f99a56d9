// The install log written as the installation goes (see install_journal.h).
#include "install/install_journal.h"

#include "core/text16.h"
#include "system/link_guard.h"

namespace touch {

InstallJournal::~InstallJournal() { Close(); }

bool InstallJournal::Open(const std::u16string& path, const std::u16string& place, InstallLog& log) {
  Close();
  if (!LogIsReadableAt(path, log)) return false;
  // A link where the log goes is deleted as a link, never written through.
  DWORD error = 0;
  file_ = CreateFileNoFollow(path, place, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             CREATE_ALWAYS, error, HandleUse::KeepOpen);
  if (!file_) return false;
  path_ = path;
  place_ = place;
  size_ = 0;
  ahead_.clear();
  const std::string image = SerializeInstallLog(log);
  intact_ = Write(image);
  size_ = image.size();
  Flush();
  if (!intact_) {
    Discard();
    return false;
  }
  log_ = &log;
  log.journal = this;
  opened_ = true;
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
  std::string bytes = SerializeLogRecord(record);
  if (!ahead_.empty() && ahead_.front() == bytes) {
    size_ += bytes.size();
    ahead_.pop_front();
  } else {
    Withdraw();
    intact_ = intact_ && Write(bytes);
    if (intact_) size_ += bytes.size();
  }
  if (!holding_) Flush();
}

void InstallJournal::WriteAhead(const std::vector<LogRecord>& records) {
  if (!intact()) return;
  Withdraw();
  std::deque<std::string> ahead;
  std::string bytes;
  for (const LogRecord& record : records) {
    ahead.push_back(SerializeLogRecord(record));
    bytes += ahead.back();
  }
  // Unflushed, like the package files they stand for.
  if (!bytes.empty() && !Write(bytes)) {
    intact_ = false;
    return;
  }
  ahead_ = std::move(ahead);
}

void InstallJournal::Withdraw() {
  if (ahead_.empty() || !file_) return;
  ahead_.clear();
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size_);
  intact_ = intact_ && SetFilePointerEx(file_.get(), end, nullptr, FILE_BEGIN) && SetEndOfFile(file_.get());
}

bool InstallJournal::Write(const std::string& bytes) {
  DWORD written = 0;
  return WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

void InstallJournal::Flush() {
  // A record the system holds but cannot put on the disk is lost with the power.
  if (file_ && !FlushFileBuffers(file_.get())) intact_ = false;
}

bool InstallJournal::Close() {
  Withdraw();
  if (log_ && log_->journal == this) log_->journal = nullptr;
  log_ = nullptr;
  if (file_ && holding_) Flush();
  holding_ = false;
  const bool whole = file_ && intact_;
  file_.reset();
  return whole;
}

void InstallJournal::Discard() {
  Close();
  if (!path_.empty()) DeleteEntryItself(path_, place_);
  path_.clear();
  intact_ = false;
  opened_ = false;
}

}  // namespace touch
