// Skin pictures: PNG resources of the executable decoded by GDI+, and the fade
// through which every widget draws an image.
//
// Every picture exists in up to three artwork sets (core/display_scale.h): image
// N at its layout size is resource N (200 to 239), the same picture at 150 % is
// N + 100 and at 200 % N + 200. A SkinImage knows its layout id and the set it
// was decoded from; its size reads in layout units whatever the set, and the
// draw picks the set that fits the scale the picture is drawn at.
#pragma once

#include <cstdint>
#include <memory>

#include "core/display_scale.h"
#include "core/skin_color.h"
#include "skin/gdiplus_owners.h"

namespace touch {

// One decoded skin picture. It may hold no image when decoding failed; then its
// size reads 0 x 0 and drawing it does nothing. Destroying it disposes the image.
class SkinImage {
 public:
  SkinImage(Gdiplus::GpImage* image, Gdiplus::GpStatus status, std::uint16_t layoutId = 0,
            ArtworkSet set = ArtworkSet::Percent100)
      : image_(image), status_(status), layoutId_(layoutId), set_(set), wanted_(set) {}
  Gdiplus::GpImage* get() const { return image_.get(); }
  // Status of the last operation (0 = success); failed size queries and draws
  // store theirs here and nothing else reacts to it.
  Gdiplus::GpStatus status() const { return status_; }
  void set_status(Gdiplus::GpStatus s) { status_ = s; }
  // The image's size in layout units (its pixels divided by its set's scale);
  // 0 for a failed query.
  std::int32_t Width();
  std::int32_t Height();
  ArtworkSet set() const { return set_; }
  // Decodes the picture again from the set for a new scale (the window moved to
  // a screen of another DPI). The set asked for last is remembered, so a picture
  // that the set lacks is not looked for again on every draw.
  void Want(ArtworkSet set);

 private:
  UniqueGpImage image_;
  Gdiplus::GpStatus status_;
  std::uint16_t layoutId_;
  ArtworkSet set_;
  ArtworkSet wanted_;
};

// The PNG resource of layout id in the given artwork set (type "PNG", the
// executable's own module), decoded from a stream on a fixed global block. A
// picture missing from that set is taken from the next smaller one. The block is
// never freed: the decoder may read from it for as long as the image lives. None
// when the resource is missing from every set or cannot be loaded or copied.
std::unique_ptr<SkinImage> LoadSkinImage(std::uint16_t id, ArtworkSet set = ArtworkSet::Percent100);

// Colour matrix attributes that scale an image's alpha by factor (page alpha / 255).
UniqueImageAttributes MakeFadeAttributes(float factor);

// Draws src (x, y at the image, same size as dst, layout units) into dst through
// attributes; a missing image or handle draws nothing. The picture comes from the
// set that fits the scale of the graphics' world transform, and where the
// transform only scales and moves, dst is laid on whole screen pixels, so that
// a picture drawn from its own set lands pixel for pixel.
void DrawImageFaded(Gdiplus::GpGraphics* graphics, SkinImage* image, Gdiplus::GpImageAttributes* attributes,
                    const SkinRect& dst, std::int32_t srcX, std::int32_t srcY);

}  // namespace touch
