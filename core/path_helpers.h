// Path and command-line helpers shared by the install engine and the removal worker.
// Backslash is the only separator; nothing here touches the file system.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace touch {

// The text after the last backslash; the whole path when it has none. Empty for an
// empty path or one that ends with a backslash.
std::u16string FileNameOf(std::u16string_view path);

// The text after the last backslash, up to its first dot. "C:\a\b\tool.exe -h"
// gives "tool"; a text without backslash or dot comes back whole.
std::u16string BaseNameOf(std::u16string_view path);

// Ends the text at its last backslash, searching from the end down to the second
// character: a file path gives its folder. A text whose only backslash is its first
// character, or that has none, stays whole.
std::u16string CutLastComponent(std::u16string_view path);

// True when the path ends in ".exe", ASCII letters compared without case.
bool IsProgramFile(std::u16string_view path);

// True when both paths are the same text, ASCII letters compared without case (as
// the file system compares names).
bool SamePath(std::u16string_view a, std::u16string_view b);
// The path as a key of a set or map: two paths that SamePath takes as the same
// give the same key.
std::u16string PathKey(std::u16string_view path);

// The levels of an absolute folder path ("X:\\..." or "\\\\server\\share\\...") that do
// not exist yet, top first: the folders to create, in order, to make the whole
// path. A drive or share root is never among them; a relative path, or one longer
// than 259 characters, gives none. Trailing backslashes do not count.
std::vector<std::u16string> MissingFolderLevels(std::u16string_view folder,
                                                const std::function<bool(const std::u16string&)>& exists);

// The command line of a program: its path in double quotes, then a blank and the
// arguments when there are any.
std::u16string QuotedCommand(std::u16string_view program, const std::u16string* arguments = nullptr);

// The program of a command line as QuotedCommand writes it: the text between a
// leading double quote and the next one, followed by the end or a blank. A command
// line without that form names no program (false): whatever the product puts in a
// service's command line or an autostart value is written that way, and an
// unquoted or unclosed one could be read as more than one program.
bool ProgramOfCommand(std::u16string_view command, std::u16string& out);

}  // namespace touch
