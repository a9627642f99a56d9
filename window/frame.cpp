// Frame composition: the full repaint on page-fade ticks and the incremental
// frame that erases and redraws only dirty widgets. Both end by presenting.
#include "window/installer_window.h"

namespace touch {
namespace {

constexpr std::uint8_t kOpaque = 255;

template <typename Widget>
void EraseIfDirty(const SkinSurfaces& s, const Widget& w) {
  if (w.dirty()) EraseFromBackground(s, w.rect());
}

}  // namespace

void InstallerWindow::RepaintAll() {
  EraseWholeFrame(surfaces);
  closeButton->Draw(kOpaque, true);

  if (const std::uint8_t a = fade.Alpha(WizardPage::Language); PageVisible(a)) {
    logoPanel->Draw(a, true);
    for (ButtonId id : PageButtons(WizardPage::Language)) Button(id)->Draw(a, true);
  }
  if (const std::uint8_t a = fade.Alpha(WizardPage::License); PageVisible(a)) {
    licenseTitle->Draw(a, true);
    pathTitle->Draw(a, true);
    licenseBox->Draw(a, true);
    pathLabel->Draw(a, true);
    browseButton->Draw(a, true);
    agreeButton->Draw(a, true);
    disagreeButton->Draw(a, true);
  }
  if (const std::uint8_t a = fade.Alpha(WizardPage::Device); PageVisible(a)) {
    devicePicture->Draw(a, true);
    waitingBar->Draw(a, true);
    devicePrompt->Draw(a, true);
  }
  if (const std::uint8_t a = fade.Alpha(WizardPage::Installing); PageVisible(a)) {
    touchTrail->Draw(a, true);
    statusLine->Draw(a, true);
  }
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
    EraseIfDirty(surfaces, *statusLine);
  }

  closeButton->Draw(kOpaque, false);
  if (const std::uint8_t a = fade.Alpha(WizardPage::Language); PageVisible(a))
    for (ButtonId id : PageButtons(WizardPage::Language)) Button(id)->Draw(a, false);
  if (const std::uint8_t a = fade.Alpha(WizardPage::License); PageVisible(a)) {
    licenseTitle->Draw(a, false);
    pathTitle->Draw(a, false);
    licenseBox->Draw(a, false);
    pathLabel->Draw(a, false);
    browseButton->Draw(a, false);
    agreeButton->Draw(a, false);
    disagreeButton->Draw(a, false);
  }
  if (const std::uint8_t a = fade.Alpha(WizardPage::Device); PageVisible(a)) {
    waitingBar->Draw(a, false);
    devicePrompt->Draw(a, false);
  }
  if (const std::uint8_t a = fade.Alpha(WizardPage::Installing); PageVisible(a)) {
    touchTrail->Draw(a, false);
    statusLine->Draw(a, false);
  }
  PresentFrame();
}

}  // namespace touch
