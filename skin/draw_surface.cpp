// Memory DCs over 32-bpp top-down DIB sections, drawn by GDI (BitBlt) and GDI+.
#include "skin/draw_surface.h"

namespace touch {

namespace G = Gdiplus::DllExports;

// Keeps one block of pixels that two drawers share: GDI through a DIB section selected into a
// memory DC, and GDI+ through a bitmap wrapped over the same memory. Create builds DC, section and
// wrapper in that order, and Release takes them down in reverse. Pixel and MakeGraphics flush GDI
// first, since batched calls may not have reached the memory yet. The erase functions copy
// background to frame in screen pixels, while widgets draw in layout units.
DrawSurface::~DrawSurface() { Release(); }

bool DrawSurface::Create(HDC compatibleDc, std::int32_t layoutWidth, std::int32_t layoutHeight, DisplayScale scale) {
  // An earlier surface goes first, so a failed Create leaves an empty surface and not the old
  // picture.
  Release();
  const std::int32_t width = scale.ToScreen(layoutWidth);
  const std::int32_t height = scale.ToScreen(layoutHeight);
  if (width <= 0 || height <= 0) return false;
  HDC screen = nullptr;
  if (!compatibleDc) compatibleDc = screen = ::GetDC(nullptr);
  dc_.reset(::CreateCompatibleDC(compatibleDc));
  // Null when the caller supplied a DC, so only the one obtained here is given back.
  if (screen) ::ReleaseDC(nullptr, screen);
  if (!dc_) return false;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) {
    if (bitmap) ::DeleteObject(bitmap);
    dc_.reset();
    return false;
  }
  bitmap_.reset(bitmap);
  initialBitmap_ = ::SelectObject(dc_.get(), bitmap);
  bits_ = static_cast<std::uint32_t*>(bits);
  width_ = width;
  height_ = height;
  scale_ = scale;
  for (std::int64_t i = 0, n = static_cast<std::int64_t>(width) * height; i < n; ++i) bits_[i] = 0;

  // GDI+ on an HDC would treat the pixels as opaque RGB; a bitmap over the same
  // memory in premultiplied ARGB keeps every pixel's alpha.
  Gdiplus::GpBitmap* wrapped = nullptr;
  // Rows of 4-byte pixels need no padding: 706 pixels give a stride of 2824. GDI+ works on this
  // memory itself, not on a copy, so the section must outlive the wrapper.
  if (G::GdipCreateBitmapFromScan0(width, height, width * 4, PixelFormat32bppPARGB, static_cast<BYTE*>(bits),
                                   &wrapped) != Gdiplus::Ok) {
    Release();
    return false;
  }
  gpBitmap_.reset(wrapped);
  return true;
}

void DrawSurface::Release() {
  gpBitmap_.reset();
  // GDI does not delete a bitmap that is still selected into a DC, so the initial one returns
  // before bitmap_ is reset.
  if (dc_ && initialBitmap_) ::SelectObject(dc_.get(), initialBitmap_);
  initialBitmap_ = nullptr;
  bitmap_.reset();
  dc_.reset();
  bits_ = nullptr;
  width_ = height_ = 0;
  scale_ = DisplayScale();
}

std::uint32_t DrawSurface::Pixel(std::int32_t x, std::int32_t y) const {
  if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  ::GdiFlush();
  // With width 706, pixel (3, 2) is at index 2 * 706 + 3 = 1415.
  return bits_[static_cast<std::int64_t>(y) * width_ + x];
}

UniqueGraphics DrawSurface::MakeGraphics() const {
  UniqueGraphics graphics;
  if (!gpBitmap_) return graphics;
  ::GdiFlush();  // batched BitBlts land before GDI+ touches the same pixels
  if (G::GdipGetImageGraphicsContext(gpBitmap_.get(), graphics.put()) != Gdiplus::Ok) return UniqueGraphics();
  if (!scale_.IsLayoutScale()) {
    G::GdipScaleWorldTransform(graphics.get(), scale_.factor(), scale_.factor(), Gdiplus::MatrixOrderPrepend);
  }
  return graphics;
}

DisplayScale ScaleOf(const SkinSurfaces* surfaces) { return surfaces ? surfaces->frame.scale() : DisplayScale(); }

ArtworkSet ArtworkFor(const SkinSurfaces* surfaces) { return ArtworkSetFor(ScaleOf(surfaces)); }

namespace {

void CopyPixels(const SkinSurfaces& surfaces, const SkinRect& r) {
  if (!surfaces.frame.dc() || !surfaces.background.dc() || r.width <= 0 || r.height <= 0) return;
  ::BitBlt(surfaces.frame.dc(), r.x, r.y, r.width, r.height, surfaces.background.dc(), r.x, r.y, SRCCOPY);
}

}  // namespace

void EraseFromBackground(const SkinSurfaces& surfaces, const SkinRect& r) {
  // BitBlt knows nothing of the GDI+ world transform, so the layout rectangle is converted here.
  CopyPixels(surfaces, surfaces.frame.scale().Cover(r));
}

void EraseWholeFrame(const SkinSurfaces& surfaces) {
  // The frame's size is already in screen pixels; converting it again would apply the scale twice.
  CopyPixels(surfaces, SkinRect{0, 0, surfaces.frame.width(), surfaces.frame.height()});
}

}  // namespace touch
