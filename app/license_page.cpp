// The License page's widgets; see license_page.h.
#include "app/license_page.h"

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
      browse(surfaces),
      agree(surfaces),
      disagree(surfaces) {
  title.Setup(GetText(texts, kTextLicenseTitle), layout::kLicenseTitle.y);
  title.SetFontSize(layout::kLicenseTitle.fontSize);
  pathTitle.Setup(GetText(texts, kTextPathCaption), layout::kPathTitle.y);
  pathTitle.SetFontSize(layout::kPathTitle.fontSize);
  PlaceLabel(path, layout::kPathLabel);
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
  return licenseDirty || path.dirty() || browse.dirty() || agree.dirty() || disagree.dirty();
}

void LicensePage::Relabel(const TextTable& texts) {
  title.SetText(GetText(texts, kTextLicenseTitle));
  pathTitle.SetText(GetText(texts, kTextPathCaption));
  browse.SetCaption(GetText(texts, kTextBrowse));
  agree.SetCaption(GetText(texts, kTextAgree));
  disagree.SetCaption(GetText(texts, kTextDisagree));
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
