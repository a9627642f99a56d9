/*
 * Pins the install log's byte format and what its reader and writer do with damaged input. The
 * round trips build an InstallLog with the append functions, turn it into bytes, parse them back
 * and compare headers, types and payloads. The InstallLogBytes tests stay in memory; the
 * LogFileTest ones go through real files in a folder that SetUp makes and TearDown deletes. A
 * broken header string refuses the whole log, while a cut inside the records costs only the torn
 * one. Writing to a file adds a record to the log passed in, so a comparison needs a copy made
 * before.
 */
#include "core/install_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/byte_reader.h"

namespace touch {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Only EXPECT_TRUE works here, since ASSERT_TRUE cannot be used in a function that returns a
// value; on a failed read the caller gets an empty string.
std::u16string Text(const LogRecord& r) {
  std::u16string s;
  EXPECT_TRUE(LogPayloadText(r, s));
  return s;
}

// A file of its own per test below the system's temporary folder.
class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        std::filesystem::temp_directory_path() /
        ("install_log_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::u16string PathOf(const char* name) const { return (dir_ / name).u16string(); }
  void Put(const char* name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string Get(const char* name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::filesystem::path dir_;
};

// Headers are UTF-16 strings, low byte first, with a two-byte terminator: 4 bytes each here, 12 in
// all. A record is a type byte, a four-byte length and the payload. "x" with its terminator takes
// 4 bytes, so the record adds 1 + 4 + 4 = 9 and the log has 21.
TEST(InstallLogBytes, MatchTheDocumentedExample) {
  InstallLog log{u"B", u"C", u"P", {}, {}};
  AppendLogText(log, LogFile, u"x");
  const std::string expected("B\0\0\0C\0\0\0P\0\0\0\0\x04\0\0\0x\0\0\0", 21);
  EXPECT_EQ(SerializeInstallLog(log), expected);

  InstallLog back;
  ASSERT_TRUE(ParseInstallLog(reinterpret_cast<const std::uint8_t*>(expected.data()), expected.size(), back));
  EXPECT_EQ(back.productFolder, u"P");
  ASSERT_EQ(back.records.size(), 1u);
  EXPECT_EQ(Text(back.records[0]), u"x");
}

TEST(InstallLogBytes, HeadersOnlyAndEmptyPayloads) {
  // Headers only: a log without records. Then a zero-length record whose successor
  // starts 5 bytes after it.
  ByteWriter w;
  w.str16(u"C:\\Program Files");
  w.str16(u"Maker");
  w.str16(u"Product");
  InstallLog log;
  const auto* data = reinterpret_cast<const std::uint8_t*>(w.buffer().data());
  ASSERT_TRUE(ParseInstallLog(data, w.size(), log));
  EXPECT_EQ(log.baseFolder, u"C:\\Program Files");
  EXPECT_TRUE(log.records.empty());

  w.u8(200);
  w.u32(0);
  w.u8(5);
  w.u32(2);
  w.raw("\x01\x02", 2);
  // Writing more may have moved the buffer, so the pointer taken before must not be used again.
  data = reinterpret_cast<const std::uint8_t*>(w.buffer().data());
  ASSERT_TRUE(ParseInstallLog(data, w.size(), log));
  ASSERT_EQ(log.records.size(), 2u);
  EXPECT_EQ(log.records[0].type, 200);
  EXPECT_TRUE(log.records[0].payload.empty());
  EXPECT_EQ(log.records[1].type, 5);
  EXPECT_EQ(log.records[1].payload, (std::vector<std::uint8_t>{1, 2}));
}

TEST(InstallLogBytes, RejectsMalformedFilesAndLeavesNothing) {
  const std::string headers("B\0\0\0C\0\0\0P\0\0\0", 12);
  // A header may hold 259 characters and its terminator; the two lengths catch a limit that is off
  // by one.
  const std::string long260 = [] {
    ByteWriter w;
    w.str16(std::u16string(260, u'a'));
    return w.buffer();
  }();
  const std::string long259 = [] {
    ByteWriter w;
    w.str16(std::u16string(259, u'a'));
    return w.buffer();
  }();
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
  };
  const Case cases[] = {
      {"empty file", "", false},
      {"base without terminator", std::string("B\0C\0", 4), false},
      {"product without terminator", std::string("B\0\0\0C\0\0\0P\0", 10), false},
      {"odd byte where the terminator belongs", std::string("B\0\0\0C\0\0\0P\0\0", 11), false},
      {"header of 260 characters", long260 + std::string("C\0\0\0P\0\0\0", 8), false},
      {"header of 259 characters", long259 + std::string("C\0\0\0P\0\0\0", 8), true},
  };
  for (const auto& c : cases) {
    // The log starts filled, so a refusal that left the earlier headers or records in place would
    // show.
    InstallLog log{u"old", u"old", u"old", {}, {}};
    AppendLogText(log, LogFile, u"old");
    EXPECT_EQ(ParseInstallLog(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size(), log),
              c.ok)
        << c.what;
    if (!c.ok) {
      EXPECT_TRUE(log.records.empty()) << c.what;
      EXPECT_TRUE(log.baseFolder.empty()) << c.what;
    }
  }
}

// The installer appends to its file as it goes; a kill during a write leaves the
// last record torn. Cut a three-record log at every kind of place: the records
// before the cut survive, the torn one goes, and nothing else is invented.
TEST(InstallLogBytes, TornLastRecordIsDroppedAndTheRecordsBeforeItKept) {
  InstallLog full{u"B", u"C", u"P", {}, {}};
  AppendLogText(full, LogFile, u"first");
  AppendLogRegistryKey(full, 0x80000002u, u"SOFTWARE\\Key");
  AppendLogText(full, LogFolder, u"third");
  const std::string image = SerializeInstallLog(full);
  const std::size_t header = 12;
  // "first" is 6 units with its terminator, 12 bytes, so the second record starts at 12 + 5 + 12 =
  // 29. The sub-key's 12 characters and terminator take 26 bytes, which puts the third at 29 + 5 +
  // 4 + 26 = 64 and the end at 81.
  const std::size_t second = header + 5 + 12;  // "first" and its terminator
  const std::size_t third = second + 5 + 4 + 26;  // root, then the sub-key
  ASSERT_EQ(image.size(), third + 5 + 12);
  struct Case {
    const char* what;
    std::size_t cut;
    std::size_t kept;
  };
  const Case cases[] = {
      {"headers only", header, 0},
      {"type byte of the first record alone", header + 1, 0},
      {"inside the first record's length", header + 3, 0},
      {"first record's header without payload", header + 5, 0},
      {"inside the first payload", header + 8, 0},
      {"one byte short of the first record", second - 1, 0},
      {"first record complete", second, 1},
      {"inside the second record's length", second + 2, 1},
      {"inside the registry root", second + 7, 1},
      {"inside the sub-key", third - 3, 1},
      {"two records complete", third, 2},
      {"one byte short of the end", image.size() - 1, 2},
      {"whole file", image.size(), 3},
  };
  for (const auto& c : cases) {
    InstallLog log;
    // Starts at a value no case yields, so the sum below fails if the parser leaves it unwritten
    // when nothing is torn.
    std::size_t torn = 99;
    ASSERT_TRUE(ParseInstallLog(reinterpret_cast<const std::uint8_t*>(image.data()), c.cut, log, &torn)) << c.what;
    EXPECT_EQ(log.productFolder, u"P") << c.what;
    ASSERT_EQ(log.records.size(), c.kept) << c.what;
    for (std::size_t i = 0; i < c.kept; ++i) {
      EXPECT_EQ(log.records[i].type, full.records[i].type) << c.what;
      EXPECT_EQ(log.records[i].payload, full.records[i].payload) << c.what;
    }
    // Kept and torn bytes together make up the input. A cut at second + 7 = 36 keeps 29 bytes and
    // reports 7 torn; a cut at 29 reports none.
    EXPECT_EQ(SerializeInstallLog(log).size() + torn, c.cut) << c.what;
  }
  // A length that no file could hold is a torn record too, not a reason to refuse.
  const std::string huge = image.substr(0, second) + std::string("\0\xff\xff\xff\xff", 5);
  // In 32-bit arithmetic 5 + 0xFFFFFFFF wraps round to 4, so a record end computed that way would
  // seem to lie within the file.
  InstallLog log;
  ASSERT_TRUE(ParseInstallLog(reinterpret_cast<const std::uint8_t*>(huge.data()), huge.size(), log));
  EXPECT_EQ(log.records.size(), 1u);
}

TEST(InstallLogRecords, AppendKeepsOrderAndClearKeepsTheHeaders) {
  InstallLog log{u"B", u"C", u"P", {}, nullptr};
  AppendLogText(log, LogFile, u"first");
  AppendLogRegistryKey(log, 0x80000002u, u"SOFTWARE\\OrvanelV5");
  AppendLogText(log, LogFolder, u"third");
  std::vector<std::uint8_t> types;
  for (const LogRecord& r : log.records) types.push_back(r.type);
  EXPECT_EQ(types, (std::vector<std::uint8_t>{LogFile, LogRegistryKey, LogFolder}));

  ClearInstallLog(log);
  EXPECT_TRUE(log.records.empty());
  EXPECT_EQ(log.productFolder, u"P");
}

TEST(InstallLogRecords, PayloadAccessorsCheckTheirForm) {
  struct Case {
    const char* what;
    std::string payload;
    bool text;
    std::u16string expected;
  };
  // Bytes after the first terminator are ignored, and the terminator must be a whole two-byte
  // unit: three bytes hold one character and half a unit, so they fail. An empty string still
  // needs its two bytes; a payload of no bytes is not a text.
  const Case texts[] = {
      {"terminated", std::string("a\0b\0\0\0", 6), true, u"ab"},
      {"empty string", std::string("\0\0", 2), true, u""},
      {"used up to the terminator", std::string("a\0\0\0b\0", 6), true, u"a"},
      {"no terminator", std::string("a\0b\0", 4), false, u""},
      {"odd length without terminator", std::string("a\0\0", 3), false, u""},
      {"empty payload", "", false, u""},
  };
  for (const auto& c : texts) {
    LogRecord r{LogFile, Bytes(c.payload)};
    // Seeded so that a failed read that still wrote to its output would be noticed.
    std::u16string out = u"unchanged";
    EXPECT_EQ(LogPayloadText(r, out), c.text) << c.what;
    EXPECT_EQ(out, c.text ? c.expected : u"unchanged") << c.what;
  }

  std::uint32_t root = 0;
  std::u16string sub;
  // The root takes four bytes, so three give neither a root nor a key.
  LogRecord shortKey{LogRegistryKey, {0x02, 0x00, 0x00}};
  EXPECT_FALSE(LogPayloadRoot(shortKey, root));
  EXPECT_FALSE(LogPayloadRegistryKey(shortKey, root, sub));
  // Bytes 02 00 00 80 read low byte first as 0x80000002. The sub-key "S" has no terminator, so the
  // root can be read alone while the full key is refused.
  LogRecord rootOnly{LogRegistryKey, {0x02, 0x00, 0x00, 0x80, 'S', 0}};
  EXPECT_TRUE(LogPayloadRoot(rootOnly, root));
  EXPECT_EQ(root, 0x80000002u);
  EXPECT_FALSE(LogPayloadRegistryKey(rootOnly, root, sub));

  InstallLog log;
  AppendLogRegistryKey(log, 0x80000002u, u"SOFTWARE\\OrvanelV5");
  EXPECT_EQ(log.records[0].payload.size(), 4u + 2u * 19u);
  ASSERT_TRUE(LogPayloadRegistryKey(log.records[0], root, sub));
  EXPECT_EQ(sub, u"SOFTWARE\\OrvanelV5");
}

TEST(InstallLogRecords, RuleTableListsExactlyTheWrittenTypes) {
  const std::uint8_t listed[] = {0, 2, 3, 4, 7, 8, 9, 10, 16, 19, 20, 22, 23};
  // An int counts here because a std::uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int t = 0; t < 256; ++t) {
    bool isListed = std::find(std::begin(listed), std::end(listed), t) != std::end(listed);
    const LogRecordRule* rule = FindLogRule(static_cast<std::uint8_t>(t));
    EXPECT_EQ(rule != nullptr, isListed) << t;
    if (rule) {
      EXPECT_EQ(rule->type, t);
    }
  }
  EXPECT_STREQ(FindLogRule(LogAutoStart)->name, "LogAutoStart");
  // The service record is stopped before any file goes and deleted afterwards.
  EXPECT_EQ(FindLogRule(LogService)->removalStop, UndoAction::StopService);
  EXPECT_EQ(FindLogRule(LogService)->removalDelete, UndoAction::DeleteService);
  EXPECT_EQ(FindLogRule(LogServiceStarted)->rollback, UndoAction::None);
}

TEST_F(LogFileTest, RoundTripListsTheLogFileItselfLast) {
  InstallLog log{u"C:\\Program Files (x86)", u"Maker", u"Product \u5b89", {}, {}};
  AppendLogText(log, LogFile, u"C:\\Program Files (x86)\\Maker\\Product\\panel.exe");
  AppendLogRegistryKey(log, 0x80000002u, u"SOFTWARE\\OrvanelV5");
  AppendLogText(log, LogDriverUninstall, u"");
  // Types 5 and 200 have no rule; they show that raw bytes and a payload of no bytes still pass
  // through the file unchanged.
  AppendLogRecord(log, 5, "\x01\x02\x03", 3);
  AppendLogRecord(log, 200, nullptr, 0);
  // Copied before writing, because WriteInstallLog appends a LogFile record with the log's own
  // path to the log it is given.
  const std::vector<LogRecord> before = log.records;

  const std::u16string path = PathOf("uninstall.log");
  ASSERT_TRUE(WriteInstallLog(path, log));
  ASSERT_EQ(log.records.size(), before.size() + 1);

  InstallLog back;
  ASSERT_TRUE(ReadInstallLog(back, path));
  EXPECT_EQ(back.baseFolder, log.baseFolder);
  EXPECT_EQ(back.companyFolder, u"Maker");
  EXPECT_EQ(back.productFolder, u"Product \u5b89");
  ASSERT_EQ(back.records.size(), before.size() + 1);
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(back.records[i].type, before[i].type) << i;
    EXPECT_EQ(back.records[i].payload, before[i].payload) << i;
  }
  EXPECT_EQ(back.records.back().type, LogFile);
  EXPECT_EQ(Text(back.records.back()), path);
  // The log in memory already has its self record, so it serializes to exactly what is on disk.
  EXPECT_EQ(Get("uninstall.log"), SerializeInstallLog(log));
}

// A file cut inside its last record, as a killed installer leaves it, still reads.
TEST_F(LogFileTest, FileWithATornLastRecordReads) {
  InstallLog log{u"B", u"C", u"P", {}, {}};
  AppendLogText(log, LogFile, u"C:\\B\\C\\P\\one.exe");
  AppendLogText(log, LogFile, u"C:\\B\\C\\P\\two.exe");
  const std::string image = SerializeInstallLog(log);
  // The last three bytes are the terminator and the high byte of the final "e", so the second
  // record is shorter than its length says.
  Put("torn.log", image.substr(0, image.size() - 3));
  InstallLog back;
  ASSERT_TRUE(ReadInstallLog(back, PathOf("torn.log")));
  ASSERT_EQ(back.records.size(), 1u);
  EXPECT_EQ(Text(back.records[0]), u"C:\\B\\C\\P\\one.exe");
}

TEST_F(LogFileTest, EmptyLogStillRecordsItself) {
  InstallLog log{u"B", u"C", u"P", {}, {}};
  const std::u16string path = PathOf("uninstall.log");
  ASSERT_TRUE(WriteInstallLog(path, log));
  InstallLog back;
  ASSERT_TRUE(ReadInstallLog(back, path));
  ASSERT_EQ(back.records.size(), 1u);
  EXPECT_EQ(Text(back.records[0]), path);
  EXPECT_EQ(Get("uninstall.log").size(), 12u + 5u + 2u * (path.size() + 1));
}

TEST_F(LogFileTest, FailuresToReadOrWrite) {
  InstallLog log{u"B", u"C", u"P", {}, {}};
  AppendLogText(log, LogFile, u"kept");
  // Missing file and unacceptable file both read as false and leave no records.
  EXPECT_FALSE(ReadInstallLog(log, PathOf("missing.log")));
  EXPECT_TRUE(log.records.empty());
  Put("empty.log", "");
  EXPECT_FALSE(ReadInstallLog(log, PathOf("empty.log")));

  // Writing fails in a missing folder, for a path over 259 characters and for a
  // header the reader would reject; the self record stays each time.
  log = InstallLog{u"B", u"C", u"P", {}, {}};
  EXPECT_FALSE(WriteInstallLog(PathOf("no-such-folder/uninstall.log"), log));
  EXPECT_EQ(log.records.size(), 1u);
  const std::u16string tooLong = PathOf("") + std::u16string(260, u'a');
  EXPECT_FALSE(WriteInstallLog(tooLong, log));
  // Each call adds its own self record, so two failed calls leave two; a caller that tries again
  // with the same log carries both.
  EXPECT_EQ(log.records.size(), 2u);
  // One character over the header limit. The write has to refuse it and leave no file, as such a
  // log could not be read back.
  log.productFolder.assign(260, u'p');
  EXPECT_FALSE(WriteInstallLog(PathOf("long-header.log"), log));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "long-header.log"));
}

}  // namespace
}  // namespace touch
