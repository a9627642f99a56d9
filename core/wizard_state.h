// The installer window's page and fade state, and the pure part of the 33 ms
// animation step: page cross-fades, the window fade and the entry and exit
// actions they trigger. The Win32 window supplies the actions through
// WizardActions, so the whole state machine runs natively in tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/languages.h"

namespace touch {

enum class WizardPage : std::int8_t { Language = 0, License = 1, Device = 2, Installing = 3 };
enum class WindowMode : std::uint8_t { Showing = 0, Hiding = 1, Closing = 2 };

inline constexpr int kPageCount = 4;
inline constexpr std::uint8_t kPageFadeStep = 15;    // 255 = 17 x 15: a cross-fade takes 17 ticks
inline constexpr std::uint8_t kWindowFadeStep = 20;  // 15 + 12 x 20 = 255
inline constexpr std::uint8_t kWindowAlphaMin = 15;
// A page at this alpha or below is left out of every drawing.
inline constexpr std::uint8_t kPageVisibleAbove = 15;

// Everything AnimateTick reads and writes besides the widgets.
struct FadeState {
  WizardPage page = WizardPage::Language;
  std::array<std::uint8_t, kPageCount> pageAlpha{255, 0, 0, 0};
  WindowMode mode = WindowMode::Hiding;
  std::uint8_t windowAlpha = kWindowAlphaMin;  // the blend's SourceConstantAlpha
  bool repaintAll = true;                      // a full repaint is due at the next tick
  bool inputEnabled = false;
  bool timerRunning = false;

  std::uint8_t& Alpha(WizardPage p) { return pageAlpha[static_cast<int>(p)]; }
  std::uint8_t Alpha(WizardPage p) const { return pageAlpha[static_cast<int>(p)]; }
};

// What the fade step asks of the window. Each call happens at the point of the
// step where the window has to act, so an action that changes the state (a
// started installation changes the page or the window mode) is seen by the
// rest of the same step.
class WizardActions {
 public:
  virtual ~WizardActions() = default;
  // A page begins to appear (its alpha leaves 0).
  virtual void EnterPage(WizardPage page) = 0;
  // A page has faded out completely. The window is told which page replaced it
  // (the current one), not which page went: the replacement decides what stops.
  virtual void FadedOutFor(WizardPage replacement) = 0;
  // The Device page has just become fully visible: is the touch device present?
  virtual bool TouchDevicePresent() = 0;
  virtual void StartInstall() = 0;
  // The window fade-out ended: stop the timer and hide the window.
  virtual void StopTimerAndHide() = 0;
  // ...and in Closing mode, post WM_CLOSE to the window.
  virtual void PostClose() = 0;
};

// Steps the page alphas and the window alpha once. Returns whether a frame is
// due from the fades alone (the widget steps may add to it).
bool StepFades(FadeState& state, WizardActions& actions);

// Which frame a tick draws: a full repaint whenever one is pending, an
// incremental frame when anything changed, otherwise nothing at all.
enum class FrameKind : std::uint8_t { None, Incremental, Full };
inline FrameKind ChooseFrame(bool repaintAll, bool changed) {
  if (repaintAll) return FrameKind::Full;
  return changed ? FrameKind::Incremental : FrameKind::None;
}

// Buttons that receive mouse input, by role. The language buttons are one range
// after the close button, a button for each row of core/languages.h in the
// table's order, so a language added to the table has its button; every other
// button is named. A switch over ButtonId takes the language range first
// (IsLanguageButton) and then names each other button, without a default, so
// that -Wswitch points at a switch that misses a new one.
enum class ButtonId : std::uint8_t {
  Close = 0,
  // 1 .. kLanguageCount: the language buttons, LanguageButton(row)
  Browse = 1 + kLanguageCount,
  Agree,
  Disagree,
  InstallNow,
};
// The button with the highest id; a button added after it takes its place here.
inline constexpr ButtonId kLastButton = ButtonId::InstallNow;
inline constexpr std::size_t kButtonCount = static_cast<std::size_t>(kLastButton) + 1;

// The button of the language in row `row` of kLanguages, and back.
constexpr ButtonId LanguageButton(std::size_t row) { return static_cast<ButtonId>(1 + row); }
constexpr bool IsLanguageButton(ButtonId b) {
  return b >= LanguageButton(0) && b < LanguageButton(kLanguageCount);
}
constexpr std::size_t LanguageRowOfButton(ButtonId b) { return static_cast<std::size_t>(b) - 1; }
// The language of a language button; the default language for any other button.
constexpr const Language& LanguageOfButton(ButtonId b) {
  return IsLanguageButton(b) ? kLanguages[LanguageRowOfButton(b)] : LanguageOrDefault(kDefaultLanguageId);
}

// Every button, in id order.
inline constexpr std::array<ButtonId, kButtonCount> kAllButtons = [] {
  std::array<ButtonId, kButtonCount> all{};
  for (std::size_t i = 0; i < kButtonCount; ++i) all[i] = static_cast<ButtonId>(i);
  return all;
}();

// The buttons of a page after the close button, in routing order.
std::span<const ButtonId> PageButtons(WizardPage page);

// Hover and press routing: the close button first, then the page's buttons.
// `call(button, available)` returns true when that button took the point; every
// later button is then called with available = false.
template <typename Call>
void RouteWithAvailability(WizardPage page, Call&& call) {
  bool available = true;
  if (call(ButtonId::Close, available)) available = false;
  for (ButtonId b : PageButtons(page))
    if (call(b, available)) available = false;
}

// Release routing: every button, without availability. The page is read once,
// right after the close button's call, because a click action may change it.
template <typename PageOf, typename Call>
void RouteRelease(PageOf&& currentPage, Call&& call) {
  call(ButtonId::Close);
  WizardPage page = currentPage();
  for (ButtonId b : PageButtons(page)) call(b);
}

}  // namespace touch
