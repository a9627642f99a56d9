// The installer window as a screen reader reads it: what the page on screen
// shows, in its drawing order, with the close button last (as in the Tab order).
// Texts are static texts (the license whole), buttons push buttons with their
// captions (a language button with its language's own name) and states, the
// progress bar its percentage. The default action of a button is its click,
// posted, so that a box it opens does not hold the reader's call.
#include "app/installer_window.h"

#include "core/languages.h"
#include "core/run_log.h"

namespace touch {
namespace {

void AddText(AccessibleView& view, const std::optional<std::u16string>& text, const SkinRect& rect) {
  if (!text || text->empty()) return;
  view.items.push_back(AccessibleItem{AccessibleRole::Text, *text, {}, rect});
}

}  // namespace

std::u16string InstallerWindow::Title() const {
  wchar_t title[256] = {};
  if (hwnd_) GetWindowTextW(hwnd_, title, 256);
  return U(title);
}

AccessibleView InstallerWindow::Describe() {
  AccessibleView view;
  view.name = Title();
  view.page = static_cast<std::uint32_t>(fade_.page);
  if (!widgetsCreated_ || !texts_) return view;
  const auto addButton = [&](ButtonId id, std::u16string name) {
    SkinButton* b = pages_.Button(id);
    if (!b || !b->enabled()) return;
    AccessibleItem item{AccessibleRole::Button, std::move(name), {}, b->rect()};
    item.focused = focus_.focused && focus_.page == fade_.page && focus_.button == id;
    item.unavailable = !fade_.inputEnabled;
    item.action = static_cast<std::uint32_t>(id);
    view.items.push_back(std::move(item));
  };
  const auto caption = [&](ButtonId id) {
    SkinButton* b = pages_.Button(id);
    return b && b->caption() ? *b->caption() : std::u16string();
  };
  switch (fade_.page) {
    case WizardPage::Language:
      for (ButtonId id : PageButtons(WizardPage::Language))
        addButton(id, std::u16string(LanguageOfButton(id).ownName));
      break;
    case WizardPage::License:
      if (LicensePage* p = pages_.license.get()) {
        AddText(view, p->title.text(), p->title.rect());
        AddText(view, p->license.logic().Text(), p->license.rect());
        AddText(view, p->pathTitle.text(), p->pathTitle.rect());
        AddText(view, p->path.text(), p->path.rect());
        AddText(view, p->space.text(), p->space.rect());
        view.description = p->title.text().value_or(u"");
      }
      for (ButtonId id : PageButtons(WizardPage::License)) addButton(id, caption(id));
      break;
    case WizardPage::Device:
      if (DevicePage* p = pages_.device.get()) {
        AddText(view, p->prompt.text(), p->prompt.rect());
        AddText(view, p->later.text(), p->later.rect());
        view.description = p->prompt.text().value_or(u"");
      }
      for (ButtonId id : PageButtons(WizardPage::Device)) addButton(id, caption(id));
      break;
    case WizardPage::Installing:
      if (InstallingPage* p = pages_.installing.get()) {
        AddText(view, p->status.text(), p->status.rect());
        if (!view.items.empty()) view.items.back().alert = statusFailure_;
        view.items.push_back(AccessibleItem{AccessibleRole::ProgressBar, {},
                                            Decimal(p->progress.fill().percent) + u"%", p->progress.rect()});
        view.description = p->status.text().value_or(u"");
      }
      break;
  }
  addButton(ButtonId::Close, GetText(*texts_, kTextClose));
  return view;
}

RECT InstallerWindow::ToScreen(const SkinRect& layout) {
  POINT origin{0, 0};
  if (hwnd_) ClientToScreen(hwnd_, &origin);
  const SkinRect r = scale_.Cover(layout);
  return RECT{origin.x + r.x, origin.y + r.y, origin.x + r.x + r.width, origin.y + r.y + r.height};
}

void InstallerWindow::Press(std::uint32_t action) {
  if (!fade_.inputEnabled || action >= kButtonCount) return;
  if (SkinButton* b = pages_.Button(static_cast<ButtonId>(action))) b->Click();
}

}  // namespace touch
