// The Device page: the picture of the screen, the waiting bar whose band runs
// while the page is current, and the prompt to plug the device in.
#pragma once

#include "app/page_widgets.h"

namespace touch {

struct DevicePage {
  DevicePage(const SkinSurfaces* surfaces, const TextTable& texts);
  DevicePage(const DevicePage&) = delete;
  DevicePage& operator=(const DevicePage&) = delete;

  StillPicture picture;
  ImagePanel waitingBar;
  TextLabel prompt;

  // In drawing order.
  template <typename F>
  void VisitWidgets(F&& f) {
    f(picture);
    f(waitingBar);
    f(prompt);
  }
  // One animation tick; true when a widget of the page asks for a frame
  // (`shown`: the page is on screen at all). A running band asks for one on
  // every tick.
  bool Step(bool shown);
  void Relabel(const TextTable& texts);
  void Enter() { waitingBar.SetMarquee(true); }
  void Leave() { waitingBar.SetMarquee(false); }
  SkinButton* Button(ButtonId) { return nullptr; }
};

}  // namespace touch
