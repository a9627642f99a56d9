// The install log: every change an installation makes to the machine, as one record
// each, and its file uninstall.log in the installation folder. The install worker
// walks its in-memory log backwards to roll back; before a new installation the
// removal worker reads the previous installation's file and undoes it.
//
// File layout (little-endian, unaligned; strings UTF-16LE ending in a 16-bit zero;
// no magic, version, count or checksum):
//   str   install base folder        at most 259 characters: the folder the
//                                    installation was given, below which the company
//                                    and product folders go, or the product folder
//                                    itself when it was given so (the log then lies
//                                    directly in it, never below company\product)
//   str   company folder name        at most 259 characters
//   str   product folder name        at most 259 characters
//   then records back to back until the end of the file, in the order appended:
//     u8    type (LogType)
//     u32   payload length in bytes
//     ...   payload
// A file is accepted only when it is not empty and each header string has its
// terminator within 259 characters. The installer writes the file as it goes, so a
// process killed during a write leaves the last record torn (shorter than its
// 5-byte header or than its length says): that record is dropped and every complete
// record before it is kept. A record whose payload does not fit its type is kept;
// undoing it does nothing, as for a type the rule table does not list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace touch {

enum LogType : std::uint8_t {
  LogFile = 0,
  LogRegistryKey = 2,
  LogDriverUninstall = 3,
  LogService = 4,
  LogDesktopShortcut = 7,
  LogStartMenuShortcut = 8,
  LogDesktopMenuEntry = 9,
  LogSystemFile = 10,
  LogServiceStarted = 16,
  LogFolder = 19,
  LogUninstallEntry = 20,
  LogAutoStart = 22,
  // The autostart value of an installation for every user, in HKLM's Run key
  // (core/shell_places.h); LogAutoStart's are in the installing account's HKCU.
  LogMachineAutoStart = 23,
};

struct LogRecord {
  std::uint8_t type = 0;
  std::vector<std::uint8_t> payload;
};

// Where a log's records go on disk as they are appended (the installer's journal,
// install/install_journal.h). It sees each record once it is in the log.
class LogJournal {
 public:
  virtual void Appended(const LogRecord& record) = 0;

 protected:
  ~LogJournal() = default;
};

// Records in file order; the rollback and the removal walk them from the last. A
// journal, when one is attached, receives every record appended from then on; the
// log does not own it.
struct InstallLog {
  std::u16string baseFolder;
  std::u16string companyFolder;
  std::u16string productFolder;
  std::vector<LogRecord> records;
  LogJournal* journal = nullptr;
};

// ---- The rule table: each record type's name, payload form and undo actions ----

enum class LogPayloadForm : std::uint8_t {
  Text,         // UTF-16 string with its terminator
  RegistryKey,  // u32 root key value, then the sub-key path string
};

// What undoing a record does. The Win32 side (removal/undo_record.h) executes them.
enum class UndoAction : std::uint8_t {
  None,
  RemoveFile,              // DeleteFileW on the path
  StopProgram,             // the file exists and is a program: end its processes
  StopProgramRemoveFile,   // the file exists: end its processes if a program, delete it
  DeleteRegistryKey,       // delete the leaf of root\sub-key
  RunUninstallBatch,       // run the batch hidden; empty text does nothing
  StopService,             // stop the service named after the path
  DeleteService,           // stop and delete the service named after the path
  DeleteShortcut,          // delete the path with ".lnk" appended
  RemoveDesktopMenuEntry,  // remove the desktop context-menu entry of that text
  RemoveFolder,            // RemoveDirectoryW: only an empty folder goes
  DeleteUninstallEntry,    // delete the Add/Remove Programs key of that name
  DeleteRunValue,          // delete the HKCU Run value named after the command
  DeleteMachineRunValue,   // delete the HKLM Run value named after the command
};

// The progress code the rollback sends before its action (core/progress_codes.h),
// or kNoStatus.
inline constexpr int kNoStatus = -1;

struct LogRecordRule {
  std::uint8_t type;
  const char* name;  // e.g. "LogFile"
  LogPayloadForm form;
  UndoAction rollback;       // the install worker undoing its own records
  int rollbackStatus;        // progress code sent before the rollback action
  UndoAction removalStop;    // removal worker, first pass: stop what runs
  UndoAction removalDelete;  // removal worker, second pass: delete
};

// The rule of a type, or null for a type no step writes (1, 5, 6, 11-15, 17, 18,
// 21, above 23): such records are kept and ignored.
const LogRecordRule* FindLogRule(std::uint8_t type);

// ---- Building and walking ----

// Copies length bytes into a new record appended at the end.
void AppendLogRecord(InstallLog& log, std::uint8_t type, const void* payload, std::uint32_t length);
// A record whose payload is text with its 16-bit terminator, not yet in any log
// (the file phase writes such records ahead of the files they name).
LogRecord MakeLogText(std::uint8_t type, std::u16string_view text);
// The same record, appended to the log.
void AppendLogText(InstallLog& log, std::uint8_t type, std::u16string_view text);
// Appends a LogRegistryKey record: root as u32, then the sub-key path string.
void AppendLogRegistryKey(InstallLog& log, std::uint32_t root, std::u16string_view subKey);
// Drops every record; the header strings stay.
void ClearInstallLog(InstallLog& log);

// ---- Payload accessors ----

// The string that starts offset bytes into the payload, up to its terminator. False
// when no terminator lies inside the payload.
bool LogPayloadText(const LogRecord& record, std::u16string& out, std::size_t offset = 0);
// The root key value of a LogRegistryKey payload: false when it is shorter than 4 bytes.
bool LogPayloadRoot(const LogRecord& record, std::uint32_t& root);
// Root and sub-key of a LogRegistryKey payload; false when either is missing.
bool LogPayloadRegistryKey(const LogRecord& record, std::uint32_t& root, std::u16string& subKey);

// A record as its rule reads it, for the logs people read (pkgtool log, the run
// log): the text (a Text payload's string, or a registry key's sub-key) and, for
// a registry key, its root. Each is absent where the payload does not hold it (too
// short, no terminator); a type without a rule decodes to nothing.
struct DecodedLogRecord {
  const LogRecordRule* rule = nullptr;
  std::optional<std::u16string> text;
  std::optional<std::uint32_t> root;
};
DecodedLogRecord DecodeLogRecord(const LogRecord& record);

// ---- Bytes and files ----

// Replaces the log's contents with the parsed bytes, a torn last record left out.
// On false (see the acceptance rule above) the log is left with empty headers and
// no records. tornBytes, when given, receives the length of the torn tail (0 when
// the file ends with a complete record).
bool ParseInstallLog(const std::uint8_t* data, std::size_t size, InstallLog& log,
                     std::size_t* tornBytes = nullptr);
// The file image of the log: headers, then every record from first to last, each
// as SerializeLogRecord makes it (the journal appends records in that form).
std::string SerializeInstallLog(const InstallLog& log);
std::string SerializeLogRecord(const LogRecord& record);

// Whether a log with these headers, written at path, is one the reader accepts
// again: the path and each header fit 259 characters. A log that the next
// installer could not read would leave the whole installation behind, so nothing
// writes one that fails this.
bool LogIsReadableAt(const std::u16string& path, const InstallLog& log);

// Reads the file at path into the log; false when it cannot be opened or read in
// full, or is not an acceptable log. tornBytes as for ParseInstallLog.
bool ReadInstallLog(InstallLog& log, const std::u16string& path, std::size_t* tornBytes = nullptr);
// Appends a LogFile record for path itself, so that a later removal deletes the log,
// then writes the whole log there, replacing an existing file. False when the path
// or a header exceeds 259 characters, or the file cannot be created or written in
// full; the self record stays in the log either way.
bool WriteInstallLog(const std::u16string& path, InstallLog& log);

}  // namespace touch
