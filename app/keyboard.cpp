// The installer window's keyboard: Tab and Shift+Tab move the focus over the
// buttons of the page on screen, Enter and Space press the focused one (nothing
// before the page's first Tab), Escape does what the close button does, and on
// the License page the arrow and page keys and the wheel scroll the license.
// While a page or the window fades, keys do nothing, as clicks do nothing.
#include "app/installer_window.h"

namespace touch {

void InstallerWindow::OnKeyDown(WPARAM key, LPARAM flags) {
  if (!fade_.inputEnabled) return;
  const bool repeated = (flags & (LPARAM{1} << 30)) != 0;  // the key was already down
  const KeyCommand command = CommandForKey(static_cast<std::uint32_t>(key), GetKeyState(VK_SHIFT) < 0, repeated);
  if (command == KeyCommand::None) return;
  focus_.FollowPage(fade_.page);
  // A button not on screen (none yet, or one the page keeps off) is passed over.
  const auto shown = [this](ButtonId id) {
    const SkinButton* b = pages_.Button(id);
    return b != nullptr && b->enabled();
  };
  switch (command) {
    case KeyCommand::Next: focus_.Move(1, shown); break;
    case KeyCommand::Previous: focus_.Move(-1, shown); break;
    case KeyCommand::Press:
      if (!focus_.focused) break;
      if (SkinButton* b = pages_.Button(focus_.button)) b->Click();
      break;
    case KeyCommand::Close: OnClose(); break;
    case KeyCommand::LineUp: ScrollLicense(-kScrollLineStep); break;
    case KeyCommand::LineDown: ScrollLicense(kScrollLineStep); break;
    case KeyCommand::PageUp:
      if (pages_.license) ScrollLicense(-pages_.license->license.logic().PageStep());
      break;
    case KeyCommand::PageDown:
      if (pages_.license) ScrollLicense(pages_.license->license.logic().PageStep());
      break;
    case KeyCommand::None: break;
  }
  ShowFocusRing();
  // A reader hears the focus move now, not at the next tick.
  if (accessible_) accessible_->Notify();
}

void InstallerWindow::OnMouseWheel(WPARAM wParam) {
  if (!fade_.inputEnabled) return;
  ScrollLicense(ScrollLogic::WheelStep(GET_WHEEL_DELTA_WPARAM(wParam)));
}

void InstallerWindow::ScrollLicense(std::int32_t delta) {
  if (fade_.page != WizardPage::License || !pages_.license || delta == 0) return;
  pages_.license->license.logic().ScrollBy(delta);
}

void InstallerWindow::FollowPageFocus() {
  if (focus_.FollowPage(fade_.page)) ShowFocusRing();
}

void InstallerWindow::ShowFocusRing() {
  // A click may have moved to another page: the ring waits for the focus to
  // follow it (on the next tick) rather than staying on the old page's button.
  const bool onPage = focus_.page == fade_.page;
  for (ButtonId id : kAllButtons)
    if (SkinButton* b = pages_.Button(id)) b->SetFocusRing(focus_.focused && onPage && id == focus_.button);
}

}  // namespace touch
