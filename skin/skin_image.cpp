// Skin pictures from the executable's PNG resources, and the fade attributes.
#include "skin/skin_image.h"

#include <cstring>

#include "system/win_handles.h"

namespace touch {

namespace G = Gdiplus::DllExports;

std::int32_t SkinImage::Width() {
  if (!image_) return 0;
  UINT w = 0;
  status_ = G::GdipGetImageWidth(image_.get(), &w);
  return status_ == Gdiplus::Ok ? static_cast<std::int32_t>(w) : 0;
}

std::int32_t SkinImage::Height() {
  if (!image_) return 0;
  UINT h = 0;
  status_ = G::GdipGetImageHeight(image_.get(), &h);
  return status_ == Gdiplus::Ok ? static_cast<std::int32_t>(h) : 0;
}

std::unique_ptr<SkinImage> LoadSkinImage(std::uint16_t id) {
  HMODULE module = ::GetModuleHandleW(nullptr);
  HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(id), L"PNG");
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
  return std::make_unique<SkinImage>(image, status);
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

void DrawImageFaded(Gdiplus::GpGraphics* graphics, SkinImage* image, Gdiplus::GpImageAttributes* attributes,
                    const SkinRect& dst, std::int32_t srcX, std::int32_t srcY) {
  if (!graphics || !image || !image->get()) return;
  image->set_status(G::GdipDrawImageRectRectI(graphics, image->get(), dst.x, dst.y, dst.width, dst.height, srcX,
                                              srcY, dst.width, dst.height, Gdiplus::UnitPixel, attributes, nullptr,
                                              nullptr));
}

}  // namespace touch
