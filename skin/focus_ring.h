// The keyboard focus ring: a rounded outline two pixels wide, drawn just inside a
// button's rectangle so that it is erased and redrawn with the button and never
// touches a neighbour. Its colour is chosen from the face it lies on: a deep navy
// over light faces, white over dark ones, so that it stands out by at least 3:1
// from whatever the button shows under it.
#pragma once

#include <cstdint>

#include "core/skin_color.h"
#include "skin/draw_surface.h"

namespace touch {

// The ring inside r (layout units) at page alpha, on a surface whose pixels
// under the ring already hold the button's face (graphics draws on surface).
void DrawFocusRing(Gdiplus::GpGraphics* graphics, const DrawSurface& surface, const SkinRect& r, std::uint8_t alpha);

// The mean relative luminance, as seen over black, of the surface's pixels in
// the band where the ring of r lies.
double RingBandLuminance(const DrawSurface& surface, const SkinRect& r);

}  // namespace touch
