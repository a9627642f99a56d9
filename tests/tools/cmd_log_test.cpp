// pkgtool log on files of its own: the exact JSON form, the readable listing and
// the exit codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/byte_reader.h"
#include "tools/commands.h"

namespace touch {
namespace {

// Each test writes a log byte by byte into a folder of its own, passes its path to RunLogCommand
// as the command line would, and compares the exit code and the captured output. Put makes the
// file, Run builds the argument array and collects stdout and stderr, and Record appends one
// record behind the three header strings. The JSON is matched whole, so a change of spacing or
// field order fails, while the readable listing is searched only for fragments.
class CmdLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running test's name is part of the path, so tests run side by side do not remove each
    // other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("cmd_log_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Put(const char* name, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the path is returned.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return (dir_ / name).string();
  }
  // Runs the command and returns its exit code; out and err get what it printed.
  int Run(std::initializer_list<std::string> args, std::string& out, std::string& err) {
    // The command's own name takes the place of argv[0]; the arguments under test start at index
    // 1.
    std::vector<std::string> owned{"log"};
    owned.insert(owned.end(), args);
    std::vector<char*> argv;
    // Pointers are taken only once owned is complete: a later insertion could move the strings and
    // leave argv dangling.
    for (auto& a : owned) argv.push_back(a.data());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    int rc = RunLogCommand(static_cast<int>(argv.size()), argv.data());
    std::fflush(stdout);
    out = ::testing::internal::GetCapturedStdout();
    err = ::testing::internal::GetCapturedStderr();
    return rc;
  }
  std::filesystem::path dir_;
};

// A record is a type byte, a 32-bit payload length and the payload, so a 2-byte payload takes 7
// bytes.
void Record(ByteWriter& w, std::uint8_t type, const std::string& payload) {
  w.u8(type);
  w.u32(static_cast<std::uint32_t>(payload.size()));
  w.raw(payload.data(), payload.size());
}

TEST_F(CmdLogTest, JsonListsEveryRecordExactly) {
  ByteWriter w;
  w.str16(u"C:\\PF");
  w.str16(u"Ma\"ker");
  w.str16(u"\u5b89");
  Record(w, 0, std::string("x\0\0\0", 4));
  // The root comes first, low byte first: 02 00 00 80 is 0x80000002, printed as 2147483650. The
  // UTF-16 text "S" and its terminator fill the other four bytes.
  Record(w, 2, std::string("\x02\0\0\x80S\0\0\0", 8));
  // Two bytes are too few for a root, so root and text are both null; the next record has a whole
  // root but unterminated text, and only its text is null.
  Record(w, 2, std::string("\x02\0", 2));
  Record(w, 2, std::string("\x02\0\0\x80S\0", 6));
  Record(w, 9, std::string("a\0", 2));
  Record(w, 5, "\xAB");
  const std::string file = Put("uninstall.log", w.buffer());

  std::string out, err;
  ASSERT_EQ(Run({"--json", file}, out, err), 0) << err;
  EXPECT_EQ(
      out,
      "{\"readable\": true, \"base\": \"C:\\\\PF\", \"company\": \"Ma\\\"ker\", \"product\": "
      "\"\xE5\xAE\x89\", "
      "\"records\": ["
      "{\"type\": 0, \"name\": \"LogFile\", \"length\": 4, \"payload\": \"78000000\", \"text\": \"x\", "
      "\"root\": null}, "
      "{\"type\": 2, \"name\": \"LogRegistryKey\", \"length\": 8, \"payload\": \"0200008053000000\", "
      "\"text\": \"S\", "
      "\"root\": 2147483650}, "
      "{\"type\": 2, \"name\": \"LogRegistryKey\", \"length\": 2, \"payload\": \"0200\", \"text\": null, "
      "\"root\": null}, "
      "{\"type\": 2, \"name\": \"LogRegistryKey\", \"length\": 6, \"payload\": \"020000805300\", \"text\": "
      "null, "
      "\"root\": 2147483650}, "
      "{\"type\": 9, \"name\": \"LogDesktopMenuEntry\", \"length\": 2, \"payload\": \"6100\", \"text\": "
      "null, \"root\": null}, "
      "{\"type\": 5, \"name\": null, \"length\": 1, \"payload\": \"ab\", \"text\": null, \"root\": null}"
      "], \"torn\": 0}\n");

  ASSERT_EQ(Run({file}, out, err), 0);
  EXPECT_NE(out.find("records: 6"), std::string::npos) << out;
  EXPECT_NE(out.find("\"S\""), std::string::npos) << out;
  EXPECT_NE(out.find("type 5"), std::string::npos) << out;
}

// A log whose last record was cut short, as a killed installation leaves it:
// readable, the complete records listed, the cut bytes counted.
TEST_F(CmdLogTest, ATornLastRecordIsCountedAndLeftOut) {
  // The header takes 12 bytes and the complete record 9. The last record announces 4 payload bytes
  // but has 2, so 1 + 4 + 2 = 7 of the 28 bytes are torn.
  const std::string cut = Put("cut.log", std::string("B\0\0\0C\0\0\0P\0\0\0\0\x04\0\0\0x\0\0\0\x13\x04\0\0\0f\0", 28));
  std::string out, err;
  ASSERT_EQ(Run({"--json", cut}, out, err), 0);
  EXPECT_EQ(out,
            "{\"readable\": true, \"base\": \"B\", \"company\": \"C\", \"product\": \"P\", \"records\": ["
            "{\"type\": 0, \"name\": \"LogFile\", \"length\": 4, \"payload\": \"78000000\", \"text\": \"x\", "
            "\"root\": null}], \"torn\": 7}\n");
  ASSERT_EQ(Run({cut}, out, err), 0);
  EXPECT_NE(out.find("records: 1"), std::string::npos) << out;
  EXPECT_NE(out.find("the last 7 bytes"), std::string::npos) << out;
}

TEST_F(CmdLogTest, UnreadableLogsAndBadArguments) {
  // The product header without its terminator.
  const std::string cut = Put("cut.log", std::string("B\0\0\0C\0\0\0P\0", 10));
  std::string out, err;
  EXPECT_EQ(Run({"--json", cut}, out, err), 2);
  // With --json a refusal still prints an object on stdout; without it stdout stays empty.
  EXPECT_EQ(out, "{\"readable\": false}\n");
  EXPECT_FALSE(err.empty());
  EXPECT_EQ(Run({cut}, out, err), 2);
  EXPECT_EQ(out, "");
  EXPECT_EQ(Run({(dir_ / "missing.log").string()}, out, err), 2);
  EXPECT_EQ(Run({}, out, err), 2);
  EXPECT_EQ(Run({cut, cut}, out, err), 2);
  // Run overwrites err on each call, so this looks at the message for two file arguments only.
  EXPECT_FALSE(err.empty());
}

}  // namespace
}  // namespace touch
