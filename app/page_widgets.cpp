// The placing of buttons and labels from their layout entries.
#include "app/page_widgets.h"

namespace touch {

void PlaceButton(SkinButton& button, const layout::ButtonPlace& place) {
  button.Setup(place.x, place.y, place.normal);
  button.SetPressedImage(place.pressed);
  button.SetHoverImage(place.hover);
}

void PlaceLabel(TextLabel& label, const layout::LabelPlace& place) {
  label.SetRect(place.x, place.y, place.width, place.height);
  label.SetFontSize(place.fontSize);
  label.SetColor(SkinColorFromWord(kWhiteWord));
  label.SetHorizontalAlignment(place.horizontal);
  label.SetVerticalAlignment(0);
}

}  // namespace touch
