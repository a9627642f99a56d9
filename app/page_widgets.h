// What every wizard page has in common: the widget kinds it is made of, the
// commands its buttons give the window, and the drawing, erasing and
// re-measuring that follow from the page's list of widgets.
//
// A page (language_page.h, license_page.h, device_page.h, installing_page.h)
// owns its widgets and names each of them once in VisitWidgets, in drawing
// order. Everything that treats all of a page's widgets alike goes through that
// visit: the full and the incremental frame, the erasing of dirty widgets, the
// new measuring at another display scale, and whatever reads the page from
// outside. A visitor is called with each widget as its own type:
//
//   page.VisitWidgets([&](auto& widget) { ... });
//
// so that an overload set (or `if constexpr` on the type) picks what it reads:
// SkinButton (caption(), state(), focusRing()), TextLabel and WrappedText
// (text()), ScrollText (logic().lines), ProgressBar (fill()), TouchTrail,
// ImagePanel and StillPicture (pictures without text). The buttons of a page
// are also found by role with its Button(ButtonId). What only some widgets do
// (the steps of an animation, the texts of a language) stays with the page, in
// its Step and Relabel.
#pragma once

#include <cstdint>

#include "app/page_layout.h"
#include "core/texts.h"
#include "core/wizard_state.h"
#include "skin/draw_surface.h"
#include "skin/image_panel.h"
#include "skin/progress_bar.h"
#include "skin/scroll_text.h"
#include "skin/skin_button.h"
#include "skin/text_label.h"
#include "skin/touch_trail.h"
#include "skin/wrapped_text.h"

namespace touch {

// A picture that never changes (the logo, the picture of the screen): drawn
// only by a full repaint, never erased on its own.
class StillPicture : public ImagePanel {
 public:
  using ImagePanel::ImagePanel;
};

// What the pages' buttons ask of the window.
class PageCommands {
 public:
  virtual void OnClose() = 0;
  virtual void OnLanguage(std::uint32_t languageId) = 0;
  virtual void OnBrowse() = 0;
  virtual void OnAgree() = 0;
  virtual void OnInstallNow() = 0;

 protected:
  ~PageCommands() = default;
};

// A button at its place with its three pictures. A missing picture still
// leaves a (picture-less) widget; nothing reports it.
void PlaceButton(SkinButton& button, const layout::ButtonPlace& place);
// A white text at its place, aligned to the top.
void PlaceLabel(TextLabel& label, const layout::LabelPlace& place);

// One widget in a frame: a full repaint forces every widget, the still pictures
// included; an incremental frame draws only what is dirty.
inline void DrawWidget(StillPicture& picture, std::uint8_t alpha, bool full) {
  if (full) picture.Draw(alpha, true);
}
template <typename Widget>
void DrawWidget(Widget& widget, std::uint8_t alpha, bool full) {
  widget.Draw(alpha, full);
}

// Before an incremental frame: a dirty widget gives its rectangle back to the
// background.
inline void EraseWidget(StillPicture&, const SkinSurfaces&) {}
inline void EraseWidget(TouchTrail& trail, const SkinSurfaces&) { trail.Erase(); }  // tests its own flag
template <typename Widget>
void EraseWidget(Widget& widget, const SkinSurfaces& surfaces) {
  if (widget.dirty()) EraseFromBackground(surfaces, widget.rect());
}

// At a new display scale: text hinted at the new pixel size may wrap elsewhere.
inline void RemeasureWidget(WrappedText& text) { text.Remeasure(); }
inline void RemeasureWidget(ScrollText& text) { text.Remeasure(); }
template <typename Widget>
void RemeasureWidget(Widget&) {}

template <typename Page>
void DrawPage(Page& page, std::uint8_t alpha, bool full) {
  page.VisitWidgets([&](auto& widget) { DrawWidget(widget, alpha, full); });
}
template <typename Page>
void EraseDirtyWidgets(Page& page, const SkinSurfaces& surfaces) {
  page.VisitWidgets([&](auto& widget) { EraseWidget(widget, surfaces); });
}
template <typename Page>
void RemeasurePage(Page& page) {
  page.VisitWidgets([](auto& widget) { RemeasureWidget(widget); });
}

}  // namespace touch
