// The window at its monitor's scale: surfaces of the scaled size with the
// background drawn from the artwork set that fits, and the move to a monitor of
// another scale (WM_DPICHANGED), after which the window is rebuilt at the new
// size and drawn again in full. The widgets keep their layout rectangles; their
// pictures follow the new scale on their next draw, and the measured texts are
// measured again.
#include "app/installer_window.h"

namespace touch {

void InstallerWindow::CreateSurfaces() {
  HDC windowDc = GetDC(hwnd);
  surfaces.frame.Create(windowDc, kWindowWidth, kWindowHeight, scale);
  surfaces.background.Create(windowDc, kWindowWidth, kWindowHeight, scale);
  ReleaseDC(hwnd, windowDc);
  // The background is drawn once per scale; widgets erase by copying from it.
  UniqueGraphics g = surfaces.background.MakeGraphics();
  if (std::unique_ptr<SkinImage> bg = LoadSkinImage(200, ArtworkFor(&surfaces)); bg && bg->get() && g)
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
  if (next != scale) {
    // A drag in progress keeps the same point of the window under the cursor.
    dragOffsetX = MulDiv(dragOffsetX, static_cast<int>(next.dpi()), static_cast<int>(scale.dpi()));
    dragOffsetY = MulDiv(dragOffsetY, static_cast<int>(next.dpi()), static_cast<int>(scale.dpi()));
    scale = next;
    size = SIZE{scale.ToScreen(kWindowWidth), scale.ToScreen(kWindowHeight)};
    if (surfaces.frame.dc()) CreateSurfaces();
    // Text hinted at the new pixel size may wrap elsewhere.
    if (licenseTitle) licenseTitle->Remeasure();
    if (pathTitle) pathTitle->Remeasure();
    if (licenseBox) licenseBox->Remeasure();
  }
  // The system's rectangle has the size SizeAtDpi gave it (or, on systems that
  // do not ask, the old size scaled by the same ratio); its corner places the
  // window, and the size stays the one computed here so that it always matches
  // the surfaces pixel for pixel.
  if (const auto* r = reinterpret_cast<const RECT*>(suggested)) position = POINT{r->left, r->top};
  if (!closeButton) return;  // before BuildWizard: its first frame comes at the new scale
  RepaintAll();
  fade.repaintAll = false;
}

}  // namespace touch
