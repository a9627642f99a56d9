// Title and label geometry; every division truncates toward zero as C's does.
#include "core/text_layout.h"

namespace touch {

// Works out where a title's text, its shadow and the rules beside it go, and turns alignment bytes
// into TextAlign. TitleRules builds on RuleLength and MiddleRow; the results depend on the
// arguments alone.
TextAlign AlignmentOf(std::uint8_t value) {
  if (value == 1) return TextAlign::Center;
  if (value == 2) return TextAlign::Far;
  return TextAlign::Near;
}

std::int32_t RuleLength(std::int32_t width, std::int32_t measuredWidth) { return (width - measuredWidth - 10) / 2; }

std::int32_t MiddleRow(std::int32_t y, std::int32_t height) { return y + height / 2; }

int TitleStyle(float fontSize) { return fontSize > 20.0f ? 1 : 0; }

std::array<RuleLine, 4> TitleRules(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                   std::int32_t measuredWidth) {
  const std::int32_t l = RuleLength(width, measuredWidth);
  const auto m = static_cast<float>(MiddleRow(y, height));
  const auto fx = static_cast<float>(x);
  const auto fl = static_cast<float>(l);
  const auto fw = static_cast<float>(width);
  // With x 10, width 400 and measuredWidth 100, l is 145: the rules run from 10 to 155 and from
  // 265 to 410, each shadow one pixel right and below.
  return {{
      {fx + 1, m, fx + fl + 1, m, true},
      {fx + fw - fl + 1, m, fx + fw + 1, m, true},
      {fx, m - 1, fx + fl, m - 1, false},
      {fx + fw - fl, m - 1, fx + fw, m - 1, false},
  }};
}

TextAnchor TitleShadowAnchor(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  // One pixel right of the text's anchor and two below it.
  return {x + width / 2 + 1, y + height / 2 + 1};
}

TextAnchor TitleTextAnchor(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  return {x + width / 2, y + height / 2 - 1};
}

}  // namespace touch
