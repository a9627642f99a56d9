#include "core/keyboard_focus.h"

#include <gtest/gtest.h>

#include <vector>

namespace touch {
namespace {

// The language buttons, found by their languages' rows.
constexpr ButtonId kChinese = LanguageButton(LanguageRowOf(2052)), kEnglish = LanguageButton(LanguageRowOf(1033)),
                   kItalian = LanguageButton(LanguageRowOf(1040)), kGerman = LanguageButton(LanguageRowOf(1031)),
                   kKorean = LanguageButton(LanguageRowOf(1042));

TEST(KeyboardFocus, KeysAndTheirCommands) {
  struct Case {
    std::uint32_t key;
    bool shift, repeated;
    KeyCommand command;
  };
  const Case cases[] = {
      {kKeyTab, false, false, KeyCommand::Next},      {kKeyTab, true, false, KeyCommand::Previous},
      {kKeyTab, false, true, KeyCommand::Next},       // held Tab keeps moving
      {kKeyReturn, false, false, KeyCommand::Press},  {kKeySpace, false, false, KeyCommand::Press},
      {kKeyReturn, true, false, KeyCommand::Press},   {kKeyReturn, false, true, KeyCommand::None},
      {kKeySpace, false, true, KeyCommand::None},     {kKeyEscape, false, false, KeyCommand::Close},
      {kKeyEscape, false, true, KeyCommand::None},    {0x41, false, false, KeyCommand::None},  // A
      {kKeyUp, false, false, KeyCommand::LineUp},     {kKeyDown, false, true, KeyCommand::LineDown},  // held: scrolls on
      {kKeyPageUp, false, false, KeyCommand::PageUp}, {kKeyPageDown, true, false, KeyCommand::PageDown},
      {0x25, false, false, KeyCommand::None},                                                // arrow left
  };
  for (const Case& c : cases)
    EXPECT_EQ(CommandForKey(c.key, c.shift, c.repeated), c.command) << c.key << " " << c.shift << c.repeated;
}

// The buttons visited by n moves in one direction from where the page starts
// (after the first Tab has put the focus there).
std::vector<ButtonId> Walk(WizardPage page, int direction, int n) {
  KeyboardFocus f;
  f.FollowPage(page);
  f.Move(1);
  EXPECT_EQ(f.button, StartFocus(page));
  std::vector<ButtonId> out;
  for (int i = 0; i < n; ++i) {
    f.Move(direction);
    out.push_back(f.button);
  }
  return out;
}

TEST(KeyboardFocus, TabOrderOfEachPageWrapsThroughTheCloseButton) {
  using B = ButtonId;
  EXPECT_EQ(StartFocus(WizardPage::Language), kChinese);
  EXPECT_EQ(Walk(WizardPage::Language, 1, 7),
            (std::vector<B>{kEnglish, kItalian, kGerman, kKorean, B::Close, kChinese, kEnglish}));
  EXPECT_EQ(Walk(WizardPage::Language, -1, 2), (std::vector<B>{B::Close, kKorean}));
  EXPECT_EQ(StartFocus(WizardPage::License), B::Agree);
  EXPECT_EQ(Walk(WizardPage::License, 1, 4), (std::vector<B>{B::Disagree, B::Close, B::Browse, B::Agree}));
  EXPECT_EQ(Walk(WizardPage::License, -1, 3), (std::vector<B>{B::Browse, B::Close, B::Disagree}));
  for (WizardPage page : {WizardPage::Device, WizardPage::Installing}) EXPECT_EQ(StartFocus(page), B::Close);
  EXPECT_EQ(Walk(WizardPage::Device, 1, 3), (std::vector<B>{B::InstallNow, B::Close, B::InstallNow}));
  EXPECT_EQ(Walk(WizardPage::Installing, 1, 2), (std::vector<B>{B::Close, B::Close}));
  EXPECT_EQ(Walk(WizardPage::Installing, -1, 1), (std::vector<B>{B::Close}));
}

// A button not on screen is passed over in both directions.
TEST(KeyboardFocus, TheWalkPassesOverButtonsNotShown) {
  const auto hidden = [](ButtonId b) { return b != ButtonId::Agree; };
  KeyboardFocus license;
  license.FollowPage(WizardPage::License);
  license.Move(1, hidden);  // the first Tab still lands where the page starts
  license.Move(1, hidden);
  EXPECT_EQ(license.button, ButtonId::Disagree);
  license.Move(-1, hidden);
  EXPECT_EQ(license.button, ButtonId::Browse) << "Agree passed over going back";

  // The Device page before its way on without the screen shows: only the close
  // button, however often Tab is pressed.
  const auto notYet = [](ButtonId b) { return b != ButtonId::InstallNow; };
  KeyboardFocus device;
  device.FollowPage(WizardPage::Device);
  for (int i = 0; i < 3; ++i) {
    device.Move(1, notYet);
    EXPECT_EQ(device.button, ButtonId::Close) << i;
  }
}

// Each page comes with nothing focused, whichever way it is entered: the first
// Tab or Shift+Tab of the page focuses where it starts, never a neighbour, and
// on the Device and Installing pages only a Tab ever reaches the close button.
TEST(KeyboardFocus, NothingIsFocusedUntilThePagesFirstTab) {
  for (const WizardPage page : {WizardPage::Language, WizardPage::License, WizardPage::Device,
                                WizardPage::Installing}) {
    for (const int direction : {1, -1}) {
      KeyboardFocus f;
      f.FollowPage(page);
      EXPECT_FALSE(f.focused) << static_cast<int>(page);
      f.Move(direction);
      EXPECT_TRUE(f.focused);
      EXPECT_EQ(f.button, StartFocus(page)) << static_cast<int>(page) << " " << direction;
    }
  }
  KeyboardFocus start;
  EXPECT_FALSE(start.focused) << "nor at the start of the run";
}

TEST(KeyboardFocus, APageChangeTakesTheFocusAway) {
  KeyboardFocus f;
  f.Move(1);
  f.Move(1);
  EXPECT_FALSE(f.FollowPage(WizardPage::Language)) << "the same page keeps the focus";
  EXPECT_EQ(f.button, kEnglish);
  EXPECT_TRUE(f.focused);
  EXPECT_TRUE(f.FollowPage(WizardPage::License));
  EXPECT_FALSE(f.focused) << "an Enter meant for the last page presses nothing here";
  f.Move(1);
  EXPECT_EQ(f.button, ButtonId::Agree);
  // A focus left on a button of another page moves on from the close button.
  f.button = kChinese;
  f.Move(1);
  EXPECT_EQ(f.button, ButtonId::Browse);
}

}  // namespace
}  // namespace touch
