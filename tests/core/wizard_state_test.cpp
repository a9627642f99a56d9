// The installer window's fade state machine, routing order and frame choice.
#include "core/wizard_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace touch {
namespace {

// Records the actions in the order the step asks for them; StartInstall behaves
// as the window's does without settings (the page moves to Installing).
class FakeActions : public WizardActions {
 public:
  explicit FakeActions(FadeState& s) : s_(s) {}
  void EnterPage(WizardPage p) override { log.push_back("enter" + std::to_string(int(p))); }
  void FadedOutFor(WizardPage replacement) override { log.push_back("left" + std::to_string(int(replacement))); }
  bool TouchDevicePresent() override {
    log.push_back("count");
    return devicePresent;
  }
  void StartInstall() override {
    log.push_back("start");
    // The page stays on Device here, so no fade-in of Installing follows; only the window mode
    // changes.
    if (withSettings) s_.mode = WindowMode::Hiding;
    else s_.page = WizardPage::Installing;
  }
  void StopTimerAndHide() override {
    log.push_back("hide");
    s_.timerRunning = false;
  }
  void PostClose() override { log.push_back("close"); }

  std::vector<std::string> log;
  bool devicePresent = false;
  bool withSettings = false;

 private:
  // The same state the test passes to StepFades, so a page or mode changed inside an action is
  // seen by the rest of that tick. It must outlive this object.
  FadeState& s_;
};

// A settled window: the given page opaque, the others transparent, no repaint pending. StepFades
// has nothing to do until a test changes a field, so the logged actions come from that change.
FadeState Shown(WizardPage page) {
  FadeState s;
  s.page = page;
  s.pageAlpha = {0, 0, 0, 0};
  s.Alpha(page) = 255;
  s.mode = WindowMode::Showing;
  s.windowAlpha = 255;
  s.repaintAll = false;
  s.inputEnabled = true;
  s.timerRunning = true;
  return s;
}

// Both pages move by 15 a tick, so 255 / 15 = 17 ticks complete the fade, and input comes back
// only on the last one.
TEST(StepFades, PageCrossFadeTakesSeventeenFullRepaints) {
  FadeState s = Shown(WizardPage::Language);
  s.page = WizardPage::License;
  s.inputEnabled = false;
  FakeActions a(s);
  for (int tick = 1; tick <= 17; ++tick) {
    s.repaintAll = false;
    EXPECT_TRUE(StepFades(s, a)) << tick;
    EXPECT_TRUE(s.repaintAll) << tick;
    EXPECT_EQ(s.Alpha(WizardPage::License), 15 * tick);
    EXPECT_EQ(s.Alpha(WizardPage::Language), 255 - 15 * tick);
    EXPECT_EQ(s.inputEnabled, tick == 17) << tick;
  }
  // Each action fires once in the whole fade, and FadedOutFor names the page that comes in
  // (License is 1), not the one that went.
  EXPECT_EQ(a.log, (std::vector<std::string>{"enter1", "left1"}));
  s.repaintAll = false;
  EXPECT_FALSE(StepFades(s, a));
  EXPECT_FALSE(s.repaintAll);
}

TEST(StepFades, DeviceFadeInCountsOnceAndStartsInstallOnTheLastTick) {
  struct Case {
    bool present, withSettings;
    std::vector<std::string> log;
    WizardPage page;
    std::uint8_t installingAlpha;
    WindowMode mode;
  };
  const Case cases[] = {
      // The License page (index 1) vanishes earlier in the last tick's loop.
      {false, false, {"enter2", "left2", "count"}, WizardPage::Device, 0, WindowMode::Showing},
      // The Installing page, later in the same loop, already starts its fade-in.
      {true, false, {"enter2", "left2", "count", "start", "enter3"}, WizardPage::Installing, 15,
       WindowMode::Showing},
      {true, true, {"enter2", "left2", "count", "start"}, WizardPage::Device, 0, WindowMode::Hiding},
  };
  for (const Case& c : cases) {
    FadeState s = Shown(WizardPage::License);
    s.page = WizardPage::Device;
    FakeActions a(s);
    a.devicePresent = c.present;
    a.withSettings = c.withSettings;
    // On tick 17 Device reaches 255, presence is asked for, and a present device starts the
    // installation. If that moves the page to Installing, its alpha gains the first 15 in the same
    // tick.
    for (int tick = 0; tick < 17; ++tick) StepFades(s, a);
    EXPECT_EQ(a.log, c.log) << c.present << c.withSettings;
    EXPECT_EQ(s.page, c.page);
    EXPECT_EQ(s.Alpha(WizardPage::Installing), c.installingAlpha);
    EXPECT_EQ(s.mode, c.mode);
  }
}

TEST(StepFades, WindowFadeInTwelveTicksThenNothing) {
  FadeState s;  // as PlaceWindow leaves it, then shown
  s.mode = WindowMode::Showing;
  s.timerRunning = true;
  FakeActions a(s);
  // Starting from 15, twelve steps of 20 reach 255; input is enabled only there.
  for (int tick = 1; tick <= 12; ++tick) {
    s.repaintAll = false;
    EXPECT_TRUE(StepFades(s, a));
    EXPECT_FALSE(s.repaintAll) << "the window fade never asks for a full repaint";
    EXPECT_EQ(s.windowAlpha, 15 + 20 * tick);
    EXPECT_EQ(s.inputEnabled, tick == 12);
  }
  EXPECT_FALSE(StepFades(s, a));
  EXPECT_TRUE(a.log.empty());
}

TEST(StepFades, FadeOutHidesOnTheThirteenthTickAndClosesOnlyInClosingMode) {
  struct Case {
    WindowMode mode;
    bool timerRunning;
    std::vector<std::string> atEnd;
  };
  const Case cases[] = {
      {WindowMode::Closing, true, {"hide", "close"}},
      {WindowMode::Hiding, true, {"hide"}},
      {WindowMode::Closing, false, {"close"}},
  };
  for (const Case& c : cases) {
    FadeState s = Shown(WizardPage::License);
    s.mode = c.mode;
    // Without a running timer the hide is skipped, yet Closing still posts the close.
    s.timerRunning = c.timerRunning;
    FakeActions a(s);
    for (int tick = 1; tick <= 12; ++tick) {
      EXPECT_TRUE(StepFades(s, a));
      EXPECT_EQ(s.windowAlpha, 255 - 20 * tick);
    }
    EXPECT_TRUE(a.log.empty());
    // Twelve steps lower the alpha from 255 to 15. The next step finds it at that floor, runs the
    // end actions and returns false.
    EXPECT_FALSE(StepFades(s, a));
    EXPECT_EQ(a.log, c.atEnd) << int(c.mode);
  }
}

// Values off the usual steps must be clamped, not wrapped: in a byte, 250 + 20 would become 14,
// 250 + 15 would become 9 and 7 - 15 would become 248. Fading out stops at 15, not 0.
TEST(StepFades, StrayAlphasStayInRange) {
  FadeState s = Shown(WizardPage::License);
  s.windowAlpha = 250;
  s.Alpha(WizardPage::License) = 250;
  s.Alpha(WizardPage::Language) = 7;
  FakeActions a(s);
  StepFades(s, a);
  EXPECT_EQ(s.windowAlpha, 255);
  EXPECT_EQ(s.Alpha(WizardPage::License), 255);
  EXPECT_EQ(s.Alpha(WizardPage::Language), 0);
  s.mode = WindowMode::Hiding;
  s.windowAlpha = 20;
  StepFades(s, a);
  EXPECT_EQ(s.windowAlpha, 15);
}

TEST(ChooseFrame, FullWhenPendingIncrementalWhenChangedElseNothing) {
  EXPECT_EQ(ChooseFrame(true, false), FrameKind::Full);
  EXPECT_EQ(ChooseFrame(true, true), FrameKind::Full);
  EXPECT_EQ(ChooseFrame(false, true), FrameKind::Incremental);
  EXPECT_EQ(ChooseFrame(false, false), FrameKind::None);
}

std::string Name(ButtonId b) { return std::to_string(int(b)); }

// Each button of the page is called even after one has taken the point; the taker itself still
// sees 1, those after it see 0.
TEST(Routing, CloseButtonFirstAndOneButtonTakesThePoint) {
  struct Case {
    WizardPage page;
    ButtonId taker;
    std::string calls;  // button:available
  };
  const Case cases[] = {
      {WizardPage::Language, LanguageButton(LanguageRowOf(1040)), "0:1 1:1 2:1 3:1 4:0 5:0 "},
      {WizardPage::Language, ButtonId::Close, "0:1 1:0 2:0 3:0 4:0 5:0 "},
      {WizardPage::License, ButtonId::Browse, "0:1 6:1 7:0 8:0 "},
      {WizardPage::Device, ButtonId::Close, "0:1 9:0 "},
      {WizardPage::Installing, ButtonId::Close, "0:1 "},
  };
  for (const Case& c : cases) {
    std::string calls;
    RouteWithAvailability(c.page, [&](ButtonId b, bool available) {
      calls += Name(b) + ":" + (available ? "1 " : "0 ");
      return b == c.taker;
    });
    EXPECT_EQ(calls, c.calls) << int(c.page);
  }
}

TEST(Routing, ReleaseReadsThePageOnceAfterTheCloseButton) {
  WizardPage page = WizardPage::Language;
  std::string calls;
  // The Close action moves the page to License before the page is read, so that page's buttons 6,
  // 7 and 8 follow. Browse then moves it to Device, but the page is not read again, so 7 and 8
  // still come and 9 does not.
  RouteRelease([&] { return page; },
               [&](ButtonId b) {
                 calls += Name(b) + " ";
                 if (b == ButtonId::Close) page = WizardPage::License;  // an action moved on
                 if (b == ButtonId::Browse) page = WizardPage::Device;  // no effect on this routing
               });
  EXPECT_EQ(calls, "0 6 7 8 ");
}

}  // namespace
}  // namespace touch
