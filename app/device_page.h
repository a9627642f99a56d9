// The Device page: the picture of the screen, the waiting bar whose band runs
// while the page is current, and the prompt to plug the device in. After a while
// without the screen a line says it can also be plugged in later, and Install
// now installs without it (its drivers take it when it arrives).
#pragma once

#include <cstdint>

#include "app/page_widgets.h"

namespace touch {

// How long the Device page waits for the screen before it offers the way on.
inline constexpr std::uint32_t kDeviceLaterMs = 30000;

struct DevicePage {
  DevicePage(const SkinSurfaces* surfaces, const TextTable& texts, PageCommands& commands);
  DevicePage(const DevicePage&) = delete;
  DevicePage& operator=(const DevicePage&) = delete;

  StillPicture picture;
  ImagePanel waitingBar;
  TextLabel prompt;
  TextLabel later;        // empty until the way on shows
  SkinButton installNow;  // not on screen until then

  // In drawing order.
  template <typename F>
  void VisitWidgets(F&& f) {
    f(picture);
    f(waitingBar);
    f(prompt);
    f(later);
    f(installNow);
  }
  // What a screen reader reads before the button, in reading order (the
  // picture and the band say nothing); the prompt says what the page is about.
  template <typename F>
  void VisitReading(F&& f) {
    f(prompt);
    f(later);
  }
  std::u16string Summary() const { return prompt.text().value_or(u""); }
  // One animation tick; true when a widget of the page asks for a frame
  // (`shown`: the page is on screen at all). A running band asks for one on
  // every tick.
  bool Step(bool shown);
  void Relabel(const TextTable& texts);
  void Enter();
  void Leave() { waitingBar.SetMarquee(false); }
  SkinButton* Button(ButtonId id) { return id == ButtonId::InstallNow ? &installNow : nullptr; }

  // Whether the page has waited long enough at now (GetTickCount) since it
  // was entered to offer the way on, and has not yet.
  bool WayOnDue(std::uint32_t now) const { return !wayOnShown_ && now - enteredAt_ >= kDeviceLaterMs; }
  // The line and Install now, from then on.
  void ShowWayOn(const TextTable& texts);
  bool wayOnShown() const { return wayOnShown_; }

 private:
  std::uint32_t enteredAt_ = 0;
  bool wayOnShown_ = false;
};

}  // namespace touch
