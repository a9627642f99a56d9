/*
 * Table-driven checks of helpers that treat paths and command lines purely as text. Some split a
 * path at its backslashes and dots or test its ending, and one lists the folder levels still to be
 * created, asking a caller's predicate which ones exist. QuotedCommand and ProgramOfCommand form a
 * pair: the second reads back the program that the first has quoted.
 */
#include "core/path_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/text16.h"

namespace touch {
namespace {

// The file name is what follows the last backslash, and the base name ends at its first dot, so
// archive.tar.gz gives archive and .hidden gives nothing. The cut drops the last backslash and
// what follows, but a path with no backslash, or with its only one at the start, stays whole.
// Quotes and arguments get no special treatment.
struct PathCase {
  std::u16string_view path;
  std::u16string_view fileName;
  std::u16string_view baseName;
  std::u16string_view cut;
};

// One row per path shape; each column is what one helper must make of it.
const PathCase kPathCases[] = {
    {u"", u"", u"", u""},
    {u"tool", u"tool", u"tool", u"tool"},
    {u"tool.exe", u"tool.exe", u"tool", u"tool.exe"},
    {u"C:\\a\\b\\tool.exe", u"tool.exe", u"tool", u"C:\\a\\b"},
    {u"C:\\a\\b\\tool.exe -h", u"tool.exe -h", u"tool", u"C:\\a\\b"},
    {u"\"C:\\Program Files\\Maker\\Product\\tool.exe\" -h", u"tool.exe\" -h", u"tool",
     u"\"C:\\Program Files\\Maker\\Product"},
    {u"C:\\a\\", u"", u"", u"C:\\a"},
    {u"\\", u"", u"", u"\\"},
    {u"\\file.txt", u"file.txt", u"file", u"\\file.txt"},
    {u"C:\\a.b\\c", u"c", u"c", u"C:\\a.b"},
    {u"C:\\a\\archive.tar.gz", u"archive.tar.gz", u"archive", u"C:\\a"},
    {u"C:\\a\\.hidden", u".hidden", u"", u"C:\\a"},
    {u"\\\\server\\share", u"share", u"share", u"\\\\server"},
    {u"a\\\\b", u"b", u"b", u"a\\"},
    {u"Menu.Entry", u"Menu.Entry", u"Menu", u"Menu.Entry"},
};

TEST(PathHelpers, EachHelperOnEachPathShape) {
  for (const PathCase& c : kPathCases) {
    SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
    EXPECT_EQ(FileNameOf(c.path), c.fileName);
    EXPECT_EQ(BaseNameOf(c.path), c.baseName);
    EXPECT_EQ(CutLastComponent(c.path), c.cut);
  }
}

TEST(PathHelpers, ProgramFilesByTheirLastFourCharacters) {
  // Case does not matter, but the dot does: toolexe ends in "lexe" and fails. A bare ".exe" is
  // long enough to pass, while "exe" is too short.
  const std::pair<std::u16string_view, bool> cases[] = {
      {u"C:\\p\\tool.exe", true},  {u"C:\\p\\TOOL.EXE", true}, {u"C:\\p\\tool.Exe", true},
      {u".exe", true},             {u"exe", false},            {u"", false},
      {u"C:\\p\\tool.exe.bak", false}, {u"C:\\p\\tool.ex", false}, {u"C:\\p\\toolexe", false},
      {u"C:\\p\\tool.bat", false},  {u"C:\\p\\tool.\u0130XE", false},
  };
  for (const auto& [path, expected] : cases) {
    // Narrowing keeps one byte per character, so the row with U+0130 is garbled in the trace; the
    // check itself uses the full path.
    SCOPED_TRACE(std::string(path.begin(), path.end()));
    EXPECT_EQ(IsProgramFile(path), expected);
  }
}

// The folders an installation creates for a base folder that is not there yet.
TEST(PathHelpers, MissingFolderLevelsTopFirstBelowTheVolume) {
  struct Case {
    const char* what;
    // An owning string, because one row is built by concatenation and a view of that temporary
    // would dangle.
    std::u16string folder;
    std::vector<std::u16string> existing;
    std::vector<std::u16string> expected;
  };
  // 3 + 257 = 260 characters, one more than the 259 a path may have. Even when just the last level
  // is too long, the result is empty rather than a partial list.
  const std::u16string overlong = u"C:\\" + std::u16string(257, u'a');
  // Parents come before children, so the levels can be created in the order listed. The drive or
  // share itself is never expected in the result, and a path without a full root yields nothing.
  const Case cases[] = {
      {"two levels below an existing one", u"C:\\t2\\new\\two", {u"C:\\t2"}, {u"C:\\t2\\new", u"C:\\t2\\new\\two"}},
      {"nothing below the drive", u"C:\\a\\b", {}, {u"C:\\a", u"C:\\a\\b"}},
      {"all there", u"C:\\a\\b", {u"C:\\a\\b"}, {}},
      {"trailing backslashes", u"C:\\a\\b\\\\", {}, {u"C:\\a", u"C:\\a\\b"}},
      {"a drive root", u"C:\\", {}, {}},
      {"a drive alone", u"C:", {}, {}},
      {"below a share", u"\\\\server\\share\\a\\b", {}, {u"\\\\server\\share\\a", u"\\\\server\\share\\a\\b"}},
      {"a share root", u"\\\\server\\share", {}, {}},
      {"relative", u"a\\b", {}, {}},
      {"relative to a drive's current folder", u"C:a\\b", {}, {}},
      {"longer than a path may be", overlong + u"\\b", {}, {}},
      {"only the last level too long", overlong, {}, {}},
  };
  for (const Case& c : cases) {
    // The comparison is by exact text, so a level has to arrive without a trailing backslash to
    // match an entry such as C:\t2.
    auto exists = [&](const std::u16string& level) {
      return std::find(c.existing.begin(), c.existing.end(), level) != c.existing.end();
    };
    EXPECT_EQ(MissingFolderLevels(c.folder, exists), c.expected) << c.what;
  }
}

TEST(PathHelpers, CommandLineQuotesTheProgramAndAppendsArguments) {
  const std::u16string hide = u"-h";
  // An empty string passed by pointer must give the same result as passing no arguments at all.
  const std::u16string none;
  EXPECT_EQ(QuotedCommand(u"C:\\Program Files\\M\\tool.exe", &hide), u"\"C:\\Program Files\\M\\tool.exe\" -h");
  EXPECT_EQ(QuotedCommand(u"C:\\Program Files\\M\\tool.exe"), u"\"C:\\Program Files\\M\\tool.exe\"");
  // Empty arguments add no trailing blank.
  EXPECT_EQ(QuotedCommand(u"C:\\t.bat", &none), u"\"C:\\t.bat\"");
}

// The program of a command line: only what QuotedCommand writes names one.
TEST(PathHelpers, ProgramOfCommandTakesOnlyAQuotedProgram) {
  const std::u16string hide = u"-h";
  struct Case {
    std::u16string_view command;
    const char16_t* program;  // null: none
  };
  // The closing quote has to be followed by a blank or by the end of the text, and the program
  // between the quotes must not be empty.
  const Case cases[] = {
      {u"\"C:\\Program Files\\M\\tool.exe\"", u"C:\\Program Files\\M\\tool.exe"},
      {u"\"C:\\Program Files\\M\\tool.exe\" -h", u"C:\\Program Files\\M\\tool.exe"},
      {u"\"C:\\a.exe\" \"C:\\b.exe\"", u"C:\\a.exe"},       // the first program only
      {u"C:\\Program Files\\M\\tool.exe -h", nullptr},        // unquoted: which blank ends the program?
      {u"\"C:\\Program Files\\M\\tool.exe -h", nullptr},     // never closed
      {u"\"C:\\a.exe\"x.exe", nullptr},                        // the quote does not end the program
      {u"\"\" -h", nullptr},                                     // an empty program
      {u"\"", nullptr},
      {u"", nullptr},
      {u" \"C:\\a.exe\"", nullptr},                           // not at the start
  };
  for (const Case& c : cases) {
    // The marker shows that a failed call leaves the caller's string as it was.
    std::u16string program = u"unchanged";
    EXPECT_EQ(ProgramOfCommand(c.command, program), c.program != nullptr) << ToUtf8(c.command);
    EXPECT_EQ(program, c.program ? c.program : u"unchanged") << ToUtf8(c.command);
  }
  // What QuotedCommand writes, ProgramOfCommand reads back.
  std::u16string program;
  // The path contains a blank, so the round trip works only if the quotes, not the first blank,
  // mark the program's end.
  EXPECT_TRUE(ProgramOfCommand(QuotedCommand(u"C:\\P F\\x.exe", &hide), program));
  EXPECT_EQ(program, u"C:\\P F\\x.exe");
}

}  // namespace
}  // namespace touch
