// Skin pictures from the executable's PNG resources, and the fade attributes.
#include "skin/skin_image.h"

#include <cmath>
#include <cstring>

#include "system/win_handles.h"

namespace touch {

namespace G = Gdiplus::DllExports;

namespace {

// A set's pixels in layout units: a picture of the 150 % set that is 38 pixels
// wide was rendered from a layout width of 25.
std::int32_t LayoutLength(UINT pixels, ArtworkSet set) {
  if (set == ArtworkSet::Percent100) return static_cast<std::int32_t>(pixels);
  return static_cast<std::int32_t>(std::lround(static_cast<double>(pixels) / ArtworkSetScale(set)));
}

}  // namespace

std::int32_t SkinImage::Width() {
  if (!image_) return 0;
  UINT w = 0;
  status_ = G::GdipGetImageWidth(image_.get(), &w);
  return status_ == Gdiplus::Ok ? LayoutLength(w, set_) : 0;
}

std::int32_t SkinImage::Height() {
  if (!image_) return 0;
  UINT h = 0;
  status_ = G::GdipGetImageHeight(image_.get(), &h);
  return status_ == Gdiplus::Ok ? LayoutLength(h, set_) : 0;
}

void SkinImage::Want(ArtworkSet set) {
  if (set == wanted_ || layoutId_ == 0) return;
  wanted_ = set;
  std::unique_ptr<SkinImage> other = LoadSkinImage(layoutId_, set);
  // A set that does not decode leaves the picture as it was.
  if (!other || !other->image_ || other->set_ == set_) return;
  image_ = std::move(other->image_);
  set_ = other->set_;
  status_ = other->status_;
}

namespace {

std::unique_ptr<SkinImage> LoadFromSet(std::uint16_t id, ArtworkSet set) {
  HMODULE module = ::GetModuleHandleW(nullptr);
  const std::uint32_t resourceId = ArtworkResourceId(id, set);
  if (resourceId > 0xFFFF) return nullptr;
  HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(resourceId), L"PNG");
  if (!resource) return nullptr;
  const DWORD size = ::SizeofResource(module, resource);
  HGLOBAL loaded = ::LoadResource(module, resource);
  if (!loaded || size == 0) return nullptr;
  const void* bytes = ::LockResource(loaded);
  if (!bytes) return nullptr;

  // The decoder may read from the stream for as long as the image exists, so the
  // copy stays allocated for the life of the process once an image decoded from it.
  HGLOBAL block = ::GlobalAlloc(GMEM_FIXED, size);
  if (!block) return nullptr;
  void* copy = ::GlobalLock(block);
  if (!copy) {
    ::GlobalFree(block);
    return nullptr;
  }
  std::memcpy(copy, bytes, size);

  Gdiplus::GpImage* image = nullptr;
  Gdiplus::GpStatus status = Gdiplus::Win32Error;
  {
    ComPtr<IStream> stream;
    if (SUCCEEDED(::CreateStreamOnHGlobal(block, FALSE, stream.put()))) {
      status = G::GdipLoadImageFromStream(stream.get(), &image);
    }
  }
  ::GlobalUnlock(block);
  // Nothing reads a block whose picture did not decode: no reason to keep it.
  if (status != Gdiplus::Ok || !image) {
    image = nullptr;
    ::GlobalFree(block);
  }
  return std::make_unique<SkinImage>(image, status, id, set);
}

}  // namespace

std::unique_ptr<SkinImage> LoadSkinImage(std::uint16_t id, ArtworkSet set) {
  for (;;) {
    if (std::unique_ptr<SkinImage> image = LoadFromSet(id, set)) return image;
    if (set == ArtworkSet::Percent100) return nullptr;
    set = SmallerArtworkSet(set);
  }
}

UniqueImageAttributes MakeFadeAttributes(float factor) {
  UniqueImageAttributes attributes;
  if (G::GdipCreateImageAttributes(attributes.put()) != Gdiplus::Ok) return attributes;
  Gdiplus::ColorMatrix matrix{};
  for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
  matrix.m[3][3] = factor;
  G::GdipSetImageAttributesColorMatrix(attributes.get(), Gdiplus::ColorAdjustTypeBitmap, TRUE, &matrix, nullptr,
                                       Gdiplus::ColorMatrixFlagsDefault);
  return attributes;
}

namespace {

// The graphics' world transform: m11 m12 m21 m22 dx dy.
struct Transform {
  float m[6] = {1, 0, 0, 1, 0, 0};
  // How much a layout length grows on the screen (a rotation leaves it alone).
  float Scale() const { return std::sqrt(m[0] * m[0] + m[1] * m[1]); }
  bool AxisAligned() const { return m[1] == 0.0f && m[2] == 0.0f && m[0] > 0.0f && m[3] > 0.0f; }
  // A layout point's nearest whole screen pixel.
  INT ScreenX(std::int32_t x) const { return static_cast<INT>(std::lround(static_cast<double>(m[0]) * x + m[4])); }
  INT ScreenY(std::int32_t y) const { return static_cast<INT>(std::lround(static_cast<double>(m[3]) * y + m[5])); }
};

class WorldTransform {
 public:
  explicit WorldTransform(Gdiplus::GpGraphics* graphics) : graphics_(graphics) {
    if (G::GdipCreateMatrix(&matrix_) != Gdiplus::Ok) matrix_ = nullptr;
    if (matrix_ && G::GdipGetWorldTransform(graphics_, matrix_) == Gdiplus::Ok) G::GdipGetMatrixElements(matrix_, t.m);
  }
  ~WorldTransform() {
    if (reset_ && matrix_) G::GdipSetWorldTransform(graphics_, matrix_);
    if (matrix_) G::GdipDeleteMatrix(matrix_);
  }
  WorldTransform(const WorldTransform&) = delete;
  WorldTransform& operator=(const WorldTransform&) = delete;
  // Draws in screen pixels until destroyed, which puts the transform back.
  bool ResetForScreenPixels() {
    if (!matrix_) return false;
    reset_ = G::GdipResetWorldTransform(graphics_) == Gdiplus::Ok;
    return reset_;
  }

  Transform t;

 private:
  Gdiplus::GpGraphics* graphics_;
  Gdiplus::GpMatrix* matrix_ = nullptr;
  bool reset_ = false;
};

}  // namespace

void DrawImageFaded(Gdiplus::GpGraphics* graphics, SkinImage* image, Gdiplus::GpImageAttributes* attributes,
                    const SkinRect& dst, std::int32_t srcX, std::int32_t srcY) {
  if (!graphics || !image || !image->get()) return;
  WorldTransform world(graphics);
  const Transform& t = world.t;
  image->Want(ArtworkSetFor(t.Scale()));

  // The source rectangle in the pixels of the picture's set.
  UINT pixelWidth = 0, pixelHeight = 0;
  G::GdipGetImageWidth(image->get(), &pixelWidth);
  G::GdipGetImageHeight(image->get(), &pixelHeight);
  const std::int32_t layoutWidth = LayoutLength(pixelWidth, image->set());
  const std::int32_t layoutHeight = LayoutLength(pixelHeight, image->set());
  const float fx = layoutWidth > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(layoutWidth) : 1.0f;
  const float fy = layoutHeight > 0 ? static_cast<float>(pixelHeight) / static_cast<float>(layoutHeight) : 1.0f;
  const float sx = static_cast<float>(srcX) * fx, sy = static_cast<float>(srcY) * fy;
  const float sw = static_cast<float>(dst.width) * fx, sh = static_cast<float>(dst.height) * fy;

  if (t.AxisAligned() && world.ResetForScreenPixels()) {
    // Only scaled and moved: drawn on whole screen pixels. A picture whose set
    // has the scale lands one for one (its own size, which rounds on its own: 209
    // at 150 % is 314 pixels even where the rectangle's rounded edges are 313
    // apart); any other is stretched between the rounded edges.
    const INT x0 = t.ScreenX(dst.x), y0 = t.ScreenY(dst.y);
    INT w = t.ScreenX(dst.x + dst.width) - x0, h = t.ScreenY(dst.y + dst.height) - y0;
    float srcW = sw, srcH = sh;
    const float setScale = ArtworkSetScale(image->set());
    if (std::fabs(t.m[0] - setScale) < 1e-3f && std::fabs(t.m[3] - setScale) < 1e-3f) {
      w = static_cast<INT>(std::lround(sw));
      h = static_cast<INT>(std::lround(sh));
      srcW = static_cast<float>(w);
      srcH = static_cast<float>(h);
    }
    image->set_status(G::GdipDrawImageRectRect(graphics, image->get(), static_cast<float>(x0), static_cast<float>(y0),
                                               static_cast<float>(w), static_cast<float>(h), sx, sy, srcW, srcH,
                                               Gdiplus::UnitPixel, attributes, nullptr, nullptr));
    return;
  }
  image->set_status(G::GdipDrawImageRectRect(graphics, image->get(), static_cast<float>(dst.x),
                                             static_cast<float>(dst.y), static_cast<float>(dst.width),
                                             static_cast<float>(dst.height), sx, sy, sw, sh, Gdiplus::UnitPixel,
                                             attributes, nullptr, nullptr));
}

}  // namespace touch
