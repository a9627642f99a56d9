// The Device page's widgets; see device_page.h.
#include "app/device_page.h"

namespace touch {

DevicePage::DevicePage(const SkinSurfaces* surfaces, const TextTable& texts)
    : picture(surfaces), waitingBar(surfaces), prompt(surfaces) {
  waitingBar.Setup(layout::kWaitingBar.x, layout::kWaitingBar.y, layout::kWaitingBar.image);
  waitingBar.SetOverlay(layout::kWaitingBand.image, layout::kWaitingBand.x, layout::kWaitingBand.y);
  PlaceLabel(prompt, layout::kDevicePrompt);
  prompt.SetText(GetText(texts, kTextDevicePrompt));
  picture.Setup(layout::kDevicePicture.x, layout::kDevicePicture.y, layout::kDevicePicture.image);
}

bool DevicePage::Step(bool shown) {
  if (waitingBar.marquee()) {
    waitingBar.MarqueeStep();
    return true;
  }
  return shown && waitingBar.dirty();
}

void DevicePage::Relabel(const TextTable& texts) { prompt.SetText(GetText(texts, kTextDevicePrompt)); }

}  // namespace touch
