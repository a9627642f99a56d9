// Skin pictures: PNG resources of the executable decoded by GDI+, and the fade
// through which every widget draws an image.
#pragma once

#include <cstdint>
#include <memory>

#include "core/skin_color.h"
#include "skin/gdiplus_owners.h"

namespace touch {

// One decoded skin picture. It may hold no image when decoding failed; then its
// size reads 0 x 0 and drawing it does nothing. Destroying it disposes the image.
class SkinImage {
 public:
  SkinImage(Gdiplus::GpImage* image, Gdiplus::GpStatus status) : image_(image), status_(status) {}
  Gdiplus::GpImage* get() const { return image_.get(); }
  // Status of the last operation (0 = success); failed size queries and draws
  // store theirs here and nothing else reacts to it.
  Gdiplus::GpStatus status() const { return status_; }
  void set_status(Gdiplus::GpStatus s) { status_ = s; }
  // The image's size; 0 for a failed query.
  std::int32_t Width();
  std::int32_t Height();

 private:
  UniqueGpImage image_;
  Gdiplus::GpStatus status_;
};

// The PNG resource id of type "PNG" in the executable's own module, decoded from a
// stream on a fixed global block. The block is never freed: the decoder may read
// from it for as long as the image lives. None when the resource is missing or
// cannot be loaded or copied.
std::unique_ptr<SkinImage> LoadSkinImage(std::uint16_t id);

// Colour matrix attributes that scale an image's alpha by factor (page alpha / 255).
UniqueImageAttributes MakeFadeAttributes(float factor);

// Draws src (x, y at the image, same size as dst) into dst through attributes;
// a missing image or handle draws nothing.
void DrawImageFaded(Gdiplus::GpGraphics* graphics, SkinImage* image, Gdiplus::GpImageAttributes* attributes,
                    const SkinRect& dst, std::int32_t srcX, std::int32_t srcY);

}  // namespace touch
