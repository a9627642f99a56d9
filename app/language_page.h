// The Language page: the logo and one button per language; a click chooses the
// language and moves to the License page. Its widgets come first, before the
// window's first frame, and the other pages' right after it.
#pragma once

#include <vector>

#include "app/page_widgets.h"

namespace touch {

struct LanguagePage {
  LanguagePage(const SkinSurfaces* surfaces, PageCommands& commands);
  LanguagePage(const LanguagePage&) = delete;
  LanguagePage& operator=(const LanguagePage&) = delete;

  StillPicture logo;
  std::vector<SkinButton> languages;  // one per row of the language table, in its order

  // In drawing order.
  template <typename F>
  void VisitWidgets(F&& f) {
    f(logo);
    for (SkinButton& b : languages) f(b);
  }
  // A screen reader reads the page's buttons only (the logo says nothing).
  template <typename F>
  void VisitReading(F&&) {}
  std::u16string Summary() const { return {}; }
  // One animation tick; true when a widget of the page asks for a frame
  // (`shown`: the page is on screen at all).
  bool Step(bool shown) const;
  void Relabel(const TextTable&) {}
  void Enter() {}
  void Leave() {}
  SkinButton* Button(ButtonId id);
};

}  // namespace touch
