// The Language page's widgets; see language_page.h.
#include "app/language_page.h"

#include "core/languages.h"

namespace touch {

LanguagePage::LanguagePage(const SkinSurfaces* surfaces, PageCommands& commands) : logo(surfaces) {
  logo.Setup(layout::kLogo.x, layout::kLogo.y, layout::kLogo.image);
  // Room for kLanguageCount buttons up front: until that many are added, emplace_back moves none
  // already set up.
  languages.reserve(kLanguageCount);
  for (const Language& l : kLanguages) {
    SkinButton& b = languages.emplace_back(surfaces);
    // The pressed and hover pictures follow the normal one.
    const auto first = l.firstImage;
    PlaceButton(b, layout::ButtonPlace{l.buttonX, l.buttonY, first, static_cast<std::uint16_t>(first + 1),
                                       static_cast<std::uint16_t>(first + 2)});
    // The id is copied into the handler, but commands is held by reference and must outlive the
    // buttons.
    b.SetOnClick([&commands, languageId = l.id] { commands.OnLanguage(languageId); });
  }
}

bool LanguagePage::Step(bool shown) const {
  bool changed = false;
  if (shown)
    for (const SkinButton& b : languages)
      if (b.dirty()) changed = true;
  return changed;
}

SkinButton* LanguagePage::Button(ButtonId id) {
  if (!IsLanguageButton(id)) return nullptr;
  const std::size_t row = LanguageRowOfButton(id);
  // The row comes from the id alone, so one beyond the buttons built gives null, which the
  // keyboard code passes over.
  return row < languages.size() ? &languages[row] : nullptr;
}

}  // namespace touch
