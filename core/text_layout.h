// Geometry of the text widgets: alignment bytes, the title's side rules, its middle
// row and text anchor points, and when a title is drawn bold.
#pragma once

#include <array>
#include <cstdint>

namespace touch {

enum class TextAlign : std::uint8_t { Near = 0, Center = 1, Far = 2 };

// 1 centre, 2 far; every other value is near (left or top).
TextAlign AlignmentOf(std::uint8_t value);

// Rule length (width - measured width - 10) / 2, truncated toward zero; negative
// when the text is wider than the box less the gaps.
std::int32_t RuleLength(std::int32_t width, std::int32_t measuredWidth);
// Middle row y + height / 2, truncated toward zero.
std::int32_t MiddleRow(std::int32_t y, std::int32_t height);
// Font style of a title: bold (1) above 20 pixels, else regular (0).
int TitleStyle(float fontSize);

struct RuleLine {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool shadow = false;  // drawn with the shadow pen, else with the rule pen
};

// The four lines of a title, in drawing order: two shadows, then two rules.
std::array<RuleLine, 4> TitleRules(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                   std::int32_t measuredWidth);

struct TextAnchor {
  std::int32_t x = 0;
  std::int32_t y = 0;
};
// The points the title's shadow and text are centred on.
TextAnchor TitleShadowAnchor(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
TextAnchor TitleTextAnchor(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

}  // namespace touch
