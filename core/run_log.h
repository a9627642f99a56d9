// The run log an administrator asks for (the settings file's Log attribute, the
// uninstaller's /log=PATH): a UTF-8 text file with one time-stamped line per event
// of the run, so that a machine that ended with 1603 says which step failed and
// why. The workers and the program entry write to it through RunLog, which the
// system side implements with a file written line by line as it goes; without a
// log nothing is written anywhere. It holds paths, names, outcomes and error
// texts, never the contents of a file.
//
// Line form: "YYYY-MM-DD hh:mm:ss.mmm  event" in local time, ended by CR LF. An
// event is one line: a line break inside it becomes a blank.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/install_log.h"
#include "core/settings.h"

namespace touch {

// Where the events go. Write may be called from any thread; each call is one line.
class RunLog {
 public:
  virtual ~RunLog() = default;
  virtual void Write(std::u16string_view event) = 0;
  // The file the lines go to, as it was opened; empty when they go to none. A run
  // that clears a folder of what it found there leaves its own log in place.
  virtual std::u16string FilePath() const { return {}; }
};

// Writes the event when there is a log; a run without one writes nothing.
inline void Note(RunLog* log, std::u16string_view event) {
  if (log) log->Write(event);
}

struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

// One whole line in UTF-8, time stamp first, CR LF last.
std::string FormatRunLogLine(const LocalTime& time, std::u16string_view event);

// Who asks for a run log, which decides what it may name. The settings file lies
// beside setup.exe, often in a Downloads folder that any program of the user can
// write, so it may only name the log, never place it; the command line is written
// by whoever starts the program elevated, so it may place it.
enum class RunLogRequest {
  SettingsName,     // settings Log=: a plain file name
  CommandLinePath,  // /log=: an absolute local path, or a plain file name
};

// The log file of a request. A plain file name (core/plain_name.h) goes into
// adminFolder, a folder only administrators may write; from the command line an
// absolute local path (core/local_folder.h: a drive letter, a colon, a backslash
// and plain names, no share, no device) is taken in its normal form. False for
// anything else, or when the result would exceed 259 characters.
bool ResolveRunLogPath(RunLogRequest request, std::u16string_view adminFolder, std::u16string_view text,
                       std::u16string& out);

// The settings as the run applies them, for the start line.
std::u16string DescribeSettings(const SetupSettings& settings);

// "English (1033)"; an id of no interface language is given as its number.
std::u16string DescribeLanguage(std::uint32_t languageId);

// A record as the rollback and the removal undo it: its type's name and payload,
// e.g. "LogFile C:\...\panel.exe" or "LogRegistryKey HKLM\SOFTWARE\...".
std::u16string DescribeLogRecord(const LogRecord& record);

// "32" or "32: The process cannot ..." when the system has a text for it.
std::u16string DescribeError(std::uint32_t code, std::u16string_view systemText);

// Decimal text of a number, for the events.
std::u16string Decimal(std::uint64_t value);

}  // namespace touch
