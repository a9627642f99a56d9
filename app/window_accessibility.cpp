// The installer window as a screen reader reads it: what the page on screen
// names for reading (its VisitReading), then its buttons in the Tab order, with
// the close button last.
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

// One widget a page names for reading, as its kind reads: a text as a static
// text (the license whole), the progress bar with its percentage. The status
// text is an alert while it reports a failure.
struct SkinWidgetReader {
  AccessibleView& view;
  const TextLabel* status;
  bool statusFailure;

  void operator()(const TextLabel& label) const {
    AddText(view, label.text(), label.rect());
    if (&label == status && !view.items.empty()) view.items.back().alert = statusFailure;
  }
  void operator()(const WrappedText& text) const { AddText(view, text.text(), text.rect()); }
  void operator()(ScrollText& text) const { AddText(view, text.logic().Text(), text.rect()); }
  void operator()(const ProgressBar& bar) const {
    view.items.push_back(
        AccessibleItem{AccessibleRole::ProgressBar, {}, Decimal(bar.fill().percent) + u"%", bar.rect()});
  }
};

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
  // A language button reads as its language's own name, every other button as
  // its caption.
  const auto name = [&](ButtonId id) {
    if (IsLanguageButton(id)) return std::u16string(LanguageOfButton(id).ownName);
    SkinButton* b = pages_.Button(id);
    return b && b->caption() ? *b->caption() : std::u16string();
  };
  // What the page on screen names for reading, each widget as its kind reads.
  const SkinWidgetReader read{view, pages_.installing ? &pages_.installing->status : nullptr, statusFailure_};
  pages_.ForEach([&](WizardPage id, auto& page) {
    if (id != fade_.page) return;
    page.VisitReading(read);
    const std::u16string summary = page.Summary();
    if (!summary.empty()) view.description = summary;
  });
  for (ButtonId id : PageButtons(fade_.page)) addButton(id, name(id));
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
