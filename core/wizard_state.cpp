// The fade state machine of the installer window; see wizard_state.h.
#include "core/wizard_state.h"

namespace touch {
namespace {

// Whether a value is one of ButtonId's named buttons. -Wswitch makes a new
// button's case be written here, and the assertion below then fails until
// kLastButton is the new last one.
constexpr bool IsNamedButton(ButtonId b) {
  switch (b) {
    case ButtonId::Close:
    case ButtonId::Browse:
    case ButtonId::Agree:
    case ButtonId::Disagree:
    case ButtonId::InstallNow: return true;
  }
  return false;
}
static_assert(!IsNamedButton(static_cast<ButtonId>(kButtonCount)), "kLastButton is the button with the highest id");
static_assert(IsNamedButton(kLastButton) && !IsLanguageButton(ButtonId::Close) && !IsLanguageButton(ButtonId::Browse));

constexpr std::array<ButtonId, kLanguageCount> kLanguageButtons = [] {
  std::array<ButtonId, kLanguageCount> buttons{};
  for (std::size_t row = 0; row < kLanguageCount; ++row) buttons[row] = LanguageButton(row);
  return buttons;
}();

}  // namespace

bool StepFades(FadeState& s, WizardActions& actions) {
  for (int i = 0; i < kPageCount; ++i) {
    const WizardPage p = static_cast<WizardPage>(i);
    std::uint8_t& alpha = s.pageAlpha[i];
    if (p == s.page) {
      if (alpha < 255) {
        if (alpha == 0) actions.EnterPage(p);
        alpha = alpha > 255 - kPageFadeStep ? 255 : static_cast<std::uint8_t>(alpha + kPageFadeStep);
        s.repaintAll = true;
        if (alpha == 255) {
          s.inputEnabled = true;
          if (p == WizardPage::Device && actions.TouchDevicePresent()) actions.StartInstall();
        }
      }
    } else if (alpha > 0) {
      alpha = alpha < kPageFadeStep ? 0 : static_cast<std::uint8_t>(alpha - kPageFadeStep);
      s.repaintAll = true;
      if (alpha == 0) actions.FadedOutFor(s.page);
    }
  }

  bool changed = s.repaintAll;
  if (s.mode == WindowMode::Showing) {
    if (s.windowAlpha < 255) {
      // Alphas move in whole steps from 15; the clamp keeps a stray value in range.
      s.windowAlpha = s.windowAlpha > 255 - kWindowFadeStep
                          ? 255
                          : static_cast<std::uint8_t>(s.windowAlpha + kWindowFadeStep);
      changed = true;
      if (s.windowAlpha == 255) s.inputEnabled = true;
    }
  } else if (s.windowAlpha > kWindowAlphaMin) {
    s.windowAlpha = s.windowAlpha < kWindowAlphaMin + kWindowFadeStep
                        ? kWindowAlphaMin
                        : static_cast<std::uint8_t>(s.windowAlpha - kWindowFadeStep);
    changed = true;
  } else {
    if (s.timerRunning) actions.StopTimerAndHide();
    if (s.mode == WindowMode::Closing) actions.PostClose();
  }
  return changed;
}

std::span<const ButtonId> PageButtons(WizardPage page) {
  static constexpr ButtonId kLicense[] = {ButtonId::Browse, ButtonId::Agree, ButtonId::Disagree};
  // Install now is on screen only once the page has waited a while for the
  // screen; until then it takes nothing.
  static constexpr ButtonId kDevice[] = {ButtonId::InstallNow};
  switch (page) {
    case WizardPage::Language: return kLanguageButtons;
    case WizardPage::License: return kLicense;
    case WizardPage::Device: return kDevice;
    default: return {};
  }
}

}  // namespace touch
