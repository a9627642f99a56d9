// The window at its monitor's scale: surfaces of the scaled size with the
// background drawn from the artwork set that fits, and the move to a monitor of
// another scale (WM_DPICHANGED), after which the window is rebuilt at the new
// size and drawn again in full. The widgets keep their layout rectangles; their
// pictures follow the new scale on their next draw, and the measured texts are
// measured again.
#include "app/installer_window.h"

namespace touch {

void InstallerWindow::CreateSurfaces() {
  HDC windowDc = GetDC(hwnd_);
  surfaces_.frame.Create(windowDc, kWindowWidth, kWindowHeight, scale_);
  surfaces_.background.Create(windowDc, kWindowWidth, kWindowHeight, scale_);
  ReleaseDC(hwnd_, windowDc);
  // The background is drawn once per scale; widgets erase by copying from it.
  UniqueGraphics g = surfaces_.background.MakeGraphics();
  if (std::unique_ptr<SkinImage> bg = LoadSkinImage(200, ArtworkFor(&surfaces_)); bg && bg->get() && g)
    Gdiplus::DllExports::GdipDrawImageRectI(g.get(), bg->get(), 0, 0, kWindowWidth, kWindowHeight);
}

bool InstallerWindow::SizeAtDpi(WPARAM dpi, LPARAM size) {
  auto* out = reinterpret_cast<SIZE*>(size);
  if (!out) return false;
  const DisplayScale next(LOWORD(dpi));
  *out = SIZE{next.ToScreen(kWindowWidth), next.ToScreen(kWindowHeight)};
  return true;
}

void InstallerWindow::OnDpiChanged(WPARAM dpi, LPARAM suggested) {
  const DisplayScale next(LOWORD(dpi));
  if (next != scale_) {
    // A drag in progress keeps the same point of the window under the cursor.
    dragOffsetX_ = MulDiv(dragOffsetX_, static_cast<int>(next.dpi()), static_cast<int>(scale_.dpi()));
    dragOffsetY_ = MulDiv(dragOffsetY_, static_cast<int>(next.dpi()), static_cast<int>(scale_.dpi()));
    scale_ = next;
    size_ = SIZE{scale_.ToScreen(kWindowWidth), scale_.ToScreen(kWindowHeight)};
    if (surfaces_.frame.dc()) CreateSurfaces();
    pages_.ForEach([](WizardPage, auto& page) { RemeasurePage(page); });
  }
  // The system's rectangle has the size SizeAtDpi gave it (or, on systems that
  // do not ask, the old size scaled by the same ratio); its corner places the
  // window, and the size stays the one computed here so that it always matches
  // the surfaces pixel for pixel.
  if (const auto* r = reinterpret_cast<const RECT*>(suggested)) position_ = POINT{r->left, r->top};
  if (!pages_.close) return;  // before BuildWizard: its first frame comes at the new scale
  RepaintAll();
  fade_.repaintAll = false;
}

}  // namespace touch
