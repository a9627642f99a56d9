// The keyboard focus ring: a thin rounded outline in the skin's accent colour (the
// blue of the button captions), drawn just inside a button's rectangle so that it
// is erased and redrawn with the button and never touches a neighbour.
#pragma once

#include <cstdint>

#include "core/skin_color.h"
#include "skin/gdiplus_owners.h"

namespace touch {

// The ring inside r (layout units) at page alpha.
void DrawFocusRing(Gdiplus::GpGraphics* graphics, const SkinRect& r, std::uint8_t alpha);

}  // namespace touch
