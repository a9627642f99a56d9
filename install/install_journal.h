// The install log on disk while the installation runs. Once the installation
// folder exists the worker opens the journal: the file uninstall.log is created
// with the log's header and the records appended so far, and from then on every
// record reaches the file the moment it is appended in memory. A run that is
// killed therefore leaves a log that lists exactly the changes it made (its last
// record torn at worst), and the next installer or the uninstaller undoes them.
// On success the log's own LogFile record is appended last, so the file holds the
// same bytes as a log written in one piece at the end; after a rollback the file
// is deleted.
//
// A package file is recorded on disk just before it is created (WriteAhead), and in
// memory once it exists: a kill between the two then leaves a record of a file
// that may exist, never a file without a record. An unattended run writes the
// records of a run of files ahead at once, before any of them is made; each is
// then appended in the same order. A creation that fails takes every record
// still ahead back off the file (Withdraw).
//
// Each record goes to the operating system with its own write, so nothing is lost
// when the process ends. Records are also flushed to the disk one by one, except
// while a run of package-file records is held (HoldFlushes): a flush per package
// file would cost as much again as writing the file itself. A write that does not
// take every byte (Wine reports a short write on a full disk as a success; only
// the count tells) or a flush that fails leaves the journal broken: the installer
// then fails the installation, since a log that misses a change cannot undo it.
#pragma once

#include <windows.h>

#include <deque>
#include <string>
#include <vector>

#include "core/install_log.h"
#include "system/win_handles.h"

namespace touch {

class InstallJournal final : public LogJournal {
 public:
  InstallJournal() = default;
  InstallJournal(const InstallJournal&) = delete;
  InstallJournal& operator=(const InstallJournal&) = delete;
  ~InstallJournal();

  // Creates (or replaces) the file at path, below place (the product folder's
  // final path, see system/link_guard.h), with the log's header and records and
  // attaches itself to the log. False when the path or a header is too long for
  // the reader, or the file cannot be created or written; the log then stays
  // without a journal.
  bool Open(const std::u16string& path, const std::u16string& place, InstallLog& log);

  // Every record written so far is on disk.
  bool intact() const { return file_ && intact_; }
  // Opened, and a write or flush since has failed.
  bool broken() const { return opened_ && !intact_; }

  // While held, records are written but flushed only when the hold ends.
  void HoldFlushes(bool hold);

  // Writes the records of changes about to be made, in the order in which they
  // will be appended: each next record appended to the log, when it is the one
  // ahead, is then already on disk.
  void WriteAhead(const std::vector<LogRecord>& records);
  // The changes not made yet will not be: every record still ahead comes off the
  // file again.
  void Withdraw();

  // Detaches from the log and closes the file, which stays. True when every record
  // reached the disk, the last flush included.
  bool Close();
  // Detaches, closes and deletes the file.
  void Discard();

  void Appended(const LogRecord& record) override;

 private:
  bool Write(const std::string& bytes);
  void Flush();

  InstallLog* log_ = nullptr;
  UniqueFile file_;
  std::u16string path_;
  std::u16string place_;
  bool intact_ = false;
  bool opened_ = false;
  bool holding_ = false;
  std::uint64_t size_ = 0;  // bytes of complete records on disk
  std::deque<std::string> ahead_;  // records written ahead, oldest first, until appended or withdrawn
};

}  // namespace touch
