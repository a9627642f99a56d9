// The keyboard on the installer window. Tab and Shift+Tab move a focus over the
// buttons of the page on screen (the page's own buttons, then the close button,
// round and round); Enter and Space press the focused button; Escape does what
// the close button does; the arrow and page keys scroll the license. Each page
// comes with nothing focused, so that an Enter meant for another page presses
// nothing: the first Tab (or Shift+Tab) puts the focus on the page's first stop
// (Agree on the License page) and its ring shows from then on.
#pragma once

#include <cstdint>
#include <functional>

#include "core/wizard_state.h"

namespace touch {

enum class KeyCommand : std::uint8_t { None, Next, Previous, Press, Close, LineUp, LineDown, PageUp, PageDown };

// Windows virtual-key codes of the keys the window answers.
inline constexpr std::uint32_t kKeyTab = 0x09;
inline constexpr std::uint32_t kKeyReturn = 0x0D;
inline constexpr std::uint32_t kKeyEscape = 0x1B;
inline constexpr std::uint32_t kKeySpace = 0x20;
inline constexpr std::uint32_t kKeyPageUp = 0x21;
inline constexpr std::uint32_t kKeyPageDown = 0x22;
inline constexpr std::uint32_t kKeyUp = 0x26;
inline constexpr std::uint32_t kKeyDown = 0x28;

// What a key does. A key held down repeats only the focus moves and the
// scrolling: a repeated Enter, Space or Escape is not another press.
KeyCommand CommandForKey(std::uint32_t virtualKey, bool shift, bool repeated);

// Where the first Tab on a page puts the focus: the first language, Agree, or the
// close button on the Device page (whose Install now comes later) and the
// Installing page.
ButtonId StartFocus(WizardPage page);

struct KeyboardFocus {
  WizardPage page = WizardPage::Language;
  ButtonId button = StartFocus(WizardPage::Language);
  // Whether button has the focus (and its ring shows): from the first Tab on
  // the page on.
  bool focused = false;

  // A new page on screen: nothing is focused, and the first Tab goes to where
  // that page starts. True when the page had changed.
  bool FollowPage(WizardPage current);
  // The next (direction 1) or previous (-1) button of the page, wrapping; the
  // first move on a page takes the focus to where the page starts. Buttons for
  // which shown is false (not on screen yet) are passed over.
  void Move(int direction, const std::function<bool(ButtonId)>& shown = {});
};

}  // namespace touch
