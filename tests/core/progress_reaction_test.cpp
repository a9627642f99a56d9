// The window's reaction to each progress code, and the limits it keeps on a text
// that arrives from another thread's buffer.
#include "core/progress_reaction.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace touch {
namespace {

using Kind = ProgressReaction::Kind;

class ProgressReactionTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadTexts(table_, 1033); }

  // The message as SendProgress builds it: cbData covers the text and its zero.
  ProgressReaction React(std::uintptr_t code, const std::u16string& text) {
    return ReactToProgress(code, text.c_str(), static_cast<std::uint32_t>(2 * (text.size() + 1)), table_);
  }

  TextTable table_;
};

TEST_F(ProgressReactionTest, StatusCodesShowActionThenText) {
  struct Case {
    std::uint32_t code;
    std::u16string expected;
  };
  const Case cases[] = {
      {0, u"Copying file \r\nC:\\x"},
      {1, u"Deleting file\r\nC:\\x"},
      {3, u"Installing drivers, this may take several minutes, please wait...\r\nC:\\x"},
      {4, u"Installing servicing interface... \r\nC:\\x"},  // the one with a blank
      {5, u"Uninstalling driver...\r\nC:\\x"},
      {6, u"Uninstalling servicing interface...\r\nC:\\x"},
      {16, u"Configuring servicing interface...\r\nC:\\x"},
      {17, u"Stopping servicing interface...\r\nC:\\x"},
      {23, u"Previous version found, uninstalling\r\nC:\\x"},
  };
  for (const Case& c : cases) {
    ProgressReaction r = React(c.code, u"C:\\x");
    EXPECT_EQ(r.kind, Kind::StatusLine) << c.code;
    EXPECT_EQ(r.text, c.expected) << c.code;
  }
}

TEST_F(ProgressReactionTest, StatusLineUsesCurrentLanguage) {
  LoadTexts(table_, 1031);
  EXPECT_EQ(React(4, u"svc").text, u"Installation von Service Schnittstelle, bitte warten \r\nsvc");
  EXPECT_EQ(ReactToProgress(14, nullptr, 0, table_).text, u"Instalation abgebrochen!");
}

TEST_F(ProgressReactionTest, CodesWithoutTextNeverReadIt) {
  // A pointer that would fault if read: the codes without text must not touch it.
  const auto* poison = reinterpret_cast<const char16_t*>(std::uintptr_t{16});
  ProgressReaction cancelled = ReactToProgress(14, poison, 0, table_);
  EXPECT_EQ(cancelled.kind, Kind::StatusLine);
  EXPECT_EQ(cancelled.text, u"Installation Cancelled!");
  ProgressReaction complete = ReactToProgress(15, poison, 0, table_);
  EXPECT_EQ(complete.kind, Kind::StatusLine);
  EXPECT_EQ(complete.text, u"Installation Complete!");
  EXPECT_EQ(ReactToProgress(18, poison, 0, table_).kind, Kind::Complete);
  // Text-carrying codes with cbData 0 read nothing either.
  EXPECT_EQ(ReactToProgress(0, poison, 0, table_).text, u"Copying file \r\n");
}

TEST_F(ProgressReactionTest, ErrorCodesOpenABoxWithTheirCaption) {
  struct Case {
    std::uint32_t code;
    int caption;
  };
  for (Case c : {Case{11, kTextErrorFiles}, Case{13, kTextErrorService},
                 Case{26, kTextPackageDamaged}}) {
    ProgressReaction r = React(c.code, u"C:\\Program Files\\Touch\\a.dll");
    EXPECT_EQ(r.kind, Kind::ErrorBox) << c.code;
    EXPECT_EQ(r.captionIndex, c.caption) << c.code;
    EXPECT_EQ(r.text, u"C:\\Program Files\\Touch\\a.dll") << c.code;
  }
  EXPECT_EQ(GetText(table_, React(13, u"x").captionIndex),
            u"Error installing servicing interface, please try again after restart your computer.");
  EXPECT_EQ(GetText(table_, React(26, u"C:\\setup.exe").captionIndex), u"The setup program is damaged; download it again.");
}

// A file error may carry the system's error code after its path; only the file
// error offers Retry. A code cut short or missing reads as 0.
TEST_F(ProgressReactionTest, AFileErrorCarriesTheSystemsCodeAfterItsPath) {
  const std::u16string path = u"C:\\P\\a.dll";
  struct Case {
    std::uint32_t extraBytes;  // of the code, after the path's zero
    std::uint32_t expected;
  } const cases[] = {{4, 32}, {3, 0}, {0, 0}, {8, 32}};
  for (const Case& c : cases) {
    std::vector<std::uint8_t> payload((path.size() + 1) * 2 + 8, 0);
    std::memcpy(payload.data(), path.c_str(), (path.size() + 1) * 2);
    const std::uint32_t code = 32;  // ERROR_SHARING_VIOLATION
    std::memcpy(payload.data() + (path.size() + 1) * 2, &code, 4);
    const auto cb = static_cast<std::uint32_t>((path.size() + 1) * 2 + c.extraBytes);
    ProgressReaction r = ReactToProgress(kProgressErrorFile, payload.data(), cb, table_);
    EXPECT_EQ(r.kind, Kind::ErrorBox);
    EXPECT_EQ(r.text, path);
    EXPECT_EQ(r.systemError, c.expected) << c.extraBytes;
    EXPECT_TRUE(r.retry);
  }
  EXPECT_FALSE(React(kProgressErrorService, u"x").retry);
  EXPECT_EQ(React(kProgressErrorService, u"x").systemError, 0u);
}

// After a Yes to the cancel question every status line says the setup is being
// cancelled, with the item under it; the end of a failed installation's
// rollback says it failed, not that it was cancelled.
TEST_F(ProgressReactionTest, CancellingAndFailureChangeTheLines) {
  const ProgressContext cancelling{true, false}, failed{false, true};
  const auto react = [this](std::uint32_t code, const std::u16string& text, ProgressContext context) {
    return ReactToProgress(code, text.c_str(), static_cast<std::uint32_t>(2 * (text.size() + 1)), table_, context);
  };
  EXPECT_EQ(react(kProgressDeleteFile, u"C:\\a", cancelling).text, u"Cancelling Setup\r\nC:\\a");
  EXPECT_EQ(react(kProgressInstallService, u"s", cancelling).text, u"Cancelling Setup\r\ns") << "no blank either";
  EXPECT_EQ(react(kProgressDeleteFile, u"C:\\a", failed).text, u"Deleting file\r\nC:\\a");
  EXPECT_EQ(ReactToProgress(kProgressCancelled, nullptr, 0, table_, failed).text, u"Installation Failed!");
  EXPECT_TRUE(ReactToProgress(kProgressCancelled, nullptr, 0, table_, failed).failure);
  EXPECT_EQ(ReactToProgress(kProgressCancelled, nullptr, 0, table_, cancelling).text, u"Installation Cancelled!");
  EXPECT_FALSE(ReactToProgress(kProgressCancelled, nullptr, 0, table_, cancelling).failure);
  EXPECT_EQ(ReactToProgress(kProgressComplete, nullptr, 0, table_, cancelling).text, u"Installation Complete!");
}

TEST_F(ProgressReactionTest, UnlistedCodesChangeNothing) {
  // 12 among them: a driver error box that no step ever sent, now reserved.
  for (std::uintptr_t code : {std::uintptr_t{2}, std::uintptr_t{7}, std::uintptr_t{8}, std::uintptr_t{9},
                              std::uintptr_t{10}, std::uintptr_t{12}, std::uintptr_t{19}, std::uintptr_t{20},
                              std::uintptr_t{22}, std::uintptr_t{25}, std::uintptr_t{0x10000}, ~std::uintptr_t{0}}) {
    ProgressReaction r = React(code, u"C:\\x");
    EXPECT_EQ(r.kind, Kind::None) << code;
    EXPECT_TRUE(r.text.empty()) << code;
  }
}

TEST_F(ProgressReactionTest, StepCountsMoveTheBarOnly) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> payload;
    std::uint32_t cbData;
    ProgressReaction::Kind kind;
    std::uint32_t done, total;
  };
  const Case cases[] = {
      {"start", {0, 28}, 8, Kind::Steps, 0, 28},
      {"half way", {14, 28}, 8, Kind::Steps, 14, 28},
      {"above the total reads as the total", {30, 28}, 8, Kind::Steps, 28, 28},
      {"too short for two numbers", {14, 28}, 6, Kind::None, 0, 0},
      {"longer than two numbers", {14, 28, 0}, 12, Kind::None, 0, 0},
  };
  for (const Case& c : cases) {
    ProgressReaction r = ReactToProgress(kProgressSteps, c.payload.data(), c.cbData, table_);
    EXPECT_EQ(r.kind, c.kind) << c.name;
    EXPECT_EQ(r.stepsDone, c.done) << c.name;
    EXPECT_EQ(r.stepsTotal, c.total) << c.name;
    EXPECT_TRUE(r.text.empty()) << c.name;
  }
  EXPECT_EQ(ReactToProgress(kProgressSteps, static_cast<const void*>(nullptr), 8, table_).kind, Kind::None);
}

TEST_F(ProgressReactionTest, LongStatusLineIsCutTo259) {
  const std::u16string path(259, u'p');
  ProgressReaction r = React(3, path);
  const std::u16string head = GetText(table_, kTextInstallingDrivers) + u"\r\n";
  ASSERT_EQ(r.text.size(), 259u);
  EXPECT_EQ(r.text.substr(0, head.size()), head);
  EXPECT_EQ(r.text.substr(head.size()), path.substr(0, 259 - head.size()));
}

TEST_F(ProgressReactionTest, TextIsReadWithinCbDataOnly) {
  // Exactly-sized heap buffers without a terminator: the sanitizer build catches
  // any read past them.
  auto unterminated = std::make_unique<char16_t[]>(3);
  unterminated[0] = u'a';
  unterminated[1] = u'b';
  unterminated[2] = u'c';
  EXPECT_EQ(ReactToProgress(0, unterminated.get(), 6, table_).text, u"Copying file \r\nabc");
  EXPECT_EQ(ReactToProgress(0, unterminated.get(), 4, table_).text, u"Copying file \r\nab");
  EXPECT_EQ(ReactToProgress(0, unterminated.get(), 5, table_).text, u"Copying file \r\nab");  // odd byte
  EXPECT_EQ(ReactToProgress(11, unterminated.get(), 2, table_).text, u"a");

  // The first zero ends the text even when cbData claims more.
  const std::u16string withZero(u"ab\0cd", 5);
  EXPECT_EQ(ReactToProgress(1, withZero.c_str(), 12, table_).text, u"Deleting file\r\nab");
  EXPECT_EQ(ReactToProgress(6, nullptr, 40, table_).text, u"Uninstalling servicing interface...\r\n");
}

}  // namespace
}  // namespace touch
