// The keyboard on the installer window. Tab and Shift+Tab move a focus over the
// buttons of the page on screen (the page's own buttons, then the close button,
// round and round); Enter and Space press the focused button; Escape does what
// the close button does. Each page starts with its focus on one button (Agree on
// the License page). The focus is always somewhere, but its ring is drawn only
// from the first key press on, so that someone using the mouse never sees it.
#pragma once

#include <cstdint>

#include "core/wizard_state.h"

namespace touch {

enum class KeyCommand : std::uint8_t { None, Next, Previous, Press, Close };

// Windows virtual-key codes of the keys the window answers.
inline constexpr std::uint32_t kKeyTab = 0x09;
inline constexpr std::uint32_t kKeyReturn = 0x0D;
inline constexpr std::uint32_t kKeyEscape = 0x1B;
inline constexpr std::uint32_t kKeySpace = 0x20;

// What a key does. A key held down repeats only the focus moves: a repeated
// Enter, Space or Escape is not another press.
KeyCommand CommandForKey(std::uint32_t virtualKey, bool shift, bool repeated);

// Where a page's focus starts: the first language, Agree, or the close button on
// the pages without buttons of their own.
ButtonId StartFocus(WizardPage page);

struct KeyboardFocus {
  WizardPage page = WizardPage::Language;
  ButtonId button = StartFocus(WizardPage::Language);
  bool ringShown = false;

  // A new page on screen: the focus goes to where that page starts. True when
  // the page had changed.
  bool FollowPage(WizardPage current);
  // The next (direction 1) or previous (-1) button of the page, wrapping.
  void Move(int direction);
};

}  // namespace touch
