// The creation and the button lookup of the wizard's pages; see wizard_pages.h.
#include "app/wizard_pages.h"

namespace touch {

void WizardPages::CreateFirst(const SkinSurfaces* surfaces, PageCommands& commands) {
  close = std::make_unique<SkinButton>(surfaces);
  PlaceButton(*close, layout::kCloseButton);
  // The handler holds commands by reference, so that object must outlive the button.
  close->SetOnClick([&commands] { commands.OnClose(); });
  language = std::make_unique<LanguagePage>(surfaces, commands);
}

void WizardPages::CreateLater(const SkinSurfaces* surfaces, const TextTable& texts, PageCommands& commands) {
  license = std::make_unique<LicensePage>(surfaces, texts, commands);
  device = std::make_unique<DevicePage>(surfaces, texts, commands);
  installing = std::make_unique<InstallingPage>(surfaces);
}

// Afterwards ForEach visits nothing and Button returns null for every id.
void WizardPages::Release() {
  close.reset();
  language.reset();
  license.reset();
  device.reset();
  installing.reset();
}

SkinButton* WizardPages::Button(ButtonId id) {
  if (id == ButtonId::Close) return close.get();
  SkinButton* found = nullptr;
  ForEach([&](WizardPage, auto& page) {
    // ForEach cannot stop early, so this test keeps the first match: once the License page returns
    // a button, the later pages are not asked and cannot overwrite it with null.
    if (!found) found = page.Button(id);
  });
  return found;
}

}  // namespace touch
