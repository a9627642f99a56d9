// The two drawing surfaces of the window: memory DCs holding 32-bpp top-down DIB
// sections, so that every pixel keeps its own (premultiplied) alpha for
// UpdateLayeredWindow. A compatible bitmap would lose the alpha under Wine.
//
// How the widgets reach them: the window owns one SkinSurfaces and hands every
// widget a pointer to it at construction; the surfaces must outlive the widgets.
// A widget's Draw makes a fresh GDI+ graphics object on surfaces->frame; erasing
// copies a rectangle from surfaces->background onto surfaces->frame (SRCCOPY).
//
// Both surfaces have the window's size on the screen: the layout's size times the
// display scale. Widgets keep drawing in layout units: every graphics object that
// MakeGraphics hands out carries the scale as its world transform, and erasing
// takes layout rectangles too.
#pragma once

#include <cstdint>

#include "core/display_scale.h"
#include "core/skin_color.h"
#include "skin/gdiplus_owners.h"
#include "system/win_handles.h"

namespace touch {

inline constexpr std::int32_t kWindowWidth = 706;
inline constexpr std::int32_t kWindowHeight = 402;

class DrawSurface {
 public:
  DrawSurface() = default;
  ~DrawSurface();
  DrawSurface(const DrawSurface&) = delete;
  DrawSurface& operator=(const DrawSurface&) = delete;

  // A memory DC compatible with compatibleDc (null: the screen) holding a fresh,
  // fully transparent DIB section of width x height layout units at scale.
  // GDI+ must be running.
  bool Create(HDC compatibleDc = nullptr, std::int32_t width = kWindowWidth, std::int32_t height = kWindowHeight,
              DisplayScale scale = DisplayScale());
  void Release();  // restores the DC's initial bitmap, deletes bitmap and DC

  HDC dc() const { return dc_.get(); }
  // The size in pixels (the layout size at the scale).
  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  DisplayScale scale() const { return scale_; }
  // Rows top-down, stride width x 4, each pixel premultiplied 0xAARRGGBB.
  std::uint32_t* bits() const { return bits_; }
  // One pixel after GdiFlush; 0 outside the surface.
  std::uint32_t Pixel(std::int32_t x, std::int32_t y) const;
  // A new GDI+ graphics object drawing into the pixels with their alpha, in
  // layout units: its world transform is the scale (none at 96 DPI).
  UniqueGraphics MakeGraphics() const;

 private:
  UniqueMemDc dc_;
  UniqueGdiObject bitmap_;
  HGDIOBJ initialBitmap_ = nullptr;
  UniqueGpImage gpBitmap_;  // wraps bits_ as PixelFormat32bppPARGB
  std::uint32_t* bits_ = nullptr;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  DisplayScale scale_;
};

struct SkinSurfaces {
  DrawSurface background;  // drawn once at start, then only read
  DrawSurface frame;       // composed and presented
};

// The scale that widgets drawing on these surfaces draw at (96 DPI without
// surfaces), and the artwork set their images are loaded from.
DisplayScale ScaleOf(const SkinSurfaces* surfaces);
ArtworkSet ArtworkFor(const SkinSurfaces* surfaces);

// Copies r (layout units) from the background surface onto the frame surface:
// every pixel that r covers, even in part.
void EraseFromBackground(const SkinSurfaces& surfaces, const SkinRect& r);
// Copies the whole background onto the frame (the first step of a full repaint).
void EraseWholeFrame(const SkinSurfaces& surfaces);

}  // namespace touch
