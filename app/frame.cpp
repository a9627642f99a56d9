// Frame composition: the full repaint on page-fade ticks and the incremental
// frame that erases and redraws only dirty widgets. Both end by presenting.
#include "app/installer_window.h"

namespace touch {
namespace {

constexpr std::uint8_t kOpaque = 255;

}  // namespace

void InstallerWindow::RepaintAll() {
  EraseWholeFrame(surfaces_);
  pages_.close->Draw(kOpaque, true);
  pages_.ForEach([&](WizardPage id, auto& page) {
    if (const std::uint8_t a = fade_.Alpha(id); PageVisible(a)) DrawPage(page, a, true);
  });
  PresentFrame();
}

void InstallerWindow::UpdateFrame() {
  // Erase every dirty widget of a page that is not fully transparent, so that
  // a widget of a page at alpha 1 to 15 is cleared even though it is not drawn.
  EraseWidget(*pages_.close, surfaces_);
  pages_.ForEach([&](WizardPage id, auto& page) {
    if (fade_.Alpha(id) > 0) EraseDirtyWidgets(page, surfaces_);
  });

  pages_.close->Draw(kOpaque, false);
  pages_.ForEach([&](WizardPage id, auto& page) {
    if (const std::uint8_t a = fade_.Alpha(id); PageVisible(a)) DrawPage(page, a, false);
  });
  PresentFrame();
}

}  // namespace touch
