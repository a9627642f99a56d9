// The Device page's widgets; see device_page.h.
#include "app/device_page.h"

#include <windows.h>

namespace touch {

// Runs the page that waits for the device. The constructor leaves the late line empty and the
// button disabled; Enter starts the band and the clock WayOnDue reads, and ShowWayOn fills the
// line and enables the button. The click handler holds a reference to commands, which must outlive
// the page.
DevicePage::DevicePage(const SkinSurfaces* surfaces, const TextTable& texts, PageCommands& commands)
    : picture(surfaces), waitingBar(surfaces), prompt(surfaces), later(surfaces), installNow(surfaces) {
  waitingBar.Setup(layout::kWaitingBar.x, layout::kWaitingBar.y, layout::kWaitingBar.image);
  waitingBar.SetOverlay(layout::kWaitingBand.image, layout::kWaitingBand.x, layout::kWaitingBand.y);
  PlaceLabel(prompt, layout::kDevicePrompt);
  prompt.SetText(GetText(texts, kTextDevicePrompt));
  picture.Setup(layout::kDevicePicture.x, layout::kDevicePicture.y, layout::kDevicePicture.image);
  PlaceLabel(later, layout::kDeviceLater);
  later.SetVerticalAlignment(1);
  PlaceButton(installNow, layout::kInstallNowButton);
  installNow.SetCaption(GetText(texts, kTextInstallNow));
  installNow.SetFontSize(layout::kCaptionFontSize);
  installNow.SetOnClick([&commands] { commands.OnInstallNow(); });
  installNow.SetEnabled(false);
}

void DevicePage::Enter() {
  waitingBar.SetMarquee(true);
  // The tick count wraps after about 49.7 days, which WayOnDue's unsigned subtraction survives:
  // entered at 0xFFFFFF00, it is due at 0x00007430, 30000 ms later.
  enteredAt_ = GetTickCount();
}

void DevicePage::ShowWayOn(const TextTable& texts) {
  // Keeps WayOnDue false from here on, even after another Enter.
  wayOnShown_ = true;
  later.SetText(GetText(texts, kTextDeviceLater));
  installNow.SetEnabled(true);
}

bool DevicePage::Step(bool shown) {
  // The prompt's rectangle reaches into the line's and the button's: a prompt
  // erased for a new text has them drawn over it again.
  if (prompt.dirty()) {
    later.MarkDirty();
    installNow.MarkDirty();
  }
  if (waitingBar.marquee()) {
    waitingBar.MarqueeStep();
    return true;
  }
  return shown && (waitingBar.dirty() || prompt.dirty() || later.dirty() || installNow.dirty());
}

void DevicePage::Relabel(const TextTable& texts) {
  prompt.SetText(GetText(texts, kTextDevicePrompt));
  installNow.SetCaption(GetText(texts, kTextInstallNow));
  // Before the way on shows, a language change must leave this line empty.
  if (wayOnShown_) later.SetText(GetText(texts, kTextDeviceLater));
}

}  // namespace touch
