// Frame composition: the full repaint on page-fade ticks and the incremental
// frame that erases and redraws only dirty widgets. Both end by presenting.
#include "app/installer_window.h"

namespace touch {
namespace {

constexpr std::uint8_t kOpaque = 255;

template <typename Widget>
void EraseIfDirty(const SkinSurfaces& s, const Widget& w) {
  if (w.dirty()) EraseFromBackground(s, w.rect());
}

}  // namespace

void InstallerWindow::DrawPageWidgets(WizardPage page, bool full) {
  const std::uint8_t a = fade.Alpha(page);
  if (!PageVisible(a)) return;
  // A full repaint forces every widget, the two pictures that never change
  // included; an incremental frame draws only what is dirty.
  switch (page) {
    case WizardPage::Language:
      if (full) logoPanel->Draw(a, true);
      for (ButtonId id : PageButtons(WizardPage::Language)) Button(id)->Draw(a, full);
      break;
    case WizardPage::License:
      licenseTitle->Draw(a, full);
      pathTitle->Draw(a, full);
      licenseBox->Draw(a, full);
      pathLabel->Draw(a, full);
      browseButton->Draw(a, full);
      agreeButton->Draw(a, full);
      disagreeButton->Draw(a, full);
      break;
    case WizardPage::Device:
      if (full) devicePicture->Draw(a, true);
      waitingBar->Draw(a, full);
      devicePrompt->Draw(a, full);
      break;
    case WizardPage::Installing:
      touchTrail->Draw(a, full);
      progressBar->Draw(a, full);
      statusLine->Draw(a, full);
      break;
  }
}

void InstallerWindow::RepaintAll() {
  EraseWholeFrame(surfaces);
  closeButton->Draw(kOpaque, true);
  for (int i = 0; i < kPageCount; ++i) DrawPageWidgets(static_cast<WizardPage>(i), true);
  PresentFrame();
}

void InstallerWindow::UpdateFrame() {
  // Erase every dirty widget of a page that is not fully transparent, so that
  // a widget of a page at alpha 1 to 15 is cleared even though it is not drawn.
  EraseIfDirty(surfaces, *closeButton);
  if (fade.Alpha(WizardPage::Language) > 0)
    for (ButtonId id : PageButtons(WizardPage::Language)) EraseIfDirty(surfaces, *Button(id));
  if (fade.Alpha(WizardPage::License) > 0) {
    EraseIfDirty(surfaces, *licenseTitle);
    EraseIfDirty(surfaces, *pathTitle);
    EraseIfDirty(surfaces, *licenseBox);
    EraseIfDirty(surfaces, *pathLabel);
    EraseIfDirty(surfaces, *browseButton);
    EraseIfDirty(surfaces, *agreeButton);
    EraseIfDirty(surfaces, *disagreeButton);
  }
  if (fade.Alpha(WizardPage::Device) > 0) {
    EraseIfDirty(surfaces, *waitingBar);
    EraseIfDirty(surfaces, *devicePrompt);
  }
  if (fade.Alpha(WizardPage::Installing) > 0) {
    touchTrail->Erase();  // tests its own dirty flag
    EraseIfDirty(surfaces, *progressBar);
    EraseIfDirty(surfaces, *statusLine);
  }

  closeButton->Draw(kOpaque, false);
  for (int i = 0; i < kPageCount; ++i) DrawPageWidgets(static_cast<WizardPage>(i), false);
  PresentFrame();
}

}  // namespace touch
