// Owners for the GDI+ objects that a draw or a measurement creates and deletes
// before it returns: graphics, font, family, brush, pen, string format, image
// attributes, region, images and paths.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <utility>

namespace touch {

// Gives each GDI+ object a single owner that calls the delete function fixed as its template
// argument, so only the pointer is stored. Creation calls write through put, get lends the
// pointer, and release or a move hands it on and leaves the source null. GdiplusSession brackets
// their use: it has to start before the first object is created and outlive the last owner, since
// GDI+ objects must be deleted before shutdown.
template <typename T, Gdiplus::GpStatus(WINGDIPAPI* Delete)(T*)>
class GdipOwner {
 public:
  GdipOwner() = default;
  explicit GdipOwner(T* p) : p_(p) {}
  ~GdipOwner() { reset(); }
  GdipOwner(const GdipOwner&) = delete;
  GdipOwner& operator=(const GdipOwner&) = delete;
  GdipOwner(GdipOwner&& o) noexcept : p_(o.release()) {}
  GdipOwner& operator=(GdipOwner&& o) noexcept {
    if (this != &o) reset(o.release());
    return *this;
  }
  T* get() const { return p_; }
  T** put() {
    // A creation call overwrites the pointer unread, so the object held until now is deleted first
    // or it would leak.
    reset();
    return &p_;
  }
  T* release() { return std::exchange(p_, nullptr); }
  void reset(T* p = nullptr) {
    // The old object goes before p is stored, so p must not be the pointer already held.
    if (p_) Delete(p_);
    p_ = p;
  }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

using UniqueGraphics = GdipOwner<Gdiplus::GpGraphics, Gdiplus::DllExports::GdipDeleteGraphics>;
using UniqueFont = GdipOwner<Gdiplus::GpFont, Gdiplus::DllExports::GdipDeleteFont>;
using UniqueFontFamily = GdipOwner<Gdiplus::GpFontFamily, Gdiplus::DllExports::GdipDeleteFontFamily>;
using UniqueBrush = GdipOwner<Gdiplus::GpBrush, Gdiplus::DllExports::GdipDeleteBrush>;
using UniquePen = GdipOwner<Gdiplus::GpPen, Gdiplus::DllExports::GdipDeletePen>;
using UniqueStringFormat = GdipOwner<Gdiplus::GpStringFormat, Gdiplus::DllExports::GdipDeleteStringFormat>;
using UniqueImageAttributes =
    GdipOwner<Gdiplus::GpImageAttributes, Gdiplus::DllExports::GdipDisposeImageAttributes>;
using UniqueRegion = GdipOwner<Gdiplus::GpRegion, Gdiplus::DllExports::GdipDeleteRegion>;
using UniqueGpImage = GdipOwner<Gdiplus::GpImage, Gdiplus::DllExports::GdipDisposeImage>;
using UniquePath = GdipOwner<Gdiplus::GpPath, Gdiplus::DllExports::GdipDeletePath>;

// Starts GDI+ for its lifetime (the program entry and test programs).
class GdiplusSession {
 public:
  GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    ok_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
  }
  ~GdiplusSession() {
    // A failed startup yields no token to shut down.
    if (ok_) Gdiplus::GdiplusShutdown(token_);
  }
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;
  bool ok() const { return ok_; }

 private:
  ULONG_PTR token_ = 0;
  bool ok_ = false;
};

}  // namespace touch
