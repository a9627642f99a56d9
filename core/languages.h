// The interface languages, one row each, in the order of their buttons on the
// Language page. Everything that names a language reads this table: the texts
// (texts.cpp holds each text in every language, in this order), the license
// choice, the settings file's Lang values, pkgtool's manifest words, the run log
// and the Language page's buttons (ButtonId in core/wizard_state.h keeps one per
// row). README ("Languages and texts") lists the steps of adding one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace touch {

struct Language {
  std::uint32_t id;               // Windows language id (LCID)
  std::uint8_t license;           // the code of its LicenseText in a package (a fixed number)
  std::string_view settingsName;  // its Lang value in the settings file and /lang= (ASCII)
  std::string_view manifestName;  // its LicenseText language in a package manifest
  std::u16string_view logName;    // its name in the run log, as in "English (1033)"
  std::u16string_view ownName;    // its name in itself, as its button shows it and readers say it
  std::int32_t buttonX, buttonY;  // its button's place on the Language page in layout pixels,
  std::uint16_t firstImage;       // and its normal picture; pressed and hover follow it
};

inline constexpr std::array kLanguages = {
    Language{2052, 0, "Chinese", "Chinese", u"Chinese", u"中文", 150, 282, 205},
    Language{1033, 1, "English", "English", u"English", u"English", 210, 283, 208},
    Language{1040, 2, "Italiano", "Italian", u"Italian", u"Italiano", 265, 283, 227},
    Language{1031, 3, "Deutsch", "German", u"German", u"Deutsch", 325, 283, 224},
    Language{1042, 4, "Korean", "Korean", u"Korean", u"한국어", 385, 283, 237},
};
inline constexpr std::size_t kLanguageCount = kLanguages.size();

// The language of a run until another is chosen, and of every id without a row.
inline constexpr std::uint32_t kDefaultLanguageId = 1033;

// The row number of a language id; kLanguageCount for an id without a row.
constexpr std::size_t LanguageRowOf(std::uint32_t id) {
  std::size_t row = 0;
  while (row < kLanguageCount && kLanguages[row].id != id) ++row;
  return row;
}

// The row of a language id; null for an id without one.
constexpr const Language* FindLanguage(std::uint32_t id) {
  const std::size_t row = LanguageRowOf(id);
  return row < kLanguageCount ? &kLanguages[row] : nullptr;
}

// The row whose texts and license an id gets: its own, else the default language's.
constexpr const Language& LanguageOrDefault(std::uint32_t id) {
  const std::size_t row = LanguageRowOf(id);
  return kLanguages[row < kLanguageCount ? row : LanguageRowOf(kDefaultLanguageId)];
}

// The row's place in the table: the column of its texts.
constexpr std::size_t LanguageColumn(const Language& l) { return LanguageRowOf(l.id); }

static_assert(LanguageRowOf(kDefaultLanguageId) < kLanguageCount, "the default language has a row");

}  // namespace touch
