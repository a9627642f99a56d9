// The window's keyboard focus; see keyboard_focus.h.
#include "core/keyboard_focus.h"

namespace touch {

KeyCommand CommandForKey(std::uint32_t virtualKey, bool shift, bool repeated) {
  switch (virtualKey) {
    case kKeyTab: return shift ? KeyCommand::Previous : KeyCommand::Next;
    case kKeyReturn:
    case kKeySpace: return repeated ? KeyCommand::None : KeyCommand::Press;
    case kKeyEscape: return repeated ? KeyCommand::None : KeyCommand::Close;
    case kKeyUp: return KeyCommand::LineUp;
    case kKeyDown: return KeyCommand::LineDown;
    case kKeyPageUp: return KeyCommand::PageUp;
    case kKeyPageDown: return KeyCommand::PageDown;
    default: return KeyCommand::None;
  }
}

ButtonId StartFocus(WizardPage page) {
  switch (page) {
    case WizardPage::Language: return PageButtons(page).front();
    case WizardPage::License: return ButtonId::Agree;
    default: return ButtonId::Close;
  }
}

bool KeyboardFocus::FollowPage(WizardPage current) {
  if (current == page) return false;
  page = current;
  button = StartFocus(current);
  focused = false;
  return true;
}

void KeyboardFocus::Move(int direction, const std::function<bool(ButtonId)>& shown) {
  if (!focused) {
    focused = true;
    button = StartFocus(page);
    return;
  }
  // The Tab order: the page's buttons in routing order, then the close button.
  const auto buttons = PageButtons(page);
  const int count = static_cast<int>(buttons.size()) + 1;
  int index = count - 1;  // the close button, and anything not on this page
  for (int i = 0; i < count - 1; ++i)
    if (buttons[i] == button) index = i;
  // The close button is always shown, so the walk ends within one round.
  for (int step = 0; step < count; ++step) {
    index = ((index + direction) % count + count) % count;
    button = index == count - 1 ? ButtonId::Close : buttons[index];
    if (button == ButtonId::Close || !shown || shown(button)) break;
  }
}

}  // namespace touch
