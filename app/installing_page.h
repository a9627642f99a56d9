// The Installing page: the touch trail, the progress bar filled from the
// worker's step counts, and the status line with the worker's reports.
#pragma once

#include "app/page_widgets.h"

namespace touch {

struct InstallingPage {
  explicit InstallingPage(const SkinSurfaces* surfaces);
  InstallingPage(const InstallingPage&) = delete;
  InstallingPage& operator=(const InstallingPage&) = delete;

  TouchTrail trail;
  ProgressBar progress;  // between the trail's area and the status line
  TextLabel status;      // empty until a language is applied

  // In drawing order.
  template <typename F>
  void VisitWidgets(F&& f) {
    f(trail);
    f(progress);
    f(status);
  }
  // What a screen reader reads, in reading order (the trail says nothing); the
  // status says what the page is about.
  template <typename F>
  void VisitReading(F&& f) {
    f(status);
    f(progress);
  }
  std::u16string Summary() const { return status.text().value_or(u""); }
  // One animation tick (the trail and the bar move whether shown or not); true
  // when a widget of the page asks for a frame (`shown`: the page is on screen
  // at all).
  bool Step(bool shown);
  void Relabel(const TextTable& texts);
  // The trail starts with the page and is never switched off.
  void Enter() { trail.SetActive(true); }
  void Leave() {}
  SkinButton* Button(ButtonId) { return nullptr; }
};

}  // namespace touch
