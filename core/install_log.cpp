// The install log's records, its rule table, and its file image.
#include "core/install_log.h"

#include <array>
#include <cstring>

#include "core/byte_reader.h"
#include "core/log_file_io.h"
#include "core/progress_codes.h"
#include "core/text16.h"

namespace touch {

namespace {

using A = UndoAction;
using F = LogPayloadForm;

// Every undo rule side by side.
constexpr std::array<LogRecordRule, 13> kRules{{
    {LogFile, "LogFile", F::Text, A::RemoveFile, kProgressDeleteFile, A::StopProgram,
     A::StopProgramRemoveFile},
    {LogRegistryKey, "LogRegistryKey", F::RegistryKey, A::DeleteRegistryKey, kNoStatus, A::None,
     A::DeleteRegistryKey},
    {LogDriverUninstall, "LogDriverUninstall", F::Text, A::RunUninstallBatch, kProgressUninstallDriver,
     A::None, A::RunUninstallBatch},
    {LogService, "LogService", F::Text, A::DeleteService, kProgressDeleteService, A::StopService,
     A::DeleteService},
    {LogDesktopShortcut, "LogDesktopShortcut", F::Text, A::DeleteShortcut, kNoStatus, A::None,
     A::DeleteShortcut},
    {LogStartMenuShortcut, "LogStartMenuShortcut", F::Text, A::DeleteShortcut, kNoStatus, A::None,
     A::DeleteShortcut},
    {LogDesktopMenuEntry, "LogDesktopMenuEntry", F::Text, A::RemoveDesktopMenuEntry, kNoStatus, A::None,
     A::RemoveDesktopMenuEntry},
    {LogSystemFile, "LogSystemFile", F::Text, A::RemoveFile, kNoStatus, A::None, A::RemoveFile},
    {LogServiceStarted, "LogServiceStarted", F::Text, A::None, kNoStatus, A::None, A::None},
    {LogFolder, "LogFolder", F::Text, A::RemoveFolder, kNoStatus, A::None, A::RemoveFolder},
    {LogUninstallEntry, "LogUninstallEntry", F::Text, A::DeleteUninstallEntry, kNoStatus, A::None,
     A::DeleteUninstallEntry},
    {LogAutoStart, "LogAutoStart", F::Text, A::DeleteRunValue, kNoStatus, A::None, A::DeleteRunValue},
    {LogMachineAutoStart, "LogMachineAutoStart", F::Text, A::DeleteMachineRunValue, kNoStatus, A::None,
     A::DeleteMachineRunValue},
}};

// Whether a byte is one of the record types. No default: a new LogType names this
// switch, and the check below then wants its row in the rule table.
constexpr bool IsLogType(std::uint8_t value) {
  // The enum has a fixed underlying type, so casting a byte that is no enumerator is well defined:
  // 1 or 5 matches no case and falls out to the false below.
  switch (static_cast<LogType>(value)) {
    case LogFile:
    case LogRegistryKey:
    case LogDriverUninstall:
    case LogService:
    case LogDesktopShortcut:
    case LogStartMenuShortcut:
    case LogDesktopMenuEntry:
    case LogSystemFile:
    case LogServiceStarted:
    case LogFolder:
    case LogUninstallEntry:
    case LogAutoStart:
    case LogMachineAutoStart:
      return true;
  }
  return false;
}

// Every record type has exactly one rule, and every rule is a record type's.
constexpr bool EveryTypeHasOneRule() {
  // The counter is wider than a byte on purpose: a uint8_t would wrap from 255 to 0 and the loop
  // would never end.
  for (unsigned value = 0; value <= 0xFF; ++value) {
    std::size_t rows = 0;
    for (const auto& rule : kRules) rows += rule.type == value ? 1 : 0;
    // Type 1 has no row and is no LogType, so 0 equals 0 and passes. An enumerator added to the
    // switch alone gives 0 rows against 1 and stops the build, as does a row listed twice.
    if (rows != (IsLogType(static_cast<std::uint8_t>(value)) ? 1u : 0u)) return false;
  }
  return true;
}
static_assert(EveryTypeHasOneRule(), "a record type without its row in kRules, or a row twice");

// One type byte plus the four-byte length. It only sizes the reservations below; PutRecord decides
// what is really written, so the two must change together.
constexpr std::size_t kRecordHeaderBytes = 5;

}  // namespace

// The result points into the constant table, so it stays valid for the whole run and is not to be
// freed.
const LogRecordRule* FindLogRule(std::uint8_t type) {
  for (const auto& rule : kRules) {
    if (rule.type == type) return &rule;
  }
  return nullptr;
}

void AppendLogRecord(InstallLog& log, std::uint8_t type, const void* payload, std::uint32_t length) {
  LogRecord record;
  record.type = type;
  // With length 0 the payload pointer is never touched, so it may be null.
  if (length > 0) {
    const auto* bytes = static_cast<const std::uint8_t*>(payload);
    record.payload.assign(bytes, bytes + length);
  }
  log.records.push_back(std::move(record));
  // The journal gets the stored record, not the local one, which has been moved from. The
  // reference holds only until a later append makes the vector reallocate.
  if (log.journal) log.journal->Appended(log.records.back());
}

// The terminator is part of the payload: "ab" becomes the six bytes 61 00 62 00 00 00.
// LogPayloadText finds no string without it.
LogRecord MakeLogText(std::uint8_t type, std::u16string_view text) {
  ByteWriter w;
  w.str16(text);
  const std::string& bytes = w.buffer();
  return LogRecord{type, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

void AppendLogText(InstallLog& log, std::uint8_t type, std::u16string_view text) {
  const LogRecord record = MakeLogText(type, text);
  AppendLogRecord(log, type, record.payload.data(), static_cast<std::uint32_t>(record.payload.size()));
}

void AppendLogRegistryKey(InstallLog& log, std::uint32_t root, std::u16string_view subKey) {
  ByteWriter w;
  // The root takes the first four bytes, which is why the readers below look for the sub-key at
  // offset 4.
  w.u32(root);
  w.str16(subKey);
  AppendLogRecord(log, LogRegistryKey, w.buffer().data(), static_cast<std::uint32_t>(w.size()));
}

// An attached journal stays attached and is not told that the records went.
void ClearInstallLog(InstallLog& log) {
  log.records.clear();
  log.records.shrink_to_fit();
}

bool LogPayloadText(const LogRecord& record, std::u16string& out, std::size_t offset) {
  const auto& p = record.payload;
  std::u16string s;
  // Testing i against the size first keeps the unsigned subtraction from wrapping: at offset 4 in
  // a 2-byte payload, 2 - 4 would be a huge number. A single odd byte at the end is never read as
  // half a character.
  for (std::size_t i = offset; i <= p.size() && p.size() - i >= 2; i += 2) {
    char16_t c = static_cast<char16_t>(p[i] | (p[i + 1] << 8));
    // Only a terminator hands the text over, so out is unchanged on false. Bytes after the
    // terminator are ignored.
    if (c == 0) {
      out = std::move(s);
      return true;
    }
    s.push_back(c);
  }
  return false;
}

bool LogPayloadRoot(const LogRecord& record, std::uint32_t& root) {
  ByteReader r(record.payload.data(), record.payload.size());
  return r.u32(root);
}

bool LogPayloadRegistryKey(const LogRecord& record, std::uint32_t& root, std::u16string& subKey) {
  std::uint32_t value;
  // The root goes through a local, so a payload with a root but no terminated sub-key leaves both
  // outputs as they were.
  if (!LogPayloadRoot(record, value) || !LogPayloadText(record, subKey, 4)) return false;
  root = value;
  return true;
}

DecodedLogRecord DecodeLogRecord(const LogRecord& record) {
  DecodedLogRecord d;
  d.rule = FindLogRule(record.type);
  if (!d.rule) return d;
  std::size_t textOffset = 0;
  if (d.rule->form == LogPayloadForm::RegistryKey) {
    std::uint32_t root;
    // A registry payload of 3 bytes yields the rule alone; one of exactly 4 yields the rule and
    // root but no text.
    if (!LogPayloadRoot(record, root)) return d;
    d.root = root;
    textOffset = 4;
  }
  std::u16string text;
  if (LogPayloadText(record, text, textOffset)) d.text = std::move(text);
  return d;
}

bool ParseInstallLog(const std::uint8_t* data, std::size_t size, InstallLog& log, std::size_t* tornBytes) {
  // Parsing fills a separate log that has no journal, so records read from a file are not
  // journaled again. The move at the end replaces the caller's journal pointer with null too, so a
  // journal has to be attached after reading.
  InstallLog parsed;
  ByteReader r(data, size);
  bool ok = size > 0 && r.str16(parsed.baseFolder, kMaxPathChars) &&
            r.str16(parsed.companyFolder, kMaxPathChars) && r.str16(parsed.productFolder, kMaxPathChars);
  std::size_t torn = 0;
  while (ok && !r.at_end()) {
    // Taken before the type byte, so the torn length includes the record's header. In a 100-byte
    // file, a record starting at 93 that claims 10 payload bytes has only 2 of them, and torn is
    // 7.
    const std::size_t start = r.pos();
    std::uint8_t type;
    std::uint32_t length;
    const std::uint8_t* payload;
    if (!r.u8(type) || !r.u32(length) || !r.bytes(length, payload)) {
      // Only the last record can run past the end of the file: it was being
      // written when the writer ended.
      torn = size - start;
      break;
    }
    AppendLogRecord(parsed, type, payload, length);
  }
  // Headers read before the one that failed are dropped too, so no half-filled log gets out.
  if (!ok) parsed = InstallLog{};
  log = std::move(parsed);
  if (tornBytes) *tornBytes = ok ? torn : 0;
  return ok;
}

namespace {

void PutHeader(ByteWriter& w, const InstallLog& log) {
  w.str16(log.baseFolder);
  w.str16(log.companyFolder);
  w.str16(log.productFolder);
}

void PutRecord(ByteWriter& w, const LogRecord& record) {
  w.u8(record.type);
  w.u32(static_cast<std::uint32_t>(record.payload.size()));
  w.raw(record.payload.data(), record.payload.size());
}

std::size_t HeaderBytes(const InstallLog& log) {
  // Two bytes for each UTF-16 unit, plus 6 for the three terminators: names of 4, 2 and 3 units
  // take 2 * 9 + 6 = 24 bytes.
  return 2 * (log.baseFolder.size() + log.companyFolder.size() + log.productFolder.size()) + 6;
}

}  // namespace

std::string SerializeLogRecord(const LogRecord& record) {
  ByteWriter w;
  w.buffer().reserve(kRecordHeaderBytes + record.payload.size());
  PutRecord(w, record);
  return std::move(w.buffer());
}

std::string SerializeInstallLog(const InstallLog& log) {
  ByteWriter w;
  std::size_t size = HeaderBytes(log);
  // Adding up the sizes first lets one reservation hold the whole image.
  for (const auto& record : log.records) size += kRecordHeaderBytes + record.payload.size();
  w.buffer().reserve(size);
  PutHeader(w, log);
  for (const auto& record : log.records) PutRecord(w, record);
  return std::move(w.buffer());
}

bool LogIsReadableAt(const std::u16string& path, const InstallLog& log) {
  return FitsPath(path) && FitsPath(log.baseFolder) && FitsPath(log.companyFolder) && FitsPath(log.productFolder);
}

bool ReadInstallLog(InstallLog& log, const std::u16string& path, std::size_t* tornBytes) {
  // If the file cannot be read, the log keeps its old header strings and has no records; if it is
  // read but refused, ParseInstallLog empties the headers as well.
  ClearInstallLog(log);
  if (tornBytes) *tornBytes = 0;
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  return ParseInstallLog(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), log, tornBytes);
}

bool WriteInstallLog(const std::u16string& path, InstallLog& log) {
  // Appended before serializing, so that the image contains its own record. Each call adds another
  // one, and an attached journal receives it as well.
  AppendLogText(log, LogFile, path);
  if (!LogIsReadableAt(path, log)) return false;
  return WriteWholeFile(path, SerializeInstallLog(log));
}

}  // namespace touch
