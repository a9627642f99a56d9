// The License page's widgets; see license_page.h.
#include "app/license_page.h"

#include <algorithm>

#include "skin/skin_font.h"

namespace touch {
namespace {

void PlaceCaptioned(SkinButton& b, const layout::ButtonPlace& place, std::u16string_view caption) {
  PlaceButton(b, place);
  b.SetCaption(caption);
  b.SetFontSize(layout::kCaptionFontSize);
}

}  // namespace

LicensePage::LicensePage(const SkinSurfaces* surfaces, const TextTable& texts, PageCommands& commands)
    : title(surfaces),
      pathTitle(surfaces),
      license(surfaces),
      path(surfaces),
      space(surfaces),
      browse(surfaces),
      agree(surfaces),
      disagree(surfaces) {
  title.Setup(GetText(texts, kTextLicenseTitle), layout::kLicenseTitle.y);
  title.SetFontSize(layout::kLicenseTitle.fontSize);
  pathTitle.Setup(GetText(texts, kTextPathCaption), layout::kPathTitle.y);
  pathTitle.SetFontSize(layout::kPathTitle.fontSize);
  PlaceLabel(path, layout::kPathLabel);
  PlaceLabel(space, layout::kSpaceLine);
  PlaceCaptioned(browse, layout::kBrowseButton, GetText(texts, kTextBrowse));
  browse.SetOnClick([&commands] { commands.OnBrowse(); });
  PlaceCaptioned(agree, layout::kAgreeButton, GetText(texts, kTextAgree));
  agree.SetOnClick([&commands] { commands.OnAgree(); });
  PlaceCaptioned(disagree, layout::kDisagreeButton, GetText(texts, kTextDisagree));
  disagree.SetOnClick([&commands] { commands.OnClose(); });
}

bool LicensePage::Step(bool shown) {
  // The flag before the step counts: a scroll step is drawn on the next tick.
  const bool licenseDirty = license.dirty();
  license.ScrollStep();
  if (!shown) return false;
  return licenseDirty || path.dirty() || space.dirty() || browse.dirty() || agree.dirty() || disagree.dirty();
}

void LicensePage::Relabel(const TextTable& texts) {
  title.SetText(GetText(texts, kTextLicenseTitle));
  pathTitle.SetText(GetText(texts, kTextPathCaption));
  browse.SetCaption(GetText(texts, kTextBrowse));
  agree.SetCaption(GetText(texts, kTextAgree));
  disagree.SetCaption(GetText(texts, kTextDisagree));
}

void LicensePage::ShowTarget(std::u16string_view target, std::u16string_view spaceLine) {
  path.SetText(target);
  // The lines the target takes, as the label wraps it (at most its height; one
  // line when it cannot be measured). The line's bottom stays where it is, so its
  // rectangle also covers wherever it stood under a longer target.
  using layout::kPathLabel, layout::kSpaceLine;
  std::int32_t height = 0;
  MeasureText(target, kPathLabel.fontSize, kPathLabel.width, nullptr, &height);
  if (height <= 0) height = kSpaceLine.y - kPathLabel.y;
  const std::int32_t top = kPathLabel.y + std::min(height, kPathLabel.height);
  const std::int32_t bottom = kSpaceLine.y + kSpaceLine.height;
  space.SetRect(kSpaceLine.x, top, kSpaceLine.width, bottom - top);
  space.SetText(spaceLine);
}

SkinButton* LicensePage::Button(ButtonId id) {
  switch (id) {
    case ButtonId::Browse: return &browse;
    case ButtonId::Agree: return &agree;
    case ButtonId::Disagree: return &disagree;
    default: return nullptr;
  }
}

}  // namespace touch
