// The License page: the title, the license text scrolling by itself while the
// page is current, the install target with its caption and, under it, the space
// the product needs and the space free on that drive, and Browse, Agree and
// Disagree.
#pragma once

#include "app/page_widgets.h"

namespace touch {

struct LicensePage {
  LicensePage(const SkinSurfaces* surfaces, const TextTable& texts, PageCommands& commands);
  LicensePage(const LicensePage&) = delete;
  LicensePage& operator=(const LicensePage&) = delete;

  WrappedText title;
  WrappedText pathTitle;
  ScrollText license;  // its text comes with the language (ApplyLanguage)
  TextLabel path;      // the install target, from the language and Browse
  TextLabel space;     // needed and free, with the target
  SkinButton browse;
  SkinButton agree;
  SkinButton disagree;

  // In drawing order.
  template <typename F>
  void VisitWidgets(F&& f) {
    f(title);
    f(pathTitle);
    f(license);
    f(path);
    f(space);
    f(browse);
    f(agree);
    f(disagree);
  }
  // What a screen reader reads before the buttons, in reading order; the page's
  // title also says what the page is about.
  template <typename F>
  void VisitReading(F&& f) {
    f(title);
    f(license);
    f(pathTitle);
    f(path);
    f(space);
  }
  std::u16string Summary() const { return title.text().value_or(u""); }
  // One animation tick (the license scrolls whether shown or not); true when a
  // widget of the page asks for a frame (`shown`: the page is on screen at all).
  bool Step(bool shown);
  // The texts of the current language; the license and the target are the
  // language switch's (they need the package).
  void Relabel(const TextTable& texts);
  // The install target and its space line, which stands under the target's
  // last line.
  void ShowTarget(std::u16string_view target, std::u16string_view spaceLine);
  void Enter() { license.SetAutoscroll(true); }
  void Leave() { license.SetAutoscroll(false); }
  SkinButton* Button(ButtonId id);
};

}  // namespace touch
