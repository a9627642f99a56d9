// Undoing one install log record, the single place where the rule table of
// core/install_log.h is carried out: the install worker's rollback and both
// passes of the removal worker call it. Every failure is passed over.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "core/install_log.h"

namespace touch {

class KeptAsideFiles;

enum class UndoPass {
  Rollback,       // the install worker undoing its own records
  RemovalStop,    // removal, first pass: end programs, stop services
  RemovalDelete,  // removal, second pass: delete
};

// What the rollback reports and how it pauses; empty functions do nothing (the
// removal worker passes none, an unattended rollback may leave them empty too).
struct UndoHooks {
  std::function<void(std::uint32_t code, std::u16string_view text)> status;
  std::function<void(std::uint32_t ms)> pause;
  // A file the record names that is still there after its delete: atRestart when
  // the system deletes it at the next restart (the removal's second pass hands it
  // over when another program holds it open), false when it simply stays.
  std::function<void(const std::u16string& path, bool atRestart)> fileLeft;
  // Where the files kept aside by an unfinished installation are looked up, each
  // folder listed once for a whole pass; none: each file's kept name is asked.
  KeptAsideFiles* keptAside = nullptr;
};

// Carries out the record's action for the pass. A read-only file is deleted all
// the same; in the removal's second pass a held file is deleted at the next
// restart. A file or folder is deleted only through its own handle, which must lie
// below place (a folder's final path, RecordScope::PlaceOf; empty: only its own
// folder bounds it). A record of an unlisted type, or
// whose payload does not fit its type, or whose paths would exceed 259 characters,
// changes nothing.
void UndoLogRecord(const LogRecord& record, UndoPass pass, const UndoHooks& hooks, const std::u16string& place);

class RecordScope;

// Removes the folder of every LogFolder record, newest first, where it is empty
// (and, with a scope, where the scope allows the record). The base folder levels
// an installation created hold its company folder until the installation folders
// are taken down after the records: this second try removes them then. The
// rollback passes no scope: the records are its own, made by this run.
void RemoveRecordedFolders(const InstallLog& log, const RecordScope* scope = nullptr);

}  // namespace touch
